// A report written to a file on a full disk: the older file of that name stays whole, the user
// is told that the disk is full, nothing says it was written, and the next print starts clean.
//
// The disk is a small tmpfs filled up to a few kilobytes (as root), or else the file size
// limit of a child process (its writes past the limit fail with EFBIG). The writing itself
// runs in a child process of this test, so the limit holds nowhere else.

#include "PdfText.h"
#include "TestSupport.h"
#include "reports/ReportLayer.h"
#include "reports/ReportPreviewDialog.h"
#include "reports/ReportOutputProgress.h"
#include "widgets/ModalRunner.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace Reports;

namespace {

// Set in the child: the folder it writes into, and a folder with room.
constexpr char kChildFolder[] = "ZODA_FULL_DISK_FOLDER";
constexpr char kRoomyFolder[] = "ZODA_ROOMY_FOLDER";
const QString kFileName = QStringLiteral("jadlospis.pdf");

// A report of a few pages, far larger than the room left.
Report pagesOfRows(int rows)
{
    Report report;
    report.documentName = QStringLiteral("Jadłospis");
    const QList<Column> columns = columnsAt(2, {27, 135, 26});
    report.pageHeader << row(columns, {QStringLiteral("Posiłek"), QStringLiteral("Pozycja"), QStringLiteral("Ilość")},
                             {}, Frame::Grid);
    for (int i = 1; i <= rows; ++i)
        report.body << row(columns, {QStringLiteral("obiad"), QStringLiteral("Pozycja żółta %1").arg(i),
                                     QStringLiteral("%1 g").arg(i)},
                           {}, Frame::Grid, 6);
    report.pageFooter << pageNumberLine();
    return report;
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "Drukuj" in the preview, into a file.
void printIntoFile(ReportPreviewDialog &dialog, const QString &path)
{
    ModalRunner::setHandler([path](QDialog &shown) {
        auto *print = qobject_cast<QPrintDialog *>(&shown);
        if (!print)
            return int(QDialog::Rejected);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(path);
        return int(QDialog::Accepted);
    });
    dialog.setResult(QDialog::Rejected);
    dialog.findChild<QAction *>(QStringLiteral("printAction"))->trigger();
    ModalRunner::setHandler({});
}

// The child's part: the report written over the older file, as the user writes it.
void writeOverOlderFile(bool fromPreview, const QString &folder)
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot be changed while printer is active")));
    MessageRecorder messages;
    const QString path = QDir(folder).filePath(kFileName);
    const Report report = pagesOfRows(1500);
    std::unique_ptr<ReportPreviewDialog> dialog;
    if (fromPreview) {
        dialog.reset(createPreviewDialog(report));
        QVERIFY(dialog);
        dialog->show();
        printIntoFile(*dialog, path);
        QVERIFY(dialog->isVisible()); // not closed as printed
        QVERIFY(dialog->result() != QDialog::Accepted);
        QCOMPARE(dialog->printer()->outputFileName(), path);
    } else {
        QVERIFY(!writePdf(report, path));
    }
    QCOMPARE(messages.messages().size(), 1);
    const QString message = messages.lastText();
    QVERIFY2(message.contains(QStringLiteral("Brak miejsca na dysku")), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));

    if (fromPreview) {
        // The next "Drukuj", into a file with room, prints every page.
#ifdef Q_OS_LINUX
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_FSIZE, &limit);
#endif
        messages.clear();
        const QString roomy = QDir(qEnvironmentVariable(kRoomyFolder)).filePath(kFileName);
        printIntoFile(*dialog, roomy);
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(pdfPages(roomy).size(), dialog->pageCount());
        QCOMPARE(QDir(qEnvironmentVariable(kRoomyFolder)).entryList(QDir::Files | QDir::Hidden), QStringList{kFileName});
    }
}

#ifdef Q_OS_LINUX
// A small tmpfs mounted on a folder, unmounted when it goes.
class SmallDisk {
public:
    explicit SmallDisk(const QString &folder) : m_folder(QFile::encodeName(folder))
    {
        m_mounted = ::geteuid() == 0 && ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=512k") == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};
#endif

} // namespace

class TestFullDisk : public QObject {
    Q_OBJECT

private slots:
    void olderFileStaysWhenDiskIsFull_data()
    {
        QTest::addColumn<bool>("fromPreview");
        QTest::addColumn<qint64>("roomLeft");
        for (const qint64 kilobytes : {4, 16, 64}) {
            QTest::addRow("PDF, %lld KB free", kilobytes) << false << kilobytes * 1024;
            QTest::addRow("print into a file, %lld KB free", kilobytes) << true << kilobytes * 1024;
        }
    }

    void olderFileStaysWhenDiskIsFull()
    {
        QFETCH(bool, fromPreview);
        QFETCH(qint64, roomLeft);
        const QString childFolder = qEnvironmentVariable(kChildFolder);
        if (!childFolder.isEmpty()) {
            writeOverOlderFile(fromPreview, childFolder);
            return;
        }
#ifndef Q_OS_LINUX
        QSKIP("A full disk is made with a tmpfs or a file size limit, both only on Linux");
#else
        QTemporaryDir dir;
        QTemporaryDir roomy;
        QVERIFY(dir.isValid() && roomy.isValid());
        const SmallDisk disk(dir.path());
        // The older file: a whole PDF of the same report.
        const QString path = dir.filePath(kFileName);
        QVERIFY(writePdf(pagesOfRows(40), path));
        const QByteArray older = contentsOf(path);
        QVERIFY(!older.isEmpty());
        QStringList files{kFileName};
        if (disk.mounted()) {
            // Filled up to the last few kilobytes.
            QFile filler(dir.filePath(QStringLiteral("wypelnienie")));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            QVERIFY(filler.write(QByteArray(int(QStorageInfo(dir.path()).bytesAvailable() - roomLeft), 'x')) > 0);
            filler.close();
            files << filler.fileName().section(QLatin1Char('/'), -1);
            std::sort(files.begin(), files.end());
            QVERIFY(QStorageInfo(dir.path()).bytesAvailable() <= roomLeft);
        }

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildFolder), dir.path());
        environment.insert(QString::fromLatin1(kRoomyFolder), roomy.path());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        if (!disk.mounted())
            child.setChildProcessModifier([roomLeft] {
                // Writes past the limit fail with EFBIG instead of ending the process; the
                // child lifts it for its print into the folder with room.
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{rlim_t(roomLeft), RLIM_INFINITY};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("olderFileStaysWhenDiskIsFull:%1").arg(QString::fromLatin1(QTest::currentDataTag()))});
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("PASS   : TestFullDisk::olderFileStaysWhenDiskIsFull("))
                     && output.contains(QStringLiteral(" 0 failed, 0 skipped")),
                 qPrintable(output));

        QCOMPARE(contentsOf(path), older);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
#endif
    }
};

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
