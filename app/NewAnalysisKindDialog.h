#pragma once
// "Nowa analiza": the kind of the new document. The choice made last stays selected for
// the next showing; "Zatwierdź" can be used only once a kind is selected, so the dialog
// never confirms a kind the user did not choose.

#include <QDialog>
#include <QPointer>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class MainWindow;

class NewAnalysisKindDialog : public QDialog {
    Q_OBJECT
public:
    // Its confirmation sets the main window's kind; the dialog belongs to the main window.
    explicit NewAnalysisKindDialog(MainWindow *main);

    // The kind of the selected choice (1..5), 0 when none is selected.
    int chosenKind() const;

    // Sets the main window's kind to the chosen kind and ends with OK.
    void onConfirmClicked();

private:
    MainWindow *m_main;
    QGroupBox *m_analysisGroup = nullptr;         // GroupBox1 "Rodzaj analizy"
    QRadioButton *m_healthyButton = nullptr;      // RadioButton1, kind 1 healthy people
    QRadioButton *m_sickButton = nullptr;         // RadioButton2, kind 2 sick people
    QRadioButton *m_componentsOnlyButton = nullptr; // RadioButton5, kind 5 components only
    QRadioButton *m_prophylacticButton = nullptr; // RadioButton3, kind 3 prophylactic meal
    QGroupBox *m_recipeGroup = nullptr;           // GroupBox2 "Receptura"
    QRadioButton *m_recipeButton = nullptr;       // RadioButton4, kind 4 recipe card
    QButtonGroup *m_kinds = nullptr;

    QPushButton *m_confirmButton = nullptr; // ZatwierdzBut "Zatwierdź"
    QPushButton *m_closeButton = nullptr;   // AnulujBut "Zamknij"
};
