#pragma once
// Saves that add a name to a catalogue (an own product, a dish, a group of products or
// dishes, an institution) take turns, so that two workstations cannot both find a name free
// and both store it. Each save first takes the catalogue's lock row in its transaction: a
// row of NUMBER_CLAIMS under the catalogue's table name, written by the first save that
// takes it, so a database needs nothing new for it.
//
// Firebird lets a transaction change that row only when no other has changed it since the
// transaction began, and makes it wait (within the bound of a lock wait) for one that is
// changing it now. A lock refused because another workstation committed its save meanwhile
// means that this transaction cannot see what it added, and a new one can; a lock still held
// when the wait ends is another workstation's save in progress, and the user is told so.

#include "db/RowVersions.h"
#include "db/TransactionGuard.h"

#include <QString>
#include <QStringList>
#include <utility>

class Database;

namespace CatalogueLock {

// Takes the catalogue's lock (a table name from the program's own fixed list) in the shared
// transaction, waiting for another transaction that holds it. False when another
// workstation has taken it and committed since the transaction began (then the transaction
// can go on, without it). A database without the claims table yet takes no lock and saves
// as before. Throws DbError with busyMessage() when another workstation's save still holds
// it after the wait, and DbError for any other failure.
bool take(Database &db, const QString &catalogue);

// Whether the database keeps the claims table, and so the catalogues' lock and import rows
// (an older database gets it when it is first opened). Throws DbError.
bool claimsKept(Database &db);

// What the user is told when the catalogue could not be had for a save.
QString busyMessage();

// How many transactions a save tries, each after another workstation's save committed
// meanwhile, before it gives up.
inline constexpr int kAttempts = 5;

// Runs a save of the catalogues in turn: ends the shared transaction with a commit (what it
// wrote is the user's), so that the save sees the newest committed data, opens a
// transaction, takes the catalogues' locks (in sorted order, so that two saves taking
// several never wait for each other in a circle) and calls save(guard), which checks,
// writes and commits through the guard. A lock that another workstation's save took and
// committed meanwhile starts it again in a new transaction; after kAttempts such starts, or
// at once when another workstation's save still holds a lock after one bounded wait (take),
// it throws DbError with busyMessage(). SaveSteps holds the steps of every save around it.
template <typename Save>
auto inTurn(Database &db, QStringList catalogues, Save &&save)
{
    catalogues.sort();
    catalogues.removeDuplicates();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        RowVersions::seeNewest(db);
        TransactionGuard guard(db);
        bool taken = true;
        for (const QString &catalogue : catalogues)
            if (!take(db, catalogue)) {
                taken = false;
                break;
            }
        if (taken)
            return save(guard);
    }
    throw DbError(busyMessage());
}

template <typename Save>
auto inTurn(Database &db, const QString &catalogue, Save &&save)
{
    return inTurn(db, QStringList{catalogue}, std::forward<Save>(save));
}

} // namespace CatalogueLock
