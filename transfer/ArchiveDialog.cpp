/*
 * Backs the program's database up into a folder or restores it from a backup file, depending on
 * the mode set before the dialog is shown. Each showing runs loadContents, which picks the
 * starting location and the texts of the mode. "..." fills the location through a folder or file
 * chooser. "Wykonaj" runs backupDatabase or restoreDatabase, which hand the work to
 * DatabaseArchive with a progress dialog, and the dialog is accepted only when they return true. A
 * successful backup's path is stored under LastBackup, and its folder is where the next restore
 * starts.
 */
#include "transfer/ArchiveDialog.h"

#include "db/ProgramEnd.h"
#include "db/Database.h"
#include "transfer/DatabaseArchive.h"
#include "transfer/GbakProgressDialog.h"
#include "widgets/FileChooser.h"
#include "widgets/FormParts.h"
#include "widgets/Icons.h"
#include "widgets/MessageBox.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kBackupFailed = QStringLiteral("Nie skopiowano");
const QString kRestoreFailed = QStringLiteral("Nie przywrócono danych.");

// The "ArchZoda" folder and LastBackup are both read and written through this one settings scope.
QSettings programSettings()
{
    return QSettings(QStringLiteral("VERMADI"), QStringLiteral("Zoda6.0"));
}

// The backup file the last "Kopiuj dane" made; "Wczytaj dane" starts in its folder.
const QString kLastBackupKey = QStringLiteral("LastBackup");

// The heading, what went wrong in the user's words, and the tool's own text under the details.
void reportFailure(const QString &heading, const DatabaseArchive::Outcome &outcome, QWidget *parent)
{
    // The detail follows the heading after a blank line only when there is one; an empty detail
    // shows the heading alone.
    const QString text = outcome.detail.isEmpty() ? heading : heading + QStringLiteral("\n\n") + outcome.detail;
    Msg::show({Msg::Icon::Warning, QStringLiteral("Ostrzeżenie"), text, QMessageBox::Ok, QMessageBox::Ok,
               outcome.toolText},
              parent);
}
} // namespace

ArchiveDialog::ArchiveDialog(Database &database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("Save"));
    setWindowTitle(QStringLiteral("Kopiuj dane - szybka kopia"));
    // Removes the title-bar help button that dialogs get by default on some platforms.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(431, 262);

    m_frame = named(new QFrame(this), QStringLiteral("Bevel1"));
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setFrameShadow(QFrame::Sunken);
    m_locationLabel = named(new QLabel(m_frame), QStringLiteral("Label1"));
    m_locationEdit = named(new QLineEdit(m_frame), QStringLiteral("Katalog"));
    m_browseButton = named(new QToolButton(m_frame), QStringLiteral("SzukajBut"));
    m_browseButton->setText(QStringLiteral("..."));
    m_explanationLabel = named(new QLabel(m_frame), QStringLiteral("Label2"));
    m_explanationLabel->setWordWrap(true);

    auto *locationRow = new QHBoxLayout;
    locationRow->addWidget(m_locationEdit, 1);
    locationRow->addWidget(m_browseButton);
    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(16, 24, 16, 16);
    frameLayout->addWidget(m_locationLabel);
    frameLayout->addLayout(locationRow);
    frameLayout->addSpacing(12);
    frameLayout->addWidget(m_explanationLabel);
    frameLayout->addStretch();

    m_runButton = named(new QPushButton(Icons::icon(Icons::Picture::Confirm), QStringLiteral("Wykonaj"), this),
                         QStringLiteral("ZatwierdzBut"));
    m_closeButton = named(new QPushButton(Icons::icon(Icons::Picture::Close), QStringLiteral("Zamknij"), this),
                      QStringLiteral("AnulujBut"));
    for (QPushButton *button : {m_runButton, m_closeButton}) {
        button->setMinimumSize(113, 40);
        // With autoDefault off, neither button becomes the default when it takes the focus, so
        // Enter in the location field does not by itself run or close anything.
        button->setAutoDefault(false);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_runButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_frame, 1);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    // "Zamknij" holds the focus when the dialog opens.
    setTabOrder(m_closeButton, m_runButton);
    setTabOrder(m_runButton, m_locationEdit);

    connect(m_browseButton, &QToolButton::clicked, this, [this] { onBrowseClicked(); });
    connect(m_runButton, &QPushButton::clicked, this, [this] { onConfirmClicked(); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { onCancelClicked(); });
}

QString ArchiveDialog::defaultFolder()
{
    // When the setting is missing this falls back to ArchZoda in the user's home folder. Unlike
    // lastBackupFolder, it is neither checked for existence nor converted to native separators.
    return programSettings().value(QStringLiteral("ArchZoda"), QDir::home().filePath(QStringLiteral("ArchZoda"))).toString();
}

QString ArchiveDialog::lastBackupFolder()
{
    const QString lastBackup = programSettings().value(kLastBackupKey).toString();
    if (lastBackup.isEmpty())
        return QString();
    // Only the remembered file's folder matters, and the file itself may be gone. If the folder
    // was removed, the empty result sends loadContents back to defaultFolder.
    const QString folder = QFileInfo(lastBackup).absolutePath();
    return QFileInfo(folder).isDir() ? QDir::toNativeSeparators(folder) : QString();
}

void ArchiveDialog::showEvent(QShowEvent *event)
{
    // The texts are set before the base showEvent, so they are in place when the dialog first
    // paints. The focus is set after it, so it lands on "Zamknij".
    loadContents();
    QDialog::showEvent(event);
    m_closeButton->setFocus();
}

