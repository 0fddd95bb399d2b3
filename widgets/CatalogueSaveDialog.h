#pragma once
// "Uwaga" — the questions the save of a catalogue entry asks the user (the dish editor, the
// own products, the institute products' own columns): first the rows that name what their
// catalogue no longer holds, then the entry changed on another workstation since the
// editor opened it. "Tak" saves again with the answer, "Nie" writes nothing.

#include "db/CatalogueSaveTry.h"

#include <QString>
#include <functional>

class Database;
class QWidget;

namespace CatalogueSaveDialog {

// What an editor says when an import replaced what it opened, unless it has its own text.
QString replacedByImportMessage();

// Runs save(tried) as the user meets it: each question a try returns is asked in turn
// (MissingFromCatalogue with CatalogueRows::missingQuestion(), ChangedMeanwhile with
// changedQuestion of the name as stored now); "Tak" agrees to it (tried.agree) and saves
// again, "Nie" ends with Declined. Returns what the last try did, never one of the two
// questions.
CatalogueSaveResult run(const std::function<CatalogueSaveResult(CatalogueSaveTry &tried)> &save,
                        const std::function<QString(const QString &storedName)> &changedQuestion,
                        CatalogueSaveTry &tried, QWidget *parent);

// What an editor says of the results of its save that refuse it; empty where the result
// cannot happen.
struct Texts {
    QString deleted;   // DeletedMeanwhile
    QString codeTaken; // CodeTaken
    QString nameTaken; // NameTaken
    QString replaced = replacedByImportMessage(); // ReplacedByImport
};

// Tells the user what the result of run() means: the editor's text of a refusal, why the
// commit failed (from db), nothing after "Nie". True when the entry was saved, so the
// window may close; otherwise it keeps the user's entries.
bool tell(CatalogueSaveResult result, const Texts &texts, Database &db, QWidget *parent);

// run() then tell(): the save as the user meets it, from the first try to what it did. True
// when saved; tried keeps what the tries found (result: what the last one did).
bool save(const std::function<CatalogueSaveResult(CatalogueSaveTry &tried)> &save,
          const std::function<QString(const QString &storedName)> &changedQuestion, const Texts &texts,
          Database &db, QWidget *parent, CatalogueSaveResult *result = nullptr);

} // namespace CatalogueSaveDialog
