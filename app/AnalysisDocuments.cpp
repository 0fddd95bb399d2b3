#include "app/AnalysisDocuments.h"

#include "analysis/AnalysisMenuPage.h"
#include "app/DocumentWindow.h"
#include "db/MenuWorkTables.h"
#include "analysis/UAnaliza.h"
#include "widgets/MessageBox.h"
#include "db/UDB.h"
#include "reports/DayMenuPrintout.h"

AnalysisDocuments::AnalysisDocuments(TDB &db, QMdiArea *area, QObject *parent)
    : QObject(parent),
      m_db(db),
      m_area(area)
{
}

TAnaliza *AnalysisDocuments::window() const
{
    return m_window;
}

TAnaliza *AnalysisDocuments::create(int kind)
{
    auto *window = new TAnaliza(kind);
    window->setPlacePicker([this] { return placePicker ? placePicker() : std::optional<Place>(); });
    window->menuPage()->printDay = [window](const QDate &date, const QList<MenuWorkTables::MenuPosition> &positions) {
        Reports::showPreview(Reports::dayMenuPrintout(date, Reports::dayMenuRows(positions)), window);
    };
    connect(window, &TAnaliza::saveRequested, this, [this] {
        if (saveCommand)
            saveCommand();
        else
            save();
    });
    connect(window, &TAnaliza::closing, this, [this, window] {
        if (m_window == window) {
            m_window = nullptr;
            emit windowChanged(nullptr);
        }
    });
    showDocumentWindow(m_area, window);
    m_window = window;
    emit windowChanged(window);
    return window;
}

void AnalysisDocuments::close()
{
    if (!m_window)
        return;
    m_window->ZamknijButClick();
}

TAnaliza *AnalysisDocuments::load(const QString &number, int currentKind)
{
    std::optional<AnalysisModel> model;
    try {
        model = AnalysisStorage(m_db).load(number, currentKind);
        if (!model) {
            Msg::warning(QStringLiteral("Błąd"), QStringLiteral("Brak analizy o numerze „%1”.").arg(number));
            return nullptr;
        }
        // The work tables hold the menu of the open window; the stored menu replaces it.
        MenuWorkTables::replace(m_db, model->menu);
    } catch (const DbError &e) {
        Msg::warning(QStringLiteral("Błąd"), e.fullText());
        return nullptr;
    }
    TAnaliza *window = m_window ? m_window.data() : create(model->kind);
    window->showModel(*model);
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
    const AnalysisStorage::SaveResult result = AnalysisStorage(m_db).save(model, m_window);
    if (result == AnalysisStorage::SaveResult::Failed) {
        // The failed save rolled back the shared transaction, and with it the menu edits
        // not yet committed: put the window's menu back.
        try {
            MenuWorkTables::replace(m_db, model.menu);
        } catch (const DbError &e) {
            Msg::warning(QStringLiteral("Błąd"), e.fullText(), m_window);
        }
        // The positions were written again under new keys.
        m_window->menuPage()->reloadAll();
    }
    return result;
}
