/*
 * Checks the five meal shares and the typed people counts of an analysis with norms, and builds
 * the messages the windows show. sharesSumProblem runs its checks in order (each share is a
 * number, each is within 0..kMaxPercent, and the sum is 100) and returns the first failure. The
 * people checks return either a count or a reason.
 */
#include "analysis/PeopleShares.h"

#include "db/Numbers.h"

#include <QtMath>

namespace PeopleShares {

QString shareNotANumber(const MealShares &shares)
{
    for (int meal = 0; meal < kAnalysisMeals; ++meal)
        if (!Numbers::parseDecimal(shares[meal]))
            return QStringLiteral("Niepoprawny procent całodziennego wyżywienia (%1): „%2”.")
                .arg(AnalysisModel::kMealNames[meal], shares[meal]);
    return QString();
}

QString sharesSumProblem(const MealShares &shares)
{
    const QString notANumber = shareNotANumber(shares);
    if (!notANumber.isEmpty())
        return notANumber;
    // A negative share could make the others add up to more than the whole day.
    for (int meal = 0; meal < kAnalysisMeals; ++meal)
        if (!Numbers::parseInRange(shares[meal], Numbers::kMaxPercent))
            return QStringLiteral("Procent całodziennego wyżywienia (%1): %2")
                .arg(AnalysisModel::kMealNames[meal], Numbers::outOfRange(shares[meal], Numbers::kMaxPercent));
    return sharesAddUpTo100(shares) ? QString() : sharesSumMessage();
}

bool sharesAddUpTo100(const MealShares &shares)
{
    const std::optional<double> sum = AnalysisModel::sharesSum(shares);
    // For 33,3 + 33,3 + 33,4 the binary sum falls a hair under 100; times 100 it is just under
    // 10000, and qRound64 makes it 10000. A sum that cannot be formed fails.
    return sum && qRound64(*sum * 100.0) == 10000;
}

QString sharesSumMessage()
{
    return QStringLiteral("Niezgodność w polach Procent całodziennego wyżywienia, suma musi być równa 100.");
}

QString previousDayMessage(int dayNumber)
{
    // The ordinals of days 1..9; the last one keeps the program's own spelling.
    static const char *const ordinals[] = {"pierwszy", "drugi", "trzeci",  "czwarty", "piąty",
                                           "szósty",   "siódmy", "ósmy", "dziewiąty"};
    if (dayNumber < 2 || dayNumber > kAnalysisDays)
        return QString();
    // Day 2 uses ordinals[0] "pierwszy" and day 10 uses ordinals[8]; a day outside
    // 2..kAnalysisDays gives an empty text.
    return QStringLiteral("Musisz wypełnić najpierw %1 dzień.").arg(QString::fromUtf8(ordinals[dayNumber - 2]));
}

PeopleCount checkGroupPeople(const QString &text)
{
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return {std::nullopt, QStringLiteral("Liczba osób może zawierać tylko cyfry.")};
    // Leading zeros are allowed ("007" is 7); what is left is at most a few digits long.
    QString digits = text;
    // "000" becomes "0" and then fails the zero check; "0000123456" becomes "123456", which passes
    // the length check and fails the limit.
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    // Ten or more significant digits may not fit an int, so such text is refused as too large
    // before it is parsed.
    if (digits.size() > 9)
        return {std::nullopt, QStringLiteral("Liczba osób nie może być większa niż %1.").arg(kMaxPeopleCount)};
    const std::optional<int> count = Numbers::parseDigits(digits);
    if (!count || *count <= 0)
        return {std::nullopt, QStringLiteral("Musisz podać liczbę osób większą od zera.")};
    if (*count > kMaxPeopleCount)
        return {std::nullopt, QStringLiteral("Liczba osób nie może być większa niż %1.").arg(kMaxPeopleCount)};
    return {count, QString()};
}

std::optional<int> dayPeople(const QString &text)
{
    // A blank edit means no people on that day; it is not a refusal.
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<int> people = Numbers::parseDigits(text);
    if (!people || *people > kMaxPeopleCount)
        return std::nullopt;
    return people;
}

} // namespace PeopleShares
