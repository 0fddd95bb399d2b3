// Every window and dialog of the program, shown as the program shows it on a 1280x800 screen,
// each page of its tabs in turn: its frame stays on the screen (a document window: maximised
// within the main window's area), no visible control sticks out of the control that holds it
// or is squeezed below what its contents need, every tab of a tab bar is in sight, and no two
// visible controls side by side overlap. A window added later is one more row of the table.

#include "ProgramStart.h"
#include "SimpleAnalysisFixture.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "analysis/LegacyAnalysisEntryDialog.h"
#include "analysis/SiblingImportDialog.h"
#include "analysis/MealRangeDialog.h"
#include "analysis/ProphylacticRangeDialog.h"
#include "app/MainWindow.h"
#include "app/PlacePickerDialog.h"
#include "app/EmptyDialog.h"
#include "app/SplashWindow.h"
#include "app/AbortDialog.h"
#include "app/SavedDialog.h"
#include "components/ComponentViewerDialog.h"
#include "norms/NormCatalogueDialog.h"
#include "results/AnalysisShareResultsWindow.h"
#include "results/SimpleAnalysisResultsWindow.h"
#include "results/WithoutNormsShareResultsWindow.h"
#include "results/WithoutNormsResultsWindow.h"
#include "reports/ReportPreviewDialog.h"
#include "reports/ReportOutputProgress.h"
#include "transfer/InstituteCopyDialog.h"
#include "widgets/ModalRunner.h"
#include "app/StartupWindows.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// The dialog the next ModalRunner::run() shows: left open for the checks, answered as rejected.
QPointer<QDialog> g_runDialog;

// Installed in init() for every row, and reinstated by printoutsReachThePreview() when it ends. It
// replaces the modal loop of ModalRunner::run() with a plain show(). The dialog stays on the
// screen for the checks, and the caller goes on at once as if the user had cancelled.
void leaveRunDialogsOpen()
{
    // Returning Rejected without waiting means no code path blocks the test. The dialog is
    // recorded in g_runDialog so that openedBy() can return it, even when the program's own code
    // never makes it the active modal widget.
    ModalRunner::setHandler([](QDialog &dialog) {
        dialog.show();
        g_runDialog = &dialog;
        return int(QDialog::Rejected);
    });
}

// The window that a command opens: the dialog ModalRunner::run() showed, else the window
// that was not shown before.
QWidget *openedBy(const std::function<void()> &command)
{
    // Takes a snapshot of the top-level windows already on the screen, so that only a window the
    // command brings up counts as opened by it. The main window is always in this set.
    QSet<QWidget *> before;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            before << window;
    // Cleared so that a dialog recorded by an earlier command is not taken for this one. Being a
    // QPointer, g_runDialog also reads null if that dialog has since been deleted.
    g_runDialog = nullptr;
    command();
    // The order of preference is: first the dialog that ModalRunner showed, then a new active
    // modal widget, then any other newly visible top-level window.
    if (g_runDialog)
        return g_runDialog;
    if (QWidget *modal = QApplication::activeModalWidget(); modal && !before.contains(modal))
        return modal;
    // If the command showed more than one new window, the first one that topLevelWidgets() lists
    // is returned.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && !before.contains(window))
            return window;
    // Null when nothing new became visible, for example when the program refused and only posted a
    // message. fits() then fails with that message as its text.
    return nullptr;
}

QWidget *afterCommand(QAction *command)
{
    return openedBy([command] { command->trigger(); });
}

// The dialog the named button of window opens.
QWidget *afterClick(QWidget *window, const QString &button)
{
    // A null window, left by a failed earlier step in a chain such as afterClick(afterClick(...)),
    // passes null on instead of crashing. A button that findChild cannot find does the same.
    auto *pushButton = window ? window->findChild<QPushButton *>(button) : nullptr;
    if (!pushButton)
        return nullptr;
    return openedBy([pushButton] { pushButton->click(); });
}

// A global window the program shows with show() or ModalRunner::open() at its own place,
// after what the program sets before it.
QWidget *shown(QWidget *window, const std::function<void()> &prepare = {})
{
    // The preparation runs before openedBy() takes its snapshot. Any window it shows therefore
    // counts as already there, and is never taken for the window under test.
    if (prepare)
        prepare();
    return openedBy([window] { window->show(); });
}

