#include "app/MessageBox.h"
#include "app/UDB.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("VERMADI"));
    QApplication::setApplicationName(QStringLiteral("Zoda6.0"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zoda Pro 6.0.000"));
    auto *databaseLabel = new QLabel(&window);
    window.statusBar()->addPermanentWidget(databaseLabel, 1);

    TDB db;
    DB = &db;
    QObject::connect(&db, &TDB::databaseNameChanged, databaseLabel, &QLabel::setText);
    db.DataModuleCreate();

    try {
        for (int day = 1; day <= 10; ++day)
            db.query().exec(QStringLiteral("DELETE FROM JADL%1").arg(day));
        db.CommitTransaction();
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText());
    }

    window.showMaximized();
    const int result = app.exec();
    DB = nullptr;
    return result;
}
