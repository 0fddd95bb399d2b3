/*
 * Checks, saves and loads recipe cards. problem() runs every entry check in the order the user is
 * told, and weightProblem() handles the product grams. save() hands problem()'s finding and a
 * delete-then-write action to trySave(), and on success keeps the version it stored. load() reads
 * the header row and its version, then gathers the products in line order, turning stored numbers
 * back into the texts the window shows. deleteRows() and writeRows() key both tables by the card
 * number, so a replace clears the header and every product row of that number before the new ones
 * go in.
 */
#include "recipes/RecipeStorage.h"

#include "analysis/AnalysisStorage.h"
#include "db/DocumentReplace.h"
#include "db/Numbers.h"
#include "db/Database.h"
#include "db/Schema.h"

#include <utility>

namespace {

// A null column reads as empty text, so a missing value shows as a blank field.
QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

QString numberText(const QVariant &value)
{
    return value.isNull() ? QString() : Numbers::formatShortest(value.toDouble());
}

// Wraps each name in Polish quotation marks and joins them with commas: names A and B give „A”,
// „B”, and an empty list gives empty text.
QString quotedList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted << QStringLiteral("„%1”").arg(name);
    return quoted.join(QStringLiteral(", "));
}

} // namespace

QString RecipeStorage::weightProblem(const QList<RecipeProductRow> &rows)
{
    // A product without its grams would otherwise be left out without a word.
    QStringList withoutWeight;
    // The first pass gathers every named row with blank grams, so one message lists them all; a
    // row with neither name nor grams is an empty grid line and passes.
    for (const RecipeProductRow &row : rows)
        if (!row.name.trimmed().isEmpty() && row.weight.trimmed().isEmpty())
            withoutWeight << row.name;
    if (!withoutWeight.isEmpty())
        return QStringLiteral("Brak ilości produktów: %1.").arg(quotedList(withoutWeight));
    // The second pass stops at the first row whose grams fail, and it checks rows with grams
    // whether or not they carry a name.
    for (const RecipeProductRow &row : rows) {
        if (row.weight.trimmed().isEmpty())
            continue;
        // parseDecimal separates text that is no number from a number outside the grams range,
        // which parseGrams then rejects with its own range message; "abc" gets the first message,
        // and a number above Numbers::kMaxGrams gets the second.
        if (!Numbers::parseDecimal(row.weight))
            return QStringLiteral("Niepoprawna ilość produktu „%1”: „%2”.").arg(row.name, row.weight);
        if (!Numbers::parseGrams(row.weight))
            return QStringLiteral("Ilość produktu „%1”: %2").arg(row.name, Numbers::gramsOutOfRange(row.weight));
    }
    return QString();
}

QString RecipeStorage::problem(const RecipeCard &card)
{
    // Each check returns at once, so the user sees one message at a time, in this order.
    if (card.number.trimmed().isEmpty())
        return QStringLiteral("Proszę wpisać nr receptury.");
    // Checked before the save reads the stored card of the number.
    const QString numberFault = DocumentReplace::numberProblem(kHeaderRows, card.number, QStringLiteral("Numer receptury"));
    if (!numberFault.isEmpty())
        return numberFault;
    if (card.title.trimmed().isEmpty())
        return QStringLiteral("Proszę wpisać tytuł.");
    // Only the first product is checked here for a name and grams; the rest are left to
    // weightProblem().
    if (card.products.isEmpty() || card.products.first().name.trimmed().isEmpty())
        return QStringLiteral("Brak produktów.");
    if (card.products.first().weight.trimmed().isEmpty())
        return QStringLiteral("Brak ilości produktów .");

    const QString weights = weightProblem(card.products);
    if (!weights.isEmpty())
        return weights;

    // Each entry refers to a field of card instead of copying it, paired with the caption the
    // messages name; the loop applies the same two-step check as the grams, against the amount
    // range.
    const std::pair<const QString &, const char *> numbers[] = {
        {card.portionWeight, "Wielkość porcji jednostkowej potrawy"},
        {card.portions, "Liczba porcji"},
        {card.time, "Czas przygotowania potrawy"},
    };
    for (const auto &[text, field] : numbers) {
        if (!Numbers::parseDecimal(text))
            return QStringLiteral("Niepoprawna postać liczby w polu „%1”.").arg(QString::fromUtf8(field));
        if (!Numbers::parseAmount(text))
            return QStringLiteral("Pole „%1”: %2").arg(QString::fromUtf8(field), Numbers::amountOutOfRange(text));
    }
    // A date that could not be stored and read back is refused here, before anything is written.
    if (!AnalysisStorage::isStorableDate(card.date))
        return QStringLiteral("Niepoprawna data utworzenia receptury: podaj datę od 0001/01/01 do 9999/12/31.");
    return QString();
}

int RecipeStorage::count(const QString &number)
{
    return DocumentReplace::storedCount(m_database, kHeaderRows, number);
}

