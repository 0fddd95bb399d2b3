/*
 * Defines the global window pointer and gives the base form its name and starting size.
 */
#include "results/UDetailAnSz.h"

QPointer<TDetailAnSz> DetailAnSz;

TDetailAnSz::TDetailAnSz(QWidget *parent) : TShareTabsForm(QStringLiteral("DetailAnSz"), QSize(786, 550), parent)
{
}
