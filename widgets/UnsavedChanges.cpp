/*
 * Refuses a window's close events while a check says no, and asks the three-way save question
 * through Msg::show. mayDiscard builds the question from a subject; mayDiscardAfter takes a
 * sentence of its own and maps the answer to whether the window may go.
 */
#include "widgets/UnsavedChanges.h"

#include "widgets/MessageBox.h"

#include <QCloseEvent>
#include <QWidget>

namespace UnsavedChanges {

namespace {

// Sits on the window and refuses its close events while the check says no.
class CloseGuard : public QObject {
public:
    CloseGuard(QWidget *window, std::function<bool()> mayClose)
        : QObject(window),
          m_mayClose(std::move(mayClose))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a Close event on the guarded window runs the check; with no check set, the close
        // always passes.
        if (event->type() != QEvent::Close || watched != parent() || !m_mayClose || m_mayClose())
            return false;
        // ignore() marks the close as refused so the window stays open, and returning true stops
        // the event here.
        event->ignore();
        return true;
    }

private:
    std::function<bool()> m_mayClose;
};

QString feminineSentence(const QString &subject)
{
    return QStringLiteral("%1 została zmieniona.").arg(subject);
}

} // namespace

QString questionAfter(const QString &changedSentence)
{
    return changedSentence + QStringLiteral("\nCzy zapisać zmiany?");
}

QString question(const QString &subject)
{
    return questionAfter(feminineSentence(subject));
}

bool mayDiscard(const QString &subject, bool modified, const std::function<bool()> &save, QWidget *parent)
{
    return mayDiscardAfter(feminineSentence(subject), modified, save, parent);
}

bool mayDiscardAfter(const QString &changedSentence, bool modified, const std::function<bool()> &save,
                     QWidget *parent)
{
    if (!modified)
        return true;
    const QMessageBox::StandardButton answer =
        Msg::show({Msg::Icon::Question, QStringLiteral("Uwaga"), questionAfter(changedSentence),
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes},
                  parent);
    if (answer == QMessageBox::No)
        return true;
    // Cancel, or any other button value, keeps the window.
    if (answer != QMessageBox::Yes)
        return false;
    // An empty save function counts as a failed save, so the window stays.
    return save && save();
}

void guardClose(QWidget *window, std::function<bool()> mayClose)
{
    new CloseGuard(window, std::move(mayClose));
}

} // namespace UnsavedChanges
