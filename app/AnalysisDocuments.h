#pragma once
// The one analysis window of the main window: creating it in the MDI area, opening a stored
// analysis into it, saving it, closing it.

#include "analysis/AnalysisStorage.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QMdiArea;
class TAnaliza;
class TDB;

class AnalysisDocuments : public QObject {
    Q_OBJECT
public:
    // Windows go into the MDI area; without one they are shown as top-level windows.
    AnalysisDocuments(TDB &db, QMdiArea *area, QObject *parent = nullptr);

    // The open analysis window, or null.
    TAnaliza *window() const;

    // A new, empty analysis window of the kind, shown.
    TAnaliza *create(int kind);
    // Closes the open window without a question.
    void close();
    // Opens the stored analysis into the open window, or into a new one when none is open;
    // the menu goes into the work tables. Null when it cannot be opened (message shown).
    TAnaliza *load(const QString &number, int currentKind);
    // Saves the open window's analysis; without a window says there is nothing to save.
    AnalysisStorage::SaveResult save();

    // Where every window's "Znajdź" takes its institution from.
    std::function<std::optional<Place>()> placePicker;
    // What a window's own "Zapisz" runs after its header check (the main window's "Zapisz");
    // without it the window's analysis alone is saved.
    std::function<void()> saveCommand;

signals:
    // The open window changed: a new one, or null after the window closed.
    void windowChanged(TAnaliza *window);

private:
    TDB &m_db;
    QMdiArea *m_area;
    QPointer<TAnaliza> m_window;
};
