/*
 * Creates the catalogue dialog before the editor dialog under one parent, and deletes them in
 * reverse order, editor first.
 */
#include "norms/NormWindows.h"

#include "norms/NormEditorDialog.h"
#include "norms/NormCatalogueDialog.h"

namespace NormWindows {

void createGlobalWindows(QWidget *parent)
{
    normCatalogueDialog = new NormCatalogueDialog(parent);
    normEditorDialog = new NormEditorDialog(parent);
}

void destroyGlobalWindows()
{
    delete normEditorDialog.data();
    delete normCatalogueDialog.data();
}

} // namespace NormWindows
