#include "widgets/FileChooser.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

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

    // QFileSystemModel's columns: name, size, type, date modified.
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};

QString choose(const Request &request, QWidget *parent)
{
    if (installedHandler())
        return installedHandler()(request);
    std::unique_ptr<QFileDialog> dialog = createDialog(request, parent);
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    return dialog->selectedFiles().value(0);
}
} // namespace

std::unique_ptr<QFileDialog> createDialog(const Request &request, QWidget *parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, request.caption, request.startPath, request.filter);
    if (request.kind == Kind::Folder) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    dialog->setProxyModel(new ProgramLocaleFiles(dialog.get()));
    // The date column is sized for a short English date; the program's own dates and times
    // ("28.12.2024 23:58") are longer and would be cut.
    if (auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
        const QString longest = QLocale().toString(QDateTime(QDate(2088, 12, 28), QTime(23, 58)), QLocale::ShortFormat);
        const QFontMetrics metrics(details->font());
        const int width = metrics.horizontalAdvance(longest) + 4 * metrics.averageCharWidth();
        details->header()->resizeSection(ProgramLocaleFiles::kDateColumn,
                                         qMax(width, details->header()->sectionSize(ProgramLocaleFiles::kDateColumn)));
    }
    return dialog;
}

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
