// Storage of recipe cards: what a save writes comes back from the open, a save checks
// everything before it touches the stored card, and a refused or failed replacement
// leaves the stored card as it was.

#include "RecipeFixtures.h"
#include "TestSupport.h"
#include "app/DocumentSave.h"

#include "recipes/RecipeStorage.h"
#include "db/Numbers.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// Tests for RecipeStorage, driven either through DocumentSave::run, which shows messages and asks
// questions, or through save, load, confirm and lastTry directly. Every test builds its own
// TestDatabase and MessageRecorder, so no state carries from one test to the next. fullCard
// supplies a card with every field set, and the tests vary one field from it. A save is judged by
// its Outcome, by the text, caption and icon of the one message it shows, and by row counts in
// RECEPTURY and RECPROD. A load is compared with reopenedRecipeCard of what was saved, not with
// the raw card.
Q_DECLARE_METATYPE(RecipeCard)

namespace {

// Weights come in three spellings ("40", "12,5" with a decimal comma, "0.25" with a point), and
// there is one row for each source code I, W and P, so a round trip covers each of them.
RecipeCard fullCard(const QString &number)
{
    RecipeCard card;
    card.number = number;
    card.book = QStringLiteral("Księga 2/2024");
    card.title = QStringLiteral("Zupa jarzynowa");
    card.dishName = QStringLiteral("Zupa jarzynowa z ziemniakami");
    card.author = QStringLiteral("Anna Żółkiewska");
    card.date = QDate(2024, 3, 5);
    card.manager = QStringLiteral("Jan Kowalski");
    card.responsible = QStringLiteral("Ewa Nowak");
    card.diet = QStringLiteral("podstawowa");
    card.consumer = RecipeConsumer::Children;
    card.dishGroup = QStringLiteral("zupy");
    card.portionWeight = QStringLiteral("250,50");
    card.portions = QStringLiteral("40");
    card.allergens = QStringLiteral("seler");
    card.preparation = QStringLiteral("Warzywa obrać.\nGotować 20 minut.");
    card.time = QStringLiteral("45");
    card.serving = QStringLiteral("Na gorąco, w talerzach głębokich.");
    // False here, so the "plain" row of roundTrip_data checks the true case by flipping it.
    card.marketWeights = false;
    card.products = {{QStringLiteral("Marchew"), QStringLiteral("40"), QStringLiteral("I")},
                     {QStringLiteral("Ziemniaki"), QStringLiteral("12,5"), QStringLiteral("W")},
                     {QStringLiteral("Zupa pomidorowa"), QStringLiteral("0.25"), QStringLiteral("P")}};
    return card;
}

// 200 cards of 7 products each give 1400 RECPROD rows per pass for the order checks.
constexpr int kCards = 200;
constexpr int kProductsPerCard = 7;

// The product names of card c, in an order of their own for every card and every turn.
QStringList productOrder(int card, int turn)
{
    QStringList names;
    for (int p = 0; p < kProductsPerCard; ++p)
        names << QStringLiteral("Produkt %1").arg((p * 3 + card + turn) % kProductsPerCard);
    return names;
}

// A card that fails to load yields an empty list, which never equals a 7-name order, so it is
// reported as reordered.
QStringList namesOf(const std::optional<RecipeCard> &card)
{
    QStringList names;
    if (card)
        for (const RecipeProductRow &row : card->products)
            names << row.name;
    return names;
}

} // namespace

