#pragma once
// Which components the analyses count: the SKLADN row "Liczyc", whose component field n
// is 1 for a counted component. The choice window writes every row alike, through the
// save's steps (SaveSteps).

#include "db/CatalogueSaveTry.h"
#include "db/SaveSteps.h"

#include <QList>
#include <QString>

class Database;

namespace AnalysedComponents {

// Index n (1..ComponentModel::kCount) is true when component n is counted; all false when
// the row is missing. Throws DbError.
QList<bool> readFlags(Database &db);

// The flags as their saves lock them and the import of the settings replaces them.
const SavedCatalogue &catalogue();
// The version of the stored flags as the shared transaction reads them: the newest
// RDB$RECORD_VERSION of the SKLADN rows; 0 when there are none. Throws DbError.
qint64 flagsVersion(Database &db);
// What a window holds of the flags it reads now (SaveSteps::held). Throws DbError.
HeldVersion held(Database &db);

// Sets the flags of every SKLADN row (index n as readFlags gives them) through the save's
// steps (SaveSteps::change), and commits; the row "Liczyc" is made when there is none, so
// the choice is never silently lost. Written only over the flags held, or the version
// agreed to in tried; ChangedMeanwhile or ReplacedByImport write nothing. Saved: held is
// the version written. NotCommitted: the commit failed (Database::takeCommitFailure() says
// why). A failed statement throws DbError after the rollback.
CatalogueSaveResult saveFlags(Database &db, const QList<bool> &flags, HeldVersion &held, CatalogueSaveTry &tried);
// The question when another workstation has saved the flags meanwhile.
QString changedQuestion();
// What the window says when an import replaced them meanwhile.
QString replacedMessage();

} // namespace AnalysedComponents
