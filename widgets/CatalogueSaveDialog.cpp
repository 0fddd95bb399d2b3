/*
 * Drives a catalogue entry's save through the user's answers. run() repeats the editor's save,
 * asks each question a try returns and records each "Tak" in the CatalogueSaveTry the tries share.
 * tell() turns the final result into a message, and save() chains the two on a fresh try.
 */
#include "widgets/CatalogueSaveDialog.h"

#include "widgets/MessageBox.h"

#include "db/Database.h"

namespace CatalogueSaveDialog {

QString replacedByImportMessage()
{
    return QStringLiteral("Dane otwarte w tym oknie zostały w międzyczasie zastąpione przez import na innym "
                          "stanowisku. Nic nie zostało zapisane; otwórz je ponownie.");
}

CatalogueSaveResult run(const std::function<CatalogueSaveResult(CatalogueSaveTry &tried)> &save,
                        const std::function<QString(const QString &storedName)> &changedQuestion,
                        CatalogueSaveTry &tried, QWidget *parent)
{
    CatalogueSaveResult result = save(tried);
    // Loops as long as each try returns one of the two questions; only another result or a "Nie"
    // ends it.
    for (;;) {
        QString question;
        if (result == CatalogueSaveResult::MissingFromCatalogue)
            question = CatalogueRows::missingQuestion(tried.unnamed);
        else if (result == CatalogueSaveResult::ChangedMeanwhile)
            question = changedQuestion(tried.storedName);
        else
            return result;
        if (!Msg::askYesNo(QStringLiteral("Uwaga"), question, parent))
            return CatalogueSaveResult::Declined;
        // The answer goes into tried before the next try, and that try receives the same tried.
        tried.agree(result);
        result = save(tried);
    }
}

bool tell(CatalogueSaveResult result, const Texts &texts, Database &db, QWidget *parent)
{
    QString refusal;
    switch (result) {
    case CatalogueSaveResult::Saved:
        return true;
    case CatalogueSaveResult::NotCommitted:
        // A failed commit carries its own reason, taken from db, instead of one of the editor's
        // texts.
        Msg::notice(db.takeCommitFailure(), parent);
        return false;
    case CatalogueSaveResult::DeletedMeanwhile:
        refusal = texts.deleted;
        break;
    case CatalogueSaveResult::ReplacedByImport:
        refusal = texts.replaced;
        break;
    case CatalogueSaveResult::CodeTaken:
        refusal = texts.codeTaken;
        break;
    case CatalogueSaveResult::NameTaken:
        refusal = texts.nameTaken;
        break;
    case CatalogueSaveResult::Declined: // "Nie": the user knows nothing was written
    case CatalogueSaveResult::MissingFromCatalogue: // asked by run()
    case CatalogueSaveResult::ChangedMeanwhile:
        return false;
    }
    // An editor leaves a text empty where that result cannot happen, so an empty refusal shows no
    // box; the save still counts as not done.
    if (!refusal.isEmpty())
        Msg::warning(QStringLiteral("Błąd"), refusal, parent);
    return false;
}

bool save(const std::function<CatalogueSaveResult(CatalogueSaveTry &tried)> &save,
          const std::function<QString(const QString &storedName)> &changedQuestion, const Texts &texts,
          Database &db, QWidget *parent, CatalogueSaveResult *result)
{
    // A fresh try for each save, so answers given in an earlier save never carry over to this one.
    CatalogueSaveTry tried;
    const CatalogueSaveResult done = run(save, changedQuestion, tried, parent);
    // result may be null when the caller needs only tell()'s yes or no.
    if (result)
        *result = done;
    return tell(done, texts, db, parent);
}

} // namespace CatalogueSaveDialog
