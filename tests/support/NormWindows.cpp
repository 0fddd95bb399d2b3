/*
 * Creates the two norm dialogs into their globals, wiring the editor into the catalogue, and
 * deletes them again in the reverse order.
 */
#include "NormWindows.h"

#include "norms/NormEditorDialog.h"
#include "norms/NormCatalogueDialog.h"
#include "app/StartupWindows.h"

namespace NormWindows {

void createGlobalWindows(Database &database, QWidget *parent)
{
    normCatalogueDialog = new NormCatalogueDialog(database, parent);
    normEditorDialog = new NormEditorDialog(database, parent);
    normCatalogueDialog->setNormEditor(normEditorDialog);
}

void destroyGlobalWindows()
{
    delete normEditorDialog.data();
    delete normCatalogueDialog.data();
}

} // namespace NormWindows
