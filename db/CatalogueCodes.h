#pragma once
// The one-letter codes by which stored rows name the catalogue of what they hold: a menu
// row (ANPROD.ZRODLO), a dish's ingredient (POTRAWYS.BAZA) and a recipe card's row
// (RECPROD.ZRODLO) name the institute's products, the own products or the dishes; a norm
// slot (ANNORM.BAZA) and a picked norm name the institute's or the own norm tables with the
// same two letters. Every reader and writer of these columns takes the codes from here.

#include <QString>

namespace CatalogueCodes {

inline constexpr char kInstituteLetter = 'I';
inline constexpr char kOwnLetter = 'W';
inline constexpr char kDishLetter = 'P';

// The same codes as the texts the columns hold.
inline const QString kInstitute = QStringLiteral("I");
inline const QString kOwn = QStringLiteral("W");
inline const QString kDish = QStringLiteral("P");

// A code as an SQL literal ('P'), for a statement whose text compares with a fixed code;
// only these codes are put into SQL text so.
inline QString sql(char letter)
{
    return QStringLiteral("'%1'").arg(QLatin1Char(letter));
}

} // namespace CatalogueCodes