// The document window the command opens, maximised in the main window's area.
QWidget *document(QAction *command)
{
    // The frame that the command creates or raises is expected to become the active subwindow. Its
    // inner widget is returned, and faultsOf() recognises it as a document by its QMdiSubWindow
    // parent.
    command->trigger();
    QMdiSubWindow *frame = mainWindow()->mdiArea()->activeSubWindow();
    return frame ? frame->widget() : nullptr;
}

QWidget *analysis()
{
    // Several rows need an analysis document open before their own dialog can be reached. They
    // call this function and treat a null result as failure.
    return document(child<QAction>(mainWindow(), "Dlaos1"));
}

// Builds an "Analiza prosta" result for the given kind, on data that exists for it. Kind 3 takes
// the prophylactic path, and any other kind takes the hand-worked menu.
QWidget *simpleAnalysis(int kind)
{
    using namespace Fixture;
    // Enough components for the grid to scroll.
    QList<int> components = kFixtureComponents;
    // Fills the list up to 40 entries with numbers from 10 upward that are not already in it. For
    // example, a fixture list of 6 components gets 34 more, and any number it already holds is
    // skipped.
    for (int component = 10; components.size() < 40; ++component)
        if (!components.contains(component))
            components << component;
    const QString number = kind == 3 ? QStringLiteral("PR") : kFixtureNumber;
    // Kind 3 needs its own norm, analysis, people, slot and a single menu row under the number
    // "PR". The other kinds reuse the hand-worked menu under the fixture's number.
    if (kind == 3) {
        setProphylacticNorm(QStringLiteral("800"), QStringLiteral("100"), QStringLiteral("30"), QStringLiteral("25"),
                            QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("55"));
        insertAnalysis(number, {1, 0, 0, 0, 0}, 1.0, QStringLiteral("Posiłek profilaktyczny"));
        insertPeople(number, 1, 2);
        insertSlot(number, 1, 1, 0, 0, QStringLiteral("I"), 2);
        insertMenuRow(number, QStringLiteral("Mleko"), 500, 1, QStringLiteral("I"), QStringLiteral("S1"));
    } else {
        insertHandWorkedMenu(number);
    }
    selectComponents(components);
    // The same global results window serves every kind. Only the request differs, including the
    // third value, which is set by kind.
    simpleAnalysisResultsWindow->setRequest({number, kind, kind == 3 ? 10 : 13});
    simpleAnalysisResultsWindow->show();
    return simpleAnalysisResultsWindow;
}

// "Wg udziału %" with a usual choice of components: one tab each.
QWidget *shareAnalysis(bool withNorms)
{
    using namespace Fixture;
    // The static counter gives each call within this process its own analysis number: FITSH/1,
    // FITSH/2 and so on.
    static int run = 0;
    const QString number = QStringLiteral("FITSH/%1").arg(++run);
    insertHandWorkedMenu(number);
    selectComponents({3, 4, 5, 8, 9, 83});
    // Both windows derive from ShareResultsWindow. The cast only picks the common base, so that
    // setRequest() and show() can be called on either one.
    ShareResultsWindow *form = withNorms ? static_cast<ShareResultsWindow *>(analysisShareResultsWindow) : withoutNormsShareResultsWindow;
    form->setRequest({number, withNorms ? 1 : 5, 110, true});
    form->show();
    return form;
}

QWidget *withoutNormsResults()
{
    using namespace Fixture;
    // Every component of its table, so the grid scrolls.
    QList<int> components;
    // Selects all 124 components, 1 to 124, so that the grid has more columns than fit and must
    // scroll.
    for (int component = 1; component <= 124; ++component)
        components << component;
    selectComponents(components);
    insertHandWorkedMenu(QStringLiteral("FIT/BN"));
    withoutNormsResultsWindow->setRequest({QStringLiteral("FIT/BN"), RangeCodes::kWholeMenu, WeightKind::Market});
    withoutNormsResultsWindow->show();
    return withoutNormsResultsWindow;
}

