#pragma once
// "Dodawanie normy" — the norm editor, captioned for its set and task:
//   "Dodaj normę własną dla osób zdrowych", "Popraw normę własną dla osób zdrowych",
//   "Dodaj normę własną dla osób chorych", "Popraw normę własną dla osób chorych",
//   "Dodaj normę IŻŻ dla osób zdrowych", "Popraw normę IŻŻ dla osób zdrowych",
//   "Dodaj normę IŻŻ dla osób chorych", "Popraw normę IŻŻ dla osób chorych".
// The head of a norm group and, for each of the 124 components, its values at the levels
// Z ("Zalecane"), B ("Średnie") and A ("Wystarczające"), spread over eleven tabs. Its
// controls are built from NormFieldTable.

#include "norms/NormGroup.h"
#include "norms/NormSets.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <optional>

class Database;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTabWidget;

// What the catalogue opens the editor for.
struct NormEditorRequest {
    // The edit modes: add a group, show and change a stored one.
    static constexpr int kAdd = 0;
    static constexpr int kChange = 1;

    int normTableMode = 0;     // norm set 1..4 (NormTableModes)
    int editMode = kAdd;
    std::optional<int> ident;  // the stored group (edit mode)
};

class NormEditorDialog : public QDialog {
    Q_OBJECT
public:
    explicit NormEditorDialog(Database &database, QWidget *parent = nullptr);

    // Set before every showing; the showing prepares the window for it.
    void setRequest(const NormEditorRequest &request) { m_request = request; }
    // Shows the window modally without waiting for it to close.
    void showModal();

    void setAdequateBoxesVisible(bool visible);

    // The group as the edits hold it (ident: the group being shown, if stored).
    NormGroup enteredGroup() const;
    void showGroup(const NormGroup &group);

    // "Edit<n>" of the window; nullptr for a number no edit bears (Edit189..Edit206).
    QLineEdit *edit(int number) const { return m_edits.value(number, nullptr); }
    QLineEdit *levelEdit(int componentNumber, NormLevel level) const;
    QGroupBox *box(int number) const { return m_boxes.value(number, nullptr); }
    // The stored group the window shows; none while adding before the first save.
    std::optional<int> shownIdent() const { return m_shownIdent; }
    // True when the edits differ from what the window showed or last saved.
    bool isModified() const;

signals:
    // A group was written and committed.
    void normSaved(int ident);

public slots:
    void loadContents();
    void onSaveClicked();
    void onCloseClicked();
    // "Zamknij", the close box and Escape: with changes, asks whether to save them first;
    // the window stays when the user cancels or the save did not succeed.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Checks the head, then writes the group; true when it is stored.
    bool saveGroup();
    QWidget *buildHeadPage();
    QWidget *buildBand(int bandIndex, QWidget *page);
    void buildTabOrder();
    void showUserLabels();
    void clearValues();

    Database &m_database;
    QHash<int, QLineEdit *> m_edits;   // by n of Edit<n>, head edits included
    QHash<int, QGroupBox *> m_boxes;   // by n of GroupBox<n>
    QList<QLabel *> m_userLabels;      // L1..L27
    NormEditorRequest m_request;
    std::optional<int> m_shownIdent;
    HeldVersion m_held; // the stored group as the window read or last saved it
    NormGroup m_unchanged; // what the edits held when shown or last saved

    QTabWidget *m_mainTabs = nullptr;      // PageControl1, the page "Normy"
    QTabWidget *m_componentTabs = nullptr; // PageControl2, the eleven component tabs
    QLineEdit *m_groupEdit = nullptr;      // "Grupa", Edit1
    QLineEdit *m_ageEdit = nullptr;        // "Wiek", Edit2
    QLineEdit *m_bodyMassEdit = nullptr;   // "Waga", EdWaga
    QLineEdit *m_activityEdit = nullptr;   // "Aktywność", EdAkt
    QCheckBox *m_childrenBox = nullptr;    // "Dzieci 1-6", ChDzieci: DZIECI of the group's rows
    QPushButton *m_saveButton = nullptr;   // "Zapisz", ZapiszBut
    QPushButton *m_closeButton = nullptr;  // "Zamknij", ZamkknijBut
};
