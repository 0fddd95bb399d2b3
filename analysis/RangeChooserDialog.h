#pragma once
// What the two "Wybór zakresu analizy" choosers share: the range code of the choice and its
// hand-over. "Zatwierdź" emits rangeConfirmed and the chooser stays open, so the user can
// look at several ranges in turn; "Zamknij" ends it.

#include <QDialog>

class QHBoxLayout;

class RangeChooserDialog : public QDialog {
    Q_OBJECT
public:
    // The code of the choice (see RangeCodes); 0 when nothing is chosen. Kept after the chooser closes.
    int rangeCode() const { return m_rangeCode; }

signals:
    // "Zatwierdź" with a range chosen: the caller computes and shows its result window.
    void rangeConfirmed(int rangeCode);

protected:
    explicit RangeChooserDialog(QWidget *parent);

    // "Zatwierdź" (ZatwierdzBut) and "Zamknij" (AnulujBut), side by side.
    QHBoxLayout *createButtonRow();

    int m_rangeCode = 0;

private:
    void onConfirmClicked();
};
