#pragma once
// "Kontakt": the program's name and version and the maker's contact data.

#include <QDialog>
#include <QPointer>

class QPushButton;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

    void onCloseClicked() { close(); }

private:
    QPushButton *m_closeButton = nullptr; // ZamknijBut
};
