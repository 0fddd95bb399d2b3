#include "app/RecipeDocuments.h"

#include "recipes/RecipeCardWindow.h"
#include "app/DocumentHostFlow.h"
#include "app/MainDocumentHost.h"
#include "app/MainWindow.h"
#include "db/Numbers.h"
#include "db/Database.h"
#include "widgets/MessageBox.h"
#include "widgets/UnsavedChanges.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

RecipeDocuments::RecipeDocuments(MainWindow *main, Database &db, QObject *parent)
    : QObject(parent),
      m_main(main),
      m_db(db)
{
    showPrintout = [this](const Reports::Report &report) { Reports::showPreview(report, m_window); };
}

RecipeCardWindow *RecipeDocuments::window() const
{
    return m_window;
}

void RecipeDocuments::attach(MainDocumentHost &host)
{
    host.recipe.create = [this] { create(); };
    host.recipe.close = [this] { close(); };
    host.recipe.load = [this](const QString &number) { return load(number); };
    host.recipe.save = [this] { save(); };
    host.recipe.mayClose = [this] { return confirmClose(); };
    host.recipe.shows = [this](const QString &number) { return showsStored(number); };
    host.recipe.number = [this] {
        return m_window ? m_window->findChild<QLineEdit *>(QStringLiteral("MNumer"))->text() : QString();
    };
}

void RecipeDocuments::setAnalysisReportsEnabled(bool enabled)
{
    m_main->m_reportMenu->setEnabled(enabled);
    m_main->m_simpleAnalysisButton->setEnabled(enabled);
    m_main->m_shareAnalysisButton->setEnabled(enabled);
}

RecipeCardWindow *RecipeDocuments::create()
{
    auto *window = new RecipeCardWindow(m_db);
    window->setProductPicker(productPickerDialog);
    window->setFirm(m_main->firmName(), m_main->firmAddress());
    connect(window, &RecipeCardWindow::saveRequested, this, [this] { m_main->onSaveTriggered(); });
    UnsavedChanges::guardClose(window, [this] { return m_closingWithoutQuestion || confirmClose(); });
    connect(window, &RecipeCardWindow::closing, this, [this, window] {
        if (m_window != window)
            return;
        m_window = nullptr;
        m_main->setOpenRecipeCardWindow(nullptr);
        setAnalysisReportsEnabled(true);
    });
    window->printCard = [this, window](const RecipeCard &, const RecipeNutrition::Values &) {
        if (showPrintout)
            showPrintout(Reports::recipePrintout(printoutValues(*window)));
    };
    showDocumentWindow(m_main->mdiArea(), window);
    m_window = window;
    m_main->setOpenRecipeCardWindow(window);
    setAnalysisReportsEnabled(false);
    m_storedNumber.reset();
    m_storedVersion = 0;
    markUnchanged();
    return window;
}

void RecipeDocuments::close()
{
    DocumentHostFlow::closeWithoutQuestion(m_window.data(), m_closingWithoutQuestion);
}

void RecipeDocuments::markUnchanged()
{
    if (m_window)
        m_unchanged = m_window->toCard();
}

bool RecipeDocuments::isModified() const
{
    return m_window && !(m_window->toCard() == m_unchanged);
}

bool RecipeDocuments::confirmClose(bool *saved)
{
    if (!m_window)
        return true;
    return UnsavedChanges::mayDiscard(QStringLiteral("Receptura"), isModified(), [this, saved] {
        const bool stored = save() == RecipeStorage::SaveResult::Saved;
        if (saved)
            *saved = stored;
        return stored;
    }, m_window);
}

bool RecipeDocuments::showsStored(const QString &number) const
{
    return m_window && m_storedNumber == number && m_window->toCard().number == number;
}

