#include "widgets/MessageBox.h"

#include <QApplication>

namespace Msg {

namespace {
Handler &installedHandler()
{
    static Handler handler;
    return handler;
}

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

void setHandler(Handler handler)
{
    installedHandler() = std::move(handler);
}

QMessageBox::StandardButton show(const Request &request, QWidget *parent)
{
    if (installedHandler())
        return installedHandler()(request);
    QMessageBox box(toQt(request.icon), request.title, request.text, request.buttons,
                    parent ? parent : QApplication::activeWindow());
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    if (!request.details.isEmpty())
        box.setDetailedText(request.details);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void plain(const QString &title, const QString &text, QWidget *parent)
{
    show({Icon::None, title, text, QMessageBox::Ok, QMessageBox::Ok}, parent);
}

void warning(const QString &title, const QString &text, QWidget *parent)
{
    show({Icon::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok}, parent);
}

void error(const QString &title, const QString &text, QWidget *parent)
{
    show({Icon::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok}, parent);
}

void errorWithDetails(const QString &title, const QString &text, const QString &details, QWidget *parent)
{
    show({Icon::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok, details}, parent);
}

void information(const QString &title, const QString &text, QWidget *parent)
{
    show({Icon::Information, title, text, QMessageBox::Ok, QMessageBox::Ok}, parent);
}

bool askYesNo(const QString &title, const QString &text, QWidget *parent)
{
    return show({Icon::Question, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
                parent) == QMessageBox::Yes;
}

} // namespace Msg
