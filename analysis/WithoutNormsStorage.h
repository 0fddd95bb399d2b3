#pragma once
// Storage of an analysis without norms: the header in ANALYSIS (RODZAJ and KIND_MENU
// "Analiza bez norm"; a typed institution kept in PLACES as AnalysisStorage does), one
// ANPROD row per product row and one ANPEOPLE row per day with a people count, all keyed by
// the analysis number. It has no norm rows and no menu lines. A save replaces every stored
// row of the number in one transaction.

#include "analysis/AnalysisStorage.h"
#include "analysis/WithoutNormsModel.h"

#include <optional>

class QWidget;
class Database;

class WithoutNormsStorage {
public:
    using SaveResult = AnalysisStorage::SaveResult;

    explicit WithoutNormsStorage(Database &db)
        : m_db(db)
    {
    }

    // Checks the header and every entry first (the first fault shown with the caption
    // "Błąd"); asks before it replaces a stored analysis, with or without norms, unless the
    // number is the one the analysis was opened with, and asks too when another workstation
    // has saved that one since it was opened or last saved (model.loadedVersion); then
    // deletes and writes in one transaction and commits once. Whatever goes wrong, what was
    // stored stays as it was.
    SaveResult save(const WithoutNormsModel &model, QWidget *parent = nullptr);
    // The version the last successful save stored (the next save's loadedVersion).
    qint64 savedVersion() const { return m_savedVersion; }
    // The institution the last successful save stored the analysis with (as AnalysisStorage).
    int savedPlaceId() const { return m_savedPlaceId; }

    // The stored analysis of that number, or nothing when it has no header row. Throws DbError.
    std::optional<WithoutNormsModel> load(const QString &number);

private:
    void writeRows(const WithoutNormsModel &model);

    Database &m_db;
    qint64 m_savedVersion = 0;
    int m_savedPlaceId = 0;
};
