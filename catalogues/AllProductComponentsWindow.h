#pragma once
// "Wszystkie składniki produktów": every product of the institute's or the own market
// table with all its component values, narrowed by the beginning of the name and
// ordered by a title click. Each use opens a new window; each keeps its own rows.

#include <QPointer>
#include <QWidget>

class AllProductsModel;
class Database;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

class AllProductComponentsWindow : public QWidget {
    Q_OBJECT
public:
    explicit AllProductComponentsWindow(Database &database, QWidget *parent = nullptr);

    QString sortField() const { return m_sortField; }  // the column the list is ordered by
    QString tableName() const { return m_tableName; }  // the product table shown
    int sortDirection() const { return m_sortDirection; } // 1 ascending, 2 descending
    int sortBookmark() const { return m_sortBookmark; }   // the current row's position, taken before a re-sort

    AllProductsModel *model() const { return m_model; }

public slots:
    void refreshProducts();
    void onTitleClicked(int column);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadContents();
    void chooseTable();

    Database &m_database;
    AllProductsModel *m_model = nullptr;
    bool m_shown = false;
    QString m_sortField;
    QString m_tableName;
    int m_sortDirection = 0;
    int m_sortBookmark = -1;

    QLabel *m_searchLabel = nullptr;      // "Label1"
    QLineEdit *m_searchEdit = nullptr;    // "EdSzukaj"
    QGroupBox *m_catalogueBox = nullptr;  // "GroupBox1"
    QRadioButton *m_instituteRadio = nullptr; // "CheckIZZ"
    QRadioButton *m_ownRadio = nullptr;   // "CheckWlasna"
    QGroupBox *m_weightBox = nullptr;     // "GroupBox6", the weight kind, hidden: always market weight
    QRadioButton *m_marketRadio = nullptr; // "RynkRadio"
    QRadioButton *m_edibleRadio = nullptr; // "JadRadio"
    QTableView *m_productsGrid = nullptr; // "DBGrid1"
    QPushButton *m_closeButton = nullptr; // "ZamknijBut"
};