// The preview of a printout of "Analiza prosta", shown as the program shows it, without its modal loop.
QWidget *printPreview()
{
    simpleAnalysis(1);
    // Reroutes printoutReady so that the preview is shown without a modal loop and deleted when
    // closed. openedBy() can then find it as a new visible top-level window.
    replaceConnections(simpleAnalysisResultsWindow.data(), &SimpleAnalysisResultsWindow::printoutReady,
                       [](const Reports::Report &report) {
                           Reports::ReportPreviewDialog *preview =
                               Reports::createPreviewDialog(report, simpleAnalysisResultsWindow);
                           preview->setAttribute(Qt::WA_DeleteOnClose);
                           preview->show();
                       });
    QAction *fullReport = simpleAnalysisResultsWindow->printoutMenu()->findChild<QAction *>(QStringLiteral("Raportpeny1"));
    // Null when the printout menu has no action of that name, and the row then fails.
    return fullReport ? openedBy([fullReport] { fullReport->trigger(); }) : nullptr;
}

using Factory = QWidget *(*)();

} // namespace

// Needed so that QTest::addColumn and QFETCH can carry the Factory function-pointer type in the
// data table.
Q_DECLARE_METATYPE(Factory)

class TestWindowsFit : public QObject {
    Q_OBJECT
private:
    // Lives for the whole test case. It holds the user settings and is handed to each
    // RunningProgram.
    QTemporaryDir m_dir;
    // Created afresh for every row in init() and destroyed in cleanup(), so no window or data
    // carries over from one row to the next.
    std::unique_ptr<RunningProgram> m_program;

