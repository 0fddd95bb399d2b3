#pragma once
// The one document window of a kind in the main window (an analysis, an analysis without
// norms, a recipe card): creating it in the MDI area, opening a stored document into it,
// saving it, asking about its unsaved changes, closing it. What differs between the kinds
// is in Kind (AnalysisKind, WithoutNormsKind, RecipeKind):
//
//   using Window, Model, Storage;                       the window, its plain data, its storage
//   struct Stored { Model model; int headerRows; ... }; a stored document as opening reads it
//   QString subject;                                     "Analiza" / "Receptura" of the close question
//   Window *newWindow(int kind);                         a new window, wired to what its kind needs
//   int windowKind(const Stored &) const;                the kind a new window for it is created with
//   void created();                                      a new window is shown
//   std::optional<Model> state(const Window &) const;    what isModified compares; nothing when unreadable
//   std::optional<Stored> read(const QString &number, int fallbackKind, QString *missing);
//                                                        nothing, with *missing, when there is no such document;
//                                                        throws DbError
//   bool prepareShow(const Stored &);                    before the stored document is shown (false: stop)
//   void reuse(Window &);                                an open window that receives another document
//   void show(Window &, const Stored &);                 shows it, and the host holds it as stored
//   void afterShow(Window &, const Stored &);            messages after it is shown
//   bool showsStored(const Window &, const QString &) const;
//   std::optional<Model> toSave(Window &);               what a save stores; nothing after the message
//   SaveResult saveWith(Storage &, Window &, const Model &);  the storage's save, asking and showing
//   void saved(Window &, const Model &, const Storage &);     the window holds it as stored
//   static bool noWindowMessage;                         "Brak danych do zapisania" without a window
//
// The window's own "Zapisz" (after its own checks) saves through its host; closing it asks
// about its changes unless the host closes it without a question.

#include "app/DocumentWindow.h"
#include "db/Database.h"
#include "widgets/MessageBox.h"
#include "widgets/UnsavedChanges.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QMdiArea;

template <typename Kind>
class DocumentWindowHost : public QObject {
public:
    using Window = typename Kind::Window;
    using Model = typename Kind::Model;
    using Storage = typename Kind::Storage;
    using SaveResult = typename Storage::SaveResult;
    using Stored = typename Kind::Stored;

    // Windows go into the MDI area; without one they are shown as top-level windows.
    DocumentWindowHost(Database &db, QMdiArea *area, QObject *parent = nullptr)
        : QObject(parent),
          m_database(db),
          m_area(area),
          m_kind(db)
    {
    }

    // What differs for this kind, and its own settings.
    Kind &kind() { return m_kind; }

    // Told of the open window: a new one, or null once it has closed.
    std::function<void(Window *window)> windowChanged;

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
            if (windowChanged)
                windowChanged(nullptr);
        });
        showDocumentWindow(m_area, window);
        m_window = window;
        m_kind.created();
        markUnchanged();
        if (windowChanged)
            windowChanged(window);
        return window;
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
