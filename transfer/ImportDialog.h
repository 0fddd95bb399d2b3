#pragma once
// "Import danych z poprzednich wersji Zoda" (the menu's "Import danych"): six commands,
// each replacing a group of tables with those of a database of an older version (3, 4 or
// 5). The ticked version box chooses the alias the source is found by (a command asks for
// a version while none is ticked); when the alias names no database that opens, the user
// points to a database file or to a backup (.GBK) at every command; a backup is restored
// into a temporary file first. Each command reads and checks all its source tables, then asks
// before it replaces anything, naming the source and what it holds (and warning when it holds
// nothing of the catalogue), writes them in one transaction and reports the rows imported. Own
// products and dishes are named by the saved documents: the question before their import says
// that rows naming what the imported catalogue lacks are lost, and the report names those
// documents. The question before a norm import names the saved analyses whose counted norm
// groups the imported tables lack.

#include "db/OlderDatabaseReader.h"
#include "transfer/ImportTables.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class Database;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QTemporaryDir;

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    ImportDialog(Database &database, OlderDatabaseReader &reader, QWidget *parent = nullptr);

    // The reader of the older databases; it keeps the alias of the last command run.
    const OlderDatabaseReader &reader() const { return m_reader; }

    void onInstituteNormsClicked() { runCommand(ImportTables::Command::NormsInstitute); }
    void onOwnNormsClicked() { runCommand(ImportTables::Command::NormsOwn); }
    void onOwnProductsClicked() { runCommand(ImportTables::Command::ProductsOwn); }
    void onDishesClicked() { runCommand(ImportTables::Command::DishesOwn); }
    void onInstituteProductsClicked() { runCommand(ImportTables::Command::ProductsInstitute); }
    void onOtherDataClicked() { runCommand(ImportTables::Command::Settings); }
    void onCancelClicked() { close(); }

    // The alias of the ticked version box; empty when none is ticked.
    QString chosenAlias() const;

    // Runs one command to its end: source, reading and checks, question, writing, report.
    void runCommand(ImportTables::Command command);

private:
    // Where a command reads from.
    struct Source {
        QString database; // what is read: the database, or a backup restored into scratch
        QString shown;    // as the user knows it: the file chosen, or the database the alias names
        bool chosenFile = false;
    };
    // The source of the alias, or the file the user points to; nothing when there is none
    // (the user cancelled, or the reason was shown).
    std::optional<Source> source(const QString &alias, QTemporaryDir &scratch);
    void showProgress(const QString &text);

    Database &m_database;
    OlderDatabaseReader &m_reader;
    QLabel *m_progressLabel = nullptr; // PostepLabel: what a running command is doing
    QButtonGroup *m_versions = nullptr;
    QString m_lastChosenFile; // where the next choice of a file starts

    QPushButton *m_instituteNormsButton = nullptr;    // ButNormyIZZ, "Normy IŻŻ"
    QPushButton *m_ownNormsButton = nullptr;          // ButNormyW, "Normy własne"
    QPushButton *m_ownProductsButton = nullptr;       // ButProdW, "Produkty własne"
    QPushButton *m_ownDishesButton = nullptr;         // ButPotrawyW, "Potrawy własne"
    QPushButton *m_instituteProductsButton = nullptr; // ButProdIZZ, "Produkty IŻŻ"
    QPushButton *m_otherDataButton = nullptr;         // ButPozostale, "Pozostałe"
    QPushButton *m_closeButton = nullptr;             // AnulujBut, "Zamknij"
    QCheckBox *m_zoda3Box = nullptr;                  // ChW3, "z Zoda 3"
    QCheckBox *m_zoda4Box = nullptr;                  // ChW4, "z Zoda 4"
    QCheckBox *m_zoda5Box = nullptr;                  // ChW5, "z Zoda 5"
};
