/*
 * Builds the test data for analyses with norms: rows written straight into the place, norm and
 * catalogue tables, and in-memory analyses of each kind that match what those rows hold. Each
 * insert helper commits its own transaction, so a test runs insertPlace(), insertNorms() and,
 * where product rows name catalogue entries, insertCatalogueNames() before it saves sample() or
 * withoutNormsSample() under the returned place id. reopened() turns a saved model into the one a
 * reopen should give, and sameAnalysis() compares two models field by field, logging each
 * difference.
 */
#include "AnalysisFixtures.h"

#include "db/Database.h"

#include <QTest>

namespace AnalysisFixtures {

int insertPlace(Database &db, const Place &place)
{
    db.query()
        .prepare(QStringLiteral("INSERT INTO PLACES (PLACE_NAME, ADDRESS, CITY, ZIP_CODE) VALUES (:N, :A, :C, :Z)"))
        .bind(QStringLiteral("N"), place.name)
        .bind(QStringLiteral("A"), place.address)
        .bind(QStringLiteral("C"), place.city)
        .bind(QStringLiteral("Z"), place.zipCode)
        .exec();
    // The new row's id is taken as the largest ID_PLACES, which holds only while the inserted row
    // gets the largest id and no other insert comes in between.
    SqlQuery id = db.query();
    id.exec(QStringLiteral("SELECT MAX(ID_PLACES) FROM PLACES"));
    const int placeId = id.scalar().toInt();
    db.commitTransaction();
    return placeId;
}

void insertNorms(Database &db)
{
    const QString insert = QStringLiteral(
        "INSERT INTO %1 (RODZAJ, WIEK, WAGA, WZROST, AKT, SK3, IDENT) VALUES (:R, :W, :M, :H, :A, :E, :I)");
    // One norm group per row, as the text the table holds; ident is the IDENT that sample(),
    // countedGroup() and insertedNormsCount() refer to.
    struct Row {
        const char *table; // the level-Z table; the level-B one has the same head
        const char *group, *age, *weight, *height, *activity, *energy;
        int ident;
    };
    // The padded " Dzieci " comes back as "Dzieci" in the labels sample() and countedGroup()
    // expect, and the empty height and energy of "Własna grupa" show as empty fields in its label
    // "Własna grupa,7-9 lat,28,,duża,". kHealthyNorm appears in both NORMSZZ and NORMSZZW, with
    // different texts.
    const Row rows[] = {
        {"NORMSZZ", " Dzieci ", "4-6 lat", "20", "110", "umiarkowana", "1400", kHealthyNorm},
        {"NORMSZZW", "Własna grupa", "7-9 lat", "28", "", "duża", "", kHealthyNorm},
        {"NORMSZZW", "Sportowcy", "19-30 lat", "70", "180", "bardzo duża", "3200", kHealthyOwnOnlyNorm},
        {"NORMSCHZ", "Dieta lekka", "dorośli", "60", "165", "mała", "2000", kSickNorm},
        {"NORMSCHZW", "Dieta własna", "dorośli", "80", "175", "umiarkowana", "2200", kSickOwnNorm},
    };
    for (const Row &row : rows) {
        const QString levelZ = QString::fromLatin1(row.table);
        QString levelB = levelZ;
        // Derives the level-B table from the level-Z one: NORMSZZ becomes NORMSZB, NORMSZZW
        // becomes NORMSZBW, NORMSCHZ becomes NORMSCHB and NORMSCHZW becomes NORMSCHBW; each name
        // holds only one of the two patterns, so at most one replacement applies.
        levelB.replace(QStringLiteral("ZZ"), QStringLiteral("ZB")).replace(QStringLiteral("CHZ"), QStringLiteral("CHB"));
        // Every row goes into both levels with the same values, so either level reads back the
        // same group.
        for (const QString &level : {levelZ, levelB})
            db.query()
                .prepare(insert.arg(level))
                .bind(QStringLiteral("R"), QString::fromUtf8(row.group))
                .bind(QStringLiteral("W"), QString::fromUtf8(row.age))
                .bind(QStringLiteral("M"), QString::fromUtf8(row.weight))
                .bind(QStringLiteral("H"), QString::fromUtf8(row.height))
                .bind(QStringLiteral("A"), QString::fromUtf8(row.activity))
                .bind(QStringLiteral("E"), QString::fromUtf8(row.energy))
                .bind(QStringLiteral("I"), row.ident)
                .exec();
    }
    db.commitTransaction();
}

// The two lists match the IDENTs insertNorms() puts in each kind's pair of tables: for healthy, 7
// in NORMSZZ and 7 and 8 in NORMSZZW; for sick, 3 in NORMSCHZ and 4 in NORMSCHZW.
CountedSlots insertedNormsCount(int kind)
{
    if (kind == AnalysisKinds::kHealthy)
        return CountedSlots(kind, {kHealthyNorm}, {kHealthyNorm, kHealthyOwnOnlyNorm});
    if (kind == AnalysisKinds::kSick)
        return CountedSlots(kind, {kSickNorm}, {kSickOwnNorm});
    // The prophylactic norm every database comes with.
    return CountedSlots(kind, {1}, {1});
}

AnalysisModel::NormGroup countedGroup(int people)
{
    // Base "I" with the label of the NORMSZZ row: the same group sample(1, ...) puts at day 0,
    // meal 0, group 0.
    return AnalysisModel::NormGroup{kHealthyNorm, 0, people, QStringLiteral("Dzieci,4-6 lat,20,110,umiarkowana,1400"),
                                    QStringLiteral("I")};
}

WithoutNormsModel withoutNormsSample(const QString &number, int placeId, WithoutNormsModel::Weights weights)
{
    WithoutNormsModel model;
    model.number = number;
    model.place = Place{placeId, QStringLiteral("Przedszkole nr 5"), QStringLiteral("ul. Łąkowa 3"),
                        QStringLiteral("Kraków"), QStringLiteral("30-001")};
    model.fromDate = QDate(2024, 3, 4);
    model.toDate = QDate(2024, 3, 13);
    // Five shares that sum to 100.
    model.shares = {QStringLiteral("20"), QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("10"),
                    QStringLiteral("25")};
    model.weights = weights;
    // Only the days at index 0 and 2 get people and products; the other days keep their defaults.
    model.dayPeople[0] = QStringLiteral("12");
    model.dayPeople[2] = QStringLiteral("7");
    model.products[0] = {{QStringLiteral("Mleko 2% tłuszczu"), QStringLiteral("250"), QStringLiteral("S1"), QStringLiteral("I")},
                         {QStringLiteral("Chleb żytni"), QStringLiteral("100,5"), QStringLiteral("S1"), QStringLiteral("W")}};
    model.products[2] = {{QStringLiteral("Zupa pomidorowa"), QStringLiteral("300"), QStringLiteral("O"), QStringLiteral("P")}};
    return model;
}

void insertCatalogueNames(Database &db, const std::array<QList<DayProductRow>, kAnalysisDays> &products)
{
    // The same name in several rows is inserted once, since the NOT EXISTS check sees rows
    // inserted earlier in the same transaction.
    for (const QList<DayProductRow> &day : products)
        for (const DayProductRow &row : day) {
            // Source "I" maps to WOPRYN01 and WOPJAD01, "W" to RYNKW and JADW, "P" to POTRAWY; any
            // other source leaves the list empty and inserts nothing.
            QStringList tables;
            if (row.source == QLatin1String("I"))
                tables = {QStringLiteral("WOPRYN01"), QStringLiteral("WOPJAD01")};
            else if (row.source == QLatin1String("W"))
                tables = {QStringLiteral("RYNKW"), QStringLiteral("JADW")};
            else if (row.source == QLatin1String("P"))
                tables = {QStringLiteral("POTRAWY")};
            // Selects the name from RDB$DATABASE, which has a single row, so each statement adds
            // at most one row, and none when NAZ_PROD already holds the name; the CAST gives the
            // select-list parameter a type, and the name is bound under two placeholders, one per
            // use.
            for (const QString &table : tables)
                db.query()
                    .prepare(QStringLiteral("INSERT INTO %1 (NAZ_PROD) SELECT CAST(:N AS VARCHAR(67)) FROM RDB$DATABASE "
                                            "WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE NAZ_PROD = :M)")
                                 .arg(table))
                    .bind(QStringLiteral("N"), row.name)
                    .bind(QStringLiteral("M"), row.name)
                    .exec();
        }
    db.commitTransaction();
}

AnalysisModel sample(int kind, const QString &number, int placeId)
{
    AnalysisModel model;
    model.kind = kind;
    model.number = number;
    model.place = Place{placeId, QStringLiteral("Przedszkole nr 5 „Słoneczko”"), QStringLiteral("ul. Łąkowa 3"),
                        QStringLiteral("Łódź"), QStringLiteral("90-001")};
    model.fromDate = QDate(2024, 3, 4);
    model.toDate = QDate(2024, 3, 13);

    auto slot = [&](int day, int meal, int group, int normId, int people, const QString &base, const QString &label) {
        model.normGroups[day][meal][group] = AnalysisModel::NormGroup{normId, 0, people, label, base};
    };
    // Kinds 1 and 2 fill slots with a norm id and base; any other kind takes the else branch,
    // which only sets people counts on two slots.
    if (kind == 1) {
        model.normMultiplier = QStringLiteral("0,75");
        model.nurseryChildren = true;
        slot(0, 0, 0, kHealthyNorm, 20, QStringLiteral("I"), QStringLiteral("Dzieci,4-6 lat,20,110,umiarkowana,1400"));
        slot(0, 2, 1, kHealthyNorm, 10, QStringLiteral("W"), QStringLiteral("Własna grupa,7-9 lat,28,,duża,"));
        // Group index 9 on day 1, meal 4, with the norm that only NORMSZZW holds.
        slot(1, 4, 9, kHealthyOwnOnlyNorm, 7, QStringLiteral("W"),
             QStringLiteral("Sportowcy,19-30 lat,70,180,bardzo duża,3200"));
    } else if (kind == 2) {
        model.shares = AnalysisModel::kOneCourseDinnerShares;
        model.oneCourseDinner = true;
        model.normMultiplier = QStringLiteral("1,2");
        slot(0, 1, 0, kSickNorm, 12, QStringLiteral("I"), QStringLiteral("Dieta lekka,dorośli,60,165,mała,2000"));
        slot(1, 2, 3, kSickOwnNorm, 5, QStringLiteral("W"),
             QStringLiteral("Dieta własna,dorośli,80,175,umiarkowana,2200"));
    } else {
        model.normMultiplierProf = QStringLiteral("1,5");
        model.dayPeopleProf[0] = QStringLiteral("30");
        model.dayPeopleProf[1] = QStringLiteral("25");
        // Only peopleCount is set on these slots; the rest of each NormGroup keeps its default.
        model.normGroups[0][0][0].peopleCount = 30;
        model.normGroups[1][0][0].peopleCount = 25;
    }
    // The day people come from the model's own rule over the slots just filled and the counted
    // norms, so the sample stays consistent with its slots; kind 3 keeps its people in
    // dayPeopleProf instead.
    if (kind != 3)
        for (int day = 0; day < kAnalysisDays; ++day)
            model.dayPeople[day] = AnalysisModel::formatPeople(
                AnalysisModel::dayAveragePeople(model.normGroups, day, model.shares, insertedNormsCount(kind)).value());

    // Day 0 covers the quantity cases: a decimal comma ("12,5"), an empty quantity that reopened()
    // drops, and "0", which stays because only empty quantities are dropped.
    model.products[0] = {{QStringLiteral("Mleko 2%"), QStringLiteral("250"), QStringLiteral("S1"), QStringLiteral("I")},
                         {QStringLiteral("Zupa pomidorowa"), QStringLiteral("12,5"), QStringLiteral("O"),
                          QStringLiteral("P")},
                         {QStringLiteral("Chleb bez ilości"), QString(), QStringLiteral("K"), QStringLiteral("W")},
                         {QStringLiteral("Masło"), QStringLiteral("0"), QStringLiteral("C"), QStringLiteral("I")}};
    model.products[2] = {{QStringLiteral("Jabłko"), QStringLiteral("100"), QStringLiteral("P"), QStringLiteral("W")}};
    model.menu[0] = {{0, QStringLiteral("Kakao"), QStringLiteral("200 ml")},
                     {2, QStringLiteral("Zupa pomidorowa"), QStringLiteral("1 talerz")}};
    model.menu[3] = {{4, QStringLiteral("Kanapka z serem"), QStringLiteral("2 szt.")}};
    return model;
}

AnalysisModel reopened(const AnalysisModel &saved)
{
    AnalysisModel expected = saved;
    expected.loadedNumber = saved.number;
    // Matches the reopened model, which holds no row without a quantity.
    for (auto &rows : expected.products)
        rows.removeIf([](const DayProductRow &row) { return row.quantity.isEmpty(); });
    // Days without stored people show "0"; the others in the two-decimal form.
    for (int day = 0; day < kAnalysisDays; ++day) {
        // Kind 3 reads whole-number people from dayPeopleProf; other kinds parse dayPeople after
        // turning the decimal comma into a point, on a copy so saved stays untouched. Example:
        // sample(3, ...) day 0 "30" gives 30.0 and formatPeople(30); day 2 holds "" and gives 0,
        // so "0". Text that does not parse also gives 0.
        const double people = saved.kind == 3 ? double(saved.dayPeopleProf[day].toInt())
                                              : QString(saved.dayPeople[day]).replace(u',', u'.').toDouble();
        expected.dayPeople[day] = people == 0.0 ? QStringLiteral("0") : AnalysisModel::formatPeople(people);
    }
    return expected;
}

bool sameAnalysis(const AnalysisModel &actual, const AnalysisModel &expected)
{
    auto check = [](bool same, const char *what) {
        if (!same)
            qWarning("Analyses differ in %s", what);
        return same;
    };
    // Joined with & rather than && so every check runs and logs its own difference instead of
    // stopping at the first.
    bool same = check(actual.kind == expected.kind, "kind") & check(actual.number == expected.number, "number")
                & check(actual.loadedNumber == expected.loadedNumber, "loadedNumber")
                & check(actual.place.id == expected.place.id && actual.place.name == expected.place.name
                            && actual.place.address == expected.place.address
                            && actual.place.city == expected.place.city
                            && actual.place.zipCode == expected.place.zipCode,
                        "place")
                & check(actual.fromDate == expected.fromDate && actual.toDate == expected.toDate, "dates")
                & check(actual.shares == expected.shares, "shares")
                & check(actual.multiplierText() == expected.multiplierText(), "multiplier")
                & check(actual.nurseryChildren == expected.nurseryChildren, "nurseryChildren")
                & check(actual.oneCourseDinner == expected.oneCourseDinner, "oneCourseDinner")
                & check(actual.normGroups == expected.normGroups, "normGroups")
                & check(actual.dayPeople == expected.dayPeople, "dayPeople")
                & check(actual.products == expected.products, "products")
                & check(actual.menu == expected.menu, "menu");
    // dayPeopleProf counts only for kind 3, the kind whose people sample() keeps there.
    if (expected.kind == 3)
        same &= check(actual.dayPeopleProf == expected.dayPeopleProf, "dayPeopleProf");
    // On a mismatch, prints every norm slot that differs, and the shares and day people side by
    // side, whichever check failed.
    if (!same) {
        for (int day = 0; day < kAnalysisDays; ++day)
            for (int meal = 0; meal < kAnalysisMeals; ++meal)
                for (int group = 0; group < kNormGroupsPerMeal; ++group) {
                    const AnalysisModel::NormGroup &a = actual.normGroups[day][meal][group];
                    const AnalysisModel::NormGroup &e = expected.normGroups[day][meal][group];
                    if (!(a == e))
                        qWarning("slot [%d][%d][%d]: %d/%d/%s/%s vs %d/%d/%s/%s", day, meal, group, a.normId,
                                 a.peopleCount, qPrintable(a.label), qPrintable(a.baza), e.normId, e.peopleCount,
                                 qPrintable(e.label), qPrintable(e.baza));
                }
        qWarning("shares %s vs %s", qPrintable(QStringList(actual.shares.begin(), actual.shares.end()).join('/')),
                 qPrintable(QStringList(expected.shares.begin(), expected.shares.end()).join('/')));
        qWarning("people %s vs %s",
                 qPrintable(QStringList(actual.dayPeople.begin(), actual.dayPeople.end()).join('/')),
                 qPrintable(QStringList(expected.dayPeople.begin(), expected.dayPeople.end()).join('/')));
    }
    return same;
}

} // namespace AnalysisFixtures
