#pragma once
// "Wszystkie składniki produktów": every product of the institute's or the own market
// table with all its component values, narrowed by the beginning of the name and
// ordered by a title click. Each use opens a new window; each keeps its own rows.

#include <QPointer>
#include <QWidget>

class AllProductsModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

class AllProductComponentsWindow : public QWidget {
    Q_OBJECT
public:
    explicit AllProductComponentsWindow(QWidget *parent = nullptr);

    QString SortField;      // the column the list is ordered by
    QString TableName;      // the product table shown
    int SortDirection = 0;  // 1 ascending, 2 descending
    int SortBookmark = -1;  // the current row's position, taken before a re-sort

    AllProductsModel *model() const { return m_model; }

    QLabel *Label1 = nullptr;
    QLineEdit *EdSzukaj = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *CheckIZZ = nullptr;
    QRadioButton *CheckWlasna = nullptr;
    QGroupBox *GroupBox6 = nullptr; // the weight kind, hidden: always market weight
    QRadioButton *RynkRadio = nullptr;
    QRadioButton *JadRadio = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *ZamknijBut = nullptr;

public slots:
    void refreshProducts();
    void onTitleClicked(int column);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadContents();
    void chooseTable();

    AllProductsModel *m_model = nullptr;
    bool m_shown = false;
};

// Created at start-up and never shown; the commands open windows of their own.
extern QPointer<AllProductComponentsWindow> allProductComponentsWindow;
