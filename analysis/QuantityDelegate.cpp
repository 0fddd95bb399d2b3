#include "analysis/QuantityDelegate.h"

#include "db/Numbers.h"
#include "widgets/MessageBox.h"
#include "widgets/TypingFilters.h"

#include <QLineEdit>

namespace {

// Why typed grams cannot replace a row's; empty when they can (0 included: the row stays
// in the menu with no grams).
QString gramsProblem(const QString &typed)
{
    if (typed.isEmpty())
        return QStringLiteral("Musisz wpisać ilość produktu.");
    if (!Numbers::isDecimalText(typed) || !Numbers::parseDecimal(typed))
        return QStringLiteral("„%1” nie jest poprawną liczbą.").arg(typed);
    if (!Numbers::parseGrams(typed))
        return Numbers::gramsOutOfRange(typed);
    return QString();
}

} // namespace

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
    if (text == index.data(Qt::EditRole).toString())
        return;
    const QString problem = gramsProblem(text);
    if (problem.isEmpty())
        model->setData(index, text, Qt::EditRole);
    else
        Msg::plain(QStringLiteral("Błąd"), problem, editor->window());
}
