/*
 * Builds the parts both analysis windows share and moves their contents to and from a model. A
 * subclass calls buildHeaderPage and buildShareEdits while it sets up its pages, and headerToModel
 * and showHeaderOf copy the common fields. The window itself keeps the institution id, the loaded
 * number and the loaded version. "Zapisz" runs the subclass's headerProblem through validateHeader
 * before it emits saveRequested. "Zamknij" closes the enclosing MDI frame when there is one, then
 * calls afterClose.
 */
#include "analysis/AnalysisDocumentWindow.h"

#include "widgets/FormParts.h"
#include "widgets/MessageBox.h"
#include "widgets/TypingFilters.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

AnalysisDocumentWindow::AnalysisDocumentWindow(const QString &objectName, const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    // The tab widget exists once the base constructor ends, so subclasses can add their pages to
    // m_pages in their own constructors.
    m_pages = named(new QTabWidget(this), QStringLiteral("PageControl1"));
}

AnalysisHeaderPage *AnalysisDocumentWindow::buildHeaderPage(const QString &objectName, const QString &heading)
{
    m_header = new AnalysisHeaderPage(objectName, heading);
    // Connected here, so every header built this way picks its institution through m_placePicker.
    connect(m_header->findButton(), &QPushButton::clicked, this, &AnalysisDocumentWindow::onChoosePlaceClicked);
    // Typed by hand, the institution is whatever the edits say; the save finds or adds it.
    connect(m_header, &AnalysisHeaderPage::placeTyped, this, [this] { m_placeId = 0; });
    return m_header;
}

QGroupBox *AnalysisDocumentWindow::buildShareEdits(QWidget *parent)
{
    auto *sharesBox = new QGroupBox(QStringLiteral("Procent całodziennego wyżywienia"), parent);
    auto *sharesGrid = new QGridLayout(sharesBox);
    // Object names of the five edits, in the same order as kMealNames and kDefaultShares.
    static const std::array<const char *, kAnalysisMeals> shareNames{"ME1SProc", "ME2SProc", "MEOProc", "MEPProc",
                                                                     "MEKProc"};
    for (int meal = 0; meal < kAnalysisMeals; ++meal) {
        m_shareEdits[meal] = named(new QLineEdit(AnalysisModel::kDefaultShares[meal], sharesBox),
                                   QString::fromLatin1(shareNames[meal]));
        TypingFilters::shareKeys(m_shareEdits[meal]);
        // Each meal gets one grid row with its name, the edit and a "%" sign.
        sharesGrid->addWidget(new QLabel(AnalysisModel::kMealNames[meal], sharesBox), meal, 0);
        sharesGrid->addWidget(m_shareEdits[meal], meal, 1);
        sharesGrid->addWidget(new QLabel(QStringLiteral("%"), sharesBox), meal, 2);
    }
    return sharesBox;
}

MealShares AnalysisDocumentWindow::shareTexts() const
{
    MealShares shares;
    for (int meal = 0; meal < kAnalysisMeals; ++meal)
        shares[meal] = m_shareEdits[meal]->text();
    return shares;
}

void AnalysisDocumentWindow::showShares(const MealShares &shares)
{
    for (int meal = 0; meal < kAnalysisMeals; ++meal) {
        // The blocker lives for one iteration only, so each edit is silenced just while its own
        // text is set.
        const QSignalBlocker block(m_shareEdits[meal]);
        m_shareEdits[meal]->setText(shares[meal]);
    }
}

void AnalysisDocumentWindow::showHeader(const QString &number, const Place &place, const QDate &from, const QDate &to)
{
    // A stored analysis opens on its first page, and the header page also makes the number
    // read-only.
    m_pages->setCurrentIndex(0);
    m_placeId = place.id;
    m_header->showHeader(number, place, from, to);
}

QString AnalysisDocumentWindow::number() const
{
    return m_header->numberEdit()->text();
}

void AnalysisDocumentWindow::setNumberEditable(bool editable)
{
    m_header->numberEdit()->setReadOnly(!editable);
}

bool AnalysisDocumentWindow::validateHeader()
{
    // headerProblem is the subclass's check; an empty text means the header passed.
    const QString problem = headerProblem();
    if (problem.isEmpty())
        return true;
    Msg::warning(QStringLiteral("Błąd"), problem, this);
    return false;
}

void AnalysisDocumentWindow::onChoosePlaceClicked()
{
    m_header->choosePlace(m_placePicker, m_placeId);
}

void AnalysisDocumentWindow::onSaveClicked()
{
    if (validateHeader())
        emit saveRequested();
}

void AnalysisDocumentWindow::onCloseClicked()
{
    // Inside an MDI area the window is the widget of a QMdiSubWindow, and closing that frame
    // closes the window with it. Otherwise the widget closes itself.
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    const bool closed = frame ? frame->close() : close();
    // afterClose runs only when the close was accepted, not when something refused it.
    if (closed)
        afterClose();
}

void AnalysisDocumentWindow::closeEvent(QCloseEvent *event)
{
    // Emitted before the event is accepted, so listeners can drop their pointer while the window
    // still exists.
    emit closing();
    event->accept();
}
