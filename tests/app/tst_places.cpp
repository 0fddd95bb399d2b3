/*
 * Drives the institution picker and editor windows of a program started afresh for each test, as a
 * user would: typing entries, clicking buttons and answering questions through a MessageRecorder.
 * The tests check that each of the four entries is required, that an identical institution is
 * refused when added, that the postal code mask stores its dash, that edits replace the stored
 * row, and how a save behaves when another connection has changed or deleted the institution in
 * the meantime. initTestCase points the user settings at a temporary directory once. init starts
 * RunningProgram and shows placePickerDialog, and cleanup destroys the program, so each test sees
 * only its own additions.
 */
#include "ProgramStart.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "app/PlaceEditDialog.h"
#include "app/MainWindow.h"
#include "app/PlacePickerDialog.h"
#include "app/Startup.h"
#include "app/StartupWindows.h"
#include "analysis/PlaceStorage.h"
#include "db/Database.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>

namespace {
// One set of editor entries. zipDigits holds only digits, because the mask adds the dash itself
// (90123 is stored as 90-123).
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
    // Holds the settings and the program's files for the whole run.
    QTemporaryDir m_dir;
    // Created in init and destroyed in cleanup, so t() and messages() are usable only while a test
    // runs.
    std::unique_ptr<RunningProgram> m_program;

    TestDatabase &t() { return m_program->database(); }
    MessageRecorder &messages() { return m_program->messages(); }

    // Fills the open editor as the user types and presses "Zapisz".
    static void typeAndSave(const Entry &entry)
    {
        // The three plain fields are cleared by select-all and delete, as keys would do it.
        for (QLineEdit *edit : {child<QLineEdit>(placeEditDialog, "PlaceNameEdit"), child<QLineEdit>(placeEditDialog, "AddressEdit"), child<QLineEdit>(placeEditDialog, "CityEdit")}) {
            edit->selectAll();
            edit->del();
        }
        // The masked postal code field is cleared separately.
        child<QLineEdit>(placeEditDialog, "ZipCodeEdit")->clear();
        typeText(child<QLineEdit>(placeEditDialog, "PlaceNameEdit"), entry.name);
        typeText(child<QLineEdit>(placeEditDialog, "AddressEdit"), entry.address);
        // The cursor goes to the start so that typed digits fill the mask from its first position.
        child<QLineEdit>(placeEditDialog, "ZipCodeEdit")->setCursorPosition(0);
        typeText(child<QLineEdit>(placeEditDialog, "ZipCodeEdit"), entry.zipDigits);
        typeText(child<QLineEdit>(placeEditDialog, "CityEdit"), entry.city);
        child<QPushButton>(placeEditDialog, "ZapiszBut")->click();
    }

    // Opens the editor through the picker's "Dodaj" button and checks that it opened in adding
    // mode before typing.
    void add(const Entry &entry)
    {
        child<QPushButton>(placePickerDialog, "DodajBut")->click();
        QVERIFY(placeEditDialog->isVisible());
        QCOMPARE(placeEditDialog->windowTitle(), QStringLiteral("Dodaj placówkę"));
        typeAndSave(entry);
    }

