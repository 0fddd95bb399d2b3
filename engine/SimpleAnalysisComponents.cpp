/*
 * Supplies the fixed component tables of the simple analysis: the grid captions and units by
 * component number, the order in which rows are shown, the seven prophylactic rows, and the rule
 * for which components a product's waste share corrects. Each table is a function-local static,
 * built once on first call and returned by reference, so callers share one instance. Captions are
 * looked up by number, while the display order is kept in its own list because the hash has no
 * order.
 */
#include "engine/SimpleAnalysisComponents.h"

#include "db/ComponentModel.h"

#include <QHash>

namespace SimpleAnalysisComponents {

namespace {

// One grid caption and its bracketed unit; a default-constructed one has both strings empty.
struct Caption {
    QString caption;
    QString unit;
};

const QHash<int, Caption> &captions()
{
    // The lambda runs once, on first call; the language makes that initialisation thread-safe.
    // Insertion order does not matter here, since displayOrder() alone decides the sequence.
    static const QHash<int, Caption> table = [] {
        QHash<int, Caption> t;
        const auto add = [&t](int n, const char *caption, const char *unit) {
            t.insert(n, Caption{QString::fromUtf8(caption), QString::fromUtf8(unit)});
        };
        add(1, "Odpadki", "[g]");
        add(2, "Energia (EER)", "[kJ]");
        add(3, "Energia (EER)", "[kcal]");
        add(114, "Wartość energetyczna wg rozp. 1169/2011", "[kJ]");
        add(115, "Wartość energetyczna wg rozp. 1169/2011", "[kcal]");
        add(4, "Woda", "[g]");
        add(5, "Białko ogółem", "[g]");
        add(116, "Białko ogółem wg rozp. 1169/2011", "[g]");
        add(6, "Białko zwierzęce", "[g]");
        add(7, "Białko roślinne", "[g]");
        add(8, "Tłuszcz", "[g]");
        add(9, "Węglowodany ogółem", "[g]");
        add(117, "Węglowodany przyswajalne", "[g]");
        add(10, "Popiół", "[g]");
        add(11, "Sód", "[mg]");
        add(12, "Potas", "[mg]");
        add(13, "Wapń", "[mg]");
        add(14, "Fosfor", "[mg]");
        add(15, "Magnez", "[mg]");
        add(16, "Żelazo", "[mg]");
        add(17, "Cynk", "[mg]");
        add(18, "Miedź", "[mg]");
        add(19, "Mangan", "[mg]");
        add(20, "Witamina A (ekwiw. retinolu)", "[µg]");
        add(21, "Retinol", "[µg]");
        add(22, "Beta-karoten", "[µg]");
        add(23, "Witamina D", "[µg]");
        add(24, "Witamina E (ekwiw. alfa-tokoferolu)", "[mg]");
        add(25, "Tiamina", "[mg]");
        add(26, "Ryboflawina", "[mg]");
        add(27, "Niacyna", "[mg]");
        add(28, "Witamina B6", "[mg]");
        add(29, "Foliany", "[µg]");
        add(30, "Witamina B12", "[µg]");
        add(31, "Witamina C", "[mg]");
        add(32, "4:0", "[g]");
        add(33, "6:0", "[g]");
        add(34, "8:0", "[mg]");
        add(35, "10:0", "[g]");
        add(36, "12:0", "[g]");
        add(37, "14:0", "[g]");
        add(38, "15:0", "[g]");
        add(39, "16:0", "[g]");
        add(40, "17:0", "[g]");
        add(41, "18:0", "[g]");
        add(42, "20:0", "[g]");
        add(43, "Ogółem nasycone", "[g]");
        add(44, "14:1", "[g]");
        add(45, "15:1", "[g]");
        add(46, "16:1", "[g]");
        add(47, "17:1", "[g]");
        add(48, "18:1", "[g]");
        add(49, "20:1", "[g]");
        add(50, "22:1", "[g]");
        add(51, "Ogółem jednonienasycone", "[g]");
        add(52, "18:2", "[g]");
        add(53, "18:3", "[g]");
        add(54, "18:4", "[g]");
        add(55, "20:3", "[g]");
        add(56, "20:4", "[mg]");
        add(57, "20:5", "[g]");
        add(58, "22:5", "[mg]");
        add(59, "22:6", "[mg]");
        add(60, "Ogółem wielonienasycone", "[g]");
        add(61, "Cholesterol (MAX)", "[mg]");
        add(62, "Izoleucyna", "[mg]");
        add(63, "Leucyna", "[mg]");
        add(64, "Lizyna", "[mg]");
        add(65, "Metionina", "[mg]");
        add(66, "Cystyna", "[mg]");
        add(67, "Fenyloalanina", "[mg]");
        add(68, "Tyrozyna", "[mg]");
        add(69, "Treonina", "[mg]");
        add(70, "Tryptofan", "[mg]");
        add(71, "Walina", "[mg]");
        add(72, "Arginina", "[mg]");
        add(73, "Histydyna", "[mg]");
        add(74, "Alanina", "[mg]");
        add(75, "Kwas asparaginowy", "[mg]");
        add(76, "Kwas glutaminowy", "[mg]");
        add(77, "Glicyna", "[mg]");
        add(78, "Prolina", "[mg]");
        add(79, "Seryna", "[mg]");
        add(80, "Sacharoza", "[g]");
        add(81, "Laktoza", "[g]");
        add(82, "Skrobia", "[g]");
        add(83, "Błonnik pokarmowy", "[g]");
        add(118, "Sól", "[g]");
        add(119, "Jod", "[µg]");
        add(120, "n-3", "[g]");
        add(121, "n-6", "[g]");
        add(122, "Glukoza", "[g]");
        add(123, "Fruktoza", "[g]");
        add(124, "% energii z błonnika", "[%]");
        add(84, "Procent energii z białka", "[%]");
        add(85, "Procent energii z tłuszczu", "[%]");
        add(86, "Procent energii z węglowodanów", "[%]");
        return t;
    }();
    return table;
}

} // namespace

// The fixed head puts the extra energy, protein and carbohydrate numbers next to their relatives.
// For example, 114 and 115 follow 3, and 117 follows 9. Then come 10..83, the user-named range,
// 118..124, and last the three percent-of-energy rows.
const QList<int> &displayOrder()
{
    static const QList<int> order = [] {
        QList<int> o{1, 2, 3, 114, 115, 4, 5, 116, 6, 7, 8, 9, 117};
        for (int n = 10; n <= 83; ++n)
            o << n;
        // Numbers in this range get no entry in captions(), so their caption and unit come from
        // the stored user names.
        for (int n = ComponentModel::kFirstUserNamed; n <= ComponentModel::kLastUserNamed; ++n)
            o << n;
        for (int n = 118; n <= 124; ++n)
            o << n;
        o << kProteinEnergy << kFatEnergy << kCarbohydrateEnergy;
        return o;
    }();
    return order;
}

QString fixedCaption(int number)
{
    // QHash::value yields a default Caption for a number never added, such as 87..113, so the
    // result is then an empty string rather than an error.
    return captions().value(number).caption;
}

QString fixedUnit(int number)
{
    return captions().value(number).unit;
}

const QList<int> &prophylacticComponents()
{
    // The position in this list is the row index that prophylacticCaption() and prophylacticUnit()
    // take, so all three lists must keep the same order. For example, index 0 is kKcal with
    // "Energia" and "[kcal]".
    static const QList<int> components{kKcal, kCarbohydrates, kFat, kProtein, kProteinEnergy, kFatEnergy,
                                       kCarbohydrateEnergy};
    return components;
}

QString prophylacticCaption(int row)
{
    static const QStringList texts{QStringLiteral("Energia"), QStringLiteral("Węglowodany"),
                                   QStringLiteral("Tłuszcz"), QStringLiteral("Białko ogółem"),
                                   QStringLiteral("% energii z białka"), QStringLiteral("% energii z tłuszczu"),
                                   QStringLiteral("% energii z węglowodanów")};
    // An index outside 0..6 gives an empty string.
    return texts.value(row);
}

QString prophylacticUnit(int row)
{
    static const QStringList texts{QStringLiteral("[kcal]"), QStringLiteral("[g]"), QStringLiteral("[g]"),
                                   QStringLiteral("[g]"), QStringLiteral("[%]"), QStringLiteral("[%]"),
                                   QStringLiteral("[%]")};
    return texts.value(row);
}

bool correctedByWaste(int number, const QString &userUnit)
{
    // The waste row itself is never corrected by waste.
    if (number == kWaste)
        return false;
    // A user-named component has no fixed unit here, so the caller's text is used; a fixed
    // component uses its catalogue unit.
    QString unit = ComponentModel::isUserNamed(number) ? userUnit : ComponentModel::component(number).unit;
    unit = unit.trimmed();
    // Accepts the unit both bare and bracketed. For example, " [ %]" becomes "[ %]", then "%", and
    // "[g]" becomes "g]".
    if (unit.startsWith(QLatin1Char('[')))
        unit = unit.mid(1).trimmed();
    // Only a unit starting with a percent sign is exempt, so "%" and "[%]" both give false. An
    // empty unit gives true.
    return !unit.startsWith(QLatin1Char('%'));
}

} // namespace SimpleAnalysisComponents
