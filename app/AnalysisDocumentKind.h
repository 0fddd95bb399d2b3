#pragma once
// What the two kinds of analysis (with norms, without norms) do alike in their document
// host (DocumentWindowHost): the institution picker of "Znajdź", the stored number and
// version the window holds, the question of a save and its messages, and the warning when
// one number holds more than one stored analysis.

#include "analysis/AnalysisStorage.h"
#include "app/DocumentSave.h"
#include "analysis/Place.h"
#include "catalogues/UnnamedRows.h"
#include "widgets/MessageBox.h"

#include <functional>
#include <optional>

class Database;

template <typename WindowType, typename ModelType, typename StorageType>
class AnalysisDocumentKind {
public:
    using Window = WindowType;
    using Model = ModelType;
    using Storage = StorageType;
    // A stored analysis as opening reads it, and how many header rows carry its number.
    struct Stored {
        Model model;
        int headerRows = 0;
    };

    static constexpr bool noWindowMessage = true;
    static QString subject() { return QStringLiteral("Analiza"); }

    explicit AnalysisDocumentKind(Database &db)
        : m_database(db)
    {
    }

    // Where every window's "Znajdź" takes its institution from. A setter, not a signal: the
    // picker answers with the institution chosen.
    void setPlacePicker(std::function<std::optional<Place>()> picker) { m_placePicker = std::move(picker); }

    void created() {}
    void reuse(Window &) {}
    void show(Window &window, const Stored &stored) { window.showModel(stored.model); }
    void afterShow(Window &window, const Stored &stored)
    {
        if (stored.headerRows > 1)
            Msg::warning(QStringLiteral("Uwaga"), AnalysisStorage::heldTwiceMessage(stored.model.number), &window);
    }
    bool showsStored(const Window &window, const QString &number) const
    {
        return !window.loadedNumber().isEmpty() && window.loadedNumber() == number && window.number() == number;
    }
    DocumentReplace::Outcome saveWith(Storage &storage, Window &window, const Model &model)
    {
        return DocumentSave::run(storage, &window, model);
    }
    QList<CatalogueRow> catalogueRows(const Model &model) const
    {
        QList<CatalogueRow> rows;
        for (const QList<DayProductRow> &day : model.products)
            for (const DayProductRow &row : day)
                rows << CatalogueRow{row.name, row.source};
        return rows;
    }
    // Once saved the window holds the analysis as stored under its number in the version
    // saved, with the institution it was stored with.
    void saved(Window &window, const Model &model, const Storage &storage)
    {
        window.setLoaded(model.number, storage.savedVersion());
        window.setPlaceId(storage.savedPlaceId());
    }

protected:
    // The picker as the window's "Znajdź" asks it.
    void wirePlacePicker(Window &window)
    {
        window.setPlacePicker([this] { return m_placePicker ? m_placePicker() : std::optional<Place>(); });
    }
    QString missingMessage(const QString &number) const
    {
        return QStringLiteral("Brak analizy o numerze „%1”.").arg(number);
    }

    Database &m_database;

private:
    std::function<std::optional<Place>()> m_placePicker;
};
