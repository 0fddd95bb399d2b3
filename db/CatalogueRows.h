#pragma once
// Rows of a document or a dish as they name what a catalogue holds, and the question a
// save asks about those whose catalogue no longer holds their name. A "Tak" holds for
// exactly the rows it was asked about: each row is named with its catalogue, so a namesake
// in another catalogue is a row of its own, asked about when it goes missing.

#include <QList>
#include <QString>
#include <QStringList>

// A row as it names a product or a dish: the name, and the code of the catalogue it is
// looked for in (CatalogueCodes: institute, own products, dishes).
struct CatalogueRow {
    QString name;
    QString source;

    // The same catalogue and the same name, blanks around it not counted (the database
    // does not count the blanks at a name's end either).
    bool sameAs(const CatalogueRow &other) const
    {
        return source == other.source && name.trimmed() == other.name.trimmed();
    }
};

namespace CatalogueRows {

// What of found the user has not agreed to store (no row of agreed is the same), in
// found's order.
QList<CatalogueRow> notAgreed(const QList<CatalogueRow> &found, const QList<CatalogueRow> &agreed);

// What a save asks before it writes rows whose catalogue lacks their names: each named
// with its catalogue, the first ones and how many more, so the question fits the screen.
// Empty without rows.
QString missingQuestion(const QList<CatalogueRow> &missing);

// The catalogue a code names, as a row's name is followed in a list ("produkt IŻŻ",
// "produkt własny", "potrawa").
QString catalogueLabel(const QString &source);

// How many names a question or report lists before "i jeszcze N".
inline constexpr int kListedNames = 15;

// The names, one a line, the first kListedNames of them and then "i jeszcze N".
QString listed(const QStringList &names);

} // namespace CatalogueRows