    // What is wrong with the widget's visible children, and recursively below them.
    static void collectFaults(const QWidget *widget, const QString &path, QStringList &faults);
    static QStringList faultsOf(const QWidget *window);

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Redirects native user-scope settings into the temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        // Without this, closing or deleting a row's last window could end the application in the
        // middle of the run.
        QApplication::setQuitOnLastWindowClosed(false);
        // Confirms that the offscreen screen configuration written in main() has taken effect.
        // Every size check below assumes 1280x800.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 800));
    }

    // Each window on a program of its own, started on a database with a few products,
    // dishes and norms.
    void init()
    {
        m_program = std::make_unique<RunningProgram>(m_dir.path());
        Fixture::insertHandWorkedCatalogues();
        mainWindow()->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        // Waits until the window manager has really maximised the main window, because document
        // windows are measured against its area.
        QTRY_COMPARE(mainWindow()->frameGeometry(), QGuiApplication::primaryScreen()->availableGeometry());
        leaveRunDialogsOpen();
    }

    void cleanup()
    {
        // Destroys the program and its windows before the next row's init() starts another one.
        m_program.reset();
    }

    void fits_data()
    {
        // Capture-less lambdas convert to the Factory function pointer, which is what lets each
        // row be written inline.
        QTest::addColumn<Factory>("open");
        QTest::newRow("main window") << Factory(mainWindow);
        QTest::newRow("Analiza prosta") << Factory([] { return simpleAnalysis(1); });
        QTest::newRow("Analiza prosta, posiłek profilaktyczny") << Factory([] { return simpleAnalysis(3); });
        QTest::newRow("Analiza szczegółowa") << Factory([] { return shareAnalysis(true); });
        QTest::newRow("Analiza szczegółowa, bez norm") << Factory([] { return shareAnalysis(false); });
        QTest::newRow("Analiza prosta, bez norm") << Factory(withoutNormsResults);
        QTest::newRow("Zapotrzebowanie zbiorcze") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "Zapotrzebowaniezbiorcze1")); });
        QTest::newRow("Analiza prosta po posiłku profilaktycznym") << Factory([] {
            // Closes the prophylactic result first and then reuses the same results window for
            // kind 1. This checks the layout after the kind has switched.
            simpleAnalysis(3)->close();
            return simpleAnalysis(1);
        });
        QTest::newRow("podgląd wydruku") << Factory(printPreview);
        QTest::newRow("O programie") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "Pomoc1")); });
        QTest::newRow("Dane użytkownika") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "Daneuytkownika1")); });
        QTest::newRow("start-up") << Factory([] { return shown(new SplashWindow(mainWindow())); });
        // Documents.
        QTest::newRow("nowa analiza: rodzaj") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "Nowy1")); });
        QTest::newRow("otwórz") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "Otwrz1")); });
        QTest::newRow("analiza dla osób zdrowych") << Factory(analysis);
        QTest::newRow("analiza dla osób chorych") << Factory([] { return document(child<QAction>(mainWindow(), "Dlaosbchorych1")); });
        QTest::newRow("posiłek profilaktyczny") << Factory([] { return document(child<QAction>(mainWindow(), "Posi1")); });
        QTest::newRow("analiza bez norm") << Factory([] { return document(child<QAction>(mainWindow(), "Tylkosk1")); });
        QTest::newRow("receptura") << Factory([] { return document(child<QAction>(mainWindow(), "Receptury1")); });
        // The dialogs of an analysis.
        QTest::newRow("instytucje") << Factory([] { return analysis() ? shown(placePickerDialog) : nullptr; });
        QTest::newRow("instytucja: dopisz") << Factory([] { return afterClick(shown(placePickerDialog), QStringLiteral("DodajBut")); });
        QTest::newRow("osoby i normy dnia") << Factory([] { return afterClick(analysis(), QStringLiteral("BDzien1")); });
        QTest::newRow("norma posiłku") << Factory([] {
            // Opens the day dialog from the analysis, then the meal-norm dialog from a button
            // inside that day dialog.
            return afterClick(afterClick(analysis(), QStringLiteral("BDzien1")), QStringLiteral("BS1Dodaj1"));
        });
        QTest::newRow("wybór normy") << Factory([] {
            QWidget *day = afterClick(analysis(), QStringLiteral("BDzien1"));
            return afterClick(afterClick(day, QStringLiteral("BS1Dodaj1")), QStringLiteral("WybNorm"));
        });
        QTest::newRow("szczegóły normy") << Factory([] {
            return openedBy([] { componentViewerDialog->showFor(ComponentDetailSubject::norm(QStringLiteral("NORMSZZ"), 7)); });
        });
        QTest::newRow("szczegóły produktu") << Factory([] {
            return openedBy([] { componentViewerDialog->showFor(ComponentDetailSubject::product(QStringLiteral("WOPRYN01"), QStringLiteral("Mleko"))); });
        });
        QTest::newRow("wybór produktów") << Factory([] { return afterClick(analysis(), QStringLiteral("WybProd1")); });
        QTest::newRow("import jadłospisu") << Factory([] {
            // The callback does nothing: only the layout of the number chooser is checked.
            return analysis() ? openedBy([] { siblingImportDialog->chooseNumber([](const QString &) {}); }) : nullptr;
        });
        QTest::newRow("pozycja jadłospisu") << Factory([] { return afterClick(analysis(), QStringLiteral("Jadl1But")); });
        QTest::newRow("zakres analizy") << Factory([] { return analysis() ? shown(mealRangeDialog) : nullptr; });
        QTest::newRow("zakres posiłku profilaktycznego") << Factory([] {
            return document(child<QAction>(mainWindow(), "Posi1")) ? shown(prophylacticRangeDialog) : nullptr;
        });
        // Catalogues.
        QTest::newRow("produkty własne") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "DodajPopraw2")); });
        QTest::newRow("produkt własny") << Factory([] {
            return afterClick(afterCommand(child<QAction>(mainWindow(), "DodajPopraw2")), QStringLiteral("DodajBut"));
        });
        QTest::newRow("produkty instytutu") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "PruduktyI1")); });
        QTest::newRow("produkt instytutu") << Factory([] {
            return afterClick(afterCommand(child<QAction>(mainWindow(), "PruduktyI1")), QStringLiteral("EdytujBut"));
        });
        QTest::newRow("wszystkie składniki produktów") << Factory([] {
            return afterCommand(child<QAction>(mainWindow(), "Wszystkieskadnikiproduktw1"));
        });
        QTest::newRow("grupy produktów") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "Prefix2")); });
        QTest::newRow("grupa produktów") << Factory([] {
            return afterClick(afterCommand(child<QAction>(mainWindow(), "Prefix2")), QStringLiteral("DodajBut"));
        });
        QTest::newRow("grupy potraw") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "Prefix1")); });
        QTest::newRow("potrawy") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "DodajPopraw1")); });
        QTest::newRow("potrawa") << Factory([] {
            return afterClick(afterCommand(child<QAction>(mainWindow(), "DodajPopraw1")), QStringLiteral("DodajBut"));
        });
        QTest::newRow("składnik potrawy") << Factory([] {
            QWidget *dish = afterClick(afterCommand(child<QAction>(mainWindow(), "DodajPopraw1")), QStringLiteral("DodajBut"));
            return afterClick(dish, QStringLiteral("DodajBut"));
        });
        // Norms.
        QTest::newRow("normy własne dla osób zdrowych") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "Dlaosbzdrowych1")); });
        QTest::newRow("normy własne dla osób chorych") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "Dlaosbchorych2")); });
        QTest::newRow("normy IŻŻ dla osób zdrowych") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "Dlaosbzdrowych2")); });
        QTest::newRow("normy IŻŻ dla osób chorych") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "Dlaosbchorych3")); });
        QTest::newRow("norma IŻŻ") << Factory([] {
            return afterClick(afterCommand(child<QAction>(mainWindow(), "Dlaosbzdrowych2")), QStringLiteral("DodajBut"));
        });
        QTest::newRow("norma IŻŻ dla osób chorych") << Factory([] {
            return afterClick(afterCommand(child<QAction>(mainWindow(), "Dlaosbchorych3")), QStringLiteral("DodajBut"));
        });
        QTest::newRow("norma własna dla osób zdrowych") << Factory([] {
            return afterClick(afterCommand(child<QAction>(mainWindow(), "Dlaosbzdrowych1")), QStringLiteral("DodajBut"));
        });
        QTest::newRow("norma własna dla osób chorych") << Factory([] {
            return afterClick(afterCommand(child<QAction>(mainWindow(), "Dlaosbchorych2")), QStringLiteral("DodajBut"));
        });
        // Components.
        QTest::newRow("odchylenia strat") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "Odchyleniastrat1")); });
        QTest::newRow("ustawienie składników") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "Ustawienieskadnikw1")); });
        QTest::newRow("nagłówki") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "Nagwki1")); });
        // Data.
        QTest::newRow("import danych") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "Aktualizacjabazy1")); });
        QTest::newRow("kopiuj dane") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "Kopiujdane1")); });
        QTest::newRow("wczytaj dane") << Factory([] { return afterCommand(child<QAction>(mainWindow(), "Wczytajdane1")); });
        // Windows the program builds but does not show yet.
        QTest::newRow("zapisane") << Factory([] { return shown(savedDialog); });
        QTest::newRow("przerwanie") << Factory([] { return shown(abortDialog); });
        QTest::newRow("składniki") << Factory([] { return shown(emptyDialog); });
        QTest::newRow("daty analizy") << Factory([] { return shown(legacyAnalysisEntryDialog); });
        QTest::newRow("kopiowanie") << Factory([] { return shown(instituteCopyDialog); });
    }

    void fits()
    {
        QFETCH(Factory, open);
        // A factory that returns null fails the row, with the program's last message as the
        // explanation.
        QWidget *window = open();
        QVERIFY2(window, qPrintable(m_program->messages().lastText()));
        QVERIFY(window->isVisible());
        // Waits on window->window() because a document widget is not itself a top-level window.
        QVERIFY(QTest::qWaitForWindowExposed(window->window()));
        QStringList faults = faultsOf(window);
        // Every page of every tab widget in turn, the nested ones too.
        for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
            for (int page = 0; page < tabs->count(); ++page) {
                if (!tabs->isTabEnabled(page) || !tabs->isTabVisible(page))
                    continue;
                tabs->setCurrentIndex(page);
                // Lets layouts and deferred resizes of the newly current page settle before it is
                // measured.
                QCoreApplication::processEvents();
                // Merges without duplicates, so a fault that shows on every page is reported only
                // once.
                for (const QString &fault : faultsOf(window))
                    if (!faults.contains(fault))
                        faults << fault;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // What a window prints reaches the print preview over it, wired as the program wires it.
    void printoutsReachThePreview_data()
    {
        QTest::addColumn<Factory>("open");
        QTest::addColumn<QString>("print");
        QTest::newRow("Analiza prosta") << Factory([] { return simpleAnalysis(1); }) << QStringLiteral("Raportpeny1");
        QTest::newRow("Analiza prosta, bez norm") << Factory(withoutNormsResults) << QStringLiteral("ReportBut");
        QTest::newRow("Zapotrzebowanie zbiorcze") << Factory([] {
            Fixture::insertHandWorkedMenu();
            return afterCommand(child<QAction>(mainWindow(), "Zapotrzebowaniezbiorcze1"));
        }) << QStringLiteral("RaportBut");
        QTest::newRow("receptura") << Factory([] { return document(child<QAction>(mainWindow(), "Receptury1")); })
                                   << QStringLiteral("ReportBut");
        QTest::newRow("jadłospis dnia") << Factory(analysis) << QStringLiteral("Druk2");
    }

    void printoutsReachThePreview()
    {
        QFETCH(Factory, open);
        QFETCH(QString, print);
        QWidget *window = open();
        QVERIFY2(window, qPrintable(m_program->messages().lastText()));
        int previewPages = -1;
        QWidget *previewParent = nullptr;
        // The handler below sees this test's locals: the usual one is back before they go.
        const auto restoreHandler = qScopeGuard(leaveRunDialogsOpen);
        ModalRunner::setHandler([&](QDialog &dialog) {
            // Only a ReportPreviewDialog is recorded. Any other dialog that the print path runs is
            // simply answered as rejected.
            if (auto *preview = qobject_cast<Reports::ReportPreviewDialog *>(&dialog)) {
                previewPages = preview->pageCount();
                previewParent = preview->parentWidget();
            }
            return int(QDialog::Rejected);
        });
        // Selects the first row when a list has rows but no current item, so that the print
        // command has something to print.
        if (auto *list = window->findChild<QTableWidget *>(); list && list->rowCount() > 0 && !list->currentItem())
            list->selectRow(0);
        // The name is looked up first as an action, because menus carry the print commands, and
        // then as a button.
        if (auto *item = window->findChild<QAction *>(print))
            item->trigger();
        else if (auto *button = window->findChild<QAbstractButton *>(print))
            button->click();
        else
            QFAIL(qPrintable(QStringLiteral("no %1 in %2").arg(print, window->objectName())));
        QVERIFY2(previewPages > 0, qPrintable(m_program->messages().lastText()));
        // The preview must be parented to the window that printed, as the program wires it.
        QCOMPARE(previewParent, window);
    }
};

QStringList TestWindowsFit::faultsOf(const QWidget *window)
{
    QStringList faults;
    const QString name = window->objectName();
    // A document window is recognised by its QMdiSubWindow parent that belongs to an MDI area. Its
    // frame geometry is in viewport coordinates, so it is compared against the viewport's rect.
    if (auto *frame = qobject_cast<const QMdiSubWindow *>(window->parentWidget()); frame && frame->mdiArea()) {
        // A document window fills the main window's area, maximised.
        const QRect area = frame->mdiArea()->viewport()->rect();
        if (!area.contains(frame->geometry()))
            faults << QStringLiteral("%1: %2x%3 does not fit the main window's area %4x%5")
                          .arg(name)
                          .arg(frame->width())
                          .arg(frame->height())
                          .arg(area.width())
                          .arg(area.height());
    } else {
        // Other windows are checked by frameGeometry(), which includes the title bar and borders,
        // against the screen area that excludes panels.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect outer = window->frameGeometry();
        if (!screen.contains(outer))
            faults << QStringLiteral("%1: frame %2,%3 %4x%5 is not within the screen %6x%7")
                          .arg(name)
                          .arg(outer.x())
                          .arg(outer.y())
                          .arg(outer.width())
                          .arg(outer.height())
                          .arg(screen.width())
                          .arg(screen.height());
    }
    collectFaults(window, name, faults);
    return faults;
}

namespace {

// Produces text such as "QLabel Note (10,20 100x30)": the class, the object name, and the geometry
// in the parent's coordinates.
QString describe(const QWidget *widget)
{
    const QRect g = widget->geometry();
    return QStringLiteral("%1 %2 (%3,%4 %5x%6)")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height());
}

// Qt's own parts of a composite control (viewports, scroll bars, headers of grids, the edits
// of spin boxes and combo boxes, the arrows of tab bars).
bool partOfQt(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    // Such widgets are skipped in the stick-out, squeeze and overlap checks, because Qt places and
    // sizes them itself.
    return widget->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QAbstractScrollArea *>(parent) ||
           qobject_cast<const QComboBox *>(parent) || qobject_cast<const QAbstractSpinBox *>(parent) ||
           qobject_cast<const QTabBar *>(parent);
}

// A control squeezed below the least size its contents need: its text or its parts are cut.
bool squeezed(const QWidget *widget)
{
    const QSizePolicy policy = widget->sizePolicy();
    const QSize hint = widget->minimumSizeHint();
    // An explicit minimum width wins. An Ignored policy demands nothing. Otherwise the minimum
    // size hint applies. For example, with no minimum set, a Preferred policy and a hint 80 wide,
    // a control 70 wide is squeezed.
    const int width = widget->minimumWidth() > 0 ? widget->minimumWidth()
                      : policy.horizontalPolicy() == QSizePolicy::Ignored ? 0
                                                                         : hint.width();
    int height = widget->minimumHeight() > 0 ? widget->minimumHeight()
                 : policy.verticalPolicy() == QSizePolicy::Ignored ? 0
                                                                   : hint.height();
    // Word-wrapped contents need a height that depends on the actual width. For example, a label
    // 200 wide whose heightForWidth is 60 is squeezed at a height of 40, even if its plain hint is
    // smaller.
    if (widget->hasHeightForWidth() && policy.verticalPolicy() != QSizePolicy::Ignored)
        height = std::max(height, widget->heightForWidth(widget->width()));
    return widget->width() < width || widget->height() < height;
}

// Tabs that do not all fit their bar: some are reached only by its scroll arrows.
bool tabsCut(const QWidget *widget)
{
    if (!qobject_cast<const QTabBar *>(widget))
        return false;
    // A tab bar shows its scroll arrows, which are tool buttons among its direct children, only
    // when its tabs overflow. Any visible arrow therefore means some tab is out of sight.
    for (const QToolButton *arrow : widget->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (arrow->isVisible())
            return true;
    return false;
}

// Children that may lie anywhere: the contents of a scrolled viewport, the windows of an MDI area.
bool freelyPlaced(const QWidget *parent)
{
    // True only for the viewport of a scroll area. QMdiArea is also a scroll area, so its
    // subwindows count too.
    if (auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()))
        return area->viewport() == parent;
    return false;
}

} // namespace

