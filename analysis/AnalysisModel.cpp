/*
 * Holds the data of one analysis, plus the checks and derived figures the windows need before
 * saving or computing. headerProblem and entryProblem each return the first fault as a message, or
 * empty text when there is none. Their checks run in a fixed order and stop at the first fault.
 * menuPeople turns norm groups and meal shares into MenuPeople, counting only groups that
 * CountedSlots accepts. The uncounted and nobody-counted helpers then explain which people fell
 * out and why. The remaining functions convert kinds to and from their texts and format numbers.
 */
#include "analysis/AnalysisModel.h"

#include "analysis/AnalysisStorage.h"
#include "analysis/NormChoice.h"
#include "db/CatalogueRows.h"
#include "db/DocumentReplace.h"
#include "analysis/PeopleShares.h"
#include "analysis/PlaceStorage.h"
#include "analysis/StrToIntNoSpaces.h"
#include "db/Numbers.h"
#include "db/Schema.h"
#include "db/ShortList.h"


// Default day shares in percent, in kMealNames order: 25 + 10 + 30 + 10 + 25 = 100.
const MealShares AnalysisModel::kDefaultShares{QStringLiteral("25"), QStringLiteral("10"), QStringLiteral("30"),
                                               QStringLiteral("10"), QStringLiteral("25")};
// The one-course dinner drops dinner from 30 to 18 and raises the first breakfast and supper to 31
// each: 31 + 10 + 18 + 10 + 31 = 100.
const MealShares AnalysisModel::kOneCourseDinnerShares{QStringLiteral("31"), QStringLiteral("10"),
                                                       QStringLiteral("18"), QStringLiteral("10"),
                                                       QStringLiteral("31")};
const std::array<QString, kAnalysisMeals> AnalysisModel::kMealNames{
    QStringLiteral("I śniadanie"), QStringLiteral("II śniadanie"), QStringLiteral("obiad"),
    QStringLiteral("podwieczorek"), QStringLiteral("kolacja")};

namespace {

// The first people count of a norm group that the people edits would not take, as their
// message; empty when every group can be stored. An empty slot holds 0.
QString normGroupsProblem(int kind, const AnalysisModel::NormGroupArray &groups)
{
    // Walks the days, then the meals, then the groups of each meal slot.
    for (int day = 0; day < kAnalysisDays; ++day)
        for (const auto &meal : groups[day])
            for (const AnalysisModel::NormGroup &group : meal) {
                if (!group.isFilled())
                    continue;
                // The stored integer is turned back into text, so the same parsers as the people
                // edits judge it.
                const QString count = QString::number(group.peopleCount);
                // Prophylactic groups must also pass the day-people check; the message shows the
                // zero-based day plus one.
                if (kind == AnalysisKinds::kProphylactic && !PeopleShares::dayPeople(count))
                    return AnalysisModel::peopleProblem(day, count);
                const QString problem = PeopleShares::checkGroupPeople(count).problem;
                if (!problem.isEmpty())
                    return problem;
            }
    return QString();
}

} // namespace

AnalysisModel::AnalysisModel()
{
    // Every day starts with the count "0" in both lists, so entryProblem finds a parseable count
    // even on untouched days.
    dayPeople.fill(QStringLiteral("0"));
    dayPeopleProf.fill(QStringLiteral("0"));
}

void AnalysisModel::clearNormGroups()
{
    // Value-initialising replaces every slot with a default group.
    normGroups = NormGroupArray{};
}

QString AnalysisModel::headerProblem() const
{
    // Number and place come first; the multiplier is checked only once they pass.
    const QString placeProblem = numberAndPlaceProblem(number, place);
    if (!placeProblem.isEmpty())
        return placeProblem;
    // The multiplier of the analysis's own kind; a zero written with decimals is zero too.
    const QString multiplier = multiplierText();
    const std::optional<double> value = Numbers::parseDecimal(multiplier);
    // Empty text and "0" are caught as text, and so is any parsed value of zero or below. Text
    // that does not parse passes here and is reported by entryProblem.
    if (multiplier.isEmpty() || multiplier == QLatin1String("0") || (value && *value <= 0.0))
        return QStringLiteral("Musisz podać większy od zera mnożnik norm.");
    // Only a parsed value is range-checked.
    if (value && !Numbers::inRange(*value, Numbers::kMaxAmount))
        return QStringLiteral("Mnożnik normy: %1").arg(Numbers::amountOutOfRange(multiplier));
    return QString();
}

