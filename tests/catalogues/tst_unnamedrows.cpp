// The rows of a document whose names their catalogues do not hold, as a save finds them: the
// names compared by the database (blanks at the end do not count, Polish letters in the
// database's collation), each catalogue by its code, the names listed trimmed, each once, in
// the rows' order, in a few statements a catalogue however many names the document holds.

#include "ProductFixtures.h"

#include "catalogues/UnnamedRows.h"

#include <QTest>

namespace {

// A name of the column's full 67 characters with Polish letters: "Produkt 7 " then letters.
QString longName(int n)
{
    const QString letters = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    QString name = QStringLiteral("Produkt %1 ").arg(n);
    for (int i = 0; name.size() < 67; ++i)
        name += letters.at((n + i) % letters.size());
    return name;
}

QString dishName(int n)
{
    return QStringLiteral("Potrawa nr %1").arg(n);
}

// Of the generated names, the catalogues lack every third product and every fourth dish.
constexpr int kGenerated = 300;
bool productStored(int n)
{
    return n % 3 != 0;
}
bool dishStored(int n)
{
    return n % 4 != 0;
}

// "code|name" a row.
QList<CatalogueRow> rowsOf(const QStringList &rows)
{
    QList<CatalogueRow> list;
    for (const QString &row : rows)
        list << CatalogueRow{row.section(QLatin1Char('|'), 1), row.section(QLatin1Char('|'), 0, 0)};
    return list;
}

} // namespace

class TestUnnamedRows : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestDatabase> m_t;

