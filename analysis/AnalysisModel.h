#pragma once
// An analysis with norms (kinds 1, 2 and 3) as plain data: what the analysis window shows,
// what storage writes and reads, and what the engine takes. The texts are kept as the user
// typed them (decimal comma); entryProblem() says whether they can be stored.

#include "analysis/CountedSlots.h"
#include "analysis/MenuPeople.h"
#include "analysis/Place.h"
#include "catalogues/DayProductRow.h"
#include "db/MenuWorkTables.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

constexpr int kNormGroupsPerMeal = 10;

using MealShares = std::array<QString, kAnalysisMeals>;

// The kinds of analysis as AnalysisModel::kind and its stored kind hold them (1..3), and as
// the main window's kind holds them, which names the windows of a recipe card and of an
// analysis without norms too.
namespace AnalysisKinds {
constexpr int kNone = 0;
constexpr int kHealthy = 1;
constexpr int kSick = 2;
constexpr int kProphylactic = 3;
constexpr int kRecipe = 4;
constexpr int kWithoutNorms = 5;
} // namespace AnalysisKinds

struct AnalysisModel {
    // Persons and norm of one norm group of one meal of one day.
    struct NormGroup {
        int normId = 0;      // IDENT of the norm group in its norm tables; 0 = none
        int special = 0;     // stored as ANNORM.SPECIAL; 0 in every group the program fills
        int peopleCount = 0; // 0 = empty slot
        QString label;       // description of the norm
        QString baza;        // NormBase "I" or "W"; empty for an empty slot

        bool isFilled() const { return peopleCount != 0; }
        friend bool operator==(const NormGroup &, const NormGroup &) = default;
    };
    // [day 0..9][meal 0..4][group 0..9]
    using NormGroupArray =
        std::array<std::array<std::array<NormGroup, kNormGroupsPerMeal>, kAnalysisMeals>, kAnalysisDays>;

    int kind = 0;         // AnalysisKinds: healthy people, sick people, prophylactic meal
    QString number;       // the analysis number, key of every stored row
    QString loadedNumber; // the number it was opened with; empty for a new analysis
    // The version of the stored analysis of loadedNumber that this one was opened or last
    // saved as (RowVersions); 0 when it did not come from storage.
    qint64 loadedVersion = 0;
    Place place;          // the chosen institution (id), or typed texts (id 0) stored as one on save
    QDate fromDate;
    QDate toDate;
    MealShares shares = kDefaultShares; // percent of the day: I śniadanie .. kolacja
    QString normMultiplier = QStringLiteral("1");     // kinds 1 and 2
    QString normMultiplierProf = QStringLiteral("1"); // kind 3
    bool nurseryChildren = false; // "Dzieci w żłobku i przedszkolu"
    bool oneCourseDinner = false; // "Obiad jednodaniowy"
    NormGroupArray normGroups{};
    // People of each day: kinds 1 and 2 the computed averages as shown ("12,50"); kind 3
    // keeps the same captions from storage, and its typed counts in dayPeopleProf.
    std::array<QString, kAnalysisDays> dayPeople;
    std::array<QString, kAnalysisDays> dayPeopleProf;
    std::array<QList<DayProductRow>, kAnalysisDays> products;
    std::array<QList<MenuLine>, kAnalysisDays> menu;

    AnalysisModel();
    friend bool operator==(const AnalysisModel &, const AnalysisModel &) = default;

    // The multiplier of this kind.
    QString multiplierText() const { return kind == AnalysisKinds::kProphylactic ? normMultiplierProf : normMultiplier; }
    void clearNormGroups();

    // The first header fault as the message the user sees; empty when the header may be stored.
    QString headerProblem() const;
    // The number and institution part of the header check, shared with the analysis without norms.
    static QString numberAndPlaceProblem(const QString &number, const Place &place);
    // The refusals of a people count and of a product quantity that are not numbers.
    static QString peopleProblem(int day, const QString &people);
    static QString quantityProblem(int day, const DayProductRow &row);
    // The first entry that cannot be stored: shares that are not numbers from 0 to 100
    // adding up to 100, a multiplier or quantity that is not a number, a people count the
    // people edits would not take; empty when everything can be stored.
    QString entryProblem() const;
    // The first product row that cannot be stored: grams that are not a number from 0 to
    // Numbers::kMaxGrams, or a name longer than its column. Shared with the analysis
    // without norms.
    static QString productsProblem(const std::array<QList<DayProductRow>, kAnalysisDays> &products);

    static const MealShares kDefaultShares;        // 25, 10, 30, 10, 25
    static const MealShares kOneCourseDinnerShares; // 31, 10, 18, 10, 31
    static const std::array<QString, kAnalysisMeals> kMealNames;

    // "Analiza dla osób zdrowych" ... : the window's heading for a kind.
    static QString kindTitle(int kind);
    // ANALYSIS.RODZAJ of a kind, and back (0 for any other text).
    static QString kindText(int kind);
    static int kindFromText(const QString &text);

    // Who eats each meal of each day: MenuPeople::fromSlots over the filled norm groups that
    // the analysis counts, as the printouts count a saved analysis; nothing when a share is
    // not a number.
    static std::optional<MenuPeople> menuPeople(int kind, const NormGroupArray &groups, const MealShares &shares,
                                                const CountedSlots &counted);
    // Average persons of day 0..9 of a kind 1 or 2, each meal weighted by its share;
    // nothing when a share is not a number.
    static std::optional<double> dayAveragePeople(const NormGroupArray &groups, int day, const MealShares &shares,
                                                  const CountedSlots &counted);
    // The filled norm groups the analysis does not count, one line each ("Dzień 1, obiad:
    // „Dzieci,4-6 lat,…”, osób: 5"), by day, meal and group.
    static QStringList uncountedSlots(int kind, const NormGroupArray &groups, const CountedSlots &counted);
    // What the window tells of those lines: the first ones and how many more; empty without any.
    static QString uncountedSlotsMessage(const QStringList &lines);
    // A norm group as the user knows it: its norm in words, or its number and base when the
    // norm tables no longer describe it.
    static QString normGroupName(const NormGroup &group);
    // The filled norm groups of the list that the analysis does not count, each named once
    // (normGroupName), in the list's order.
    static QStringList uncountedGroups(const QList<NormGroup> &groups, const CountedSlots &counted);
    // The cause that the norm tables lack the norm groups named (their people are counted by
    // nobody), and where to choose them anew: the first names and how many more; empty for
    // none. Every refusal for want of counted people names them with it.
    static QString missingGroupsCause(int kind, const QStringList &groupNames);
    // Why the analysis has nobody its figures can be divided by (the people of its whole menu
    // add up to 0): its norm groups missing from the norm tables, naming them; its people only
    // at meals of share 0; no people at all. Empty when somebody is counted, or when a share is
    // not a number (the save refuses those).
    static QString nobodyCountedProblem(int kind, const NormGroupArray &groups, const MealShares &shares,
                                        const CountedSlots &counted);
    // The sum of the five shares; nothing when one is not a number.
    static std::optional<double> sharesSum(const MealShares &shares);
    // True when the five shares are exactly those of the one-course dinner.
    static bool isOneCourseDinner(const MealShares &shares);
    // A day counts as filled when group 0 of one of its meals has persons.
    static bool isDayFilled(const NormGroupArray &groups, int day);

    // Numbers as the window shows them: two decimals ("12,50"), and the shortest form ("25", "0,75").
    static QString formatPeople(double people);
    static QString formatGeneral(double value);
};

using NormGroupArray = AnalysisModel::NormGroupArray;
