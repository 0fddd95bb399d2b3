/*
 * Reads and writes the institutions in PLACES. It lists them, finds one by its four texts, adds or
 * changes one through SaveSteps, and gives the id a save stores. find and change reject texts that
 * textProblem objects to before any SQL compares or writes them. The same four-text match serves
 * find, findNewest and the NameTaken check of add, so rows with equal texts count as one
 * institution. change hands SaveSteps the stored version and name, and deletedMessage and
 * changedQuestion word the outcomes when the row was removed or changed on another workstation.
 */
#include "analysis/PlaceStorage.h"

#include "db/SaveSteps.h"

#include "db/CatalogueLock.h"
#include "db/Database.h"
#include "db/NewestRows.h"
#include "db/Numbers.h"
#include "db/Schema.h"
#include "db/TextEncoding.h"

namespace {

const QString kPlaces = QStringLiteral("PLACES");
// These positional placeholders are bound in the order address, zip code, city, name, which is the
// order findNewest passes the texts.
const char kSameTexts[] = "ADDRESS = ? AND ZIP_CODE = ? AND CITY = ? AND PLACE_NAME = ?";

} // namespace

QString PlaceStorage::textProblem(const Place &place)
{
    // Each entry pairs a text with its column, its caption and a "too long" form that agrees in
    // gender with the caption; fields are checked in this order, and the first problem is
    // returned.
    const struct {
        const QString &text;
        const char *column;
        const char *caption;
        const char *tooLong;
    } fields[] = {
        {place.name, "PLACE_NAME", "Nazwa placówki", "za długa"},
        {place.address, "ADDRESS", "Adres placówki", "za długi"},
        {place.zipCode, "ZIP_CODE", "Kod pocztowy", "za długi"},
        {place.city, "CITY", "Miejscowość", "za długa"},
    };
    for (const auto &field : fields) {
        const QString caption = QString::fromUtf8(field.caption);
        const int longest = Schema::textLength(QStringLiteral("PLACES"), QLatin1String(field.column));
        // The length counted is that of the text in its stored form, compared with the column's
        // length from the schema.
        const qsizetype length = TextEncoding::stored(field.text).size();
        if (length > longest)
            return QStringLiteral("%1 jest %2: ma %3, a może mieć najwyżej %4.")
                .arg(caption, QString::fromUtf8(field.tooLong), Numbers::characters(length), QString::number(longest));
        // The length check comes first, so a text that is both too long and holds an unstorable
        // character is reported as too long.
        const QString bad = TextEncoding::firstCharOutsideWin1250(field.text);
        if (!bad.isEmpty())
            return QStringLiteral("%1 „%2” zawiera znak „%3”, którego baza danych nie może zapisać. Usuń go lub "
                                  "zastąp innym.")
                .arg(caption, field.text, bad);
    }
    return QString();
}

QList<Place> PlaceStorage::all() const
{
    SqlQuery query = m_database.query();
    query.exec(QStringLiteral("SELECT ID_PLACES, PLACE_NAME, ADDRESS, ZIP_CODE, CITY FROM PLACES "
                              "ORDER BY PLACE_NAME, ID_PLACES"));
    QList<Place> places;
    while (query.next()) {
        Place place;
        place.id = query.value(0).toInt();
        place.name = query.value(1).toString();
        place.address = query.value(2).toString();
        place.zipCode = query.value(3).toString();
        place.city = query.value(4).toString();
        places << place;
    }
    return places;
}

bool PlaceStorage::exists(const Place &place) const
{
    return find(place).has_value();
}

