#pragma once
// "Receptura": the document window of a HACCP recipe card. Its tabs hold the card's
// identification and people, the products of one portion, the way of preparing and
// serving, and the nutrition of one portion. It is an MDI child; the widgets hold the
// state, toCard() and showCard() turn it into plain data and back.

#include "recipes/RecipeNutrition.h"
#include "recipes/RecipeStorage.h"
#include "catalogues/ProductPickerDialog.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class Database;

class RecipeCardWindow : public QWidget {
    Q_OBJECT
public:
    explicit RecipeCardWindow(Database &db, QWidget *parent = nullptr);
    // The picker of the products of the card; without one the button does nothing.
    void setProductPicker(ProductPickerDialog *picker) { m_productPicker = picker; }

    // The last nutrition computed, per portion.
    const RecipeNutrition::Values &portionValues() const { return m_portionValues; }

    RecipeCard toCard() const;
    // Shows a stored card: its fields, then its products; the first page is shown. A date
    // that is not valid leaves today's.
    void showCard(const RecipeCard &card);
    // The institution the card is written for, shown read-only.
    void setFirm(const QString &name, const QString &address);
    // The firm's name and address as shown, and the consumer's caption as chosen (the printout's).
    QString firmName() const;
    QString firmAddress() const;
    QString consumerText() const;

    // The state of a new card: today's date, "Pozostałe grupy", "0,00", "0", "0", no products.
    void loadContents();
    // A window that is reused for opening another card: emptied as a new one, with the
    // product titles "Lista składników" and "Waga".
    void resetForOpen();
    // True when the card may be saved; otherwise shows the first fault ("Błąd").
    bool validateForSave();

    // The product grid: the products followed by one empty row that receives the next one.
    QTableWidget *productGrid() const { return m_productsGrid; }
    static void clearProductGrid(QTableWidget *grid);
    static void appendProductRow(QTableWidget *grid, const RecipeProductRow &row);
    static QList<RecipeProductRow> productRows(const QTableWidget *grid);

    // A product or dish renamed in its catalogue (CatalogueRenames): the product grid shows
    // the new name; weights and nutrition stay. True when a row was renamed.
    bool renameRows(const QString &source, const QString &oldName, const QString &newName);

    // Computes the nutrition of one portion into the grid; false, after the message, when it
    // cannot (the grid then keeps its values).
    bool refreshNutrition();

signals:
    // The window's own "Zapisz" passed its checks: its document host saves.
    void saveRequested();
    // The window is closing; whoever points to it forgets it.
    void closing();
    // "Raport": the card and its nutrition per portion, to be printed.
    void printRequested(const RecipeCard &card, const RecipeNutrition::Values &values);

public slots:
    void onSaveClicked();
    void onCloseClicked();
    void onPickProductsClicked();
    void onRemoveRowTriggered();
    void onReportClicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildGeneralPage();
    QWidget *buildProductsPage();
    QWidget *buildPreparationPage();
    QWidget *buildNutritionPage();
    // Converts a number field when it is left; a text that is no number becomes 0.
    void checkNumberField(QLineEdit *edit, int decimals);
    void clearFields();

    Database &m_database;
    RecipeNutrition::Values m_portionValues{};
    QTabWidget *m_pages = nullptr; // PCReceptury
    QWidget *m_nutritionPage = nullptr;
    QLineEdit *m_firmName = nullptr;
    QLineEdit *m_firmAddress = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_book = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_dishName = nullptr;
    QLineEdit *m_author = nullptr;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_manager = nullptr;
    QLineEdit *m_responsible = nullptr;
    QLineEdit *m_diet = nullptr;
    QComboBox *m_consumer = nullptr;
    QLineEdit *m_dishGroup = nullptr;
    QLineEdit *m_portionWeight = nullptr;
    QLineEdit *m_portions = nullptr;
    QTableWidget *m_productsGrid = nullptr; // Produkty
    QLineEdit *m_allergens = nullptr;
    QRadioButton *m_market = nullptr;
    QRadioButton *m_edible = nullptr;
    QPlainTextEdit *m_preparation = nullptr;
    QLineEdit *m_serving = nullptr;
    QLineEdit *m_time = nullptr;
    QTableWidget *m_nutritionGrid = nullptr; // GSkladniki
    QMenu *m_productsMenu = nullptr;       // PopupMenu1
    QAction *m_removeRowAction = nullptr; // Usu1, "Usuń"
    QPointer<ProductPickerDialog> m_productPicker;
};
