/*
 * Turns the driver's failures into DbError values with a Polish message for the user, and runs
 * statements through SqlQuery on the data module's connection. DbError's tests look for the client
 * library's English texts (and, for a full disk, the system's Polish ones) anywhere in the
 * driver's text, and cannotOpen, userMessageFor and exec take the first cause that matches, so the
 * order of the checks decides the message. A SqlQuery is used in order: prepare, bind each
 * placeholder, exec, then next or scalar for rows. prepare, exec, next and numRowsAffected call
 * the server through Database::runServerCall, and each failure goes to throwIfConnectionLost
 * before any other reading of its text. A statement that succeeds and writes marks the shared
 * transaction as written.
 */
#include "db/SqlQuery.h"

#include "db/Numbers.h"
#include "db/Schema.h"
#include "db/TextEncoding.h"
#include "db/Database.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

DbError::DbError(const QString &userMessage, const QString &sql, const QString &driverText)
    : DetailedError(userMessage.toStdString()),
      m_userMessage(userMessage),
      m_sql(sql),
      m_driverText(driverText)
{
}

QString DbError::fullText() const
{
    // When the driver's text is kept for details(), or is blank, the user message stands alone;
    // otherwise the trimmed text follows after a blank line.
    if (m_driverTextInDetails || m_driverText.trimmed().isEmpty())
        return m_userMessage;
    return m_userMessage + QStringLiteral("\n\n") + m_driverText.trimmed();
}

QString DbError::details() const
{
    // Empty unless the driver's text was set aside from fullText, so a non-blank text shows in
    // exactly one of the two.
    return m_driverTextInDetails ? m_driverText.trimmed() : QString();
}

DbError DbError::connectionLost(const QString &userMessage, const QString &sql, const QString &driverText)
{
    DbError error(userMessage, sql, driverText);
    // Callers tell a lost connection from other failures by this flag; the driver's text goes
    // under details().
    error.m_connectionLost = true;
    error.m_driverTextInDetails = true;
    return error;
}

bool DbError::isSignInRefused(const QString &driverText)
{
    return driverText.contains(QLatin1String("Your user name and password are not defined"), Qt::CaseInsensitive);
}

bool DbError::isServerUnreachable(const QString &driverText)
{
    return driverText.contains(QLatin1String("Unable to complete network request to host"), Qt::CaseInsensitive);
}

DbError DbError::cannotOpen(const QString &databaseName, const QString &driverText)
{
    const QString head = QStringLiteral("Nie można otworzyć bazy danych „%1”").arg(databaseName);
    // A blank driver text gives the head alone, closed with a full stop and with no driver text
    // kept.
    if (driverText.trimmed().isEmpty())
        return DbError(head + QLatin1Char('.'));
    // The client library's texts, in English whatever the system's language: each told by
    // its cause, in the order a text holding two of them is told by the first.
    const auto says = [&driverText](const char *text) {
        return driverText.contains(QLatin1String(text), Qt::CaseInsensitive);
    };
    // The first matching branch wins. isServerUnreachable's text is also one of
    // isLostConnection's, so an unreachable server is told as such because it is checked first,
    // not as a connection cut during login.
    QString reason;
    if (isSignInRefused(driverText))
        reason = QStringLiteral("serwer nie przyjął nazwy użytkownika lub hasła. Sprawdź klucze User i Password "
                                "w sekcji [SERWER] pliku INI programu (albo zmienne ISC_USER i ISC_PASSWORD).");
    else if (says("Error occurred during login"))
        reason = QStringLiteral("serwer bazy danych nie mógł przeprowadzić logowania – zwykle dlatego, że właśnie jest "
                                "zatrzymywany lub uruchamiany. Spróbuj ponownie za chwilę; jeśli to się powtarza, "
                                "przyczynę poda dziennik serwera (firebird.log).");
    else if (says("connection rejected by remote interface"))
        reason = QStringLiteral("pod tym adresem odpowiada program, który nie jest serwerem bazy danych Firebird, "
                                "albo coś po drodze (zapora sieciowa, przekierowanie portu) zamyka połączenie. Sprawdź "
                                "nazwę serwera i numer portu w kluczu S sekcji [SERWER] pliku INI programu.");
    else if (isServerUnreachable(driverText))
        reason = QStringLiteral("nie można połączyć się z serwerem bazy danych. Sprawdź, czy serwer działa "
                                "i czy ten komputer ma z nim połączenie.");
    else if (isOpenedByAnotherProgram(driverText))
        reason = QStringLiteral("inny program ma ją już otwartą. Bez serwera Firebird bazę danych może mieć "
                                "otwartą tylko jeden program naraz – zamknij tamten program i spróbuj ponownie "
                                "albo korzystaj z bazy przez serwer Firebird.");
    else if (says("No such file or directory"))
        reason = QStringLiteral("nie ma takiego pliku albo folderu, w którym miałby leżeć. Sprawdź ścieżkę bazy "
                                "danych w kluczu S sekcji [SERWER] pliku INI programu.");
    else if (says("Permission denied"))
        reason = QStringLiteral("brak uprawnień do pliku bazy danych albo jego folderu dla użytkownika, jako który "
                                "działa program (albo serwer bazy danych).");
    else if (says("is not a valid database"))
        reason = QStringLiteral("ten plik nie jest bazą danych Firebird albo jest uszkodzony.");
    else if (says("unsupported on-disk structure"))
        reason = QStringLiteral("bazę danych zapisała inna wersja Firebirda niż ta, która ją otwiera. Otwórz ją "
                                "tamtą wersją albo przenieś ją do tej programem gbak (kopia zapasowa i odtworzenie).");
    else if (driverText.contains(QRegularExpression(QStringLiteral("database .+ shutdown"),
                                                    QRegularExpression::CaseInsensitiveOption)))
        reason = QStringLiteral("administrator zamknął bazę danych dla użytkowników. Spróbuj ponownie, gdy ją "
                                "otworzy.");
    else if (isLostConnection(driverText))
        reason = QStringLiteral("połączenie z serwerem bazy danych zostało przerwane podczas logowania. Spróbuj "
                                "ponownie; jeśli to się powtarza, sprawdź sieć i serwer.");
    else
        reason = QStringLiteral("serwer bazy danych albo biblioteka klienta Firebird zgłosiły błąd, którego program "
                                "nie rozpoznaje.");
    // The cause is in the message, so the client library's words go under details() rather than
    // into fullText.
    DbError error(head + QStringLiteral(": ") + reason, QString(), driverText);
    error.m_driverTextInDetails = true;
    return error;
}

