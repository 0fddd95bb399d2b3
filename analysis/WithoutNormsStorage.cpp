/*
 * Saves and loads an analysis without norms. save hands trySave the problem check, the replace
 * request and a writer. The writer deletes every stored row of the number, then writes the header,
 * the products and the people of each day. load reads these back into a model and returns nothing
 * when there is no header row.
 */
#include "analysis/WithoutNormsStorage.h"

#include "analysis/PlaceStorage.h"
#include "db/Database.h"


DocumentReplace::Outcome WithoutNormsStorage::save(const WithoutNormsModel &model)
{
    return trySave(m_database, AnalysisStorage::saveProblem(model),
                   AnalysisStorage::replaceRequest(model.number, model.loadedNumber, model.loadedVersion), [&] {
                       // Deleting first means rows of the earlier analysis, such as a day whose
                       // people have since been emptied, do not survive beside the new ones.
                       AnalysisStorage::deleteRows(m_database, model.number);
                       writeRows(model);
                   });
}

void WithoutNormsStorage::writeRows(const WithoutNormsModel &model)
{
    const QString &number = model.number;

    // The institution id is resolved before the header is written, because the header stores it;
    // it is also kept for savedPlaceId().
    m_savedPlaceId = PlaceStorage(m_database).storedIdOf(model.place);
    AnalysisStorage::writeHeader(m_database, {number, m_savedPlaceId, model.fromDate, model.toDate, WithoutNormsModel::kKindText,
                                        WithoutNormsModel::kKindText, model.shares, std::nullopt, model.kindProd()});

    AnalysisStorage::writeProducts(m_database, number, model.products);

    // A day whose people edit is empty has no row.
    AnalysisStorage::DayPeople people;
    for (int day = 0; day < kAnalysisDays; ++day)
        if (!model.dayPeople[day].trimmed().isEmpty())
            people[day] = WithoutNormsModel::peopleOf(model.dayPeople[day]).value();
    AnalysisStorage::writeDayPeople(m_database, number, people);
}

std::optional<WithoutNormsModel> WithoutNormsStorage::load(const QString &number)
{
    // The newest stored version, whenever the shared transaction began.
    RowVersions::seeNewest(m_database);
    WithoutNormsModel model;
    model.number = number;
    model.loadedNumber = number;
    {
        const std::optional<AnalysisStorage::StoredHeader> header = AnalysisStorage::readHeader(m_database, number);
        if (!header)
            return std::nullopt;
        // Read after seeNewest and kept in the model, so a later save can tell whether another
        // workstation has saved this number since it was opened.
        model.loadedVersion = RowVersions::read(m_database, AnalysisStorage::kHeaderRows, number);
        model.place = header->place;
        model.fromDate = header->fromDate;
        model.toDate = header->toDate;
        model.shares = header->shares;
        const QVariant &kindProd = header->kindProd;
        // A NULL KIND_PROD becomes Weights::None, which shows both weight buttons unchecked.
        model.weights = WithoutNormsModel::weightsOf(kindProd.isNull() ? std::nullopt
                                                                       : std::optional<int>(kindProd.toInt()));
    }

    // A row without its count leaves the day empty.
    const AnalysisStorage::DayPeople people = AnalysisStorage::readDayPeople(m_database, number);
    for (int day = 0; day < kAnalysisDays; ++day)
        if (people[day])
            model.dayPeople[day] = WithoutNormsModel::peopleText(*people[day]);

    model.products = AnalysisStorage::readProducts(m_database, number);
    return model;
}
