/*
 * Lays out the printed recipe card on A4 portrait with 10 mm margins. The title band carries the
 * card's captioned fields, then the nutrition table for one portion, built from kNutritionRows
 * with the values taken in the same order. The body holds the product list, whose caption and
 * column header repeat on each page it runs onto. The summary closes with the allergens, the
 * preparation paragraphs, the serving and the sign-off line with the date. All text is 8 pt, bold
 * only for captions, table headers and the allergen line.
 */
#include "reports/RecipePrintout.h"

namespace Reports {

namespace {

// Printed label and unit of each nutrition row; a heading goes before the row that has one.
struct NutritionRow {
    const char *heading;
    const char *label;
    const char *unit;
};

// The table rows in print order: the 21 entries match the values of values.nutrition by position,
// and a heading adds a row before its entry without taking a value.
const NutritionRow kNutritionRows[] = {
    {nullptr, "Wartość energetyczna", "kcal"},
    {nullptr, "Wartość energ. wg rozp. 1169/2011", "kcal"},
    {nullptr, "Wartość energ. wg rozp. 1169/2011", "kJ"},
    {nullptr, "Białko", "g"},
    {nullptr, "Białko ogółem wg rozp. 1169/2011", "g"},
    {nullptr, "Tłuszcz", "g"},
    {nullptr, "Węglowodany przyswajalne", "g"},
    {nullptr, "Błonnik pokarmowy", "g"},
    {"Witaminy", "A", "µg"},
    {nullptr, "E", "mg"},
    {nullptr, "Tiamina", "mg"},
    {nullptr, "Ryboflawina", "mg"},
    {nullptr, "Niacyna", "mg"},
    {nullptr, "C", "mg"},
    {nullptr, "Sól", "g"},
    {nullptr, "Glukoza", "g"},
    {nullptr, "Fruktoza", "g"},
    {nullptr, "Sacharoza", "g"},
    {nullptr, "Ogółem nasycone", "g"},
    {nullptr, "Ogółem jednonienasycone", "g"},
    {nullptr, "Ogółem wielonienasycone", "g"},
};

TextStyle textStyle(bool bold = false)
{
    TextStyle style;
    style.pointSize = 8;
    style.bold = bold;
    return style;
}

// A caption and its value beside it.
Line field(const QString &label, const QString &value, bool bold = false)
{
    // The caption takes a 75 mm column with the value beside it, unboxed, in a 4.5 mm row.
    return row(columnsAt(0, {75, 0}), {label, value}, textStyle(bold), Frame::None, 4.5);
}

// A caption stays on the page of what it heads.
Line caption(const QString &text)
{
    Line line = textLine(text, textStyle(true));
    line.keepWithNext = true;
    return line;
}

QString printedDate(const QDate &date)
{
    // An invalid date, which load() can leave on a card, prints as empty text, since
    // QDate::toString gives that for it.
    return date.toString(QStringLiteral("yyyy/MM/dd")); // as the windows show dates
}

} // namespace

Report recipePrintout(const RecipePrintoutValues &values)
{
    Report report;
    report.documentName = QStringLiteral("Receptura");
    report.page.size = QPageSize::A4;
    report.page.orientation = QPageLayout::Portrait;
    report.page.marginsMm = QMarginsF(10, 10, 10, 10);

    const TextStyle plain = textStyle();
    const TextStyle bold = textStyle(true);

    // Units are appended to the texts as they stand, so a portion weight of 250 prints as 250g;
    // the date appears again at the end beside the sign-off.
    report.titleBand << field(QStringLiteral("Nazwa zakładu:"), values.firmName)
                     << field(QStringLiteral("Adres zakładu:"), values.firmAddress)
                     << field(QStringLiteral("Nr dokumentu/wersja:"), values.number)
                     << field(QStringLiteral("Księga HACCP:"), values.book)
                     << field(QStringLiteral("Tytuł:"), values.title)
                     << field(QStringLiteral("Nazwa potrawy:"), values.dishName)
                     << field(QStringLiteral("Autor receptury / data utworzenia receptury:"),
                              values.author + QStringLiteral("  /  ") + printedDate(values.date))
                     << field(QStringLiteral("Kierownik działu jakości:"), values.manager)
                     << field(QStringLiteral("Osoba odpowiedzialna za przygotowanie potrawy:"), values.responsible)
                     << field(QStringLiteral("Rodzaj diety:"), values.diet)
                     << field(QStringLiteral("Identyfikacja konsumenta:"), values.consumer)
                     << field(QStringLiteral("Przynależność do grupy potraw:"), values.dishGroup)
                     << field(QStringLiteral("Wielkość porcji jednostkowej potrawy:"),
                              values.portionWeight + QStringLiteral("g"))
                     << field(QStringLiteral("Liczba porcji:"), values.portions);

    // Component, unit, content.
    const QList<Column> nutritionColumns = columnsAt(0, {90, 25, 30});
    QList<Column> valueColumns = nutritionColumns;
    // Only the content column is right-aligned, and only in value rows; the column header and the
    // heading row use the plain columns.
    valueColumns[2].alignment = Qt::AlignRight | Qt::AlignTop;
    // The tables' captions head them on every page they go on to.
    report.titleBand << spacer(3) << caption(QStringLiteral("Informacja żywieniowa dla 1 porcji potrawy"))
                     << tableHeader(row(nutritionColumns,
                                        {QStringLiteral("Składnik"), QStringLiteral("Jednostka"), QStringLiteral("Zawartość")},
                                        bold, Frame::Grid, 4.5));
    // index counts table entries only, so the Witaminy heading row does not shift which value
    // lands on the A row.
    int index = 0;
    for (const NutritionRow &nutrition : kNutritionRows) {
        if (nutrition.heading)
            report.titleBand << row(nutritionColumns, {QString::fromUtf8(nutrition.heading), QString(), QString()},
                                    bold, Frame::Grid, 4.5);
        report.titleBand << row(valueColumns,
                                {QString::fromUtf8(nutrition.label), QString::fromUtf8(nutrition.unit),
                                 values.nutrition.value(index)},
                                plain, Frame::Grid, 4.5);
        ++index;
    }

    // Number, product, weight.
    const QList<Column> productColumns = columnsAt(0, {12, 120, 50});
    QList<Column> productValueColumns = productColumns;
    productValueColumns[2].alignment = Qt::AlignRight | Qt::AlignTop;
    // The preparation time closes the title band, so the product table starts the body.
    report.titleBand << spacer(3)
                     << field(QStringLiteral("Czas przygotowania potrawy:"), values.time + QStringLiteral(" minut"))
                     << spacer(3);
    // The weight column's header follows the card's weight kind, market or edible.
    report.body << caption(QStringLiteral("Lista składników wchodzących w skład potrawy jednostkowej"))
                << tableHeader(row(productColumns,
                                   {QStringLiteral("Lp."), QStringLiteral("Lista składników"),
                                    values.marketWeights ? QStringLiteral("Produkt rynkowy (waga g/ml)")
                                                         : QStringLiteral("Produkt jadalny (waga g/ml)")},
                                   bold, Frame::Grid, 4.5));
    int number = 0;
    // Products are numbered from 1 in the order given, without gaps.
    for (const RecipePrintoutProduct &product : values.products)
        report.body << row(productValueColumns, {QString::number(++number), product.name, product.weight}, plain,
                           Frame::Grid, 4.5);

    report.summary << spacer(4)
                   << field(QStringLiteral("Składniki, które mogą powodować reakcje alergiczne:"), values.allergens, true)
                   << spacer(2) << caption(QStringLiteral("Sposób przygotowania potrawy:"));
    // One line per paragraph, so a long description can go on over the next page.
    for (const QString &paragraph : values.preparation.split(QLatin1Char('\n')))
        report.summary << textLine(paragraph, plain);
    // The sign-off is fixed text with a dotted blank for a signature, followed by the card's date.
    report.summary << spacer(2) << field(QStringLiteral("Sposób wydawania posiłków:"), values.serving) << spacer(8)
                   << textLine(QStringLiteral("Formularz wypełniony i zatwierdzony przez .................................."),
                               plain)
                   << spacer(2) << field(QStringLiteral("Data"), printedDate(values.date));
    return report;
}

} // namespace Reports
