#pragma once
// The one way the program shows a message box. Tests install a handler that records
// each message and answers it, so no modal loop ever blocks them.

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace Msg {

enum class Icon { None, Information, Warning, Critical, Question };

struct Request {
    Icon icon = Icon::None;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

using Handler = std::function<QMessageBox::StandardButton(const Request &)>;

// Replaces the modal box (tests); an empty handler restores it.
void setHandler(Handler handler);

QMessageBox::StandardButton show(const Request &request, QWidget *parent = nullptr);

// The usual shapes: an OK box without an icon, a warning, an error, a yes/no question.
void plain(const QString &title, const QString &text, QWidget *parent = nullptr);
void warning(const QString &title, const QString &text, QWidget *parent = nullptr);
void error(const QString &title, const QString &text, QWidget *parent = nullptr);
void information(const QString &title, const QString &text, QWidget *parent = nullptr);
bool askYesNo(const QString &title, const QString &text, QWidget *parent = nullptr);

} // namespace Msg
