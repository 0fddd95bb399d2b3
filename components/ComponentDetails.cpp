/*
 * Describes one norm group or one product by its component values, for the component viewer. The
 * ComponentDetailSubject factories set the kind together with either the norm ident or the product
 * name. read picks the table: a norm table must be in Schema::normTableNames, and a product table
 * is mapped to its market table. It reads one row of component columns as text. It then lists a
 * row for each component in viewerComponents that AnalysedComponents marks as counted, with the
 * viewer's own name and unit. The title is the norm group in words, or the product name.
 */
#include "components/ComponentDetails.h"

#include "components/AnalysedComponents.h"
#include "db/ComponentModel.h"
#include "db/Database.h"
#include "db/Numbers.h"
#include "db/Schema.h"

ComponentDetailSubject ComponentDetailSubject::norm(const QString &normTable, int ident)
{
    ComponentDetailSubject subject;
    subject.kind = Kind::Norm;
    subject.table = normTable;
    subject.normIdent = ident;
    return subject;
}

ComponentDetailSubject ComponentDetailSubject::product(const QString &productTable, const QString &name)
{
    ComponentDetailSubject subject;
    subject.kind = Kind::Product;
    subject.table = productTable;
    subject.productName = name;
    return subject;
}

namespace ComponentViewer {

namespace {

// Names of this window; they differ from the captions of other windows on purpose
// (the energy rows carry the unit in its own column, 87..93 are never the user's names).
const QStringList &names()
{
    // Entries follow viewerComponents: positions 0 to 92 hold components 1 to 93, and positions 93
    // to 103 hold 114 to 124, so the list must have exactly 104 names in that order.
    static const QStringList list{
        // 1-10
        QStringLiteral("Odpadki"), QStringLiteral("Energia"), QStringLiteral("Energia"), QStringLiteral("Woda"),
        QStringLiteral("Białko ogółem"), QStringLiteral("Białko zwierzęce"), QStringLiteral("Białko roślinne"),
        QStringLiteral("Tłuszcz"), QStringLiteral("Węglowodany ogółem"), QStringLiteral("Popiół"),
        // 11-19
        QStringLiteral("Sód"), QStringLiteral("Potas"), QStringLiteral("Wapń"), QStringLiteral("Fosfor"),
        QStringLiteral("Magnez"), QStringLiteral("Żelazo"), QStringLiteral("Cynk"), QStringLiteral("Miedź"),
        QStringLiteral("Mangan"),
        // 20-31
        QStringLiteral("Witamina A (ekwiw. retinolu)"), QStringLiteral("Retinol"), QStringLiteral("Beta-karoten"),
        QStringLiteral("Witamina D"), QStringLiteral("Witamina E (ekwiw. alfa-tokoferolu)"), QStringLiteral("Tiamina"),
        QStringLiteral("Ryboflawina"), QStringLiteral("Niacyna"), QStringLiteral("Witamina B6"),
        QStringLiteral("Foliany"), QStringLiteral("Witamina B12"), QStringLiteral("Witamina C"),
        // 32-61
        QStringLiteral("4:0"), QStringLiteral("6:0"), QStringLiteral("8:0"), QStringLiteral("10:0"),
        QStringLiteral("12:0"), QStringLiteral("14:0"), QStringLiteral("15:0"), QStringLiteral("16:0"),
        QStringLiteral("17:0"), QStringLiteral("18:0"), QStringLiteral("20:0"), QStringLiteral("Ogółem nasycone"),
        QStringLiteral("14:1"), QStringLiteral("15:1"), QStringLiteral("16:1"), QStringLiteral("17:1"),
        QStringLiteral("18:1"), QStringLiteral("20:1"), QStringLiteral("22:1"),
        QStringLiteral("Ogółem jednonienasycone"), QStringLiteral("18:2"), QStringLiteral("18:3"),
        QStringLiteral("18:4"), QStringLiteral("20:3"), QStringLiteral("20:4"), QStringLiteral("20:5"),
        QStringLiteral("22:5"), QStringLiteral("22:6"), QStringLiteral("Ogółem wielonienasycone"),
        QStringLiteral("Cholesterol"),
        // 62-79
        QStringLiteral("Izoleucyna"), QStringLiteral("Leucyna"), QStringLiteral("Lizyna"), QStringLiteral("Metionina"),
        QStringLiteral("Cystyna"), QStringLiteral("Fenyloalanina"), QStringLiteral("Tyrozyna"), QStringLiteral("Treonina"),
        QStringLiteral("Tryptofan"), QStringLiteral("Walina"), QStringLiteral("Arginina"), QStringLiteral("Histydyna"),
        QStringLiteral("Alanina"), QStringLiteral("Kwas asparaginowy"), QStringLiteral("Kwas glutaminowy"),
        QStringLiteral("Glicyna"), QStringLiteral("Prolina"), QStringLiteral("Seryna"),
        // 80-83
        QStringLiteral("Sacharoza"), QStringLiteral("Laktoza"), QStringLiteral("Skrobia"),
        QStringLiteral("Błonnik pokarmowy"),
        // 84-86
        QStringLiteral("Procent energii z białka"), QStringLiteral("Procent energii z tłuszczu"),
        QStringLiteral("Procent energii z węglowodanów"),
        // 87-93
        QStringLiteral("Indeks glikiemiczny"), QStringLiteral("Potencjał antyoksydacyjny"),
        QStringLiteral("Inne zw. antyoksydacyjne"), QStringLiteral("Fitoestrogeny"), QStringLiteral("Inne 1"),
        QStringLiteral("Inne 2"), QStringLiteral("Inne 3"),
        // 114-124
        QStringLiteral("Wartość energetyczna wg rozp. 1169/2011"),
        QStringLiteral("Wartość energetyczna wg rozp. 1169/2011"),
        QStringLiteral("Białko ogółem wg rozp. 1169/2011"), QStringLiteral("Węglowodany przyswajalne"),
        QStringLiteral("Sól"), QStringLiteral("Jod"), QStringLiteral("n-3"), QStringLiteral("n-6"),
        QStringLiteral("Glukoza"), QStringLiteral("Fruktoza"), QStringLiteral("% energii z błonnika"),
    };
    return list;
}

bool inRanges(int n, std::initializer_list<std::pair<int, int>> ranges)
{
    // Both ends of each pair are inclusive.
    for (const auto &[from, to] : ranges)
        if (n >= from && n <= to)
            return true;
    return false;
}

// Removes blanks and control characters at both ends, as the opener's texts are compared.
QString trimmedText(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code unit up to 0x20 counts, so control characters such as 0x01 are stripped too.
    // Unlike QString::trimmed, non-ASCII spaces are kept.
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// A product's stored number with the decimal comma, all its digits and no grouping.
QString productValueText(const QVariant &value)
{
    // A NULL value shows as an empty cell rather than 0.
    if (value.isNull())
        return QString();
    return Numbers::formatShortest(value.toDouble());
}

QString normTableOf(const QString &table)
{
    const QString upper = table.trimmed().toUpper();
    // An unlisted table gives an empty name, and read then reads nothing; only listed names are
    // put into the statement text.
    return Schema::normTableNames().contains(upper) ? upper : QString();
}

} // namespace

const QList<int> &viewerComponents()
{
    // Components 94 to 113 never appear in this viewer.
    static const QList<int> list = [] {
        QList<int> numbers;
        for (int n = 1; n <= 93; ++n)
            numbers << n;
        for (int n = 114; n <= 124; ++n)
            numbers << n;
        return numbers;
    }();
    return list;
}

QString viewerName(int componentNumber)
{
    const qsizetype index = viewerComponents().indexOf(componentNumber);
    // A number outside viewerComponents gives an empty name.
    return index < 0 ? QString() : names().at(index);
}

QString viewerUnit(int n)
{
    // Checks run in order and the first match wins. For example, 119 gives "[µg]", 60 falls
    // through to "[g]", and 92 gives "[]".
    if (n == 2 || n == 114)
        return QStringLiteral("[kJ]");
    if (n == 3 || n == 115)
        return QStringLiteral("[kcal]");
    if (inRanges(n, {{11, 19}, {24, 28}, {31, 31}, {34, 34}, {56, 56}, {58, 59}, {61, 79}, {87, 90}}))
        return QStringLiteral("[mg]");
    if (inRanges(n, {{20, 23}, {29, 30}, {119, 119}}))
        return QStringLiteral("[µg]");
    if (inRanges(n, {{84, 86}, {124, 124}}))
        return QStringLiteral("[%]");
    if (inRanges(n, {{91, 93}}))
        return QStringLiteral("[]");
    return QStringLiteral("[g]");
}

QString marketTableOf(const QString &productTable)
{
    const QString upper = productTable.trimmed().toUpper();
    // Two product tables map to each market table; any other name gives an empty string, and the
    // product shows no values.
    if (upper == QLatin1String("WOPRYN01") || upper == QLatin1String("WOPJAD01"))
        return QStringLiteral("WOPRYN01");
    if (upper == QLatin1String("RYNKW") || upper == QLatin1String("JADW"))
        return QStringLiteral("RYNKW");
    return QString();
}

QString normGroupInWords(const QString &group, const QString &age, const QString &bodyMass, const QString &height,
                         const QString &activity)
{
    QStringList parts;
    // A unit is appended only when the value ends in a digit. Body mass "70" becomes "masa ciała
    // 70 kg", while "70kg" stays as written; empty values are skipped.
    auto add = [&parts](const QString &label, const QString &value, const QString &unit = QString()) {
        const QString text = value.trimmed();
        if (text.isEmpty())
            return;
        const bool bareNumber = text.back().isDigit();
        parts << (label.isEmpty() ? text : label + u' ' + text) + (bareNumber && !unit.isEmpty() ? u' ' + unit : QString());
    };
    // The group comes first, without a label.
    add(QString(), group);
    add(QStringLiteral("wiek"), age);
    add(QStringLiteral("masa ciała"), bodyMass, QStringLiteral("kg"));
    add(QStringLiteral("wzrost"), height);
    add(QStringLiteral("aktywność"), activity);
    QString words = parts.join(QStringLiteral(", "));
    // Only the first letter is raised. For example, group "kobiety" and age "19-30", with nothing
    // else, give "Kobiety, wiek 19-30".
    if (!words.isEmpty())
        words[0] = words.at(0).toUpper();
    return words;
}

ComponentDetails read(Database &db, const ComponentDetailSubject &subject)
{
    ComponentDetails details;
    // When filled, position n-1 holds component n, for all kCount components.
    QList<QVariant> values; // by position in the component block; empty when no row
    const QString columns = ComponentModel::columnList();

    if (subject.kind == ComponentDetailSubject::Kind::Norm) {
        // There are five empty parts, so an unknown table or a missing row leaves an empty title.
        QStringList description(5);
        const QString table = normTableOf(subject.table);
        if (!table.isEmpty()) {
            SqlQuery query = db.query();
            query.prepare(QStringLiteral("SELECT RODZAJ, WIEK, WAGA, WZROST, AKT, %1 FROM %2 WHERE IDENT = :ID")
                              .arg(columns, table))
                .bind(QStringLiteral("ID"), subject.normIdent)
                .exec();
            if (query.next()) {
                for (int i = 0; i < 5; ++i)
                    description[i] = trimmedText(query.value(i).toString());
                for (int n = 1; n <= ComponentModel::kCount; ++n)
                    values << QVariant(query.value(4 + n).toString()); // a norm value is text, shown as stored
            }
        }
        details.title = normGroupInWords(description[0], description[1], description[2], description[3], description[4]);
    } else {
        details.title = subject.productName;
        const QString table = marketTableOf(subject.table);
        if (!table.isEmpty()) {
            SqlQuery query = db.query();
            query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE NAZ_PROD = :NAZ").arg(columns, table))
                .bind(QStringLiteral("NAZ"), trimmedText(subject.productName))
                .exec();
            // Only the first matching row is used.
            if (query.next())
                for (int n = 1; n <= ComponentModel::kCount; ++n)
                    values << QVariant(productValueText(query.value(n - 1)));
        }
    }

    // flags[n] is read for n up to 124, so readFlags must return at least 125 entries. Without a
    // "Liczyc" row every flag is false and no rows are listed.
    const QList<bool> flags = AnalysedComponents::readFlags(db);
    for (int n : viewerComponents()) {
        if (!flags[n])
            continue;
        details.rows << ComponentDetailRow{viewerName(n), viewerUnit(n),
                                           values.isEmpty() ? QString() : values.at(n - 1).toString()};
    }
    return details;
}

} // namespace ComponentViewer
