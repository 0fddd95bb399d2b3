// A report written to a file on a full disk: the older file of that name stays whole, the user
// is told that the disk is full, and nothing says it was written.
//
// The disk is a small tmpfs filled up to a few kilobytes (as root), or else the file size
// limit of a child process (its writes past the limit fail with EFBIG). The writing itself
// runs in a child process of this test, so the limit holds nowhere else.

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

// Set in the child: the folder it writes into.
constexpr char kChildFolder[] = "ZODA_FULL_DISK_FOLDER";
constexpr qint64 kRoomLeft = 8 * 1024;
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

// The child's part: the report written over the older file, as the user writes it.
void writeOverOlderFile(bool fromPreview, const QString &folder)
{
    MessageRecorder messages;
    const QString path = QDir(folder).filePath(kFileName);
    const Report report = pagesOfRows(150);
    if (fromPreview) {
        // "Drukuj" into a file from the preview.
        std::unique_ptr<ReportPreviewDialog> dialog(createPreviewDialog(report));
        QVERIFY(dialog);
        ModalRunner::setHandler([path](QDialog &shown) {
            auto *print = qobject_cast<QPrintDialog *>(&shown);
            if (!print)
                return int(QDialog::Rejected);
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(path);
            return int(QDialog::Accepted);
        });
        dialog->show();
        dialog->findChild<QAction *>(QStringLiteral("printAction"))->trigger();
        ModalRunner::setHandler({});
        QVERIFY(dialog->isVisible()); // not closed as printed
        QVERIFY(dialog->result() != QDialog::Accepted);
    } else {
        QVERIFY(!writePdf(report, path));
    }
    QCOMPARE(messages.messages().size(), 1);
    const QString message = messages.lastText();
    QVERIFY2(message.contains(QStringLiteral("Brak miejsca na dysku")), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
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
        QTest::newRow("PDF") << false;
        QTest::newRow("print into a file") << true;
    }

    void olderFileStaysWhenDiskIsFull()
    {
        QFETCH(bool, fromPreview);
        const QString childFolder = qEnvironmentVariable(kChildFolder);
        if (!childFolder.isEmpty()) {
            writeOverOlderFile(fromPreview, childFolder);
            return;
        }
#ifndef Q_OS_LINUX
        QSKIP("A full disk is made with a tmpfs or a file size limit, both only on Linux");
#else
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const SmallDisk disk(dir.path());
        // The older file: a whole PDF of the same report.
        const QString path = dir.filePath(kFileName);
        QVERIFY(writePdf(pagesOfRows(40), path));
        const QByteArray older = contentsOf(path);
        QVERIFY(older.size() > kRoomLeft);
        QStringList files{kFileName};
        if (disk.mounted()) {
            // Filled up to the last few kilobytes.
            QFile filler(dir.filePath(QStringLiteral("wypelnienie")));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            QVERIFY(filler.write(QByteArray(int(QStorageInfo(dir.path()).bytesAvailable() - kRoomLeft), 'x')) > 0);
            filler.close();
            files << filler.fileName().section(QLatin1Char('/'), -1);
            std::sort(files.begin(), files.end());
            QVERIFY(QStorageInfo(dir.path()).bytesAvailable() <= kRoomLeft);
        }

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildFolder), dir.path());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        if (!disk.mounted())
            child.setChildProcessModifier([] {
                // Writes past the limit fail with EFBIG instead of ending the process.
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{rlim_t(kRoomLeft), rlim_t(kRoomLeft)};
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