bool DbError::isOpenedByAnotherProgram(const QString &driverText)
{
    return driverText.contains(QLatin1String("Database already opened with engine instance"));
}

bool DbError::isLostConnection(const QString &driverText)
{
    static const char *const texts[] = {"Unable to complete network request to host",
                                        "Error reading data from the connection",
                                        "Error writing data to the connection",
                                        "connection shutdown",
                                        "connection lost to database",
                                        "Connection lost to pipe server"};
    // Any one of the texts, in any case, is enough.
    for (const char *text : texts)
        if (driverText.contains(QLatin1String(text), Qt::CaseInsensitive))
            return true;
    return false;
}

bool DbError::isConcurrentChange(const QString &driverText)
{
    // The server's texts of isc_deadlock, isc_update_conflict, isc_lock_conflict and
    // isc_concurrent_transaction; a conflict reports some of them together.
    // A number's claim that another transaction has just taken is one too: another
    // workstation has stored a document under the number meanwhile.
    static const char *const texts[] = {"deadlock", "update conflicts with concurrent update",
                                        "lock conflict on no wait transaction", "concurrent transaction number is",
                                        Schema::kNumberClaimKey};
    // Any one of the texts counts; Schema::kNumberClaimKey is matched as text like the others.
    for (const char *text : texts)
        if (driverText.contains(QLatin1String(text), Qt::CaseInsensitive))
            return true;
    return false;
}

bool DbError::isHeldNow(const QString &driverText)
{
    // A lock refused or timed out: the transaction holding it is still running. Otherwise an
    // update conflict names a transaction that has committed since this one began, as a
    // number's claim refused unlocked does; a deadlock alone meets a save still running.
    static const char *const heldTexts[] = {"lock conflict on no wait transaction", "lock time-out on wait transaction"};
    // Held texts are checked first, so "lock conflict on no wait transaction" with "concurrent
    // transaction number is 9" still counts as held.
    for (const char *text : heldTexts)
        if (driverText.contains(QLatin1String(text), Qt::CaseInsensitive))
            return true;
    static const char *const committedTexts[] = {"update conflicts with concurrent update",
                                                 "concurrent transaction number is", Schema::kNumberClaimKey};
    for (const char *text : committedTexts)
        if (driverText.contains(QLatin1String(text), Qt::CaseInsensitive))
            return false;
    // A text naming neither kind, such as a deadlock alone, counts as held.
    return true;
}

QString DbError::concurrentChangeMessage(const QString &driverText)
{
    // Reads the text alone; exec goes further and asks the server about the transaction the text
    // names.
    return isHeldNow(driverText) ? savingNowMessage() : changedMeanwhileMessage();
}