QString RecipeStorage::heldTwiceMessage(const QString &number)
{
    return QStringLiteral("Pod numerem „%1” zapisano więcej niż jedną recepturę (na przykład jednocześnie na dwóch "
                          "stanowiskach). Okno pokazuje pierwszą z nich z produktami wszystkich. Sprawdź ją przed "
                          "zapisaniem: po zapisaniu pod tym numerem zostanie jedna receptura, taka jak w oknie.")
        .arg(number);
}

void RecipeStorage::deleteRows(Database &db, const QString &number)
{
    // Both tables are cleared by the same key, the header first, so no product row of the number
    // outlives its header in the transaction.
    for (const char *sql : {"DELETE FROM RECEPTURY WHERE NUMER = :KEY", "DELETE FROM RECPROD WHERE NUMER = :KEY"})
        db.query().prepare(QString::fromLatin1(sql)).bind(QStringLiteral("KEY"), number).exec();
}

DocumentReplace::Outcome RecipeStorage::save(const RecipeCard &card, qint64 heldVersion)
{
    // heldVersion goes into the request so a card saved under the number since the window read it
    // can be told apart from the one the window holds.
    DocumentReplace::Request request;
    request.rows = kHeaderRows;
    request.number = card.number;
    request.heldVersion = heldVersion;
    // The card the window holds is its own to replace; any other card of the number is asked about.
    if (heldVersion == 0)
        request.replaceQuestion = {false, QStringLiteral("Uwaga"),
                                   QStringLiteral("Wpis o tym numerze już istnieje.\nCzy chcesz go nadpisać?")};
    // Set whatever heldVersion is; it is the question for a held card that another workstation
    // saved again after it was read.
    request.changedQuestion = {true, QStringLiteral("Uwaga"),
                               QStringLiteral("Receptura została w międzyczasie zmieniona na innym stanowisku.\n"
                                              "Czy zastąpić ją swoją wersją?")};
    // problem(card) is worked out here and handed in with the action; inside the action the old
    // rows are deleted before the new ones are written, so no row of the stored card survives
    // beside the new card's.
    const DocumentReplace::Outcome outcome = trySave(m_database, problem(card), request, [&] {
        deleteRows(m_database, card.number);
        writeRows(card);
    });
    // Only a completed save moves m_version, so after a refusal or a declined question version()
    // still names the card last loaded or saved.
    if (outcome == DocumentReplace::Outcome::Saved)
        m_version = savedVersion();
    return outcome;
}

void RecipeStorage::writeRows(const RecipeCard &card)
{
    // Numbers typed with a decimal comma go through bindDecimalText. The consumer is stored as the
    // enum's integer, -1 for none, and the weight kind as 1 for market and 0 for edible, which is
    // what load() maps back.
    m_database.query()
        .prepare(QStringLiteral(
            "INSERT INTO RECEPTURY (NUMER,KSIEGAHACCP,TYTUL,NAZWAPOTR,AUTOR,KIEROWNIK,DATA,ODPOWIEDZIALNA,RODZAJDIETY,"
            "IDKONSUMENTA,GRUPAPOTRAW,WAGA,LICZBAPORCJI,ALERGIE,SPPRZYGOTOWANIA,CZAS,SPWYDAWANIA,RODZPROD) "
            "VALUES (:NUMER,:KSIEGAHACCP,:TYTUL,:NAZWAPOTR,:AUTOR,:KIEROWNIK,:DATA,:ODPOWIEDZIALNA,:RODZAJDIETY,"
            ":IDKONSUMENTA,:GRUPAPOTRAW,:WAGA,:LICZBAPORCJI,:ALERGIE,:SPPRZYGOTOWANIA,:CZAS,:SPWYDAWANIA,:RODZPROD)"))
        .bind(QStringLiteral("NUMER"), card.number)
        .bind(QStringLiteral("KSIEGAHACCP"), card.book)
        .bind(QStringLiteral("TYTUL"), card.title)
        .bind(QStringLiteral("NAZWAPOTR"), card.dishName)
        .bind(QStringLiteral("AUTOR"), card.author)
        .bind(QStringLiteral("KIEROWNIK"), card.manager)
        .bind(QStringLiteral("DATA"), AnalysisStorage::formatStoredDate(card.date))
        .bind(QStringLiteral("ODPOWIEDZIALNA"), card.responsible)
        .bind(QStringLiteral("RODZAJDIETY"), card.diet)
        .bind(QStringLiteral("IDKONSUMENTA"), int(card.consumer))
        .bind(QStringLiteral("GRUPAPOTRAW"), card.dishGroup)
        .bindDecimalText(QStringLiteral("WAGA"), card.portionWeight)
        .bindDecimalText(QStringLiteral("LICZBAPORCJI"), card.portions)
        .bind(QStringLiteral("ALERGIE"), card.allergens)
        .bind(QStringLiteral("SPPRZYGOTOWANIA"), card.preparation)
        .bindDecimalText(QStringLiteral("CZAS"), card.time)
        .bind(QStringLiteral("SPWYDAWANIA"), card.serving)
        .bind(QStringLiteral("RODZPROD"), card.marketWeights ? 1 : 0)
        .exec();

    // LP numbers the rows, so they come back in the order of the grid.
    int line = 0;
    for (const RecipeProductRow &row : card.products) {
        // Rows with blank grams are not written and take no line number, so LP runs 1, 2, 3 over
        // the written rows only: grid rows A 100, an empty row, then C 50 store A as 1 and C as 2.
        if (row.weight.trimmed().isEmpty())
            continue;
        m_database.query()
            .prepare(QStringLiteral(
                "INSERT INTO RECPROD (NUMER,PRODUKT,WAGA,ZRODLO,LP) VALUES (:NUMER,:PRODUKT,:WAGA,:ZRODLO,:LP)"))
            .bind(QStringLiteral("NUMER"), card.number)
            .bind(QStringLiteral("PRODUKT"), row.name)
            .bindDecimalText(QStringLiteral("WAGA"), row.weight)
            .bind(QStringLiteral("ZRODLO"), row.source)
            .bind(QStringLiteral("LP"), ++line)
            .exec();
    }
}

