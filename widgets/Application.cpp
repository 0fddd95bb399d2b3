#include "widgets/Application.h"

#include "widgets/MessageBox.h"
#include "db/DetailedError.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool usePolish()
{
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    QLocale::setDefault(polish);
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    auto *qtTexts = new QTranslator(QCoreApplication::instance());
    if (!qtTexts->load(polish, QStringLiteral("qt"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtTexts;
        return false;
    }
    QCoreApplication::installTranslator(qtTexts);
    translator = qtTexts;
    return true;
}

ZodaApplication::ZodaApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    usePolish();
}

bool ZodaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showException(std::current_exception());
    }
    return false;
}

void showException(std::exception_ptr error)
{
    QString text;
    QString details;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const DetailedError &e) {
        text = e.fullText();
        details = e.details();
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
    }
    Msg::errorWithDetails(QStringLiteral("Błąd"), text, details);
}

void runShowingExceptions(const std::function<void()> &command)
{
    try {
        command();
    } catch (...) {
        showException(std::current_exception());
    }
}