qint64 DbError::concurrentTransactionOf(const QString &driverText)
{
    static const QRegularExpression number(QStringLiteral("concurrent transaction number is (\\d+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = number.match(driverText);
    // "…concurrent transaction number is 4521" gives 4521; no match gives 0, and so do digits too
    // many for toLongLong, which exec takes as no transaction named.
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

QString DbError::savingNowMessage()
{
    return QStringLiteral("Inne stanowisko zapisuje w tej chwili ten sam dokument. Spróbuj zapisać ponownie za chwilę.");
}

QString DbError::changedMeanwhileMessage()
{
    return QStringLiteral("Inne stanowisko zmieniło te dane w czasie zapisu. Nic nie zostało zapisane; "
                          "spróbuj zapisać ponownie.");
}

DbError DbError::concurrentChange(const QString &userMessage, const QString &sql, const QString &driverText,
                                  bool heldNow)
{
    DbError error(userMessage, sql, driverText);
    error.m_concurrentChange = true;
    error.m_heldNow = heldNow;
    error.m_driverTextInDetails = true;
    return error;
}

bool DbError::isDiskFull(const QString &driverText)
{
    // The engine ends its I/O error with the system's text of ENOSPC or EDQUOT.
    static const char *const texts[] = {"No space left on device", "Disk quota exceeded"};
    for (const char *text : texts)
        if (driverText.contains(QLatin1String(text), Qt::CaseInsensitive))
            return true;
    static const QString polishTexts[] = {QStringLiteral("Brak miejsca na urządzeniu"),
                                          QStringLiteral("Przekroczony limit dyskowy")};
    for (const QString &text : polishTexts)
        if (driverText.contains(text, Qt::CaseInsensitive))
            return true;
    return false;
}

QString DbError::diskFullMessage()
{
    return QStringLiteral("Brak miejsca na dysku: baza danych nie może zapisać danych. Zwolnij miejsce na dysku "
                          "i spróbuj ponownie.");
}

QString DbError::userMessageFor(const QString &driverText, const QString &otherwise)
{
    // A concurrent change is told before a full disk when a text holds both; anything else keeps
    // the caller's own wording.
    if (isConcurrentChange(driverText))
        return concurrentChangeMessage(driverText);
    if (isDiskFull(driverText))
        return diskFullMessage();
    return otherwise;
}

SqlQuery::SqlQuery(Database &db)
    : m_db(db)
{
}

QStringList SqlQuery::placeholders(const QString &sql)
{
    QStringList names;
    const qsizetype n = sql.size();
    // Walks the text once, jumping over quoted strings and comments so that a colon inside them is
    // not taken as a placeholder. "SELECT ':X', :A -- :B⏎, :A_1, :A" gives A, A_1: ':X' and :B are
    // skipped, the second :A is a duplicate.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype close = sql.indexOf(c, i + 1);
            // An unclosed quote hides the rest of the text; the loop's ++i steps past the closing
            // quote.
            i = close < 0 ? n : close;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // Landing on the newline itself; the loop's ++i moves past it.
            const qsizetype eol = sql.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? n : eol;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype close = sql.indexOf(QStringLiteral("*/"), i + 2);
            // close + 1 is the comment's '/', so ++i resumes after it.
            i = close < 0 ? n : close + 1;
        } else if (c == QLatin1Char(':') && i + 1 < n
                   && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
            qsizetype end = i + 1;
            while (end < n && (sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_')))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            if (!names.contains(name))
                names << name;
            // end - 1 so that the loop's ++i lands on the first character after the name.
            i = end - 1;
        }
    }
    return names;
}

QString SqlQuery::writtenTable(const QString &sql)
{
    // UPDATE OR INSERT INTO is tried before UPDATE, else "UPDATE OR INSERT INTO T" would give the
    // table "OR". `delete from meals` gives MEALS; `update "Meals" set` gives Meals, quotes
    // keeping case.
    static const QRegularExpression written(
        QStringLiteral("^\\s*(?:INSERT\\s+INTO|UPDATE\\s+OR\\s+INSERT\\s+INTO|MERGE\\s+INTO|DELETE\\s+FROM|UPDATE)"
                       "\\s+(?:\"([^\"]+)\"|([A-Za-z][A-Za-z0-9_$]*))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = written.match(sql);
    if (!match.hasMatch())
        return QString();
    return match.hasCaptured(1) ? match.captured(1) : match.captured(2).toUpper();
}

SqlQuery &SqlQuery::prepare(const QString &sql)
{
    // The shared transaction must exist before the statement is prepared: the driver
    // ties a statement to the transaction active at that moment.
    m_db.ensureTransaction();
    // Each prepare starts a fresh forward-only query and forgets earlier bindings, so one SqlQuery
    // can be reused for another statement.
    m_query = QSqlQuery(m_db.connection());
    m_query.setForwardOnly(true);
    m_sql = sql;
    m_placeholders = placeholders(sql);
    m_placeholderSet = QSet<QString>(m_placeholders.begin(), m_placeholders.end());
    m_bound.clear();
    // Told by its first word, whatever columns it returns (INSERT … RETURNING writes too).
    const QStringView text = QStringView(sql).trimmed();
    // Any statement not starting with SELECT or WITH counts as writing, EXECUTE BLOCK included,
    // unless its table is one Database::isScratchTable accepts.
    m_writes = !text.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
               && !text.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive)
               && !Database::isScratchTable(writtenTable(sql));
    bool prepared = false;
    m_db.runServerCall([&] { prepared = m_query.prepare(sql); });
    if (!prepared) {
        const QString driverText = m_query.lastError().text();
        // throwIfConnectionLost gets the text first; anything else becomes a DbError worded by
        // userMessageFor or as a statement error.
        m_db.throwIfConnectionLost(driverText, sql);
        throw DbError(DbError::userMessageFor(driverText, QStringLiteral("Błąd polecenia bazy danych.")), sql, driverText);
    }
    return *this;
}

SqlQuery &SqlQuery::bind(const QString &name, const QVariant &value)
{
    // Names are case-sensitive and without the colon: "A" matches ":A", not ":a".
    if (!m_placeholderSet.contains(name))
        throw DbError(QStringLiteral("Błąd programu: polecenie nie ma parametru „%1”.").arg(name), m_sql);
    if (value.metaType().id() == QMetaType::QString) {
        // The text is converted by TextEncoding::stored before the check, and the converted text
        // is both what the message quotes and what is bound.
        const QString text = TextEncoding::stored(value.toString());
        const QString bad = TextEncoding::firstCharOutsideWin1250(text);
        if (!bad.isEmpty())
            throw DbError(QStringLiteral("Tekst „%1” zawiera znak „%2”, którego baza danych nie może "
                                         "zapisać. Usuń go lub zastąp innym.")
                              .arg(text, bad),
                          m_sql);
        m_query.bindValue(QLatin1Char(':') + name, text);
    } else {
        m_query.bindValue(QLatin1Char(':') + name, value);
    }
    // Recorded only after the value is bound, so a refused text leaves its placeholder unbound and
    // exec refuses the statement too.
    m_bound.insert(name);
    return *this;
}

SqlQuery &SqlQuery::bindNull(const QString &name, QMetaType type)
{
    // A QVariant made from a type alone is a null of that type.
    return bind(name, QVariant(type));
}

SqlQuery &SqlQuery::bindDecimalText(const QString &name, const QString &typed)
{
    const auto value = Numbers::parseDecimal(typed);
    // parseDecimal gives no value for anything that is not a number, and the typed text is quoted
    // back.
    if (!value)
        throw DbError(QStringLiteral("„%1” nie jest liczbą.").arg(typed), m_sql);
    return bind(name, *value);
}

namespace {
// The driver's "string right truncation" in Polish, naming the parameter whose text is
// too long; empty for any other failure.
QString truncationProblem(const QSqlQuery &query, const QSet<QString> &bound, const QString &driverText)
{
    if (!driverText.contains(QLatin1String("string right truncation")))
        return QString();
    static const QRegularExpression lengths(QStringLiteral("expected length (\\d+), actual (\\d+)"));
    const QRegularExpressionMatch match = lengths.match(driverText);
    if (!match.hasMatch())
        return QStringLiteral("Wpisany tekst jest dłuższy, niż może być zapisany w bazie danych.");
    // In "expected length 40, actual 60", 40 is the column's limit and 60 the length the server
    // saw.
    const int longest = match.captured(1).toInt();
    const int actual = match.captured(2).toInt();
    // The driver cuts a text to the parameter's buffer (four bytes a character) before the
    // server sees it, so the server's length is that of the typed text only when the text
    // fits the buffer; the length told is always the typed one.
    QString field;
    QString typed;
    // Only texts longer than the limit can be the one. With a limit of 40 and texts of 45 and 60
    // characters bound, actual 60 picks the second at once; a text whose UTF-8 bytes reach actual
    // is kept only if no exact one is found, the first such the set yields.
    for (const QString &name : bound) {
        const QVariant value = query.boundValue(QLatin1Char(':') + name);
        if (value.typeId() != QMetaType::QString || value.toString().size() <= longest)
            continue;
        const QString text = value.toString();
        const bool same = text.size() == actual;
        const bool cut = text.toUtf8().size() >= actual;
        if (same || (cut && field.isEmpty())) {
            field = name;
            typed = text;
            if (same)
                break;
        }
    }
    if (!field.isEmpty())
        return QStringLiteral("Tekst pola %1 jest za długi: ma %2, a może mieć najwyżej %3.\n„%4”")
            .arg(field, Numbers::characters(typed.size()))
            .arg(longest)
            .arg(typed);
    // No bound text fits, so the server's own count is told.
    return QStringLiteral("Wpisany tekst jest za długi: ma %1, a może mieć najwyżej %2.").arg(Numbers::characters(actual)).arg(longest);
}

} // namespace

SqlQuery &SqlQuery::exec()
{
    // Every placeholder needs a value before the statement reaches the driver.
    for (const QString &name : std::as_const(m_placeholders))
        if (!m_bound.contains(name))
            throw DbError(QStringLiteral("Błąd programu: parametr „%1” nie ma wartości.").arg(name), m_sql);
    bool executed = false;
    // Counted before the call, whether or not it succeeds.
    m_db.countStatements();
    m_db.runServerCall([&] { executed = m_query.exec(); });
    if (executed) {
        // Set only on success, so a failed write leaves the transaction's flag as it was.
        if (m_writes)
            m_db.m_wroteInTransaction = true;
    } else {
        const QString driverText = m_query.lastError().text();
        m_db.throwIfConnectionLost(driverText, m_sql);
        // Checked in this order: a too-long text, numeric overflow, a concurrent change, then
        // userMessageFor's causes.
        const QString tooLong = truncationProblem(m_query, m_bound, driverText);
        if (!tooLong.isEmpty())
            throw DbError(tooLong, m_sql);
        if (driverText.contains(QLatin1String("numeric overflow")))
            throw DbError(QStringLiteral("Liczba jest za duża, by ją zapisać w bazie danych."), m_sql);
        if (DbError::isConcurrentChange(driverText)) {
            // A lock held past the wait's bound is refused in the same words as a change
            // committed meanwhile: the transaction the refusal names tells which it was.
            bool heldNow = DbError::isHeldNow(driverText);
            // The server is asked only when the text alone reads as committed and names a
            // transaction; no answer counts as not running, so the change is told as committed
            // meanwhile.
            if (const qint64 other = DbError::concurrentTransactionOf(driverText); !heldNow && other != 0)
                heldNow = m_db.transactionRunning(other).value_or(false);
            throw DbError::concurrentChange(heldNow ? DbError::savingNowMessage() : DbError::changedMeanwhileMessage(),
                                            m_sql, driverText, heldNow);
        }
        throw DbError(DbError::userMessageFor(driverText, QStringLiteral("Błąd polecenia bazy danych.")), m_sql, driverText);
    }
    return *this;
}

SqlQuery &SqlQuery::exec(const QString &sql)
{
    // Any placeholder in sql stays unbound, so exec refuses it.
    prepare(sql);
    return exec();
}

bool SqlQuery::execDirect(QSqlQuery &query)
{
    // Runs without runServerCall or DbError: the caller reads the result and the query's lastError
    // itself.
    Database::countStatementsOn(query.driver());
    return query.exec();
}

bool SqlQuery::execDirect(QSqlQuery &query, const QString &sql)
{
    Database::countStatementsOn(query.driver());
    return query.exec(sql);
}

bool SqlQuery::next()
{
    bool fetched = false;
    m_db.runServerCall([&] { fetched = m_query.next(); });
    if (fetched)
        return true;
    // The driver tells a failed fetch from the end of the rows only by its error.
    const QSqlError error = m_query.lastError();
    // No error means the rows have ended.
    if (!error.isValid())
        return false;
    m_db.throwIfConnectionLost(error.text(), m_sql);
    // A failed fetch is told in the words for reading data rather than for a statement.
    throw DbError(DbError::userMessageFor(error.text(), QStringLiteral("Błąd odczytu danych z bazy.")), m_sql, error.text());
}

int SqlQuery::numRowsAffected()
{
    int rows = 0;
    m_db.runServerCall([&] { rows = m_query.numRowsAffected(); });
    return rows;
}

QVariant SqlQuery::scalar()
{
    // Reads the first row only; a failed fetch still throws from next().
    return next() ? m_query.value(0) : QVariant();
}
