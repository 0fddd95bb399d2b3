#pragma once
// The whole database in one place: every stored, work and outside table, the
// generators and triggers behind the values the database assigns, and the set-up rows
// a new database comes with. The component block of each table is generated from the
// component model.

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class QSqlDatabase;
class Database;

namespace Schema {

// Data-definition statements in the order they must run.
QStringList definitionStatements();
// Names of every table, as created.
QStringList tableNames();
// The columns of one of those tables, upper-case, in table order (those added since the first
// databases too); empty for a table the schema does not define.
QStringList columnNames(const QString &table);
// The length of a text column as the schema defines it (characters; a Polish letter
// takes one), for limiting what can be typed; 0 for a column that is not text.
int textLength(const QString &table, const QString &column);
// A norm table as the program names it: "Norms" + people ("Z" healthy, "CH" sick) + level
// + "W" for own norms ("NormsZZ", "NormsCHBW"). Sick people have the levels Z, B and A only.
enum class NormPeople { Healthy, Sick };
enum class NormTableLevel { Z, B, A, RI, UL };
QString normTable(NormPeople people, NormTableLevel level, bool own);
// The 16 norm tables, upper-case as the database keeps them.
QStringList normTableNames();
// Columns added to tables after databases were first made: a new database has them at the
// end of their tables, and addMissingColumns() adds them to an older database.
struct AddedColumn {
    QString table;
    QString column;
    QString type;
};
QList<AddedColumn> addedColumns();
// Adds the added columns that the tables of an open database lack, each committed on its
// own (a statement may name a column only once it is committed), in a transaction that
// waits for no lock. The database's texts of the statements that failed (a user who may
// not alter the tables, a table in use elsewhere); empty when the database has every
// column. The rows already stored get no value here: SchemaUpgrade numbers them.
QStringList addMissingColumns(const QSqlDatabase &database);
// One number names one document. Writing a header row of an analysis (ANALYSIS) or a
// recipe card (RECEPTURY) writes, by a trigger in the same transaction, its number's claim:
// a row of NUMBER_CLAIMS keyed by the header table and the number. Two transactions storing
// a document under one number at once write the same key: the later one waits for the
// earlier to end and is refused when the earlier has committed. A save replaces the stored
// rows of its number, so no number gets a second header row whatever the timing.
// The claim key's name, as the server names it when it refuses the later transaction.
inline constexpr char kNumberClaimKey[] = "PK_NUMBER_CLAIMS";
// Gives an older database the claims (the table and the header tables' triggers) in one
// transaction of its own, committed, without waiting for a table another connection has in
// use; what it cannot do now is tried again at the next connection. The numbers an older
// database holds, also those it holds twice, keep their rows: their claims are written with
// their next save. The database's texts of the failures; empty when the database has them.
QStringList addNumberClaims(const QSqlDatabase &database);
// The table of the claims, which an older database gets only when it is first opened.
QString numberClaimsTableName();
// An index of a table: its name and the columns it lists.
struct Index {
    QString name;
    QString table;
    QString columns;
    QString createStatement() const;
};
// The tables whose rows LP puts in order within their document (the column that names
// the document), and the index on LP that finds the rows stored without a number.
struct LineNumberedTable {
    QString table;
    QString document;
    QString index;
    Index lineNumberIndex() const { return {index, table, QStringLiteral("LP")}; }
};
QList<LineNumberedTable> lineNumberedTables();
// Indexes added after the line numbers: a new database has them, and the upgrade makes
// them on an older database's tables.
QList<Index> addedIndexes();
// The menu work tables JADL1..JADL10 and the scratch tables: each is a global temporary
// table whose rows belong to the connection that wrote them and go when it ends, so
// workstations sharing a database on a server never see or lock each other's rows.
QStringList perConnectionTableNames();
// Makes every such table that an older database has as an ordinary table a per-connection
// one (its rows go: they are one session's work; stored menus live in JADLOSPISY), each
// table in a step of its own, committed, without waiting for a table another connection
// has in use. A table that cannot be changed (in use elsewhere, a user who may not alter
// it) stays an ordinary table, shared by every connection, and is tried again at the next
// connection. The database's texts of the failures; empty when every table was made.
// leftShared, when given, gets the names of the tables still ordinary (all of them when
// the database could not be asked).
QStringList makeWorkTablesPerConnection(const QSqlDatabase &database, QStringList *leftShared = nullptr);
// An SQL expression of the number of a row's record in its table (of the table named alias
// in the statement, when given): the order in which a table read without ORDER BY gives its
// rows. Rows that have no column of order (an older version's rows before they are numbered,
// the sibling program's table) have only that order, the one the program that wrote them
// showed; it is not the order of writing once deleted rows' space has been used again, so
// every row this program writes carries its line number LP instead.
QString recordNumber(const QString &alias = QString());
// The set-up tables and the fewest rows each must hold for the program to work with a
// database (one row per component in SKLADN01, both loss groups, the five meals).
QList<std::pair<QString, int>> setupRowMinimum();
// Writes the set-up rows (SKLADN, SKLADN01, REDUKCJE, POSILKI, PROFIL) and commits.
void insertSetupRows(Database &db);

} // namespace Schema
