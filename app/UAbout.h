#pragma once
// "Kontakt": the program's name and version and the maker's contact data.

#include <QDialog>
#include <QPointer>

class QPushButton;

class TAbout : public QDialog {
    Q_OBJECT
public:
    explicit TAbout(QWidget *parent = nullptr);

    QPushButton *ZamknijBut = nullptr;

    void ZamknijButClick() { close(); }
};

extern QPointer<TAbout> About;
