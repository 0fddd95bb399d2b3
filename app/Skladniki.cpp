/*
 * Defines the global Form3 pointer and an empty, titled, sized dialog.
 */
#include "app/Skladniki.h"

QPointer<TForm3> Form3;

TForm3::TForm3(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Form3"));
    resize(835, 524);
}
