// The editor's field table and the window built from it.

#include "TestSupport.h"
#include "WidgetDriving.h"

#include "db/ComponentModel.h"
#include "norms/NormFieldTable.h"
#include "norms/NormEditorDialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>
#include <QTest>

using namespace NormFieldTable;

// Lets NormLevel be a QTest data column, as in editOfACell_data.
Q_DECLARE_METATYPE(NormLevel)

namespace {
// Follows the focus chain to the next widget that takes Tab focus, returning the widget itself
// when a full round finds none; only focus policy is checked, not visibility, so it works on a
// window never shown.
QWidget *nextTabStop(QWidget *widget)
{
    QWidget *next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

// Global y of the widget's vertical middle, so widgets with different parents compare in one
// frame.
int centreY(const QWidget *widget)
{
    return widget->mapToGlobal(QPoint(0, widget->height() / 2)).y();
}
} // namespace

class TestNormFieldTable : public QObject {
    Q_OBJECT
private slots:
    void everyComponentHasOneRowInOneBandOfItsTab()
    {
        const QList<ComponentField> &fields = componentFields();
        // One field per component, and the loop below requires field n at index n - 1.
        QCOMPARE(fields.size(), ComponentModel::kCount);
        QHash<int, int> bandsOfComponent;
        for (const Band &band : bands())
            for (int number : band.rows) {
                QCOMPARE(field(number).tab, band.tab);
                // Counted over all bands, so the check below fails for a component listed twice or
                // not at all.
                ++bandsOfComponent[number];
            }
        for (int n = 1; n <= ComponentModel::kCount; ++n) {
            QCOMPARE(fields[n - 1].number, n);
            QCOMPARE(bandsOfComponent.value(n), 1);
            // A field has an empty label exactly when its component is user-named; those rows take
            // their names from the database when shown.
            QCOMPARE(fields[n - 1].label.isEmpty(), ComponentModel::isUserNamed(n));
        }
    }

    // The edits of all fields together use each number from 3 to 392 once, skipping 189 to 206:
    // 372 numbers.
    void editNamesCoverTheRangeExceptTheGap()
    {
        QSet<int> used;
        for (const ComponentField &f : componentFields())
            for (int number : f.edits) {
                // A number used twice is reported by its edit name.
                QVERIFY2(!used.contains(number), qPrintable(editName(number)));
                used.insert(number);
            }
        QSet<int> expected;
        for (int n = 3; n <= 392; ++n)
            if (n < 189 || n > 206)
                expected.insert(n);
        QCOMPARE(used, expected);
    }

    // Each row gives a component number, a level and the number of the edit that holds that cell.
    void editOfACell_data()
    {
        QTest::addColumn<int>("component");
        QTest::addColumn<NormLevel>("level");
        QTest::addColumn<int>("edit");
        QTest::newRow("sk1 A") << 1 << NormLevel::A << 247;
        QTest::newRow("sk10 B") << 10 << NormLevel::B << 22;
        QTest::newRow("sk19 Z") << 19 << NormLevel::Z << 31;
        QTest::newRow("sk61 B") << 61 << NormLevel::B << 124;
        QTest::newRow("PEB B") << 84 << NormLevel::B << 172;
        QTest::newRow("sk93 B") << 93 << NormLevel::B << 188;
        QTest::newRow("sk100 Z") << 94 << NormLevel::Z << 207;
        QTest::newRow("sk119 A") << 113 << NormLevel::A << 359;
        QTest::newRow("sk120 B") << 114 << NormLevel::B << 362;
        QTest::newRow("sk122 A") << 116 << NormLevel::A << 368;
        QTest::newRow("sk124 A") << 118 << NormLevel::A << 376;
        QTest::newRow("sk130 Z") << 124 << NormLevel::Z << 390;
    }
    void editOfACell()
    {
        QFETCH(int, component);
        QFETCH(NormLevel, level);
        QFETCH(int, edit);
        // Compared as names, so the field table and editName must agree on the name format.
        QCOMPARE(field(component).editName(level), editName(edit));
    }

