#pragma once
// The archive dialog of "Archiwizacja": "Kopiuj dane" backs the database up into a
// folder, "Wczytaj dane" restores it from a backup file. The main window sets Backup
// before each showing.

#include <QDialog>
#include <QPointer>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class ArchiveDialog : public QDialog {
    Q_OBJECT
public:
    explicit ArchiveDialog(QWidget *parent = nullptr);

    QFrame *Bevel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *AnulujBut = nullptr;    // "Zamknij"
    QPushButton *ZatwierdzBut = nullptr; // "Wykonaj"
    QToolButton *SzukajBut = nullptr;    // "..."
    QLineEdit *Katalog = nullptr;

    QString Folder;      // the location shown in Katalog
    bool Backup = false; // true "Kopiuj dane", false "Wczytaj dane"
    QString ArchivePath; // the backup file of the last "Wykonaj"

    // Resets the location and sets the texts of the mode; runs at every showing.
    void loadContents();
    // "...": a folder (backup) or a backup file (restore); a cancel changes nothing.
    void onBrowseClicked();
    // "Wykonaj": the backup or the restore; the dialog closes once it has run.
    void onConfirmClicked();
    void onCancelClicked() { reject(); }

    // The location shown first: setting "ArchZoda", by default ~/ArchZoda.
    static QString defaultFolder();
    // The folder of the last backup made, where "Wczytaj dane" starts; empty when none
    // was made or its folder is gone.
    static QString lastBackupFolder();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Each returns false when the user stopped before anything ran (the dialog stays).
    bool backupDatabase();
    bool restoreDatabase();
};

extern QPointer<ArchiveDialog> archiveDialog;
