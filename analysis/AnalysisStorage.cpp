/*
 * Writes and reads an analysis with norms across five tables, all keyed by its number. The header
 * goes to ANALYSIS, norm slots to ANNORM, day people to ANPEOPLE, products to ANPROD and menu
 * lines to JADLOSPISY. save hands trySave a replace request plus a step that deletes every stored
 * row of the number and then calls writeRows. load reads the header first and returns nothing
 * without it, then fills people, norm groups, products and menu. Shares are stored as fractions of
 * 1 and read back as percents. The kind decides which multiplier field and which people field are
 * used.
 */
#include "analysis/AnalysisStorage.h"

#include "db/CatalogueCodes.h"
#include "db/DocumentReplace.h"
#include "analysis/NormChoice.h"
#include "analysis/PlaceStorage.h"
#include "analysis/StrToIntNoSpaces.h"
#include "db/Numbers.h"
#include "db/Database.h"
#include "db/Schema.h"

#include <QRegularExpression>

namespace {

const QString kMenuKindWithNorms = QStringLiteral("Całodzienny");

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// WS1..WK from the column first on, as the share edits show them.
MealShares sharesFrom(const SqlQuery &row, int first)
{
    MealShares shares;
    for (int meal = 0; meal < kAnalysisMeals; ++meal)
        shares[meal] = AnalysisModel::formatGeneral(row.value(first + meal).toDouble() * 100.0);
    return shares;
}

} // namespace

