#pragma once
// A confirmation box created at start-up and never shown.

#include <QDialog>
#include <QPointer>

class QPushButton;

class TZapisane : public QDialog {
    Q_OBJECT
public:
    explicit TZapisane(QWidget *parent = nullptr);

    QPushButton *OkBut = nullptr;

    void OkButClick() { close(); }
};

extern QPointer<TZapisane> Zapisane;
