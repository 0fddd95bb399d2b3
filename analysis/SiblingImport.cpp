/*
 * Reads the rows that one analysis number groups in ANPRODIMP and checks each one before it
 * becomes a DayProductRow. Every row's quantity, source code, meal code and catalogue presence are
 * tested in that order, and only the first failing test is reported for that row. Catalogue
 * lookups are cached per source and name, so repeated products cost one query each.
 */
#include "analysis/SiblingImport.h"

#include "db/CatalogueCodes.h"
#include "catalogues/ProductChoice.h"
#include "db/Numbers.h"
#include "db/Schema.h"
#include "db/Database.h"

#include <QHash>

#include <algorithm>

namespace SiblingImport {

namespace {

QString textOf(const QVariant &value)
{
    // Trimming lets blank-padded text columns compare equal to the catalogue and meal codes.
    return value.isNull() ? QString() : value.toString().trimmed();
}

// The column types are the sibling program's choice: a number may come as a number or as text.
std::optional<double> quantityOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    // Numeric column types convert directly. Anything else is read as text by
    // Numbers::parseDecimal, whose empty result marks a quantity that is not a number.
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble();
    default:
        return Numbers::parseDecimal(value.toString());
    }
}

// The catalogue table of each source code; the only names put into the SQL text here.
QString catalogueTable(const QString &source)
{
    if (source == CatalogueCodes::kInstitute)
        return QStringLiteral("WOPRYN01");
    if (source == CatalogueCodes::kOwn)
        return QStringLiteral("RYNKW");
    if (source == CatalogueCodes::kDish)
        return QStringLiteral("POTRAWY");
    // Any other code yields an empty name. rowsOf treats that as an unknown source before any
    // catalogue query, so the table name in the SQL always comes from this list.
    return QString();
}

bool isMealCode(const QString &code)
{
    // Accepts the whole-day code or any code in MealCodes::kMeals.
    return code == MealCodes::kWholeDay
           || std::find(MealCodes::kMeals.begin(), MealCodes::kMeals.end(), code) != MealCodes::kMeals.end();
}

} // namespace

bool tableExists(Database &db)
{
    SqlQuery query = db.query();
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NAME"))
        .bind(QStringLiteral("NAME"), QStringLiteral("ANPRODIMP"))
        .exec();
    // A count above zero means the table is present.
    return query.scalar().toInt() > 0;
}

QString missingTableMessage()
{
    return QStringLiteral("W bazie danych nie ma tabeli ANPRODIMP z analizami programu Barolka.\n"
                          "Import jest możliwy dopiero po zapisaniu analiz w programie Barolka.");
}

QStringList analysisNumbers(Database &db)
{
    SqlQuery query = db.query();
    // NULL numbers are left out and DISTINCT lists each number once, though textOf trims
    // afterwards.
    query.exec(QStringLiteral("SELECT DISTINCT AN_NO FROM ANPRODIMP WHERE AN_NO IS NOT NULL ORDER BY AN_NO"));
    QStringList numbers;
    while (query.next())
        numbers << textOf(query.value(0));
    return numbers;
}

Result rowsOf(Database &db, const QString &number)
{
    // The quantity stays a QVariant so that a rejected value can be quoted as it was stored.
    struct Raw {
        QString name;
        QVariant quantity;
        QString source;
        QString meal;
    };
    QList<Raw> raw;
    {
        SqlQuery query = db.query();
        // The sibling program numbers no rows: they come in the order of their records, as it
        // reads them back itself.
        query.prepare(QStringLiteral("SELECT PRODUCT, QUANTITY, DAY_NO, ZRODLO, POS FROM ANPRODIMP "
                                     "WHERE AN_NO = :AN_NO ORDER BY %1")
                          .arg(Schema::recordNumber()))
            .bind(QStringLiteral("AN_NO"), number)
            .exec();
        while (query.next())
            raw << Raw{textOf(query.value(0)), query.value(1), textOf(query.value(3)), textOf(query.value(4))};
    }

    // Caches the result per source and name. For example, five rows of one product from one source
    // run a single COUNT query.
    QHash<QString, bool> known; // source + name -> found in its catalogue
    auto inCatalogue = [&](const QString &source, const QString &name) {
        // The newline separator keeps a source and name pair from running into another pair with
        // the same concatenation.
        const QString key = source + QLatin1Char('\n') + name;
        auto found = known.constFind(key);
        if (found != known.constEnd())
            return *found;
        SqlQuery query = db.query();
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NAZ_PROD = :NAME").arg(catalogueTable(source)))
            .bind(QStringLiteral("NAME"), name)
            .exec();
        const bool exists = query.scalar().toInt() > 0;
        known.insert(key, exists);
        return exists;
    };

    Result result;
    for (int i = 0; i < raw.size(); ++i) {
        const Raw &row = raw[i];
        // Rows are numbered from 1 in the messages the user sees.
        const QString where = QStringLiteral("wiersz %1 („%2”)").arg(i + 1).arg(row.name);
        const std::optional<double> quantity = quantityOf(row.quantity);
        QString problem;
        // The else-if order matters. A row with a quantity "abc" and an unknown source reports
        // only the quantity, and the catalogue query runs only once the source is known to map to
        // a table.
        if (!quantity)
            problem = QStringLiteral("ilość „%1” nie jest liczbą").arg(textOf(row.quantity));
        else if (*quantity <= 0.0)
            problem = QStringLiteral("ilość musi być większa od 0");
        else if (catalogueTable(row.source).isEmpty())
            problem = QStringLiteral("nieznana baza „%1”").arg(row.source);
        else if (!isMealCode(row.meal))
            problem = QStringLiteral("nieznany posiłek „%1”").arg(row.meal);
        else if (row.name.isEmpty() || !inCatalogue(row.source, row.name))
            problem = row.source == CatalogueCodes::kDish ? QStringLiteral("brak takiej potrawy")
                                                       : QStringLiteral("brak takiego produktu w bazie „%1”").arg(row.source);
        if (!problem.isEmpty()) {
            result.skipped << where + QStringLiteral(": ") + problem;
            continue;
        }
        // The quantity is stored as text formatted by AnalysisModel::formatGeneral, not as the
        // stored value.
        result.rows << DayProductRow{row.name, AnalysisModel::formatGeneral(*quantity), row.meal, row.source};
    }
    return result;
}

} // namespace SiblingImport
