#pragma once
// The one document window of a kind in the main window (an analysis, an analysis without
// norms, a recipe card): creating it in the MDI area, opening a stored document into it,
// saving it, asking about its unsaved changes, closing it. What differs between the kinds
// is in a DocumentKind (AnalysisKind, WithoutNormsKind, RecipeKind), whose contract the
// concept below writes down.
//
// The host tells of its open window with windowChanged (DocumentHostSignals).
//
// The window's own "Zapisz" (after its own checks) saves through its host; closing it asks
// about its changes unless the host closes it without a question.
//
// A product or dish renamed in its catalogue reaches the open window (followRenames), and a
// save asks before it stores a row whose name its catalogue no longer holds.

#include "app/DocumentHostSignals.h"
#include "app/DocumentWindow.h"
#include "catalogues/CatalogueRenames.h"
#include "catalogues/UnnamedRows.h"
#include "db/Database.h"
#include "db/DocumentReplace.h"
#include "widgets/MessageBox.h"
#include "widgets/UnsavedChanges.h"

#include <QObject>
#include <QString>
#include <QPointer>
#include <concepts>
#include <functional>
#include <optional>

class QMdiArea;

// What a kind of document tells its host.
template <typename Kind>
concept DocumentKind = requires(Kind kind, const Kind constKind, typename Kind::Window &window,
                                const typename Kind::Window &constWindow, const typename Kind::Stored &stored,
                                const typename Kind::Model &model, typename Kind::Storage &storage,
                                const typename Kind::Storage &constStorage, const QString &number, int windowKind,
                                QString *missing) {
    // The window (with saveRequested, closing and onCloseClicked), its plain data (compared
    // by isModified) and its storage (built on the database).
    typename Kind::Window;
    typename Kind::Model;
    typename Kind::Storage;
    // A stored document as opening reads it.
    typename Kind::Stored;
    // "Brak danych do zapisania" when "Zapisz" finds no window.
    { Kind::noWindowMessage } -> std::convertible_to<bool>;
    // "Analiza" / "Receptura" of the close question.
    { Kind::subject() } -> std::convertible_to<QString>;
    { model == model } -> std::convertible_to<bool>;
    // A new window, wired to what its kind needs; the kind a new window for a stored
    // document is created with; told when a new window is shown.
    { kind.newWindow(windowKind) } -> std::same_as<typename Kind::Window *>;
    { constKind.windowKind(stored) } -> std::convertible_to<int>;
    kind.created();
    // What isModified compares; nothing when the window cannot be read.
    { constKind.state(constWindow) } -> std::same_as<std::optional<typename Kind::Model>>;
    // The rows of a document that name a product or a dish, each with its catalogue's code.
    { constKind.catalogueRows(model) } -> std::same_as<QList<CatalogueRow>>;
    // The window shows a renamed product or dish under its new name; true when a row did.
    { window.renameRows(number, number, number) } -> std::convertible_to<bool>;
    // Nothing, with *missing, when there is no such document; throws DbError.
    { kind.read(number, windowKind, missing) } -> std::same_as<std::optional<typename Kind::Stored>>;
    // Before the stored document is shown (false: stop); an open window that receives
    // another document; showing it (the host then holds it as stored); messages after.
    { kind.prepareShow(stored) } -> std::convertible_to<bool>;
    kind.reuse(window);
    kind.show(window, stored);
    kind.afterShow(window, stored);
    { constKind.showsStored(constWindow, number) } -> std::convertible_to<bool>;
    // What a save stores (nothing after the window's message); the storage's save, asking
    // and showing; the window then holds it as stored.
    { kind.toSave(window) } -> std::same_as<std::optional<typename Kind::Model>>;
    { kind.saveWith(storage, window, model) } -> std::same_as<DocumentReplace::Outcome>;
    kind.saved(window, model, constStorage);
};

template <DocumentKind Kind>
class DocumentWindowHost : public DocumentHostSignals {
public:
    using Window = typename Kind::Window;
    using Model = typename Kind::Model;
    using Storage = typename Kind::Storage;
    using SaveResult = DocumentReplace::Outcome;
    using Stored = typename Kind::Stored;

    // Windows go into the MDI area; without one they are shown as top-level windows.
    DocumentWindowHost(Database &db, QMdiArea *area, QObject *parent = nullptr)
        : DocumentHostSignals(parent),
          m_database(db),
          m_area(area),
          m_kind(db)
    {
    }

    // What differs for this kind, and its own settings.
    Kind &kind() { return m_kind; }

    // The open window, or null.
    Window *window() const { return m_window; }

    // A new, empty window of the kind (an analysis's 1..3), shown.
    Window *create(int kind = 0)
    {
        Window *window = m_kind.newWindow(kind);
        QObject::connect(window, &Window::saveRequested, this, [this] { save(); });
        UnsavedChanges::guardClose(window, [this] { return m_closingWithoutQuestion || confirmClose(); });
        QObject::connect(window, &Window::closing, this, [this, window] {
            if (m_window != window)
                return;
            m_window = nullptr;
            emit windowChanged(nullptr);
        });
        showDocumentWindow(m_area, window);
        m_window = window;
        m_kind.created();
        markUnchanged();
        emit windowChanged(window);
        return window;
    }

