#pragma once
// A database file of this computer taken for the program alone. The embedded engine keeps
// an advisory lock on a database file while it has it open, so taking it exclusively
// succeeds only when nobody has the database open, and keeps everybody out while it is held.

#include <QString>

class DatabaseFileLock {
public:
    explicit DatabaseFileLock(const QString &path);
    ~DatabaseFileLock() { release(); }
    DatabaseFileLock(const DatabaseFileLock &) = delete;
    DatabaseFileLock &operator=(const DatabaseFileLock &) = delete;

    bool held() const { return m_fd >= 0; }
    // Whether it was refused because another program has the file open.
    bool usedElsewhere() const;
    // The system's words for why it was refused.
    QString errorText() const;
    void release();

    // Whether two names name one file.
    static bool sameFile(const QString &a, const QString &b);

private:
    int m_fd = -1;
    int m_error = 0;
};
