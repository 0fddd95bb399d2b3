// Two workstations on one database, each with a connection of its own: a save does not
// replace, without asking, a document that the other workstation has saved since this one
// opened it, and a save that meets the other workstation's save in progress says so in
// Polish, waits for nothing and leaves the stored document whole.

#include "AnalysisFixtures.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "analysis/AnalysisStorage.h"
#include "recipes/RecipeStorage.h"
#include "analysis/WithoutNormsAnalysisWindow.h"
#include "analysis/WithoutNormsStorage.h"
#include "app/DocumentSave.h"
#include "app/WithoutNormsDocuments.h"

#include <QTableWidget>
#include <QTest>
#include <memory>

namespace {

const QString kNumber = QStringLiteral("W/1");
const QString kBusy =
    QStringLiteral("Inne stanowisko zapisuje w tej chwili ten sam dokument. Spróbuj zapisać ponownie za chwilę.");
const QString kAnalysisChanged =
    QStringLiteral("Analiza została w międzyczasie zmieniona na innym stanowisku.\nCzy zastąpić ją swoją wersją?");
const QString kRecipeChanged =
    QStringLiteral("Receptura została w międzyczasie zmieniona na innym stanowisku.\nCzy zastąpić ją swoją wersją?");
const QString kRecipeExists = QStringLiteral("Wpis o tym numerze już istnieje.\nCzy chcesz go nadpisać?");

enum class Result { Saved, Refused, Declined, Failed };

Result resultOf(DocumentReplace::Outcome result)
{
    switch (result) {
    case DocumentReplace::Outcome::Saved:
        return Result::Saved;
    case DocumentReplace::Outcome::Refused:
        return Result::Refused;
    case DocumentReplace::Outcome::Declined:
        return Result::Declined;
    case DocumentReplace::Outcome::Failed:
    case DocumentReplace::Outcome::NeedsConfirmation: // DocumentSave::run never returns it
        break;
    }
    return Result::Failed;
}

// One workstation's copy of the document kNumber of one kind, worked through its storage
// class as the document windows do. A mark (a whole number) stands for the user's entries:
// the grams of the first product of an analysis, the title of a card.
class Workstation {
public:
    explicit Workstation(Database &db)
        : m_db(db)
    {
    }
    virtual ~Workstation() = default;

    Database &db() { return m_db; }

    // A new document, not stored yet.
    virtual void create(int placeId) = 0;
    // The stored document, opened.
    virtual bool open() = 0;
    virtual void type(const QString &mark) = 0;
    virtual QString typed() const = 0;
    virtual Result save() = 0;
    // This workstation's save caught in the middle: the stored rows deleted and the new
    // ones (a header and one product carrying mark) written, not committed.
    virtual void writeWithoutCommit(const QString &mark) = 0;
    // The question asked when the other workstation saved meanwhile.
    virtual QString changedQuestion() const = 0;

    // The mark of the stored document and how many header and product rows it has, as
    // the newest committed data says.
    virtual QString storedMark(Database &reader) const = 0;
    virtual QList<int> storedRowCounts(Database &reader) const = 0;

protected:
    static QVariant scalar(Database &reader, const char *sql)
    {
        reader.rollback(); // a fresh snapshot
        SqlQuery query = reader.query();
        query.prepare(QString::fromLatin1(sql)).bind(QStringLiteral("N"), kNumber).exec();
        return query.scalar();
    }
    static QString markOfAnalysis(Database &reader)
    {
        const QVariant grams = scalar(reader, "SELECT FIRST 1 QUANTITY FROM ANPROD WHERE AN_NO = :N ORDER BY DAY_NO, LP");
        return grams.isNull() ? QString() : QString::number(grams.toInt());
    }
    static QList<int> analysisRowCounts(Database &reader)
    {
        return {scalar(reader, "SELECT COUNT(*) FROM ANALYSIS WHERE AN_NUMBER = :N").toInt(),
                scalar(reader, "SELECT COUNT(*) FROM ANPROD WHERE AN_NO = :N").toInt()};
    }
    void writeAnalysisWithoutCommit(const QString &mark, const QString &kindText)
    {
        m_db.ensureTransaction();
        AnalysisStorage::deleteRows(m_db, kNumber);
        m_db.query()
            .prepare(QStringLiteral("INSERT INTO ANALYSIS (AN_NUMBER, PLACE_ID, FROMD, TOD, RODZAJ, KIND_MENU) "
                                    "VALUES (:N, (SELECT MAX(ID_PLACES) FROM PLACES), '2024/03/04', '2024/03/13', "
                                    ":KIND, :KIND)"))
            .bind(QStringLiteral("N"), kNumber)
            .bind(QStringLiteral("KIND"), kindText)
            .exec();
        m_db.query()
            .prepare(QStringLiteral("INSERT INTO ANPROD (AN_NO, PRODUCT, QUANTITY, DAY_NO, ZRODLO, POS, LP) "
                                    "VALUES (:N, 'Mleko', :Q, 1, 'I', 'S1', 1)"))
            .bind(QStringLiteral("N"), kNumber)
            .bind(QStringLiteral("Q"), mark.toInt())
            .exec();
    }

