#pragma once
// The grams column of a product grid (day grids, the recipe card's products): only the grams
// of a listed product can be typed, and only as a number from 0 to Numbers::kMaxGrams. A text
// that is not one, an empty one included, leaves the grams as they were and is told why; the
// closing empty row takes none.

#include <QStyledItemDelegate>

class QuantityDelegate : public QStyledItemDelegate {
public:
    QuantityDelegate(int quantityColumn, QObject *parent)
        : QStyledItemDelegate(parent),
          m_column(quantityColumn)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    int m_column;
};
