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

class NewAnalysisKindDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewAnalysisKindDialog(QWidget *parent = nullptr);

    // The kind of the selected choice (1..5), 0 when none is selected.
    int chosenKind() const;

    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *RadioButton1 = nullptr; // 1 healthy people
    QRadioButton *RadioButton2 = nullptr; // 2 sick people
    QRadioButton *RadioButton5 = nullptr; // 5 components only
    QRadioButton *RadioButton3 = nullptr; // 3 prophylactic meal
    QGroupBox *GroupBox2 = nullptr;
    QRadioButton *RadioButton4 = nullptr; // 4 recipe card
    QPushButton *ZatwierdzBut = nullptr;
    QPushButton *AnulujBut = nullptr;

    // Sets Main's AnalysisKind to the chosen kind and ends with OK.
    void onConfirmClicked();

private:
    QButtonGroup *m_kinds = nullptr;
};

extern QPointer<NewAnalysisKindDialog> newAnalysisKindDialog;
