#pragma once
// The one way the program shows a message box. Tests install a handler that records
// each message and answers it, so no modal loop ever blocks them.

#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QWidget;

namespace Msg {

enum class Icon { None, Information, Warning, Critical, Question };

struct Request {
    Request() = default;
    Request(Icon requestIcon, QString requestTitle, QString requestText,
            QMessageBox::StandardButtons requestButtons = QMessageBox::Ok,
            QMessageBox::StandardButton requestDefault = QMessageBox::NoButton, QString requestDetails = QString())
        : icon(requestIcon), title(std::move(requestTitle)), text(std::move(requestText)), buttons(requestButtons),
          defaultButton(requestDefault), details(std::move(requestDetails))
    {
    }

    Icon icon = Icon::None;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Shown under "Pokaż szczegóły…": the text of the engine or tool behind the message.
    QString details;
};

using Handler = std::function<QMessageBox::StandardButton(const Request &)>;

// Replaces the modal box (tests); an empty handler restores it.
void setHandler(Handler handler);

QMessageBox::StandardButton show(const Request &request, QWidget *parent = nullptr);

// The box show() runs for request, built but not shown. It fits the screen whatever the text:
// a text taller than the screen leaves room for shows in a read-only area that scrolls
// (object name "MsgText"), so the buttons stay on the screen and nothing is cut off.
std::unique_ptr<QMessageBox> buildBox(const Request &request, QWidget *parent = nullptr);

// The usual shapes: an OK box without an icon, a warning, an error, a yes/no question.
void plain(const QString &title, const QString &text, QWidget *parent = nullptr);
void warning(const QString &title, const QString &text, QWidget *parent = nullptr);
void error(const QString &title, const QString &text, QWidget *parent = nullptr);
// An error whose main text says what is wrong in the user's words; details (when not
// empty) hold the engine's or tool's own text.
void errorWithDetails(const QString &title, const QString &text, const QString &details, QWidget *parent = nullptr);
void information(const QString &title, const QString &text, QWidget *parent = nullptr);
bool askYesNo(const QString &title, const QString &text, QWidget *parent = nullptr);

// Shows what the data layer has to tell the user (db/Notice.h: kind, caption, text,
// details); nothing when there is nothing.
template <typename Notice>
void notice(const std::optional<Notice> &notice, QWidget *parent = nullptr)
{
    if (!notice)
        return;
    show({notice->kind == Notice::Kind::Warning ? Icon::Warning : Icon::None, notice->caption, notice->text,
          QMessageBox::Ok, QMessageBox::Ok, notice->details},
         parent);
}

// Commits the data module's shared transaction, through the Database itself
// (commitTransaction()) or through a TransactionGuard (commit()), and shows why it was not
// committed; true when it was.
template <typename Committer>
bool commit(Committer &committer, QWidget *parent = nullptr)
{
    bool committed = false;
    if constexpr (requires { committer.commitTransaction(); })
        committed = committer.commitTransaction();
    else
        committed = committer.commit();
    if (!committed)
        notice(committer.takeCommitFailure(), parent);
    return committed;
}

// After a storage's write that commits on the data module db: when it was not stored,
// shows why its commit failed (when that is why). Returns stored.
template <typename Database>
bool reportCommit(bool stored, Database &db, QWidget *parent = nullptr)
{
    if (!stored)
        notice(db.takeCommitFailure(), parent);
    return stored;
}

} // namespace Msg
