#pragma once
// The 124 nutrient components: their numbers, the columns that hold them in every
// table carrying the component block, the tab of the choice window, and the fixed
// captions and units. Column lists, the schema and captions are all generated from
// this one table.

#include <QString>
#include <QStringList>

namespace ComponentModel {

constexpr int kCount = 124;
constexpr int kFirstUserNamed = 87;
constexpr int kLastUserNamed = 113;

// The allergen flag of the product tables: a column after the block, not a component.
inline const QString kAllergenColumn = QStringLiteral("SK131");

struct Component {
    int number;        // ComponentNumber 1..124
    QString column;    // e.g. "sk1", "PEB", "sk100"
    int tab;           // index into tabs()
    QString caption;   // fixed caption; empty for the user-named ones
    QString unit;      // fixed unit without brackets; empty for the user-named ones
};

// Column of component n: sk1..sk83, PEB/PET/PEW, sk87..sk93, sk100..sk130.
QString columnOf(int number);
// Inverse of columnOf, case-insensitive; 0 for a name that is not a component column.
int numberOfColumn(const QString &column);
// The whole block in order.
const QStringList &columns();
// Columns joined with ", " (each with an optional table alias prefix), for SQL text.
QString columnList(const QString &prefix = QString());
// "sk1=:sk1, sk2=:sk2, ..." over the whole block: an UPDATE bound by column name.
QString assignmentList();
// ":sk1, :sk2, ..." in block order: the values of an INSERT bound by column name.
QString placeholderList();

const Component &component(int number);
bool isUserNamed(int number);
// The caption of a user-named component: its stored name, or its number while it has none.
QString userNamedCaption(int number, const QString &storedName);

// Captions of the tabs of the choice window, in order (two tabs share "Dodatkowe").
const QStringList &tabs();

} // namespace ComponentModel
