// The file chooser as it shows when no test handler answers for it.

#include "widgets/FileChooser.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

class TestFileChooser : public QObject {
    Q_OBJECT
private slots:
    // Qt's file dialog keeps its column widths in the user's settings: a test starts from none
    // and leaves the user's own alone.
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    }

    // The copies to restore are told apart by their dates: the date column shows each whole,
    // in the program's Polish form.
    void datesShowWhole()
    {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        QTemporaryDir folder;
        QFile copy(folder.filePath(QStringLiteral("ZODA_20261214.GBK")));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write("kopia");
        QVERIFY(copy.flush());
        QVERIFY(copy.setFileTime(QDateTime(QDate(2026, 12, 14), QTime(11, 46)), QFileDevice::FileModificationTime));
        copy.close();

        auto dialog = FileChooser::createDialog(
            {FileChooser::Kind::OpenFile, QString(), folder.path(), QStringLiteral("Kopie (*.GBK *.fbk)")});
        dialog->show();
        auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(details && details->isVisible());
        QTRY_COMPARE(details->model()->rowCount(details->rootIndex()), 1);
        const QModelIndex date = details->model()->index(0, 3, details->rootIndex());
        QCOMPARE(date.data().toString(), QStringLiteral("14.12.2026 11:46"));
        QVERIFY(!details->isColumnHidden(3));
        QVERIFY2(details->columnWidth(3) >= details->sizeHintForIndex(date).width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(details->columnWidth(3)).arg(details->sizeHintForIndex(date).width())));
        QLocale::setDefault(QLocale::c());
    }

private:
    QTemporaryDir m_settings;
};

QTEST_MAIN(TestFileChooser)
#include "tst_filechooser.moc"
