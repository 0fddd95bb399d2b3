#pragma once
// The import of whole tables from a database of an older version: which tables each
// command replaces, how every column of an older row becomes a value of the program's
// row, and the replacement itself. Nothing here shows a window.
//
// A command first reads and converts every source table it needs; a missing table or
// column, or a value that is not what its column holds, stops it before anything is
// written. Only then are the target tables emptied and refilled, in one transaction that
// starts from what is stored now and holds the catalogue against other workstations' saves.

#include "db/OlderDatabaseReader.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>

class Database;

namespace ImportTables {

enum class ColumnConversion {
    TrimmedText,  // text without the blanks and control characters around it
    PlainText,    // text as the older database gives it (numbers with a decimal comma)
    FloatValue,   // a number; NULL and empty text give 0
    FloatOrEmpty, // a number; NULL and empty text stay without a value (a product's value nobody gave)
    ProductCode,  // TrimmedText in the form the product dialog stores a code (ProductText::normaliseCode)
    IntegerValue, // a whole number; NULL and empty text give 0
    TrueFlag,     // 1 for a true logical value, 1, or the text "True"; otherwise 0
};

// The value a column receives, or nothing when the source value cannot be read as its kind.
std::optional<QVariant> convert(const QVariant &value, ColumnConversion kind);

struct ColumnCopy {
    QString target;          // column of the program's table, also the statement's parameter
    QString source;          // column of the older table (any letter case)
    ColumnConversion kind;
    bool optional = false;   // older versions may lack it; the value is then worked out
};

struct TableCopy {
    QString table; // the same name in both databases
    QList<ColumnCopy> columns;
};

enum class Command { NormsInstitute, NormsOwn, ProductsOwn, DishesOwn, ProductsInstitute, Settings };

// The tables a command replaces, in the order it writes them.
QList<TableCopy> tablesOf(Command command);
QStringList tableNamesOf(Command command);

// A source that cannot be imported: a Polish text naming the table, row and column.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

struct ConvertedTable {
    TableCopy copy;
    QList<QVariantList> rows; // one value per column of copy, in its order
    QStringList skipped;      // one Polish line per source row left out, saying why
    QStringList emptied;      // one Polish line per norm value left empty, naming it
    QStringList withoutProduct; // one Polish line per ingredient kept whose product no catalogue holds
};

// The names of the products the program's catalogues hold, by the base an ingredient names
// its product with: "I" the institute's, "W" the user's own.
struct ProductNames {
    QSet<QString> institute;
    QSet<QString> own;
};
// The names of the market rows of the database's two catalogues as stored now (the shared
// transaction ends first, RowVersions::seeNewest), as the analyses find a product by its name
// (blanks after a name do not count). Throws DbError.
ProductNames productNamesOf(Database &db);

// The norm groups the converted norm tables hold (their IDENTs, each once).
int normGroupsOf(const QList<ConvertedTable> &tables);
// The saved analyses with norms that count people of a norm group which the converted norm
// tables lack: once they replace the stored ones the group counts nobody (CountedSlots). One
// line each, in number order: "Analiza 12: Dzieci, Dorośli", the groups by their names in the
// tables replaced, each once. Read before the import writes, as stored now (the shared
// transaction ends first, RowVersions::seeNewest). Throws DbError.
QStringList analysesLosingNormGroups(Database &db, const QList<ConvertedTable> &tables);

// Checks and converts the older tables (in any order, matched by name) for the copies.
// Values of optional columns the older tables lack are worked out: a dish without a
// portion weight weighs 100 g, an ingredient without its portion quantity gets it from
// its grams per 100 g and the dish's weight, loss rows without their keys are numbered
// in their order. An ingredient's base in lower case is read as its capital letter.
// Rows that cannot be stored soundly are left out and named in skipped:
// a product, dish, ingredient, group of products or dishes, or norm group without its name,
// an ingredient whose base is neither "I" nor "W", an amount (a component value, grams, a
// portion weight) beyond 0 .. Numbers::kMaxAmount, a product's waste beyond 100
// (ProductStorage::highestValue), the ingredients of a dish left out, the other level rows of a
// norm group left out. A product or a dish goes whole and once: a product left out in one
// table of its catalogue takes its row in the other, a row with no partner in the other table
// is left out (an institute row is paired with the row of its running number and name before
// one without a name), and so is every copy of a name after its first whole one; an ingredient
// left out takes its dish, a dish of a name after its first sound one is left out, and so are
// the ingredients of a name that no dish kept holds.
// A norm group goes whole and once under one IDENT of its own, with its rows in the level
// tables of its people: of the groups of one IDENT the first is kept (in a table with several
// rows of the IDENT, the row of the first group's RODZAJ, WIEK, WAGA, WZROST and AKT), and the
// rows of the others are left out; the rows without an IDENT are one group by those columns and
// get a new IDENT above all kept, unless a table holds several such rows alike, which are then
// left out.
// A norm value the norm editor would refuse (NormStorage::isStorable), or longer than its
// column, in a norm table or the prophylactic meal's norm, is left empty and named in emptied;
// its norm is kept.
// Given the catalogues' products, every ingredient kept whose product the catalogue of its base
// does not hold is named in withoutProduct; the ingredient is kept.
// A loss beyond 0 .. 100 % and a set-up table with fewer rows than a database needs
// (Schema::setupRowMinimum) refuse the whole source. Throws ImportError.
QList<ConvertedTable> convertTables(const QList<TableCopy> &copies, const QList<OlderTable> &older,
                                    const std::optional<ProductNames> &catalogues = std::nullopt);

using RowCounts = QList<QPair<QString, int>>;

// Empties each target table as stored now and fills it with its rows, through the save's
// steps (SaveSteps::add): the target tables are the catalogue's locks, so another
// workstation's save of the catalogue meanwhile waits for the import, or the import for it,
// and none survives beside the imported rows. Each table's statement is prepared once, all
// in one transaction committed once; each table's replacement is recorded
// (CatalogueImports). Returns the rows written per table, or nothing when the commit failed
// (the data module has said so and rolled back). Throws DbError when a statement fails, or
// when another workstation kept the catalogue through every try (CatalogueLock::inTurn);
// nothing is then changed. progress receives a short Polish text now and then; afterWrites
// runs once every row is written, in the same transaction before its commit (to read what
// the new rows mean for the stored documents as stored now).
std::optional<RowCounts> replaceTables(Database &db, const QList<ConvertedTable> &tables,
                                       const std::function<void(const QString &)> &progress = {},
                                       const std::function<void()> &afterWrites = {});

} // namespace ImportTables
