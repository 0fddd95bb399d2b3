#include "engine/SimpleAnalysisPrintoutRows.h"

#include "db/UDB.h"

namespace SimpleAnalysisPrintoutRows {

namespace {

std::optional<double> number(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

} // namespace

std::optional<StoredAnalysis> readStoredAnalysis(TDB &db, const QString &analysisNumber)
{
    SqlQuery read = db.query();
    read.prepare(QStringLiteral("SELECT AN_NUMBER, FROMD, TOD, MULTIPLY, WS1, WS2, WO, WP, WK\n"
                                "  FROM ANALYSIS WHERE AN_NUMBER = :AN"));
    read.bind(QStringLiteral("AN"), analysisNumber).exec();
    if (!read.next())
        return std::nullopt;
    StoredAnalysis stored;
    stored.number = read.value(0).toString();
    stored.fromDate = read.value(1).toString();
    stored.toDate = read.value(2).toString();
    stored.multiplier = number(read.value(3));
    for (int meal = 0; meal < 5; ++meal)
        stored.shares[size_t(meal)] = number(read.value(4 + meal));
    return stored;
}

QList<DemandRow> readDemand(TDB &db, double multiplier)
{
    SqlQuery read = db.query();
    read.prepare(QStringLiteral("SELECT NAZ_PROD, SUM(QUANTITY) * CAST(:MULTIPLIER AS DOUBLE PRECISION)\n"
                                "  FROM PRODUCTSTEMP\n"
                                " GROUP BY NAZ_PROD\n"
                                " ORDER BY NAZ_PROD"));
    read.bind(QStringLiteral("MULTIPLIER"), multiplier).exec();
    QList<DemandRow> rows;
    while (read.next())
        rows << DemandRow{read.value(0).toString(), read.value(1).toDouble()};
    return rows;
}

QList<MenuEntry> prepareMenuEntries(TDB &db, double people, double kcalLossFraction)
{
    // The energy per 100 g of each product row, from the composition rows of the run.
    db.query().exec(QStringLiteral(
        "UPDATE ANPRODTEMP1 a SET SK3 = (SELECT FIRST 1 p.SK3 FROM PRODUCTSTEMP p\n"
        "                                 WHERE p.NAZ_PROD = a.PRODUCT AND p.QUANTITY = a.QUANTITY\n"
        "                                   AND p.DAY_NO = a.DAY_NO AND p.POS = a.POS)\n"
        " WHERE a.ZRODLO <> 'P'"));
    db.query().exec(QStringLiteral("DELETE FROM ANPRODTEMP2"));
    // Every row converted in the one statement that copies it, so no row can be taken for
    // another that looks alike. A dish's SK3 is already the energy of its quantity.
    SqlQuery copy = db.query();
    copy.prepare(QStringLiteral(
        "INSERT INTO ANPRODTEMP2 (PRODUCT, QUANTITY, ZRODLO, ILE, DAY_NO, POS, SK3, SKLPROD)\n"
        "SELECT a.PRODUCT, a.QUANTITY / CAST(:PEOPLE AS DOUBLE PRECISION), a.ZRODLO, a.ILE, a.DAY_NO, a.POS,\n"
        "       CASE WHEN a.ZRODLO = 'P' THEN a.SK3 ELSE a.SK3 * a.QUANTITY * 0.01 END\n"
        "         / CAST(:PEOPLE_KCAL AS DOUBLE PRECISION) * CAST(:KEPT AS DOUBLE PRECISION),\n"
        "       CASE WHEN a.ZRODLO = 'P' THEN\n"
        "         (SELECT CAST(SUBSTRING(LIST(TRIM(s.PRODUKT) || ', ', '') FROM 1 FOR 4000) AS VARCHAR(4000))\n"
        "            FROM POTRAWYS s WHERE s.POTRAWA = TRIM(a.PRODUCT))\n"
        "       END\n"
        "  FROM ANPRODTEMP1 a"));
    copy.bind(QStringLiteral("PEOPLE"), people)
        .bind(QStringLiteral("PEOPLE_KCAL"), people)
        .bind(QStringLiteral("KEPT"), 1.0 - kcalLossFraction)
        .exec();

    SqlQuery read = db.query();
    read.exec(QStringLiteral("SELECT PRODUCT, POS, DAY_NO, ZRODLO, QUANTITY, SK3, SKLPROD\n"
                             "  FROM ANPRODTEMP2\n"
                             " ORDER BY DAY_NO, PRODUCT"));
    QList<MenuEntry> entries;
    while (read.next()) {
        MenuEntry entry;
        entry.product = read.value(0).toString();
        entry.mealCode = read.value(1).toString().trimmed();
        entry.day = read.value(2).toInt();
        entry.dish = read.value(3).toString().trimmed() == QLatin1String("P");
        if (!read.value(4).isNull())
            entry.quantity = read.value(4).toDouble();
        if (!read.value(5).isNull())
            entry.kcal = read.value(5).toDouble();
        entry.ingredients = read.value(6).toString();
        entries << entry;
    }
    return entries;
}

} // namespace SimpleAnalysisPrintoutRows
