#pragma once
// "Wybór składników": one box per component on ten tabs; "Zapisz" stores the ticks as
// the component flags that the analyses, their printouts and the viewer go by, asking
// first when another workstation has saved them since they were shown. Leaving it with
// unsaved ticks asks first.

#include "db/ComponentModel.h"
#include "db/SaveSteps.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <array>

class Database;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

class ComponentChoiceDialog : public QDialog {
    Q_OBJECT
public:
    explicit ComponentChoiceDialog(Database &database, QWidget *parent = nullptr);

    // The box of component n (named "skl" and the number of its column: skl16, skl84, skl100).
    QCheckBox *box(int number) const { return m_boxes[size_t(number - 1)]; }
    // Index n true where the box of component n is ticked, as the flags are read and written.
    QList<bool> ticked() const;
    // Whether a box differs from the flags shown or last stored.
    bool isModified() const;

public slots:
    void onSaveClicked();
    void onCloseClicked();
    // "Zamknij", Esc and the close box: asks before changed ticks are dropped.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Every box takes its stored flag and the user-named boxes their stored names.
    void loadContents();
    // Stores the ticks; false (told to the user) keeps them.
    bool saveChoice();

    Database &m_database;
    std::array<QCheckBox *, ComponentModel::kCount> m_boxes{};
    QList<bool> m_unchanged; // the ticks as loaded or last stored
    HeldVersion m_held;      // the stored flags as loaded or last stored

    QLabel *m_headingLabel = nullptr;      // "Wybór składników do analizy", Label1
    QTabWidget *m_componentTabs = nullptr; // PageControl2
    QPushButton *m_saveButton = nullptr;   // "Zapisz", ZapiszBut
    QPushButton *m_closeButton = nullptr;  // "Zamknij", ZamknijBut
};
