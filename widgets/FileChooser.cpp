#include "widgets/FileChooser.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace FileChooser {

namespace {
Handler &installedHandler()
{
    static Handler handler;
    return handler;
}

// Qt's file model writes dates and sizes in the system's locale (often English or C),
// while the program speaks Polish whatever the system's language: the chooser shows
// them in the program's own locale.
class ProgramLocaleFiles : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role == Qt::DisplayRole && files && index.isValid()) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == kDateColumn)
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
            if (index.column() == kSizeColumn && !files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    // QFileSystemModel's columns: name, size, type, date modified.
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};

QString choose(const Request &request, QWidget *parent)
{
    if (installedHandler())
        return installedHandler()(request);
    QFileDialog dialog(parent, request.caption, request.startPath, request.filter);
    if (request.kind == Kind::Folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    dialog.setProxyModel(new ProgramLocaleFiles(&dialog));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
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
