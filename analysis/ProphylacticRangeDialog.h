#pragma once
// "Wybór zakresu analizy" for the prophylactic meal, which is analysed by whole days only:
// the whole menu or one day. Opens on "Wszystko", so its range code is 110 (the whole menu)
// or 10·d (day d) once shown; 0 before the first opening.

#include "analysis/RangeChooserDialog.h"

#include <QPointer>

class QButtonGroup;

class ProphylacticRangeDialog : public RangeChooserDialog {
    Q_OBJECT
public:
    explicit ProphylacticRangeDialog(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadContents();
    void onRangeClicked(int item);

    QButtonGroup *m_items = nullptr;
};
