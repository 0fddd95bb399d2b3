/*
 * Keeps the fixed table of the 124 components and derives from it every column name, the
 * column-to-number lookup, the SQL fragments and the component records. rows() is the single
 * source: columnOf maps a number to its column, and columns(), numberOfColumn and component() are
 * each built once, on first use, by running over numbers 1..kCount through columnOf or rows(). The
 * table must stay in number order with one row per number, because buildComponents and component()
 * index it by number minus one. Captions and units of the user-named numbers stay empty here, and
 * userNamedCaption supplies their shown name.
 */
#include "db/ComponentModel.h"

#include <QHash>
#include <array>
#include <stdexcept>

namespace ComponentModel {

namespace {

// One line of the table. Its number must equal its position plus one, since buildComponents copies
// rows by index and component() looks them up at number - 1.
struct Row {
    int number;
    int tab;
    QString caption;
    QString unit;
};

// Number, tab, fixed caption and unit; components 87..113 are named by the user.
const std::array<Row, kCount> &rows()
{
    // Built on the first call and returned by reference, so every caller shares the same entries.
    // tab indexes tabs(), whose ten captions cover 0..9. Rows 87..113 carry an empty caption and
    // unit.
    static const std::array<Row, kCount> table{{
        {1, 0, QStringLiteral("Odpadki"), QStringLiteral("g")},
        {2, 0, QStringLiteral("Energia (kJ)"), QStringLiteral("kJ")},
        {3, 0, QStringLiteral("Energia (kcal)"), QStringLiteral("kcal")},
        {4, 0, QStringLiteral("Woda"), QStringLiteral("g")},
        {5, 0, QStringLiteral("Białko ogółem"), QStringLiteral("g")},
        {6, 0, QStringLiteral("Białko zwierzęce"), QStringLiteral("g")},
        {7, 0, QStringLiteral("Białko roślinne"), QStringLiteral("g")},
        {8, 0, QStringLiteral("Tłuszcz"), QStringLiteral("g")},
        {9, 0, QStringLiteral("Węglowodany ogółem"), QStringLiteral("g")},
        {10, 0, QStringLiteral("Popiół"), QStringLiteral("g")},
        {11, 1, QStringLiteral("Sód"), QStringLiteral("mg")},
        {12, 1, QStringLiteral("Potas"), QStringLiteral("mg")},
        {13, 1, QStringLiteral("Wapń"), QStringLiteral("mg")},
        {14, 1, QStringLiteral("Fosfor"), QStringLiteral("mg")},
        {15, 1, QStringLiteral("Magnez"), QStringLiteral("mg")},
        {16, 1, QStringLiteral("Żelazo"), QStringLiteral("mg")},
        {17, 1, QStringLiteral("Cynk"), QStringLiteral("mg")},
        {18, 1, QStringLiteral("Miedź"), QStringLiteral("mg")},
        {19, 1, QStringLiteral("Mangan"), QStringLiteral("mg")},
        {20, 2, QStringLiteral("Witamina A (ekwiw. retinolu)"), QStringLiteral("µg")},
        {21, 2, QStringLiteral("Retinol"), QStringLiteral("µg")},
        {22, 2, QStringLiteral("Beta-karoten"), QStringLiteral("µg")},
        {23, 2, QStringLiteral("Witamina D"), QStringLiteral("µg")},
        {24, 2, QStringLiteral("Witamina E (ekwiw. alfa-tokoferolu)"), QStringLiteral("mg")},
        {25, 2, QStringLiteral("Tiamina"), QStringLiteral("mg")},
        {26, 2, QStringLiteral("Ryboflawina"), QStringLiteral("mg")},
        {27, 2, QStringLiteral("Niacyna"), QStringLiteral("mg")},
        {28, 2, QStringLiteral("Witamina B6"), QStringLiteral("mg")},
        {29, 2, QStringLiteral("Foliany"), QStringLiteral("µg")},
        {30, 2, QStringLiteral("Witamina B12"), QStringLiteral("µg")},
        {31, 2, QStringLiteral("Witamina C"), QStringLiteral("mg")},
        {32, 3, QStringLiteral("4:0"), QStringLiteral("g")},
        {33, 3, QStringLiteral("6:0"), QStringLiteral("g")},
        {34, 3, QStringLiteral("8:0"), QStringLiteral("mg")},
        {35, 3, QStringLiteral("10:0"), QStringLiteral("g")},
        {36, 3, QStringLiteral("12:0"), QStringLiteral("g")},
        {37, 3, QStringLiteral("14:0"), QStringLiteral("g")},
        {38, 3, QStringLiteral("15:0"), QStringLiteral("g")},
        {39, 3, QStringLiteral("16:0"), QStringLiteral("g")},
        {40, 3, QStringLiteral("17:0"), QStringLiteral("g")},
        {41, 3, QStringLiteral("18:0"), QStringLiteral("g")},
        {42, 3, QStringLiteral("20:0"), QStringLiteral("g")},
        {43, 3, QStringLiteral("ogółem nasycone"), QStringLiteral("g")},
        {44, 3, QStringLiteral("14:1"), QStringLiteral("g")},
        {45, 3, QStringLiteral("15:1"), QStringLiteral("g")},
        {46, 3, QStringLiteral("16:1"), QStringLiteral("g")},
        {47, 3, QStringLiteral("17:1"), QStringLiteral("g")},
        {48, 3, QStringLiteral("18:1"), QStringLiteral("g")},
        {49, 3, QStringLiteral("20:1"), QStringLiteral("g")},
        {50, 3, QStringLiteral("22:1"), QStringLiteral("g")},
        {51, 3, QStringLiteral("ogółem jednonienasycone"), QStringLiteral("g")},
        {52, 3, QStringLiteral("18:2"), QStringLiteral("g")},
        {53, 3, QStringLiteral("18:3"), QStringLiteral("g")},
        {54, 3, QStringLiteral("18:4"), QStringLiteral("g")},
        {55, 3, QStringLiteral("20:3"), QStringLiteral("g")},
        {56, 3, QStringLiteral("20:4"), QStringLiteral("mg")},
        {57, 3, QStringLiteral("20:5"), QStringLiteral("g")},
        {58, 3, QStringLiteral("22:5"), QStringLiteral("mg")},
        {59, 3, QStringLiteral("22:6"), QStringLiteral("mg")},
        {60, 3, QStringLiteral("ogółem wielonienasycone"), QStringLiteral("g")},
        {61, 3, QStringLiteral("Cholesterol"), QStringLiteral("mg")},
        {62, 4, QStringLiteral("Izoleucyna"), QStringLiteral("mg")},
        {63, 4, QStringLiteral("Leucyna"), QStringLiteral("mg")},
        {64, 4, QStringLiteral("Lizyna"), QStringLiteral("mg")},
        {65, 4, QStringLiteral("Metionina"), QStringLiteral("mg")},
        {66, 4, QStringLiteral("Cystyna"), QStringLiteral("mg")},
        {67, 4, QStringLiteral("Fenyloalanina"), QStringLiteral("mg")},
        {68, 4, QStringLiteral("Tyrozyna"), QStringLiteral("mg")},
        {69, 4, QStringLiteral("Treonina"), QStringLiteral("mg")},
        {70, 4, QStringLiteral("Tryptofan"), QStringLiteral("mg")},
        {71, 4, QStringLiteral("Walina"), QStringLiteral("mg")},
        {72, 4, QStringLiteral("Arginina"), QStringLiteral("mg")},
        {73, 4, QStringLiteral("Histydyna"), QStringLiteral("mg")},
        {74, 4, QStringLiteral("Alanina"), QStringLiteral("mg")},
        {75, 4, QStringLiteral("Kwas asparaginowy"), QStringLiteral("mg")},
        {76, 4, QStringLiteral("Kwas glutaminowy"), QStringLiteral("mg")},
        {77, 4, QStringLiteral("Glicyna"), QStringLiteral("mg")},
        {78, 4, QStringLiteral("Prolina"), QStringLiteral("mg")},
        {79, 4, QStringLiteral("Seryna"), QStringLiteral("mg")},
        {80, 5, QStringLiteral("Sacharoza"), QStringLiteral("g")},
        {81, 5, QStringLiteral("Laktoza"), QStringLiteral("g")},
        {82, 5, QStringLiteral("Skrobia"), QStringLiteral("g")},
        {83, 5, QStringLiteral("Błonnik pokarmowy"), QStringLiteral("g")},
        {84, 6, QStringLiteral("Procent energii z białka"), QStringLiteral("%")},
        {85, 6, QStringLiteral("Procent energii z tłuszczu"), QStringLiteral("%")},
        {86, 6, QStringLiteral("Procent energii z węglowodanów"), QStringLiteral("%")},
        {87, 7, QStringLiteral(""), QStringLiteral("")},
        {88, 7, QStringLiteral(""), QStringLiteral("")},
        {89, 7, QStringLiteral(""), QStringLiteral("")},
        {90, 7, QStringLiteral(""), QStringLiteral("")},
        {91, 7, QStringLiteral(""), QStringLiteral("")},
        {92, 7, QStringLiteral(""), QStringLiteral("")},
        {93, 7, QStringLiteral(""), QStringLiteral("")},
        {94, 8, QStringLiteral(""), QStringLiteral("")},
        {95, 8, QStringLiteral(""), QStringLiteral("")},
        {96, 8, QStringLiteral(""), QStringLiteral("")},
        {97, 8, QStringLiteral(""), QStringLiteral("")},
        {98, 8, QStringLiteral(""), QStringLiteral("")},
        {99, 8, QStringLiteral(""), QStringLiteral("")},
        {100, 8, QStringLiteral(""), QStringLiteral("")},
        {101, 8, QStringLiteral(""), QStringLiteral("")},
        {102, 8, QStringLiteral(""), QStringLiteral("")},
        {103, 8, QStringLiteral(""), QStringLiteral("")},
        {104, 9, QStringLiteral(""), QStringLiteral("")},
        {105, 9, QStringLiteral(""), QStringLiteral("")},
        {106, 9, QStringLiteral(""), QStringLiteral("")},
        {107, 9, QStringLiteral(""), QStringLiteral("")},
        {108, 9, QStringLiteral(""), QStringLiteral("")},
        {109, 9, QStringLiteral(""), QStringLiteral("")},
        {110, 9, QStringLiteral(""), QStringLiteral("")},
        {111, 9, QStringLiteral(""), QStringLiteral("")},
        {112, 9, QStringLiteral(""), QStringLiteral("")},
        {113, 9, QStringLiteral(""), QStringLiteral("")},
        {114, 0, QStringLiteral("Wartość energetyczna wg rozp. 1169/2011 (kJ)"), QStringLiteral("kJ")},
        {115, 0, QStringLiteral("Wartość energetyczna wg rozp. 1169/2011 (kcal)"), QStringLiteral("kcal")},
        {116, 0, QStringLiteral("Białko ogółem wg rozp. 1169/2011"), QStringLiteral("g")},
        {117, 0, QStringLiteral("Węglowodany przyswajalne"), QStringLiteral("g")},
        {118, 1, QStringLiteral("Sól"), QStringLiteral("g")},
        {119, 1, QStringLiteral("Jod"), QStringLiteral("µg")},
        {120, 3, QStringLiteral("n-3"), QStringLiteral("g")},
        {121, 3, QStringLiteral("n-6"), QStringLiteral("g")},
        {122, 5, QStringLiteral("Glukoza"), QStringLiteral("g")},
        {123, 5, QStringLiteral("Fruktoza"), QStringLiteral("g")},
        {124, 6, QStringLiteral("Procent energii z błonnika"), QStringLiteral("%")},    }};
    return table;
}

// Pairs each table row with the column columnOf gives its number; e.g. row 94 becomes {94,
// "sk100", 8, "", ""}.
std::array<Component, kCount> buildComponents()
{
    std::array<Component, kCount> all;
    for (int i = 0; i < kCount; ++i) {
        const Row &row = rows()[i];
        all[i] = Component{row.number, columnOf(row.number), row.tab, row.caption, row.unit};
    }
    return all;
}

} // namespace

// Rejects a number outside 1..kCount with std::out_of_range before any mapping, so no column is
// made for 0 or 125.
QString columnOf(int number)
{
    if (number < 1 || number > kCount)
        throw std::out_of_range("component number out of range");
    // Only 84..86 have named columns. Every other number falls through to the sk form below.
    switch (number) {
    case 84: return QStringLiteral("PEB");
    case 85: return QStringLiteral("PET");
    case 86: return QStringLiteral("PEW");
    default: break;
    }
    // 94..124 are stored in sk100..sk130: the columns sk94..sk99 never existed.
    return QStringLiteral("sk%1").arg(number <= 93 ? number : number + 6);
}

// Looks a name up in a reverse map of columnOf, built once over all numbers and keyed in upper
// case.
int numberOfColumn(const QString &column)
{
    static const QHash<QString, int> byName = [] {
        QHash<QString, int> map;
        for (int n = 1; n <= kCount; ++n)
            map.insert(columnOf(n).toUpper(), n);
        return map;
    }();
    // The input is trimmed and upper-cased before the lookup, so " sk100 " and "SK100" both give
    // 94. "sk94" and the allergen column SK131 are not keys and give 0.
    return byName.value(column.trimmed().toUpper(), 0);
}

// Built once in number order, so index i holds the column of component i + 1. columnList,
// assignmentList and placeholderList all follow this order.
const QStringList &columns()
{
    static const QStringList all = [] {
        QStringList list;
        for (int n = 1; n <= kCount; ++n)
            list << columnOf(n);
        return list;
    }();
    return all;
}

// The prefix is put before each column as it is, with no separator added: "p." gives "p.sk1,
// p.sk2, …", and an empty prefix gives the bare names.
QString columnList(const QString &prefix)
{
    QStringList prefixed;
    prefixed.reserve(kCount);
    for (const QString &column : columns())
        prefixed << prefix + column;
    return prefixed.join(QStringLiteral(", "));
}

// Each parameter is named after its column, so the query binds ":sk100" for component 94 and
// ":PEB" for 84.
QString assignmentList()
{
    QStringList items;
    items.reserve(kCount);
    for (const QString &column : columns())
        items << column + QStringLiteral("=:") + column;
    return items.join(QStringLiteral(", "));
}

// The same ordering as columnList() with ":" before each name, so the values line up with a column
// list from columnList() in the same INSERT.
QString placeholderList()
{
    return columnList(QStringLiteral(":"));
}

// Returns the entry at number - 1 by reference to static storage. The array is built on the first
// call even when that call then throws for a number outside 1..kCount.
const Component &component(int number)
{
    static const std::array<Component, kCount> all = buildComponents();
    if (number < 1 || number > kCount)
        throw std::out_of_range("component number out of range");
    return all[number - 1];
}

// The bounds are inclusive: 87 and 113 are user-named, while 86 and 114 are not.
bool isUserNamed(int number)
{
    return number >= kFirstUserNamed && number <= kLastUserNamed;
}

// Blanks around the stored name are dropped. An empty or all-blank name gives e.g. "Składnik 90"
// for number 90.
QString userNamedCaption(int number, const QString &storedName)
{
    const QString name = storedName.trimmed();
    return name.isEmpty() ? QStringLiteral("Składnik %1").arg(number) : name;
}

// Ten captions indexed by Row::tab 0..9. Indices 8 and 9 share one caption, so a caption alone
// does not tell the tab.
const QStringList &tabs()
{
    static const QStringList all{
        QStringLiteral("Podstawowe"), QStringLiteral("Mineralne"), QStringLiteral("Witaminy"),
        QStringLiteral("Kwasy tłuszczowe"), QStringLiteral("Aminokwasy"), QStringLiteral("Węglowodany"),
        QStringLiteral("Procentowy udział"), QStringLiteral("Inne"), QStringLiteral("Dodatkowe"),
        QStringLiteral("Dodatkowe")};
    return all;
}

} // namespace ComponentModel
