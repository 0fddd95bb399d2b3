#pragma once
// Processing and plate losses: the rows of REDUKCJE, one per consumer group, found by
// IDENT as every reader finds them (1 children aged 1 to 6, 2 everyone else). A loss is
// a percentage of a component's amount; a component without a stored value loses
// nothing. ODLICZANIE asks for the losses of its own group to be deducted: each group's
// flag decides for that group's people alone.
//
//     LossStorage storage(database);
//     if (const auto children = storage.read(LossGroup::Children))
//         grams = LossStorage::afterLoss(grams, children->percent[5 - 1]);  // component 5
//
// Reading and writing throw DbError; write() leaves its statements in the shared
// transaction, save() writes both groups through the save's steps (SaveSteps) and commits once.

#include "db/CatalogueSaveTry.h"
#include "db/ComponentModel.h"
#include "db/SaveSteps.h"

#include <QString>
#include <array>
#include <optional>

class Database;

enum class LossGroup { Children = 1, Others = 2 }; // the group's IDENT

// Percent per component, index n-1 for component n; nullopt where nothing is stored.
using ComponentLosses = std::array<std::optional<double>, ComponentModel::kCount>;

struct LossRow {
    bool deduct = false; // ODLICZANIE = 1
    ComponentLosses percent{};

    // The percent of component n that this group's people lose: the stored loss when the
    // group's own box "Odliczać" asks for it, else 0 (as for no stored value).
    double deductedPercent(int n) const { return deduct ? percent[size_t(n - 1)].value_or(0.0) : 0.0; }
};

class LossStorage {
public:
    explicit LossStorage(Database &db);

    // The group's row; nullopt when the database has none. Of two rows with the same
    // IDENT the first the database returns.
    std::optional<LossRow> read(LossGroup group) const;
    // Both groups' rows, as read() finds them, in one statement.
    struct BothGroups {
        std::optional<LossRow> children;
        std::optional<LossRow> others;
    };
    BothGroups readBoth() const;

    // Writes every column of the group's rows; a group without a row gets one, with its
    // WIEK text. Does not commit.
    void write(LossGroup group, const LossRow &row);

    // The losses as their saves lock them and the import of the settings replaces them.
    static const SavedCatalogue &catalogue();
    // The version of the stored losses as this transaction reads them: the newest
    // RDB$RECORD_VERSION of the rows; 0 when there are none.
    qint64 version() const;
    // What a window holds of the losses it reads now (SaveSteps::held).
    HeldVersion held() const;

    using SaveResult = CatalogueSaveResult;
    // Both groups through the save's steps (SaveSteps::change), committed once: written only
    // over the losses held, or the version agreed to in tried; ChangedMeanwhile or
    // ReplacedByImport write nothing. Saved: held is the version written. NotCommitted: the
    // commit failed (Database::takeCommitFailure() says why). Throws DbError, after the
    // rollback; a row problem() refuses before anything is written.
    SaveResult save(const LossRow &children, const LossRow &others, HeldVersion &held, CatalogueSaveTry &tried);
    // The question when another workstation has saved the losses meanwhile.
    static QString changedQuestion();
    // What the window says when an import replaced them meanwhile.
    static QString replacedMessage();

    // "dzieci 1-6" or "pozostali", as WIEK names the group.
    static QString ageText(LossGroup group);

    // What is left of an amount after a loss of percent: amount × (1 − percent / 100).
    static double afterLoss(double amount, std::optional<double> percent);

    // Whether a loss can be stored: a percentage from 0 to 100 (more would turn amounts negative).
    static bool isValidLoss(double percent);
    // The first loss of the row that cannot be stored, as the message the user sees; empty
    // when every loss can be. write() and save() refuse such a row with it (DbError) before
    // they write anything.
    static QString problem(const LossRow &row);

private:
    Database &m_db;
};
