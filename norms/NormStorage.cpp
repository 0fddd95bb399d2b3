#include "norms/NormStorage.h"

#include "db/SqlQuery.h"
#include "db/TransactionGuard.h"
#include "db/Database.h"
#include "db/ComponentModel.h"
#include "db/Numbers.h"
#include "norms/NormFieldTable.h"

#include <QLocale>
#include <QRegularExpression>
#include <stdexcept>

namespace {

const QString kChildrenColumn = QStringLiteral("DZIECI");

// Head columns, the component block, then the children's mark: the columns a group writes.
QStringList writtenColumns()
{
    QStringList columns;
    for (const NormFieldTable::HeadField &head : NormFieldTable::headFields())
        columns << head.column;
    for (const QString &column : ComponentModel::columns())
        columns << column.toUpper();
    columns << kChildrenColumn;
    return columns;
}

QString readText(const SqlQuery &query, int index)
{
    return query.value(index).toString();
}

// The driver stores a null QString as NULL; an edit left empty is stored as empty text.
QString asStored(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

void bindValues(SqlQuery &query, const NormGroup &group, NormLevel level)
{
    const auto &heads = NormFieldTable::headFields();
    const QString headValues[4] = {group.rodzaj, group.wiek, group.waga, group.akt};
    for (int i = 0; i < 4; ++i)
        query.bindText(heads[i].column, asStored(headValues[i]));
    for (int n = 1; n <= ComponentModel::kCount; ++n)
        query.bindText(ComponentModel::columnOf(n).toUpper(), asStored(group.value(level, n)));
    query.bind(kChildrenColumn, group.children ? 1 : 0);
}

// A number as a norm value writes it (a decimal comma or point, an exponent); nothing when it
// lies beyond a double. A number too small for a double is 0.
std::optional<double> normNumber(QString text)
{
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double parsed = QLocale::c().toDouble(text, &ok);
    if (ok)
        return parsed;
    // The decimal order of the number tells an overflow from an underflow.
    const qsizetype e = text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    QString mantissa = e < 0 ? text : text.left(e);
    const QString exponentText = e < 0 ? QString() : text.mid(e + 1);
    if (mantissa.startsWith(QLatin1Char('+')) || mantissa.startsWith(QLatin1Char('-')))
        mantissa.remove(0, 1);
    const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? mantissa : mantissa.left(point);
    const QString fraction = point < 0 ? QString() : mantissa.mid(point + 1);
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    qsizetype fractionZeros = 0;
    while (fractionZeros < fraction.size() && fraction.at(fractionZeros) == QLatin1Char('0'))
        ++fractionZeros;
    if (whole.isEmpty() && fractionZeros == fraction.size())
        return 0.0;
    // Exponents beyond any double's are told by their sign alone.
    bool exponentOk = false;
    long long exponent = exponentText.isEmpty() ? 0 : exponentText.toLongLong(&exponentOk);
    if (!exponentText.isEmpty() && (!exponentOk || exponent > 100000 || exponent < -100000))
        exponent = exponentText.startsWith(QLatin1Char('-')) ? -100000 : 100000;
    const long long order = whole.isEmpty() ? exponent - fractionZeros : exponent + whole.size();
    if (order <= 0)
        return 0.0;
    return std::nullopt;
}

} // namespace

bool NormStorage::valueInRange(const QString &value)
{
    // Digits with at most one decimal comma or point; a sign and an exponent are allowed.
    static const QRegularExpression numberPattern(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    const QString text = value.trimmed();
    QStringList numbers{text};
    if (!numberPattern.match(text).hasMatch()) {
        const qsizetype hyphen = text.indexOf(QLatin1Char('-'), 1);
        if (hyphen < 0)
            return true;
        numbers = QStringList{text.left(hyphen).trimmed(), text.mid(hyphen + 1).trimmed()};
        for (const QString &number : numbers)
            if (!numberPattern.match(number).hasMatch())
                return true;
    }
    for (const QString &number : numbers) {
        const std::optional<double> parsed = normNumber(number);
        if (!parsed || !Numbers::inRange(*parsed, Numbers::kMaxAmount))
            return false;
    }
    return true;
}

QString NormStorage::valuesProblem(const NormGroup &group)
{
    for (NormLevel level : kNormLevels)
        for (int n = 1; n <= ComponentModel::kCount; ++n) {
            const QString value = group.value(level, n);
            if (valueInRange(value))
                continue;
            const QString caption = ComponentModel::isUserNamed(n) ? ComponentModel::userNamedCaption(n, QString())
                                                                   : ComponentModel::component(n).caption;
            return QStringLiteral("Składnik „%1” (%2): %3")
                .arg(caption, NormSets::levelCaption(level), Numbers::amountOutOfRange(value));
        }
    return QString();
}

NormStorage::NormStorage(Database &db)
    : m_db(db)
{
}

QList<NormListRow> NormStorage::list(const NormSet &set) const
{
    SqlQuery query = m_db.query();
    query.exec(QStringLiteral("SELECT IDENT, RODZAJ, WIEK, WAGA, AKT FROM %1 ORDER BY IDENT")
                   .arg(set.table(NormLevel::Z)));
    QList<NormListRow> rows;
    while (query.next())
        rows << NormListRow{query.value(0).toInt(), readText(query, 1), readText(query, 2), readText(query, 3),
                            readText(query, 4)};
    return rows;
}

NormGroup NormStorage::load(const NormSet &set, int ident) const
{
    NormGroup group;
    group.ident = ident;
    const QStringList columns = writtenColumns();
    for (NormLevel level : kNormLevels) {
        SqlQuery query = m_db.query();
        query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE IDENT = :IDENT")
                          .arg(columns.join(QStringLiteral(", ")), set.table(level)));
        query.bind(QStringLiteral("IDENT"), ident);
        query.exec();
        if (!query.next())
            continue;
        if (level == NormLevel::Z) {
            group.rodzaj = readText(query, 0);
            group.wiek = readText(query, 1);
            group.waga = readText(query, 2);
            group.akt = readText(query, 3);
            group.children = query.value(4 + ComponentModel::kCount).toInt() == 1;
        }
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            group.setValue(level, n, readText(query, 3 + n));
    }
    return group;
}

void NormStorage::insertRow(const QString &table, int ident, const NormGroup &group, NormLevel level)
{
    const QStringList columns = writtenColumns();
    QStringList placeholders;
    for (const QString &column : columns)
        placeholders << QLatin1Char(':') + column;
    SqlQuery query = m_db.query();
    query.prepare(QStringLiteral("INSERT INTO %1 (IDENT, %2) VALUES (:IDENT, %3)")
                      .arg(table, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))));
    query.bind(QStringLiteral("IDENT"), ident);
    bindValues(query, group, level);
    query.exec();
}

