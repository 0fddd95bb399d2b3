#pragma once
// "Import danych z poprzednich wersji Zoda": six commands, each replacing a group of tables
// with those of a database of an older version (3, 4 or 5). The ticked version box chooses
// the alias the source is found by (a command asks for a version while none is ticked);
// when the alias names no database that opens, the user points to a database file or to
// a backup (.GBK), which is restored into a temporary file first. Each command asks before
// it replaces anything, reads and checks all its source tables, writes them in one
// transaction and reports the rows imported.

#include "transfer/ImportTables.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QTemporaryDir;

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ImportDialog(QWidget *parent = nullptr);

    QPushButton *ButNormyIZZ = nullptr;
    QPushButton *ButNormyW = nullptr;
    QPushButton *ButProdW = nullptr;
    QPushButton *ButPotrawyW = nullptr;
    QPushButton *ButProdIZZ = nullptr;
    QPushButton *ButPozostale = nullptr;
    QPushButton *AnulujBut = nullptr;
    QCheckBox *ChW3 = nullptr;
    QCheckBox *ChW4 = nullptr;
    QCheckBox *ChW5 = nullptr;
    QLabel *PostepLabel = nullptr; // what a running command is doing

    void onInstituteNormsClicked() { runCommand(ImportTables::Command::NormsInstitute); }
    void onOwnNormsClicked() { runCommand(ImportTables::Command::NormsOwn); }
    void onOwnProductsClicked() { runCommand(ImportTables::Command::ProductsOwn); }
    void onDishesClicked() { runCommand(ImportTables::Command::DishesOwn); }
    void onInstituteProductsClicked() { runCommand(ImportTables::Command::ProductsInstitute); }
    void onOtherDataClicked() { runCommand(ImportTables::Command::Settings); }
    void onCancelClicked() { close(); }

    // The alias of the ticked version box; empty when none is ticked.
    QString chosenAlias() const;

    // Runs one command to its end: question, source, reading and checks, writing, report.
    void runCommand(ImportTables::Command command);

private:
    // The database to read, restored into scratch when it is a backup; empty when there
    // is none (the user cancelled, or the reason was shown).
    QString sourceDatabase(const QString &alias, QTemporaryDir &scratch);
    void showProgress(const QString &text);

    QButtonGroup *m_versions = nullptr;
    QHash<QString, QString> m_chosenFiles; // alias -> file the user pointed to in this run
};

extern QPointer<ImportDialog> importDialog;