    Database &m_db;
};

// An analysis of either kind: both are opened, typed into and saved alike through their storage.
template <typename Model, typename Storage>
class AnalysisWorkstation : public Workstation {
public:
    using Workstation::Workstation;
    bool open() override
    {
        const std::optional<Model> model = Storage(m_db).load(kNumber);
        if (model)
            m_model = *model;
        return model.has_value();
    }
    void type(const QString &mark) override { m_model.products[0][0].quantity = mark; }
    QString typed() const override { return m_model.products[0][0].quantity; }
    Result save() override
    {
        Storage storage(m_db);
        const Result result = resultOf(DocumentSave::run(storage, nullptr, m_model));
        if (result == Result::Saved) {
            m_model.loadedNumber = m_model.number;
            m_model.loadedVersion = storage.savedVersion();
        }
        return result;
    }
    QString changedQuestion() const override { return kAnalysisChanged; }
    QString storedMark(Database &reader) const override { return markOfAnalysis(reader); }
    QList<int> storedRowCounts(Database &reader) const override { return analysisRowCounts(reader); }

protected:
    Model m_model;
};

class WithNormsWorkstation : public AnalysisWorkstation<AnalysisModel, AnalysisStorage> {
public:
    using AnalysisWorkstation::AnalysisWorkstation;
    void create(int placeId) override { m_model = AnalysisFixtures::sample(1, kNumber, placeId); }
    void writeWithoutCommit(const QString &mark) override
    {
        writeAnalysisWithoutCommit(mark, QStringLiteral("Dla osób zdrowych"));
    }
};

class WithoutNormsWorkstation : public AnalysisWorkstation<WithoutNormsModel, WithoutNormsStorage> {
public:
    using AnalysisWorkstation::AnalysisWorkstation;
    void create(int placeId) override
    {
        m_model = AnalysisFixtures::withoutNormsSample(kNumber, placeId);
        m_model.dayPeople[2].clear();
        m_model.products[0] = {{QStringLiteral("Mleko"), QStringLiteral("250"), QStringLiteral("S1"), QStringLiteral("I")},
                               {QStringLiteral("Chleb"), QStringLiteral("100"), QStringLiteral("S1"), QStringLiteral("W")}};
        m_model.products[2].clear();
    }
    void writeWithoutCommit(const QString &mark) override
    {
        writeAnalysisWithoutCommit(mark, WithoutNormsModel::kKindText);
    }
};

// As the recipe window's documents do: the version held counts for the card of the number
// it was opened or saved under.
class RecipeWorkstation : public Workstation {
public:
    using Workstation::Workstation;
    void create(int) override
    {
        m_card = RecipeCard();
        m_card.number = kNumber;
        m_card.title = QStringLiteral("1");
        m_card.date = QDate(2024, 3, 5);
        m_card.products = {{QStringLiteral("Marchew"), QStringLiteral("40"), QStringLiteral("I")},
                           {QStringLiteral("Ziemniaki"), QStringLiteral("12,5"), QStringLiteral("W")}};
        m_storedNumber.clear();
        m_version = 0;
    }
    bool open() override
    {
        RecipeStorage storage(m_db);
        const std::optional<RecipeCard> card = storage.load(kNumber);
        if (!card)
            return false;
        m_card = *card;
        m_storedNumber = kNumber;
        m_version = storage.version();
        return true;
    }
    void type(const QString &mark) override { m_card.title = mark; }
    QString typed() const override { return m_card.title; }
    Result save() override
    {
        RecipeStorage storage(m_db);
        const Result result =
            resultOf(DocumentSave::run(storage, nullptr, m_card, m_storedNumber == m_card.number ? m_version : 0));
        if (result == Result::Saved) {
            m_storedNumber = m_card.number;
            m_version = storage.version();
        }
        return result;
    }
    void writeWithoutCommit(const QString &mark) override
    {
        m_db.ensureTransaction();
        RecipeStorage::deleteRows(m_db, kNumber);
        m_db.query()
            .prepare(QStringLiteral("INSERT INTO RECEPTURY (NUMER, TYTUL, DATA, RODZPROD) VALUES (:N, :T, '2024/03/05', 1)"))
            .bind(QStringLiteral("N"), kNumber)
            .bind(QStringLiteral("T"), mark)
            .exec();
        m_db.query()
            .prepare(QStringLiteral("INSERT INTO RECPROD (NUMER, PRODUKT, WAGA, ZRODLO, LP) VALUES (:N, 'Marchew', 40, 'I', 1)"))
            .bind(QStringLiteral("N"), kNumber)
            .exec();
    }
    QString changedQuestion() const override { return kRecipeChanged; }
    QString storedMark(Database &reader) const override
    {
        return scalar(reader, "SELECT TYTUL FROM RECEPTURY WHERE NUMER = :N").toString();
    }
    QList<int> storedRowCounts(Database &reader) const override
    {
        return {scalar(reader, "SELECT COUNT(*) FROM RECEPTURY WHERE NUMER = :N").toInt(),
                scalar(reader, "SELECT COUNT(*) FROM RECPROD WHERE NUMER = :N").toInt()};
    }

private:
    RecipeCard m_card;
    QString m_storedNumber;
    qint64 m_version = 0;
};

std::unique_ptr<Workstation> workstation(const QString &kind, Database &db)
{
    if (kind == QLatin1String("with norms"))
        return std::make_unique<WithNormsWorkstation>(db);
    if (kind == QLatin1String("without norms"))
        return std::make_unique<WithoutNormsWorkstation>(db);
    return std::make_unique<RecipeWorkstation>(db);
}

// Records every message box and answers it: Tak to the recipe's "already stored" question,
// which every save of a stored card asks, otherwise the queued answers, then the box's
// default button.
class Desk {
public:
    Desk()
    {
        Msg::setHandler([this](const Msg::Request &request) {
            m_messages << request;
            if (request.text == kRecipeExists)
                return QMessageBox::Yes;
            if (!m_answers.isEmpty())
                return m_answers.takeFirst();
            return request.defaultButton != QMessageBox::NoButton ? request.defaultButton : QMessageBox::Ok;
        });
    }
    ~Desk() { Msg::setHandler({}); }

