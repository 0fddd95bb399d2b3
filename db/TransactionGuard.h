#pragma once
// A save reads as: check everything, open the guard, write, commit. Leaving the scope
// without a successful commit (an exception, an early return) rolls back, so a failed
// save leaves nothing half-written.

#include "db/Database.h"

class TransactionGuard {
public:
    explicit TransactionGuard(Database &db)
        : m_db(db)
    {
        m_db.ensureTransaction();
    }
    ~TransactionGuard()
    {
        if (!m_finished)
            m_db.rollback();
    }
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    // Commits through the data module's commit routine; true when the writes are stored. A
    // failed commit has already discarded them, and the data module keeps what the user is to
    // be told (Database::takeCommitFailure()).
    bool commit()
    {
        m_finished = true;
        return m_db.commitTransaction();
    }
    // What a failed commit has to tell the user (Database::takeCommitFailure()).
    std::optional<Notice> takeCommitFailure() { return m_db.takeCommitFailure(); }

private:
    Database &m_db;
    bool m_finished = false;
};
