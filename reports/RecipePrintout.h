#pragma once
// The printout of a HACCP recipe card: the card's identification, the nutrition of one
// portion, the products of a portion, allergens, the way of preparing and serving, and
// the lines for the approval. Dates are printed "yyyy/MM/dd", as the windows show them.

#include "reports/ReportLayer.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace Reports {

struct RecipePrintoutProduct {
    QString name;
    QString weight; // grams (or ml) for one portion, as printed
};

struct RecipePrintoutValues {
    QString firmName;
    QString firmAddress;
    QString number;
    QString book;
    QString title;
    QString dishName;
    QString author;
    QDate date;
    QString manager;
    QString responsible;
    QString diet;
    QString consumer;      // the consumer group's name
    QString dishGroup;
    QString portionWeight; // grams, as shown
    QString portions;
    // The 21 values of one portion as shown (energy kcal, energy kcal and kJ by the EU rule,
    // protein, protein by the EU rule, fat, carbohydrates, fibre, vitamins A, E, thiamine,
    // riboflavin, niacin, C, salt, glucose, fructose, sucrose, saturated, mono- and
    // polyunsaturated fatty acids).
    QStringList nutrition;
    QString time; // minutes
    bool marketWeights = true;
    QList<RecipePrintoutProduct> products;
    QString allergens;
    QString preparation;
    QString serving;
};

Report recipePrintout(const RecipePrintoutValues &values);

} // namespace Reports
