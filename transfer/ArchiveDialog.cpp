#include "transfer/ArchiveDialog.h"

#include "db/ProgramEnd.h"
#include "db/Database.h"
#include "transfer/DatabaseArchive.h"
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

QPointer<ArchiveDialog> archiveDialog;

namespace {
const QString kBackupFailed = QStringLiteral("Nie skopiowano");
const QString kRestoreFailed = QStringLiteral("Nie przywrócono danych.");

QSettings programSettings()
{
    return QSettings(QStringLiteral("VERMADI"), QStringLiteral("Zoda6.0"));
}

// The backup file the last "Kopiuj dane" made; "Wczytaj dane" starts in its folder.
const QString kLastBackupKey = QStringLiteral("LastBackup");

// The heading, what went wrong in the user's words, and the tool's own text under the details.
void reportFailure(const QString &heading, const DatabaseArchive::Outcome &outcome, QWidget *parent)
{
    const QString text = outcome.detail.isEmpty() ? heading : heading + QStringLiteral("\n\n") + outcome.detail;
    Msg::show({Msg::Icon::Warning, QStringLiteral("Ostrzeżenie"), text, QMessageBox::Ok, QMessageBox::Ok,
               outcome.toolText},
              parent);
}
} // namespace

ArchiveDialog::ArchiveDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Save"));
    setWindowTitle(QStringLiteral("Kopiuj dane - szybka kopia"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(431, 262);

    Bevel1 = named(new QFrame(this), QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Label1 = named(new QLabel(Bevel1), QStringLiteral("Label1"));
    Katalog = named(new QLineEdit(Bevel1), QStringLiteral("Katalog"));
    SzukajBut = named(new QToolButton(Bevel1), QStringLiteral("SzukajBut"));
    SzukajBut->setText(QStringLiteral("..."));
    Label2 = named(new QLabel(Bevel1), QStringLiteral("Label2"));
    Label2->setWordWrap(true);

    auto *locationRow = new QHBoxLayout;
    locationRow->addWidget(Katalog, 1);
    locationRow->addWidget(SzukajBut);
    auto *frameLayout = new QVBoxLayout(Bevel1);
    frameLayout->setContentsMargins(16, 24, 16, 16);
    frameLayout->addWidget(Label1);
    frameLayout->addLayout(locationRow);
    frameLayout->addSpacing(12);
    frameLayout->addWidget(Label2);
    frameLayout->addStretch();

    ZatwierdzBut = named(new QPushButton(Icons::icon(Icons::Picture::Confirm), QStringLiteral("Wykonaj"), this),
                         QStringLiteral("ZatwierdzBut"));
    AnulujBut = named(new QPushButton(Icons::icon(Icons::Picture::Close), QStringLiteral("Zamknij"), this),
                      QStringLiteral("AnulujBut"));
    for (QPushButton *button : {ZatwierdzBut, AnulujBut}) {
        button->setMinimumSize(113, 40);
        button->setAutoDefault(false);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ZatwierdzBut);
    buttons->addStretch();
    buttons->addWidget(AnulujBut);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(Bevel1, 1);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    // "Zamknij" holds the focus when the dialog opens.
    setTabOrder(AnulujBut, ZatwierdzBut);
    setTabOrder(ZatwierdzBut, Katalog);

    connect(SzukajBut, &QToolButton::clicked, this, [this] { onBrowseClicked(); });
    connect(ZatwierdzBut, &QPushButton::clicked, this, [this] { onConfirmClicked(); });
    connect(AnulujBut, &QPushButton::clicked, this, [this] { onCancelClicked(); });
}

QString ArchiveDialog::defaultFolder()
{
    return programSettings().value(QStringLiteral("ArchZoda"), QDir::home().filePath(QStringLiteral("ArchZoda"))).toString();
}

QString ArchiveDialog::lastBackupFolder()
{
    const QString lastBackup = programSettings().value(kLastBackupKey).toString();
    if (lastBackup.isEmpty())
        return QString();
    const QString folder = QFileInfo(lastBackup).absolutePath();
    return QFileInfo(folder).isDir() ? QDir::toNativeSeparators(folder) : QString();
}

void ArchiveDialog::showEvent(QShowEvent *event)
{
    loadContents();
    QDialog::showEvent(event);
    AnulujBut->setFocus();
}

void ArchiveDialog::loadContents()
{
    Folder = defaultFolder();
    if (!Backup && !lastBackupFolder().isEmpty())
        Folder = lastBackupFolder();
    Katalog->setText(Folder);
    if (Backup) {
        setWindowTitle(QStringLiteral("Kopiuj dane - szybka kopia"));
        Label1->setText(QStringLiteral("Utwórz kopię zapasową plików baz w katalogu :"));
        Label2->setText(QStringLiteral("Kopia zostanie zapisana w podanym katalogu w pliku %1, z dzisiejszą datą w nazwie.")
                            .arg(DatabaseArchive::backupFileName(QDate::currentDate())));
    } else {
        setWindowTitle(QStringLiteral("Wczytaj dane"));
        Label1->setText(QStringLiteral("Wczytaj kopię zapasową z pliku :"));
        Label2->setText(QStringLiteral("Zostanie przywrócona baza zapisana w podanym pliku kopii zapasowej."));
    }
}

void ArchiveDialog::onBrowseClicked()
{
    const QString start = Katalog->text().trimmed();
    const QString chosen =
        Backup ? FileChooser::chooseFolder(QStringLiteral("Wybierz katalog:"), start, this)
               : FileChooser::chooseFile(QString(), start,
                                         QStringLiteral("Kopie zapasowe (*.GBK *.gbk *.fbk *.FBK);;Wszystkie pliki (*)"),
                                         this);
    if (chosen.isEmpty())
        return;
    Folder = QDir::toNativeSeparators(chosen);
    Katalog->setText(Folder);
}

void ArchiveDialog::onConfirmClicked()
{
    if (Backup ? backupDatabase() : restoreDatabase())
        accept();
}

bool ArchiveDialog::backupDatabase()
{
    if (Katalog->text().trimmed().isEmpty())
        onBrowseClicked();
    const QString folder = Katalog->text().trimmed();
    if (folder.isEmpty())
        return false;
    Folder = folder;
    if (!QDir().mkpath(folder)) {
        reportFailure(kBackupFailed, {false, QStringLiteral("Nie można utworzyć katalogu „%1”.").arg(folder)}, this);
        return true;
    }
    ArchivePath = QDir::toNativeSeparators(QDir(folder).filePath(DatabaseArchive::backupFileName(QDate::currentDate())));
    if (QFileInfo::exists(ArchivePath)
        && !Msg::askYesNo(QStringLiteral("Potwierdzenie"),
                          QStringLiteral("Plik „%1” już istnieje. Zastąpić go nową kopią?").arg(ArchivePath), this))
        return false;

    const DatabaseArchive::Outcome outcome = DatabaseArchive::backup(*DB, ArchivePath, this);
    if (ProgramEnd::hasRun())
        return true; // the program is ending: nobody to tell
    if (outcome.ok) {
        programSettings().setValue(kLastBackupKey, ArchivePath);
        Msg::plain(QStringLiteral("Informacja"), QStringLiteral("Poprawnie zakończono archiwizację"), this);
    } else {
        reportFailure(kBackupFailed, outcome, this);
    }
    return true;
}

bool ArchiveDialog::restoreDatabase()
{
    // Only a file the user named or chose is restored; a cancelled choice stops here.
    if (!QFileInfo(Katalog->text().trimmed()).isFile())
        onBrowseClicked();
    const QString file = Katalog->text().trimmed();
    if (!QFileInfo(file).isFile())
        return false;
    Folder = file;
    ArchivePath = file;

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

    QString kept;
    const DatabaseArchive::Outcome outcome = DatabaseArchive::restore(*DB, ArchivePath, this, &kept);
    if (ProgramEnd::hasRun())
        return true; // the program is ending: nobody to tell
    if (outcome.ok)
        Msg::plain(QStringLiteral("Informacja"),
                   QStringLiteral("Poprawnie zakończono przywracanie danych\n\n"
                                  "Poprzednia baza danych została zachowana w pliku „%1”.")
                       .arg(QDir::toNativeSeparators(kept)),
                   this);
    else
        reportFailure(kRestoreFailed, outcome, this);
    return true;
}