std::optional<RecipeCard> RecipeStorage::load(const QString &number, QString *unreadableDate)
{
    // The newest stored version, whenever the shared transaction began.
    RowVersions::seeNewest(m_database);
    RecipeCard card;
    {
        SqlQuery header = m_database.query();
        header.prepare(QStringLiteral("SELECT NUMER, KSIEGAHACCP, TYTUL, NAZWAPOTR, AUTOR, KIEROWNIK, DATA, "
                                      "ODPOWIEDZIALNA, RODZAJDIETY, IDKONSUMENTA, GRUPAPOTRAW, WAGA, LICZBAPORCJI, "
                                      "ALERGIE, SPPRZYGOTOWANIA, CZAS, SPWYDAWANIA, RODZPROD "
                                      "FROM RECEPTURY WHERE NUMER = :NR"))
            .bind(QStringLiteral("NR"), number)
            .exec();
        // With no header row there is no card: m_version is left untouched and no products are
        // read.
        if (!header.next())
            return std::nullopt;
        // The version is read only once the header exists, so version() belongs to the card this
        // call returns.
        m_version = RowVersions::read(m_database, kHeaderRows, number);
        card.number = textOf(header.value(0));
        card.book = textOf(header.value(1));
        card.title = textOf(header.value(2));
        card.dishName = textOf(header.value(3));
        card.author = textOf(header.value(4));
        card.manager = textOf(header.value(5));
        const QString dateText = textOf(header.value(6));
        card.date = AnalysisStorage::parseStoredDate(dateText);
        // An unreadable date still loads the card; the caller gets the raw stored text only if it
        // passed somewhere to put it.
        if (!card.date.isValid() && unreadableDate)
            *unreadableDate = dateText;
        card.responsible = textOf(header.value(7));
        card.diet = textOf(header.value(8));
        // Null maps to -1, and any stored value other than 0 or 1 also falls to None, so an
        // unknown code loads as no consumer instead of as a wrong group.
        const int consumer = header.value(9).isNull() ? -1 : header.value(9).toInt();
        card.consumer = consumer == 0 ? RecipeConsumer::Children
                        : consumer == 1 ? RecipeConsumer::Others
                                        : RecipeConsumer::None;
        card.dishGroup = textOf(header.value(10));
        card.portionWeight = numberText(header.value(11));
        card.portions = numberText(header.value(12));
        card.allergens = textOf(header.value(13));
        card.preparation = textOf(header.value(14));
        card.time = numberText(header.value(15));
        card.serving = textOf(header.value(16));
        // Anything but 1, an empty value too, means edible weights.
        card.marketWeights = !header.value(17).isNull() && header.value(17).toInt() == 1;
    }

    SqlQuery products = m_database.query();
    // Rows an older version wrote have no line number until the next connection numbers
    // them: they come in the order of their records, as that version showed them.
    products.prepare(QStringLiteral("SELECT PRODUKT, WAGA, ZRODLO FROM RECPROD WHERE NUMER = :NR ORDER BY LP, ")
                     + Schema::recordNumber())
        .bind(QStringLiteral("NR"), number)
        .exec();
    while (products.next()) {
        const QVariant weight = products.value(1);
        // Stored grams come back rounded to three decimals, unlike the header numbers, which use
        // the shortest form; a null weight stays blank.
        card.products << RecipeProductRow{textOf(products.value(0)),
                                          weight.isNull() ? QString() : Numbers::formatRounded(weight.toDouble(), 3),
                                          textOf(products.value(2))};
    }
    return card;
}
