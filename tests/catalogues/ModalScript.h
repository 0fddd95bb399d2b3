#pragma once
// Works the modal windows of a test without nested event loops: each dialog the program
// shows modally is shown plainly and handed to the next step of the script, which acts
// as the user; a dialog the step leaves open is closed as by its title-bar box.

#include "widgets/ModalRunner.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTest>
#include <functional>

class ModalScript {
public:
    ModalScript()
    {
        ModalRunner::setHandler([this](QDialog &dialog) { return run(dialog); });
    }
    ~ModalScript() { ModalRunner::setHandler({}); }
    ModalScript(const ModalScript &) = delete;
    ModalScript &operator=(const ModalScript &) = delete;

    // The next dialog shown must be a T; step works it.
    template <typename T> void then(std::function<void(T &)> step)
    {
        m_steps << [step](QDialog &dialog) {
            T *typed = qobject_cast<T *>(&dialog);
            QVERIFY2(typed, qPrintable(QStringLiteral("unexpected dialog ") + dialog.objectName()));
            step(*typed);
        };
    }

    // Object names of the dialogs shown so far, in order.
    const QStringList &shown() const { return m_shown; }
    bool finished() const { return m_steps.isEmpty(); }

private:
    int run(QDialog &dialog)
    {
        m_shown << dialog.objectName();
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        if (!m_steps.isEmpty())
            m_steps.takeFirst()(dialog);
        if (dialog.isVisible())
            dialog.reject();
        return dialog.result();
    }

    QList<std::function<void(QDialog &)>> m_steps;
    QStringList m_shown;
};
