#include "app/PlaceEditDialog.h"

#include "widgets/Icons.h"
#include "widgets/MessageBox.h"
#include "analysis/PlaceStorage.h"
#include "db/Schema.h"
#include "db/TransactionGuard.h"
#include "db/Database.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<PlaceEditDialog> placeEditDialog;

const QString PlaceEditDialog::kAddCaption = QStringLiteral("Dodaj placówkę");
const QString PlaceEditDialog::kChangeCaption = QStringLiteral("Modyfikuj placówkę");
const QString PlaceEditDialog::kEmptyZipCode = QStringLiteral("  -   ");

namespace {
const QChar kMaskBlank = QLatin1Char('_');

QLineEdit *edit(const char *name, QWidget *parent)
{
    auto *lineEdit = new QLineEdit(parent);
    lineEdit->setObjectName(QLatin1String(name));
    return lineEdit;
}

void refuse(const QString &text, QWidget *parent)
{
    Msg::plain(QStringLiteral("Błąd"), text, parent);
}
} // namespace

PlaceEditDialog::PlaceEditDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AddPlaceForm"));
    setWindowTitle(QStringLiteral("Dodawanie placówki"));
    resize(730, 244);

    PlaceNameEdit = edit("PlaceNameEdit", this);
    PlaceNameEdit->setMinimumWidth(593);
    AddressEdit = edit("AddressEdit", this);
    AddressEdit->setMinimumWidth(345);
    ZipCodeEdit = edit("ZipCodeEdit", this);
    // Two digits, a hyphen, three digits; each position optional.
    ZipCodeEdit->setInputMask(QStringLiteral("##-###;_"));
    ZipCodeEdit->setFixedWidth(ZipCodeEdit->fontMetrics().horizontalAdvance(QStringLiteral("00-0000")) + 12);
    CityEdit = edit("CityEdit", this);
    CityEdit->setMinimumWidth(193);
    // Typing stops at the length the database keeps.
    const std::pair<QLineEdit *, const char *> columns[] = {
        {PlaceNameEdit, "PLACE_NAME"}, {AddressEdit, "ADDRESS"}, {CityEdit, "CITY"}};
    for (const auto &[lineEdit, column] : columns)
        lineEdit->setMaxLength(Schema::textLength(QStringLiteral("PLACES"), QLatin1String(column)));

    auto *fields = new QGridLayout;
    const QString labels[] = {QStringLiteral("Nazwa placówki:"), QStringLiteral("Adres:"),
                              QStringLiteral("Kod pocztowy:"), QStringLiteral("Miejscowość:")};
    QLineEdit *edits[] = {PlaceNameEdit, AddressEdit, ZipCodeEdit, CityEdit};
    for (int row = 0; row < 4; ++row) {
        auto *label = new QLabel(labels[row], this);
        label->setBuddy(edits[row]);
        fields->addWidget(label, row, 0);
        fields->addWidget(edits[row], row, 1, Qt::AlignLeft);
    }
    fields->setColumnStretch(1, 1);

    ZapiszBut = new QPushButton(Icons::icon(Icons::Picture::Save), QStringLiteral("Zapisz"), this);
    ZapiszBut->setObjectName(QStringLiteral("ZapiszBut"));
    ZapiszBut->setFocusPolicy(Qt::NoFocus);
    ZapiszBut->setAutoDefault(false);
    ZapiszBut->setMinimumSize(113, 40);
    ZamknijBut = new QPushButton(Icons::icon(Icons::Picture::Close), QStringLiteral("Zamknij"), this);
    ZamknijBut->setObjectName(QStringLiteral("ZamknijBut"));
    ZamknijBut->setFocusPolicy(Qt::NoFocus);
    ZamknijBut->setAutoDefault(false);
    ZamknijBut->setMinimumSize(113, 40);
    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(50);
    buttons->addWidget(ZapiszBut);
    buttons->addSpacing(80);
    buttons->addWidget(ZamknijBut);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);

    setTabOrder(PlaceNameEdit, AddressEdit);
    setTabOrder(AddressEdit, ZipCodeEdit);
    setTabOrder(ZipCodeEdit, CityEdit);

    connect(ZapiszBut, &QPushButton::clicked, this, &PlaceEditDialog::onSaveClicked);
    connect(ZamknijBut, &QPushButton::clicked, this, &PlaceEditDialog::onCloseClicked);
}

void PlaceEditDialog::startAdding()
{
    setWindowTitle(kAddCaption);
    PlaceNameEdit->clear();
    AddressEdit->clear();
    CityEdit->clear();
    ZipCodeEdit->clear();
    EditedPlaceId = 0;
    PlaceNameEdit->setFocus();
}

void PlaceEditDialog::startChanging(const Place &place)
{
    setWindowTitle(kChangeCaption);
    PlaceNameEdit->setText(place.name.trimmed());
    AddressEdit->setText(place.address.trimmed());
    CityEdit->setText(place.city.trimmed());
    ZipCodeEdit->setText(place.zipCode.trimmed());
    EditedPlaceId = place.id;
    PlaceNameEdit->setFocus();
}

bool PlaceEditDialog::isAdding() const
{
    return windowTitle() == kAddCaption;
}

Place PlaceEditDialog::enteredPlace() const
{
    Place place;
    place.id = isAdding() ? 0 : EditedPlaceId;
    place.name = PlaceNameEdit->text();
    place.address = AddressEdit->text();
    place.city = CityEdit->text();
    // The mask's text with its blank marks as blanks: "12-3  ", or "  -   " when empty.
    place.zipCode = ZipCodeEdit->displayText().replace(kMaskBlank, QLatin1Char(' '));
    return place;
}

void PlaceEditDialog::onSaveClicked()
{
    const Place place = enteredPlace();
    if (place.name.isEmpty())
        return refuse(QStringLiteral("Musisz podać nazwę placówki."), this);
    if (place.zipCode == kEmptyZipCode)
        return refuse(QStringLiteral("Musisz podać kod pocztowy."), this);
    if (place.address.isEmpty())
        return refuse(QStringLiteral("Musisz podać adres placówki."), this);
    if (place.city.isEmpty())
        return refuse(QStringLiteral("Musisz podać miejscowość."), this);

    try {
        PlaceStorage storage(*DB);
        if (isAdding() && storage.exists(place))
            return refuse(QStringLiteral("Taka placówka już istnieje"), this);
        TransactionGuard guard(*DB);
        if (isAdding())
            storage.insert(place);
        else
            storage.update(place);
        if (!Msg::commit(guard, this))
            return; // rolled back and reported; the entries stay for another try
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        return;
    }
    accept();
}