    // A rename committed in a catalogue reaches the open window at once: its rows show the
    // new name, so that its next save writes it. The stored document already names it anew
    // (RenameCarry), so following it is no change of the user's: a window without changes
    // stays without them, one with changes keeps them.
    void followRenames(CatalogueRenames &renames)
    {
        QObject::connect(&renames, &CatalogueRenames::renamed, this,
                         [this](const QString &source, const QString &oldName, const QString &newName) {
                             if (!m_window)
                                 return;
                             const bool modified = isModified();
                             if (m_window->renameRows(source, oldName, newName) && !modified)
                                 markUnchanged();
                         });
    }

    // Closes the open window with its own "Zamknij", without the question about unsaved changes.
    void close()
    {
        if (!m_window)
            return;
        m_closingWithoutQuestion = true;
        m_window->onCloseClicked();
        m_closingWithoutQuestion = false;
    }

    // Opens the stored document into the open window, or into a new one when none is open.
    // Null when it cannot be opened (message shown) or when the open window's changes were
    // kept. When the question about those changes saved them, the document is read after
    // that save. fallbackKind: the kind of an analysis whose stored kind names none.
    Window *load(const QString &number, int fallbackKind = 0)
    {
        std::optional<Stored> stored = read(number, fallbackKind);
        if (!stored)
            return nullptr;
        // The open window's changes would be replaced.
        bool saved = false;
        if (!confirmClose(&saved))
            return nullptr;
        // Saving them may have stored this very document: the window shows what is stored
        // now, in the version its own save stored.
        if (saved && !(stored = read(number, fallbackKind)))
            return nullptr;
        if (!m_kind.prepareShow(*stored))
            return nullptr;
        Window *window = m_window;
        if (window)
            m_kind.reuse(*window);
        else
            window = create(m_kind.windowKind(*stored));
        m_kind.show(*window, *stored);
        markUnchanged();
        m_kind.afterShow(*window, *stored);
        return window;
    }

    // Saves the open window's document, asking what its storage needs asked and showing
    // what went wrong; once saved the window holds it as stored.
    SaveResult save()
    {
        if (!m_window) {
            if (Kind::noWindowMessage)
                Msg::plain(QString(), QStringLiteral("Brak danych do zapisania"));
            return SaveResult::Refused;
        }
        const std::optional<Model> model = m_kind.toSave(*m_window);
        if (!model)
            return SaveResult::Failed;
        Storage storage(m_database);
        // A row naming what its catalogue no longer holds (renamed or removed on another
        // workstation while this window was open) is stored only when the user agrees.
        storage.setUnnamedRows([this, rows = m_kind.catalogueRows(*model)] {
            return UnnamedRows::findRows(m_database, rows);
        });
        const SaveResult result = m_kind.saveWith(storage, *m_window, *model);
        if (result == SaveResult::Saved) {
            m_kind.saved(*m_window, *model, storage);
            markUnchanged();
        }
        return result;
    }

    // True when the open window differs from what was last opened, created or saved.
    bool isModified() const
    {
        if (!m_window)
            return false;
        const std::optional<Model> now = m_kind.state(*m_window);
        return !now || !m_unchanged || !(*now == *m_unchanged);
    }

    // Whether the open window may go: with changes, asks whether to save them first. False
    // when the user cancels or the save did not succeed; *saved tells whether the answer
    // saved them.
    bool confirmClose(bool *saved = nullptr)
    {
        if (!m_window)
            return true;
        return UnsavedChanges::mayDiscard(Kind::subject(), isModified(), [this, saved] {
            const bool stored = save() == SaveResult::Saved;
            if (saved)
                *saved = stored;
            return stored;
        }, m_window);
    }

    // True when the open window shows the stored document of that number: opened or saved
    // under it, and still bearing it.
    bool showsStored(const QString &number) const { return m_window && m_kind.showsStored(*m_window, number); }

private:
    // The stored document; nothing, after the message, when it cannot be read.
    std::optional<Stored> read(const QString &number, int fallbackKind)
    {
        try {
            QString missing;
            std::optional<Stored> stored = m_kind.read(number, fallbackKind, &missing);
            if (!stored)
                Msg::warning(QStringLiteral("Błąd"), missing, m_window);
            return stored;
        } catch (const DbError &e) {
            Msg::warning(QStringLiteral("Błąd"), e.fullText(), m_window);
            return std::nullopt;
        }
    }

    void markUnchanged() { m_unchanged = m_window ? m_kind.state(*m_window) : std::nullopt; }

    Database &m_database;
    QMdiArea *m_area;
    Kind m_kind;
    QPointer<Window> m_window;
    std::optional<Model> m_unchanged;
    bool m_closingWithoutQuestion = false;
};
