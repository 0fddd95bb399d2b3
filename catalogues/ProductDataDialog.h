#pragma once
// "Dodaj produkt", "Modyfikuj dane produktu" (before an opener names it: "Dodawanie produktu",
// "Produkty IŻŻ") — the product data dialog shared by the own products
// (OwnProductDataDialog) and the institute's products (InstituteProductDataDialog): code,
// name, the 124 values of the market row ("Rynkowe") and of the edible row ("Jadalne") side
// by side on the component pages, and the allergen box. The institute's twin shows the
// market values only and carries the edible ones. The value edits are made from the component
// model; edits "Edit3".."Edit250" keep their numbers so every component has a fixed edit in
// both twins.
//
// The dialog reads and writes no product table. Its opener fills it with an entry and
// gives it a save handler; "Zapisz" runs the dialog's own checks and then the handler,
// and the dialog closes with OK only when the handler has stored the entry. A refused
// entry leaves the dialog open with everything the user typed. "Zamknij", the close box
// and Escape ask first whether to save what was typed since the entry was set.

#include "catalogues/ProductEntry.h"

#include <QDialog>
#include <array>
#include <functional>

class Database;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class ProductDataDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { OwnProduct, InstituteProduct };

    // The number of the edit ("Edit<n>") that shows a component's market or edible value.
    static int editNumber(WeightKind weight, int component);

    Kind kind() const { return m_kind; }

    void setEntry(const ProductEntry &entry);
    ProductEntry entry() const;
    // True when the edits differ from the entry set or last stored.
    bool isModified() const;

    // Stores an entry that passed the dialog's checks; true when it is stored.
    using SaveHandler = std::function<bool(const ProductEntry &entry)>;
    void setSaveHandler(SaveHandler handler) { m_saveHandler = std::move(handler); }

    QLineEdit *valueEdit(WeightKind weight, int component) const;
    // Brings the page of a value's edit to the front and puts the cursor there.
    void showValue(WeightKind weight, int component);

    // The numbers of an entry's components first..124 in both rows, for storing. A text that
    // is no number is reported (edibleMessage for the edible row), its edit brought forward,
    // and nothing is returned.
    struct Values {
        ComponentValues market;
        ComponentValues edible;
    };
    std::optional<Values> parseValues(const ProductEntry &entry, int first, const QString &edibleMessage);
    // Puts the cursor into the name, whose value the list refused.
    void focusName();

public slots:
    void onSaveClicked();
    // With changes, asks whether to save them first; the dialog stays when the user
    // cancels or the save did not succeed.
    void reject() override;

protected:
    ProductDataDialog(Database &database, Kind kind, const QString &caption, int nameLength, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    void loadContents();
    // Checks and stores the typed entry; true when it is stored.
    bool saveEntry();
    void buildPages();
    bool isEditable(int component) const;
    QString rowCaption(int component) const;

    Database &m_database;
    Kind m_kind;
    SaveHandler m_saveHandler;
    ProductEntry m_unchanged; // what the edits held when set or last stored
    std::array<QLineEdit *, ComponentModel::kCount> m_marketEdits{};
    std::array<QLineEdit *, ComponentModel::kCount> m_edibleEdits{};

    QLineEdit *m_codeEdit = nullptr;       // "Kod", Edit1
    QLineEdit *m_nameEdit = nullptr;       // "Nazwa", Edit2
    QCheckBox *m_allergenBox = nullptr;    // "Alergeny", CheckAlergeny: one box for both rows
    QTabWidget *m_componentTabs = nullptr; // PageControl2
    QPushButton *m_saveButton = nullptr;   // "Zapisz", ZapiszBut
    QPushButton *m_closeButton = nullptr;  // "Zamknij", ZamknijBut
    std::array<QLabel *, 27> m_userLabels{}; // "L1".."L27": the user-named components 87..113
};
