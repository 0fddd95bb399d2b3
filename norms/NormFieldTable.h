#pragma once
// The norm editor's field table: for each of the 128 columns of a norm row, the control
// that shows it. The four head columns have one edit each, shared by the three level
// rows; every component has one edit per level ("Edit<n>"), in the level's box
// ("GroupBox<n>") of its band on one of the eleven tabs. The editor is built from these
// tables, and its loading and saving go by them.

#include "norms/NormSets.h"

#include <QList>
#include <QString>
#include <array>

namespace NormFieldTable {

struct HeadField {
    QString column;     // column of every level row
    QString label;      // caption of the label before the edit
    QString labelName;  // object name of that label
    QString editName;   // object name of the edit
};

// RODZAJ, WIEK, WAGA, AKT, in the column order of the writing statements.
const std::array<HeadField, 4> &headFields();

struct ComponentField {
    int number;                 // ComponentNumber (components/ComponentModel.h)
    int tab;                    // 1..11, position on the component tab control
    QString label;              // fixed row label ("\n" between two lines); empty for a user-named row
    std::array<int, 3> edits;   // numbers of the Edit<n> of levels Z, B, A

    QString editName(NormLevel level) const;
};

// The 124 component fields in ComponentNumber order (the column order of the statements).
const QList<ComponentField> &componentFields();
const ComponentField &field(int componentNumber);

// The label of a user-named component's row, "L1".."L27"; empty for the others.
QString userLabelName(int componentNumber);
// The caption a user-named row's label has until the editor first shows a norm.
QString userLabelDesignCaption(int componentNumber);

struct Tab {
    QString pageName;   // object name of the page
    QString caption;
};

// The eleven component tabs in order (two pairs share a caption).
const QList<Tab> &tabs();

// A band: the three level boxes of some components side by side, one row per component.
struct Band {
    int tab;                    // 1..11
    std::array<int, 3> boxes;   // numbers of the GroupBox<n> of levels Z, B, A
    QList<int> rows;            // component numbers from top to bottom
};

// Every band, in the Tab-key order of their tabs (left band before right band).
const QList<Band> &bands();

QString editName(int number);
QString boxName(int number);

// The "Wystarczające" boxes: GroupBox27..GroupBox39 and GroupBox42.
QList<int> adequateBoxes();

} // namespace NormFieldTable
