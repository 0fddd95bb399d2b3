/*
 * Edits one institution's name, address, postal code and city, adding it or changing a stored one.
 * The mode is held in the window title: startAdding and startChanging set it and isAdding compares
 * it with kAddCaption, so one of them must run before the dialog is used. startChanging rereads
 * the stored row and keeps its version in m_held; onSaveClicked checks the entries, then hands an
 * add or a change with that version to CatalogueSaveDialog::save, and accepts only when it reports
 * success.
 */
#include "app/PlaceEditDialog.h"

#include "widgets/Icons.h"
#include "widgets/CatalogueSaveDialog.h"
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

const QString PlaceEditDialog::kAddCaption = QStringLiteral("Dodaj placówkę");
const QString PlaceEditDialog::kChangeCaption = QStringLiteral("Modyfikuj placówkę");
// Two spaces, a hyphen, three spaces: what enteredPlace() gives for a postal code with no digit
// typed.
const QString PlaceEditDialog::kEmptyZipCode = QStringLiteral("  -   ");

namespace {
// The blank mark named after ';' in the input mask.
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

PlaceEditDialog::PlaceEditDialog(Database &database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("AddPlaceForm"));
    setWindowTitle(QStringLiteral("Dodawanie placówki"));
    resize(730, 244);

    m_placeNameEdit = edit("PlaceNameEdit", this);
    m_placeNameEdit->setMinimumWidth(593);
    m_addressEdit = edit("AddressEdit", this);
    m_addressEdit->setMinimumWidth(345);
    m_zipCodeEdit = edit("ZipCodeEdit", this);
    // Two digits, a hyphen, three digits; each position optional.
    m_zipCodeEdit->setInputMask(QStringLiteral("##-###;_"));
    // A fixed width a little wider than a postal code and 12 pixels of margin.
    m_zipCodeEdit->setFixedWidth(m_zipCodeEdit->fontMetrics().horizontalAdvance(QStringLiteral("00-0000")) + 12);
    m_cityEdit = edit("CityEdit", this);
    m_cityEdit->setMinimumWidth(193);
    // Typing stops at the length the database keeps.
    const std::pair<QLineEdit *, const char *> columns[] = {
        {m_placeNameEdit, "PLACE_NAME"}, {m_addressEdit, "ADDRESS"}, {m_cityEdit, "CITY"}};
    // The postal code is left out: its mask already limits its length.
    for (const auto &[lineEdit, column] : columns)
        lineEdit->setMaxLength(Schema::textLength(QStringLiteral("PLACES"), QLatin1String(column)));

    auto *fields = new QGridLayout;
    const QString labels[] = {QStringLiteral("Nazwa placówki:"), QStringLiteral("Adres:"),
                              QStringLiteral("Kod pocztowy:"), QStringLiteral("Miejscowość:")};
    QLineEdit *edits[] = {m_placeNameEdit, m_addressEdit, m_zipCodeEdit, m_cityEdit};
    for (int row = 0; row < 4; ++row) {
        auto *label = new QLabel(labels[row], this);
        label->setBuddy(edits[row]);
        fields->addWidget(label, row, 0);
        fields->addWidget(edits[row], row, 1, Qt::AlignLeft);
    }
    fields->setColumnStretch(1, 1);

    m_saveButton = new QPushButton(Icons::icon(Icons::Picture::Save), QStringLiteral("Zapisz"), this);
    m_saveButton->setObjectName(QStringLiteral("ZapiszBut"));
    // The buttons never take focus, so Tab moves only among the four entries and a click leaves
    // the cursor where it was.
    m_saveButton->setFocusPolicy(Qt::NoFocus);
    m_saveButton->setAutoDefault(false);
    m_saveButton->setMinimumSize(113, 40);
    m_closeButton = new QPushButton(Icons::icon(Icons::Picture::Close), QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("ZamknijBut"));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setAutoDefault(false);
    m_closeButton->setMinimumSize(113, 40);
    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(50);
    buttons->addWidget(m_saveButton);
    buttons->addSpacing(80);
    buttons->addWidget(m_closeButton);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);

    setTabOrder(m_placeNameEdit, m_addressEdit);
    setTabOrder(m_addressEdit, m_zipCodeEdit);
    setTabOrder(m_zipCodeEdit, m_cityEdit);

    connect(m_saveButton, &QPushButton::clicked, this, &PlaceEditDialog::onSaveClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &PlaceEditDialog::onCloseClicked);
}

