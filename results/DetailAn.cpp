/*
 * The product-share window of the analyses with norms, given its own object name and starting
 * size.
 */
#include "results/DetailAn.h"

QPointer<TAnSzczForm> AnSzczForm;

TAnSzczForm::TAnSzczForm(QWidget *parent) : TShareTabsForm(QStringLiteral("AnSzczForm"), QSize(826, 602), parent)
{
}
