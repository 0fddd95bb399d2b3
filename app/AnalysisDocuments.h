#pragma once
// The one analysis window of the main window: creating it in the MDI area, opening a stored
// analysis into it, saving it, closing it.

#include "analysis/AnalysisStorage.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QMdiArea;
class AnalysisWindow;
class Database;

class AnalysisDocuments : public QObject {
    Q_OBJECT
public:
    // Windows go into the MDI area; without one they are shown as top-level windows.
    AnalysisDocuments(Database &db, QMdiArea *area, QObject *parent = nullptr);

    // The open analysis window, or null.
    AnalysisWindow *window() const;

    // A new, empty analysis window of the kind, shown.
    AnalysisWindow *create(int kind);
    // Closes the open window without a question.
    void close();
    // Opens the stored analysis into the open window, or into a new one when none is open;
    // the menu goes into the work tables, replaced in one transaction. Null when it cannot
    // be opened (message shown) or when the open window's changes were kept. When the
    // question about those changes saved them, the analysis is read after that save.
    AnalysisWindow *load(const QString &number, int currentKind);
    // Saves the open window's analysis; without a window says there is nothing to save.
    AnalysisStorage::SaveResult save();

    // True when the open window differs from what was last opened, created or saved,
    // its menu in the work tables included.
    bool isModified() const;
    // Whether the open window may go: with changes, asks whether to save them first.
    // False when the user cancels or the save did not succeed; *saved tells whether the
    // answer saved them.
    bool confirmClose(bool *saved = nullptr);
    // True when the open window shows the stored analysis of that number: opened or saved
    // under it, and still bearing it.
    bool showsStored(const QString &number) const;

    // Where every window's "Znajdź" takes its institution from.
    std::function<std::optional<Place>()> placePicker;
    // What a window's own "Zapisz" runs after its header check (the main window's "Zapisz");
    // without it the window's analysis alone is saved.
    std::function<void()> saveCommand;

signals:
    // The open window changed: a new one, or null after the window closed.
    void windowChanged(AnalysisWindow *window);

private:
    // The stored analysis and how many header rows carry its number; nothing, after the
    // message, when it cannot be read.
    std::optional<AnalysisModel> read(const QString &number, int currentKind, int *headerRows);
    // The window's analysis with the menu of the work tables; nothing when they cannot be read.
    std::optional<AnalysisModel> currentState() const;
    void markUnchanged();

    Database &m_db;
    QMdiArea *m_area;
    QPointer<AnalysisWindow> m_window;
    std::optional<AnalysisModel> m_unchanged;
    bool m_closingWithoutQuestion = false;
};
