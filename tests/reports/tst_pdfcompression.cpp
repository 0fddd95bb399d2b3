// The faster compression of a PDF's pages: it takes only the level Qt's PDF engine asks for
// (zlib's default), and only while the engine paints, not in what runs between pages.
//
// A zlib stream tells its level in its second byte: 0x01 for levels 0-1, 0x5E for 2-5,
// 0x9C for the default 6, 0xDA for 7-9.

#include "reports/PdfCompressionGuard.h"
#include "reports/ReportLayer.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTest>

#include <zlib.h>

using namespace Reports;

namespace {

constexpr uchar kFastFlags = 0x5E;    // the guard's faster level, 3
constexpr uchar kDefaultFlags = 0x9C; // zlib's default, 6

// The level flags of a stream compressed through deflateInit(), as the engine begins one.
uchar levelFlags(int level)
{
    z_stream stream{};
    if (deflateInit(&stream, level) != Z_OK)
        return 0;
    QByteArray input(4096, 'a');
    QByteArray output(8192, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(input.data());
    stream.avail_in = uInt(input.size());
    stream.next_out = reinterpret_cast<Bytef *>(output.data());
    stream.avail_out = uInt(output.size());
    const int result = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? uchar(output[1]) : 0;
}

// The level flags of each zlib stream of a PDF.
QList<uchar> streamFlags(const QByteArray &pdf)
{
    QList<uchar> flags;
    static const QRegularExpression opening(QStringLiteral("stream\\r?\\n"));
    const QString text = QString::fromLatin1(pdf);
    for (auto match = opening.globalMatch(text); match.hasNext();) {
        const qsizetype at = match.next().capturedEnd();
        if (at + 1 < pdf.size() && uchar(pdf[at]) == 0x78 && (uchar(pdf[at]) * 256 + uchar(pdf[at + 1])) % 31 == 0)
            flags << uchar(pdf[at + 1]);
    }
    return flags;
}

Report pagesOfRows(int rows)
{
    Report report;
    report.documentName = QStringLiteral("Jadłospis");
    const QList<Column> columns = columnsAt(2, {27, 135, 26});
    for (int i = 1; i <= rows; ++i)
        report.body << row(columns, {QStringLiteral("obiad"), QStringLiteral("Pozycja %1").arg(i),
                                     QStringLiteral("%1 g").arg(i)},
                           {}, Frame::Grid, 6);
    report.pageFooter << pageNumberLine();
    return report;
}

} // namespace

class TestPdfCompression : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(levelFlags(1) != levelFlags(3) && levelFlags(3) != levelFlags(6) && levelFlags(6) != levelFlags(9));
        QCOMPARE(levelFlags(3), kFastFlags);
        QCOMPARE(levelFlags(Z_DEFAULT_COMPRESSION), kDefaultFlags);
    }

    // Over a PDF painter only the default level is made faster; a level asked for by name
    // stays, and over any other painter nothing changes.
    void onlyTheDefaultLevelOfPdfPainting_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("used");
        QTest::newRow("PDF, default") << true << int(Z_DEFAULT_COMPRESSION) << 3;
        QTest::newRow("PDF, 0") << true << 0 << 0;
        QTest::newRow("PDF, 6") << true << 6 << 6;
        QTest::newRow("PDF, 9") << true << 9 << 9;
        QTest::newRow("picture, default") << false << int(Z_DEFAULT_COMPRESSION) << 6;
    }

    void onlyTheDefaultLevelOfPdfPainting()
    {
        QFETCH(bool, pdf);
        QFETCH(int, level);
        QFETCH(int, used);
        const uchar expected = levelFlags(used);
        QBuffer file;
        QVERIFY(file.open(QIODevice::WriteOnly));
        QPdfWriter writer(&file);
        QImage picture(10, 10, QImage::Format_RGB32);
        QPainter painter;
        QVERIFY(pdf ? painter.begin(&writer) : painter.begin(&picture));
        {
            const PdfCompressionGuard fastCompression(painter);
            QCOMPARE(levelFlags(level), expected);
        }
        QCOMPARE(levelFlags(Z_DEFAULT_COMPRESSION), kDefaultFlags);
        painter.end();
    }

    // The pages are compressed at the faster level; whatever the progress runs between them
    // (a window's events and the handlers they call) compresses at the level it asks for.
    void progressCompressesAsItAsks()
    {
        const Report report = pagesOfRows(200);
        const std::shared_ptr<const ReportPages> pages = layOut(report);
        QVERIFY(pages);
        QVERIFY(pages->pageCount() >= 3);
        QBuffer file;
        QVERIFY(file.open(QIODevice::WriteOnly));
        QList<uchar> betweenPages;
        {
            QPdfWriter writer(&file);
            writer.setPageLayout(pages->pageLayout());
            const int painted = paintPages(*pages, writer, {}, [&betweenPages](int, int) {
                betweenPages << levelFlags(Z_DEFAULT_COMPRESSION);
                return true;
            });
            QCOMPARE(painted, pages->pageCount());
        }
        QCOMPARE(betweenPages, QList<uchar>(pages->pageCount() - 1, kDefaultFlags));
        const QList<uchar> written = streamFlags(file.data());
        QVERIFY(written.size() >= pages->pageCount());
        QCOMPARE(written.count(kFastFlags), written.size());
    }
};

QTEST_MAIN(TestPdfCompression)
#include "tst_pdfcompression.moc"
