/*
 * Shows gbak's work as a modal progress dialog whose cancel button calls the stop function from
 * started; ended takes the dialog down after cutting that link, and the destructor does the same.
 */
#include "transfer/GbakProgressDialog.h"

#include <QProgressDialog>

GbakProgressDialog::~GbakProgressDialog()
{
    ended();
}

void GbakProgressDialog::started(const QString &label, std::function<void()> stop)
{
    // Takes down any dialog left from an earlier run, so only one is shown.
    ended();
    // A range of 0 to 0 makes Qt show a busy indicator instead of a percentage.
    m_dialog = new QProgressDialog(label, QStringLiteral("Przerwij"), 0, 0, m_parent);
    m_dialog->setWindowTitle(QStringLiteral("Proszę czekać"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    QObject::connect(m_dialog, &QProgressDialog::canceled, m_dialog, std::move(stop));
    m_dialog->show();
}

void GbakProgressDialog::ended()
{
    if (!m_dialog)
        return;
    // Closing the dialog counts as a cancel: the tool is no longer there to stop.
    QObject::disconnect(m_dialog, &QProgressDialog::canceled, nullptr, nullptr);
    m_dialog->close();
    delete m_dialog;
    m_dialog = nullptr;
}