    void answerNext(QMessageBox::StandardButton answer) { m_answers << answer; }
    void clear() { m_messages.clear(); }
    const QList<Msg::Request> &messages() const { return m_messages; }
    QString lastText() const { return m_messages.isEmpty() ? QString() : m_messages.last().text; }
    // The texts shown, apart from the recipe's "already stored" question.
    QStringList shown() const
    {
        QStringList texts;
        for (const Msg::Request &request : m_messages)
            if (request.text != kRecipeExists)
                texts << request.text;
        return texts;
    }

private:
    QList<Msg::Request> m_messages;
    QList<QMessageBox::StandardButton> m_answers;
};

// Two workstations on one fresh database, the document stored once with mark "1".
struct TwoWorkstations {
    explicit TwoWorkstations(const QString &kind)
    {
        second.setDatabaseName(database.path());
        observer.setDatabaseName(database.path());
        const int placeId = AnalysisFixtures::insertPlace(
            database.db(), Place{0, QStringLiteral("Przedszkole nr 5"), QStringLiteral("ul. Łąkowa 3"),
                                 QStringLiteral("Kraków"), QStringLiteral("30-001")});
        AnalysisFixtures::insertNorms(database.db());
        a = workstation(kind, database.db());
        b = workstation(kind, second);
        a->create(placeId);
        a->type(QStringLiteral("1"));
        const MessageRecorder messages;
        stored = a->save() == Result::Saved && messages.messages().isEmpty();
        if (!stored)
            qWarning() << messages.lastText();
    }
    TestDatabase database;
    Database second;   // workstation B
    Database observer; // reads what is stored
    std::unique_ptr<Workstation> a;
    std::unique_ptr<Workstation> b;
    bool stored = false;
};

void addKinds()
{
    QTest::addColumn<QString>("kind");
}

} // namespace

