#pragma once
// "Kontakt": the program's name and version and the maker's contact data.

#include <QDialog>
#include <QPointer>

class QPushButton;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

    QPushButton *ZamknijBut = nullptr;

    void onCloseClicked() { close(); }
};

extern QPointer<AboutDialog> aboutDialog;