private slots:
    // Institute: Mleko, Jabłko, "Gruszka" stored with blanks after it. Own: Mleko, Masło,
    // Żółty ser and the generated products. Dishes: Zupa mleczna and the generated dishes.
    void initTestCase()
    {
        m_t = std::make_unique<TestDatabase>();
        TestDatabase &t = *m_t;
        int lp = 0;
        for (const QString &name : {QStringLiteral("Mleko"), QStringLiteral("Jabłko"), QStringLiteral("Gruszka   ")}) {
            ++lp;
            insertProductRow(t, QStringLiteral("WOPRYN01"), lp, QStringLiteral("1.%1").arg(lp), name);
        }
        for (const QString &name : {QStringLiteral("Mleko"), QStringLiteral("Masło"), QStringLiteral("Żółty ser")}) {
            ++lp;
            insertProductRow(t, QStringLiteral("RYNKW"), lp, QStringLiteral("1.%1").arg(lp), name);
        }
        for (int n = 1; n <= kGenerated; ++n)
            if (productStored(n))
                insertProductRow(t, QStringLiteral("RYNKW"), ++lp, QStringLiteral("2.%1").arg(n), longName(n));
        QStringList dishes{QStringLiteral("Zupa mleczna")};
        for (int n = 1; n <= kGenerated; ++n)
            if (dishStored(n))
                dishes << dishName(n);
        for (int id = 0; id < dishes.size(); ++id)
            t.db()
                .query()
                .prepare(QStringLiteral("INSERT INTO POTRAWY (ID_POTRAWY, KOD, NAZ_PROD, WAGAO) VALUES (:ID, :KOD, :NAZ, 100)"))
                .bind(QStringLiteral("ID"), id + 1)
                .bind(QStringLiteral("KOD"), QStringLiteral("Z%1").arg(id + 1))
                .bind(QStringLiteral("NAZ"), dishes.at(id))
                .exec();
        QVERIFY(t.db().commitTransaction());
    }

    void cleanupTestCase()
    {
        m_t.reset();
    }

    void find_data()
    {
        QTest::addColumn<QStringList>("rows"); // "code|name"
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<QStringList>("dishes");
        QTest::addColumn<QStringList>("found"); // "code|name": each row with its catalogue (findRows)
        QTest::addColumn<int>("statements");

        // Every generated product and dish from the last to the first, the even products with
        // blanks after the name, then every product once more: 300 own names and 300 dishes,
        // 100 names a statement, so 3 + 3 statements. Missing: the products 300, 297, ..., 3
        // and the dishes 300, 296, ..., 4, in that order.
        QStringList rows;
        QStringList products;
        QStringList dishes;
        QStringList found;
        for (int n = kGenerated; n >= 1; --n) {
            rows << QStringLiteral("W|") + longName(n) + (n % 2 == 0 ? QStringLiteral("  ") : QString());
            rows << QStringLiteral("P|") + dishName(n);
            if (!productStored(n))
                found << QStringLiteral("W|") + (products << longName(n)).last();
            if (!dishStored(n))
                found << QStringLiteral("P|") + (dishes << dishName(n)).last();
        }
        for (int n = 1; n <= kGenerated; ++n)
            rows << QStringLiteral("W|") + longName(n);
        QTest::newRow("many names, several statements a catalogue") << rows << products << dishes << found << 6;

        QTest::newRow("blanks at the end do not count")
            << QStringList{"W|Mleko   ", "I|Gruszka", "I|Gruszka   ", "W|Kefir  ", "W|Kefir", "W|  Kefir  "}
            << QStringList{"Kefir"} << QStringList{} << QStringList{"W|Kefir"} << 2;
        QTest::newRow("Polish letters")
            << QStringList{"W|Żółty ser", "W|Zolty ser", "W|Masło", "W|Maslo", "W|Żółty sér"}
            << QStringList{"Zolty ser", "Maslo", "Żółty sér"} << QStringList{}
            << QStringList{"W|Zolty ser", "W|Maslo", "W|Żółty sér"} << 1;
        // Each row is looked for in the catalogue of its own code; the lists merge a name missing
        // from two catalogues, the rows keep each with its catalogue.
        QTest::newRow("one name in two catalogues")
            << QStringList{"I|Mleko", "W|Mleko", "I|Jabłko", "W|Jabłko", "I|Kefir", "W|Kefir", "P|Mleko",
                           "W|Zupa mleczna", "P|Zupa mleczna", "I|Masło"}
            << QStringList{"Jabłko", "Kefir", "Zupa mleczna", "Masło"} << QStringList{"Mleko"}
            << QStringList{"W|Jabłko", "I|Kefir", "W|Kefir", "P|Mleko", "W|Zupa mleczna", "I|Masło"} << 3;
        QTest::newRow("rows without a name or with an unknown code")
            << QStringList{"W|", "W|   ", "P|  ", "|Kefir", "X|Kefir", "w|Kefir", "I|"} << QStringList{}
            << QStringList{} << QStringList{} << 0;
        QTest::newRow("no rows") << QStringList{} << QStringList{} << QStringList{} << QStringList{} << 0;
    }
    void find()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, products);
        QFETCH(QStringList, dishes);
        QFETCH(QStringList, found);
        QFETCH(int, statements);
        Database &db = m_t->db();
        const qint64 before = db.statementsRun();
        const UnnamedRows unnamed = UnnamedRows::find(db, rowsOf(rows));
        QCOMPARE(db.statementsRun() - before, statements);
        QCOMPARE(unnamed.products, products);
        QCOMPARE(unnamed.dishes, dishes);
        QStringList rowsFound;
        for (const CatalogueRow &row : UnnamedRows::findRows(db, rowsOf(rows)))
            rowsFound << row.source + QLatin1Char('|') + row.name;
        QCOMPARE(rowsFound, found);
        db.rollback();
    }

    // What a result window says of such names fits the screen: each list its first 15 names
    // and how many more.
    void messageListsTheFirstNames()
    {
        UnnamedRows unnamed;
        for (int n = 1; n <= 20; ++n)
            unnamed.products << QStringLiteral("Produkt %1").arg(n);
        unnamed.dishes = QStringList{QStringLiteral("Zupa"), QStringLiteral("Kasza")};
        QStringList first15 = unnamed.products.mid(0, 15);
        QCOMPARE(unnamed.message(WeightKind::Edible, QStringLiteral("receptura")),
                 QStringLiteral("Tych produktów nie ma w tabelach produktów o wagach jadalnych, więc receptura ich nie "
                                "liczy:\n%1\ni jeszcze 5\n\nTych potraw nie ma w katalogu potraw, więc receptura ich "
                                "nie liczy:\nZupa\nKasza")
                     .arg(first15.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestUnnamedRows)
#include "tst_unnamedrows.moc"
