#pragma once
// The one window of an analysis without norms of the main window: creating it in the MDI
// area, opening a stored analysis into it, saving it, closing it.

#include "analysis/WithoutNormsStorage.h"

#include <QObject>
#include <QPointer>
#include <functional>

class MainDocumentHost;
class QMdiArea;
class Database;
class WithoutNormsAnalysisWindow;
class MainWindow;

class WithoutNormsDocuments : public QObject {
    Q_OBJECT
public:
    // Windows go into the MDI area; without one they are shown as top-level windows.
    WithoutNormsDocuments(Database &db, QMdiArea *area, QObject *parent = nullptr);

    // The main window's analysis without norms: "Składniki bez norm" and the document
    // commands reach their window through this, and the main window's openWithoutNormsWindow() follows it.
    static WithoutNormsDocuments *plugInto(MainDocumentHost &host, MainWindow &main, Database &db);

    // The open window, or null.
    WithoutNormsAnalysisWindow *window() const;

    // A new, empty window, shown.
    WithoutNormsAnalysisWindow *create();
    // Closes the open window without a question.
    void close();
    // Opens the stored analysis into the open window, or into a new one when none is open.
    // Null when it cannot be opened (message shown) or when the open window's changes
    // were kept. When the question about those changes saved them, the analysis is read
    // after that save.
    WithoutNormsAnalysisWindow *load(const QString &number);
    // Saves the open window's analysis; without a window says there is nothing to save.
    WithoutNormsStorage::SaveResult save();

    // True when the open window differs from what was last opened, created or saved.
    bool isModified() const;
    // Whether the open window may go: with changes, asks whether to save them first.
    // False when the user cancels or the save did not succeed; *saved tells whether the
    // answer saved them.
    bool confirmClose(bool *saved = nullptr);
    // True when the open window shows the stored analysis of that number: opened or saved
    // under it, and still bearing it.
    bool showsStored(const QString &number) const;

    // Where the window's "Znajdź" takes its institution from.
    std::function<std::optional<Place>()> placePicker;
    // What the window's own "Zapisz" runs after its header check (the main window's
    // "Zapisz"); without it the window's analysis alone is saved.
    std::function<void()> saveCommand;

signals:
    // The open window changed: a new one, or null after the window closed.
    void windowChanged(WithoutNormsAnalysisWindow *window);

private:
    // The stored analysis and how many header rows carry its number; nothing, after the
    // message, when it cannot be read.
    std::optional<WithoutNormsModel> read(const QString &number, int *headerRows);
    // The window's analysis apart from the number it was opened with.
    WithoutNormsModel currentState() const;
    void markUnchanged();

    Database &m_db;
    QMdiArea *m_area;
    QPointer<WithoutNormsAnalysisWindow> m_window;
    WithoutNormsModel m_unchanged;
    bool m_closingWithoutQuestion = false;
};
