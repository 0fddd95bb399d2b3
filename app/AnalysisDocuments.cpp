/*
 * Implements the analysis-with-norms document kind for the document host. It builds a window wired
 * to the dialogs and pickers, and reads a stored analysis. It writes that analysis's menu into the
 * menu work tables before the window shows it. It also collects the window's state with the menu
 * read back from those tables. The menu therefore travels through the database rather than through
 * the window: prepareShow must succeed before a stored model is shown, and state and toSave read
 * the current menu back each time they are asked.
 */
#include "app/AnalysisDocuments.h"

#include "analysis/AnalysisMenuPage.h"
#include "analysis/AnalysisWindow.h"
#include "analysis/DayProductsPage.h"
#include "analysis/MealNormsDialog.h"
#include "analysis/MenuPositionDialog.h"
#include "analysis/SiblingImportDialog.h"
#include "catalogues/ProductPickerDialog.h"
#include "db/MenuWorkTables.h"
#include "db/TransactionGuard.h"
#include "reports/DayMenuPrintout.h"
#include "reports/ReportOutputProgress.h"
#include "app/StartupWindows.h"

AnalysisWindow *AnalysisKind::newWindow(int kind)
{
    auto *window = new AnalysisWindow(m_database, kind);
    window->setMealNormsDialog(mealNormsDialog);
    window->dayProducts()->setSiblingImportDialog(siblingImportDialog);
    window->menuPage()->setPositionDialog(menuPositionDialog);
    window->dayProducts()->setProductPicker(productPickerDialog);
    wirePlacePicker(*window);
    // A day printed from the menu page becomes a day-menu printout built from the positions the
    // page hands over, previewed over the analysis window; the window is the connection's context,
    // so the handler goes with it.
    QObject::connect(window->menuPage(), &AnalysisMenuPage::printDay, window,
                     [window](const QDate &date, const QList<MenuWorkTables::MenuPosition> &positions) {
                         Reports::showPreview(Reports::dayMenuPrintout(date, Reports::dayMenuRows(positions)), window);
                     });
    return window;
}

std::optional<AnalysisModel> AnalysisKind::state(const AnalysisWindow &window) const
{
    AnalysisModel model = window.toModel();
    try {
        // A read error is swallowed here and yields nothing, with no message; toSave below reads
        // the menu the same way but shows the error over the window first.
        model.menu = MenuWorkTables::read(m_database);
    } catch (const DbError &) {
        return std::nullopt;
    }
    return model;
}

std::optional<AnalysisKind::Stored> AnalysisKind::read(const QString &number, int fallbackKind, QString *missing)
{
    AnalysisStorage storage(m_database);
    std::optional<AnalysisModel> model = storage.load(number, fallbackKind);
    // On a missing analysis the message is written through missing, so callers must pass a valid
    // pointer for this path.
    if (!model) {
        *missing = missingMessage(number);
        return std::nullopt;
    }
    // The header count lets afterShow warn about a number stored twice: for example two header
    // rows give the warning, one row gives none.
    return Stored{*model, storage.headerCount(number)};
}

bool AnalysisKind::prepareShow(const Stored &stored)
{
    try {
        // The replace counts only once the guard is committed; a DbError skips the commit and its
        // full text is shown with no parent window, since the stored analysis is not shown yet.
        TransactionGuard guard(m_database);
        MenuWorkTables::replace(m_database, stored.model.menu);
        if (!Msg::commit(guard))
            return false;
    } catch (const DbError &e) {
        Msg::warning(QStringLiteral("Błąd"), e.fullText());
        return false;
    }
    return true;
}

std::optional<AnalysisModel> AnalysisKind::toSave(AnalysisWindow &window)
{
    AnalysisModel model = window.toModel();
    try {
        model.menu = MenuWorkTables::read(m_database);
    } catch (const DbError &e) {
        Msg::warning(QStringLiteral("Błąd"), e.fullText(), &window);
        return std::nullopt;
    }
    return model;
}
