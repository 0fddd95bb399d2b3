/*
 * Attaches small event-filter objects to a QLineEdit, each made a child of the edit so it is
 * deleted with it; the public functions only create them and return. KeyFilter hands each typed
 * printable character, with the edit's text before the key takes effect, to a judge whose Verdict
 * decides the key's fate. EventHook runs an action on one event type and never consumes the event.
 * WindowKeyRefusal swallows a fixed set of keys. The validator in peopleCountKeys works through
 * the edit itself rather than a filter.
 */
#include "widgets/TypingFilters.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <functional>

namespace {

// Pass hands the key on to the edit, Refuse swallows it with a beep, Drop swallows it silently.
enum class Verdict { Pass, Refuse, Drop };

// Judges every typed character of one edit; keys without a character (arrows, Delete,
// shortcuts) always pass.
class KeyFilter : public QObject {
public:
    KeyFilter(QLineEdit *edit, std::function<Verdict(QChar, const QString &)> judge)
        : QObject(edit),
          m_judge(std::move(judge))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Multi-character text from input methods, empty text (arrows, Delete), non-printables
        // such as Backspace or Tab, and Ctrl combinations all reach the edit without being judged.
        if (text.size() != 1 || !text.at(0).isPrint() || (key->modifiers() & Qt::ControlModifier))
            return false;
        // The cast holds because the constructor installs this filter only on a QLineEdit.
        switch (m_judge(text.at(0), static_cast<QLineEdit *>(watched)->text())) {
        case Verdict::Pass: return false;
        case Verdict::Refuse: QApplication::beep(); return true;
        case Verdict::Drop: return true;
        }
        return false;
    }

private:
    std::function<Verdict(QChar, const QString &)> m_judge;
};

// Returning false from its filter lets the edit still handle the event after the action has run.
class EventHook : public QObject {
public:
    EventHook(QLineEdit *edit, QEvent::Type type, std::function<void()> action)
        : QObject(edit),
          m_type(type),
          m_action(std::move(action))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            m_action();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_action;
};

// Swallows, with a beep, the keys that would close or save the window or use the clipboard.
class WindowKeyRefusal : public QObject {
public:
    explicit WindowKeyRefusal(QLineEdit *edit)
        : QObject(edit)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A key that could trigger a window shortcut arrives first as ShortcutOverride; accepting
        // that makes Qt deliver it to the edit as a KeyPress, which the second branch then beeps
        // at and swallows.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool refused = key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return
                             || key->key() == Qt::Key_Enter || key->matches(QKeySequence::Copy)
                             || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste);
        if (!refused)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept(); // the key comes to the edit, not to a shortcut of the window
            return true;
        }
        QApplication::beep();
        return true;
    }
};

const QChar kComma = QLatin1Char(',');

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

namespace TypingFilters {

// singleShot with zero delay defers selectAll until control returns to the event loop, after the
// edit has handled the release.
void selectAllWhenClicked(QLineEdit *edit)
{
    // After the click has placed the cursor, so the selection stays.
    new EventHook(edit, QEvent::MouseButtonRelease, [edit] { QTimer::singleShot(0, edit, &QLineEdit::selectAll); });
}

void selectAllOnFocus(QLineEdit *edit)
{
    // Once the focus has arrived: a click that brings it places the cursor first.
    new EventHook(edit, QEvent::FocusIn, [edit] { QTimer::singleShot(0, edit, &QLineEdit::selectAll); });
}

void shareKeys(QLineEdit *edit)
{
    new KeyFilter(edit, [](QChar c, const QString &text) {
        if (isAsciiDigit(c))
            return Verdict::Pass;
        // For example, with "12,5" in the edit a second comma is refused with a beep, while with
        // "12" it is let through.
        if (c == kComma && !text.contains(kComma))
            return Verdict::Pass;
        return Verdict::Refuse;
    });
}

void decimalKeys(QLineEdit *edit)
{
    new KeyFilter(edit, [](QChar c, const QString &text) {
        if (isAsciiDigit(c) || c == QLatin1Char('.'))
            return Verdict::Pass;
        if (c == kComma)
            return text.contains(kComma) ? Verdict::Drop : Verdict::Pass;
        return Verdict::Refuse;
    });
}

void refuseWindowKeys(QLineEdit *edit)
{
    new WindowKeyRefusal(edit);
}

void digitAndPointKeys(QLineEdit *edit)
{
    new KeyFilter(edit, [](QChar c, const QString &) {
        return isAsciiDigit(c) || c == QLatin1Char('.') ? Verdict::Pass : Verdict::Refuse;
    });
}

void digitKeys(QLineEdit *edit)
{
    new KeyFilter(edit, [](QChar c, const QString &) { return isAsciiDigit(c) ? Verdict::Pass : Verdict::Refuse; });
}

void peopleCountKeys(QLineEdit *edit, int maxCount)
{
    // The width bound is the digit count of maxCount: 120 gives "120", length 3, so the pattern
    // becomes " *[0-9]{0,3} *".
    const QString digits = QString::number(QString::number(maxCount).size());
    // The validator refuses any edit whose resulting text could not match the pattern, so letters
    // or a fourth digit in the case above never appear.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral(" *[0-9]{0,%1} *").arg(digits)), edit));
}

void zeroWhenLeftEmpty(QLineEdit *edit)
{
    // The hook checks the text when focus leaves; a text made only of blanks is not empty and
    // stays as it is.
    new EventHook(edit, QEvent::FocusOut, [edit] {
        if (edit->text().isEmpty())
            edit->setText(QStringLiteral("0"));
    });
}

} // namespace TypingFilters
