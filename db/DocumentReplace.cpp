#include "db/DocumentReplace.h"

#include "db/TransactionGuard.h"
#include "db/Database.h"
#include "db/Numbers.h"
#include "db/Schema.h"
#include "db/TextEncoding.h"

#include <utility>

namespace DocumentReplace {

namespace {

Result refused(Outcome outcome, const QString &text)
{
    Result result;
    result.outcome = outcome;
    result.message = Notice{Notice::Kind::Warning, QStringLiteral("Błąd"), text, QString()};
    return result;
}

} // namespace

Result replace(Database &db, const Request &request, const std::function<void()> &write)
{
    try {
        RowVersions::seeNewest(db);
        // Every question below returns with this transaction rolled back: nothing written, and
        // no transaction stays open while it is asked.
        TransactionGuard guard(db);

        // Looked up in the transaction that writes, so that the rows are written against the
        // very names the look-up saw.
        if (request.unnamedRows) {
            const QList<CatalogueRow> asked = CatalogueRows::notAgreed(request.unnamedRows(), request.confirmedUnnamedRows);
            if (!asked.isEmpty()) {
                Result result;
                result.outcome = Outcome::NeedsConfirmation;
                result.question = Question{true, QStringLiteral("Uwaga"), CatalogueRows::missingQuestion(asked)};
                result.aboutUnnamedRows = true;
                result.unnamedRows = asked;
                return result;
            }
        }

        const RowVersions::Probe stored = RowVersions::probe(db, request.rows, request.number);
        if (stored.busy)
            return refused(Outcome::Failed, DbError::savingNowMessage());
        // The answer was about another version: another workstation has saved or deleted
        // the document since the question.
        if (request.confirmedVersion != 0 && stored.version != request.confirmedVersion)
            return refused(Outcome::Failed, DbError::changedMeanwhileMessage());
        // A document deleted meanwhile is stored anew without a question: nobody's work is replaced.
        if (stored.version != 0 && request.confirmedVersion == 0) {
            const bool changed = request.heldVersion != 0 && stored.version != request.heldVersion;
            const Question &question = changed ? request.changedQuestion : request.replaceQuestion;
            if (!question.text.isEmpty()) {
                Result result;
                result.outcome = Outcome::NeedsConfirmation;
                result.question = question;
                result.questionVersion = stored.version;
                return result;
            }
        }

        // Saved by another workstation after this transaction began (the probe reads the newest
        // committed rows): the answer, or the look-up, was about another version.
        if (RowVersions::read(db, request.rows, request.number) != stored.version)
            return refused(Outcome::Failed, DbError::changedMeanwhileMessage());
        // Deleting the stored rows fails at once when another workstation has changed them
        // since this transaction began, and the message says so.
        write();
        const qint64 written = RowVersions::read(db, request.rows, request.number);
        if (!guard.commit()) {
            Result result;
            result.outcome = Outcome::Failed;
            if (std::optional<Notice> failure = db.takeCommitFailure())
                result.message = *failure;
            return result;
        }
        Result result;
        result.outcome = Outcome::Saved;
        result.savedVersion = written;
        return result;
    } catch (const DbError &e) {
        return refused(Outcome::Failed, e.fullText());
    }
}

Result save(Database &db, const QString &problem, const Request &request, const std::function<void()> &write)
{
    if (!problem.isEmpty())
        return refused(Outcome::Refused, problem);
    return replace(db, request, write);
}

QString numberProblem(const RowVersions::HeaderRows &rows, const QString &number, const QString &what)
{
    const int longest = Schema::textLength(QLatin1String(rows.table), QLatin1String(rows.keyColumn));
    if (TextEncoding::stored(number).size() > longest)
        return QStringLiteral("%1 jest za długi: może mieć najwyżej %2.")
            .arg(what, Numbers::characters(longest));
    const QString bad = TextEncoding::firstCharOutsideWin1250(number);
    if (!bad.isEmpty())
        return QStringLiteral("%1 „%2” zawiera znak „%3”, którego baza danych nie może zapisać. Usuń go lub zastąp "
                              "innym.")
            .arg(what, number, bad);
    return QString();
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

void Tries::confirm()
{
    if (m_lastTry.aboutUnnamedRows)
        m_confirmedUnnamedRows += m_lastTry.unnamedRows;
    else
        m_confirmedVersion = m_lastTry.questionVersion;
}

Outcome Tries::trySave(Database &db, const QString &problem, Request request, const std::function<void()> &write)
{
    request.confirmedVersion = std::exchange(m_confirmedVersion, 0);
    request.unnamedRows = m_unnamedRows;
    request.confirmedUnnamedRows = m_confirmedUnnamedRows;
    m_lastTry = DocumentReplace::save(db, problem, request, write);
    // The answer about the names holds while the save asks on; a later save asks again.
    if (m_lastTry.outcome != Outcome::NeedsConfirmation)
        m_confirmedUnnamedRows.clear();
    if (m_lastTry.outcome == Outcome::Saved)
        m_savedVersion = m_lastTry.savedVersion;
    return m_lastTry.outcome;
}

} // namespace DocumentReplace
