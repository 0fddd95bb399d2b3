#pragma once
// What the component-value viewer ("Szczegóły normy", "Szczegóły produktu") shows, read
// from the database: the stored values of one norm group or one product, one row per
// component that the component choice flags for analysis. The reading uses statements of
// its own, so the opener's lists are untouched.

#include <QList>
#include <QString>

class Database;

struct ComponentDetailSubject {
    enum class Kind { Norm, Product };
    Kind kind = Kind::Product;
    QString table;       // one of the norm tables, or a product table
    int normIdent = 0;   // Norm: the group's IDENT
    QString productName; // Product: NAZ_PROD as the opener's list shows it

    static ComponentDetailSubject norm(const QString &normTable, int ident);
    static ComponentDetailSubject product(const QString &productTable, const QString &name);
};

struct ComponentDetailRow {
    QString name;
    QString unit;
    QString value; // the stored value's text; empty when there is no value or no row
};

struct ComponentDetails {
    QString title; // the norm group in words or the product's name
    QList<ComponentDetailRow> rows;
};

namespace ComponentViewer {

// The components the viewer can show, in order: 1..93, then 114..124.
const QList<int> &viewerComponents();
// The viewer's own fixed name and unit ("[mg]") of a listed component.
QString viewerName(int componentNumber);
QString viewerUnit(int componentNumber);

// Product values are read from the market-weight table of the catalogue: an edible
// table gives its market sibling. Empty for a name that is not a product table.
QString marketTableOf(const QString &productTable);

// A norm group in words, from its group, age, body mass, height and activity as stored:
// "Dieta lekka, wiek 18-60, masa ciała 70 kg, aktywność mała". Empty parts are left out;
// a body mass given as a bare number is in kilograms.
QString normGroupInWords(const QString &group, const QString &age, const QString &bodyMass, const QString &height,
                         const QString &activity);

// Reads what the viewer shows from db. Throws DbError.
ComponentDetails read(Database &db, const ComponentDetailSubject &subject);

} // namespace ComponentViewer
