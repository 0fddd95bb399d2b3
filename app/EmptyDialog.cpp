/*
 * Builds the empty "Form3" dialog: object name, title and starting size.
 */
#include "app/EmptyDialog.h"

EmptyDialog::EmptyDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Form3"));
    resize(835, 524);
}
