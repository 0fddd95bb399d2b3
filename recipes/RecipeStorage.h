#pragma once
// Storage of HACCP recipe cards: one RECEPTURY row with the card's fields and one RECPROD
// row per product of a portion, keyed by the card number. A save replaces the stored card
// of the number in one transaction.

#include "db/DocumentReplace.h"
#include "db/RowVersions.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Database;

// A product row of a card: name, grams for one portion as typed, SourceCode ("I", "W", "P").
struct RecipeProductRow {
    QString name;
    QString weight;
    QString source;

    friend bool operator==(const RecipeProductRow &, const RecipeProductRow &) = default;
};

// The consumer groups of the card, as the list offers them.
enum class RecipeConsumer { None = -1, Children = 0, Others = 1 }; // "Dzieci do lat 6", "Pozostałe grupy"

// A card as plain data; the number texts are as the window shows them.
struct RecipeCard {
    QString number;      // NUMER
    QString book;        // KSIEGAHACCP
    QString title;       // TYTUL
    QString dishName;    // NAZWAPOTR
    QString author;      // AUTOR
    QDate date;          // DATA
    QString manager;     // KIEROWNIK
    QString responsible; // ODPOWIEDZIALNA
    QString diet;        // RODZAJDIETY
    RecipeConsumer consumer = RecipeConsumer::Others; // IDKONSUMENTA
    QString dishGroup;   // GRUPAPOTRAW
    QString portionWeight = QStringLiteral("0,00"); // WAGA, grams
    QString portions = QStringLiteral("0");         // LICZBAPORCJI
    QString allergens;   // ALERGIE
    QString preparation; // SPPRZYGOTOWANIA
    QString time = QStringLiteral("0");             // CZAS, minutes
    QString serving;     // SPWYDAWANIA
    bool marketWeights = true; // RODZPROD: 1 "Rynkowe", 0 "Jadalne"
    QList<RecipeProductRow> products;

    friend bool operator==(const RecipeCard &, const RecipeCard &) = default;
};

// A save's Refused: an entry is missing or is not a number; Declined: the user would not
// replace the stored card of that number. lastTry() and confirm() come with DocumentReplace::Tries.
class RecipeStorage : public DocumentReplace::Tries {
public:
    explicit RecipeStorage(Database &db)
        : m_database(db)
    {
    }

    // Why the card cannot be stored, checked in the order the user is told: the number,
    // the title, the first product, its weight, then every product's grams (from 0 to
    // Numbers::kMaxGrams) and number field (from 0 to Numbers::kMaxAmount), then the date
    // (one that reads back). Empty when it can be.
    static QString problem(const RecipeCard &card);
    // Why the grams of the product rows cannot be used: named products without grams, or
    // grams that are not a number from 0 to Numbers::kMaxGrams. Empty when they can.
    static QString weightProblem(const QList<RecipeProductRow> &rows);

    // Checks the card (a fault refuses, with the caption "Błąd"), needs a confirmation before
    // it replaces a stored card of the number other than the one the window holds, then
    // deletes and writes in one transaction and commits once. heldVersion is the version of
    // the stored card of this number that the window holds (opened or last saved under it;
    // 0 when none): that card is replaced without a question unless another workstation has
    // saved it since, and then the question says so. Whatever goes wrong, the stored card
    // stays as it was.
    // Asks and shows nothing: DocumentSave::run does.
    DocumentReplace::Outcome save(const RecipeCard &card, qint64 heldVersion = 0);

    // The stored card of that number, or nothing when there is none. A stored date that
    // cannot be read leaves the date invalid and its stored text in *unreadableDate.
    // Throws DbError.
    std::optional<RecipeCard> load(const QString &number, QString *unreadableDate = nullptr);

    // The version of the stored card that the last load read or the last successful save
    // stored (RowVersions).
    qint64 version() const { return m_version; }

    // The header rows of a card.
    static constexpr RowVersions::HeaderRows kHeaderRows{"RECEPTURY", "NUMER"};

    // How many cards carry the number.
    int count(const QString &number);
    // What opening a number of more than one card says (an older database's cards saved
    // under one number at once): load() reads the first with the products of all.
    static QString heldTwiceMessage(const QString &number);

    // Deletes the stored rows of the card of that number in the shared transaction, without
    // committing.
    static void deleteRows(Database &db, const QString &number);

private:
    void writeRows(const RecipeCard &card);

    Database &m_database;
    qint64 m_version = 0;
};
