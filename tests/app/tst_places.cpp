#include "ProgramStart.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "app/AddPlace.h"
#include "app/MainForm.h"
#include "app/PlaceSelect.h"
#include "app/Startup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>

namespace {
struct Entry {
    QString name;
    QString address;
    QString zipDigits; // typed into the mask
    QString city;
};
} // namespace

class TestPlaces : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<RunningProgram> m_program;

    TestDatabase &t() { return m_program->database(); }
    MessageRecorder &messages() { return m_program->messages(); }

    // Fills the open editor as the user types and presses "Zapisz".
    static void typeAndSave(const Entry &entry)
    {
        for (QLineEdit *edit : {AddPlaceForm->PlaceNameEdit, AddPlaceForm->AddressEdit, AddPlaceForm->CityEdit}) {
            edit->selectAll();
            edit->del();
        }
        AddPlaceForm->ZipCodeEdit->clear();
        typeText(AddPlaceForm->PlaceNameEdit, entry.name);
        typeText(AddPlaceForm->AddressEdit, entry.address);
        AddPlaceForm->ZipCodeEdit->setCursorPosition(0);
        typeText(AddPlaceForm->ZipCodeEdit, entry.zipDigits);
        typeText(AddPlaceForm->CityEdit, entry.city);
        AddPlaceForm->ZapiszBut->click();
    }

    void add(const Entry &entry)
    {
        PlacesForm->DodajBut->click();
        QVERIFY(AddPlaceForm->isVisible());
        QCOMPARE(AddPlaceForm->windowTitle(), QStringLiteral("Dodaj placówkę"));
        typeAndSave(entry);
    }

    int placeCount() { return t().scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES")).toInt(); }

private slots:
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    void init()
    {
        m_program = std::make_unique<RunningProgram>(m_dir.path());
        PlacesForm->show();
    }

    void cleanup()
    {
        m_program.reset();
    }

    void emptyListOffersOnlyAdding()
    {
        QCOMPARE(PlacesForm->places().size(), 0);
        QVERIFY(PlacesForm->DodajBut->isEnabled());
        QVERIFY(!PlacesForm->PoprawBut->isEnabled());
        QVERIFY(!PlacesForm->ZatwierdzBut->isEnabled());
        PlacesForm->SelectPlaceGridDblClick();
        PlacesForm->PoprawButClick();
        QVERIFY(PlacesForm->isVisible());
        QVERIFY(!AddPlaceForm->isVisible());
    }

    void addedRefusedWhenIdenticalChangedAndChosen()
    {
        const Entry first{QStringLiteral("Przedszkole nr 5 „Słoneczko” im. O'Neilla"), QStringLiteral("ul. Źródlana 3"),
                          QStringLiteral("90123"), QStringLiteral("Łódź")};
        add(first);
        QVERIFY(!AddPlaceForm->isVisible());
        QVERIFY(messages().messages().isEmpty());
        t().db().Rollback(); // stored means committed
        QCOMPARE(PlacesForm->places().size(), 1);
        const Place stored = PlacesForm->places().first();
        QVERIFY(stored.id > 0);
        QCOMPARE(stored.name, first.name);
        QCOMPARE(stored.address, first.address);
        QCOMPARE(stored.zipCode, QStringLiteral("90-123"));
        QCOMPARE(stored.city, first.city);

        // All four texts equal: refused, the editor stays open with the entries.
        add(first);
        QCOMPARE(messages().lastText(), QStringLiteral("Taka placówka już istnieje"));
        QCOMPARE(messages().messages().last().title, QStringLiteral("Błąd"));
        QVERIFY(AddPlaceForm->isVisible());
        QCOMPARE(AddPlaceForm->PlaceNameEdit->text(), first.name);
        QCOMPARE(placeCount(), 1);
        AddPlaceForm->ZamknijBut->click();

        // One text different: accepted.
        Entry second = first;
        second.city = QStringLiteral("Łódź-Widzew");
        add(second);
        QVERIFY(!AddPlaceForm->isVisible());
        QCOMPARE(placeCount(), 2);
        QCOMPARE(PlacesForm->places().size(), 2);

        // Changing the second one into the first one's texts is accepted.
        PlacesForm->SelectPlaceGrid->selectRow(1);
        const Place before = *PlacesForm->currentPlace();
        QCOMPARE(before.city, second.city);
        PlacesForm->PoprawBut->click();
        QCOMPARE(AddPlaceForm->windowTitle(), QStringLiteral("Modyfikuj placówkę"));
        QCOMPARE(AddPlaceForm->EditedPlaceId, before.id);
        QCOMPARE(AddPlaceForm->CityEdit->text(), second.city);
        QCOMPARE(AddPlaceForm->ZipCodeEdit->displayText(), QStringLiteral("90-123"));
        AddPlaceForm->CityEdit->selectAll();
        AddPlaceForm->CityEdit->del();
        typeText(AddPlaceForm->CityEdit, QStringLiteral("Łódź"));
        AddPlaceForm->ZapiszBut->click();
        QVERIFY(!AddPlaceForm->isVisible());
        t().db().Rollback();
        QCOMPARE(placeCount(), 2);
        QCOMPARE(t().scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES WHERE CITY = 'Łódź-Widzew'")).toInt(), 0);

        // Choosing hands over the institution of the current row.
        PlacesForm->SelectPlaceGrid->selectRow(1);
        PlacesForm->ZatwierdzBut->click();
        QCOMPARE(PlacesForm->result(), int(QDialog::Accepted));
        const std::optional<Place> chosen = PlacesForm->currentPlace();
        QVERIFY(chosen);
        QCOMPARE(chosen->id, PlacesForm->places().at(1).id);
        QCOMPARE(chosen->name, first.name);
    }

    void entriesAreChecked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("zipDigits");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("message"); // empty: stored
        QTest::addColumn<QString>("storedZip");
        QTest::newRow("no name") << "" << "ul. Polna 1" << "00950" << "Warszawa" << "Musisz podać nazwę placówki." << "";
        QTest::newRow("no postal code") << "Szkoła" << "ul. Polna 1" << "" << "Warszawa" << "Musisz podać kod pocztowy."
                                        << "";
        QTest::newRow("no address") << "Szkoła" << "" << "00950" << "Warszawa" << "Musisz podać adres placówki." << "";
        QTest::newRow("no town") << "Szkoła" << "ul. Polna 1" << "00950" << "" << "Musisz podać miejscowość." << "";
        QTest::newRow("name checked first") << "" << "" << "" << "" << "Musisz podać nazwę placówki." << "";
        QTest::newRow("postal code partly filled") << "Szkoła" << "ul. Polna 1" << "0" << "Warszawa" << ""
                                                   << "0 -   ";
        QTest::newRow("blanks only pass") << "  " << " " << "00950" << " " << "" << "00-950";
    }
    void entriesAreChecked()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, zipDigits);
        QFETCH(QString, city);
        QFETCH(QString, message);
        QFETCH(QString, storedZip);
        add({name, address, zipDigits, city});
        if (message.isEmpty()) {
            QVERIFY(messages().messages().isEmpty());
            QVERIFY(!AddPlaceForm->isVisible());
            QCOMPARE(placeCount(), 1);
            QCOMPARE(t().scalar(QStringLiteral("SELECT ZIP_CODE FROM PLACES")).toString(), storedZip);
            QCOMPARE(t().scalar(QStringLiteral("SELECT PLACE_NAME FROM PLACES")).toString(), name);
        } else {
            QCOMPARE(messages().messages().size(), 1);
            QCOMPARE(messages().lastText(), message);
            QCOMPARE(messages().messages().last().icon, Msg::Icon::None);
            QVERIFY(AddPlaceForm->isVisible());
            QCOMPARE(placeCount(), 0);
        }
    }

    void refusedWriteKeepsEditorOpenWithEntries()
    {
        const QString tooLong = QStringLiteral("Żłobek 中"); // a text the database cannot hold
        add({tooLong, QStringLiteral("ul. Polna 1"), QStringLiteral("00950"), QStringLiteral("Warszawa")});
        QCOMPARE(messages().messages().size(), 1);
        QCOMPARE(messages().messages().first().title, QStringLiteral("Błąd"));
        QVERIFY(AddPlaceForm->isVisible());
        QCOMPARE(AddPlaceForm->PlaceNameEdit->text(), tooLong);
        QCOMPARE(placeCount(), 0);
    }
};

QTEST_MAIN(TestPlaces)
#include "tst_places.moc"