void TestWindowsFit::collectFaults(const QWidget *widget, const QString &path, QStringList &faults)
{
    // Only visible children that are not separate windows are considered. Splitter handles are
    // dropped, because they sit between the panes they separate.
    QList<const QWidget *> shown;
    for (const QObject *object : widget->children()) {
        auto *child = qobject_cast<const QWidget *>(object);
        if (!child || child->isWindow() || !child->isVisible())
            continue;
        if (qobject_cast<const QSplitterHandle *>(child))
            continue;
        shown << child;
    }
    if (tabsCut(widget))
        faults << QStringLiteral("%1: not every tab fits").arg(path);
    // The arrows of a tab bar are its own business.
    const bool free = freelyPlaced(widget) || qobject_cast<const QTabBar *>(widget);
    for (int i = 0; i < shown.size(); ++i) {
        const QWidget *a = shown[i];
        // The path names each level by its object name, or by its class when it has none, for
        // example "MainWindow/centralwidget/QLabel".
        const QString childPath = path + QLatin1Char('/') +
                                  (a->objectName().isEmpty() ? QString::fromLatin1(a->metaObject()->className())
                                                             : a->objectName());
        // widget->rect() and the child's geometry are both in the widget's coordinates, so
        // containment compares like with like.
        if (!free && !partOfQt(a) && !widget->rect().contains(a->geometry()))
            faults << QStringLiteral("%1: %2 sticks out of %3x%4")
                          .arg(path, describe(a))
                          .arg(widget->width())
                          .arg(widget->height());
        if (!partOfQt(a) && squeezed(a))
            faults << QStringLiteral("%1: %2 is smaller than its contents need (%3x%4)")
                          .arg(path, describe(a))
                          .arg(a->minimumSizeHint().width())
                          .arg(a->hasHeightForWidth() ? a->heightForWidth(a->width()) : a->minimumSizeHint().height());
        // Each pair is compared once, with j greater than i, so n children give n(n-1)/2 checks.
        for (int j = i + 1; j < shown.size() && !free; ++j) {
            const QWidget *b = shown[j];
            if (partOfQt(a) || partOfQt(b))
                continue;
            if (a->geometry().intersects(b->geometry()))
                faults << QStringLiteral("%1: %2 overlaps %3").arg(path, describe(a), describe(b));
        }
        // Recursing into every visible child, Qt's own parts included, covers nested containers at
        // any depth.
        collectFaults(a, childPath, faults);
    }
}

// A 1280x800 screen for the offscreen platform, whatever the platform's own default.
int main(int argc, char **argv)
{
    // The configuration must exist before QApplication is constructed, because the platform plugin
    // reads it at that point. configDir keeps the file alive until main() returns.
    QTemporaryDir configDir;
    const QString config = configDir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    // Without the configuration, the screen size checked in initTestCase() cannot be guaranteed,
    // so the run ends at once with 1.
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 800,
                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    // Overrides any QT_QPA_PLATFORM set in the environment, so that every run uses the offscreen
    // platform with this screen.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    TestWindowsFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsfit.moc"