QString AnalysisModel::numberAndPlaceProblem(const QString &number, const Place &place)
{
    // Each check returns at once, so the message names the first missing field in the order
    // number, name, postal code, address, town.
    if (number.isEmpty())
        return QStringLiteral("Musisz podać numer analizy.");
    // Checked before the save reads the stored analysis of the number.
    const QString numberFault =
        DocumentReplace::numberProblem(AnalysisStorage::kHeaderRows, number, QStringLiteral("Numer analizy"));
    if (!numberFault.isEmpty())
        return numberFault;
    if (place.name.isEmpty())
        return QStringLiteral("Musisz podać nazwę placówki.");
    // Blanks and the hyphen alone are the mask's empty code.
    if (QString(place.zipCode).remove(QLatin1Char('-')).trimmed().isEmpty())
        return QStringLiteral("Musisz podać kod pocztowy.");
    if (place.address.isEmpty())
        return QStringLiteral("Musisz podać adres placówki.");
    if (place.city.isEmpty())
        return QStringLiteral("Musisz podać miejscowość.");
    // Once all four fields are present, PlaceStorage judges their texts.
    return PlaceStorage::textProblem(place);
}

QString AnalysisModel::peopleProblem(int day, const QString &people)
{
    // day is zero-based: day 0 is shown as "dniu 1".
    return QStringLiteral("Niepoprawna liczba osób w dniu %1: „%2”.").arg(day + 1).arg(people);
}

QString AnalysisModel::quantityProblem(int day, const DayProductRow &row)
{
    return QStringLiteral("Niepoprawna ilość produktu „%1” w dniu %2: „%3”.").arg(row.name).arg(day + 1).arg(row.quantity);
}

QString AnalysisModel::entryProblem() const
{
    // Kinds outside kHealthy..kProphylactic stop the check before anything else.
    if (kind < AnalysisKinds::kHealthy || kind > AnalysisKinds::kProphylactic)
        return QStringLiteral("Nieznany rodzaj analizy.");
    // The shares weigh the day's meals: each from 0 to 100 %, together the whole day.
    const QString share = PeopleShares::sharesSumProblem(shares);
    if (!share.isEmpty())
        return share;
    // Only whether the multiplier parses is checked here; zero and range belong to headerProblem.
    if (!Numbers::parseDecimal(multiplierText()))
        return QStringLiteral("Niepoprawny mnożnik normy: „%1”.").arg(multiplierText());
    for (int day = 0; day < kAnalysisDays; ++day) {
        // The prophylactic meal keeps its people in dayPeopleProf; the other kinds use dayPeople.
        const QString &people = kind == AnalysisKinds::kProphylactic ? dayPeopleProf[day] : dayPeople[day];
        bool stored = false;
        if (kind == AnalysisKinds::kProphylactic) {
            // A count of people, as the people edits take it.
            const std::optional<int> count = tryStrToIntNoSpaces(people);
            // A negative count, or one above kMaxPeopleCount, fails.
            stored = count && *count >= 0 && *count <= PeopleShares::kMaxPeopleCount;
        } else {
            // Other kinds take decimal counts. A parsed value out of range gets its own message,
            // and text that does not parse falls through to peopleProblem.
            const std::optional<double> count = Numbers::parseDecimal(people);
            if (count && !Numbers::inRange(*count, Numbers::kMaxAmount))
                return QStringLiteral("Liczba osób w dniu %1: %2").arg(day + 1).arg(Numbers::amountOutOfRange(people));
            stored = count.has_value();
        }
        if (!stored)
            return peopleProblem(day, people);
    }
    const QString groups = normGroupsProblem(kind, normGroups);
    if (!groups.isEmpty())
        return groups;
    // Products are checked last, after the people and the norm groups.
    return productsProblem(products);
}

QString AnalysisModel::productsProblem(const std::array<QList<DayProductRow>, kAnalysisDays> &products)
{
    // The longest allowed product name is the width of ANPROD.PRODUCT.
    const int nameLength = Schema::textLength(QStringLiteral("ANPROD"), QStringLiteral("PRODUCT"));
    for (int day = 0; day < kAnalysisDays; ++day)
        for (const DayProductRow &row : products[day]) {
            // An empty quantity is allowed. A filled one must parse as a decimal and then also
            // pass parseGrams.
            if (!row.quantity.isEmpty() && !Numbers::parseDecimal(row.quantity))
                return quantityProblem(day, row);
            if (!row.quantity.isEmpty() && !Numbers::parseGrams(row.quantity))
                return QStringLiteral("Ilość produktu „%1” w dniu %2: %3").arg(row.name).arg(day + 1)
                    .arg(Numbers::gramsOutOfRange(row.quantity));
            // The name's QString length is compared with the column width.
            if (row.name.size() > nameLength)
                return QStringLiteral("Nazwa produktu „%1” w dniu %2 jest za długa: może mieć najwyżej %3.")
                    .arg(row.name)
                    .arg(day + 1)
                    .arg(Numbers::characters(nameLength));
        }
    return QString();
}

