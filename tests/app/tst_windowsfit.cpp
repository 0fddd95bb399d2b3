// Every window and dialog of the program, shown as the program shows it on a 1280x800 screen:
// its frame stays on the screen (a document window: maximised within the main window's area),
// no visible control sticks out of the control that holds it, and no two visible controls
// side by side overlap. A window added later is one more row of the table.

#include "ProgramStart.h"
#include "SimpleAnalysisFixture.h"
#include "TestSupport.h"

#include "app/MainForm.h"
#include "app/UAbout.h"
#include "app/DataUser.h"
#include "results/SimpleAn.h"
#include "widgets/ModalRunner.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSplitterHandle>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The program's main window, maximised as the program shows it.
QWidget *mainWindow()
{
    return Main;
}

// The dialog the next ModalRunner::run() shows: left open for the checks, answered as rejected.
QPointer<QDialog> g_runDialog;

void leaveRunDialogsOpen()
{
    ModalRunner::setHandler([](QDialog &dialog) {
        dialog.show();
        g_runDialog = &dialog;
        return int(QDialog::Rejected);
    });
}

// The window the command opens: a dialog of ModalRunner::run(), else the active window.
QWidget *afterCommand(QAction *command)
{
    g_runDialog = nullptr;
    command->trigger();
    if (g_runDialog)
        return g_runDialog;
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

QWidget *simpleAnalysis(int kind)
{
    using namespace Fixture;
    // Enough components for the grid to scroll.
    QList<int> components = kFixtureComponents;
    for (int component = 10; components.size() < 40; ++component)
        if (!components.contains(component))
            components << component;
    static int run = 0;
    const QString number = QStringLiteral("FIT/%1").arg(++run);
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
    SimpleAnForm->setRequest({number, kind, kind == 3 ? 10 : 13});
    SimpleAnForm->show();
    return SimpleAnForm;
}

using Factory = QWidget *(*)();

} // namespace

Q_DECLARE_METATYPE(Factory)

class TestWindowsFit : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<RunningProgram> m_program;

    // What is wrong with the widget's visible children, and recursively below them.
    static void collectFaults(const QWidget *widget, const QString &path, QStringList &faults);
    static QStringList faultsOf(const QWidget *window);

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 800));
        m_program = std::make_unique<RunningProgram>(m_dir.path());
        Fixture::insertHandWorkedCatalogues();
        Main->showMaximized();
        leaveRunDialogsOpen();
    }

    void cleanupTestCase()
    {
        m_program.reset();
    }

    void cleanup()
    {
        // Every window but the main window closes; document windows are deleted.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != Main && window->isVisible())
                window->close();
        if (Main)
            Main->mdiArea()->closeAllSubWindows();
        QCoreApplication::processEvents();
        m_program->messages().clear();
    }

    void fits_data()
    {
        QTest::addColumn<Factory>("open");
        QTest::newRow("main window") << Factory(mainWindow);
        QTest::newRow("Analiza prosta") << Factory([] { return simpleAnalysis(1); });
        QTest::newRow("Analiza prosta, posiłek profilaktyczny") << Factory([] { return simpleAnalysis(3); });
        QTest::newRow("O programie") << Factory([] { return afterCommand(Main->Pomoc1); });
        QTest::newRow("Dane użytkownika") << Factory([] { return afterCommand(Main->Daneuytkownika1); });
    }

    void fits()
    {
        QFETCH(Factory, open);
        QWidget *window = open();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window->window()));
        const QStringList faults = faultsOf(window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QStringList TestWindowsFit::faultsOf(const QWidget *window)
{
    QStringList faults;
    const QString name = window->objectName();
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

// Qt's own parts of a composite control (viewports, scroll bars, spin-box edits, tab bars).
bool partOfQt(const QWidget *widget)
{
    return widget->objectName().startsWith(QLatin1String("qt_"));
}

// Children that may lie anywhere: the contents of a scrolled viewport, the windows of an MDI area.
bool freelyPlaced(const QWidget *parent)
{
    if (auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()))
        return area->viewport() == parent;
    return false;
}

} // namespace

void TestWindowsFit::collectFaults(const QWidget *widget, const QString &path, QStringList &faults)
{
    QList<const QWidget *> shown;
    for (const QObject *object : widget->children()) {
        auto *child = qobject_cast<const QWidget *>(object);
        if (!child || child->isWindow() || !child->isVisible())
            continue;
        if (qobject_cast<const QSplitterHandle *>(child))
            continue;
        shown << child;
    }
    const bool free = freelyPlaced(widget);
    for (int i = 0; i < shown.size(); ++i) {
        const QWidget *a = shown[i];
        const QString childPath = path + QLatin1Char('/') +
                                  (a->objectName().isEmpty() ? QString::fromLatin1(a->metaObject()->className())
                                                             : a->objectName());
        if (!free && !partOfQt(a) && !widget->rect().contains(a->geometry()))
            faults << QStringLiteral("%1: %2 sticks out of %3x%4")
                          .arg(path, describe(a))
                          .arg(widget->width())
                          .arg(widget->height());
        for (int j = i + 1; j < shown.size() && !free; ++j) {
            const QWidget *b = shown[j];
            if (partOfQt(a) || partOfQt(b))
                continue;
            if (a->geometry().intersects(b->geometry()))
                faults << QStringLiteral("%1: %2 overlaps %3").arg(path, describe(a), describe(b));
        }
        collectFaults(a, childPath, faults);
    }
}

// A 1280x800 screen for the offscreen platform, whatever the platform's own default.
int main(int argc, char **argv)
{
    QTemporaryDir configDir;
    const QString config = configDir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 800,
                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    TestWindowsFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsfit.moc"