void PlaceEditDialog::startAdding()
{
    setWindowTitle(kAddCaption);
    m_placeNameEdit->clear();
    m_addressEdit->clear();
    m_cityEdit->clear();
    m_zipCodeEdit->clear();
    // Id 0 marks a new institution; enteredPlace() also uses 0 while adding.
    m_editedPlaceId = 0;
    m_placeNameEdit->setFocus();
}

void PlaceEditDialog::startChanging(const Place &listed)
{
    setWindowTitle(kChangeCaption);
    // The version the save compares with is read with the texts shown; one no longer stored
    // shows as listed, and its save says it is gone.
    Place place = listed;
    // Cleared first so a version held for an earlier institution never reaches this one's save.
    m_held = {};
    try {
        // When the row is no longer stored, the listed values are shown and m_held stays empty.
        if (const std::optional<StoredPlace> stored = PlaceStorage(m_database).load(listed.id)) {
            place = *stored;
            m_held = SaveSteps::held(m_database, PlaceStorage::catalogue(), stored->version);
        }
    } catch (const DbError &e) {
        // After a read error the entries are still filled from the listed institution.
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
    m_placeNameEdit->setText(place.name.trimmed());
    m_addressEdit->setText(place.address.trimmed());
    m_cityEdit->setText(place.city.trimmed());
    m_zipCodeEdit->setText(place.zipCode.trimmed());
    m_editedPlaceId = place.id;
    m_placeNameEdit->setFocus();
}

bool PlaceEditDialog::isAdding() const
{
    // The constructor's title matches neither caption, so this is false until startAdding runs.
    return windowTitle() == kAddCaption;
}

Place PlaceEditDialog::enteredPlace() const
{
    Place place;
    place.id = isAdding() ? 0 : m_editedPlaceId;
    place.name = m_placeNameEdit->text();
    place.address = m_addressEdit->text();
    place.city = m_cityEdit->text();
    // The mask's text with its blank marks as blanks: "12-3  ", or "  -   " when empty.
    place.zipCode = m_zipCodeEdit->displayText().replace(kMaskBlank, QLatin1Char(' '));
    return place;
}

void PlaceEditDialog::onSaveClicked()
{
    const Place place = enteredPlace();
    // Checks run name, postal code, address, city; only the first missing entry is reported.
    if (place.name.isEmpty())
        return refuse(QStringLiteral("Musisz podać nazwę placówki."), this);
    // A partly typed code such as "12-3  " differs from kEmptyZipCode and passes.
    if (place.zipCode == kEmptyZipCode)
        return refuse(QStringLiteral("Musisz podać kod pocztowy."), this);
    if (place.address.isEmpty())
        return refuse(QStringLiteral("Musisz podać adres placówki."), this);
    if (place.city.isEmpty())
        return refuse(QStringLiteral("Musisz podać miejscowość."), this);

    try {
        PlaceStorage storage(m_database);
        // Another workstation may have stored the same institution, or changed the one
        // opened, since the window showed it.
        if (!CatalogueSaveDialog::save(
                [&](CatalogueSaveTry &tried) {
                    // Adding needs no held version; a change is stored against m_held, with tried
                    // passed on as save supplies it.
                    return isAdding() ? storage.add(place) : storage.change(place, m_held, tried);
                },
                &PlaceStorage::changedQuestion,
                {PlaceStorage::deletedMessage(), {}, QStringLiteral("Taka placówka już istnieje")}, m_database, this))
            return; // nothing written; the entries stay for another try
    } catch (const DbError &e) {
        // A database error is shown and the dialog stays open with the entries.
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        return;
    }
    // Reached only when save returned true.
    accept();
}