    void windowPutsEveryEditInItsBoxOnItsTab()
    {
        Database database; // never opened: the window is not shown
        NormEditorDialog editor(database);
        QCOMPARE(child<QTabWidget>(&editor, "PageControl2")->count(), 11);
        for (const Band &band : bands()) {
            // band.tab counts tabs from 1, hence band.tab - 1 for the widget index.
            QWidget *page = child<QTabWidget>(&editor, "PageControl2")->widget(band.tab - 1);
            QCOMPARE(page->objectName(), tabs().at(band.tab - 1).pageName);
            for (NormLevel level : kNormLevels) {
                // band.boxes holds one box number per level, indexed by levelIndex.
                auto *box = editor.findChild<QGroupBox *>(boxName(band.boxes[levelIndex(level)]));
                QVERIFY(box);
                QVERIFY(page->isAncestorOf(box));
                QCOMPARE(box->title(), NormSets::levelCaption(level));
                for (int number : band.rows) {
                    auto *edit = editor.findChild<QLineEdit *>(field(number).editName(level));
                    QVERIFY(edit);
                    // The box is the edit's direct parent, not just an ancestor.
                    QCOMPARE(edit->parentWidget(), box);
                    // levelEdit must return the very widget found by name.
                    QCOMPARE(editor.levelEdit(number, level), edit);
                }
            }
        }
        // Numbers in the gap have neither a widget nor an edit() result.
        for (int n = 189; n <= 206; ++n) {
            QVERIFY(!editor.findChild<QWidget *>(editName(n)));
            QVERIFY(!editor.edit(n));
        }
        QCOMPARE(adequateBoxes().size(), 14);
        for (int k = 1; k <= 27; ++k)
            QVERIFY(editor.findChild<QLabel *>(QStringLiteral("L%1").arg(k)));
        // L1 carries its own text, while L8 still shows its object name.
        QCOMPARE(editor.findChild<QLabel *>(QStringLiteral("L1"))->text(), QStringLiteral("Indeks glikiemiczny"));
        QCOMPARE(editor.findChild<QLabel *>(QStringLiteral("L8"))->text(), QStringLiteral("L8"));
    }

    // Rows stand in the order of their labels, and each label is level with its edits.
    void rowsStandTopToBottomBesideTheirLabels()
    {
        TestDatabase database; // showing reads the names of the user-named rows
        NormEditorDialog editor(database.db());
        editor.show();
        for (int tab = 0; tab < child<QTabWidget>(&editor, "PageControl2")->count(); ++tab) {
            child<QTabWidget>(&editor, "PageControl2")->setCurrentIndex(tab);
            // Lets the newly current page lay itself out before positions are read.
            QCoreApplication::processEvents();
            for (const Band &band : bands()) {
                if (band.tab != tab + 1)
                    continue;
                // Starting below any real coordinate lets the first row of each band pass.
                int previousTop = -1;
                for (int number : band.rows) {
                    QLineEdit *zEdit = editor.levelEdit(number, NormLevel::Z);
                    const int top = zEdit->mapToGlobal(QPoint(0, 0)).y();
                    // Strictly greater: two rows at one height fail, naming the Z edit.
                    QVERIFY2(top > previousTop, qPrintable(zEdit->objectName()));
                    previousTop = top;
                    // The A edit of a row stands at the same height as its Z edit.
                    QCOMPARE(editor.levelEdit(number, NormLevel::A)->mapToGlobal(QPoint(0, 0)).y(), top);
                    QLabel *label = nullptr;
                    // User-named rows have a label found by object name; the others are found by
                    // text, and only a visible match counts, since labels on the other pages are
                    // hidden; the last such match wins.
                    if (ComponentModel::isUserNamed(number)) {
                        label = editor.findChild<QLabel *>(userLabelName(number));
                    } else {
                        for (QLabel *candidate : editor.findChildren<QLabel *>())
                            if (candidate->text() == field(number).label && candidate->isVisible())
                                label = candidate;
                    }
                    QVERIFY2(label, qPrintable(zEdit->objectName()));
                    // Centres may differ by at most 2 pixels.
                    QVERIFY2(qAbs(centreY(label) - centreY(zEdit)) <= 2, qPrintable(zEdit->objectName()));
                }
            }
        }
    }

    // Each row names a widget and the widget the Tab key must reach from it.
    void tabKeyFollowsColumnsInsideABox_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("head to first tab") << "EdAkt" << "PageControl2";
        QTest::newRow("sk8 to sk120 in GroupBox1") << "Edit10" << "Edit360";
        QTest::newRow("last of GroupBox1 to GroupBox2") << "Edit366" << "Edit13";
        QTest::newRow("left A box to right band") << "Edit368" << "Edit11";
        QTest::newRow("tab 4: left B to right Z") << "Edit88" << "Edit89";
        QTest::newRow("tab 4: right B to left A") << "Edit104" << "Edit278";
        QTest::newRow("tab 7 A box: sk80 before sk128") << "Edit329" << "Edit388";
        QTest::newRow("tab 7 to tab 8") << "Edit389" << "Edit169";
        // The last edit of the last box leads out of the tabs to the check box.
        QTest::newRow("last box to the check box") << "Edit359" << "ChDzieci";
    }
    void tabKeyFollowsColumnsInsideABox()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        Database database; // never opened: the window is not shown
        NormEditorDialog editor(database);
        auto *start = editor.findChild<QWidget *>(from);
        QVERIFY(start);
        QCOMPARE(nextTabStop(start)->objectName(), to);
    }
};

QTEST_MAIN(TestNormFieldTable)
#include "tst_normfieldtable.moc"
