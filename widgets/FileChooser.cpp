#include "widgets/FileChooser.h"

#include <QFileDialog>

namespace FileChooser {

namespace {
Handler &installedHandler()
{
    static Handler handler;
    return handler;
}

QString choose(const Request &request, QWidget *parent)
{
    if (installedHandler())
        return installedHandler()(request);
    if (request.kind == Kind::Folder)
        return QFileDialog::getExistingDirectory(parent, request.caption, request.startPath);
    return QFileDialog::getOpenFileName(parent, request.caption, request.startPath, request.filter);
}
} // namespace

void setHandler(Handler handler)
{
    installedHandler() = std::move(handler);
}

QString chooseFolder(const QString &caption, const QString &startPath, QWidget *parent)
{
    return choose({Kind::Folder, caption, startPath, QString()}, parent);
}

QString chooseFile(const QString &caption, const QString &startPath, const QString &filter, QWidget *parent)
{
    return choose({Kind::OpenFile, caption, startPath, filter}, parent);
}

} // namespace FileChooser
