#pragma once
// "Zapisane": a confirmation box created at start-up and never shown.

#include <QDialog>
#include <QPointer>

class QPushButton;

class SavedDialog : public QDialog {
    Q_OBJECT
public:
    explicit SavedDialog(QWidget *parent = nullptr);

    void onOkClicked() { close(); }

private:
    QPushButton *m_okButton = nullptr; // OkBut
};
