#pragma once
// "Oczekiwanie na serwer": a small window shown once a call to the database server has
// lasted the bound. The program waits on; "Przerwij" cuts the connection as a silent
// server's is cut (what was not saved is not saved, the next action connects anew). The
// window goes by itself when the call ends, and only then: closing it (Esc, the window's
// close box) breaks the wait off as "Przerwij" does. It stands above every other window of
// the program, the splash windows of the start-up included.

#include <QDialog>

namespace ServerProbe {
class WaitingCall;
}
class QLabel;
class QPushButton;
class QTimer;

class BreakWaitDialog : public QDialog {
    Q_OBJECT
public:
    explicit BreakWaitDialog(ServerProbe::WaitingCall &call, QWidget *parent = nullptr);

    // The offer the data module makes for a call that has lasted the bound
    // (ServerProbe::setBreakOffer): shows the window until the call ends.
    static void offer(ServerProbe::WaitingCall &call);

    // Any closing before the call has ended breaks the wait off, and the window stays until it ends.
    void done(int result) override;

private slots:
    void onBreakClicked();
    void onTick();

private:
    ServerProbe::WaitingCall &m_call;
    QLabel *m_text = nullptr;
    QPushButton *m_breakButton = nullptr; // "Przerwij"
    QTimer *m_ticker = nullptr;
};