QString AnalysisModel::kindTitle(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("Analiza dla osób zdrowych");
    case 2: return QStringLiteral("Analiza dla osób chorych");
    case 3: return QStringLiteral("Posiłek profilaktyczny");
    // Any other value gives an empty title.
    default: return QString();
    }
}

QString AnalysisModel::kindText(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("Dla osób zdrowych");
    case 2: return QStringLiteral("Dla osób chorych");
    case 3: return QStringLiteral("Posiłek profilaktyczny");
    default: return QString();
    }
}

int AnalysisModel::kindFromText(const QString &text)
{
    // Each kind's text is compared in turn; a text matching none gives kNone.
    for (int kind = AnalysisKinds::kHealthy; kind <= AnalysisKinds::kProphylactic; ++kind)
        if (text == kindText(kind))
            return kind;
    return AnalysisKinds::kNone;
}

std::optional<MenuPeople> AnalysisModel::menuPeople(int kind, const NormGroupArray &groups, const MealShares &shares,
                                                   const CountedSlots &counted)
{
    // Each share in percent becomes a fraction: "25" gives 0.25 and "0" gives 0.
    std::array<double, kAnalysisMeals> fractions{};
    for (int meal = 0; meal < kAnalysisMeals; ++meal) {
        const std::optional<double> share = Numbers::parseDecimal(shares[meal]);
        // A single unparseable share makes the whole figure unavailable.
        if (!share)
            return std::nullopt;
        fractions[meal] = *share * 0.01;
    }
    QList<MenuPeople::Slot> slotPeople;
    for (int day = 0; day < kAnalysisDays; ++day)
        for (int meal = 0; meal < kAnalysisMeals; ++meal)
            for (const NormGroup &group : groups[day][meal])
                if (group.isFilled() && counted.counts(group.normId, group.baza))
                    slotPeople << MenuPeople::Slot{day + 1, meal, double(group.peopleCount)};
    return MenuPeople::fromSlots(slotPeople, fractions, kind == AnalysisKinds::kProphylactic);
}

std::optional<double> AnalysisModel::dayAveragePeople(const NormGroupArray &groups, int day, const MealShares &shares,
                                                      const CountedSlots &counted)
{
    // Always computed as the healthy kind, whatever the analysis's own kind, and read at the
    // whole-day code of day + 1.
    const std::optional<MenuPeople> people = menuPeople(AnalysisKinds::kHealthy, groups, shares, counted);
    if (!people)
        return std::nullopt;
    return people->of(day + 1, MealCodes::kWholeDay);
}

QStringList AnalysisModel::uncountedSlots(int kind, const NormGroupArray &groups, const CountedSlots &counted)
{
    QStringList lines;
    for (int day = 0; day < kAnalysisDays; ++day)
        for (int meal = 0; meal < kAnalysisMeals; ++meal)
            for (const NormGroup &group : groups[day][meal]) {
                // Lists only the filled groups that counted rejects, one line each, duplicates
                // included.
                if (!group.isFilled() || counted.counts(group.normId, group.baza))
                    continue;
                // The prophylactic meal keeps its people in one slot of the day.
                const QString where = kind == AnalysisKinds::kProphylactic
                                          ? QStringLiteral("Dzień %1").arg(day + 1)
                                          : QStringLiteral("Dzień %1, %2").arg(day + 1).arg(kMealNames[meal]);
                // Without a label the line reads like "Dzień 2, obiad, osób: 5". With a label a
                // colon and the quoted label follow the meal.
                const QString norm = group.label.isEmpty() ? QString() : QStringLiteral(": „%1”").arg(group.label);
                lines << QStringLiteral("%1%2, osób: %3").arg(where, norm).arg(group.peopleCount);
            }
    return lines;
}

QString AnalysisModel::uncountedSlotsMessage(const QStringList &lines)
{
    if (lines.isEmpty())
        return QString();
    return QStringLiteral("Analiza nie liczy tych osób, bo ich grupy norm nie ma w tabeli norm (np. po imporcie "
                          "norm):\n%1")
        .arg(CatalogueRows::listed(lines));
}

