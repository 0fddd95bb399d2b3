#pragma once
// The one way the program shows a message box. Tests install a handler that records
// each message and answers it, so no modal loop ever blocks them.

#include <QMessageBox>
#include <QString>
#include <functional>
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

// The usual shapes: an OK box without an icon, a warning, an error, a yes/no question.
void plain(const QString &title, const QString &text, QWidget *parent = nullptr);
void warning(const QString &title, const QString &text, QWidget *parent = nullptr);
void error(const QString &title, const QString &text, QWidget *parent = nullptr);
// An error whose main text says what is wrong in the user's words; details (when not
// empty) hold the engine's or tool's own text.
void errorWithDetails(const QString &title, const QString &text, const QString &details, QWidget *parent = nullptr);
void information(const QString &title, const QString &text, QWidget *parent = nullptr);
bool askYesNo(const QString &title, const QString &text, QWidget *parent = nullptr);

} // namespace Msg
