#pragma once
// Whether the user the program signed in as may do with its database all that the program
// does: read and write every table, take numbers from every generator and run the
// procedure. The database's owner and SYSDBA may, and so may a user signed in with the role
// RDB$ADMIN; anyone else only with those rights granted to him, to PUBLIC or to the role he
// signed in with. Reads the database's own lists of objects and grants; shows nothing.

#include <QList>
#include <QString>
#include <QStringList>

class Database;

namespace AccessCheck {

// Rights missing on a group of objects of one kind.
struct MissingRights {
    enum class Kind { Table, Generator, Procedure };
    Kind kind = Kind::Table;
    QStringList rights;  // "SELECT", "INSERT", ...
    QStringList objects; // in name order
};

struct Result {
    QString user;
    QString owner; // the database's owner
    QList<MissingRights> missing;

    bool allowed() const { return missing.isEmpty(); }
    // What the user is told when not allowed: who he is, whom the program needs, a short
    // list of what is missing and what to do.
    QString message() const;
    // Every object that lacks a right, for the message's details.
    QString details() const;
};

// Runs on db's connection and shared transaction (connecting when it is not open).
// Throws DbError when the database cannot be read.
Result check(Database &db);

// The program's objects that the database holds, each in name order: on every table the
// program needs SELECT, INSERT, UPDATE and DELETE, on every generator USAGE, on every
// procedure EXECUTE. Throws DbError.
struct NeededObjects {
    QStringList tables;
    QStringList generators;
    QStringList procedures;
};
NeededObjects neededObjects(Database &db);

// A server user's name as a quoted identifier: a plain name (letters, digits, "_", "$",
// a letter first) in capitals, as Firebird signs it in; any other exactly as given. A
// double quote in it is doubled, so the name cannot end the identifier.
QString quotedUser(const QString &user);
// The statements that grant the user every right the program needs on the objects.
QStringList grantStatements(const NeededObjects &objects, const QString &user);

} // namespace AccessCheck
