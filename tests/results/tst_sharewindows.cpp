// "Analiza szczegółowa" as the user sees it: shown for an analysis and a range, one tab per
// component with its products' shares, its two messages, and a fresh set of tabs per show.

#include "SimpleAnalysisFixture.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "results/AnalysisShareResultsWindow.h"
#include "results/WithoutNormsShareResultsWindow.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Fixture;

namespace {

QStringList tabCaptions(const ShareResultsWindow &form)
{
    QStringList captions;
    for (int tab = 0; tab < form.pages()->count(); ++tab)
        captions << form.pages()->tabText(tab);
    return captions;
}

// The rows of a grid, name and share; the last is the empty row that closes the list.
QStringList gridRows(QTableView *grid)
{
    QStringList rows;
    const QAbstractItemModel *model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString() + QLatin1Char('|') + model->index(row, 1).data().toString();
    return rows;
}

} // namespace

class TestShareWindows : public QObject {
    Q_OBJECT
private slots:
    // A share analysis whose connection is lost under it computes nothing: the loss is told
    // and neither window opens with an empty set of tabs.
    void cutAnalysisOpensNoWindow_data()
    {
        QTest::addColumn<bool>("withNorms");
        QTest::newRow("with norms") << true;
        QTest::newRow("without norms") << false;
    }
    void cutAnalysisOpensNoWindow()
    {
        QFETCH(bool, withNorms);
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        MessageRecorder messages;
        AnalysisShareResultsWindow withNormsForm(t.db());
        WithoutNormsShareResultsWindow withoutNormsForm(t.db());
        ShareResultsWindow &form = withNorms ? static_cast<ShareResultsWindow &>(withNormsForm) : withoutNormsForm;
        t.cutConnection();

        bool opened = false;
        whenOpened(&form, &opened, [] {});
        form.showFor({kFixtureNumber, withNorms ? 1 : 5, 110, true});
        QVERIFY(!form.isVisible());
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        QCOMPARE(messages.messages().size(), 1);
        QVERIFY2(messages.lastText().startsWith(QStringLiteral("Utracono połączenie z serwerem bazy danych.")),
                 qPrintable(messages.lastText()));

        // On the connection made again the next run opens over its tabs.
        int tabs = 0;
        whenOpened(&form, &opened, [&] { tabs = form.pages()->count(); });
        form.showFor({kFixtureNumber, withNorms ? 1 : 5, 110, true});
        QVERIFY(opened);
        QVERIFY(tabs > 0);
    }

    void showsTheSharesOfTheRange()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        selectComponents({9, 5, 2, 3});
        MessageRecorder messages;
        AnalysisShareResultsWindow form(t.db());
        form.setRequest({kFixtureNumber, 1, 113, true});
        form.show();

        QCOMPARE(messages.messages().size(), 0);
        QCOMPARE(form.windowTitle(), QStringLiteral("Analiza szczegółowa"));
        QCOMPARE(tabCaptions(form), (QStringList{QStringLiteral("Energia kJ"), QStringLiteral("Energia kcal"),
                                                 QStringLiteral("Białko ogółem"), QStringLiteral("Węglowodany ogółem")}));
        QCOMPARE(form.pages()->currentIndex(), 0);
        QTableView *grid = form.grid(1);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Produkt"));
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Udział procentowy"));
        // The dinners, as the analysis counts them: 120 kcal of milk, 315 of butter after its
        // 10 % waste.
        QCOMPARE(gridRows(grid), (QStringList{QStringLiteral("Masło|72,41"), QStringLiteral("Mleko|27,59"), QStringLiteral("|")}));
        // No product has kJ or carbohydrates: "0" on every row.
        QCOMPARE(gridRows(form.grid(0)), (QStringList{QStringLiteral("Masło|0"), QStringLiteral("Mleko|0"), QStringLiteral("|")}));

