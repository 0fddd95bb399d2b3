#pragma once
// "Kopiuj dane - szybka kopia" / "Wczytaj dane": the archive dialog of the menu
// "Archiwizacja". "Kopiuj dane" backs the database up into a folder, "Wczytaj dane"
// restores it from a backup file. The main window sets the mode (setBackup) before each
// showing.

#include <QDialog>
#include <QPointer>
#include <QString>

class Database;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class ArchiveDialog : public QDialog {
    Q_OBJECT
public:
    explicit ArchiveDialog(Database &database, QWidget *parent = nullptr);

    // True "Kopiuj dane", false "Wczytaj dane".
    void setBackup(bool backup) { m_backup = backup; }
    // The backup file of the last "Wykonaj".
    QString archivePath() const { return m_archivePath; }

    // Resets the location and sets the texts of the mode; runs at every showing.
    void loadContents();
    // "...": a folder (backup) or a backup file (restore); a cancel changes nothing.
    void onBrowseClicked();
    // "Wykonaj": the backup or the restore; the dialog closes once it has run, except after a
    // failed one, which keeps it open with the location typed.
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
    // Each returns false when the dialog stays: the user stopped before anything ran, or
    // the backup or the restore failed.
    bool backupDatabase();
    bool restoreDatabase();

    Database &m_database;
    QFrame *m_frame = nullptr; // Bevel1
    QString m_location;        // the location shown in m_locationEdit
    bool m_backup = false;
    QString m_archivePath;

    QLabel *m_locationLabel = nullptr;    // Label1: what the location is
    QLabel *m_explanationLabel = nullptr; // Label2: what "Wykonaj" will do
    QPushButton *m_closeButton = nullptr; // AnulujBut, "Zamknij"
    QPushButton *m_runButton = nullptr;   // ZatwierdzBut, "Wykonaj"
    QToolButton *m_browseButton = nullptr; // SzukajBut, "..."
    QLineEdit *m_locationEdit = nullptr;  // Katalog
};
