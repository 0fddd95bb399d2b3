#pragma once
// Dishes: a row of POTRAWY with its ingredients in POTRAWYS, linked by the dish's name.
// The editor works on a scratch copy of the ingredients (POTRAWYTEMP) that the picker
// fills; a save writes the dish and its ingredients from that copy.
//
// Nothing here commits but save(): the editor's save checks, writes and commits once.

#include "db/SaveSteps.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct Dish {
    // ID_POTRAWY; 0 for one not stored yet. A generator gives it, also to every dish an
    // import brings, so it names one dish for good: neither an edit nor an import moves it.
    int id = 0;
    QString code;              // KOD
    QString name;              // NAZ_PROD, the key the ingredients and menus refer to
    double portionWeight = 0;  // WAGAO, grams
    // Its stored row when read or saved (RDB$RECORD_VERSION) and the catalogue's import
    // mark; a save of a change compares them with what is stored then. None read: 0.
    HeldVersion held{};
};

struct DishIngredient {
    QString product;       // NAZ_PROD of WOPRYN01 ("I") or RYNKW ("W")
    double perPortion = 0; // ILOSCO, grams (or ml) per portion as entered
    double per100g = 0;    // ILOSC, grams per 100 g of dish
    QString base;          // "I" or "W"

    bool operator==(const DishIngredient &) const = default;
};

enum class DishEditMode { Add = 0, Change = 1, Duplicate = 2 };

class Database;

class DishStorage {
public:
    explicit DishStorage(Database &db) : m_db(db) {}

    // Grams of an ingredient per 100 g of dish, rounded half up to 0.01. The portion factor
    // is kept in single precision and the quotient taken to four decimals before rounding,
    // as the stored quantities have always been computed. portionWeight must not be 0.
    static double per100g(double perPortion, double portionWeight);

    // Every dish, in code order.
    QList<Dish> dishesByCode() const;
    // Names of the dishes of the group of the prefix (codeInGroup), by name.
    QStringList namesOfGroup(const QString &prefix) const;
    // Names that start with the typed text in any letter case, by name.
    QStringList namesStartingWith(const QString &typed) const;
    // The stored ingredients of a dish, by its name.
    QList<DishIngredient> ingredientsOf(const QString &dishName) const;

    // The work copy.
    void clearWorkCopy();
    void copyIngredientsToWorkCopy(const QString &dishName);
    QList<DishIngredient> workCopy() const;
    void addToWorkCopy(const QString &product, double perPortion, const QString &base);
    // Removes every row of that product of that catalogue (base); the same name in the
    // other catalogue is another product and stays.
    void removeFromWorkCopy(const QString &product, const QString &base);
    // Puts rows back after a failed commit discarded the copy.
    void replaceWorkCopy(const QList<DishIngredient> &rows);

    // The dish stored under the id as the transaction sees it, with what an editor holds of
    // it; nullopt when there is none.
    std::optional<Dish> stored(int id) const;

    // Another dish (not exceptId) already has this code, compared as typed.
    bool codeTaken(const QString &code, int exceptId) const;
    // Another dish (not exceptId) already has this name as the editor shows names: without
    // the blanks around it, which older data may hold.
    bool nameTaken(const QString &name, int exceptId) const;

    // Writes the dish and its ingredients, each with its per-100 g quantity worked out from
    // the portion weight. Change rewrites dish.id and replaces the ingredients stored under
    // its name as stored now (another workstation may have renamed it since the editor
    // opened it), and carries a new name into the documents' rows of the dish
    // (RenameCarry); Add and Duplicate insert a new dish. Throws DbError, also for a
    // change of a dish no longer stored.
    void writeDish(DishEditMode mode, const Dish &dish, const QList<DishIngredient> &ingredients);

    using SaveResult = CatalogueSaveResult;
    // The dishes as their saves lock them (POTRAWY) and their import replaces them (with
    // their ingredients).
    static const SavedCatalogue &catalogue();
    // The editor's save, through the save's steps (SaveSteps): in one transaction that takes
    // turns with the saves of other workstations, so one code and one name are one dish
    // whatever the timing; then commits. A changed dish in a catalogue an import has
    // replaced since it was opened is ReplacedByImport; one no longer stored is
    // DeletedMeanwhile; ingredients their catalogue does not hold (renamed or removed
    // meanwhile, perhaps on another workstation) that the user has not agreed to in tried
    // are MissingFromCatalogue; a changed dish that is no longer the version the editor
    // holds (dish.held) nor the one agreed to is ChangedMeanwhile; then CodeTaken,
    // NameTaken; otherwise writeDish(). tried gets what the try found: the names, the stored version
    // and name. Saved: a changed dish's held is what was written. Throws DbError after the
    // rollback.
    SaveResult save(DishEditMode mode, Dish &dish, const QList<DishIngredient> &ingredients, CatalogueSaveTry &tried);
    // What the user is told of DeletedMeanwhile.
    static QString deletedMessage();
    // What the user is asked of ChangedMeanwhile, naming the dish as it is stored now.
    static QString changedQuestion(const QString &storedName);

private:
    void insertIntoWorkCopy(const DishIngredient &row);
    QStringList namesWhere(const QString &condition, const QString &parameter) const;

    Database &m_db;
};
