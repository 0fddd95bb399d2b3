#pragma once
// What every document window and editor does before its unsaved changes would be lost: it
// asks "<subject> została zmieniona.\nCzy zapisać zmiany?" (or its own sentence before
// "Czy zapisać zmiany?") with "Tak", "Nie" and "Anuluj".
// "Tak" saves and lets the window go only when the save succeeded, "Nie" lets it go
// without saving, "Anuluj" keeps it. Nothing changed, nothing is asked.

#include <QString>
#include <functional>

class QWidget;

namespace UnsavedChanges {

// The question for a subject such as "Analiza", "Receptura" or "Norma".
QString question(const QString &subject);
// The same question after a sentence of its own, for subjects that are not feminine
// ("Produkt został zmieniony.").
QString questionAfter(const QString &changedSentence);

// Whether the window may go. Asks only when modified; save() runs on "Tak" and tells whether
// the changes are stored now (a refused or failed save keeps the window).
bool mayDiscard(const QString &subject, bool modified, const std::function<bool()> &save, QWidget *parent);
// As mayDiscard, asking questionAfter(changedSentence).
bool mayDiscardAfter(const QString &changedSentence, bool modified, const std::function<bool()> &save,
                     QWidget *parent);

// Runs mayClose before window closes, however it is closed (its own button, the close box,
// its MDI frame, the main window's end); false keeps it open and the close is refused.
void guardClose(QWidget *window, std::function<bool()> mayClose);

} // namespace UnsavedChanges