std::optional<RecipeDocuments::StoredCard> RecipeDocuments::read(const QString &number)
{
    StoredCard stored;
    RecipeStorage storage(m_db);
    try {
        std::optional<RecipeCard> card = storage.load(number, &stored.unreadableDate);
        if (!card) {
            Msg::warning(QStringLiteral("Błąd"), QStringLiteral("Brak receptury o numerze „%1”.").arg(number), m_window);
            return std::nullopt;
        }
        stored.card = *card;
        stored.version = storage.version();
        stored.headerRows = storage.count(number);
    } catch (const DbError &e) {
        Msg::warning(QStringLiteral("Błąd"), e.fullText(), m_window);
        return std::nullopt;
    }
    return stored;
}

bool RecipeDocuments::load(const QString &number)
{
    m_main->setNewRecipe(false);
    m_main->setAnalysisKind(4);
    std::optional<StoredCard> stored = read(number);
    if (!stored)
        return false;
    // The open window's changes would be replaced.
    bool saved = false;
    if (!confirmClose(&saved))
        return false;
    // Saving them may have stored this very card: the window shows what is stored now, in
    // the version its own save stored.
    if (saved && !(stored = read(number)))
        return false;
    RecipeCardWindow *window = m_window;
    if (window) {
        window->setFirm(m_main->firmName(), m_main->firmAddress());
        window->resetForOpen();
    } else {
        window = create();
    }
    window->showCard(stored->card);
    m_storedNumber = number;
    m_storedVersion = stored->version;
    markUnchanged();
    if (!stored->card.date.isValid())
        Msg::warning(QStringLiteral("Błąd"),
                     QStringLiteral("Data zapisana w recepturze („%1”) jest nieczytelna; ustawiono dzisiejszą.")
                         .arg(stored->unreadableDate),
                     window);
    if (stored->headerRows > 1)
        Msg::warning(QStringLiteral("Uwaga"), RecipeStorage::heldTwiceMessage(number), window);
    return true;
}

RecipeStorage::SaveResult RecipeDocuments::save()
{
    if (!m_window)
        return RecipeStorage::SaveResult::Refused;
    const RecipeCard card = m_window->toCard();
    RecipeStorage storage(m_db);
    // The version the window holds counts only for the card of the number it came from.
    const qint64 heldVersion = m_storedNumber == card.number ? m_storedVersion : 0;
    const RecipeStorage::SaveResult result = storage.save(card, m_window, heldVersion);
    if (result == RecipeStorage::SaveResult::Saved) {
        m_storedNumber = card.number;
        m_storedVersion = storage.version();
        m_unchanged = card;
    }
    return result;
}

Reports::RecipePrintoutValues RecipeDocuments::printoutValues(const RecipeCardWindow &window)
{
    const RecipeCard card = window.toCard();
    Reports::RecipePrintoutValues values;
    values.firmName = window.findChild<QLineEdit *>(QStringLiteral("ENazwaZ"))->text();
    values.firmAddress = window.findChild<QLineEdit *>(QStringLiteral("EAdresZ"))->text();
    values.number = card.number;
    values.book = card.book;
    values.title = card.title;
    values.dishName = card.dishName;
    values.author = card.author;
    values.date = card.date;
    values.manager = card.manager;
    values.responsible = card.responsible;
    values.diet = card.diet;
    values.consumer = window.findChild<QComboBox *>(QStringLiteral("CBIdKonsumenta"))->currentText();
    values.dishGroup = card.dishGroup;
    values.portionWeight = card.portionWeight;
    values.portions = card.portions;
    for (float value : window.PortionValues)
        values.nutrition << RecipeNutrition::format(value);
    values.time = card.time;
    values.marketWeights = card.marketWeights;
    // The rows of the window, the same its nutrition comes from.
    for (const RecipeProductRow &row : card.products) {
        if (row.name.trimmed().isEmpty())
            continue;
        const std::optional<double> grams = Numbers::parseDecimal(row.weight);
        values.products << Reports::RecipePrintoutProduct{row.name, grams ? Numbers::formatShortest(*grams) : row.weight};
    }
    values.allergens = card.allergens;
    values.preparation = card.preparation;
    values.serving = card.serving;
    return values;
}
