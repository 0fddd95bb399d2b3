#include "app/AnalysisDocuments.h"

#include "analysis/AnalysisMenuPage.h"
#include "analysis/DayProductsPage.h"
#include "analysis/MealNormsDialog.h"
#include "analysis/MenuPositionDialog.h"
#include "analysis/SiblingImportDialog.h"
#include "app/DocumentHostFlow.h"
#include "db/MenuWorkTables.h"
#include "analysis/AnalysisWindow.h"
#include "widgets/MessageBox.h"
#include "widgets/UnsavedChanges.h"
#include "db/TransactionGuard.h"
#include "db/Database.h"
#include "reports/DayMenuPrintout.h"

AnalysisDocuments::AnalysisDocuments(Database &db, QMdiArea *area, QObject *parent)
    : QObject(parent),
      m_db(db),
      m_area(area)
{
}

AnalysisWindow *AnalysisDocuments::window() const
{
    return m_window;
}

AnalysisWindow *AnalysisDocuments::create(int kind)
{
    auto *window = new AnalysisWindow(m_db, kind);
    window->setMealNormsDialog(mealNormsDialog);
    window->dayProducts()->setSiblingImportDialog(siblingImportDialog);
    window->menuPage()->setPositionDialog(menuPositionDialog);
    window->menuPage()->printDay = [window](const QDate &date, const QList<MenuWorkTables::MenuPosition> &positions) {
        Reports::showPreview(Reports::dayMenuPrintout(date, Reports::dayMenuRows(positions)), window);
    };
    DocumentHostFlow::showAnalysisWindow(this, window, m_area, m_window, m_closingWithoutQuestion);
    markUnchanged();
    emit windowChanged(window);
    return window;
}

void AnalysisDocuments::close()
{
    DocumentHostFlow::closeWithoutQuestion(m_window.data(), m_closingWithoutQuestion);
}

std::optional<AnalysisModel> AnalysisDocuments::currentState() const
{
    if (!m_window)
        return std::nullopt;
    AnalysisModel model = m_window->toModel();
    try {
        model.menu = MenuWorkTables::read(m_db);
    } catch (const DbError &) {
        return std::nullopt;
    }
    return model;
}

void AnalysisDocuments::markUnchanged()
{
    m_unchanged = currentState();
}

bool AnalysisDocuments::isModified() const
{
    if (!m_window)
        return false;
    const std::optional<AnalysisModel> now = currentState();
    return !now || !m_unchanged || !(*now == *m_unchanged);
}

bool AnalysisDocuments::confirmClose(bool *saved)
{
    if (!m_window)
        return true;
    return UnsavedChanges::mayDiscard(QStringLiteral("Analiza"), isModified(), [this, saved] {
        const bool stored = save() == AnalysisStorage::SaveResult::Saved;
        if (saved)
            *saved = stored;
        return stored;
    }, m_window);
}

bool AnalysisDocuments::showsStored(const QString &number) const
{
    return m_window && !m_window->loadedNumber().isEmpty() && m_window->loadedNumber() == number
           && m_window->number() == number;
}

std::optional<AnalysisModel> AnalysisDocuments::read(const QString &number, int currentKind, int *headerRows)
{
    try {
        AnalysisStorage storage(m_db);
        std::optional<AnalysisModel> model = storage.load(number, currentKind);
        if (!model) {
            Msg::warning(QStringLiteral("Błąd"), QStringLiteral("Brak analizy o numerze „%1”.").arg(number));
            return std::nullopt;
        }
        *headerRows = storage.headerCount(number);
        return model;
    } catch (const DbError &e) {
        Msg::warning(QStringLiteral("Błąd"), e.fullText());
        return std::nullopt;
    }
}

AnalysisWindow *AnalysisDocuments::load(const QString &number, int currentKind)
{
    int headerRows = 0;
    std::optional<AnalysisModel> model = read(number, currentKind, &headerRows);
    if (!model)
        return nullptr;
    // The open window's changes would be replaced.
    bool saved = false;
    if (!confirmClose(&saved))
        return nullptr;
    // Saving them may have stored this very analysis: the window shows what is stored now,
    // in the version its own save stored.
    if (saved && !(model = read(number, currentKind, &headerRows)))
        return nullptr;
    try {
        // The work tables hold the menu of the open window; the stored menu replaces it
        // whole or not at all.
        TransactionGuard guard(m_db);
        MenuWorkTables::replace(m_db, model->menu);
        if (!guard.commit())
            return nullptr;
    } catch (const DbError &e) {
        Msg::warning(QStringLiteral("Błąd"), e.fullText());
        return nullptr;
    }
    AnalysisWindow *window = m_window ? m_window.data() : create(model->kind);
    window->showModel(*model);
    markUnchanged();
    if (headerRows > 1)
        Msg::warning(QStringLiteral("Uwaga"), AnalysisStorage::heldTwiceMessage(number), window);
    return window;
}

AnalysisStorage::SaveResult AnalysisDocuments::save()
{
    if (!m_window) {
        Msg::plain(QString(), QStringLiteral("Brak danych do zapisania"));
        return AnalysisStorage::SaveResult::Refused;
    }
    AnalysisModel model = m_window->toModel();
    try {
        model.menu = MenuWorkTables::read(m_db);
    } catch (const DbError &e) {
        Msg::warning(QStringLiteral("Błąd"), e.fullText(), m_window);
        return AnalysisStorage::SaveResult::Failed;
    }
    return DocumentHostFlow::saveShown<AnalysisStorage>(m_db, m_window.data(), model, [this] { markUnchanged(); });
}