    int placeCount() { return t().scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES")).toInt(); }

private slots:
    void initTestCase()
    {
        // Any QSettings the program writes land in the temporary directory rather than the user's
        // own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    void init()
    {
        // The tests expect the new program to start with no institutions; a single add, for
        // example, must leave exactly one row.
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
        QVERIFY(child<QPushButton>(placePickerDialog, "DodajBut")->isEnabled());
        QVERIFY(!child<QPushButton>(placePickerDialog, "PoprawBut")->isEnabled());
        QVERIFY(!child<QPushButton>(placePickerDialog, "ZatwierdzBut")->isEnabled());
        // With no rows, calling these handlers directly does nothing: the picker stays open and
        // the editor stays closed.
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
        // Typed digits 90123 come back as 90-123, formatted by the mask.
        QCOMPARE(stored.zipCode, QStringLiteral("90-123"));
        QCOMPARE(stored.city, first.city);

        // All four texts equal: refused, the editor stays open with the entries.
        add(first);
        QCOMPARE(messages().lastText(), QStringLiteral("Taka placówka już istnieje"));
        QCOMPARE(messages().messages().last().title, QStringLiteral("Błąd"));
        QVERIFY(placeEditDialog->isVisible());
        QCOMPARE(child<QLineEdit>(placeEditDialog, "PlaceNameEdit")->text(), first.name);
        QCOMPARE(placeCount(), 1);
        // The refused editor is closed, so the next add opens it afresh.
        child<QPushButton>(placeEditDialog, "ZamknijBut")->click();

        // One text different: accepted.
        Entry second = first;
        second.city = QStringLiteral("Łódź-Widzew");
        add(second);
        QVERIFY(!placeEditDialog->isVisible());
        QCOMPARE(placeCount(), 2);
        QCOMPARE(placePickerDialog->places().size(), 2);

        // Changing the second one into the first one's texts is accepted.
        child<QTableView>(placePickerDialog, "SelectPlaceGrid")->selectRow(1);
        const Place before = *placePickerDialog->currentPlace();
        QCOMPARE(before.city, second.city);
        child<QPushButton>(placePickerDialog, "PoprawBut")->click();
        QCOMPARE(placeEditDialog->windowTitle(), QStringLiteral("Modyfikuj placówkę"));
        QCOMPARE(placeEditDialog->editedPlaceId(), before.id);
        QCOMPARE(child<QLineEdit>(placeEditDialog, "CityEdit")->text(), second.city);
        QCOMPARE(child<QLineEdit>(placeEditDialog, "ZipCodeEdit")->displayText(), QStringLiteral("90-123"));
        child<QLineEdit>(placeEditDialog, "CityEdit")->selectAll();
        child<QLineEdit>(placeEditDialog, "CityEdit")->del();
        typeText(child<QLineEdit>(placeEditDialog, "CityEdit"), QStringLiteral("Łódź"));
        // The second institution now matches the first in all four texts, yet no refusal follows,
        // unlike when adding.
        child<QPushButton>(placeEditDialog, "ZapiszBut")->click();
        QVERIFY(!placeEditDialog->isVisible());
        t().db().rollback();
        QCOMPARE(placeCount(), 2);
        // No row keeps the old city, so the change replaced the row instead of adding one.
        QCOMPARE(t().scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES WHERE CITY = 'Łódź-Widzew'")).toInt(), 0);

        // Choosing hands over the institution of the current row.
        child<QTableView>(placePickerDialog, "SelectPlaceGrid")->selectRow(1);
        child<QPushButton>(placePickerDialog, "ZatwierdzBut")->click();
        QCOMPARE(placePickerDialog->result(), int(QDialog::Accepted));
        // After acceptance, currentPlace still reports the chosen row.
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
        // Every field is empty, yet only the name message appears, so the name is checked first.
        QTest::newRow("name checked first") << "" << "" << "" << "" << "Musisz podać nazwę placówki." << "";
        // One digit passes, and the stored code is the mask text with blanks in the unfilled
        // places.
        QTest::newRow("postal code partly filled") << "Szkoła" << "ul. Polna 1" << "0" << "Warszawa" << ""
                                                   << "0 -   ";
        // Fields of blanks count as filled, and the name is stored with its blanks.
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
            // The check messages carry no icon.
            QCOMPARE(messages().messages().last().icon, Msg::Icon::None);
            QVERIFY(placeEditDialog->isVisible());
            QCOMPARE(placeCount(), 0);
        }
    }

    // Workstations A (the windows) and B both have the institution open; B renames it and
    // saves, then A, holding the old copy, changes its town and saves. A is asked, naming the
    // institution as B stored it: "Tak" writes A's entries, "Nie" writes nothing and keeps
    // them. One deleted meanwhile is not written.
    void placeChangedByAnotherWorkstationWhileOpen_data()
    {
        QTest::addColumn<QString>("change"); // what B does
        QTest::addColumn<bool>("replace");
        QTest::newRow("renamed, Tak") << "rename" << true;
        QTest::newRow("renamed, Nie") << "rename" << false;
        QTest::newRow("deleted") << "delete" << true;
    }
    void placeChangedByAnotherWorkstationWhileOpen()
    {
        QFETCH(QString, change);
        QFETCH(bool, replace);
        add({QStringLiteral("Żłobek nr 1"), QStringLiteral("ul. Polna 1"), QStringLiteral("00950"), QStringLiteral("Warszawa")});
        QCOMPARE(placeCount(), 1);
        child<QTableView>(placePickerDialog, "SelectPlaceGrid")->selectRow(0);
        child<QPushButton>(placePickerDialog, "PoprawBut")->click();
        QCOMPARE(placeEditDialog->windowTitle(), QStringLiteral("Modyfikuj placówkę"));
        // The id of the institution open in the editor; B loads the same row.
        const int id = placeEditDialog->editedPlaceId();

        // A separate connection to the same database file plays workstation B.
        Database other; // workstation B
        other.setDatabaseName(t().path());
        if (change == QLatin1String("rename")) {
            std::optional<StoredPlace> theirs = PlaceStorage(other).load(id);
            QVERIFY(theirs);
            theirs->name = QStringLiteral("Żłobek „Maluch”");
            // B saves against the version it loaded itself, so its own save goes through and
            // leaves A's copy out of date.
            HeldVersion held = SaveSteps::held(other, PlaceStorage::catalogue(), theirs->version);
            CatalogueSaveTry tried;
            QCOMPARE(PlaceStorage(other).change(*theirs, held, tried), PlaceStorage::SaveResult::Saved);
        } else {
            other.query().exec(QStringLiteral("DELETE FROM PLACES"));
            QVERIFY(other.commit());
        }
        other.close();

        child<QLineEdit>(placeEditDialog, "CityEdit")->selectAll();
        child<QLineEdit>(placeEditDialog, "CityEdit")->del();
        typeText(child<QLineEdit>(placeEditDialog, "CityEdit"), QStringLiteral("Kraków"));
        messages().answerNext(replace ? QMessageBox::Yes : QMessageBox::No);
        child<QPushButton>(placeEditDialog, "ZapiszBut")->click();
        QCOMPARE(messages().messages().size(), 1);
        // The editor closes only after "Tak" over a rename. It stays open after "Nie" and when the
        // institution was deleted.
        QCOMPARE(placeEditDialog->isVisible(), !replace || change == QLatin1String("delete"));
        t().db().rollback();
        // LIST joins each row's name/city into one text; with one row left this is a single pair.
        const QString stored = QStringLiteral("SELECT LIST(PLACE_NAME || '/' || CITY) FROM PLACES");
        if (change == QLatin1String("delete")) {
            QCOMPARE(messages().lastText(), PlaceStorage::deletedMessage());
            QCOMPARE(placeCount(), 0);
            return;
        }
        QCOMPARE(messages().lastText(), QStringLiteral("Placówka „Żłobek „Maluch”” została w międzyczasie zmieniona "
                                                       "na innym stanowisku.\nCzy zastąpić ją swoją wersją?"));
        QCOMPARE(t().scalar(stored).toString(), replace ? QStringLiteral("Żłobek nr 1/Kraków")
                                                        : QStringLiteral("Żłobek „Maluch”/Warszawa"));
        // After "Nie" the editor keeps A's typed town.
        if (!replace)
            QCOMPARE(child<QLineEdit>(placeEditDialog, "CityEdit")->text(), QStringLiteral("Kraków"));
    }

    void refusedWriteKeepsEditorOpenWithEntries()
    {
        const QString tooLong = QStringLiteral("Żłobek 中"); // a text the database cannot hold
        add({tooLong, QStringLiteral("ul. Polna 1"), QStringLiteral("00950"), QStringLiteral("Warszawa")});
        // Exactly one message with the title "Błąd" is shown, and nothing is stored.
        QCOMPARE(messages().messages().size(), 1);
        QCOMPARE(messages().messages().first().title, QStringLiteral("Błąd"));
        QVERIFY(placeEditDialog->isVisible());
        QCOMPARE(child<QLineEdit>(placeEditDialog, "PlaceNameEdit")->text(), tooLong);
        QCOMPARE(placeCount(), 0);
    }
};

QTEST_MAIN(TestPlaces)
#include "tst_places.moc"
