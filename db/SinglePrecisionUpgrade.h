#pragma once
// An older database keeps its numbers (meal shares, multipliers, people, grams, dish weights,
// components) in single precision (FLOAT): 0,8 is held as 0,800000011920929. The upgrade
// makes each such column of the program's tables DOUBLE PRECISION holding the decimal each
// value was stored as (Numbers::fromSingle: 0,8), once, so that every reader reads one kind
// of number. The engine keeps a float's binary value when the column's type changes, so the
// values are written again after it. A column is noted (in its description) in the
// transaction that changes its type, and the note goes in the one that writes its values:
// a cut between the two is finished at the next connection, and the values are written
// whole or not at all.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace SinglePrecisionUpgrade {

struct Column {
    QString name;
    bool typeChanged = false; // DOUBLE PRECISION already, its values still to be written
    QString description;      // the column's own, without the note
};

struct Table {
    QString name;
    QList<Column> columns;

    bool typesToChange() const;
};

// The program's tables with columns in single precision, or with values still to be written
// (an upgrade cut short), as the database's catalogue lists them; empty for a database this
// program made. An ordinary table that the upgrade makes a per-connection table is left out:
// it is made anew with the program's own columns. error gets the database's text when the
// catalogue could not be read.
QList<Table> pendingTables(const QSqlDatabase &database, QString *error);

// Makes the table's single-precision columns DOUBLE PRECISION and notes them, in one
// transaction that waits for no lock. Empty when committed, else the database's text.
QString changeTypes(const QSqlDatabase &database, const Table &table);

// Writes each value of the table's columns (their types changed) as the decimal it was stored
// as, and drops their notes, in one transaction that waits for no lock. A value that is no
// float's (written since the type changed) stays as it is, and so does one written already.
// Empty when committed, else the database's text.
QString writeDecimals(const QSqlDatabase &database, const Table &table);

// The room the two steps take in the database file, at most: each row written again, its older
// version kept until the engine collects it. error gets the database's text when the rows
// could not be counted.
qint64 growth(const QSqlDatabase &database, const QList<Table> &tables, QString *error);

// The value a single-precision column held, written as its decimal: a double that a float holds
// exactly becomes Numbers::fromSingle of that float; any other value is returned as it is.
double decimalOf(double stored);

} // namespace SinglePrecisionUpgrade
