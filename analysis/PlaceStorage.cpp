#include "analysis/PlaceStorage.h"

#include "db/Database.h"

QList<Place> PlaceStorage::all() const
{
    SqlQuery query = m_db.query();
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
    SqlQuery query = m_db.query();
    query.prepare(QStringLiteral("SELECT ID_PLACES FROM PLACES WHERE ADDRESS = :ADDRESS AND ZIP_CODE = :ZIP_CODE "
                                 "AND CITY = :CITY AND PLACE_NAME = :PLACE_NAME"))
        .bindText(QStringLiteral("ADDRESS"), place.address)
        .bindText(QStringLiteral("ZIP_CODE"), place.zipCode)
        .bindText(QStringLiteral("CITY"), place.city)
        .bindText(QStringLiteral("PLACE_NAME"), place.name)
        .exec();
    return query.next();
}

void PlaceStorage::insert(const Place &place)
{
    m_db.query()
        .prepare(QStringLiteral("INSERT INTO PLACES (PLACE_NAME, ADDRESS, CITY, ZIP_CODE) "
                                "VALUES (:PLACE_NAME, :ADDRESS, :CITY, :ZIP_CODE)"))
        .bindText(QStringLiteral("PLACE_NAME"), place.name)
        .bindText(QStringLiteral("ADDRESS"), place.address)
        .bindText(QStringLiteral("CITY"), place.city)
        .bindText(QStringLiteral("ZIP_CODE"), place.zipCode)
        .exec();
}

void PlaceStorage::update(const Place &place)
{
    m_db.query()
        .prepare(QStringLiteral("UPDATE PLACES SET PLACE_NAME = :PLACE_NAME, ADDRESS = :ADDRESS, CITY = :CITY, "
                                "ZIP_CODE = :ZIP_CODE WHERE ID_PLACES = :ID"))
        .bindText(QStringLiteral("PLACE_NAME"), place.name)
        .bindText(QStringLiteral("ADDRESS"), place.address)
        .bindText(QStringLiteral("CITY"), place.city)
        .bindText(QStringLiteral("ZIP_CODE"), place.zipCode)
        .bind(QStringLiteral("ID"), place.id)
        .exec();
}
