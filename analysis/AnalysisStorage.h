#pragma once
// Storage of an analysis with norms: the header in ANALYSIS (an institution typed rather
// than chosen becomes a row of PLACES), one ANNORM row per filled norm slot, one ANPROD row
// per product row, one ANPEOPLE row per day with people and the menu lines in JADLOSPISY,
// all keyed by the analysis number. A save replaces every stored row of the number in one
// transaction.

#include "analysis/AnalysisModel.h"
#include "db/DocumentReplace.h"
#include "db/RowVersions.h"

#include <QVariant>
#include <functional>
#include <optional>

class Database;

// A save's Refused: a header fault or an entry that is not a number; Declined: the user would
// not replace the stored analysis of that number. lastTry(), confirm() and savedVersion() (the
// next save's loadedVersion) come with DocumentReplace::Tries.
class AnalysisStorage : public DocumentReplace::Tries {
public:
    explicit AnalysisStorage(Database &db)
        : m_database(db)
    {
    }

    // Checks the header and every entry first (a fault refuses, with the caption "Błąd");
    // needs a confirmation before it replaces a stored analysis unless the number is the one
    // the analysis was opened with, and too when another workstation has saved that one since
    // it was opened or last saved (model.loadedVersion); then deletes and writes in one
    // transaction and commits once. Whatever goes wrong, the stored analysis stays exactly as it was. Asks and
    // shows nothing: DocumentSave::run does.
    DocumentReplace::Outcome save(const AnalysisModel &model);
    // The institution the last successful save stored the analysis with: the chosen one, or
    // the one its typed texts were found or added as.
    int savedPlaceId() const { return m_savedPlaceId; }

    // The header rows of an analysis, with or without norms.
    static constexpr RowVersions::HeaderRows kHeaderRows{"ANALYSIS", "AN_NUMBER"};

    // The stored analysis of that number, or nothing when it has no header row. A kind text
    // that names none of the three kinds leaves the kind at fallbackKind. Throws DbError.
    std::optional<AnalysisModel> load(const QString &number, int fallbackKind = 0);

    // The norm-group slots stored with the analysis of that number and kind, each labelled as
    // the norm picker labels it while the level-B norm tables hold its norm (the prophylactic
    // meal's slots: their people only). Throws DbError.
    static NormGroupArray readNormGroups(Database &db, const QString &number, int kind);

    // How many header rows carry the number.
    int headerCount(const QString &number);
    // What opening a number of more than one header row says (an older database's
    // analyses saved under one number at once): load() reads them as one.
    static QString heldTwiceMessage(const QString &number);

    // Deletes every row of the analysis of that number (header, norms, people, products,
    // menu) in the shared transaction, without committing.
    static void deleteRows(Database &db, const QString &number);

    // Stored dates are written "yyyy/MM/dd" and read with "/", "-" or "." between the parts.
    static QString formatStoredDate(const QDate &date);
    static QDate parseStoredDate(const QString &text);
    // Whether a date can be written so that it reads back: a valid date of the years 1 to 9999.
    static bool isStorableDate(const QDate &date);

    // Parts shared with the analysis without norms.
    // Why the dates cannot be stored (one of them is not a storable date, or the menu ends
    // before it begins); empty when they can.
    static QString datesProblem(const QDate &fromDate, const QDate &toDate);
    using DayProducts = std::array<QList<DayProductRow>, kAnalysisDays>;
    // The first fault of an analysis, with or without norms, that stops its save: of the
    // header, of an entry, of the dates; empty when it can be stored.
    template <typename Model>
    static QString saveProblem(const Model &model)
    {
        QString problem = model.headerProblem();
        if (problem.isEmpty())
            problem = model.entryProblem();
        if (problem.isEmpty())
            problem = datesProblem(model.fromDate, model.toDate);
        return problem;
    }
    // What replacing the stored analysis of number asks (DocumentReplace): a number stored by
    // another analysis (not the loaded one) is asked about, and so is the loaded one when it
    // is no longer loadedVersion.
    static DocumentReplace::Request replaceRequest(const QString &number, const QString &loadedNumber,
                                                   qint64 loadedVersion);
    // The fractions of the day of the five shares (checked to be numbers) and their sum.
    static std::array<double, kAnalysisMeals> shareFractions(const MealShares &shares, double *weight);
    static void writeProducts(Database &db, const QString &number, const DayProducts &products);
    static DayProducts readProducts(Database &db, const QString &number);
    // The people of each day in ANPEOPLE, a row per day that has a count. A row that holds
    // no count reads as nullCount (nothing: as no row); of several rows of a day the last counts.
    using DayPeople = std::array<std::optional<double>, kAnalysisDays>;
    static void writeDayPeople(Database &db, const QString &number, const DayPeople &people);
    static DayPeople readDayPeople(Database &db, const QString &number, std::optional<double> nullCount = std::nullopt);
    // The name, address, town and postal code of the institution place.id; left empty when it is gone.
    static void readPlace(Database &db, Place &place);
    // A stored date of the analysis number; throws DbError when it is not a date.
    static QDate storedDate(const QVariant &value, const QString &number);

    // The header row of the analysis number, with the institution's name and address;
    // nothing when there is none. Throws DbError, also for a stored date that is no date.
    struct StoredHeader {
        Place place;
        QDate fromDate;
        QDate toDate;
        MealShares shares; // percent of the day, as the share edits show them
        QVariant multiply; // MULTIPLY
        QVariant kindProd; // KIND_PROD
        QString kindText;  // RODZAJ, trimmed
    };
    static std::optional<StoredHeader> readHeader(Database &db, const QString &number);
    // What of the header row decides who the analysis counts, whatever its dates hold;
    // nothing when there is none. Throws DbError.
    struct PeopleHeader {
        QString kindText;  // RODZAJ, trimmed
        MealShares shares; // as in StoredHeader
    };
    static std::optional<PeopleHeader> readPeopleHeader(Database &db, const QString &number);

    // What one row of ANALYSIS holds, as written. MULTIPLY belongs to an analysis with
    // norms and KIND_PROD to one without; the other is stored NULL.
    struct HeaderRow {
        QString number;     // AN_NUMBER
        int placeId = 0;    // PLACE_ID
        QDate fromDate;     // FROMD
        QDate toDate;       // TOD
        QString kindMenu;   // KIND_MENU
        QString kindText;   // RODZAJ
        MealShares shares;  // WEIGHT and WS1..WK, as fractions of the day
        std::optional<double> multiply;
        std::optional<int> kindProd;
    };
    static void writeHeader(Database &db, const HeaderRow &row);

private:
    void writeRows(const AnalysisModel &model);

    Database &m_database;
    int m_savedPlaceId = 0;
};
