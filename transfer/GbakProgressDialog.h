#pragma once
// "Proszę czekać": the modal progress dialog over a window while gbak works, whose
// "Przerwij" stops the tool.

#include "transfer/GbakRunner.h"

#include <QPointer>

class QProgressDialog;
class QWidget;

class GbakProgressDialog : public GbakRunner::Watcher {
public:
    explicit GbakProgressDialog(QWidget *parent = nullptr) : m_parent(parent) {}
    ~GbakProgressDialog() override;

    void started(const QString &label, std::function<void()> stop) override;
    void ended() override;

private:
    QPointer<QWidget> m_parent;
    QProgressDialog *m_dialog = nullptr;
};
