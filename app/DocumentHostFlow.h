#pragma once
// The steps the document hosts share: showing a new document window wired to its host,
// closing it without the close question, and saving it so that the window then holds the
// stored version (the next save replaces it without asking unless another workstation
// has saved it since).

#include "analysis/Place.h"
#include "app/DocumentWindow.h"
#include "widgets/MessageBox.h"
#include "widgets/UnsavedChanges.h"

#include <QObject>
#include <QPointer>
#include <optional>

class QMdiArea;

namespace DocumentHostFlow {

// Wires a new analysis window to its host and shows it as the host's window: "Znajdź" asks
// the host's placePicker, the window's "Zapisz" runs the host's saveCommand (without one,
// the host's save), closing asks the host's confirmClose unless closingWithoutQuestion,
// and once closed the host has no window and says so (windowChanged).
template <typename Host, typename Window>
void showAnalysisWindow(Host *host, Window *window, QMdiArea *area, QPointer<Window> &current,
                        const bool &closingWithoutQuestion)
{
    window->setPlacePicker([host] { return host->placePicker ? host->placePicker() : std::optional<Place>(); });
    QObject::connect(window, &Window::saveRequested, host, [host] {
        if (host->saveCommand)
            host->saveCommand();
        else
            host->save();
    });
    UnsavedChanges::guardClose(window, [host, &closingWithoutQuestion] {
        return closingWithoutQuestion || host->confirmClose();
    });
    QObject::connect(window, &Window::closing, host, [host, window, &current] {
        if (current == window) {
            current = nullptr;
            emit host->windowChanged(nullptr);
        }
    });
    showDocumentWindow(area, window);
    current = window;
}

// Closes the window with its own "Zamknij", without the question about unsaved changes.
template <typename Window>
void closeWithoutQuestion(Window *window, bool &closingWithoutQuestion)
{
    if (!window)
        return;
    closingWithoutQuestion = true;
    window->onCloseClicked();
    closingWithoutQuestion = false;
}

// Saves model, the window's document, through a new Storage on db; once saved the window
// holds it as stored under its number in the version saved, with the institution it was
// stored with, and markUnchanged runs.
// Without a window says there is nothing to save.
template <typename Storage, typename Window, typename Model, typename Db, typename MarkUnchanged>
typename Storage::SaveResult saveShown(Db &db, Window *window, const Model &model, MarkUnchanged markUnchanged)
{
    Storage storage(db);
    const typename Storage::SaveResult result = storage.save(model, window);
    if (result == Storage::SaveResult::Saved) {
        window->setLoaded(model.number, storage.savedVersion());
        window->PlaceId = storage.savedPlaceId();
        markUnchanged();
    }
    return result;
}

} // namespace DocumentHostFlow
