#pragma once
// "Ogólne": the page both analysis windows open with, a bold title, the analysis number,
// the institution ("Znajdź" fills it from the institution list, or the user types it) and
// the dates of the menu. The window keeps the institution's id; the page keeps what its
// edits show.

#include "analysis/Place.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class AnalysisHeaderPage : public QWidget {
    Q_OBJECT
public:
    AnalysisHeaderPage(const QString &objectName, const QString &title, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLineEdit *numberEdit() const { return m_number; }
    QPushButton *findButton() const { return m_find; }
    QDateEdit *fromEdit() const { return m_from; }
    QDateEdit *toEdit() const { return m_to; }
    // Title, header, "Jadłospis", the dates and a stretch; a window may add its rows below.
    QVBoxLayout *pageLayout() const { return m_layout; }

    // What a new analysis shows: an empty number with the focus, today's dates.
    void startNew();
    // The institution as the edits show it, under the window's id.
    Place place(int id) const;
    // A stored header: the number becomes read-only.
    void showHeader(const QString &number, const Place &place, const QDate &from, const QDate &to);
    // "Znajdź": an institution the picker gives with an id fills the edits and placeId; the
    // focus goes to "Od:" unless the user cancelled.
    void choosePlace(const std::function<std::optional<Place>()> &picker, int &placeId);

signals:
    // The user changed the institution's name, address, postal code or town by hand: the
    // edits no longer show the institution chosen or opened.
    void placeTyped();

private:
    void showPlace(const Place &place);

    QLabel *m_title = nullptr;       // Label8
    QLineEdit *m_number = nullptr;   // AnNoEdit
    QLineEdit *m_placeName = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_zipCode = nullptr;
    QLineEdit *m_city = nullptr;
    QPushButton *m_find = nullptr;   // WybierzBut
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QVBoxLayout *m_layout = nullptr;
};

// A date of the analysis windows: shown and stored as year/month/day, with a calendar,
// as wide as a date whatever room the layout has.
QDateEdit *analysisDateEdit(const QString &name, QWidget *parent);
