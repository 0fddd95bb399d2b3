#include "analysis/WithoutNormsStorage.h"

#include "db/UDB.h"
#include "widgets/MessageBox.h"

WithoutNormsStorage::SaveResult WithoutNormsStorage::save(const WithoutNormsModel &model, QWidget *parent)
{
    QString problem = model.headerProblem();
    if (problem.isEmpty())
        problem = model.entryProblem();
    if (problem.isEmpty())
        problem = AnalysisStorage::datesProblem(model.fromDate, model.toDate);
    if (!problem.isEmpty()) {
        Msg::warning(QStringLiteral("Błąd"), problem, parent);
        return SaveResult::Refused;
    }

    return AnalysisStorage::replaceRows(m_db, model.number, model.loadedNumber, model.loadedVersion, parent,
                                        [&] { writeRows(model); }, &m_savedVersion);
}

void WithoutNormsStorage::writeRows(const WithoutNormsModel &model)
{
    const QString &number = model.number;

    double weight = 0.0;
    const std::array<double, kAnalysisMeals> fractions = AnalysisStorage::shareFractions(model.shares, &weight);

    SqlQuery header = m_db.query();
    header.prepare(QStringLiteral(
        "INSERT INTO ANALYSIS (AN_NUMBER,PLACE_ID,FROMD,TOD,KIND_MENU,WEIGHT,KIND_PROD,WS1,WS2,WO,WP,WK,RODZAJ) "
        "VALUES (:AN_NUMBER,:PLACE_ID,:FROMD,:TOD,:KIND_MENU,:WEIGHT,:KIND_PROD,:WS1,:WS2,:WO,:WP,:WK,:RODZAJ)"))
        .bind(QStringLiteral("AN_NUMBER"), number)
        .bind(QStringLiteral("PLACE_ID"), model.place.id)
        .bind(QStringLiteral("FROMD"), AnalysisStorage::formatStoredDate(model.fromDate))
        .bind(QStringLiteral("TOD"), AnalysisStorage::formatStoredDate(model.toDate))
        .bind(QStringLiteral("KIND_MENU"), WithoutNormsModel::kKindText)
        .bind(QStringLiteral("WEIGHT"), weight)
        .bind(QStringLiteral("WS1"), fractions[0])
        .bind(QStringLiteral("WS2"), fractions[1])
        .bind(QStringLiteral("WO"), fractions[2])
        .bind(QStringLiteral("WP"), fractions[3])
        .bind(QStringLiteral("WK"), fractions[4])
        .bind(QStringLiteral("RODZAJ"), WithoutNormsModel::kKindText);
    if (const std::optional<int> kindProd = model.kindProd())
        header.bind(QStringLiteral("KIND_PROD"), *kindProd);
    else
        header.bindNull(QStringLiteral("KIND_PROD"), QMetaType(QMetaType::Int));
    header.exec();

    AnalysisStorage::writeProducts(m_db, number, model.products);

    // A day whose people edit is empty has no row.
    SqlQuery dayPeople = m_db.query();
    dayPeople.prepare(QStringLiteral("INSERT INTO ANPEOPLE (AN_NO,DAY_NO,PEOPLECOUNT) VALUES (:AN_NO,:DAY_NO,:PEOPLECOUNT)"));
    for (int day = 0; day < kAnalysisDays; ++day) {
        if (model.dayPeople[day].trimmed().isEmpty())
            continue;
        dayPeople.bind(QStringLiteral("AN_NO"), number)
            .bind(QStringLiteral("DAY_NO"), day + 1)
            .bind(QStringLiteral("PEOPLECOUNT"), WithoutNormsModel::peopleOf(model.dayPeople[day]).value())
            .exec();
    }
}

std::optional<WithoutNormsModel> WithoutNormsStorage::load(const QString &number)
{
    // The newest stored version, whenever the shared transaction began.
    RowVersions::seeNewest(m_db);
    WithoutNormsModel model;
    model.number = number;
    model.loadedNumber = number;
    {
        const std::optional<AnalysisStorage::StoredHeader> header = AnalysisStorage::readHeader(m_db, number);
        if (!header)
            return std::nullopt;
        model.loadedVersion = RowVersions::read(m_db, AnalysisStorage::kHeaderRows, number);
        model.place = header->place;
        model.fromDate = header->fromDate;
        model.toDate = header->toDate;
        model.shares = header->shares;
        const QVariant &kindProd = header->kindProd;
        model.weights = WithoutNormsModel::weightsOf(kindProd.isNull() ? std::nullopt
                                                                       : std::optional<int>(kindProd.toInt()));
    }

    {
        SqlQuery people = m_db.query();
        people.prepare(QStringLiteral("SELECT DAY_NO, PEOPLECOUNT FROM ANPEOPLE WHERE AN_NO = :NR ORDER BY DAY_NO"))
            .bind(QStringLiteral("NR"), number)
            .exec();
        while (people.next()) {
            const int day = people.value(0).toInt();
            if (day >= 1 && day <= kAnalysisDays && !people.value(1).isNull())
                model.dayPeople[day - 1] = AnalysisModel::formatGeneral(people.value(1).toDouble());
        }
    }

    model.products = AnalysisStorage::readProducts(m_db, number);
    return model;
}
