#pragma once
// A stored analysis without norms worked out by hand, in market and edible weights.
//
//   day 1 (4 people)  S1 Mleko 200 g (I)   O Zupa mleczna 250 g (P)   K Sól 5 g (I)
//   day 2 (3 people)  S1 Mleko 300 g (I)   C Chleb 100 g (W)
//   Zupa mleczna per 100 g: Mleko 80 g (I), Chleb 20 g (W)
//
// Per 100 g              kcal  protein  fibre  % energy from fibre
//   Mleko  market          60        3      0      0
//          edible          50        2      0      0
//   Chleb  market         250        8      6      4
//          edible         240        8      4      5
//   Sól    market only      0        0      0      0

#include "TestSupport.h"
#include "SimpleAnalysisFixture.h"

namespace Fixture {

inline const QString kWithoutNormsNumber = QStringLiteral("BZ/1");
// Energy, protein, fibre and the share of energy from fibre.
inline const QList<int> kWithoutNormsComponents{3, 5, 83, 124};

inline void insertWithoutNormsCatalogues()
{
    insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Mleko"), {{3, 60}, {5, 3}, {83, 0}, {124, 0}}, true);
    insertProduct(QStringLiteral("WOPJAD01"), QStringLiteral("Mleko"), {{3, 50}, {5, 2}, {83, 0}, {124, 0}}, true);
    insertProduct(QStringLiteral("RYNKW"), QStringLiteral("Chleb"), {{1, 10}, {3, 250}, {5, 8}, {83, 6}, {124, 4}});
    insertProduct(QStringLiteral("JADW"), QStringLiteral("Chleb"), {{3, 240}, {5, 8}, {83, 4}, {124, 5}});
    insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Sól"), {{3, 0}});
    insertDish(QStringLiteral("Zupa mleczna"), {{QStringLiteral("Mleko"), 80, QStringLiteral("I")},
                                                {QStringLiteral("Chleb"), 20, QStringLiteral("W")}});
    selectComponents(kWithoutNormsComponents);
}

inline void insertWithoutNormsMenu(const QString &number = kWithoutNormsNumber, bool withPeople = true)
{
    insertAnalysis(number, {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0, QStringLiteral("Analiza bez norm"));
    testDb->query()
        .prepare(QStringLiteral("UPDATE ANALYSIS SET FROMD = '2025/03/03', TOD = '2025/03/04' WHERE AN_NUMBER = :N"))
        .bind(QStringLiteral("N"), number)
        .exec();
    if (withPeople) {
        insertPeople(number, 1, 4);
        insertPeople(number, 2, 3);
    }
    insertMenuRow(number, QStringLiteral("Mleko"), 200, 1, QStringLiteral("I"), QStringLiteral("S1"));
    insertMenuRow(number, QStringLiteral("Zupa mleczna"), 250, 1, QStringLiteral("P"), QStringLiteral("O"));
    insertMenuRow(number, QStringLiteral("Sól"), 5, 1, QStringLiteral("I"), QStringLiteral("K"));
    insertMenuRow(number, QStringLiteral("Mleko"), 300, 2, QStringLiteral("I"), QStringLiteral("S1"));
    insertMenuRow(number, QStringLiteral("Chleb"), 100, 2, QStringLiteral("W"), QStringLiteral("C"));
}

} // namespace Fixture
