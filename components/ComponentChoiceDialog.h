#pragma once
// "Wybór składników": one box per component on ten tabs; "Zapisz" stores the ticks as
// the component flags that the analyses, their printouts and the viewer go by.

#include "db/ComponentModel.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

class ComponentChoiceDialog : public QDialog {
    Q_OBJECT
public:
    explicit ComponentChoiceDialog(QWidget *parent = nullptr);

    // The box of component n (named "skl" and the number of its column: skl16, skl84, skl100).
    QCheckBox *box(int number) const { return m_boxes[size_t(number - 1)]; }
    // Index n true where the box of component n is ticked, as the flags are read and written.
    QList<bool> ticked() const;

    QLabel *Label1 = nullptr;
    QTabWidget *PageControl2 = nullptr;
    QPushButton *ZapiszBut = nullptr;
    QPushButton *ZamknijBut = nullptr;

public slots:
    void onSaveClicked();
    void onCloseClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Every box takes its stored flag and the user-named boxes their stored names.
    void loadContents();

    std::array<QCheckBox *, ComponentModel::kCount> m_boxes{};
};

// Created at start-up, lives until the program ends.
extern QPointer<ComponentChoiceDialog> componentChoiceDialog;
