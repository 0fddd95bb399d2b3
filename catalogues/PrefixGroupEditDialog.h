#pragma once
// "Prefix" of one group: adds (EditMode 0) or changes (EditMode 1) one group of a prefix table.
// "Zapisz" refuses a prefix that another group of the same table has and keeps the dialog open.

#include "catalogues/PrefixStorage.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class PrefixGroupEditDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrefixGroupEditDialog(QWidget *parent = nullptr);

    // Set by the list window before it shows the dialog.
    int EditMode = 0;                            // 0 add, 1 change
    PrefixTable Table = PrefixTable::OwnProducts;
    int CurrentId = 0;                           // the group being changed

    QLineEdit *EdP = nullptr; // "Prefiks:"
    QLineEdit *EdN = nullptr; // "Nazwa grupy:"
    QPushButton *ZapiszBut = nullptr;
    QPushButton *ZamknijBut = nullptr;

public slots:
    void onSaveClicked();
    void onCloseClicked();
};

extern PrefixGroupEditDialog *prefixGroupEditDialog;
