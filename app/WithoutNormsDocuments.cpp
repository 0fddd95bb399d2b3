#include "app/WithoutNormsDocuments.h"

#include "analysis/WithoutNormsAnalysisWindow.h"
#include "app/DocumentHostFlow.h"
#include "app/MainDocumentHost.h"
#include "app/MainWindow.h"
#include "app/PlacePickerDialog.h"
#include "db/Database.h"
#include "widgets/MessageBox.h"
#include "widgets/UnsavedChanges.h"


WithoutNormsDocuments::WithoutNormsDocuments(Database &db, QMdiArea *area, QObject *parent)
    : QObject(parent),
      m_db(db),
      m_area(area)
{
}

WithoutNormsDocuments *WithoutNormsDocuments::plugInto(MainDocumentHost &host, MainWindow &main, Database &db)
{
    auto *documents = new WithoutNormsDocuments(db, main.mdiArea(), &host);
    documents->placePicker = [] { return placePickerDialog ? placePickerDialog->choosePlace() : std::optional<Place>(); };
    documents->saveCommand = [&main] { main.onSaveTriggered(); };
    connect(documents, &WithoutNormsDocuments::windowChanged, &main,
            [&main](WithoutNormsAnalysisWindow *window) { main.setOpenWithoutNormsWindow(window); });

    host.withoutNorms.create = [documents] { documents->create(); };
    host.withoutNorms.close = [documents] { documents->close(); };
    host.withoutNorms.load = [documents, &main](const QString &number) {
        main.setNewAnalysis(false);
        if (!documents->load(number))
            return false;
        main.setAnalysisKind(5);
        return true;
    };
    host.withoutNorms.save = [documents] { documents->save(); };
    host.withoutNorms.mayClose = [documents] { return documents->confirmClose(); };
    host.withoutNorms.shows = [documents](const QString &number) { return documents->showsStored(number); };
    host.withoutNorms.number = [documents] { return documents->window() ? documents->window()->number() : QString(); };
    host.withoutNorms.makeNumberEditable = [documents] {
        if (documents->window())
            documents->window()->startDuplicate();
    };
    main.wireCommand(main.m_withoutNormsAnalysisAction, [&host] { host.commands().newWithoutNorms(); });
    return documents;
}

WithoutNormsAnalysisWindow *WithoutNormsDocuments::window() const
{
    return m_window;
}

WithoutNormsAnalysisWindow *WithoutNormsDocuments::create()
{
    auto *window = new WithoutNormsAnalysisWindow;
    window->setProductPicker(productPickerDialog);
    DocumentHostFlow::showAnalysisWindow(this, window, m_area, m_window, m_closingWithoutQuestion);
    markUnchanged();
    emit windowChanged(window);
    return window;
}

void WithoutNormsDocuments::close()
{
    DocumentHostFlow::closeWithoutQuestion(m_window.data(), m_closingWithoutQuestion);
}

WithoutNormsModel WithoutNormsDocuments::currentState() const
{
    WithoutNormsModel model = m_window->toModel();
    // A copy made with "Powiel" holds what its original holds: only edits change it.
    model.loadedNumber.clear();
    model.loadedVersion = 0;
    return model;
}

void WithoutNormsDocuments::markUnchanged()
{
    if (m_window)
        m_unchanged = currentState();
}

bool WithoutNormsDocuments::isModified() const
{
    return m_window && !(currentState() == m_unchanged);
}

bool WithoutNormsDocuments::confirmClose(bool *saved)
{
    if (!m_window)
        return true;
    return UnsavedChanges::mayDiscard(QStringLiteral("Analiza"), isModified(), [this, saved] {
        const bool stored = save() == WithoutNormsStorage::SaveResult::Saved;
        if (saved)
            *saved = stored;
        return stored;
    }, m_window);
}

bool WithoutNormsDocuments::showsStored(const QString &number) const
{
    return m_window && !m_window->loadedNumber().isEmpty() && m_window->loadedNumber() == number
           && m_window->number() == number;
}

std::optional<WithoutNormsModel> WithoutNormsDocuments::read(const QString &number, int *headerRows)
{
    try {
        std::optional<WithoutNormsModel> model = WithoutNormsStorage(m_db).load(number);
        if (!model) {
            Msg::warning(QStringLiteral("Błąd"), QStringLiteral("Brak analizy o numerze „%1”.").arg(number));
            return std::nullopt;
        }
        *headerRows = AnalysisStorage(m_db).headerCount(number);
        return model;
    } catch (const DbError &e) {
        Msg::warning(QStringLiteral("Błąd"), e.fullText());
        return std::nullopt;
    }
}

WithoutNormsAnalysisWindow *WithoutNormsDocuments::load(const QString &number)
{
    int headerRows = 0;
    std::optional<WithoutNormsModel> model = read(number, &headerRows);
    if (!model)
        return nullptr;
    // The open window's changes would be replaced.
    bool saved = false;
    if (!confirmClose(&saved))
        return nullptr;
    // Saving them may have stored this very analysis: the window shows what is stored now,
    // in the version its own save stored.
    if (saved && !(model = read(number, &headerRows)))
        return nullptr;
    WithoutNormsAnalysisWindow *window = m_window ? m_window.data() : create();
    window->showModel(*model);
    markUnchanged();
    if (headerRows > 1)
        Msg::warning(QStringLiteral("Uwaga"), AnalysisStorage::heldTwiceMessage(number), window);
    return window;
}

WithoutNormsStorage::SaveResult WithoutNormsDocuments::save()
{
    if (!m_window) {
        Msg::plain(QString(), QStringLiteral("Brak danych do zapisania"));
        return WithoutNormsStorage::SaveResult::Refused;
    }
    const WithoutNormsModel model = m_window->toModel();
    return DocumentHostFlow::saveShown<WithoutNormsStorage>(m_db, m_window.data(), model,
                                                            [this] { markUnchanged(); });
}
