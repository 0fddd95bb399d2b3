#pragma once
// "Błąd": a message window created at start-up and never shown.

#include <QDialog>
#include <QPointer>

class QPushButton;

class AbortDialog : public QDialog {
    Q_OBJECT
public:
    explicit AbortDialog(QWidget *parent = nullptr);

private:
    QPushButton *m_closeButton = nullptr; // OkBut, "Zamknij"
};
