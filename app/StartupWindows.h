#pragma once
// The windows the program creates once at start-up, in its fixed order, and keeps until it
// ends (app/Startup.cpp creates them). They are the program's only global objects: every
// window that works with another gets it passed in by whoever creates it.

#include <QPointer>

class LegacyAnalysisEntryDialog;
class MealNormRowDialog;
class MealNormsDialog;
class MealRangeDialog;
class MenuPositionDialog;
class NormPickerDialog;
class ProphylacticRangeDialog;
class SiblingImportDialog;
class AbortDialog;
class AboutDialog;
class EmptyDialog;
class NewAnalysisKindDialog;
class OpenDocumentDialog;
class PlaceEditDialog;
class PlacePickerDialog;
class SavedDialog;
class SplashWindow;
class UserDataDialog;
class AllProductComponentsWindow;
class DishEditorDialog;
class DishesDialog;
class InstituteProductDataDialog;
class InstituteProductsDialog;
class OwnProductDataDialog;
class OwnProductsDialog;
class PrefixGroupEditDialog;
class PrefixGroupsDialog;
class ProductPickerDialog;
class ComponentChoiceDialog;
class ComponentViewerDialog;
class LossesDialog;
class UserComponentNamesDialog;
class NormCatalogueDialog;
class NormEditorDialog;
class AnalysisShareResultsWindow;
class CollectiveDemandDialog;
class SimpleAnalysisResultsWindow;
class WithoutNormsResultsWindow;
class WithoutNormsShareResultsWindow;
class ArchiveDialog;
class ImportDialog;
class InstituteCopyDialog;

extern QPointer<LegacyAnalysisEntryDialog> legacyAnalysisEntryDialog;
extern QPointer<MealNormRowDialog> mealNormRowDialog;
extern QPointer<MealNormsDialog> mealNormsDialog;
// The one chooser of the program, created at start-up.
extern QPointer<MealRangeDialog> mealRangeDialog;
// The one dialog of the program, created at start-up.
extern QPointer<MenuPositionDialog> menuPositionDialog;
extern QPointer<NormPickerDialog> normPickerDialog;
// The one prophylactic chooser of the program, created at start-up.
extern QPointer<ProphylacticRangeDialog> prophylacticRangeDialog;
// The one import dialog of the program, created at start-up.
extern QPointer<SiblingImportDialog> siblingImportDialog;
extern QPointer<AbortDialog> abortDialog;
extern QPointer<AboutDialog> aboutDialog;
extern QPointer<EmptyDialog> emptyDialog;
extern QPointer<NewAnalysisKindDialog> newAnalysisKindDialog;
// The one open dialog of the program, created at start-up.
extern QPointer<OpenDocumentDialog> openDocumentDialog;
extern QPointer<PlaceEditDialog> placeEditDialog;
extern QPointer<PlacePickerDialog> placePickerDialog;
extern QPointer<SavedDialog> savedDialog;
extern QPointer<SplashWindow> splashWindow;
extern QPointer<UserDataDialog> userDataDialog;
// Created at start-up and never shown; the commands open windows of their own.
extern QPointer<AllProductComponentsWindow> allProductComponentsWindow;
// Created at start-up, shown by the dish list.
extern QPointer<DishEditorDialog> dishEditorDialog;
// Created at start-up, shown by "Potrawy" / "Dodaj/Popraw" and the tool button "Potrawy".
extern QPointer<DishesDialog> dishesDialog;
extern QPointer<InstituteProductDataDialog> instituteProductDataDialog;
extern QPointer<InstituteProductsDialog> instituteProductsDialog;
extern QPointer<OwnProductDataDialog> ownProductDataDialog;
extern QPointer<OwnProductsDialog> ownProductsDialog;
extern QPointer<PrefixGroupEditDialog> prefixGroupEditDialog;
extern QPointer<PrefixGroupsDialog> prefixGroupsDialog;
// The two pickers of the program, created at start-up: the one of the menus and recipe
// cards, and the dish editor's.
extern QPointer<ProductPickerDialog> productPickerDialog;
extern QPointer<ProductPickerDialog> ingredientPickerDialog;
// Created at start-up, lives until the program ends.
extern QPointer<ComponentChoiceDialog> componentChoiceDialog;
// Created at start-up (31st in the creation order), lives until the program ends.
extern QPointer<ComponentViewerDialog> componentViewerDialog;
extern QPointer<LossesDialog> lossesDialog;
extern QPointer<UserComponentNamesDialog> userComponentNamesDialog;
// The one catalogue, created at start-up; null once it is gone.
extern QPointer<NormCatalogueDialog> normCatalogueDialog;
// The one norm editor, created at start-up; null once it is gone.
extern QPointer<NormEditorDialog> normEditorDialog;
// The one product-share window of the analyses with norms, created at start-up.
extern QPointer<AnalysisShareResultsWindow> analysisShareResultsWindow;
// The one collective-demand window, created at start-up.
extern QPointer<CollectiveDemandDialog> collectiveDemandDialog;
// The one simple-analysis window, created at start-up.
extern QPointer<SimpleAnalysisResultsWindow> simpleAnalysisResultsWindow;
// The one window of the analysis without norms' results, created at start-up.
extern QPointer<WithoutNormsResultsWindow> withoutNormsResultsWindow;
// The one product-share window of the analyses without norms, created at start-up.
extern QPointer<WithoutNormsShareResultsWindow> withoutNormsShareResultsWindow;
extern QPointer<ArchiveDialog> archiveDialog;
extern QPointer<ImportDialog> importDialog;
extern QPointer<InstituteCopyDialog> instituteCopyDialog;