QString AnalysisModel::normGroupName(const NormGroup &group)
{
    // The label in words is preferred; without one, the group is named by its id and trimmed base.
    if (!group.label.trimmed().isEmpty())
        return NormChoice::descriptionInWords(group.label);
    return QStringLiteral("grupa nr %1, baza %2").arg(group.normId).arg(group.baza.trimmed());
}

QStringList AnalysisModel::uncountedGroups(const QList<NormGroup> &groups, const CountedSlots &counted)
{
    QStringList names;
    for (const NormGroup &group : groups)
        if (group.isFilled() && !counted.counts(group.normId, group.baza) && !names.contains(normGroupName(group)))
            names << normGroupName(group);
    return names;
}

QString AnalysisModel::missingGroupsCause(int kind, const QStringList &groupNames)
{
    if (groupNames.isEmpty())
        return QString();
    // The prophylactic kind names no groups.
    if (kind == AnalysisKinds::kProphylactic)
        return QStringLiteral("Normy posiłku profilaktycznego nie ma w tabeli norm (np. po imporcie norm).");
    return QStringLiteral("Grup norm tej analizy nie ma w tabelach norm (np. po imporcie norm): „%1”.\n"
                          "Wybierz tym osobom normy na nowo w zakładce „Osoby/normy”.")
        .arg(ShortList::joined(groupNames, CatalogueRows::kListedNames, QStringLiteral("”, „")));
}

QString AnalysisModel::nobodyCountedProblem(int kind, const NormGroupArray &groups, const MealShares &shares,
                                            const CountedSlots &counted)
{
    const std::optional<MenuPeople> people = menuPeople(kind, groups, shares, counted);
    // Unparseable shares give no message here; entryProblem reports them.
    if (!people)
        return QString();
    // Sums the people of every day; any positive total means someone is counted.
    double wholeMenu = 0.0;
    for (const auto &[day, dayPeople] : people->days)
        wholeMenu += dayPeople;
    if (wholeMenu > 0.0)
        return QString();

    const bool prophylactic = kind == AnalysisKinds::kProphylactic;
    const QString peoplePage = prophylactic ? QStringLiteral("Osoby") : QStringLiteral("Osoby/normy");
    QStringList causes;
    QList<NormGroup> slotList;
    // Flattens all days and meals into one list, so each missing group is named only once.
    for (const auto &day : groups)
        for (const auto &meal : day)
            slotList.append(QList<NormGroup>(meal.begin(), meal.end()));
    const QString missing = missingGroupsCause(kind, uncountedGroups(slotList, counted));
    if (!missing.isEmpty())
        causes << missing;
    if (people->onlyAtZeroShareMeals(AnalysisRange{}))
        causes << QStringLiteral("Osoby tej analizy jedzą tylko posiłki o udziale 0%, więc nie ma kogo liczyć.\n"
                                 "Nadaj tym posiłkom udział albo przypisz osoby do innych posiłków w zakładce „%1”.")
                      .arg(peoplePage);
    // When no other cause is found, the message says no people were assigned.
    if (causes.isEmpty())
        causes << QStringLiteral("W tej analizie nie przypisano osób (zakładka „%1”).").arg(peoplePage);
    // Several causes are shown one per line.
    return causes.join(QLatin1Char('\n'));
}

std::optional<double> AnalysisModel::sharesSum(const MealShares &shares)
{
    double sum = 0.0;
    for (const QString &text : shares) {
        const std::optional<double> share = Numbers::parseDecimal(text);
        if (!share)
            return std::nullopt;
        sum += *share;
    }
    return sum;
}

bool AnalysisModel::isOneCourseDinner(const MealShares &shares)
{
    for (int meal = 0; meal < kAnalysisMeals; ++meal) {
        const std::optional<double> share = Numbers::parseDecimal(shares[meal]);
        // Each parsed share is compared exactly with its one-course value. One mismatch or one
        // unparseable share is enough to fail.
        if (!share || *share != kOneCourseDinnerShares[meal].toDouble())
            return false;
    }
    return true;
}

bool AnalysisModel::isDayFilled(const NormGroupArray &groups, int day)
{
    for (int meal = 0; meal < kAnalysisMeals; ++meal)
        if (groups[day][meal][0].peopleCount != 0)
            return true;
    return false;
}

QString AnalysisModel::formatPeople(double people)
{
    return Numbers::formatDecimal2(people);
}

QString AnalysisModel::formatGeneral(double value)
{
    return Numbers::formatDecimal(value, 'g', 15);
}
