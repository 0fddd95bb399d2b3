#pragma once
// Storage of an analysis with norms: the header in ANALYSIS (an institution typed rather
// than chosen becomes a row of PLACES), one ANNORM row per filled norm slot, one ANPROD row
// per product row, one ANPEOPLE row per day with people and the menu lines in JADLOSPISY,
// all keyed by the analysis number. A save replaces every stored row of the number in one
// transaction.

#include "analysis/AnalysisModel.h"
#include "analysis/DocumentReplace.h"
#include "db/RowVersions.h"

#include <QVariant>
#include <functional>
#include <optional>

class Database;

class AnalysisStorage {
public:
    enum class SaveResult {
        Saved,
        Refused,           // a header fault or an entry that is not a number; lastTry().message says it
        Declined,          // the user would not replace the stored analysis of that number
        Failed,            // the database refused; rolled back, lastTry().message says why
        NeedsConfirmation, // nothing written: lastTry().question must be answered "Tak" first
    };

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
    SaveResult save(const AnalysisModel &model);
    // What the last save did: its message, its question.
    const DocumentReplace::Result &lastTry() const { return m_lastTry; }
    // The user answered "Tak" to the question of the last save: the next save replaces the
    // stored version the question was about, and only that one.
    void confirm() { m_confirmedVersion = m_lastTry.questionVersion; }
    // The version the last successful save stored (the next save's loadedVersion).
    qint64 savedVersion() const { return m_savedVersion; }
    // The institution the last successful save stored the analysis with: the chosen one, or
    // the one its typed texts were found or added as.
    int savedPlaceId() const { return m_savedPlaceId; }

    // The header rows of an analysis, with or without norms.
    static constexpr RowVersions::HeaderRows kHeaderRows{"ANALYSIS", "AN_NUMBER"};

    // The stored analysis of that number, or nothing when it has no header row. A kind text
    // that names none of the three kinds leaves the kind at fallbackKind. Throws DbError.
    std::optional<AnalysisModel> load(const QString &number, int fallbackKind = 0);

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
    // With a problem refuses ("Błąd"). Otherwise needs a confirmation before a number stored
    // by another analysis is replaced (not the loaded one), or the loaded one when it is no
    // longer loadedVersion, then deletes every row of the number and runs write in one
    // transaction, committed once (DocumentReplace). On a database failure the stored rows
    // stay as they were. confirmedVersion: the stored version the user agreed to replace.
    static DocumentReplace::Result replaceRows(Database &db, const QString &problem, const QString &number,
                                               const QString &loadedNumber, qint64 loadedVersion,
                                               qint64 confirmedVersion, const std::function<void()> &write);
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
    qint64 m_savedVersion = 0;
    int m_savedPlaceId = 0;
    DocumentReplace::Result m_lastTry;
    qint64 m_confirmedVersion = 0;
};
