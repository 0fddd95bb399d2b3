#pragma once
// The one recipe window of the main window, as a DocumentWindowHost: the card window holds
// no stored number of its own, so its kind remembers the number and version of the stored
// card the window shows; printing the card hands the printout on with printoutReady.

#include "app/DocumentWindowHost.h"
#include "catalogues/UnnamedRows.h"
#include "recipes/RecipeCardWindow.h"
#include "recipes/RecipeStorage.h"
#include "reports/RecipePrintout.h"

#include <QObject>
#include <optional>

class Database;

class RecipeKind : public QObject {
    Q_OBJECT
public:
    using Window = RecipeCardWindow;
    using Model = RecipeCard;
    using Storage = RecipeStorage;
    // A stored card as opening reads it.
    struct Stored {
        QString number;
        RecipeCard model;
        QString unreadableDate; // the stored text of a date that cannot be read
        qint64 version = 0;
        int headerRows = 0; // how many cards carry the number
    };

    static constexpr bool noWindowMessage = false;
    static QString subject() { return QStringLiteral("Receptura"); }

    explicit RecipeKind(Database &db);

    // What the printout shows of a window: its fields, its nutrition per portion and the
    // products of its grid.
    static Reports::RecipePrintoutValues printoutValues(const RecipeCardWindow &window);

    RecipeCardWindow *newWindow(int kind);
    int windowKind(const Stored &) const { return 0; }
    void created();
    std::optional<RecipeCard> state(const RecipeCardWindow &window) const { return window.toCard(); }
    QList<CatalogueRow> catalogueRows(const RecipeCard &card) const;
    std::optional<Stored> read(const QString &number, int fallbackKind, QString *missing);
    bool prepareShow(const Stored &) { return true; }
    // An open window that receives another card is emptied as a new one.
    void reuse(RecipeCardWindow &window);
    void show(RecipeCardWindow &window, const Stored &stored);
    void afterShow(RecipeCardWindow &window, const Stored &stored);
    bool showsStored(const RecipeCardWindow &window, const QString &number) const;
    std::optional<RecipeCard> toSave(RecipeCardWindow &window) { return window.toCard(); }
    // The version the window holds counts only for the card of the number it came from.
    DocumentReplace::Outcome saveWith(RecipeStorage &storage, RecipeCardWindow &window, const RecipeCard &card);
    void saved(RecipeCardWindow &window, const RecipeCard &card, const RecipeStorage &storage);

signals:
    // A new or reused window is to show the institution the card is written for.
    void firmWanted(RecipeCardWindow *window);
    // The card's printout was built; whoever holds the recipe window shows it (the print preview).
    void printoutReady(const Reports::Report &report);

private:
    Database &m_database;
    std::optional<QString> m_storedNumber; // none while the window's card is not stored
    qint64 m_storedVersion = 0; // the version of the stored card of m_storedNumber the window holds
};

using RecipeDocuments = DocumentWindowHost<RecipeKind>;
