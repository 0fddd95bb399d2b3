#pragma once
// The writing step of every document save (analyses with and without norms, recipe cards):
// the stored document of the number is replaced whole, in one transaction committed once,
// after the questions its state calls for. A document that another workstation has saved
// since this window opened or saved it is not replaced without asking, and one that
// another workstation is saving at this very moment is not replaced at all: the user is
// told to try again. Two new documents saved under one number at once meet on the
// number's claim (Schema::addNumberClaims): the later save waits for the earlier one's
// end and, when it was stored, is refused in the same words.

#include "db/RowVersions.h"
#include "widgets/MessageBox.h"

#include <functional>

class QWidget;
class Database;

namespace DocumentReplace {

enum class Outcome {
    Saved,
    Refused,  // the document cannot be stored as it is; its first fault was shown
    Declined, // the user would not replace the stored document; nothing written
    Failed,   // nothing written; the message was shown
};

// The same outcome as a storage's SaveResult (Saved, Refused, Declined, Failed).
template <typename SaveResult>
SaveResult resultOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Saved:
        return SaveResult::Saved;
    case Outcome::Refused:
        return SaveResult::Refused;
    case Outcome::Declined:
        return SaveResult::Declined;
    case Outcome::Failed:
        break;
    }
    return SaveResult::Failed;
}

struct Request {
    RowVersions::HeaderRows rows;
    QString number;
    // The version of the stored document of this number that the window holds (opened or
    // last saved under the number); 0 when the window did not get it from storage.
    qint64 heldVersion = 0;
    // Asked when a document of the number is stored and the window holds no version of it,
    // or holds the stored one; no text, no question.
    Msg::Request replaceQuestion;
    // Asked instead when the stored document is no longer the version the window holds.
    Msg::Request changedQuestion;
};

// Commits the shared transaction first (the check must see the newest stored rows, and no
// transaction stays open while a question is shown), asks, then in one transaction checks
// that the stored document is still the one the answer was about, runs write (which deletes
// the stored rows of the number and writes the new ones) and commits. On Saved,
// *savedVersion is the version the save stored. Database failures are shown ("Błąd").
Outcome replace(Database &db, const Request &request, QWidget *parent, const std::function<void()> &write,
                qint64 *savedVersion);

// A document's save: with a problem (the first fault of its entries) shows it with the
// caption "Błąd" and writes nothing (Refused); otherwise replace().
Outcome save(Database &db, const QString &problem, const Request &request, QWidget *parent,
             const std::function<void()> &write, qint64 *savedVersion);

// How many header rows carry the number.
int storedCount(Database &db, const RowVersions::HeaderRows &rows, const QString &number);

} // namespace DocumentReplace
