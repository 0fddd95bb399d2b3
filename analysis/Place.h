#pragma once
// An institution that analyses are made for (a row of PLACES).

#include <QString>

struct Place {
    int id = 0; // ID_PLACES; 0 for one not stored yet
    QString name;
    QString address;
    QString city;
    QString zipCode; // "dd-ddd" as the mask leaves it, blanks for empty positions

    friend bool operator==(const Place &, const Place &) = default;
};
