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

class ComponentViewerDialog;
class Database;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

class NormPickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit NormPickerDialog(Database &database, QWidget *parent = nullptr);

    // The viewer "Podgląd" opens; without one the button does nothing.
    void setComponentViewer(ComponentViewerDialog *viewer);

    // The table listed; empty until a kind and base choose one.
    const QString &normTable() const { return m_normTable; }
    // Where the norm group dialog keeps the IDENT of its last pick; the picker leaves it alone.
    int selectedNormId() const { return m_selectedNormId; }
    void setSelectedNormId(int id) { m_selectedNormId = id; }

    using ChosenHandler = std::function<void(const std::optional<PickedNorm> &chosen)>;
    // Opens the picker over the program for a kind (1 healthy, 2 sick people), on the own
    // norms. When it closes, chosen receives the norm of the current row after "Zatwierdź"
    // or a double click, or nothing.
    void chooseNorm(int kind, ChosenHandler chosen);

    // The norm of the current row, with the base of the ticked box.
    std::optional<PickedNorm> currentNorm() const;
    const QList<PickedNorm> &norms() const { return m_norms; }

    // Every opening starts on the own norms of the kind.
    void loadContents();
    // Reads the table normTable() names into the list; the first row becomes current.
    void loadNorms();
    void onInstituteNormsToggled();
    void onOwnNormsToggled();
    void onNormDoubleClicked();
    void onConfirmClicked();
    void onPreviewClicked();

private:
    void baseChanged(QCheckBox *box);
    void updateButtons();

    Database &m_database;
    QPointer<ComponentViewerDialog> m_componentViewer;
    QLabel *m_fullAndShortLabel = nullptr; // Label1, "Normy pełne i skrócone"
    QString m_normTable;
    int m_selectedNormId = 0;
    int m_kind = 0;
    ChosenHandler m_chosen;
    QButtonGroup *m_bases = nullptr;
    QStandardItemModel *m_model = nullptr;
    QList<PickedNorm> m_norms;

    QTableView *m_normsGrid = nullptr;            // normsGrid
    QCheckBox *m_instituteBaseCheck = nullptr;    // CheckIZZ, "IŻŻ"
    QCheckBox *m_ownBaseCheck = nullptr;          // CheckWlasna, "Własna"
    QPushButton *m_previewButton = nullptr;       // PodgladBut, "Podgląd"
    QPushButton *m_confirmButton = nullptr;       // ZatwierdzBut, "Zatwierdź"
    QPushButton *m_closeButton = nullptr;         // AnulujBut, "Zamknij"
};
