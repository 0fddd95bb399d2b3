#include "app/BreakWaitDialog.h"

#include "db/ServerProbe.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

BreakWaitDialog::BreakWaitDialog(ServerProbe::WaitingCall &call, QWidget *parent) : QDialog(parent), m_call(call)
{
    setObjectName(QStringLiteral("BreakWaitF"));
    setWindowTitle(QStringLiteral("Oczekiwanie na serwer"));
    setWindowModality(Qt::ApplicationModal);
    // Above the splash windows, which stay on top of the rest; a window manager may still show
    // a close box, which breaks the wait off (done).
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint) & ~Qt::WindowCloseButtonHint);
    m_text = new QLabel(QStringLiteral("Serwer bazy danych długo nie kończy tej czynności.\n"
                                       "Można czekać dalej albo ją przerwać: to, co nie zostało zapisane, nie zostanie "
                                       "zapisane, a następna czynność połączy się z serwerem ponownie."),
                        this);
    m_text->setObjectName(QStringLiteral("Note"));
    m_text->setWordWrap(true);
    m_breakButton = new QPushButton(QStringLiteral("Przerwij"), this);
    m_breakButton->setObjectName(QStringLiteral("BreakBut"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_breakButton, 0, Qt::AlignHCenter);
    setFixedWidth(420);
    connect(m_breakButton, &QPushButton::clicked, this, &BreakWaitDialog::onBreakClicked);
    m_ticker = new QTimer(this);
    m_ticker->setInterval(50);
    connect(m_ticker, &QTimer::timeout, this, &BreakWaitDialog::onTick);
    m_ticker->start();
}

void BreakWaitDialog::done(int result)
{
    // The window goes only with the call: one closed while it waits would leave the wait unseen.
    if (!m_call.ended()) {
        if (m_breakButton->isEnabled())
            onBreakClicked();
        return;
    }
    QDialog::done(result);
}

void BreakWaitDialog::onBreakClicked()
{
    m_breakButton->setEnabled(false);
    m_text->setText(QStringLiteral("Przerywanie połączenia z serwerem…"));
    m_call.breakOff();
}

void BreakWaitDialog::onTick()
{
    if (m_call.ended())
        accept();
}

void BreakWaitDialog::offer(ServerProbe::WaitingCall &call)
{
    if (call.ended())
        return;
    BreakWaitDialog dialog(call, QApplication::activeWindow());
    // The window takes clicks while the rest waits: the wait cursor is not its.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QEventLoop loop;
    connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    loop.exec();
    QApplication::restoreOverrideCursor();
}
