#pragma once
// "Analiza" and "Analiza tylko wartości składników": what the two analysis windows (with norms and without norms) have in common: the page
// tabs "PageControl1", the header page with number, institution ("Znajdź") and dates, the
// five meal shares, the number the analysis was opened or saved under, the header check
// before "Zapisz", and "Zamknij". Each window adds its own pages and model.

#include "analysis/AnalysisHeaderPage.h"
#include "analysis/AnalysisModel.h"

#include <QDateEdit>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QGroupBox;
class QLineEdit;
class QTabWidget;

class AnalysisDocumentWindow : public QWidget {
    Q_OBJECT
public:
    // ID_PLACES of the institution chosen with "Znajdź", opened or saved; 0 until one is
    // chosen, and again once the institution is changed by hand.
    int placeId() const { return m_placeId; }
    void setPlaceId(int id) { m_placeId = id; }

    QString number() const;
    // The number the window's analysis was opened with or last saved under; empty for a
    // new analysis.
    QString loadedNumber() const { return m_loadedNumber; }
    // After a save: the number and the version (RowVersions) the analysis is stored as now.
    void setLoaded(const QString &number, qint64 version)
    {
        m_loadedNumber = number;
        m_loadedVersion = version;
    }
    void setNumberEditable(bool editable);

    // Where "Znajdź" takes the institution from (the institution list); nothing when cancelled.
    void setPlacePicker(std::function<std::optional<Place>()> picker) { m_placePicker = std::move(picker); }

    // True when the header may be stored; otherwise shows the first fault ("Błąd").
    bool validateHeader();

signals:
    // The window's own "Zapisz" passed the header check: its document host saves.
    void saveRequested();
    // The window is closing; whoever points to it forgets it.
    void closing();

public slots:
    void onChoosePlaceClicked();
    void onSaveClicked();
    void onCloseClicked();

protected:
    AnalysisDocumentWindow(const QString &objectName, const QString &title, QWidget *parent);

    // The first fault of the header the window holds; empty when it may be stored.
    virtual QString headerProblem() const = 0;
    // After "Zamknij" closed the window.
    virtual void afterClose() {}
    void closeEvent(QCloseEvent *event) override;

    // The header page "objectName" with its heading; "Znajdź" chooses the institution.
    AnalysisHeaderPage *buildHeaderPage(const QString &objectName, const QString &heading);
    // The box "Procent całodziennego wyżywienia" with the five share edits ME1SProc..MEKProc,
    // each with the day's default share and typing limited to a share.
    QGroupBox *buildShareEdits(QWidget *parent);
    MealShares shareTexts() const;
    // Shows stored shares as they are, without the edits reacting to the change.
    void showShares(const MealShares &shares);

    // The fields both models share: number, loaded number and version, place, dates, shares.
    template <class Model>
    void headerToModel(Model &model) const
    {
        model.number = number();
        model.loadedNumber = m_loadedNumber;
        model.loadedVersion = m_loadedVersion;
        model.place = m_header->place(m_placeId);
        model.fromDate = m_header->fromEdit()->date();
        model.toDate = m_header->toEdit()->date();
        model.shares = shareTexts();
    }
    // Shows those fields of a stored analysis with its first page; the number becomes read-only.
    template <class Model>
    void showHeaderOf(const Model &model)
    {
        m_loadedNumber = model.loadedNumber;
        m_loadedVersion = model.loadedVersion;
        showHeader(model.number, model.place, model.fromDate, model.toDate);
    }
    void showHeader(const QString &number, const Place &place, const QDate &from, const QDate &to);

    QTabWidget *m_pages = nullptr; // PageControl1
    AnalysisHeaderPage *m_header = nullptr;
    std::array<QLineEdit *, kAnalysisMeals> m_shareEdits{};
    int m_placeId = 0;
    QString m_loadedNumber;
    qint64 m_loadedVersion = 0; // the stored version of m_loadedNumber the window holds
    std::function<std::optional<Place>()> m_placePicker;
};
