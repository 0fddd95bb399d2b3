/*
 * RecipeKind is the recipe policy that DocumentWindowHost drives: it builds or reuses the window,
 * reads a stored card by number, shows it, and saves it. Between show and saved, it keeps the
 * number and version of the stored card the window holds; created clears them, so a new card saves
 * with version 0. saveWith passes the held version only while the card still carries that number.
 * Printing turns the window's fields into printout values, which are emitted with printoutReady.
 */
#include "app/RecipeDocuments.h"

#include "app/DocumentSave.h"
#include "catalogues/ProductPickerDialog.h"
#include "db/Numbers.h"
#include "widgets/MessageBox.h"
#include "app/StartupWindows.h"
#include "reports/ReportOutputProgress.h"

#include <QPointer>

RecipeKind::RecipeKind(Database &db)
    : m_database(db)
{
}

// The kind argument is ignored; windowKind always gives 0.
RecipeCardWindow *RecipeKind::newWindow(int)
{
    auto *window = new RecipeCardWindow(m_database);
    window->setProductPicker(productPickerDialog);
    emit firmWanted(window);
    // The values are built when printing is requested, so they reflect the window as it is then,
    // not as it was created.
    connect(window, &RecipeCardWindow::printRequested, this, [this, window] {
        emit printoutReady(Reports::recipePrintout(printoutValues(*window)));
    });
    return window;
}

void RecipeKind::created()
{
    // A new card has no stored number, so saveWith will pass version 0.
    m_storedNumber.reset();
    m_storedVersion = 0;
}

std::optional<RecipeKind::Stored> RecipeKind::read(const QString &number, int, QString *missing)
{
    Stored stored;
    stored.number = number;
    RecipeStorage storage(m_database);
    // When the stored date cannot be read, load puts its text in unreadableDate, which afterShow
    // then quotes in a warning.
    std::optional<RecipeCard> card = storage.load(number, &stored.unreadableDate);
    if (!card) {
        *missing = QStringLiteral("Brak receptury o numerze „%1”.").arg(number);
        return std::nullopt;
    }
    stored.model = *card;
    stored.version = storage.version();
    // More than one card with this number makes afterShow warn that it is held twice.
    stored.headerRows = storage.count(number);
    return stored;
}

QList<CatalogueRow> RecipeKind::catalogueRows(const RecipeCard &card) const
{
    QList<CatalogueRow> rows;
    for (const RecipeProductRow &row : card.products)
        rows << CatalogueRow{row.name, row.source};
    return rows;
}

void RecipeKind::reuse(RecipeCardWindow &window)
{
    emit firmWanted(&window);
    window.resetForOpen();
}

void RecipeKind::show(RecipeCardWindow &window, const Stored &stored)
{
    window.showCard(stored.model);
    // From here on, the window counts as holding this stored card at this version.
    m_storedNumber = stored.number;
    m_storedVersion = stored.version;
}

void RecipeKind::afterShow(RecipeCardWindow &window, const Stored &stored)
{
    if (!stored.model.date.isValid())
        Msg::warning(QStringLiteral("Błąd"),
                     QStringLiteral("Data zapisana w recepturze („%1”) jest nieczytelna; ustawiono dzisiejszą.")
                         .arg(stored.unreadableDate),
                     &window);
    if (stored.headerRows > 1)
        Msg::warning(QStringLiteral("Uwaga"), RecipeStorage::heldTwiceMessage(stored.number), &window);
}

bool RecipeKind::showsStored(const RecipeCardWindow &window, const QString &number) const
{
    // True only when both the held number and the number now in the window match, so a window
    // whose number field was changed no longer counts as showing the stored card.
    return m_storedNumber == number && window.toCard().number == number;
}

DocumentReplace::Outcome RecipeKind::saveWith(RecipeStorage &storage, RecipeCardWindow &window, const RecipeCard &card)
{
    // For example, with R1 held at version 5, saving R1 passes 5; after the number is changed to
    // R2, it passes 0, as for a new card.
    const qint64 heldVersion = m_storedNumber == card.number ? m_storedVersion : 0;
    return DocumentSave::run(storage, &window, card, heldVersion);
}

void RecipeKind::saved(RecipeCardWindow &, const RecipeCard &card, const RecipeStorage &storage)
{
    m_storedNumber = card.number;
    // The version is read from the storage after the save, for the next saveWith.
    m_storedVersion = storage.version();
}

Reports::RecipePrintoutValues RecipeKind::printoutValues(const RecipeCardWindow &window)
{
    const RecipeCard card = window.toCard();
    Reports::RecipePrintoutValues values;
    values.firmName = window.firmName();
    values.firmAddress = window.firmAddress();
    values.number = card.number;
    values.book = card.book;
    values.title = card.title;
    values.dishName = card.dishName;
    values.author = card.author;
    values.date = card.date;
    values.manager = card.manager;
    values.responsible = card.responsible;
    values.diet = card.diet;
    values.consumer = window.consumerText();
    values.dishGroup = card.dishGroup;
    values.portionWeight = card.portionWeight;
    values.portions = card.portions;
    for (double value : window.portionValues())
        values.nutrition << RecipeNutrition::format(value);
    values.time = card.time;
    values.marketWeights = card.marketWeights;
    // The rows of the window, the same its nutrition comes from.
    for (const RecipeProductRow &row : card.products) {
        // Rows without a name are left out of the printout.
        if (row.name.trimmed().isEmpty())
            continue;
        // A weight that parses as a decimal is printed in its shortest form; any other text is
        // printed as typed.
        const std::optional<double> grams = Numbers::parseDecimal(row.weight);
        values.products << Reports::RecipePrintoutProduct{row.name, grams ? Numbers::formatShortest(*grams) : row.weight};
    }
    values.allergens = card.allergens;
    values.preparation = card.preparation;
    values.serving = card.serving;
    return values;
}
