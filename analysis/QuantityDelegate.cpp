#include "analysis/QuantityDelegate.h"

#include "db/Numbers.h"
#include "widgets/TypingFilters.h"

#include <QLineEdit>

QWidget *QuantityDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const bool closingRow = index.row() == index.model()->rowCount() - 1;
    if (index.column() != m_column || closingRow)
        return nullptr;
    auto *editor = qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(parent, option, index));
    if (editor)
        TypingFilters::decimalKeys(editor);
    return editor;
}

void QuantityDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        return;
    // A product keeps its grams until a number replaces them; a row goes with "Usuń".
    const QString text = edit->text().trimmed();
    if (Numbers::parseAmount(text))
        model->setData(index, text, Qt::EditRole);
}
