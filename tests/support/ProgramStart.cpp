#include "ProgramStart.h"

#include "app/Startup.h"
#include "widgets/Application.h"
#include "widgets/ModalRunner.h"

#include <QDir>

void startProgram(Database &db, const QString &lockFolder)
{
    usePolish(); // as the program's own start-up does

    Startup::Options options;
    options.dataModule = &db;
    options.instanceLockPath = QDir(lockFolder).filePath(QStringLiteral("Zoda.lock"));
    options.showSplash = false;
    Startup::start(options);
}

MainWindow *mainWindow()
{
    return Startup::mainWindow();
}

RunningProgram::RunningProgram(const QString &lockFolder)
{
    startProgram(m_database.db(), lockFolder);
}

RunningProgram::~RunningProgram()
{
    ModalRunner::setHandler({});
    Startup::finish();
}
