#pragma once
// "Wybór normy": the norm picker. It lists the level-B norm table of the analysis kind, the
// user's own norms ("Własna") or the institute's ("IŻŻ"), and hands the norm of the current
// row to its caller. "Podgląd" shows that norm's component values.

#include "analysis/NormChoice.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

class NormPickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit NormPickerDialog(QWidget *parent = nullptr);

    // The table listed; empty until a kind and base choose one.
    QString NormTable;
    // Where the norm group dialog keeps the IDENT of its last pick; the picker leaves it alone.
    int SelectedNormId = 0;

    using ChosenHandler = std::function<void(const std::optional<PickedNorm> &chosen)>;
    // Opens the picker over the program for a kind (1 healthy, 2 sick people), on the own
    // norms. When it closes, chosen receives the norm of the current row after "Zatwierdź"
    // or a double click, or nothing.
    void chooseNorm(int kind, ChosenHandler chosen);

    // The norm of the current row, with the base of the ticked box.
    std::optional<PickedNorm> currentNorm() const;
    const QList<PickedNorm> &norms() const { return m_norms; }

    QTableView *normsGrid = nullptr;
    QCheckBox *CheckIZZ = nullptr;
    QCheckBox *CheckWlasna = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *PodgladBut = nullptr;
    QPushButton *ZatwierdzBut = nullptr;
    QPushButton *AnulujBut = nullptr;

    // Every opening starts on the own norms of the kind.
    void loadContents();
    // Reads NormTable into the list; the first row becomes current.
    void loadNorms();
    void onInstituteNormsToggled();
    void onOwnNormsToggled();
    void onNormDoubleClicked();
    void onConfirmClicked();
    void onPreviewClicked();

private:
    void baseChanged(QCheckBox *box);
    void updateButtons();

    int m_kind = 0;
    ChosenHandler m_chosen;
    QButtonGroup *m_bases = nullptr;
    QStandardItemModel *m_model = nullptr;
    QList<PickedNorm> m_norms;
};

extern QPointer<NormPickerDialog> normPickerDialog;