class TestRecipeStorage : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<RecipeCard>("card");
        QTest::newRow("every field") << fullCard(QStringLiteral("R/1"));
        // The number holds apostrophes and an "OR ''=" tail, and the round trip expects it to be
        // stored and loaded back as plain text.
        RecipeCard quoted = fullCard(QStringLiteral("R'1 ' OR ''='"));
        quoted.title = QStringLiteral("Pierogi 'ruskie'");
        quoted.products.first().name = QStringLiteral("Ser 'biały'");
        QTest::newRow("apostrophes in the number and a product") << quoted;
        RecipeCard plain = fullCard(QStringLiteral("R/2"));
        plain.consumer = RecipeConsumer::None;
        plain.marketWeights = true;
        plain.preparation.clear();
        plain.products = {{QStringLiteral("Marchew"), QStringLiteral("100"), QStringLiteral("I")}};
        QTest::newRow("no consumer, market weights, one product") << plain;
    }

    void roundTrip()
    {
        QFETCH(RecipeCard, card);
        TestDatabase t;
        MessageRecorder messages;
        RecipeStorage storage(t.db());
        // The parent widget is nullptr. A save of a new number asks nothing, so no message may be
        // recorded.
        QCOMPARE(DocumentSave::run(storage, nullptr, card), DocumentReplace::Outcome::Saved);
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM RECEPTURY")).toInt(), 1);
        // The date is stored as text in year/month/day order with slashes: 5 March 2024 becomes
        // "2024/03/05".
        QCOMPARE(t.scalar(QStringLiteral("SELECT MIN(DATA) FROM RECEPTURY")).toString(), QStringLiteral("2024/03/05"));

        QString unreadable;
        // The out parameter stays empty when the stored date could be read.
        const std::optional<RecipeCard> loaded = storage.load(card.number, &unreadable);
        QVERIFY(loaded);
        QVERIFY(unreadable.isEmpty());
        const RecipeCard expected = reopenedRecipeCard(card);
        QCOMPARE(loaded->products, expected.products);
        QVERIFY(*loaded == expected);
        // "R" is only a prefix of the stored number, so no card may come back for it.
        QVERIFY(!storage.load(QStringLiteral("R")));
    }

    // The checks in the order the user is told; nothing is written.
    void refusedBeforeWriting_data()
    {
        QTest::addColumn<RecipeCard>("card");
        QTest::addColumn<QString>("message");
        // Each row starts from the full card and breaks one thing, except the first, which breaks
        // two.
        RecipeCard card = fullCard(QStringLiteral("R/1"));
        RecipeCard c = card;
        c.number.clear();
        c.title.clear();
        // With both number and title cleared, only the number is reported, so the number is
        // checked first.
        QTest::newRow("no number, no title") << c << "Proszę wpisać nr receptury.";
        c = card;
        // A title of spaces alone counts as no title.
        c.title = QStringLiteral("  ");
        QTest::newRow("no title") << c << "Proszę wpisać tytuł.";
        c = card;
        c.products.clear();
        QTest::newRow("no products") << c << "Brak produktów.";
        c = card;
        c.products[0].weight.clear();
        QTest::newRow("first product without grams") << c << "Brak ilości produktów .";
        c = card;
        c.products[1].weight.clear();
        c.products[2].weight.clear();
        QTest::newRow("later products without grams")
            << c << QStringLiteral("Brak ilości produktów: „Ziemniaki”, „Zupa pomidorowa”.");
        c = card;
        // Two commas make the text no number, so the row is named along with the text as typed.
        c.products[2].weight = QStringLiteral("1,2,3");
        QTest::newRow("grams no number") << c << QStringLiteral("Niepoprawna ilość produktu „Zupa pomidorowa”: „1,2,3”.");
        c = card;
        c.portionWeight = QStringLiteral("2,5,0");
        QTest::newRow("portion weight no number")
            << c << QStringLiteral("Niepoprawna postać liczby w polu „Wielkość porcji jednostkowej potrawy”.");
        c = card;
        // An empty time is refused as a malformed number, while the empty preparation text in
        // roundTrip_data saves.
        c.time.clear();
        QTest::newRow("empty time") << c << QStringLiteral("Niepoprawna postać liczby w polu „Czas przygotowania potrawy”.");
        // Dates that would be stored as no date or as a text no open reads back.
        const QString date = QStringLiteral("Niepoprawna data utworzenia receptury: podaj datę od 0001/01/01 do 9999/12/31.");
        // A null date, a five-digit year and a year before the era all give the same message
        // naming the allowed range.
        for (const auto &[name, day] : {std::pair{"no date", QDate()}, std::pair{"a year of five digits", QDate(10000, 1, 1)},
                                        std::pair{"a year before the era", QDate(-44, 3, 15)}}) {
            c = card;
            c.date = day;
            QTest::newRow(name) << c << date;
        }
    }

    void refusedBeforeWriting()
    {
        QFETCH(RecipeCard, card);
        QFETCH(QString, message);
        TestDatabase t;
        MessageRecorder messages;
        QCOMPARE(DocumentSave::run(RecipeStorage(t.db()), nullptr, card), DocumentReplace::Outcome::Refused);
        // Exactly one message, captioned as an error and carrying the warning icon, and neither
        // table gains a row.
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), message);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        QCOMPARE(messages.messages().first().icon, Msg::Icon::Warning);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM RECEPTURY")).toInt(), 0);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM RECPROD")).toInt(), 0);
    }

    // The storage itself asks and shows nothing: a fault, or a stored card in the way, comes
    // back as what the window is to show or ask; only once confirmed does the next save
    // replace the card, and only the version the question was about.
    void storageAsksNothing()
    {
        TestDatabase t;
        MessageRecorder messages;
        // The storage is called directly, without DocumentSave, so nothing is shown. The recorder
        // must still be empty at the end of the test.
        RecipeStorage storage(t.db());
        const RecipeCard stored = fullCard(QStringLiteral("R/1"));
        QCOMPARE(storage.save(stored), DocumentReplace::Outcome::Saved);

        RecipeCard untitled = stored;
        untitled.title.clear();
        QCOMPARE(storage.save(untitled), DocumentReplace::Outcome::Refused);
        // A refusal leaves what the window should show in lastTry().message.
        QCOMPARE(storage.lastTry().message.caption, QStringLiteral("Błąd"));
        QCOMPARE(storage.lastTry().message.text, QStringLiteral("Proszę wpisać tytuł."));

        RecipeCard other = stored;
        other.title = QStringLiteral("Krupnik");
        QCOMPARE(storage.save(other), DocumentReplace::Outcome::NeedsConfirmation);
        QCOMPARE(storage.lastTry().question.caption, QStringLiteral("Uwaga"));
        QCOMPARE(storage.lastTry().question.text, QStringLiteral("Wpis o tym numerze już istnieje.\nCzy chcesz go nadpisać?"));
        // Asking again without confirm gives the same question and leaves the stored card
        // untouched.
        QCOMPARE(storage.save(other), DocumentReplace::Outcome::NeedsConfirmation);
        QVERIFY(*storage.load(stored.number) == reopenedRecipeCard(stored));

        // Saved elsewhere between the question and the answer: the answer was about another card.
        RecipeStorage elsewhere(t.db());
        QCOMPARE(storage.save(other), DocumentReplace::Outcome::NeedsConfirmation);
        storage.confirm();
        RecipeCard theirs = stored;
        theirs.title = QStringLiteral("Barszcz");
        // The other storage writes with the version the pending question was about. The confirmed
        // save then finds a different stored version and fails with the changed-meanwhile text
        // instead of overwriting.
        QCOMPARE(elsewhere.save(theirs, storage.lastTry().questionVersion), DocumentReplace::Outcome::Saved);
        QCOMPARE(storage.save(other), DocumentReplace::Outcome::Failed);
        QCOMPARE(storage.lastTry().message.text, DbError::changedMeanwhileMessage());

        // The failure consumed the confirmation: a fresh question and confirm are needed before
        // the replacement goes through.
        QCOMPARE(storage.save(other), DocumentReplace::Outcome::NeedsConfirmation);
        storage.confirm();
        QCOMPARE(storage.save(other), DocumentReplace::Outcome::Saved);
        QVERIFY(*storage.load(stored.number) == reopenedRecipeCard(other));
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
    }

    // Another card under a stored number: No keeps the stored one, a database refusal rolls
    // the whole replacement back, Yes replaces the card and all its products.
    void replacingAStoredCard()
    {
        TestDatabase t;
        MessageRecorder messages;
        RecipeStorage storage(t.db());
        const RecipeCard stored = fullCard(QStringLiteral("R/1"));
        QCOMPARE(DocumentSave::run(storage, nullptr, stored), DocumentReplace::Outcome::Saved);

        RecipeCard other = stored;
        other.title = QStringLiteral("Krupnik");
        other.products = {{QStringLiteral("Kasza jęczmienna"), QStringLiteral("30"), QStringLiteral("I")}};
        // The recorder answers the coming question with No, so the save ends Declined after
        // showing the question without an icon.
        messages.answerNext(QMessageBox::No);
        QCOMPARE(DocumentSave::run(storage, nullptr, other), DocumentReplace::Outcome::Declined);
        QCOMPARE(messages.lastText(), QStringLiteral("Wpis o tym numerze już istnieje.\nCzy chcesz go nadpisać?"));
        QCOMPARE(messages.messages().last().title, QStringLiteral("Uwaga"));
        QCOMPARE(messages.messages().last().icon, Msg::Icon::None);
        QVERIFY(*storage.load(stored.number) == reopenedRecipeCard(stored));

        RecipeCard tooLong = other;
        // The group text is longer than fifteen characters and the database refuses it. The
        // replacement is rolled back as a whole, so the stored card, with all three products,
        // still loads.
        tooLong.dishGroup = QStringLiteral("grupa dłuższa niż piętnaście znaków");
        messages.answerNext(QMessageBox::Yes);
        QCOMPARE(DocumentSave::run(storage, nullptr, tooLong), DocumentReplace::Outcome::Failed);
        QVERIFY(*storage.load(stored.number) == reopenedRecipeCard(stored));

        messages.answerNext(QMessageBox::Yes);
        QCOMPARE(DocumentSave::run(storage, nullptr, other), DocumentReplace::Outcome::Saved);
        QVERIFY(*storage.load(stored.number) == reopenedRecipeCard(other));
        // Only the new card's single product remains, so the old three rows went with the
        // replacement.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM RECPROD")).toInt(), 1);
    }

    // Many cards saved, then each saved again with its products in another order: every
    // card opens with its products in the order of its last save.
    void productsComeBackInTheOrderSaved()
    {
        TestDatabase t;
        MessageRecorder messages;
        RecipeStorage storage(t.db());
        // In turn 0 every number is new. In turn 1 every save meets a stored card, so each
        // question is answered Yes beforehand.
        for (int turn = 0; turn < 2; ++turn) {
            for (int c = 0; c < kCards; ++c) {
                RecipeCard card = fullCard(QStringLiteral("K/%1").arg(c));
                card.products.clear();
                for (const QString &name : productOrder(c, turn))
                    card.products << RecipeProductRow{name, QStringLiteral("10"), QStringLiteral("I")};
                if (turn > 0)
                    messages.answerNext(QMessageBox::Yes);
                QCOMPARE(DocumentSave::run(storage, nullptr, card), DocumentReplace::Outcome::Saved);
            }
            t.db().close();
            QStringList reordered;
            for (int c = 0; c < kCards; ++c)
                if (namesOf(storage.load(QStringLiteral("K/%1").arg(c))) != productOrder(c, turn))
                    reordered << QStringLiteral("K/%1").arg(c);
            // The failure text names the turn and every card whose products came back in another
            // order.
            QVERIFY2(reordered.isEmpty(), qPrintable(QStringLiteral("turn %1: %2").arg(turn).arg(reordered.join(QLatin1Char(' ')))));
        }
    }

    // A database made before the products were numbered gets the number when it is opened;
    // its cards open with their products in the order they were written, and new saves are numbered.
    void olderDatabaseGetsTheLineNumber()
    {
        TestDatabase t;
        MessageRecorder messages;
        {
            // A raw QSqlQuery drops the index and then the LP column, giving RECPROD the shape of
            // a database without line numbers.
            QSqlQuery ddl(t.db().connection());
            QVERIFY2(ddl.exec(QStringLiteral("DROP INDEX IX_RECPROD_LP")), qPrintable(ddl.lastError().text()));
            QVERIFY2(ddl.exec(QStringLiteral("ALTER TABLE RECPROD DROP LP")), qPrintable(ddl.lastError().text()));
        }
        SqlQuery insert = t.db().query();
        // Prepared once and rebound for each row, so products go in, in productOrder(c, 0), with
        // no LP value.
        insert.prepare(QStringLiteral("INSERT INTO RECPROD (NUMER, PRODUKT, WAGA, ZRODLO) VALUES (:N, :P, 10, 'I')"));
        for (int c = 0; c < kCards; ++c) {
            t.db().query()
                .prepare(QStringLiteral("INSERT INTO RECEPTURY (NUMER, TYTUL, RODZPROD) VALUES (:N, 'Stara', 1)"))
                .bind(QStringLiteral("N"), QStringLiteral("S/%1").arg(c))
                .exec();
            for (const QString &name : productOrder(c, 0))
                insert.bind(QStringLiteral("N"), QStringLiteral("S/%1").arg(c)).bind(QStringLiteral("P"), name).exec();
        }
        // The rows are committed and the connection is closed, so the next use opens the database
        // afresh.
        QVERIFY(t.db().commit());
        t.db().close();

        // LP is found again in the system tables after the reopening.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS "
                                         "WHERE RDB$RELATION_NAME = 'RECPROD' AND RDB$FIELD_NAME = 'LP'"))
                     .toInt(),
                 1);
        RecipeStorage storage(t.db());
        QStringList reordered;
        for (int c = 0; c < kCards; ++c)
            if (namesOf(storage.load(QStringLiteral("S/%1").arg(c))) != productOrder(c, 0))
                reordered << QStringLiteral("S/%1").arg(c);
        QVERIFY2(reordered.isEmpty(), qPrintable(reordered.join(QLatin1Char(' '))));

        const RecipeCard card = fullCard(QStringLiteral("R/1"));
        QCOMPARE(DocumentSave::run(storage, nullptr, card), DocumentReplace::Outcome::Saved);
        QVERIFY(*storage.load(card.number) == reopenedRecipeCard(card));
        // LIST concatenates the sorted LP values. The three products of the new save must be
        // numbered 1, 2 and 3 in order.
        QCOMPARE(t.scalar(QStringLiteral("SELECT LIST(LP, ',') FROM (SELECT LP FROM RECPROD WHERE NUMER = 'R/1' ORDER BY LP)"))
                     .toString(),
                 QStringLiteral("1,2,3"));
    }

    // Dates written by other versions read with any separator; one that cannot be read is
    // reported and the rest of the card still loads.
    void storedDates_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("date");
        QTest::newRow("slashes") << "2024/03/05" << QDate(2024, 3, 5);
        QTest::newRow("dashes") << "2024-03-05" << QDate(2024, 3, 5);
        QTest::newRow("points") << "2024.3.5" << QDate(2024, 3, 5);
        // A day-first date and an empty text are both unreadable and load as a null QDate.
        QTest::newRow("day first") << "05.03.2024" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }

    void storedDates()
    {
        QFETCH(QString, stored);
        QFETCH(QDate, date);
        TestDatabase t;
        SqlQuery insert = t.db().query();
        // RODZPROD 0 is written here, and the card must load with marketWeights false.
        insert.prepare(QStringLiteral("INSERT INTO RECEPTURY (NUMER, TYTUL, DATA, RODZPROD) VALUES ('R/9', 'Kompot', :D, 0)"))
            .bind(QStringLiteral("D"), stored)
            .exec();
        // Preset to "-" so the check can tell whether load wrote it: it stays "-" when the date
        // reads and becomes the stored text when it does not, including the empty text.
        QString unreadable = QStringLiteral("-");
        const std::optional<RecipeCard> card = RecipeStorage(t.db()).load(QStringLiteral("R/9"), &unreadable);
        QVERIFY(card);
        QCOMPARE(card->title, QStringLiteral("Kompot"));
        QVERIFY(!card->marketWeights);
        QCOMPARE(card->date, date);
        QCOMPARE(unreadable, date.isValid() ? QStringLiteral("-") : stored);
    }
};

QTEST_MAIN(TestRecipeStorage)
#include "tst_recipestorage.moc"
