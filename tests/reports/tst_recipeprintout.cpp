// The recipe card printout, written to PDF and read back with pdftotext.

#include "PdfText.h"
#include "reports/RecipePrintout.h"

#include <QTest>

using namespace Reports;

namespace {

// Splits every page's text at line breaks, drops blank lines and collapses each remaining line's
// runs of whitespace into single spaces, so a table row laid out in columns reads as its cells
// joined by one space, such as "1 Marchew 40".
QStringList linesOf(const QStringList &pages)
{
    QStringList lines;
    for (const QString &page : pages)
        for (const QString &line : page.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                lines << line.simplified();
    return lines;
}

// A fully filled card whose fields hold distinct texts, so each one can be found in the printout
// and tied to the label printed before it.
RecipePrintoutValues card()
{
    RecipePrintoutValues values;
    values.firmName = QStringLiteral("Przedszkole nr 5");
    values.firmAddress = QStringLiteral("ul. Polna 1, Łódź");
    values.number = QStringLiteral("R/1");
    values.book = QStringLiteral("K-2");
    values.title = QStringLiteral("Zupa jarzynowa");
    values.dishName = QStringLiteral("Zupa z ziemniakami");
    values.author = QStringLiteral("Anna Nowak");
    values.date = QDate(2024, 3, 5);
    values.manager = QStringLiteral("Jan Kowalski");
    values.responsible = QStringLiteral("Ewa Lis");
    values.diet = QStringLiteral("podstawowa");
    values.consumer = QStringLiteral("Dzieci do lat 6");
    values.dishGroup = QStringLiteral("zupy");
    values.portionWeight = QStringLiteral("250,00");
    values.portions = QStringLiteral("40");
    // Twenty-one nutrition figures, "1,00" to "21,00". Because each is unique, the expected lines
    // show which position lands beside which label: the third value "3,00" stands beside the kJ
    // row, and the last, "21,00", stands beside total polyunsaturated fats.
    for (int i = 1; i <= 21; ++i)
        values.nutrition << QStringLiteral("%1,00").arg(i);
    values.time = QStringLiteral("45");
    // With marketWeights false, the ingredient table is headed by the edible-product weight; the
    // second test switches it.
    values.marketWeights = false;
    values.products = {{QStringLiteral("Marchew"), QStringLiteral("40")},
                       {QStringLiteral("Ziemniaki"), QStringLiteral("12,5")}};
    values.allergens = QStringLiteral("seler");
    // The line break in the preparation text is expected to come out as two printed lines, one
    // after the other.
    values.preparation = QStringLiteral("Warzywa obrać.\nGotować 20 minut.");
    values.serving = QStringLiteral("Na gorąco.");
    return values;
}

} // namespace

class TestRecipePrintout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every test reads the PDF back through pdftotext, so without it the whole class is
        // skipped rather than failed.
        if (!pdfTextAvailable())
            QSKIP("pdftotext (poppler-utils) is not installed: the printout cannot be read back");
    }

    void theCardInItsOrder()
    {
        const QStringList lines = linesOf(reportPages(recipePrintout(card())));
        const QStringList expected{
            QStringLiteral("Nazwa zakładu: Przedszkole nr 5"),
            QStringLiteral("Nr dokumentu/wersja: R/1"),
            QStringLiteral("Autor receptury / data utworzenia receptury: Anna Nowak / 2024/03/05"),
            QStringLiteral("Identyfikacja konsumenta: Dzieci do lat 6"),
            QStringLiteral("Wielkość porcji jednostkowej potrawy: 250,00g"),
            QStringLiteral("Informacja żywieniowa dla 1 porcji potrawy"),
            QStringLiteral("Składnik Jednostka Zawartość"),
            QStringLiteral("Wartość energetyczna kcal 1,00"),
            QStringLiteral("Wartość energ. wg rozp. 1169/2011 kJ 3,00"),
            QStringLiteral("Błonnik pokarmowy g 8,00"),
            QStringLiteral("Witaminy"),
            QStringLiteral("A µg 9,00"),
            QStringLiteral("Ogółem wielonienasycone g 21,00"),
            QStringLiteral("Czas przygotowania potrawy: 45 minut"),
            QStringLiteral("Lista składników wchodzących w skład potrawy jednostkowej"),
            QStringLiteral("Lp. Lista składników Produkt jadalny (waga g/ml)"),
            QStringLiteral("1 Marchew 40"),
            QStringLiteral("2 Ziemniaki 12,5"),
            QStringLiteral("Składniki, które mogą powodować reakcje alergiczne: seler"),
            QStringLiteral("Sposób przygotowania potrawy:"),
            QStringLiteral("Warzywa obrać."),
            QStringLiteral("Gotować 20 minut."),
            QStringLiteral("Sposób wydawania posiłków: Na gorąco."),
            QStringLiteral("Formularz wypełniony i zatwierdzony przez .................................."),
            QStringLiteral("Data 2024/03/05"),
        };
        // This checks order, not adjacency. Each expected line is searched for only after the line
        // found for its predecessor, so other printed lines may lie between them. The condition
        // found > at also fails when indexOf returns -1. On failure, the message shows the missing
        // line and the whole text read back.
        int at = -1;
        for (const QString &line : expected) {
            const int found = int(lines.indexOf(line, at + 1));
            QVERIFY2(found > at, qPrintable(QStringLiteral("%1\n---\n%2").arg(line, lines.join(QLatin1Char('\n')))));
            at = found;
        }
    }

    void marketWeightsAndAnEmptyList()
    {
        RecipePrintoutValues values = card();
        // Market weights change the heading of the ingredient table's last column; with the list
        // cleared, no numbered product row may appear.
        values.marketWeights = true;
        values.products.clear();
        const QStringList lines = linesOf(reportPages(recipePrintout(values)));
        QVERIFY(lines.contains(QStringLiteral("Lp. Lista składników Produkt rynkowy (waga g/ml)")));
        QVERIFY(!lines.contains(QStringLiteral("1 Marchew 40")));
    }
};

QTEST_MAIN(TestRecipePrintout)
#include "tst_recipeprintout.moc"