std::optional<int> PlaceStorage::find(const Place &place) const
{
    // The comparison would otherwise be refused by the engine in its own words.
    if (const QString problem = textProblem(place); !problem.isEmpty())
        throw DbError(problem);
    SqlQuery query = m_database.query();
    // With equal texts in several rows, the ORDER BY makes the lowest id the one returned.
    query.prepare(QStringLiteral("SELECT ID_PLACES FROM PLACES WHERE ADDRESS = :ADDRESS AND ZIP_CODE = :ZIP_CODE "
                                 "AND CITY = :CITY AND PLACE_NAME = :PLACE_NAME ORDER BY ID_PLACES"))
        .bindText(QStringLiteral("ADDRESS"), place.address)
        .bindText(QStringLiteral("ZIP_CODE"), place.zipCode)
        .bindText(QStringLiteral("CITY"), place.city)
        .bindText(QStringLiteral("PLACE_NAME"), place.name)
        .exec();
    if (!query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

int PlaceStorage::storedIdOf(const Place &place)
{
    // A positive id is taken as already stored, with no lookup.
    if (place.id > 0)
        return place.id;
    if (const std::optional<int> stored = find(place))
        return *stored;
    // The lock is taken only when no equal row is visible, so reusing an existing institution
    // never needs it.
    if (!CatalogueLock::take(m_database, kPlaces)) {
        // Another workstation has stored an institution since this save began, and this
        // transaction cannot see it: the same one is used, as it would be had it been stored
        // before.
        if (const std::optional<int> stored = findNewest(place))
            return *stored;
        throw DbError(CatalogueLock::busyMessage());
    }
    insertRow(place);
    // The row just added, seen in the same transaction.
    const std::optional<int> added = find(place);
    // A row that cannot be found right after its insert ends the save with an error naming the
    // institution.
    if (!added)
        throw DbError(QStringLiteral("Nie można zapisać placówki „%1”.").arg(place.name));
    return *added;
}

std::optional<int> PlaceStorage::findNewest(const Place &place) const
{
    // The id comes back as qint64 and is narrowed to int like the other ids here.
    const std::optional<qint64> id = NewestRows::firstInteger(
        m_database, QByteArray("SELECT ID_PLACES FROM PLACES WHERE ") + kSameTexts + " ORDER BY ID_PLACES",
        {place.address, place.zipCode, place.city, place.name});
    if (!id)
        return std::nullopt;
    return int(*id);
}

PlaceStorage::SaveResult PlaceStorage::add(const Place &place)
{
    SaveSteps::Entry entry;
    entry.check = [&](CatalogueSaveTry &) -> std::optional<SaveResult> {
        // An equal row already present ends the add with NameTaken before the write step.
        if (find(place))
            return SaveResult::NameTaken;
        return std::nullopt;
    };
    entry.write = [&] { insertRow(place); };
    return SaveSteps::add(m_database, catalogue(), entry);
}

void PlaceStorage::insertRow(const Place &place)
{
    m_database.query()
        .prepare(QStringLiteral("INSERT INTO PLACES (PLACE_NAME, ADDRESS, CITY, ZIP_CODE) "
                                "VALUES (:PLACE_NAME, :ADDRESS, :CITY, :ZIP_CODE)"))
        .bindText(QStringLiteral("PLACE_NAME"), place.name)
        .bindText(QStringLiteral("ADDRESS"), place.address)
        .bindText(QStringLiteral("CITY"), place.city)
        .bindText(QStringLiteral("ZIP_CODE"), place.zipCode)
        .exec();
}

std::optional<StoredPlace> PlaceStorage::load(int id) const
{
    SqlQuery query = m_database.query();
    // RDB$RECORD_VERSION, the Firebird record version, goes into version so that SaveSteps can
    // compare it with the held one.
    query.prepare(QStringLiteral("SELECT PLACE_NAME, ADDRESS, ZIP_CODE, CITY, RDB$RECORD_VERSION FROM PLACES "
                                 "WHERE ID_PLACES = :ID"))
        .bind(QStringLiteral("ID"), id)
        .exec();
    if (!query.next())
        return std::nullopt;
    StoredPlace place;
    place.id = id;
    place.name = query.value(0).toString();
    place.address = query.value(1).toString();
    place.zipCode = query.value(2).toString();
    place.city = query.value(3).toString();
    place.version = query.value(4).toLongLong();
    return place;
}

const SavedCatalogue &PlaceStorage::catalogue()
{
    // Built on the first call and shared by add and change.
    static const SavedCatalogue places{{kPlaces}, {kPlaces}};
    return places;
}

PlaceStorage::SaveResult PlaceStorage::change(const Place &place, HeldVersion &held, CatalogueSaveTry &tried)
{
    // The texts are checked before any save step, so an unstorable text throws before SaveSteps
    // runs.
    if (const QString problem = textProblem(place); !problem.isEmpty())
        throw DbError(problem);
    SaveSteps::Entry entry;
    entry.stored = [&]() -> std::optional<SaveSteps::StoredEntry> {
        // Gives the row's current version and name, or nothing when no row has this id.
        if (const std::optional<StoredPlace> stored = load(place.id))
            return SaveSteps::StoredEntry{stored->version, stored->name};
        return std::nullopt;
    };
    entry.write = [&] {
        m_database.query()
            .prepare(QStringLiteral("UPDATE PLACES SET PLACE_NAME = :PLACE_NAME, ADDRESS = :ADDRESS, CITY = :CITY, "
                                    "ZIP_CODE = :ZIP_CODE WHERE ID_PLACES = :ID"))
            .bindText(QStringLiteral("PLACE_NAME"), place.name)
            .bindText(QStringLiteral("ADDRESS"), place.address)
            .bindText(QStringLiteral("CITY"), place.city)
            .bindText(QStringLiteral("ZIP_CODE"), place.zipCode)
            .bind(QStringLiteral("ID"), place.id)
            .exec();
    };
    return SaveSteps::change(m_database, catalogue(), held, tried, entry);
}

QString PlaceStorage::deletedMessage()
{
    return QStringLiteral("Placówka została w międzyczasie usunięta na innym stanowisku. Nic nie zostało zapisane.");
}

QString PlaceStorage::changedQuestion(const QString &storedName)
{
    return QStringLiteral("Placówka „%1” została w międzyczasie zmieniona na innym stanowisku.\n"
                          "Czy zastąpić ją swoją wersją?")
        .arg(storedName.trimmed());
}
