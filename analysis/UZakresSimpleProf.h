#pragma once
// "Wybór zakresu analizy" for the prophylactic meal, which is analysed by whole days only:
// the whole menu or one day. Opens on "Wszystko". "Zatwierdź" hands the range code over
// through rangeConfirmed and the chooser stays open; "Zamknij" ends it.

#include <QDialog>
#include <QPointer>

class QButtonGroup;

class TZakresSimpleProf : public QDialog {
    Q_OBJECT
public:
    explicit TZakresSimpleProf(QWidget *parent = nullptr);

    // 110 (the whole menu) or 10·d (day d); 0 before the first opening.
    int rangeCode() const { return m_rangeCode; }

signals:
    void rangeConfirmed(int rangeCode);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void RadioCaleClick(int item);
    void ZatwierdzButClick();

    QButtonGroup *m_items = nullptr;
    int m_rangeCode = 0;
};

// The one prophylactic chooser of the program, created at start-up.
extern QPointer<TZakresSimpleProf> ZakresSimpleProf;