        QTest::mouseClick(form.findChild<QToolButton *>(QStringLiteral("ZamknijBut")), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.pages()->count(), 0);
    }

    // Rows naming nothing in the catalogues are named, and have no share.
    void rowsNamingNothingAreNamed()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        insertRowsNamingNothing();
        selectComponents({3});
        MessageRecorder messages;
        AnalysisShareResultsWindow form(t.db());
        form.setRequest({kFixtureNumber, 1, 113, true});
        form.show();

        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Ostrzeżenie"));
        QCOMPARE(messages.lastText(), rowsNamingNothingMessage(QStringLiteral("analiza")));
        // The figures of the fixture's dinners alone: 315 kcal of butter after its 10 % waste,
        // 120 of milk; 315 / 435 = 72,41 %.
        QCOMPARE(gridRows(form.grid(0)), (QStringList{QStringLiteral("Masło|72,41"), QStringLiteral("Mleko|27,59"), QStringLiteral("|")}));
    }

    // Every show starts from no tab: another choice, another range, or a show that ended
    // with a message leave nothing behind.
    void twoShowsInARow()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        MessageRecorder messages;
        AnalysisShareResultsWindow form(t.db());
        form.setRequest({kFixtureNumber, 1, 110, true});
        form.show();
        QCOMPARE(form.pages()->count(), 4);

        // Shown again without closing in between, with another choice.
        selectComponents({8});
        form.hide();
        form.show();
        QCOMPARE(tabCaptions(form), QStringList{QStringLiteral("Tłuszcz")});
        // 21 g of milk's fat against 43,2 g of butter's after its waste.
        QCOMPARE(gridRows(form.grid(0)), (QStringList{QStringLiteral("Masło|67,29"), QStringLiteral("Mleko|32,71"), QStringLiteral("|")}));
        form.close();

        // A range without products: the message and no tab.
        form.setRequest({kFixtureNumber, 1, 25, true});
        form.show();
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        QCOMPARE(messages.lastText(), QStringLiteral("Brak danych w tym zakresie do analizy, zmień zakres."));
        QVERIFY(form.noData());
        QCOMPARE(form.pages()->count(), 0);
        form.close();

        form.setRequest({kFixtureNumber, 1, 21, true});
        form.show();
        QVERIFY(!form.noData());
        QCOMPARE(gridRows(form.grid(0)), (QStringList{QStringLiteral("Mleko|100,00"), QStringLiteral("|")}));
    }

    void peopleMessage()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        // Nobody counted: no norm group of people, no day people.
        t.exec(QStringLiteral("DELETE FROM ANPEOPLE"));
        t.exec(QStringLiteral("DELETE FROM ANNORM"));
        MessageRecorder messages;
        AnalysisShareResultsWindow form(t.db());
        form.setRequest({kFixtureNumber, 1, 110, true});
        form.show();
        QCOMPARE(messages.lastText(), QStringLiteral("Brak danych dot. ilości osób \n w poszczególnych dniach"));
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        QCOMPARE(form.pages()->count(), 0);
    }

    // The window without norms reads the weights the analysis window has chosen.
    void withoutNormsByWeightKind()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertProduct(QStringLiteral("WOPJAD01"), QStringLiteral("Mleko"), {{3, 64}});
        insertProduct(QStringLiteral("JADW"), QStringLiteral("Masło"), {{3, 740}});
        insertHandWorkedMenu();
        selectComponents({3, 90});
        MessageRecorder messages;
        WithoutNormsShareResultsWindow form(t.db());
        form.setRequest({kFixtureNumber, 5, 110, false});
        form.show();
        QCOMPARE(messages.messages().size(), 0);
        QCOMPARE(form.objectName(), QStringLiteral("DetailAnSz"));
        QCOMPARE(tabCaptions(form), QStringList{QStringLiteral("Energia kcal")});
        QCOMPARE(gridRows(form.grid(0)), (QStringList{QStringLiteral("Masło|49,78"), QStringLiteral("Mleko|50,22"), QStringLiteral("|")}));
        form.close();
        form.setRequest({kFixtureNumber, 5, 110, true});
        form.show();
        QCOMPARE(gridRows(form.grid(0)), (QStringList{QStringLiteral("Masło|50,00"), QStringLiteral("Mleko|50,00"), QStringLiteral("|")}));
    }
};

QTEST_MAIN(TestShareWindows)
#include "tst_sharewindows.moc"
