// Text longer than its column stops where it is typed or is refused naming its field, and
// amounts beyond any kitchen's are refused; never the driver's English "string right
// truncation" nor a stored overflow.
#include "AnalysisFixtures.h"
#include "TestSupport.h"
#include "app/DocumentSave.h"

#include "analysis/AnalysisStorage.h"
#include "catalogues/ProductChoice.h"
#include "recipes/RecipeStorage.h"
#include "analysis/WithoutNormsStorage.h"
#include "app/PlaceEditDialog.h"
#include "norms/NormEditorDialog.h"

#include <QLineEdit>
#include <QTest>

class TestInputLimits : public QObject {
    Q_OBJECT
private slots:
    // kind: "place" / "norm" type into the window's edit; "sql" writes the text past the
    // edits; "grams" types an amount into a product picker; "analysis" ("sick": of sick people)
    // saves an analysis with the product name or grams, the number, a typed institution's
    // address or postal code, the first day's people or the multiplier; "date" one without a date;
    // "recipe" saves a recipe card with the field typed; "withoutNorms" an analysis without norms with
    // the grams, the first share, the number, a typed institution's town or postal code, or no end
    // date. An empty expectation is a save that succeeds.
    void longTextsAndHugeNumbers_data()
    {
        // kind picks the branch of longTextsAndHugeNumbers and field the edit, column or model
        // member it changes; the rows reach every branch.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // the length kept, or the start of the message

        // Each ż is one QChar but two bytes in UTF-8, and 150 of them is more than every limit in
        // the place and norm rows (100, 60, 40), so the expected lengths show the edits count
        // characters.
        const QString longText = QString(150, QChar(u'ż'));
        // Twenty digits: larger than the biggest 64-bit integer (about 9.2 × 10^18) and far past
        // every quantity limit below.
        const QString huge = QStringLiteral("99999999999999999999");
        // For the place and norm rows the expected value is the length the edit keeps, written as
        // a decimal string, because that branch compares QString::number of the text's size.
        QTest::newRow("institution name") << "place" << "PlaceNameEdit" << longText << "100";
        QTest::newRow("institution address") << "place" << "AddressEdit" << longText << "100";
        QTest::newRow("institution city") << "place" << "CityEdit" << longText << "60";
        QTest::newRow("norm kind") << "norm" << "Edit1" << longText << "100";
        QTest::newRow("norm age") << "norm" << "Edit2" << longText << "40";
        QTest::newRow("norm weight") << "norm" << "EdWaga" << longText << "40";
        QTest::newRow("norm activity") << "norm" << "EdAkt" << longText << "60";
        // Twenty-five ones typed into a norm value; the edit keeps 20 of them.
        QTest::newRow("norm value") << "norm" << "Edit3" << QString(25, QLatin1Char('1')) << "20";
        // "sql" rows bind the text straight into an INSERT, past every edit, so the refusal has to
        // come from the database layer itself; 101 is one character over the column's 100.
        QTest::newRow("text past the edits") << "sql" << "PLACE_NAME" << QString(101, QLatin1Char('a'))
                                             << "Tekst pola PLACE_NAME jest za długi: ma 101 znaków, a może mieć najwyżej 100.";
        QTest::newRow("500 characters past the edits") << "sql" << "PLACE_NAME" << QString(500, QLatin1Char('a'))
                                                       << "Tekst pola PLACE_NAME jest za długi: ma 500 znaków, a może mieć najwyżej 100.";
        // 300 ż are 600 bytes in UTF-8, yet the expected message counts 300, so the length is
        // reported in characters.
        QTest::newRow("long Polish text past the edits") << "sql" << "PLACE_NAME" << QString(300, QChar(u'ż'))
                                                         << "Tekst pola PLACE_NAME jest za długi: ma 300 znaków, a może mieć najwyżej 100.";
        // The product name is refused at save time, and the message names both the name and the
        // day it was typed on.
        QTest::newRow("68-character product name") << "analysis" << "name" << QString(68, QLatin1Char('x'))
                                                   << "Nazwa produktu „" + QString(68, QLatin1Char('x')) + "” w dniu 1 jest za długa";
        // "grams" rows call ProductChoice::quantityProblem directly; the message echoes the typed
        // text between the quotes.
        QTest::newRow("huge grams in the picker") << "grams" << "" << huge << "„" + huge + "” jest poza zakresem";
        // A product row takes up to 10 000 000 g: a hospital's day of 1 001 people at 1 000 g fits.
        const QString beyondGrams = QStringLiteral("„10000000,5” jest poza zakresem: wpisz liczbę od 0 do 10 000 000.");
        // 1 001 people at 1 000 g each make 1 001 000 g, well under the 10 000 000 g limit, so the
        // row expects no problem at all.
        QTest::newRow("a hospital's grams in the picker") << "grams" << "" << "1001000" << "";
        // Exactly 10 000 000 passes: the upper bound is inclusive.
        QTest::newRow("grams at the limit") << "grams" << "" << "10000000" << "";
        // The comma is the decimal separator here; 10 000 000,5 is half a gram over the limit and
        // is refused with the typed text echoed.
        QTest::newRow("grams beyond the limit in the picker") << "grams" << "" << "10000000,5" << beyondGrams;
        // Only the start of the message is checked here, since the message goes on to name the
        // product and the day.
        QTest::newRow("huge grams in the analysis") << "analysis" << "quantity" << huge << "Ilość produktu";
        QTest::newRow("grams beyond the limit in the analysis") << "analysis" << "quantity" << "10000001"
            << "Ilość produktu „Mleko” w dniu 1: „10000001” jest poza zakresem: wpisz liczbę od 0 do 10 000 000.";
        // A "date" row saves the analysis with its end date cleared.
        QTest::newRow("analysis without a date") << "date" << "" << "" << "Niepoprawna data analizy";

        // A recipe card: each number field and the grams of a product.
        const QString outOfRange = QStringLiteral("” jest poza zakresem: wpisz liczbę od 0 do 1");
        // outOfRange stops after "do 1", so with startsWith it matches any upper bound that begins
        // with 1, such as 100, 1 000 000 or 10 000 000; the rows that care about the bound spell
        // it out in full.
        QTest::newRow("huge recipe portion") << "recipe" << "portionWeight" << huge
            << "Pole „Wielkość porcji jednostkowej potrawy”: „" + huge + outOfRange;
        QTest::newRow("negative number of portions") << "recipe" << "portions" << "-3"
            << "Pole „Liczba porcji”: „-3" + outOfRange;
        // 1e300 is read as a number in scientific notation and refused for its size, not rejected
        // as text that is not a number.
        QTest::newRow("1e300 minutes") << "recipe" << "time" << "1e300"
            << "Pole „Czas przygotowania potrawy”: „1e300" + outOfRange;
        QTest::newRow("negative grams on a card") << "recipe" << "grams" << "-40"
            << "Ilość produktu „Marchew”: „-40" + outOfRange;
        QTest::newRow("1e300 grams on a card") << "recipe" << "grams" << "1e300"
            << "Ilość produktu „Marchew”: „1e300" + outOfRange;
        // NaN is ordered against no bound, and it gets its own "Niepoprawna ilość" message instead
        // of the out-of-range one.
        QTest::newRow("NaN grams on a card") << "recipe" << "grams" << "nan"
            << "Niepoprawna ilość produktu „Marchew”: „nan”.";
        // A recipe row with an empty expectation must save, and the branch then finds exactly one
        // RECPROD row, the card's single product.
        QTest::newRow("recipe grams of a hospital") << "recipe" << "grams" << "1001000" << "";
        QTest::newRow("recipe grams beyond the limit") << "recipe" << "grams" << "10000000,5"
            << "Ilość produktu „Marchew”: " + beyondGrams;
        // A portion weight has a lower bound than product grams: 1 000 000, so 1 000 001 is
        // refused.
        QTest::newRow("portion weight beyond a million") << "recipe" << "portionWeight" << "1000001"
            << "Pole „Wielkość porcji jednostkowej potrawy”: „1000001” jest poza zakresem: wpisz liczbę od 0 do 1 000 000.";

        // An analysis without norms: what the analysis with norms refuses, its shares and its dates.
        QTest::newRow("huge grams without norms") << "withoutNorms" << "quantity" << huge
            << "Ilość produktu „Mleko” w dniu 1: „" + huge + outOfRange;
        // Accepted without norms as well, and the branch then reads QUANTITY back to show the
        // whole 1 001 000 was stored.
        QTest::newRow("a hospital's grams without norms") << "withoutNorms" << "quantity" << "1001000" << "";
        QTest::newRow("grams beyond the limit without norms") << "withoutNorms" << "quantity" << "10000000,5"
            << "Ilość produktu „Mleko” w dniu 1: " + beyondGrams;
        QTest::newRow("negative grams without norms") << "withoutNorms" << "quantity" << "-250"
            << "Ilość produktu „Mleko” w dniu 1: „-250" + outOfRange;
        // Five shares replace all of them: 100 + 10 + 50 + 20 + 25 = 205, which is not 100, so the
        // save names the mismatch.
        QTest::newRow("shares adding up to 205 %") << "withoutNorms" << "shares" << "100;10;50;20;25"
            << "Niezgodność w polach Procent całodziennego wyżywienia, suma musi być równa 100.";
        // A single value replaces only the first share, and the range message names that share's
        // meal.
        QTest::newRow("a negative share") << "withoutNorms" << "shares" << "-5"
            << "Procent całodziennego wyżywienia (I śniadanie): „-5” jest poza zakresem: wpisz liczbę od 0 do 100.";
        // 25 for the first share, with the others left at 10, 30, 10 and 25, gives 25 + 10 + 30 +
        // 10 + 25 = 100, so the save succeeds.
        QTest::newRow("shares of the whole day") << "withoutNorms" << "shares" << "25" << "";
        // A "date" field without norms leaves toDate as a null QDate.
        QTest::newRow("without norms, no end date") << "withoutNorms" << "date" << "" << "Niepoprawna data analizy";

        // Document numbers and institution texts are refused in Polish before the save reads
        // the stored document of the number, never with the engine's English.
        const QString emoji = QString::fromUtf8("A/\xF0\x9F\x98\x80");
        const QString cyrillic = QString::fromUtf8("\xD0\x90/1"); // a Cyrillic A
        // The end of every message about a character the database cannot store; each row builds
        // the whole text with the offending character in front of it.
        const QString cannotStore = QStringLiteral("”, którego baza danych nie może zapisać. Usuń go lub zastąp innym.");
        // emoji.mid(2) drops the leading "A/", so the message must name only the emoji that
        // follows it, not the whole number.
        QTest::newRow("emoji in an analysis number") << "analysis" << "number" << emoji
            << "Numer analizy „" + emoji + "” zawiera znak „" + emoji.mid(2) + cannotStore;
        // left(1) is the Cyrillic letter alone, the one character the message must name.
        QTest::newRow("Cyrillic in a number without norms") << "withoutNorms" << "number" << cyrillic
            << "Numer analizy „" + cyrillic + "” zawiera znak „" + cyrillic.left(1) + cannotStore;
        QTest::newRow("emoji in a card number") << "recipe" << "number" << emoji
            << "Numer receptury „" + emoji + "” zawiera znak „" + emoji.mid(2) + cannotStore;
        // A card number may have at most 28 characters; 29 is refused before any save, and the
        // next row shows 28 saving.
        QTest::newRow("29-character card number") << "recipe" << "number" << QString(29, QLatin1Char('7'))
            << "Numer receptury jest za długi: może mieć najwyżej 28 znaków.";
        QTest::newRow("28-character card number") << "recipe" << "number" << QString(28, QLatin1Char('7')) << "";
        // The typed institution's address counts 101 characters against a limit of 100, and the
        // message gives both numbers.
        QTest::newRow("101-character institution address") << "analysis" << "address" << QString(101, QLatin1Char('a'))
            << "Adres placówki jest za długi: ma 101 znaków, a może mieć najwyżej 100.";
        QTest::newRow("Cyrillic in a town") << "withoutNorms" << "city" << cyrillic
            << "Miejscowość „" + cyrillic + "” zawiera znak „" + cyrillic.left(1) + cannotStore;
        // Six blanks count as no postal code, so the message asks for one instead of complaining
        // about its form.
        QTest::newRow("postal code of six blanks") << "analysis" << "zip" << "      " << "Musisz podać kod pocztowy.";
        QTest::newRow("postal code of blanks without norms") << "withoutNorms" << "zip" << "      "
                                                             << "Musisz podać kod pocztowy.";

        // The people of a day (kinds 1 and 2) and the norm multiplier are numbers in range.
        QTest::newRow("-5 people a day") << "analysis" << "people" << "-5"
            << "Liczba osób w dniu 1: „-5" + outOfRange;
        // "sick" builds its sample with kind 2 instead of 1 and otherwise follows the analysis
        // path.
        QTest::newRow("-5 sick people a day") << "sick" << "people" << "-5" << "Liczba osób w dniu 1: „-5" + outOfRange;
        // A one followed by 39 zeros, that is 10^39, as a plain string of digits.
        const QString fortyDigits = QLatin1Char('1') + QString(39, QLatin1Char('0'));
        QTest::newRow("multiplier of 40 digits") << "analysis" << "multiplier" << fortyDigits
            << "Mnożnik normy: „" + fortyDigits + outOfRange;
        // The same multiplier check runs for the kind-2 analysis, given in scientific notation.
        QTest::newRow("multiplier of 1e300") << "sick" << "multiplier" << "1e300" << "Mnożnik normy: „1e300" + outOfRange;
    }
    void longTextsAndHugeNumbers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, expected);

        // The place and norm editors need no open database: only their edits' length limits are
        // checked, and the window is dropped when the branch returns.
        if (kind == QLatin1String("place") || kind == QLatin1String("norm")) {
            Database unnamed; // the editor reaches its database only when it saves
            std::unique_ptr<QWidget> window;
            if (kind == QLatin1String("place"))
                window = std::make_unique<PlaceEditDialog>(unnamed);
            else
                window = std::make_unique<NormEditorDialog>(unnamed);
            // The data's field column is the edit's object name, so a renamed edit fails on the
            // QVERIFY below instead of crashing.
            auto *edit = window->findChild<QLineEdit *>(field);
            QVERIFY(edit);
            edit->setText(typed);
            // setText is cut by the edit's own limit, so the kept length shows where typing stops.
            QCOMPARE(QString::number(edit->text().size()), expected);
            return;
        }
        // The grams check is a plain function of the typed text, so this branch needs no database
        // either.
        if (kind == QLatin1String("grams")) {
            // left(expected.size()) makes the comparison a prefix match; for an empty expectation
            // both sides are empty, which is why the next line checks the whole result.
            QCOMPARE(ProductChoice::quantityProblem(typed).left(expected.size()), expected);
            if (expected.isEmpty())
                QCOMPARE(ProductChoice::quantityProblem(typed), QString());
            return;
        }

        // Every row from here on gets its own fresh database, so rows never see each other's
        // stored documents.
        TestDatabase database;
        if (kind == QLatin1String("sql")) {
            QString message;
            try {
                // A prepared statement with a bound value reaches the driver without any edit or
                // save, so only the database layer's own length check can stop it.
                database.db().query()
                    .prepare(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES (:PLACE_NAME)"))
                    .bind(QStringLiteral("PLACE_NAME"), typed)
                    .exec();
            } catch (const DbError &e) {
                // fullText is the whole text the program would show, checked below for the Polish
                // start and for the absence of the driver's word.
                message = e.fullText();
            }
            QVERIFY2(message.startsWith(expected), qPrintable(message));
            // Checked separately, so the driver's English "truncation" text cannot hide after a
            // correct start.
            QVERIFY(!message.contains(QLatin1String("truncation")));
            return;
        }

        // Records every message the save shows; lastText is its final one, whose start the refusal
        // rows compare.
        MessageRecorder messages;
        if (kind == QLatin1String("recipe")) {
            // A card that would save as it is; each row changes just one field of it.
            RecipeCard card;
            card.number = QStringLiteral("R/1");
            card.title = QStringLiteral("Zupa");
            card.date = QDate(2024, 3, 5);
            // A single product, Marchew, weighing 40; a row that names none of the card's own
            // fields changes this weight.
            card.products = {{QStringLiteral("Marchew"), QStringLiteral("40"), QStringLiteral("I")}};
            if (field == QLatin1String("number"))
                card.number = typed;
            else if (field == QLatin1String("portionWeight"))
                card.portionWeight = typed;
            else if (field == QLatin1String("portions"))
                card.portions = typed;
            else if (field == QLatin1String("time"))
                card.time = typed;
            else
                card.products.first().weight = typed;
            // Saved through the same DocumentSave path the program uses, with no parent window for
            // its messages.
            const auto result = DocumentSave::run(RecipeStorage(database.db()), nullptr, card);
            database.db().close();
            if (expected.isEmpty()) {
                QCOMPARE(result, DocumentReplace::Outcome::Saved);
                // One RECPROD row: the card's single product, stored with the typed grams.
                QCOMPARE(database.scalar(QStringLiteral("SELECT COUNT(*) FROM RECPROD")).toInt(), 1);
                return;
            }
            QCOMPARE(result, DocumentReplace::Outcome::Refused);
            QVERIFY2(messages.lastText().startsWith(expected), qPrintable(messages.lastText()));
            // A refused card leaves no RECEPTURY row, so nothing half-saved remains.
            QCOMPARE(database.scalar(QStringLiteral("SELECT COUNT(*) FROM RECEPTURY")).toInt(), 0);
            return;
        }
        // One stored institution, shared by the analyses with and without norms below; the count
        // at the end of the branch checks against it.
        const int place = AnalysisFixtures::insertPlace(database.db(), Place{0, QStringLiteral("Żłobek"),
                                                                             QStringLiteral("ul. Krótka 1"), QStringLiteral("Kraków"), QStringLiteral("30-001")});
        if (kind == QLatin1String("withoutNorms")) {
            WithoutNormsModel model;
            // The number stays B/1 unless it is the field under test.
            model.number = field == QLatin1String("number") ? typed : QStringLiteral("B/1");
            model.place = AnalysisFixtures::sample(1, QString(), place).place;
            // A typed town or postal code comes on an institution with id 0, one that is not
            // stored yet, so the save has to check its texts.
            if (field == QLatin1String("city"))
                model.place = Place{0, QStringLiteral("Żłobek nr 2"), QStringLiteral("ul. Długa 2"), typed, QStringLiteral("30-002")};
            if (field == QLatin1String("zip"))
                model.place = Place{0, QStringLiteral("Żłobek nr 2"), QStringLiteral("ul. Długa 2"), QStringLiteral("Kraków"), typed};
            model.fromDate = QDate(2024, 3, 4);
            // Only the "date" field leaves the end date null, which is refused.
            model.toDate = field == QLatin1String("date") ? QDate() : QDate(2024, 3, 13);
            model.dayPeople[0] = QStringLiteral("10");
            // Day one gets a single Mleko row whose grams are typed only for a quantity row.
            model.products[0] << DayProductRow{QStringLiteral("Mleko"),
                                               field == QLatin1String("quantity") ? typed : QStringLiteral("250"),
                                               QStringLiteral("S1"), QStringLiteral("I")};
            if (field == QLatin1String("shares")) { // all five, or the first with the others as they stand: 10, 30, 10, 25
                const QStringList shares = typed.split(QLatin1Char(';'));
                // std::copy overwrites as many shares as were typed, from the first; the rest keep
                // their values.
                std::copy(shares.begin(), shares.end(), model.shares.begin());
            }
            const auto result = DocumentSave::run(WithoutNormsStorage(database.db()), nullptr, model);
            database.db().close();
            if (expected.isEmpty()) {
                QCOMPARE(result, DocumentReplace::Outcome::Saved);
                QCOMPARE(database.scalar(QStringLiteral("SELECT COUNT(*) FROM ANALYSIS")).toInt(), 1);
                if (field == QLatin1String("quantity")) // stored whole
                    QCOMPARE(database.scalar(QStringLiteral("SELECT QUANTITY FROM ANPROD")).toDouble(), typed.toDouble());
                return;
            }
            QCOMPARE(result, DocumentReplace::Outcome::Refused);
            QVERIFY2(messages.lastText().startsWith(expected), qPrintable(messages.lastText()));
            // A refused save leaves no ANALYSIS row at all.
            QCOMPARE(database.scalar(QStringLiteral("SELECT COUNT(*) FROM ANALYSIS")).toInt(), 0);
            return;
        }
        // An analysis with norms needs the norms stored before it can save.
        AnalysisFixtures::insertNorms(database.db());
        // Kind 2 for "sick" rows, kind 1 for the others; the number is fixed at A/1 unless
        // replaced below.
        AnalysisModel model = AnalysisFixtures::sample(kind == QLatin1String("sick") ? 2 : 1, QStringLiteral("A/1"), place);
        if (kind == QLatin1String("date"))
            model.toDate = QDate();
        else if (field == QLatin1String("number"))
            model.number = typed;
        else if (field == QLatin1String("address"))
            model.place = Place{0, QStringLiteral("Żłobek nr 2"), typed, QStringLiteral("Kraków"), QStringLiteral("30-002")};
        else if (field == QLatin1String("zip"))
            model.place = Place{0, QStringLiteral("Żłobek nr 2"), QStringLiteral("ul. Długa 2"), QStringLiteral("Kraków"), typed};
        else if (field == QLatin1String("people"))
            model.dayPeople[0] = typed;
        else if (field == QLatin1String("multiplier"))
            model.normMultiplier = typed;
        else if (field == QLatin1String("name"))
            model.products[0] << DayProductRow{typed, QStringLiteral("100"), QStringLiteral("O"), QStringLiteral("I")};
        else
            model.products[0] << DayProductRow{QStringLiteral("Mleko"), typed, QStringLiteral("O"), QStringLiteral("I")};
        AnalysisStorage storage(database.db());
        // Every row that reaches this point expects a refusal; no row of the data has an analysis
        // with norms that saves.
        QCOMPARE(DocumentSave::run(storage, nullptr, model), DocumentReplace::Outcome::Refused);
        QVERIFY2(messages.lastText().startsWith(expected), qPrintable(messages.lastText()));
        QCOMPARE(database.scalar(QStringLiteral("SELECT COUNT(*) FROM ANALYSIS")).toInt(), 0);
        // Still the one institution inserted above: the typed address and postal code rows bring a
        // new institution, and the refusal must not have stored it.
        QCOMPARE(database.scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES")).toInt(), 1);
        database.db().rollback();
    }
};

QTEST_MAIN(TestInputLimits)
#include "tst_inputlimits.moc"