bool NormStorage::updateRow(const QString &table, int ident, const NormGroup &group, NormLevel level)
{
    QStringList assignments;
    for (const QString &column : writtenColumns())
        assignments << QStringLiteral("%1 = :%1").arg(column);
    SqlQuery query = m_db.query();
    query.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE IDENT = :IDENT")
                      .arg(table, assignments.join(QStringLiteral(", "))));
    query.bind(QStringLiteral("IDENT"), ident);
    bindValues(query, group, level);
    query.exec();
    return query.numRowsAffected() > 0;
}

bool NormStorage::save(const NormSet &set, NormGroup &group)
{
    for (const QStringList &values : group.levels)
        if (values.size() != ComponentModel::kCount)
            throw std::invalid_argument("a norm level needs a value for every component");
    if (const QString problem = valuesProblem(group); !problem.isEmpty())
        throw DbError(problem);

    TransactionGuard transaction(m_db);
    int ident = group.ident.value_or(0);
    if (!group.ident) {
        // One value for all three rows, above every IDENT of all the level tables
        // (RI and UL included), so no level of another group is ever matched.
        SqlQuery query = m_db.query();
        query.exec(QStringLiteral("SELECT IDENT FROM NEW_NORM_IDENT"));
        ident = query.scalar().toInt();
        if (ident <= 0)
            throw DbError(QStringLiteral("Baza danych nie nadała numeru nowej normie."));
    }
    for (NormLevel level : kNormLevels) {
        if (group.ident && updateRow(set.table(level), ident, group, level))
            continue;
        insertRow(set.table(level), ident, group, level);
    }
    if (!transaction.commit())
        return false;
    group.ident = ident;
    return true;
}
