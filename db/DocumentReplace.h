#pragma once
// The writing step of every document save (analyses with and without norms, recipe cards):
// the stored document of the number is replaced whole, in one transaction committed once,
// once the questions its state calls for are answered. A document that another
// workstation has saved since this window opened or saved it is not replaced without
// asking, and one that another workstation is saving at this very moment is not replaced
// at all: the user is told to try again. Two new documents saved under one number at once
// meet on the number's claim (Schema::addNumberClaims): the later save waits for the
// earlier one's end and, when it was stored, is refused in the same words.
//
// Nothing here asks or shows: a save returns its question or its message, and the window
// asks or shows it (DocumentSave::run) and, on "Tak", saves again with the answer.

#include "db/CatalogueRows.h"
#include "db/Notice.h"
#include "db/RowVersions.h"

#include <functional>

class Database;

namespace DocumentReplace {

// What a document's save did: the one result of the saves of analyses, analyses without
// norms and recipe cards, and of their windows' "Zapisz".
enum class Outcome {
    Saved,
    Refused,           // the document cannot be stored as it is; message() holds its first fault
    Declined,          // the user would not replace the stored document; nothing written
    Failed,            // nothing written; message() says why
    NeedsConfirmation, // nothing written; question() must be answered "Tak" first
};

// A yes/no question ("Tak", "Nie", "Nie" the default) with its caption.
struct Question {
    bool questionIcon = true; // the question mark beside it; false: no icon
    QString caption;
    QString text;
};

struct Request {
    RowVersions::HeaderRows rows;
    QString number;
    // The version of the stored document of this number that the window holds (opened or
    // last saved under the number); 0 when the window did not get it from storage.
    qint64 heldVersion = 0;
    // Asked when a document of the number is stored and the window holds no version of it,
    // or holds the stored one; no text, no question.
    Question replaceQuestion;
    // Asked instead when the stored document is no longer the version the window holds.
    Question changedQuestion;
    // The stored version the user agreed, with "Tak", to replace (Result::questionVersion of
    // the try that asked); 0 before any answer.
    qint64 confirmedVersion = 0;
    // Looked up first, in the transaction that writes the document (it reads what that
    // transaction sees): the rows whose names their catalogues lack (a rename or removal
    // made meanwhile, perhaps on another workstation); empty when they hold every one.
    // None: nothing is looked up.
    std::function<QList<CatalogueRow>()> unnamedRows;
    // The rows the user agreed, with "Tak", to store though their catalogues lack them
    // (Result::unnamedRows of the tries that asked). Any other row found missing is asked
    // about (CatalogueRows::notAgreed, as a catalogue entry's save asks).
    QList<CatalogueRow> confirmedUnnamedRows;
};

// What a try of a save did.
struct Result {
    Outcome outcome = Outcome::Failed;
    Notice message;          // Refused, Failed: what the user is told
    Question question;       // NeedsConfirmation: what the user is asked
    bool aboutUnnamedRows = false; // NeedsConfirmation: the question is about unnamedRows
    QList<CatalogueRow> unnamedRows; // NeedsConfirmation about them: the rows asked about
    qint64 questionVersion = 0; // NeedsConfirmation: the stored version the question is about
    qint64 savedVersion = 0;    // Saved: the version the save stored
};

// Commits the shared transaction first (what it wrote is the user's; the checks must see the
// newest stored rows), then does everything in one new transaction. Rows whose names the
// catalogues lack, as that transaction sees them, not agreed to: NeedsConfirmation. A stored document that calls for a question the request has not had
// answered for its version: NeedsConfirmation. Each NeedsConfirmation rolls the transaction
// back first: nothing is written and no transaction stays open while a question is asked.
// Otherwise checks that the stored document is still the one the answer was about, runs
// write (which deletes the stored rows of the number and writes the new ones) and commits.
// Database failures: Failed, with their message ("Błąd", or what the data module says of a
// failed commit).
Result replace(Database &db, const Request &request, const std::function<void()> &write);

// A document's save: with a problem (the first fault of its entries) writes nothing and
// says it with the caption "Błąd" (Refused); otherwise replace().
Result save(Database &db, const QString &problem, const Request &request, const std::function<void()> &write);

// Why a document number cannot be stored in the key column of rows, named as what (e.g.
// "Numer analizy"): longer than the column, or with a character the database cannot hold.
// Empty when it can be. Checked before anything reads the stored rows of the number.
QString numberProblem(const RowVersions::HeaderRows &rows, const QString &number, const QString &what);

// How many header rows carry the number.
int storedCount(Database &db, const RowVersions::HeaderRows &rows, const QString &number);

// The question-and-confirm round of a document storage, shared by the storages of the
// documents: a try keeps its result (the question, the message), the user's "Tak" is
// remembered for the next try only, and a successful try keeps the version it stored.
class Tries {
public:
    // What the last try did: its message, its question.
    const Result &lastTry() const { return m_lastTry; }
    // The user answered "Tak" to the question of the last try: the next tries store the rows
    // it asked about though their catalogues lack them, or the next try replaces the stored
    // version the question was about, and only that one.
    void confirm();
    // Before anything is written, the save looks up which rows their catalogues lack
    // (Request::unnamedRows) and asks about them; none: it does not look.
    void setUnnamedRows(std::function<QList<CatalogueRow>()> lookUp) { m_unnamedRows = std::move(lookUp); }
    // The version the last successful try stored.
    qint64 savedVersion() const { return m_savedVersion; }

protected:
    // One try: save() of the request with the answer to the last try's question, if any
    // (used by this try alone).
    Outcome trySave(Database &db, const QString &problem, Request request, const std::function<void()> &write);

private:
    Result m_lastTry;
    qint64 m_confirmedVersion = 0;
    qint64 m_savedVersion = 0;
    std::function<QList<CatalogueRow>()> m_unnamedRows;
    QList<CatalogueRow> m_confirmedUnnamedRows; // for the tries of one save, up to its end
};

} // namespace DocumentReplace
