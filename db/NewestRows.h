#pragma once
// Reads what the newest committed rows say, whenever the shared transaction began: in a
// short read-committed transaction of its own on the data module's connection, beside the
// shared transaction (which it leaves as it is). For a save that has learnt that another
// workstation stored a row its own transaction cannot see.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class Database;

namespace NewestRows {

// The first row's value of a statement that gives one integer column; its parameters ("?")
// are texts, in order. nullopt when it gives no row or NULL. The statement is the
// program's own text. Throws DbError.
std::optional<qint64> firstInteger(Database &db, const QByteArray &sql, const QStringList &texts);

} // namespace NewestRows
