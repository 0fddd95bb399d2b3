#pragma once
// "Szczegóły normy" and "Szczegóły produktu", the component-value viewer: the stored values
// of one norm group or one product, one row per component that the component choice flags for
// analysis. Read-only.
//
// The opener says what to show: a norm (its table and IDENT) or a product (its table and
// name). The viewer reads through its own statements, so the opener's lists are untouched.

#include <QDialog>
#include <QPointer>
#include <QList>
#include <QString>

class Database;
class QGroupBox;
class QPushButton;
class QTableWidget;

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

class ComponentViewerDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString kNormCaption = QStringLiteral("Szczegóły normy");
    static inline const QString kProductCaption = QStringLiteral("Szczegóły produktu");

    explicit ComponentViewerDialog(Database &database, QWidget *parent = nullptr);

    // Sets the caption for the subject, fills the window and shows it modally.
    void showFor(const ComponentDetailSubject &subject);
    // Fills the group caption and the grid; a database error is shown to the user.
    void loadContents(const ComponentDetailSubject &subject);

    QGroupBox *m_subjectBox = nullptr;    // GroupBox1, titled with the norm group or product
    QTableWidget *m_valuesGrid = nullptr; // NormDetGrid
    QPushButton *m_closeButton = nullptr; // "Zamknij", ZamknijBut

private:
    Database &m_database;
};