void ArchiveDialog::loadContents()
{
    m_location = defaultFolder();
    // Only restore mode starts from the last backup's folder; backup mode always starts from the
    // default. Because m_location is reset at each showing, a location typed earlier is not kept.
    if (!m_backup && !lastBackupFolder().isEmpty())
        m_location = lastBackupFolder();
    m_locationEdit->setText(m_location);
    if (m_backup) {
        setWindowTitle(QStringLiteral("Kopiuj dane - szybka kopia"));
        m_locationLabel->setText(QStringLiteral("Utwórz kopię zapasową plików baz w katalogu :"));
        // The explanation names the file that a backup made today would get.
        m_explanationLabel->setText(QStringLiteral("Kopia zostanie zapisana w podanym katalogu w pliku %1, z dzisiejszą datą w nazwie.")
                            .arg(DatabaseArchive::backupFileName(QDate::currentDate())));
    } else {
        setWindowTitle(QStringLiteral("Wczytaj dane"));
        m_locationLabel->setText(QStringLiteral("Wczytaj kopię zapasową z pliku :"));
        m_explanationLabel->setText(QStringLiteral("Zostanie przywrócona baza zapisana w podanym pliku kopii zapasowej."));
    }
}

void ArchiveDialog::onBrowseClicked()
{
    const QString start = m_locationEdit->text().trimmed();
    const QString chosen =
        m_backup ? FileChooser::chooseFolder(QStringLiteral("Wybierz katalog:"), start, this)
               : FileChooser::chooseFile(QString(), start,
                                         QStringLiteral("Kopie zapasowe (*.GBK *.gbk *.fbk *.FBK);;Wszystkie pliki (*)"),
                                         this);
    // A cancelled chooser returns an empty string, so both the stored location and the field stay
    // as they were.
    if (chosen.isEmpty())
        return;
    m_location = QDir::toNativeSeparators(chosen);
    m_locationEdit->setText(m_location);
}

void ArchiveDialog::onConfirmClicked()
{
    if (m_backup ? backupDatabase() : restoreDatabase())
        accept();
}

bool ArchiveDialog::backupDatabase()
{
    if (m_locationEdit->text().trimmed().isEmpty())
        onBrowseClicked();
    const QString folder = m_locationEdit->text().trimmed();
    if (folder.isEmpty())
        return false;
    m_location = folder;
    // mkpath also succeeds for a folder that already exists, so only a folder that cannot be
    // created stops here, with ok false and the folder named in the detail.
    if (!QDir().mkpath(folder)) {
        reportFailure(kBackupFailed, {false, QStringLiteral("Nie można utworzyć katalogu „%1”.").arg(folder)}, this);
        return false;
    }
    // The file name depends only on today's date, so a second backup on the same day targets the
    // same file; that is why the question below asks before replacing it.
    m_archivePath = QDir::toNativeSeparators(QDir(folder).filePath(DatabaseArchive::backupFileName(QDate::currentDate())));
    if (QFileInfo::exists(m_archivePath)
        && !Msg::askYesNo(QStringLiteral("Potwierdzenie"),
                          QStringLiteral("Plik „%1” już istnieje. Zastąpić go nową kopią?").arg(m_archivePath), this))
        return false;

    GbakProgressDialog progress(this);
    const DatabaseArchive::Outcome outcome = DatabaseArchive::backup(m_database, m_archivePath, &progress);
    // Returning true lets onConfirmClicked accept the dialog without showing any message.
    if (ProgramEnd::hasRun())
        return true; // the program is ending: nobody to tell
    if (!outcome.ok) {
        reportFailure(kBackupFailed, outcome, this);
        return false; // the user may correct the folder and try again
    }
    // Only a successful backup is remembered, so a failed one never moves the folder where the
    // next restore starts.
    programSettings().setValue(kLastBackupKey, m_archivePath);
    Msg::plain(QStringLiteral("Informacja"), QStringLiteral("Poprawnie zakończono archiwizację"), this);
    return true;
}

bool ArchiveDialog::restoreDatabase()
{
    // Only a file the user named or chose is restored; a cancelled choice stops here.
    if (!QFileInfo(m_locationEdit->text().trimmed()).isFile())
        onBrowseClicked();
    const QString file = m_locationEdit->text().trimmed();
    if (!QFileInfo(file).isFile())
        return false;
    m_location = file;
    m_archivePath = file;

    // Nothing is replaced before the user has agreed, knowing which copy replaces what.
    const QDateTime written = QFileInfo(file).lastModified();
    if (!Msg::askYesNo(QStringLiteral("Potwierdzenie"),
                       QStringLiteral("Wczytać dane z kopii zapasowej „%1” z dnia %2, godz. %3?\n\n"
                                      "Wszystkie obecne dane programu zostaną zastąpione danymi z tej kopii. "
                                      "Obecna baza danych zostanie zachowana w osobnym pliku obok niej.")
                           .arg(QDir::toNativeSeparators(file), written.toString(QStringLiteral("dd.MM.yyyy")),
                                written.toString(QStringLiteral("HH:mm"))),
                       this))
        return false;

    // DatabaseArchive::restore fills kept with the path where the replaced database was saved, and
    // the success message shows that path.
    QString kept;
    GbakProgressDialog progress(this);
    const DatabaseArchive::Outcome outcome = DatabaseArchive::restore(m_database, m_archivePath, &progress, &kept);
    if (ProgramEnd::hasRun())
        return true; // the program is ending: nobody to tell
    if (!outcome.ok) {
        reportFailure(kRestoreFailed, outcome, this);
        return false; // the user may correct the file and try again
    }
    Msg::plain(QStringLiteral("Informacja"),
               QStringLiteral("Poprawnie zakończono przywracanie danych\n\n"
                              "Poprzednia baza danych została zachowana w pliku „%1”.")
                   .arg(QDir::toNativeSeparators(kept)),
               this);
    return true;
}
