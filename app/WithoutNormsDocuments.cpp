/*
 * Supplies the analysis-without-norms window to the document host. It creates the window wired to
 * the shared product picker and the place picker, and takes the window's state without the number
 * and version it was opened with. It also loads a stored analysis by number together with its
 * header count, or reports it missing.
 */
#include "app/WithoutNormsDocuments.h"

#include "catalogues/ProductPickerDialog.h"
#include "app/StartupWindows.h"

WithoutNormsAnalysisWindow *WithoutNormsKind::newWindow(int)
{
    auto *window = new WithoutNormsAnalysisWindow;
    window->setProductPicker(productPickerDialog);
    wirePlacePicker(*window);
    return window;
}

std::optional<WithoutNormsModel> WithoutNormsKind::state(const WithoutNormsAnalysisWindow &window) const
{
    WithoutNormsModel model = window.toModel();
    model.loadedNumber.clear();
    model.loadedVersion = 0;
    return model;
}

std::optional<WithoutNormsKind::Stored> WithoutNormsKind::read(const QString &number, int, QString *missing)
{
    std::optional<WithoutNormsModel> model = WithoutNormsStorage(m_database).load(number);
    if (!model) {
        *missing = missingMessage(number);
        return std::nullopt;
    }
    return Stored{*model, AnalysisStorage(m_database).headerCount(number)};
}
