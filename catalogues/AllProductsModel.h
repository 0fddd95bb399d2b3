#pragma once
// The rows of the browser of all product components: LP, KOD, the name, the 124
// component values and the allergen flag of every product of one table whose name
// begins with a typed pattern, in the order of one column. Each browser keeps its own.

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Database;

class AllProductsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kFirstComponentColumn = 3;
    static constexpr int kColumnCount = 128; // LP, KOD, NAZ_PROD, 124 components, SK131

    explicit AllProductsModel(QObject *parent = nullptr);

    // The field a column shows: "LP", "KOD", "NAZ_PROD", "SK1".."SK130", "SK131".
    static const QStringList &fields();
    // The four product tables; the only names that go into the statement.
    static bool isProductTable(const QString &table);

    // Column titles, index as the columns; missing ones show the field name. Each title
    // is also its column's tooltip.
    void setTitles(const QStringList &titles);

    // Reads the products of table whose name begins with search (whatever its case; "%"
    // and "_" in it match any text and any one character; empty: all), ordered by sortField. Table and field must come from the fixed lists,
    // else std::invalid_argument. Throws DbError; the model is then empty.
    void load(Database &db, const QString &table, const QString &search, const QString &sortField, bool ascending);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The stored value of a cell.
    QVariant value(int row, int column) const { return m_cells.at(row * kColumnCount + column); }

private:
    QStringList m_titles;
    QVector<QVariant> m_cells;
    int m_rows = 0;
};
