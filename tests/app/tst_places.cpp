#include "ProgramStart.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "app/PlaceEditDialog.h"
#include "app/MainWindow.h"
#include "app/PlacePickerDialog.h"
#include "app/Startup.h"
#include "app/StartupWindows.h"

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
        for (QLineEdit *edit : {placeEditDialog->m_placeNameEdit, placeEditDialog->m_addressEdit, placeEditDialog->m_cityEdit}) {
            edit->selectAll();
            edit->del();
        }
        placeEditDialog->m_zipCodeEdit->clear();
        typeText(placeEditDialog->m_placeNameEdit, entry.name);
        typeText(placeEditDialog->m_addressEdit, entry.address);
        placeEditDialog->m_zipCodeEdit->setCursorPosition(0);
        typeText(placeEditDialog->m_zipCodeEdit, entry.zipDigits);
        typeText(placeEditDialog->m_cityEdit, entry.city);
        placeEditDialog->m_saveButton->click();
    }

    void add(const Entry &entry)
    {
        placePickerDialog->m_addButton->click();
        QVERIFY(placeEditDialog->isVisible());
        QCOMPARE(placeEditDialog->windowTitle(), QStringLiteral("Dodaj placówkę"));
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
        placePickerDialog->show();
    }

    void cleanup()
    {
        m_program.reset();
    }

    void emptyListOffersOnlyAdding()
    {
        QCOMPARE(placePickerDialog->places().size(), 0);
        QVERIFY(placePickerDialog->m_addButton->isEnabled());
        QVERIFY(!placePickerDialog->m_editButton->isEnabled());
        QVERIFY(!placePickerDialog->m_confirmButton->isEnabled());
        placePickerDialog->onPlaceDoubleClicked();
        placePickerDialog->onEditClicked();
        QVERIFY(placePickerDialog->isVisible());
        QVERIFY(!placeEditDialog->isVisible());
    }

    void addedRefusedWhenIdenticalChangedAndChosen()
    {
        const Entry first{QStringLiteral("Przedszkole nr 5 „Słoneczko” im. O'Neilla"), QStringLiteral("ul. Źródlana 3"),
                          QStringLiteral("90123"), QStringLiteral("Łódź")};
        add(first);
        QVERIFY(!placeEditDialog->isVisible());
        QVERIFY(messages().messages().isEmpty());
        t().db().rollback(); // stored means committed
        QCOMPARE(placePickerDialog->places().size(), 1);
        const Place stored = placePickerDialog->places().first();
        QVERIFY(stored.id > 0);
        QCOMPARE(stored.name, first.name);
        QCOMPARE(stored.address, first.address);
        QCOMPARE(stored.zipCode, QStringLiteral("90-123"));
        QCOMPARE(stored.city, first.city);

        // All four texts equal: refused, the editor stays open with the entries.
        add(first);
        QCOMPARE(messages().lastText(), QStringLiteral("Taka placówka już istnieje"));
        QCOMPARE(messages().messages().last().title, QStringLiteral("Błąd"));
        QVERIFY(placeEditDialog->isVisible());
        QCOMPARE(placeEditDialog->m_placeNameEdit->text(), first.name);
        QCOMPARE(placeCount(), 1);
        placeEditDialog->m_closeButton->click();

        // One text different: accepted.
        Entry second = first;
        second.city = QStringLiteral("Łódź-Widzew");
        add(second);
        QVERIFY(!placeEditDialog->isVisible());
        QCOMPARE(placeCount(), 2);
        QCOMPARE(placePickerDialog->places().size(), 2);

        // Changing the second one into the first one's texts is accepted.
        placePickerDialog->m_placesGrid->selectRow(1);
        const Place before = *placePickerDialog->currentPlace();
        QCOMPARE(before.city, second.city);
        placePickerDialog->m_editButton->click();
        QCOMPARE(placeEditDialog->windowTitle(), QStringLiteral("Modyfikuj placówkę"));
        QCOMPARE(placeEditDialog->editedPlaceId(), before.id);
        QCOMPARE(placeEditDialog->m_cityEdit->text(), second.city);
        QCOMPARE(placeEditDialog->m_zipCodeEdit->displayText(), QStringLiteral("90-123"));
        placeEditDialog->m_cityEdit->selectAll();
        placeEditDialog->m_cityEdit->del();
        typeText(placeEditDialog->m_cityEdit, QStringLiteral("Łódź"));
        placeEditDialog->m_saveButton->click();
        QVERIFY(!placeEditDialog->isVisible());
        t().db().rollback();
        QCOMPARE(placeCount(), 2);
        QCOMPARE(t().scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES WHERE CITY = 'Łódź-Widzew'")).toInt(), 0);

        // Choosing hands over the institution of the current row.
        placePickerDialog->m_placesGrid->selectRow(1);
        placePickerDialog->m_confirmButton->click();
        QCOMPARE(placePickerDialog->result(), int(QDialog::Accepted));
        const std::optional<Place> chosen = placePickerDialog->currentPlace();
        QVERIFY(chosen);
        QCOMPARE(chosen->id, placePickerDialog->places().at(1).id);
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
            QVERIFY(!placeEditDialog->isVisible());
            QCOMPARE(placeCount(), 1);
            QCOMPARE(t().scalar(QStringLiteral("SELECT ZIP_CODE FROM PLACES")).toString(), storedZip);
            QCOMPARE(t().scalar(QStringLiteral("SELECT PLACE_NAME FROM PLACES")).toString(), name);
        } else {
            QCOMPARE(messages().messages().size(), 1);
            QCOMPARE(messages().lastText(), message);
            QCOMPARE(messages().messages().last().icon, Msg::Icon::None);
            QVERIFY(placeEditDialog->isVisible());
            QCOMPARE(placeCount(), 0);
        }
    }

    void refusedWriteKeepsEditorOpenWithEntries()
    {
        const QString tooLong = QStringLiteral("Żłobek 中"); // a text the database cannot hold
        add({tooLong, QStringLiteral("ul. Polna 1"), QStringLiteral("00950"), QStringLiteral("Warszawa")});
        QCOMPARE(messages().messages().size(), 1);
        QCOMPARE(messages().messages().first().title, QStringLiteral("Błąd"));
        QVERIFY(placeEditDialog->isVisible());
        QCOMPARE(placeEditDialog->m_placeNameEdit->text(), tooLong);
        QCOMPARE(placeCount(), 0);
    }
};

QTEST_MAIN(TestPlaces)
#include "tst_places.moc"
