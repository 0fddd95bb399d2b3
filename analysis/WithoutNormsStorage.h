#pragma once
// Storage of an analysis without norms: the header in ANALYSIS (RODZAJ and KIND_MENU
// "Analiza bez norm"; a typed institution kept in PLACES as AnalysisStorage does), one
// ANPROD row per product row and one ANPEOPLE row per day with a people count, all keyed by
// the analysis number. It has no norm rows and no menu lines. A save replaces every stored
// row of the number in one transaction.

#include "analysis/AnalysisStorage.h"
#include "analysis/WithoutNormsModel.h"

#include <optional>

class Database;

// lastTry(), confirm() and savedVersion() (the next save's loadedVersion) come with
// DocumentReplace::Tries.
class WithoutNormsStorage : public DocumentReplace::Tries {
public:
    explicit WithoutNormsStorage(Database &db)
        : m_database(db)
    {
    }

    // Checks the header and every entry first (a fault refuses, with the caption "Błąd");
    // needs a confirmation before it replaces a stored analysis, with or without norms,
    // unless the number is the one the analysis was opened with, and too when another
    // workstation has saved that one since it was opened or last saved (model.loadedVersion);
    // then deletes and writes in one transaction and commits once. Whatever goes wrong, what
    // was stored stays as it was. Asks and shows nothing: DocumentSave::run does.
    DocumentReplace::Outcome save(const WithoutNormsModel &model);
    // The institution the last successful save stored the analysis with (as AnalysisStorage).
    int savedPlaceId() const { return m_savedPlaceId; }

    // The stored analysis of that number, or nothing when it has no header row. Throws DbError.
    std::optional<WithoutNormsModel> load(const QString &number);

private:
    void writeRows(const WithoutNormsModel &model);

    Database &m_database;
    int m_savedPlaceId = 0;
};
