#pragma once
// A message window created at start-up and never shown.

#include <QDialog>
#include <QPointer>

class QPushButton;

class TAbortF : public QDialog {
    Q_OBJECT
public:
    explicit TAbortF(QWidget *parent = nullptr);

    QPushButton *OkBut = nullptr;
};

extern QPointer<TAbortF> AbortF;
