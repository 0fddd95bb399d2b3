#pragma once
// "Kopiowanie bazy IŻŻ": a window created at start-up that nothing shows. It asks for the
// CD with the institute's product database and copies nothing.

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

class InstituteCopyDialog : public QDialog {
    Q_OBJECT
public:
    explicit InstituteCopyDialog(QWidget *parent = nullptr);

    QLineEdit *Katalog = nullptr;
    QPushButton *OkBut = nullptr;     // "Kopiuj": only ends the window with OK
    QPushButton *AnulujBut = nullptr; // "Zamknij"
    QPushButton *SearchBut = nullptr; // ">>": no action

    // The result "Zamknij" and Esc end the window with.
    static constexpr int AbortResult = 3;

    // Closes this window only; the program goes on.
    void onCancelClicked();
    void reject() override { onCancelClicked(); }
};

extern QPointer<InstituteCopyDialog> instituteCopyDialog;
