#pragma once
// The one way the program asks for a folder or a file. Tests install a handler that
// answers instead of the dialog, as they do for message boxes.

#include <QString>
#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

namespace FileChooser {

enum class Kind { Folder, OpenFile };

struct Request {
    Kind kind = Kind::OpenFile;
    QString caption;
    QString startPath; // folder to start in, or a file to preselect
    QString filter;    // files only, e.g. "Kopie (*.GBK *.fbk)"
};

// Returns the chosen path, or the empty text when the user cancelled.
using Handler = std::function<QString(const Request &)>;

// Replaces the dialog (tests); an empty handler restores it.
void setHandler(Handler handler);

QString chooseFolder(const QString &caption, const QString &startPath, QWidget *parent = nullptr);
QString chooseFile(const QString &caption, const QString &startPath, const QString &filter, QWidget *parent = nullptr);

// The dialog the choosers show when no handler answers, ready to be shown.
std::unique_ptr<QFileDialog> createDialog(const Request &request, QWidget *parent = nullptr);

} // namespace FileChooser
