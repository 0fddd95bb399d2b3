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

    // The result "Zamknij" and Esc end the window with.
    static constexpr int kAbortResult = 3;

    // Closes this window only; the program goes on.
    void onCancelClicked();
    void reject() override { onCancelClicked(); }

private:
    QLineEdit *m_driveEdit = nullptr;      // Katalog: the CD drive
    QPushButton *m_copyButton = nullptr;   // OkBut, "Kopiuj": only ends the window with OK
    QPushButton *m_closeButton = nullptr;  // AnulujBut, "Zamknij"
    QPushButton *m_browseButton = nullptr; // SearchBut, ">>": no action
};