class TestSaveCollisions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    }

    void otherWorkstationSavedMeanwhile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("replace");
        for (const char *kind : {"with norms", "without norms", "recipe card"}) {
            QTest::addRow("%s, Nie", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s, Tak", kind) << QString::fromLatin1(kind) << true;
        }
    }
    void otherWorkstationSavedMeanwhile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, replace);
        TwoWorkstations stations(kind);
        QVERIFY(stations.stored);
        Workstation &a = *stations.a;
        Workstation &b = *stations.b;
        Desk messages;

        QVERIFY(a.open());
        QVERIFY(b.open());
        b.type(QStringLiteral("2"));
        QCOMPARE(b.save(), Result::Saved);
        QCOMPARE(messages.shown(), QStringList());

        a.type(QStringLiteral("3"));
        messages.answerNext(replace ? QMessageBox::Yes : QMessageBox::No);
        QCOMPARE(a.save(), replace ? Result::Saved : Result::Declined);
        QCOMPARE(messages.shown(), QStringList{a.changedQuestion()});
        QCOMPARE(messages.messages().last().title, QStringLiteral("Uwaga"));
        QCOMPARE(messages.messages().last().defaultButton, QMessageBox::No);
        QCOMPARE(a.storedMark(stations.observer), replace ? QStringLiteral("3") : QStringLiteral("2"));
        QCOMPARE(a.typed(), QStringLiteral("3"));

        // Asked again while the other's version stays; once replaced, the next save asks
        // nothing, and the other workstation is asked in its turn.
        messages.clear();
        messages.answerNext(QMessageBox::No);
        QCOMPARE(a.save(), replace ? Result::Saved : Result::Declined);
        QCOMPARE(messages.shown(), replace ? QStringList() : QStringList{a.changedQuestion()});
        messages.clear();
        messages.answerNext(QMessageBox::No);
        b.type(QStringLiteral("4"));
        QCOMPARE(b.save(), replace ? Result::Declined : Result::Saved);
        QCOMPARE(messages.shown(), replace ? QStringList{b.changedQuestion()} : QStringList());
    }

    void nobodyElseSaved_data()
    {
        addKinds();
        for (const char *kind : {"with norms", "without norms", "recipe card"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void nobodyElseSaved()
    {
        QFETCH(QString, kind);
        TwoWorkstations stations(kind);
        QVERIFY(stations.stored);
        Workstation &a = *stations.a;
        Workstation &b = *stations.b;
        Desk messages;

        // Opened by both, saved by one twice, by the other after it opened that version.
        QVERIFY(a.open());
        QVERIFY(b.open());
        a.type(QStringLiteral("5"));
        QCOMPARE(a.save(), Result::Saved);
        a.type(QStringLiteral("6"));
        QCOMPARE(a.save(), Result::Saved);
        QCOMPARE(messages.shown(), QStringList());
        QVERIFY(b.open());
        b.type(QStringLiteral("7"));
        QCOMPARE(b.save(), Result::Saved);
        QCOMPARE(messages.shown(), QStringList());
        QCOMPARE(a.storedMark(stations.observer), QStringLiteral("7"));
    }

    // A document the other workstation deleted is stored anew without a question: nobody's
    // work is replaced.
    void deletedMeanwhileIsStoredAnew_data()
    {
        nobodyElseSaved_data();
    }
    void deletedMeanwhileIsStoredAnew()
    {
        QFETCH(QString, kind);
        TwoWorkstations stations(kind);
        QVERIFY(stations.stored);
        Desk messages;
        QVERIFY(stations.a->open());
        if (kind == QLatin1String("recipe card"))
            RecipeStorage::deleteRows(stations.second, kNumber);
        else
            AnalysisStorage::deleteRows(stations.second, kNumber);
        QVERIFY(stations.second.commit());

        stations.a->type(QStringLiteral("8"));
        QCOMPARE(stations.a->save(), Result::Saved);
        QCOMPARE(messages.messages().size(), 0);
        QCOMPARE(stations.a->storedMark(stations.observer), QStringLiteral("8"));
    }

    void sameDocumentSavedAtOnce_data()
    {
        nobodyElseSaved_data();
    }
    void sameDocumentSavedAtOnce()
    {
        QFETCH(QString, kind);
        TwoWorkstations stations(kind);
        QVERIFY(stations.stored);
        Workstation &a = *stations.a;
        Workstation &b = *stations.b;
        Desk messages;
        QVERIFY(a.open());
        QVERIFY(b.open());

        // B is in the middle of its save; A's save neither waits for it nor replaces it.
        b.writeWithoutCommit(QStringLiteral("9"));
        a.type(QStringLiteral("10"));
        QCOMPARE(a.save(), Result::Failed);
        QCOMPARE(messages.lastText(), kBusy);
        QCOMPARE(a.typed(), QStringLiteral("10"));
        QCOMPARE(a.storedMark(stations.observer), QStringLiteral("1"));

        // B's save ends: its version is stored whole.
        QVERIFY(stations.second.commit());
        QCOMPARE(a.storedMark(stations.observer), QStringLiteral("9"));
        QCOMPARE(a.storedRowCounts(stations.observer), (QList<int>{1, 1}));

        // Saved again, A is told that B's version came meanwhile.
        messages.clear();
        messages.answerNext(QMessageBox::No);
        QCOMPARE(a.save(), Result::Declined);
        QCOMPARE(messages.shown(), QStringList{a.changedQuestion()});
    }

    // A statement that meets another workstation's committed change of the same rows, later
    // than its own transaction began, says so in Polish.
    void conflictingStatementSaysSoInPolish()
    {
        TestDatabase t;
        Database other;
        other.setDatabaseName(t.path());
        t.exec(QStringLiteral("INSERT INTO RECEPTURY (NUMER, TYTUL) VALUES ('K/1', 'Zupa')"));
        QVERIFY(t.db().commit());
        t.scalar(QStringLiteral("SELECT COUNT(*) FROM RECEPTURY")); // this transaction began before the other's change
        other.query().exec(QStringLiteral("UPDATE RECEPTURY SET TYTUL = 'Krem' WHERE NUMER = 'K/1'"));
        QVERIFY(other.commit());
        try {
            t.exec(QStringLiteral("DELETE FROM RECEPTURY WHERE NUMER = 'K/1'"));
            QFAIL("the conflicting delete ran");
        } catch (const DbError &e) {
            QCOMPARE(e.fullText(), DbError::changedMeanwhileMessage());
        }
        t.db().rollback();
        QCOMPARE(t.scalar(QStringLiteral("SELECT TYTUL FROM RECEPTURY WHERE NUMER = 'K/1'")).toString(),
                 QStringLiteral("Krem"));
        other.close();
    }

    // The window of an analysis without norms, saved with its "Zapisz" after the other
    // workstation saved it: Nie keeps the window with the user's entries and its changes
    // unsaved, Tak stores them; the other's save in progress is reported in Polish.
    void windowSaveAsksAndKeepsTheEntries()
    {
        TwoWorkstations stations(QStringLiteral("without norms"));
        QVERIFY(stations.stored);
        MessageRecorder messages;
        WithoutNormsDocuments documents(stations.database.db(), nullptr);
        WithoutNormsAnalysisWindow *window = documents.load(kNumber);
        QVERIFY(window);
        AnalysisFixtures::insertCatalogueNames(stations.database.db(), window->toModel().products);
        QVERIFY(stations.b->open());
        stations.b->type(QStringLiteral("2"));
        QCOMPARE(stations.b->save(), Result::Saved);

        QTableWidget *grid = window->dayGrid(1);
        grid->item(0, 1)->setText(QStringLiteral("3"));
        messages.answerNext(QMessageBox::No);
        click(window, QStringLiteral("ZapiszBut"));
        QCOMPARE(messages.lastText(), kAnalysisChanged);
        QCOMPARE(stations.b->storedMark(stations.observer), QStringLiteral("2"));
        QCOMPARE(documents.window(), window);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("3"));
        QVERIFY(documents.isModified());

        // The other workstation is saving again: told so, nothing changes.
        stations.b->writeWithoutCommit(QStringLiteral("4"));
        messages.clear();
        click(window, QStringLiteral("ZapiszBut"));
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), kBusy);
        QVERIFY(documents.isModified());
        stations.second.rollback();

        messages.clear();
        messages.answerNext(QMessageBox::Yes);
        click(window, QStringLiteral("ZapiszBut"));
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), kAnalysisChanged);
        QCOMPARE(stations.b->storedMark(stations.observer), QStringLiteral("3"));
        QVERIFY(!documents.isModified());

        // Its own save is no change by another.
        messages.clear();
        grid->item(0, 1)->setText(QStringLiteral("5"));
        click(window, QStringLiteral("ZapiszBut"));
        QCOMPARE(messages.messages().size(), 0);
        QCOMPARE(stations.b->storedMark(stations.observer), QStringLiteral("5"));
        documents.close();
    }
};

QTEST_MAIN(TestSaveCollisions)
#include "tst_savecollisions.moc"
