#include "analysis/DocumentReplace.h"

#include "db/TransactionGuard.h"
#include "db/Database.h"

namespace DocumentReplace {

Outcome replace(Database &db, const Request &request, QWidget *parent, const std::function<void()> &write,
                qint64 *savedVersion)
{
    auto refuse = [parent](const QString &text) {
        Msg::warning(QStringLiteral("Błąd"), text, parent);
        return Outcome::Failed;
    };
    try {
        RowVersions::seeNewest(db);

        const RowVersions::Probe stored = RowVersions::probe(db, request.rows, request.number);
        if (stored.busy)
            return refuse(DbError::concurrentChangeMessage());
        // A document deleted meanwhile is stored anew without a question: nobody's work is replaced.
        if (stored.version != 0) {
            const bool changed = request.heldVersion != 0 && stored.version != request.heldVersion;
            const Msg::Request &question = changed ? request.changedQuestion : request.replaceQuestion;
            if (!question.text.isEmpty() && Msg::show(question, parent) != QMessageBox::Yes)
                return Outcome::Declined;
        }

        {
            TransactionGuard guard(db);
            // Saved by another workstation between the question and now: the answer was
            // about another version.
            if (RowVersions::read(db, request.rows, request.number) == stored.version) {
                // Deleting the stored rows fails at once when another workstation has changed
                // them since this transaction began, and the message says so.
                write();
                const qint64 written = RowVersions::read(db, request.rows, request.number);
                if (!guard.commit())
                    return Outcome::Failed;
                if (savedVersion)
                    *savedVersion = written;
                return Outcome::Saved;
            }
        }
        return refuse(DbError::concurrentChangeMessage());
    } catch (const DbError &e) {
        return refuse(e.fullText());
    }
}

Outcome save(Database &db, const QString &problem, const Request &request, QWidget *parent,
             const std::function<void()> &write, qint64 *savedVersion)
{
    if (!problem.isEmpty()) {
        Msg::warning(QStringLiteral("Błąd"), problem, parent);
        return Outcome::Refused;
    }
    return replace(db, request, parent, write, savedVersion);
}

int storedCount(Database &db, const RowVersions::HeaderRows &rows, const QString &number)
{
    // The table and column come from the storages' fixed header rows.
    SqlQuery query = db.query();
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :NR")
                      .arg(QLatin1String(rows.table), QLatin1String(rows.keyColumn)))
        .bind(QStringLiteral("NR"), number)
        .exec();
    return query.scalar().toInt();
}

} // namespace DocumentReplace
