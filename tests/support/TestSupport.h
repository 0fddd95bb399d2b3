#pragma once
// Fixtures shared by the tests: a pristine database per test, and a recorder that
// answers the program's message boxes.

#include "widgets/MessageBox.h"
#include "db/Database.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <utility>

// The database of the innermost TestDatabase, which the fixtures fill.
extern Database *testDb;

// A fresh ZODA database in its own temporary folder, with a data module pointed at it
// and installed as testDb for the test's lifetime.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    Database &db() { return *m_db; }
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }

    // Convenience for checks: the first column of the first row of a statement.
    QVariant scalar(const QString &sql);
    // Runs a statement outside the program's code paths (fixtures), in the shared transaction.
    void exec(const QString &sql);
    // Commits what the fixtures wrote, then ends the module's connection from another one, as
    // a server's administrator or a broken network would: its next statement finds it lost.
    void cutConnection();

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<Database> m_db;
    Database *m_previousGlobal = nullptr;
};

// Makes columns (table, column) single precision (FLOAT), each in its place, as an older
// database holds its numbers; what they held is dropped. Commits.
void makeColumnsSinglePrecision(TestDatabase &t, const QList<std::pair<QString, QString>> &columns);
// makeColumnsSinglePrecision of the component columns ("SK3", ...) of the four product tables.
void makeProductColumnsSinglePrecision(TestDatabase &t, const QStringList &columns);
// Commits what the fixtures wrote and connects again, as the program opens a database at its
// start: an older database is brought up to date first (SchemaUpgrade).
void openAsTheProgramDoes(TestDatabase &t);

// Records every message box and answers it: queued answers first, then the box's
// default button (or OK).
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();

    void answerNext(QMessageBox::StandardButton answer) { m_answers << answer; }
    const QList<Msg::Request> &messages() const { return m_messages; }
    bool contains(const QString &text) const;
    QString lastText() const { return m_messages.isEmpty() ? QString() : m_messages.last().text; }
    void clear() { m_messages.clear(); }

private:
    QList<Msg::Request> m_messages;
    QList<QMessageBox::StandardButton> m_answers;
};

// Connects a window's signal to the test's own receiver in place of whatever the program
// connected it to (the print preview, say), so that no modal window opens and the test sees
// what the window hands on.
template <typename Sender, typename Signal, typename Receiver>
void replaceConnections(Sender *sender, Signal signal, Receiver receiver)
{
    QObject::disconnect(sender, signal, nullptr, nullptr);
    QObject::connect(sender, signal, sender, std::move(receiver));
}
