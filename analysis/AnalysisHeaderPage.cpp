/*
 * Builds the "Ogólne" page. It holds a title enlarged by half, the number edit, four institution
 * edits with "Znajdź" beside the name, and two date pickers. All of these are stacked in a
 * vertical layout that a window may extend through pageLayout. Hand edits of the institution raise
 * placeTyped. showHeader and choosePlace fill the edits with setText instead, so they do not raise
 * it.
 */
#include "analysis/AnalysisHeaderPage.h"

#include "db/Schema.h"
#include "widgets/FormParts.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QDateEdit *analysisDateEdit(const QString &name, QWidget *parent)
{
    auto *picker = named(new QDateEdit(parent), name);
    picker->setCalendarPopup(true);
    // Year first with slashes, the format the analysis windows share.
    picker->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    // The fixed policy keeps the picker at its size hint instead of stretching across the form
    // row.
    picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return picker;
}

AnalysisHeaderPage::AnalysisHeaderPage(const QString &objectName, const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    m_title = named(boldLabel(title, this), QStringLiteral("Label8"));
    QFont heading = m_title->font();
    // For example, a 10-point label font becomes 15 points.
    heading.setPointSizeF(heading.pointSizeF() * 1.5);
    m_title->setFont(heading);

    m_number = named(new QLineEdit(this), QStringLiteral("AnNoEdit"));
    // The number can hold no more characters than the AN_NUMBER column.
    m_number->setMaxLength(40); // ANALYSIS.AN_NUMBER
    m_placeName = named(new QLineEdit(this), QStringLiteral("PlaceNameEdit"));
    m_address = named(new QLineEdit(this), QStringLiteral("AddressEdit"));
    m_zipCode = named(new QLineEdit(this), QStringLiteral("ZipCodeEdit"));
    m_city = named(new QLineEdit(this), QStringLiteral("CityEdit"));
    m_find = named(new QPushButton(QStringLiteral("Znajdź"), this), QStringLiteral("WybierzBut"));
    // A typed institution is stored as one: typing stops at the length PLACES keeps.
    const std::pair<QLineEdit *, const char *> columns[] = {
        {m_placeName, "PLACE_NAME"}, {m_address, "ADDRESS"}, {m_zipCode, "ZIP_CODE"}, {m_city, "CITY"}};
    for (const auto &[edit, column] : columns) {
        edit->setMaxLength(Schema::textLength(QStringLiteral("PLACES"), QLatin1String(column)));
        // textEdited fires only on the user's own edits, not on setText. Filling the edits from a
        // stored or chosen place therefore does not clear the window's institution id.
        connect(edit, &QLineEdit::textEdited, this, &AnalysisHeaderPage::placeTyped);
    }

    auto *nameRow = new QHBoxLayout;
    // Stretch factor 1 lets the name edit take the row's spare width, while the button keeps its
    // own width.
    nameRow->addWidget(m_placeName, 1);
    nameRow->addWidget(m_find);
    auto *header = new QFormLayout;
    header->addRow(QStringLiteral("Symbol analizy:"), m_number);
    header->addRow(QStringLiteral("Nazwa placówki:"), nameRow);
    header->addRow(QStringLiteral("Adres:"), m_address);
    header->addRow(QStringLiteral("Kod pocztowy:"), m_zipCode);
    header->addRow(QStringLiteral("Miejscowość:"), m_city);

    m_from = analysisDateEdit(QStringLiteral("FromEdit"), this);
    m_to = analysisDateEdit(QStringLiteral("ToEdit"), this);
    auto *period = new QFormLayout;
    period->addRow(QStringLiteral("Od:"), m_from);
    period->addRow(QStringLiteral("Do:"), m_to);

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_title);
    m_layout->addLayout(header);
    m_layout->addWidget(boldLabel(QStringLiteral("Jadłospis"), this));
    m_layout->addLayout(period);
    m_layout->addStretch();
}

void AnalysisHeaderPage::startNew()
{
    m_number->clear();
    m_number->setFocus();
    // Both dates start as today, giving a one-day period.
    const QDate today = QDate::currentDate();
    m_from->setDate(today);
    m_to->setDate(today);
}

Place AnalysisHeaderPage::place(int id) const
{
    // The values go in the order id, name, address, city, postal code, which is not the order the
    // edits appear on the page.
    return Place{id, m_placeName->text(), m_address->text(), m_city->text(), m_zipCode->text()};
}

void AnalysisHeaderPage::showPlace(const Place &place)
{
    m_placeName->setText(place.name);
    m_address->setText(place.address);
    m_zipCode->setText(place.zipCode);
    m_city->setText(place.city);
}

void AnalysisHeaderPage::showHeader(const QString &number, const Place &place, const QDate &from, const QDate &to)
{
    m_number->setText(number);
    // A stored analysis keeps its number; the window's setNumberEditable can make it editable
    // again.
    m_number->setReadOnly(true);
    showPlace(place);
    m_from->setDate(from);
    m_to->setDate(to);
}

void AnalysisHeaderPage::choosePlace(const std::function<std::optional<Place>()> &picker, int &placeId)
{
    // With no picker set, the button does nothing, not even move the focus.
    if (!picker)
        return;
    const std::optional<Place> place = picker();
    if (!place)
        return;
    // A returned place without a positive id leaves the edits and placeId unchanged. The focus
    // still moves to the dates.
    if (place->id > 0) {
        showPlace(*place);
        placeId = place->id;
    }
    // Reached for every place the picker returned, whether or not it had an id.
    m_from->setFocus();
}
