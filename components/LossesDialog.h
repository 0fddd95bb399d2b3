#pragma once
// "Definicja strat": the processing and plate losses in percent, one page per consumer
// group ("Dzieci 1-6", "Pozostali"), each with "Odliczać" and ten tabs of component
// edits. Every showing loads both rows; "Zapisz" checks every edit, then writes both rows
// in one transaction, asking first when another workstation has saved them since they were
// loaded. Leaving it with typed changes asks whether to save them first.

#include "components/LossStorage.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <optional>

class Database;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class LossesDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPages = 2; // 0 "Dzieci 1-6", 1 "Pozostali"

    explicit LossesDialog(Database &database, QWidget *parent = nullptr);

    static LossGroup groupOf(int page) { return page == 0 ? LossGroup::Children : LossGroup::Others; }
    // Number of the edit "Edit<k>" that holds component number on a page.
    static int editNumber(int page, int number);

    QLineEdit *edit(int page, int number) const { return m_edits[size_t(page)][size_t(number - 1)]; }
    // The label of a user-named component (L1..L27, L1a..L27a).
    QLabel *userLabel(int page, int number) const { return m_userLabels[size_t(page)][size_t(number - 87)]; }
    QCheckBox *deductBox(int page) const { return page == 0 ? m_childrenDeductBox : m_othersDeductBox; }

    // The page's entries as a row; nullopt after telling the user which entry is not a number.
    std::optional<LossRow> enteredRow(int page);
    // True when an entry or a deduction differs from what was last loaded or saved.
    bool isModified() const;

public slots:
    void onSaveClicked();
    void onCancelClicked();
    // "Zamknij", the close box and Escape: with changes, asks whether to save them first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadContents();
    // Checks and stores both pages; false, with the entries kept, when it did not.
    bool saveLosses();
    // Every entry and both deductions, as the window shows them.
    QStringList shownEntries() const;
    QWidget *buildPage(int page);
    QTabWidget *tabsOf(int page) const { return page == 0 ? m_childrenTabs : m_othersTabs; }

    Database &m_database;
    std::array<std::array<QLineEdit *, ComponentModel::kCount>, kPages> m_edits{};
    std::array<std::array<QLabel *, 27>, kPages> m_userLabels{};
    std::array<std::array<int, ComponentModel::kCount>, kPages> m_tabOf{};
    QStringList m_unchanged; // shownEntries() as loaded or saved
    HeldVersion m_held;      // the stored losses as loaded or saved

    QTabWidget *m_groupTabs = nullptr;        // PageControl1: "Dzieci 1-6", "Pozostali"
    QTabWidget *m_childrenTabs = nullptr;     // PageControl2, tabs of "Dzieci 1-6"
    QTabWidget *m_othersTabs = nullptr;       // PageControl3, tabs of "Pozostali"
    QCheckBox *m_childrenDeductBox = nullptr; // "Odliczać" of "Dzieci 1-6", OdlDzieci
    QCheckBox *m_othersDeductBox = nullptr;   // "Odliczać" of "Pozostali", OdlPozostali
    QPushButton *m_saveButton = nullptr;      // "Zapisz", ZapiszBut
    QPushButton *m_closeButton = nullptr;     // "Zamknij", AnulujBut
};
