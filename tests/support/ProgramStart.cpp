/*
 * Starts the whole program on a test's data module, through the normal Startup path but with no
 * splash screen and with the instance lock in a folder the test chooses. RunningProgram wraps that
 * start and its finish.
 */
#include "ProgramStart.h"

#include "app/Startup.h"
#include "widgets/Application.h"
#include "widgets/ModalRunner.h"

#include <QDir>

MainDocumentHost &startProgram(Database &db, const QString &lockFolder)
{
    usePolish(); // as the program's own start-up does

    Startup::Options options;
    options.dataModule = &db;
    options.instanceLockPath = QDir(lockFolder).filePath(QStringLiteral("Zoda.lock"));
    options.showSplash = false;
    return Startup::start(options);
}

MainWindow *mainWindow()
{
    return Startup::mainWindow();
}

RunningProgram::RunningProgram(const QString &lockFolder)
{
    m_documents = &startProgram(m_database.db(), lockFolder);
}

RunningProgram::~RunningProgram()
{
    // The modal handler is cleared before the program finishes, so no test handler outlives it.
    ModalRunner::setHandler({});
    Startup::finish();
}
