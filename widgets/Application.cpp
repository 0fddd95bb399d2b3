#include "widgets/Application.h"

#include "widgets/MessageBox.h"
#include "db/DetailedError.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

namespace {

// Qt's PDF engine (behind QPdfWriter and QPrinter) takes buffers of more than 10 MB for each
// page of a printout it compresses. Left to its own thresholds, the C library maps and unmaps
// them, or grows and trims its heap, page after page, which takes longer than painting the
// page. Such buffers are kept in the heap and reused instead (the heap still gives back what
// it has over 64 MB).
void keepLargeBuffers()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace

ZodaApplication::ZodaApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    keepLargeBuffers();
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
