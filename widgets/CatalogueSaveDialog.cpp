#include "widgets/CatalogueSaveDialog.h"

#include "widgets/MessageBox.h"

namespace CatalogueSaveDialog {

CatalogueSaveResult run(const std::function<CatalogueSaveResult(CatalogueSaveTry &tried)> &save,
                        const std::function<QString(const QString &storedName)> &changedQuestion,
                        CatalogueSaveTry &tried, QWidget *parent)
{
    CatalogueSaveResult result = save(tried);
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
        tried.agree(result);
        result = save(tried);
    }
}

} // namespace CatalogueSaveDialog