QString AnalysisStorage::formatStoredDate(const QDate &date)
{
    // The year is zero-padded to four digits, which parseStoredDate reads back. isStorableDate
    // keeps the year within 1..9999 so this form stays four digits.
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

QDate AnalysisStorage::parseStoredDate(const QString &text)
{
    // The pattern accepts slash, dot or dash separators, one- or two-digit month and day, and
    // surrounding spaces. A month or day out of range passes the pattern but yields an invalid
    // QDate, which callers test.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{4})[/.-](\\d{1,2})[/.-](\\d{1,2})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return QDate();
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

bool AnalysisStorage::isStorableDate(const QDate &date)
{
    // Other years are written with more or fewer than four digits, or with a sign.
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

int AnalysisStorage::headerCount(const QString &number)
{
    return DocumentReplace::storedCount(m_database, kHeaderRows, number);
}

QString AnalysisStorage::heldTwiceMessage(const QString &number)
{
    return QStringLiteral("Pod numerem „%1” zapisano więcej niż jedną analizę (na przykład jednocześnie na dwóch "
                          "stanowiskach). Okno pokazuje je połączone w jedną. Sprawdź ją przed zapisaniem: po "
                          "zapisaniu pod tym numerem zostanie jedna analiza, taka jak w oknie.")
        .arg(number);
}

void AnalysisStorage::deleteRows(Database &db, const QString &number)
{
    // Each table names its number column differently (AN_NUMBER, AN_ID, AN_NO), but all bind the
    // same KEY. Clearing all five before writing keeps rows of the replaced analysis from mixing
    // with the new ones.
    static const QStringList statements{
        QStringLiteral("DELETE FROM ANALYSIS WHERE AN_NUMBER = :KEY"),
        QStringLiteral("DELETE FROM ANNORM WHERE AN_ID = :KEY"),
        QStringLiteral("DELETE FROM ANPEOPLE WHERE AN_NO = :KEY"),
        QStringLiteral("DELETE FROM ANPROD WHERE AN_NO = :KEY"),
        QStringLiteral("DELETE FROM JADLOSPISY WHERE AN_NO = :KEY"),
    };
    for (const QString &sql : statements)
        db.query().prepare(sql).bind(QStringLiteral("KEY"), number).exec();
}

DocumentReplace::Outcome AnalysisStorage::save(const AnalysisModel &model)
{
    const DocumentReplace::Request request = replaceRequest(model.number, model.loadedNumber, model.loadedVersion);
    // The step deletes every row stored under model.number before writeRows runs. A replaced
    // analysis therefore leaves no slots, people, products or menu lines of its own behind.
    return trySave(m_database, saveProblem(model), request, [&] {
        deleteRows(m_database, model.number);
        writeRows(model);
    });
}

QString AnalysisStorage::datesProblem(const QDate &fromDate, const QDate &toDate)
{
    // An analysis without its dates could be stored but never opened again.
    if (!isStorableDate(fromDate) || !isStorableDate(toDate))
        return QStringLiteral("Niepoprawna data analizy: podaj datę początku i końca.");
    // Equal dates pass, giving an analysis of a single day.
    if (toDate < fromDate)
        return QStringLiteral("Niepoprawna data analizy: data końca jest wcześniejsza niż data początku.");
    return QString();
}

DocumentReplace::Request AnalysisStorage::replaceRequest(const QString &number, const QString &loadedNumber,
                                                         qint64 loadedVersion)
{
    // A new analysis has an empty loadedNumber, so it always takes the replace question. For
    // example, saving as "12" after opening "11" asks before overwriting a stored "12".
    DocumentReplace::Request request;
    request.rows = kHeaderRows;
    request.number = number;
    // Replacing the analysis this one was opened from needs no question unless another
    // workstation has saved it since; any other stored analysis of the number does,
    // whatever was opened earlier in the run.
    if (number == loadedNumber)
        request.heldVersion = loadedVersion;
    else
        request.replaceQuestion = {true, QStringLiteral("Uwaga"),
                                   QStringLiteral("Analiza o tym numerze już istnieje.\nCzy chcesz nadpisać?")};
    request.changedQuestion = {true, QStringLiteral("Uwaga"),
                               QStringLiteral("Analiza została w międzyczasie zmieniona na innym stanowisku.\n"
                                              "Czy zastąpić ją swoją wersją?")};
    return request;
}

std::array<double, kAnalysisMeals> AnalysisStorage::shareFractions(const MealShares &shares, double *weight)
{
    double sum = 0.0;
    std::array<double, kAnalysisMeals> fractions{};
    for (int meal = 0; meal < kAnalysisMeals; ++meal) {
        // value() requires every share to parse as a number; otherwise it throws
        // std::bad_optional_access, so shares must be checked before writing. For example, shares
        // 25, 10, 30, 10 and 25 give the fractions 0.25, 0.1, 0.3, 0.1 and 0.25.
        const double percent = Numbers::parseDecimal(shares[meal]).value();
        fractions[meal] = percent * 0.01;
        sum += percent;
    }
    // The weight is the share total as a fraction: a total of 100 gives 1.0. A null pointer skips
    // it.
    if (weight)
        *weight = sum * 0.01;
    return fractions;
}

void AnalysisStorage::writeProducts(Database &db, const QString &number, const DayProducts &products)
{
    // Prepared once and run per row: an analysis has thousands of product rows.
    SqlQuery insert = db.query();
    // LP numbers the rows, so each day's rows come back in the order of its grid.
    insert.prepare(QStringLiteral("INSERT INTO ANPROD (AN_NO,PRODUCT,QUANTITY,DAY_NO,ZRODLO,POS,LP) "
                                  "VALUES (:AN_NO,:PRODUCT,:QUANTITY,:DAY_NO,:ZRODLO,:POS,:LP)"));
    int line = 0;
    for (int day = 0; day < kAnalysisDays; ++day)
        for (const DayProductRow &row : products[day]) {
            // A row with an empty quantity is not stored and takes no LP number. LP keeps counting
            // across days rather than restarting, and readProducts orders by DAY_NO first, so the
            // order within each day still holds.
            if (row.quantity.isEmpty())
                continue;
            insert.bind(QStringLiteral("AN_NO"), number)
                .bind(QStringLiteral("PRODUCT"), row.name)
                .bindDecimalText(QStringLiteral("QUANTITY"), row.quantity)
                .bind(QStringLiteral("DAY_NO"), day + 1)
                .bind(QStringLiteral("ZRODLO"), row.source)
                .bind(QStringLiteral("POS"), row.meal)
                .bind(QStringLiteral("LP"), ++line)
                .exec();
        }
}

AnalysisStorage::DayProducts AnalysisStorage::readProducts(Database &db, const QString &number)
{
    DayProducts days;
    SqlQuery products = db.query();
    // Rows an older version wrote have no line number until the next connection numbers
    // them: they come in the order of their records, as that version showed them.
    products.prepare(QStringLiteral("SELECT PRODUCT, QUANTITY, DAY_NO, ZRODLO, POS FROM ANPROD WHERE AN_NO = :NR "
                                    "ORDER BY DAY_NO, LP, ")
                     + Schema::recordNumber())
        .bind(QStringLiteral("NR"), number)
        .exec();
    while (products.next()) {
        const int day = products.value(2).toInt();
        // A DAY_NO outside 1..10 is dropped rather than indexing past the ten days.
        if (day < 1 || day > kAnalysisDays)
            continue;
        const QVariant quantity = products.value(1);
        // A NULL quantity stays empty instead of becoming "0".
        days[day - 1] << DayProductRow{textOf(products.value(0)),
                                       quantity.isNull() ? QString() : AnalysisModel::formatGeneral(quantity.toDouble()),
                                       textOf(products.value(4)), textOf(products.value(3))};
    }
    return days;
}

void AnalysisStorage::writeDayPeople(Database &db, const QString &number, const DayPeople &people)
{
    SqlQuery insert = db.query();
    insert.prepare(QStringLiteral("INSERT INTO ANPEOPLE (AN_NO,DAY_NO,PEOPLECOUNT) VALUES (:AN_NO,:DAY_NO,:PEOPLECOUNT)"));
    for (int day = 0; day < kAnalysisDays; ++day) {
        // An empty optional writes no row. writeRows leaves days with a count of 0 empty, so such
        // days have no ANPEOPLE row.
        if (!people[day])
            continue;
        insert.bind(QStringLiteral("AN_NO"), number)
            .bind(QStringLiteral("DAY_NO"), day + 1)
            .bind(QStringLiteral("PEOPLECOUNT"), *people[day])
            .exec();
    }
}

AnalysisStorage::DayPeople AnalysisStorage::readDayPeople(Database &db, const QString &number,
                                                          std::optional<double> nullCount)
{
    DayPeople days;
    SqlQuery people = db.query();
    people.prepare(QStringLiteral("SELECT DAY_NO, PEOPLECOUNT FROM ANPEOPLE WHERE AN_NO = :NR ORDER BY DAY_NO"))
        .bind(QStringLiteral("NR"), number)
        .exec();
    while (people.next()) {
        const int day = people.value(0).toInt();
        if (day < 1 || day > kAnalysisDays)
            continue;
        const QVariant count = people.value(1);
        // nullCount decides what a NULL count means. load passes 0.0, so the day reads as zero
        // people. With nullopt the day stays empty, as if it had no row.
        if (!count.isNull())
            days[day - 1] = count.toDouble();
        else if (nullCount)
            days[day - 1] = *nullCount;
    }
    return days;
}

void AnalysisStorage::writeHeader(Database &db, const HeaderRow &row)
{
    double weight = 0.0;
    // WEIGHT is the sum of the shares as a fraction, computed here rather than taken from the
    // caller.
    const std::array<double, kAnalysisMeals> fractions = shareFractions(row.shares, &weight);

    SqlQuery header = db.query();
    header.prepare(QStringLiteral("INSERT INTO ANALYSIS (AN_NUMBER,PLACE_ID,FROMD,TOD,KIND_MENU,WEIGHT,MULTIPLY,"
                                  "KIND_PROD,WS1,WS2,WO,WP,WK,RODZAJ) "
                                  "VALUES (:AN_NUMBER,:PLACE_ID,:FROMD,:TOD,:KIND_MENU,:WEIGHT,:MULTIPLY,"
                                  ":KIND_PROD,:WS1,:WS2,:WO,:WP,:WK,:RODZAJ)"))
        .bind(QStringLiteral("AN_NUMBER"), row.number)
        .bind(QStringLiteral("PLACE_ID"), row.placeId)
        .bind(QStringLiteral("FROMD"), formatStoredDate(row.fromDate))
        .bind(QStringLiteral("TOD"), formatStoredDate(row.toDate))
        .bind(QStringLiteral("KIND_MENU"), row.kindMenu)
        .bind(QStringLiteral("WEIGHT"), weight)
        .bind(QStringLiteral("WS1"), fractions[0])
        .bind(QStringLiteral("WS2"), fractions[1])
        .bind(QStringLiteral("WO"), fractions[2])
        .bind(QStringLiteral("WP"), fractions[3])
        .bind(QStringLiteral("WK"), fractions[4])
        .bind(QStringLiteral("RODZAJ"), row.kindText);
    // Absent values are bound as typed NULLs (Double for MULTIPLY, Int for KIND_PROD), so the
    // column gets NULL rather than 0. writeRows always passes no KIND_PROD.
    if (row.multiply)
        header.bind(QStringLiteral("MULTIPLY"), *row.multiply);
    else
        header.bindNull(QStringLiteral("MULTIPLY"), QMetaType(QMetaType::Double));
    if (row.kindProd)
        header.bind(QStringLiteral("KIND_PROD"), *row.kindProd);
    else
        header.bindNull(QStringLiteral("KIND_PROD"), QMetaType(QMetaType::Int));
    header.exec();
}

void AnalysisStorage::readPlace(Database &db, Place &place)
{
    SqlQuery query = db.query();
    query.prepare(QStringLiteral("SELECT PLACE_NAME, ADDRESS, CITY, ZIP_CODE FROM PLACES WHERE ID_PLACES = :ID"))
        .bind(QStringLiteral("ID"), place.id)
        .exec();
    // When no PLACES row has the id, the texts keep what the Place already held. readHeader passes
    // a fresh Place, so they stay empty.
    if (query.next()) {
        place.name = textOf(query.value(0));
        place.address = textOf(query.value(1));
        place.city = textOf(query.value(2));
        place.zipCode = textOf(query.value(3));
    }
}

QDate AnalysisStorage::storedDate(const QVariant &value, const QString &number)
{
    const QString text = textOf(value);
    const QDate date = parseStoredDate(text);
    // A stored date that does not parse aborts the whole read with a DbError naming the text and
    // the analysis number, rather than opening an analysis with an invalid date.
    if (!date.isValid())
        throw DbError(QStringLiteral("Niepoprawna data „%1” w zapisanej analizie „%2”.").arg(text, number));
    return date;
}

std::optional<AnalysisStorage::StoredHeader> AnalysisStorage::readHeader(Database &db, const QString &number)
{
    StoredHeader stored;
    {
        // The block ends this query before readPlace prepares its own.
        SqlQuery header = db.query();
        header.prepare(QStringLiteral("SELECT PLACE_ID, FROMD, TOD, WS1, WS2, WO, WP, WK, MULTIPLY, KIND_PROD, RODZAJ "
                                      "FROM ANALYSIS WHERE AN_NUMBER = :NR"))
            .bind(QStringLiteral("NR"), number)
            .exec();
        // No header row means no analysis, and load passes the nullopt on. When several rows share
        // the number, only the first one fetched is read.
        if (!header.next())
            return std::nullopt;
        stored.place.id = header.value(0).toInt();
        stored.fromDate = storedDate(header.value(1), number);
        stored.toDate = storedDate(header.value(2), number);
        stored.shares = sharesFrom(header, 3);
        // Both stay QVariants so that a NULL remains distinguishable from 0; load turns a NULL
        // multiplier into empty text.
        stored.multiply = header.value(8);
        stored.kindProd = header.value(9);
        // Trimmed so that padded RODZAJ text still matches kindFromText.
        stored.kindText = header.value(10).toString().trimmed();
    }
    readPlace(db, stored.place);
    return stored;
}

std::optional<AnalysisStorage::PeopleHeader> AnalysisStorage::readPeopleHeader(Database &db, const QString &number)
{
    SqlQuery header = db.query();
    header.prepare(QStringLiteral("SELECT RODZAJ, WS1, WS2, WO, WP, WK FROM ANALYSIS WHERE AN_NUMBER = :NR"))
        .bind(QStringLiteral("NR"), number)
        .exec();
    if (!header.next())
        return std::nullopt;
    return PeopleHeader{textOf(header.value(0)).trimmed(), sharesFrom(header, 1)};
}

void AnalysisStorage::writeRows(const AnalysisModel &model)
{
    const QString &number = model.number;

    // The header stores the id that storedIdOf returns for the chosen place, and the id is kept in
    // m_savedPlaceId after the save. Typed place texts with id 0 are stored as one institution,
    // per the model's place rule.
    m_savedPlaceId = PlaceStorage(m_database).storedIdOf(model.place);
    writeHeader(m_database, {number, m_savedPlaceId, model.fromDate, model.toDate, kMenuKindWithNorms,
                       AnalysisModel::kindText(model.kind), model.shares,
                       Numbers::parseDecimal(model.multiplierText()).value(), std::nullopt});

    SqlQuery norm = m_database.query();
    norm.prepare(QStringLiteral("INSERT INTO ANNORM (AN_ID,PEOPLECOUNT,NORMID,SPECIAL,DZIEN,POSILEK,BAZA,INDEKS) "
                                "VALUES (:AN_ID,:PEOPLECOUNT,:NORMID,:SPECIAL,:DZIEN,:POSILEK,:BAZA,:INDEKS)"));
    for (int day = 0; day < kAnalysisDays; ++day)
        for (int meal = 0; meal < kAnalysisMeals; ++meal)
            for (int slot = 0; slot < kNormGroupsPerMeal; ++slot) {
                const AnalysisModel::NormGroup &group = model.normGroups[day][meal][slot];
                // Slots with 0 people get no row. readNormGroups starts from empty slots, so these
                // come back empty.
                if (!group.isFilled())
                    continue;
                norm.bind(QStringLiteral("AN_ID"), number)
                    .bind(QStringLiteral("PEOPLECOUNT"), group.peopleCount)
                    .bind(QStringLiteral("NORMID"), group.normId)
                    .bind(QStringLiteral("SPECIAL"), group.special)
                    .bind(QStringLiteral("DZIEN"), day)
                    .bind(QStringLiteral("POSILEK"), meal)
                    .bind(QStringLiteral("BAZA"), model.kind == AnalysisKinds::kProphylactic ? CatalogueCodes::kInstitute : group.baza)
                    .bind(QStringLiteral("INDEKS"), slot)
                    .exec();
            }

    writeProducts(m_database, number, model.products);

    // A day of no people has no row.
    DayPeople people;
    for (int day = 0; day < kAnalysisDays; ++day) {
        // Kind 3 takes whole counts from the typed dayPeopleProf texts. Other kinds parse the
        // decimal dayPeople text, for example "12,50" as 12.5.
        const double count = model.kind == AnalysisKinds::kProphylactic ? double(strToIntNoSpaces(model.dayPeopleProf[day]))
                                             : Numbers::parseDecimal(model.dayPeople[day]).value();
        if (count != 0.0)
            people[day] = count;
    }
    writeDayPeople(m_database, number, people);

    SqlQuery menuLine = m_database.query();
    menuLine.prepare(QStringLiteral("INSERT INTO JADLOSPISY (AN_NO,POSILEK,POZYCJA,ILOSC,DAY_NO,LP) "
                                    "VALUES (:AN_NO,:POSILEK,:POZYCJA,:ILOSC,:DAY_NO,:LP)"));
    // LP counts across all days. load orders by DAY_NO, POSILEK and LP, so within each meal the
    // lines come back in the order written.
    int lineNumber = 0;
    for (int day = 0; day < kAnalysisDays; ++day)
        for (const MenuLine &line : model.menu[day])
            menuLine.bind(QStringLiteral("AN_NO"), number)
                .bind(QStringLiteral("POSILEK"), line.meal)
                .bind(QStringLiteral("POZYCJA"), line.position)
                .bind(QStringLiteral("ILOSC"), line.amount)
                .bind(QStringLiteral("DAY_NO"), day + 1)
                .bind(QStringLiteral("LP"), ++lineNumber)
                .exec();
}

NormGroupArray AnalysisStorage::readNormGroups(Database &db, const QString &number, int kind)
{
    // Value-initialised, so any slot without a row stays empty with 0 people.
    NormGroupArray groups{};
    auto inRange = [](int day, int meal, int slot) {
        return day >= 0 && day < kAnalysisDays && meal >= 0 && meal < kAnalysisMeals && slot >= 0
               && slot < kNormGroupsPerMeal;
    };
    // Kind 3 reads only the count and the day into group 0 of meal 0, leaving normId, base and
    // label empty. A DZIEN outside 0..9 is skipped.
    if (kind == AnalysisKinds::kProphylactic) {
        SqlQuery norms = db.query();
        norms.prepare(QStringLiteral("SELECT PEOPLECOUNT, DZIEN FROM ANNORM WHERE AN_ID = :NR"))
            .bind(QStringLiteral("NR"), number)
            .exec();
        while (norms.next()) {
            const int day = norms.value(1).toInt();
            if (!inRange(day, 0, 0))
                continue;
            groups[day][0][0].peopleCount = norms.value(0).toInt();
        }
    } else {
        // Each slot is labelled as the norm picker labels it, from the table the norm was
        // picked from: the level-B table of its kind and base.
        const int normKind = kind == AnalysisKinds::kSick ? 2 : 1;
        const QString institute = NormChoice::table(normKind, NormChoice::kInstituteBase);
        const QString own = NormChoice::table(normKind, NormChoice::kOwnBase);
        SqlQuery norms = db.query();
        // Both norm tables are joined on NORMID. The slot's own BAZA then decides which of the two
        // seven-column blocks describes it.
        norms.prepare(QStringLiteral("SELECT a.DZIEN, a.POSILEK, a.INDEKS, a.PEOPLECOUNT, a.NORMID, a.SPECIAL, a.BAZA, "
                                     "i.IDENT, i.RODZAJ, i.WIEK, i.WAGA, i.WZROST, i.AKT, i.SK3, "
                                     "w.IDENT, w.RODZAJ, w.WIEK, w.WAGA, w.WZROST, w.AKT, w.SK3 "
                                     "FROM ANNORM a "
                                     "LEFT JOIN %1 i ON i.IDENT = a.NORMID "
                                     "LEFT JOIN %2 w ON w.IDENT = a.NORMID "
                                     "WHERE a.AN_ID = :NR")
                          .arg(institute, own))
            .bind(QStringLiteral("NR"), number)
            .exec();
        while (norms.next()) {
            const int day = norms.value(0).toInt();
            const int meal = norms.value(1).toInt();
            const int slot = norms.value(2).toInt();
            if (!inRange(day, meal, slot))
                continue;
            AnalysisModel::NormGroup &group = groups[day][meal][slot];
            group.peopleCount = norms.value(3).toInt();
            group.normId = norms.value(4).toInt();
            group.special = norms.value(5).toInt();
            group.baza = textOf(norms.value(6));
            // A base equal to NormChoice::kOwnBase after trimming reads the w columns 14..20. Any
            // other base, including an empty one, reads the i columns 7..13.
            const int first = group.baza.trimmed() == NormChoice::kOwnBase ? 14 : 7;
            group.label.clear();
            // A NULL IDENT means the chosen table no longer holds the norm, so the label stays
            // empty. normGroupName then names the slot by its number and base instead.
            if (!norms.value(first).isNull()) {
                auto text = [&](int offset) { return textOf(norms.value(first + offset)); };
                group.label = NormChoice::description(
                    PickedNorm{norms.value(first).toInt(), text(1), text(2), text(3), text(4), text(5), text(6), group.baza});
            }
        }
    }

    return groups;
}

std::optional<AnalysisModel> AnalysisStorage::load(const QString &number, int fallbackKind)
{
    // The newest stored version, whenever the shared transaction began.
    RowVersions::seeNewest(m_database);
    AnalysisModel model;
    model.number = number;
    model.loadedNumber = number;
    {
        const std::optional<StoredHeader> header = readHeader(m_database, number);
        if (!header)
            return std::nullopt;
        // The version is read only once the header exists. replaceRequest later uses it as the
        // held version when saving under the same number.
        model.loadedVersion = RowVersions::read(m_database, kHeaderRows, number);
        model.place = header->place;
        model.fromDate = header->fromDate;
        model.toDate = header->toDate;
        model.shares = header->shares;
        const int kind = AnalysisModel::kindFromText(header->kindText);
        // kindFromText gives kNone for unknown text, so the caller's fallbackKind decides then.
        model.kind = kind != AnalysisKinds::kNone ? kind : fallbackKind;

        const QVariant &multiply = header->multiply;
        // A NULL multiplier shows as empty text. Only the field of the kind is set, and the other
        // keeps its default "1".
        const QString multiplyText = multiply.isNull() ? QString() : AnalysisModel::formatGeneral(multiply.toDouble());
        if (model.kind == AnalysisKinds::kProphylactic) {
            model.normMultiplierProf = multiplyText;
        } else {
            model.normMultiplier = multiplyText;
            // The nursery option is inferred when the stored multiplier is exactly 0.75.
            model.nurseryChildren = !multiply.isNull() && multiply.toDouble() == 0.75;
        }
        // oneCourseDinner is not stored; it holds only when the shares read back exactly 31, 10,
        // 18, 10 and 31.
        model.oneCourseDinner = AnalysisModel::isOneCourseDinner(model.shares);
    }

    {
        // A row without its count reads as no people.
        const DayPeople people = readDayPeople(m_database, number, 0.0);
        for (int day = 0; day < kAnalysisDays; ++day)
            if (people[day])
                model.dayPeople[day] = AnalysisModel::formatPeople(*people[day]);
    }

    model.normGroups = readNormGroups(m_database, number, model.kind);
    if (model.kind == AnalysisKinds::kProphylactic) {
        // The people page is a view of these slots; filling it here keeps a save right
        // after the open from dropping the people rows.
        for (int day = 0; day < kAnalysisDays; ++day)
            model.dayPeopleProf[day] = QString::number(model.normGroups[day][0][0].peopleCount);
    }

    model.products = readProducts(m_database, number);

    {
        SqlQuery menu = m_database.query();
        // POSILEK groups the lines by meal within each day, whatever order they were written in.
        // The record number breaks ties between rows that have no LP.
        menu.prepare(QStringLiteral("SELECT DAY_NO, POSILEK, POZYCJA, ILOSC FROM JADLOSPISY WHERE AN_NO = :NR "
                                    "ORDER BY DAY_NO, POSILEK, LP, ")
                     + Schema::recordNumber())
            .bind(QStringLiteral("NR"), number)
            .exec();
        while (menu.next()) {
            const int day = menu.value(0).toInt();
            // A DAY_NO outside 1..10 is skipped, as for products and people.
            if (day < 1 || day > kAnalysisDays)
                continue;
            model.menu[day - 1] << MenuLine{menu.value(1).toInt(), textOf(menu.value(2)), textOf(menu.value(3))};
        }
    }
    return model;
}
