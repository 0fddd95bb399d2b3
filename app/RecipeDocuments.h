#pragma once
// The one recipe window of the main window: creating it in the MDI area, opening a stored
// card into it, saving it, printing it, closing it. While it is open the "&Raport" menu
// and its two tool buttons are disabled.

#include "recipes/RecipeStorage.h"
#include "reports/RecipePrintout.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class MainDocumentHost;
class Database;
class MainWindow;
class RecipeCardWindow;

class RecipeDocuments : public QObject {
    Q_OBJECT
public:
    RecipeDocuments(MainWindow *main, Database &db, QObject *parent = nullptr);

    // Lets the document commands create, close, open and save the recipe window.
    void attach(MainDocumentHost &host);

    RecipeCardWindow *window() const;
    // A new, empty card, shown.
    RecipeCardWindow *create();
    // Closes the open window without a question.
    void close();
    // Opens the stored card into the open window, or into a new one when none is open.
    // False, after the message, when there is no such card or when the open window's
    // changes were kept. When the question about those changes saved them, the card is
    // read after that save.
    bool load(const QString &number);
    // Saves the open window's card.
    RecipeStorage::SaveResult save();

    // True when the open window differs from what was last opened, created or saved.
    bool isModified() const;
    // Whether the open window may go: with changes, asks whether to save them first.
    // False when the user cancels or the save did not succeed; *saved tells whether the
    // answer saved them.
    bool confirmClose(bool *saved = nullptr);
    // True when the open window shows the stored card of that number: opened or saved
    // under it, and still bearing it.
    bool showsStored(const QString &number) const;

    // What the printout shows of a window: its fields, its nutrition per portion and the
    // products of its grid.
    static Reports::RecipePrintoutValues printoutValues(const RecipeCardWindow &window);
    // Where a printout goes: the print preview unless replaced.
    std::function<void(const Reports::Report &report)> showPrintout;

private:
    // A stored card as opening it reads it.
    struct StoredCard {
        RecipeCard card;
        QString unreadableDate; // the stored text of a date that cannot be read
        qint64 version = 0;
        int headerRows = 0; // how many cards carry the number
    };
    // Nothing, after the message, when it cannot be read.
    std::optional<StoredCard> read(const QString &number);
    void setAnalysisReportsEnabled(bool enabled);
    void markUnchanged();

    MainWindow *m_main;
    Database &m_db;
    QPointer<RecipeCardWindow> m_window;
    RecipeCard m_unchanged;
    std::optional<QString> m_storedNumber; // none while the window's card is not stored
    qint64 m_storedVersion = 0; // the version of the stored card of m_storedNumber the window holds
    bool m_closingWithoutQuestion = false;
};
