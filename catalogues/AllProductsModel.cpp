/*
 * Keeps the rows of one product table as a flat vector of cells, kColumnCount per row in the order
 * of fields(). load checks the table and sort column, runs one SELECT and rebuilds the vector
 * inside a model reset; data and headerData then serve views from it. Table and sort names are
 * spliced into the statement, so only names passing isProductTable and fields() reach it.
 */
#include "catalogues/AllProductsModel.h"

#include "catalogues/ProductStorage.h"
#include "db/ComponentModel.h"
#include "db/Numbers.h"
#include "db/Database.h"

#include <array>
#include <stdexcept>

AllProductsModel::AllProductsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

const QStringList &AllProductsModel::fields()
{
    // Built once, on the first call; component columns are upper-cased to match the other field
    // names.
    static const QStringList list = [] {
        QStringList names{QStringLiteral("LP"), QStringLiteral("KOD"), QStringLiteral("NAZ_PROD")};
        for (const QString &column : ComponentModel::columns())
            names << column.toUpper();
        names << ComponentModel::kAllergenColumn;
        return names;
    }();
    return list;
}

bool AllProductsModel::isProductTable(const QString &table)
{
    for (ProductCatalogue catalogue : {ProductCatalogue::Institute, ProductCatalogue::Own})
        for (WeightKind weight : {WeightKind::Market, WeightKind::Edible})
            if (productTable(catalogue, weight) == table)
                return true;
    return false;
}

void AllProductsModel::setTitles(const QStringList &titles)
{
    m_titles = titles;
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

void AllProductsModel::load(Database &db, const QString &table, const QString &search, const QString &sortField,
                            bool ascending)
{
    // Checked before the reset begins, so a refused argument leaves the rows shown as they were.
    if (!isProductTable(table) || !fields().contains(sortField))
        throw std::invalid_argument("not a product table or column");
    beginResetModel();
    m_cells.clear();
    m_rows = 0;
    try {
        QString sql = QStringLiteral("SELECT ") + fields().join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table;
        // The typed text starts the pattern, so "%" and "_" in it stand for any text and
        // any one character ("%sok" finds every juice); quotes are plain characters.
        if (!search.isEmpty())
            sql += QStringLiteral(" WHERE UPPER(NAZ_PROD) LIKE :SZUKAJ");
        sql += QStringLiteral(" ORDER BY ") + sortField + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
        SqlQuery query = db.query();
        query.prepare(sql);
        if (!search.isEmpty())
            query.bind(QStringLiteral("SZUKAJ"), search.toUpper() + QLatin1Char('%'));
        query.exec();
        QSqlQuery &rows = query.raw();
        while (query.next()) {
            for (int column = 0; column < kColumnCount; ++column)
                m_cells.append(rows.value(column));
            ++m_rows;
        }
    } catch (...) {
        m_cells.clear();
        m_rows = 0;
        endResetModel();
        throw;
    }
    endResetModel();
}

int AllProductsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int AllProductsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant AllProductsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const bool isText = index.column() == 1 || index.column() == 2;
    if (role == Qt::TextAlignmentRole)
        return isText ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // Row 2, column 5 is cell 2 * 128 + 5 = 261.
    const QVariant &cell = m_cells.at(index.row() * kColumnCount + index.column());
    // A null value shows as an empty cell, not as 0.
    if (cell.isNull())
        return QString();
    if (isText)
        return cell.toString();
    return Numbers::formatShortest(cell.toDouble());
}

QVariant AllProductsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The tooltip holds the whole title with its unit, however narrow the column.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole) || section < 0
        || section >= kColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString title = m_titles.value(section);
    // value() yields an empty string past the end of m_titles, so a short title list falls back to
    // field names.
    return title.isEmpty() ? fields().at(section) : title;
}
