/*
 * Tests the database layer: finding the database and sign-in from the INI file beside the program,
 * telling open, server, lock and full-disk failures by their cause, converting text to WIN1250 and
 * binding it, failed commits and what follows them, counting statements per module, and the
 * lock-wait bound of transactions. Most slots work on a TestDatabase and read or write it through
 * Database and SqlQuery. ProgramIniFile puts an INI file, or something else, at the path the
 * program's readers use, and removes it when it goes out of scope. main runs the test object,
 * unless kHeldDatabase is set: then the same binary acts as a second program that holds the
 * database open. databaseAnotherProgramHoldsIsRefusedInPolish starts that copy and talks to it
 * over its standard input and output.
 */
#include "TestSupport.h"

#include "analysis/PlaceStorage.h"
#include "app/MainWindow.h"
#include "db/Numbers.h"
#include "db/OlderDatabaseReader.h"
#include "db/NowaitTransaction.h"
#include "db/TransactionGuard.h"
#include "db/Database.h"
#include "db/DocumentReplace.h"
#include "recipes/RecipeStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

#include <ibase.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Set in the environment of the test's own copy that holds a database open, as a second
// program on this computer would.
constexpr char kHeldDatabase[] = "ZODA_TEST_HOLD_DATABASE";

// The child's side of the held-database test. It opens the database named in kHeldDatabase, runs
// one statement so that the attachment exists, writes the line the parent waits for, and keeps the
// file open until its standard input ends. If the statement fails, the error goes to stderr and it
// returns 1, so the parent sees the child end without the line.
int holdDatabaseAsChild(int argc, char **argv)
{
    // main reaches this branch before it makes its own application object, so the child makes one
    // here.
    QCoreApplication application(argc, argv);
    Database db;
    db.setDatabaseName(qEnvironmentVariable(kHeldDatabase));
    try {
        // Running a statement makes the Database connect. The parent needs only the file held, not
        // a result.
        db.query().exec(QStringLiteral("SELECT COUNT(*) FROM PLACES")).scalar();
    } catch (const DbError &e) {
        fprintf(stderr, "%s\n", qPrintable(e.fullText()));
        return 1;
    }
    // The parent compares this line after trimming it. Standard output to a pipe is fully
    // buffered, so without the flush the parent would wait for its whole 60 seconds.
    fputs("otwarta\n", stdout);
    fflush(stdout);
    // Held until the test closes the input.
    char line[16];
    // fgets returns null at end of file. That comes when the parent closes its write channel in
    // its scope guard. What the line holds is ignored.
    while (fgets(line, sizeof line, stdin)) {
    }
    db.close();
    return 0;
}

// The program's INI file, written with these bytes for as long as it lives; or in its place
// a folder, a FIFO or a symbolic link to a file that is not there.
class ProgramIniFile {
public:
    // File writes the given bytes. The other kinds put something that is not a regular file at the
    // INI path, to test how an unreadable settings file is told.
    enum class Kind { File, Folder, Fifo, BrokenLink };

    // The path is the INI file beside the running test binary, where the program's readers look.
    // m_written records whether creating the object worked, and tests check written() before
    // relying on it. Whatever was at that path is replaced, and it is removed on destruction.
    explicit ProgramIniFile(const QByteArray &bytes, Kind kind = Kind::File)
        : m_path(Database::iniFilePath(QCoreApplication::applicationFilePath()))
        , m_kind(kind)
    {
        switch (kind) {
        case Kind::File: {
            QFile file(m_path);
            // The file counts as written only if it opened and every byte went in. A short write
            // leaves m_written false.
            m_written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
            break;
        }
        case Kind::Folder:
            m_written = QDir().mkdir(m_path);
            break;
        case Kind::Fifo:
            // mkfifo returns 0 on success. Mode 0600 is enough for this process to open both ends.
            m_written = ::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0;
            // Whoever opens the FIFO to read finds a writer that goes at once, so that a
            // reading that opens it ends (reading nothing) instead of waiting for ever.
            if (m_written)
                m_writer = std::thread([this] {
                    // Without O_NONBLOCK, open for writing on a FIFO blocks until a reader opens
                    // the other end, so the loop does not spin. m_stop is read only between opens,
                    // which is why the destructor has to open a reader.
                    while (!m_stop) {
                        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CLOEXEC);
                        if (fd >= 0)
                            ::close(fd);
                    }
                });
            break;
        case Kind::BrokenLink:
            // The target is a path not expected to exist, so the INI path becomes a dangling
            // symbolic link.
            m_written = QFile::link(QStringLiteral("/nonexistent/share/zodaStale.INI"), m_path);
            break;
        }
    }
    // The order matters. m_stop is set first, then a reader is opened, which frees the writer from
    // its blocking open(). The writer then sees m_stop and leaves, so join() returns. Opening the
    // reader with O_NONBLOCK keeps it from waiting for a writer itself.
    ~ProgramIniFile()
    {
        if (m_writer.joinable()) {
            m_stop = true;
            // The writer waits in open() for a reader: this one lets it go.
            const int reader = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            m_writer.join();
            if (reader >= 0)
                ::close(reader);
        }
        // QFile::remove does not remove directories, so a Folder needs rmdir. For a FIFO or link,
        // remove deletes the entry itself, not a target.
        if (m_kind == Kind::Folder)
            QDir().rmdir(m_path);
        else
            QFile::remove(m_path);
    }
    // The writer thread holds this pointer and the destructor removes the path, so a copy would
    // act on the same path twice.
    ProgramIniFile(const ProgramIniFile &) = delete;
    ProgramIniFile &operator=(const ProgramIniFile &) = delete;

    bool written() const { return m_written; }
    QString path() const { return m_path; }

private:
    QString m_path;
    Kind m_kind;
    bool m_written = false;
    // The writer thread reads the flag and the destructor's thread sets it, hence atomic.
    std::atomic<bool> m_stop{false};
    std::thread m_writer;
};

// Returns text as the bytes of a named encoding, for INI test files. UTF-16 comes in either byte
// order with its byte-order mark, Windows-1250 through a small letter table, and UTF-8 with or
// without a mark. Any other name gives plain UTF-8. An empty result means a letter the table
// lacks, which iniSectionsReadAlike catches with QVERIFY(!bytes.isEmpty()).
QByteArray encoded(const QString &text, const QString &encoding)
{
    if (encoding == QLatin1String("UTF-16LE"))
        return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    if (encoding == QLatin1String("UTF-16BE")) {
        QByteArray bytes("\xFE\xFF");
        for (const QChar c : text)
            bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        return bytes;
    }
    if (encoding == QLatin1String("Windows-1250")) {
        // The letters the cases use.
        static const QList<std::pair<QChar, char>> letters{
            {u'ą', '\xB9'}, {u'ć', '\xE6'}, {u'ę', '\xEA'}, {u'ł', '\xB3'}, {u'ń', '\xF1'}, {u'ó', '\xF3'},
            {u'ś', '\x9C'}, {u'ź', '\x9F'}, {u'ż', '\xBF'}, {u'Ł', '\xA3'}, {u'Ż', '\xAF'}};
        QByteArray bytes;
        for (const QChar c : text) {
            // ASCII passes through unchanged. Only other characters are looked up in the table.
            if (c.unicode() < 0x80) {
                bytes.append(char(c.unicode()));
                continue;
            }
            const auto letter = std::find_if(letters.begin(), letters.end(), [c](const auto &l) { return l.first == c; });
            // A character outside the table makes the whole result empty, not a partial text.
            if (letter == letters.end())
                return QByteArray();
            bytes.append(letter->second);
        }
        return bytes;
    }
    // Any encoding name not matched above falls here.
    const QByteArray utf8 = text.toUtf8();
    return encoding == QLatin1String("UTF-8 BOM") ? QByteArray("\xEF\xBB\xBF") + utf8 : utf8;
}

// A transaction's lock timeout as the server keeps it.
QVariant lockTimeoutOf(Database &db, qint64 transactionId)
{
    // The read runs in db's current transaction, so it sees the monitoring snapshot of that
    // transaction.
    SqlQuery read = db.query();
    read.prepare(QStringLiteral("SELECT MON$LOCK_TIMEOUT FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = :ID"));
    return read.bind(QStringLiteral("ID"), transactionId).exec().scalar();
}

} // namespace

class TestDatabaseConnection : public QObject {
    Q_OBJECT
private slots:
    // Values are in ten-thousandths, and rounding goes to hundredths, that is to a multiple of
    // 100. Half goes toward plus infinity: 12350 gives 12400, but -12350 gives -12300, while
    // -12360 gives -12400.
    void roundHalfUp2_data()
    {
        QTest::addColumn<qint64>("input");    // ten-thousandths
        QTest::addColumn<qint64>("expected"); // ten-thousandths
        QTest::newRow("1.2349") << qint64(12349) << qint64(12300);
        QTest::newRow("1.2350") << qint64(12350) << qint64(12400);
        QTest::newRow("2.0000") << qint64(20000) << qint64(20000);
        QTest::newRow("-1.2350 toward plus infinity") << qint64(-12350) << qint64(-12300);
        QTest::newRow("-1.2360") << qint64(-12360) << qint64(-12400);
        QTest::newRow("0.125") << qint64(1250) << qint64(1300);
        QTest::newRow("0.1249") << qint64(1249) << qint64(1200);
        QTest::newRow("0") << qint64(0) << qint64(0);
        QTest::newRow("-0.125") << qint64(-1250) << qint64(-1200);
        // 300000000000050 ten-thousandths is 3000000000000.5 hundredths, far past 2^31. The half
        // still rounds up, to 300000000000100.
        QTest::newRow("beyond 32-bit hundredths") << qint64(300000000000050) << qint64(300000000000100);
    }
    void roundHalfUp2()
    {
        QFETCH(qint64, input);
        QFETCH(qint64, expected);
        QCOMPARE(Numbers::roundHalfUp2(Currency::fromTenThousandths(input)).tenThousandths, expected);
    }

    // A null iniText means no INI file. The prefix is the S key of [SERWER], empty when the file,
    // section or value is missing. Quotes are stripped, but the value is otherwise kept as
    // written, separator or not.
    void databaseNameFromIni_data()
    {
        QTest::addColumn<QString>("iniText"); // null: no INI file at all
        QTest::addColumn<QString>("prefix");
        QTest::newRow("no file") << QString() << "";
        QTest::newRow("no section") << "[INNE]\nS=serwer:\n" << "";
        QTest::newRow("empty key") << "[SERWER]\nS=\n" << "";
        QTest::newRow("server prefix") << "[SERWER]\nS=localhost:\n" << "localhost:";
        QTest::newRow("prefix without separator kept as is") << "[SERWER]\nS=serwer\n" << "serwer";
        QTest::newRow("comma kept") << "[SERWER]\nS=serwer,zapas:\n" << "serwer,zapas:";
        QTest::newRow("quoted") << "[SERWER]\nS=\"serwer:\"\n" << "serwer:";
    }
    // Each row writes the INI beside a program named "zoda" in a temporary folder, then reads the
    // prefix and composes the database name from it.
    void databaseNameFromIni()
    {
        QFETCH(QString, iniText);
        QFETCH(QString, prefix);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("zoda"));
        const QString ini = Database::iniFilePath(program);
        // The INI name is the program's name with "Stale.INI" added, in the same folder.
        QCOMPARE(ini, dir.filePath(QStringLiteral("zodaStale.INI")));
        if (!iniText.isNull()) {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(iniText.toUtf8());
        }
        QCOMPARE(Database::readServerPrefix(ini), prefix);
        // The prefix goes straight before the folder. For example, "localhost:" with "/tmp/x"
        // gives "localhost:/tmp/x/ZODA.GDB".
        QCOMPARE(Database::composeDatabaseName(prefix, dir.path()), prefix + dir.path() + QStringLiteral("/ZODA.GDB"));
    }

    // User and Password are each taken from [SERWER] when present there. Otherwise each falls back
    // on its own to ISC_USER or ISC_PASSWORD: the semicolon row takes the user from the
    // environment and the password from the file. Values are trimmed and unquoted, keep commas,
    // semicolons, hashes, equals signs and backslashes, and a leading byte-order mark is skipped.
    void credentialsFromIni_data()
    {
        QTest::addColumn<QString>("iniText"); // null: no INI file at all
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("no file: the environment's") << QString() << "ENV_USER" << "env,hasło";
        QTest::newRow("no keys: the environment's") << "[SERWER]\nS=serwer:\n" << "ENV_USER" << "env,hasło";
        QTest::newRow("keys of another section") << "[INNE]\nUser=X\nPassword=Y\n" << "ENV_USER" << "env,hasło";
        QTest::newRow("comma") << "[SERWER]\nUser=ZODA\nPassword=Ab,cd\n" << "ZODA" << "Ab,cd";
        QTest::newRow("comma in the user name") << "[SERWER]\nUser=Kuchnia,2\nPassword=x\n" << "Kuchnia,2" << "x";
        QTest::newRow("semicolon, hash, equals sign, backslash")
            << "[SERWER]\nPassword=a;b#c=d\\e\n" << "ENV_USER" << "a;b#c=d\\e";
        QTest::newRow("blanks around") << "[SERWER]\r\nUser = ZODA \r\nPassword =  Ab cd  \r\n" << "ZODA" << "Ab cd";
        QTest::newRow("quoted") << "[SERWER]\nPassword=\"Ab,cd\"\n" << "ENV_USER" << "Ab,cd";
        QTest::newRow("Polish letters, a byte-order mark first")
            << "\uFEFF[SERWER]\nPassword=Żółć,1\n" << "ENV_USER" << "Żółć,1";
    }
    void credentialsFromIni()
    {
        QFETCH(QString, iniText);
        QFETCH(QString, user);
        QFETCH(QString, password);
        // qgetenv gives a null array for an unset variable, so the guard can unset what was unset
        // before instead of leaving it set to an empty value.
        const QByteArray envUser = qgetenv("ISC_USER");
        const QByteArray envPassword = qgetenv("ISC_PASSWORD");
        const auto restore = qScopeGuard([&] {
            for (const auto &[name, value] : {std::pair{"ISC_USER", envUser}, std::pair{"ISC_PASSWORD", envPassword}})
                value.isNull() ? qunsetenv(name) : qputenv(name, value);
        });
        qputenv("ISC_USER", "ENV_USER");
        // The password holds a non-ASCII letter, so it is set as UTF-8 bytes.
        qputenv("ISC_PASSWORD", QStringLiteral("env,hasło").toUtf8());
        QTemporaryDir dir;
        const QString ini = Database::iniFilePath(dir.filePath(QStringLiteral("zoda")));
        if (!iniText.isNull()) {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(iniText.toUtf8());
        }
        const ServerCredentials credentials = Database::readServerCredentials(ini);
        QCOMPARE(credentials.user, user);
        QCOMPARE(credentials.password, password);
    }

    // By these rows, a value that is empty, has no separator, is a relative name, or ends in a
    // path separator is a prefix put before "<dir>/ZODA.GDB". A value naming a file after a
    // server, port, v6 address or URL, an alias after a server, or an absolute local path is used
    // whole.
    void databaseNameFromTheValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected"); // <dir> stands for the program's folder
        QTest::newRow("empty: the file beside the program") << "" << "<dir>/ZODA.GDB";
        QTest::newRow("server prefix") << "serwer:" << "serwer:<dir>/ZODA.GDB";
        QTest::newRow("server and port prefix") << "serwer/3051:" << "serwer/3051:<dir>/ZODA.GDB";
        QTest::newRow("v6 address prefix") << "[::1]:" << "[::1]:<dir>/ZODA.GDB";
        QTest::newRow("url prefix") << "inet://serwer/" << "inet://serwer/<dir>/ZODA.GDB";
        QTest::newRow("prefix without separator kept as a prefix") << "serwer" << "serwer<dir>/ZODA.GDB";
        QTest::newRow("relative path kept as a prefix") << "dane" << "dane<dir>/ZODA.GDB";
        QTest::newRow("server path ending with a separator kept as a prefix")
            << "serwer:/srv/zoda/" << "serwer:/srv/zoda/<dir>/ZODA.GDB";
        QTest::newRow("whole name on a server") << "serwer:/srv/zoda/ZODA.GDB" << "serwer:/srv/zoda/ZODA.GDB";
        QTest::newRow("whole name on a server and port")
            << "serwer/3051:/srv/zoda/ZODA.GDB" << "serwer/3051:/srv/zoda/ZODA.GDB";
        QTest::newRow("whole name on a v6 address") << "[::1]/3051:/srv/ZODA.GDB" << "[::1]/3051:/srv/ZODA.GDB";
        QTest::newRow("whole name as url") << "inet://serwer:3051//srv/ZODA.GDB" << "inet://serwer:3051//srv/ZODA.GDB";
        QTest::newRow("alias on a server") << "serwer:zoda" << "serwer:zoda";
        QTest::newRow("file of this computer elsewhere") << "/srv/zoda/ZODA.GDB" << "/srv/zoda/ZODA.GDB";
    }
    void databaseNameFromTheValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const QString dir = QStringLiteral("/opt/zoda");
        expected.replace(QStringLiteral("<dir>"), dir);
        QCOMPARE(Database::composeDatabaseName(value, dir), expected);
        // The same result with a trailing slash on the folder shows that no doubled slash appears
        // between folder and file name.
        QCOMPARE(Database::composeDatabaseName(value, dir + QLatin1Char('/')), expected);
    }

    // Every section of the INI file is read by the program's one reader: the server's name,
    // the older databases of the import and the remote-help program alike.
    void iniSectionsReadAlike_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QByteArray>("bytes"); // the file
        QTest::addColumn<QString>("expected"); // null: the key is not found

        // In text, <S> and <K> stand for the section and key as written, and <s> and <k> for them
        // in small letters. They are replaced before encoding.
        struct Case {
            const char *name;
            QString text; // %1 the section, %2 the key
            QString encoding;
            QString expected;
        };
        // A path with a comma checks that a comma does not end or split the value.
        const QString path = QStringLiteral("/home/k/stara,kopia/ZODA.GDB");
        const QList<Case> cases{
            {"plain", "[<S>]\n<K>=/srv/zoda/ZODA.GDB\n", "UTF-8", "/srv/zoda/ZODA.GDB"},
            {"byte-order mark", "[<S>]\n<K>=/srv/zoda/ZODA.GDB\n", "UTF-8 BOM", "/srv/zoda/ZODA.GDB"},
            {"quotes around the value", "[<S>]\n<K>=\"/srv/a b/ZODA.GDB\"\n", "UTF-8", "/srv/a b/ZODA.GDB"},
            {"CRLF", "[INNE]\r\nX=1\r\n[<S>]\r\n<K> = /srv/zoda/ZODA.GDB \r\n", "UTF-8", "/srv/zoda/ZODA.GDB"},
            {"CR alone", "[INNE]\rX=1\r[<S>]\r<K>=/srv/zoda/ZODA.GDB\rY=2\r", "UTF-8", "/srv/zoda/ZODA.GDB"},
            {"UTF-16 little-endian", "[<S>]\r\n<K>=/srv/Łódź/zażółć.GDB\r\n", "UTF-16LE", "/srv/Łódź/zażółć.GDB"},
            {"UTF-16 big-endian", "[<S>]\n<K>=/srv/Łódź/zażółć.GDB\n", "UTF-16BE", "/srv/Łódź/zażółć.GDB"},
            {"Windows-1250", "[<S>]\r\n<K>=/srv/Łódź/zażółć.GDB\r\n", "Windows-1250", "/srv/Łódź/zażółć.GDB"},
            {"UTF-8 Polish letters", "[<S>]\n<K>=/srv/Łódź/zażółć.GDB\n", "UTF-8", "/srv/Łódź/zażółć.GDB"},
            {"section and key in small letters", "[<s>]\n<k>=/srv/zoda/ZODA.GDB\n", "UTF-8", "/srv/zoda/ZODA.GDB"},
            {"equals sign", "[<S>]\n<K>=/srv/a=b/ZODA.GDB\n", "UTF-8", "/srv/a=b/ZODA.GDB"},
            {"hash", "[<S>]\n<K>=/srv/a#b/ZODA.GDB\n", "UTF-8", "/srv/a#b/ZODA.GDB"},
            {"semicolon", "[<S>]\n<K>=/srv/a;b/ZODA.GDB\n", "UTF-8", "/srv/a;b/ZODA.GDB"},
            {"comma", "[<S>]\n<K>=" + path + "\n", "UTF-8", path},
            {"backslashes", "[<S>]\n<K>=C:\\Zoda\\ZODA.GDB\n", "UTF-8", "C:\\Zoda\\ZODA.GDB"},
            {"first of two equal keys", "[<S>]\n<K>=/srv/pierwsza\n<K>=/srv/druga\n", "UTF-8", "/srv/pierwsza"},
            {"first of two keys in other letters, in two sections",
             "[<S>]\n<k>=/srv/pierwsza\n[<s>]\n<K>=/srv/druga\n", "UTF-8", "/srv/pierwsza"},
            {"the key of another section", "[INNE]\n<K>=/srv/inna\n[<S>]\nX=1\n", "UTF-8", QString()},
            {"a comment", "[<S>]\n;<K>=/srv/komentarz\n", "UTF-8", QString()},
            {"a comment after the section's name", "[INNE] ; inne\nX=1\n[<S>] ; ustawienia\n<K>=/srv/zoda/ZODA.GDB\n",
             "UTF-8", "/srv/zoda/ZODA.GDB"},
            {"a comment after the section's name without a blank", "[<S>]#ustawienia\r\n<K>=/srv/zoda/ZODA.GDB\r\n",
             "Windows-1250", "/srv/zoda/ZODA.GDB"},
        };
        // Every case is added once for each of these three sections and keys, so the three readers
        // meet the same bytes. Rows are named "SECTION: case".
        const QList<std::pair<QString, QString>> keys{{"SERWER", "S"}, {"ALIASY", "Zoda5"}, {"POMOC", "ZdalnaPomoc"}};
        for (const Case &c : cases)
            for (const auto &[section, key] : keys) {
                QString text = c.text;
                text.replace(QStringLiteral("<S>"), section).replace(QStringLiteral("<s>"), section.toLower());
                text.replace(QStringLiteral("<K>"), key).replace(QStringLiteral("<k>"), key.toLower());
                // encoded returns empty for a letter it cannot map, and the test then fails at its
                // first check rather than writing a wrong file.
                QTest::addRow("%s: %s", qPrintable(section), c.name) << section << encoded(text, c.encoding) << c.expected;
            }
    }
    // Each row writes the bytes to the INI path beside the test binary, then asks the reader of
    // the row's section for the value.
    void iniSectionsReadAlike()
    {
        QFETCH(QString, section);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QVERIFY(!bytes.isEmpty());
        const ProgramIniFile ini(bytes);
        QVERIFY(ini.written());
        if (section == QLatin1String("SERWER")) {
            QCOMPARE(Database::readServerPrefix(ini.path()), expected);
            // A file that names a server is never read as naming none.
            Database db;
            // useProgramDatabase only names the database here. A null expected, meaning no key,
            // must give the local file beside the program.
            db.useProgramDatabase();
            QCOMPARE(db.databaseName(),
                     Database::composeDatabaseName(expected, QCoreApplication::applicationDirPath()));
        } else if (section == QLatin1String("ALIASY")) {
            QCOMPARE(OlderDatabaseReader().databaseNameOf(QStringLiteral("Zoda5")), expected);
        } else {
            QCOMPARE(MainWindow::remoteHelpProgram(), expected);
        }
    }

    // A file that cannot be read is told, naming it, wherever it is read; the program's database
    // is not the local one in its stead. A folder or a FIFO in the file's place is told as
    // such, and the FIFO is not opened: the reading would wait until something writes to it.
    void unreadableIniFileIsTold_data()
    {
        // Files whose bytes are text in no accepted encoding: UTF-16 with no mark, UTF-16 of odd
        // length, UTF-32 with either mark, and a byte named in the row. Then a folder, a FIFO and
        // a dangling link at the INI path, each with its own reason after the file's name.
        QTest::addColumn<ProgramIniFile::Kind>("kind");
        QTest::addColumn<QByteArray>("bytes"); // the file's
        QTest::addColumn<QString>("why"); // what the message says after the file's name
        const QString encoding = QStringLiteral(": nie jest to tekst zapisany w UTF-8");
        const QByteArray server = "[SERWER]\r\nS=serwer:\r\n";
        QByteArray utf16;
        // The literals start or are filled with NUL bytes, so the length is given. QByteArray from
        // a plain char pointer stops at the first NUL, which would leave utf32be empty.
        QByteArray utf32le("\xFF\xFE\0\0", 4);
        QByteArray utf32be("\0\0\xFE\xFF", 4);
        // Each ASCII byte is widened. For example, '[' becomes "[\0" in UTF-16LE, "[\0\0\0" in
        // UTF-32LE and "\0\0\0[" in UTF-32BE.
        for (const char c : server) {
            utf16.append(c).append('\0');
            utf32le.append(c).append(3, '\0');
            utf32be.append(3, '\0').append(c);
        }
        QTest::newRow("UTF-16 without its byte-order mark") << ProgramIniFile::Kind::File << utf16 << encoding;
        // chopped(1) drops the last byte, so the text after the mark has an odd length and ends
        // inside a 16-bit unit.
        QTest::newRow("UTF-16 cut within a character")
            << ProgramIniFile::Kind::File << QByteArray("\xFF\xFE") + utf16.chopped(1) << encoding;
        QTest::newRow("UTF-32 little-endian with its byte-order mark") << ProgramIniFile::Kind::File << utf32le << encoding;
        QTest::newRow("UTF-32 big-endian with its byte-order mark") << ProgramIniFile::Kind::File << utf32be << encoding;
        QTest::newRow("a byte Windows-1250 leaves unassigned")
            << ProgramIniFile::Kind::File << server + "User=Zo\x81" "da\r\n" << encoding;
        QTest::newRow("a folder") << ProgramIniFile::Kind::Folder << QByteArray() << ": jest to folder";
        QTest::newRow("a FIFO") << ProgramIniFile::Kind::Fifo << QByteArray() << ": nie jest to zwykły plik";
        QTest::newRow("a link to a share not mounted")
            << ProgramIniFile::Kind::BrokenLink << QByteArray()
            << ": jest to dowiązanie symboliczne do „/nonexistent/share/zodaStale.INI”, którego nie ma";
    }
    // Each of the three readers must throw a DbError whose user message starts with the common
    // text, naming the path and the reason. The FIFO's writer in ProgramIniFile makes any open of
    // it end at once, so a reader that opened the FIFO would read an empty file and reach QFAIL
    // instead of hanging.
    void unreadableIniFileIsTold()
    {
        QFETCH(ProgramIniFile::Kind, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        const ProgramIniFile ini(bytes, kind);
        QVERIFY(ini.written());
        const QString told = QStringLiteral("Nie można odczytać pliku ustawień „%1”%2").arg(ini.path(), why);
        // QFAIL and QVERIFY2 inside the lambda return only from the lambda, so after a failure is
        // recorded the slot goes on to check the next reader.
        const auto checkTold = [&](const std::function<void()> &read) {
            try {
                read();
                QFAIL("the file was read");
            } catch (const DbError &e) {
                QVERIFY2(e.userMessage().startsWith(told), qPrintable(e.userMessage()));
            }
        };
        Database db;
        checkTold([&] { db.useProgramDatabase(); });
        // The failed read leaves the name empty. No local database is taken in its place.
        QCOMPARE(db.databaseName(), QString());
        checkTold([] { OlderDatabaseReader().databaseNameOf(QStringLiteral("Zoda5")); });
        checkTold([] { MainWindow::remoteHelpProgram(); });
    }

    // The extension is dropped before "Stale.INI" is added: "Zoda.exe" gives "ZodaStale.INI".
    void iniBesideAProgramWithExtension()
    {
        QCOMPARE(Database::iniFilePath(QStringLiteral("/opt/zoda/Zoda.exe")), QStringLiteral("/opt/zoda/ZodaStale.INI"));
    }

    // The name is given through databaseNameChanged when it is set. inTransaction() staying false
    // shows that setting it began no transaction.
    void databaseNameIsAnnouncedWithoutConnecting()
    {
        Database db;
        QString announced;
        connect(&db, &Database::databaseNameChanged, this, [&](const QString &name) { announced = name; });
        db.useProgramDatabase();
        QVERIFY(announced.endsWith(QStringLiteral("/ZODA.GDB")));
        QCOMPARE(announced, db.databaseName());
        QVERIFY(!db.inTransaction());
    }

    // The first statement opens the connection, so the failure to open comes out of exec().
    void missingDatabaseGivesPolishMessageNamingIt()
    {
        Database db;
        db.setDatabaseName(QStringLiteral("/nonexistent/folder/ZODA.GDB"));
        try {
            db.query().exec(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
            QFAIL("statement on a missing database did not fail");
        } catch (const DbError &e) {
            QVERIFY(e.userMessage().startsWith(QStringLiteral("Nie można otworzyć bazy danych")));
            QVERIFY(e.userMessage().contains(QStringLiteral("/nonexistent/folder/ZODA.GDB")));
        }
    }

    // A database the embedded engine cannot open is told by its cause in Polish, the client
    // library's words under the details only.
    void openFailureIsToldByItsCause_data()
    {
        // Empty contents means no file at all, at a path inside a folder that does not exist.
        // Otherwise the bytes are written as ZODA.GDB in the temporary folder.
        QTest::addColumn<QByteArray>("contents"); // of the file; empty: no file
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("libraryWords");
        QTest::newRow("no such folder") << QByteArray() << "nie ma takiego pliku albo folderu" << "No such file";
        QTest::newRow("a text file") << QByteArray("Zakupy: mleko, chleb.\n").repeated(1000)
                                     << "ten plik nie jest bazą danych Firebird" << "not a valid database";
    }
    // The main text must be the Polish message with the path and cause. The library's words may
    // appear only in details().
    void openFailureIsToldByItsCause()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, cause);
        QFETCH(QString, libraryWords);
        QTemporaryDir folder;
        QString path = folder.filePath(QStringLiteral("brak/ZODA.GDB"));
        if (!contents.isEmpty()) {
            path = folder.filePath(QStringLiteral("ZODA.GDB"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
        }
        Database db;
        db.setDatabaseName(path);
        try {
            // connection() opens the database at once, so the failure shows without any statement.
            db.connection();
            QFAIL("the database opened");
        } catch (const DbError &e) {
            QVERIFY2(e.fullText().startsWith(QStringLiteral("Nie można otworzyć bazy danych „%1”: %2").arg(path, cause)),
                     qPrintable(e.fullText()));
            QVERIFY2(!e.fullText().contains(libraryWords), qPrintable(e.fullText()));
            QVERIFY2(e.details().contains(libraryWords), qPrintable(e.details()));
        }
    }

    // The client library's texts of a server that cannot sign the user in, or of a port where
    // no server answers, each told by its cause; a text the program does not know is told as
    // such. The library's words go under the details, never into the main text.
    void serverTextsAreToldByTheirCause_data()
    {
        // cannotOpen matches the library's text to a cause, with one cause for a text it does not
        // know. details() must equal the library's text unchanged.
        QTest::addColumn<QString>("libraryText");
        QTest::addColumn<QString>("cause");
        QTest::newRow("a server that is stopping")
            << "Error occurred during login, please check server firebird.log for details"
            << "serwer bazy danych nie mógł przeprowadzić logowania – zwykle dlatego, że właśnie jest zatrzymywany";
        QTest::newRow("something else at the port")
            << "connection rejected by remote interface"
            << "pod tym adresem odpowiada program, który nie jest serwerem bazy danych Firebird";
        QTest::newRow("no rights to the file")
            << "I/O error during \"open\" operation for file \"/srv/zoda/ZODA.GDB\"\n-Error while trying to open "
               "file\n-Permission denied"
            << "brak uprawnień do pliku bazy danych albo jego folderu";
        QTest::newRow("a database of another version")
            << "unsupported on-disk structure for file /srv/zoda/ZODA.GDB; found 11.2, support 12.0"
            << "bazę danych zapisała inna wersja Firebirda";
        QTest::newRow("shut down by the administrator")
            << "database /srv/zoda/ZODA.GDB shutdown" << "administrator zamknął bazę danych dla użytkowników";
        QTest::newRow("cut while signing in")
            << "Error reading data from the connection."
            << "połączenie z serwerem bazy danych zostało przerwane podczas logowania";
        QTest::newRow("a text the program does not know")
            << "Missing security context for /srv/zoda/ZODA.GDB"
            << "serwer bazy danych albo biblioteka klienta Firebird zgłosiły błąd, którego program nie rozpoznaje";
    }
    void serverTextsAreToldByTheirCause()
    {
        QFETCH(QString, libraryText);
        QFETCH(QString, cause);
        const QString name = QStringLiteral("serwer:/srv/zoda/ZODA.GDB");
        const DbError e = DbError::cannotOpen(name, libraryText);
        QVERIFY2(e.fullText().startsWith(QStringLiteral("Nie można otworzyć bazy danych „%1”: %2").arg(name, cause)),
                 qPrintable(e.fullText()));
        QVERIFY2(!e.fullText().contains(libraryText), qPrintable(e.fullText()));
        QCOMPARE(e.details(), libraryText);
    }

    // A refused change is told by its cause: another workstation's change committed after
    // this transaction began, or one it is still saving (its lock held past the wait's bound).
    void concurrentChangeIsToldByItsCause_data()
    {
        QTest::addColumn<bool>("committed");
        QTest::newRow("committed meanwhile") << true;
        QTest::newRow("still saving") << false;
    }
    // With a one-second bound, t's update meets other's change to the same row. If other committed
    // after t's transaction began, the error is changedMeanwhileMessage. If other still holds the
    // row, t waits the bound and gets savingNowMessage. Both must count as a concurrent change and
    // keep the server's text in details.
    void concurrentChangeIsToldByItsCause()
    {
        QFETCH(bool, committed);
        // The variable is restored only after the block, so every connection made inside it is
        // given the one-second bound.
        const QByteArray bound = qgetenv("ZODA_SERVER_TIMEOUT_MS");
        qputenv("ZODA_SERVER_TIMEOUT_MS", "1000"); // a held lock is waited for one second
        QString told;
        QString details;
        bool concurrent = false;
        {
            TestDatabase t;
            t.exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME, ADDRESS, CITY, ZIP_CODE) "
                                  "VALUES ('Żłobek', 'ul. Polna 1', 'Kraków', '30-001')"));
            QVERIFY(t.db().commit());
            // This read starts t's transaction before other's UPDATE, so other's committed change
            // is newer than t's transaction.
            QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES")).toInt(), 1); // the transaction begins
            Database other;
            other.setDatabaseName(t.path());
            // Other's update takes the row in its own transaction. In the "still saving" row it
            // stays uncommitted while t tries its update.
            other.query().exec(QStringLiteral("UPDATE PLACES SET CITY = 'Warszawa'"));
            if (committed)
                QVERIFY(other.commit());
            try {
                t.db().query().exec(QStringLiteral("UPDATE PLACES SET CITY = 'Łódź'"));
            } catch (const DbError &e) {
                told = e.fullText();
                details = e.details();
                concurrent = e.isConcurrentChange();
            }
            // Closing other ends its transaction, which closingWithoutCommitRollsBack shows is
            // rolled back when uncommitted.
            other.close();
        }
        if (bound.isNull())
            qunsetenv("ZODA_SERVER_TIMEOUT_MS");
        else
            qputenv("ZODA_SERVER_TIMEOUT_MS", bound);
        QCOMPARE(told, committed ? DbError::changedMeanwhileMessage() : DbError::savingNowMessage());
        QVERIFY2(concurrent, qPrintable(details));
        QVERIFY2(!details.isEmpty(), "the server's text is kept for the details");
    }

    // A letter pasted as a base letter and combining marks ("Z" and U+0307, shown as "Ż") is
    // stored as its composed letter where WIN1250 has it, and every check agrees with the
    // SQL helper: an editor's (an institution's texts) and a document number's, the length
    // counted in the letters stored. A letter WIN1250 lacks is refused by each, named as the
    // user sees it.
    void decomposedLettersAreStoredComposed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::addColumn<QString>("named");  // the character the refusal names
        QTest::newRow("ż composed") << QStringLiteral("Żurek") << QStringLiteral("Żurek") << QString();
        QTest::newRow("Ż decomposed") << QStringLiteral("Z\u0307urek") << QStringLiteral("Żurek") << QString();
        QTest::newRow("ą, ż and ó decomposed") << QStringLiteral("Ma\u0328ka z\u0307o\u0301łta")
                                              << QStringLiteral("Mąka żółta") << QString();
        // 28 pairs are 56 UTF-16 units as typed, but 28 letters once composed. A check that counts
        // stored letters must accept the text.
        QTest::newRow("a card number's 28 letters, decomposed")
            << QStringLiteral("z\u0307").repeated(28) << QString(28, QChar(0x017C)) << QString();
        // ñ composes to a single letter that WIN1250 lacks, and is named composed. q with a dot
        // has no composed form, so the pair is named. A Cyrillic letter is named as it is.
        QTest::newRow("ñ decomposed, a letter WIN1250 lacks") << QStringLiteral("Pin\u0303a colada") << QString()
                                                             << QStringLiteral("\u00F1");
        QTest::newRow("a dot above q, no letter of its own") << QStringLiteral("Twarq\u0307g") << QString()
                                                            << QStringLiteral("q\u0307");
        QTest::newRow("a Cyrillic letter") << QStringLiteral("\u0411orszcz") << QString() << QStringLiteral("\u0411");
    }
    void decomposedLettersAreStoredComposed()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, named);
        // For accepted rows named is empty and refusal is not used.
        const QString refusal = QStringLiteral("zawiera znak „%1”, którego baza danych nie może zapisać").arg(named);
        TestDatabase t;
        QString told;
        try {
            t.db().query()
                .prepare(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES (:NAME)"))
                .bindText(QStringLiteral("NAME"), typed)
                .exec();
        } catch (const DbError &e) {
            told = e.fullText();
        }
        Place place;
        place.name = typed;
        // The same typed text goes through the place editor's check and the recipe number check.
        // Both must agree with what binding the text does.
        const QString placeProblem = PlaceStorage::textProblem(place);
        const QString numberProblem = DocumentReplace::numberProblem(RecipeStorage::kHeaderRows, typed,
                                                                     QStringLiteral("Numer receptury"));
        if (stored.isEmpty()) {
            // For a refused text, the binding's error and both checks must each name the
            // character.
            for (const QString &problem : {told, placeProblem, numberProblem})
                QVERIFY2(problem.contains(refusal), qPrintable(problem));
            return;
        }
        QVERIFY2(told.isEmpty(), qPrintable(told));
        QVERIFY2(placeProblem.isEmpty(), qPrintable(placeProblem));
        QVERIFY2(numberProblem.isEmpty(), qPrintable(numberProblem));
        QCOMPARE(t.scalar(QStringLiteral("SELECT PLACE_NAME FROM PLACES")).toString(), stored);
        // Looked up as typed, the stored text is found.
        SqlQuery found = t.db().query();
        found.prepare(QStringLiteral("SELECT COUNT(*) FROM PLACES WHERE PLACE_NAME = :NAME"))
            .bindText(QStringLiteral("NAME"), typed)
            .exec();
        QCOMPARE(found.scalar().toInt(), 1);
    }

    // A statement run with a placeholder left unbound throws at exec(). A name the statement lacks
    // throws at bind(): "name" is not "NAME". Neither insert runs, so PLACES stays empty.
    void unboundOrMisspeltPlaceholderIsRefused()
    {
        TestDatabase t;
        SqlQuery unbound = t.db().query();
        unbound.prepare(QStringLiteral("INSERT INTO PLACES (PLACE_NAME, CITY) VALUES (:NAME, :CITY)"));
        unbound.bind(QStringLiteral("NAME"), QStringLiteral("Przedszkole"));
        QVERIFY_THROWS_EXCEPTION(DbError, unbound.exec());

        SqlQuery misspelt = t.db().query();
        misspelt.prepare(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES (:NAME)"));
        QVERIFY_THROWS_EXCEPTION(DbError, misspelt.bind(QStringLiteral("name"), QStringLiteral("x")));
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES")).toInt(), 0);

        // A colon inside a literal is not a placeholder.
        QCOMPARE(SqlQuery::placeholders(QStringLiteral("SELECT ':X' FROM T WHERE A = :A AND B = :B_2 -- :C")),
                 QStringList({QStringLiteral("A"), QStringLiteral("B_2")}));
    }

    // A row the database fails to give is an error, not the end of the rows: a list that
    // failed never shows as empty without a word.
    void failedFetchIsNotTheEndOfTheRows()
    {
        // The division by zero is met row by row at fetch time, so exec() succeeds and next() must
        // throw instead of returning false.
        TestDatabase t;
        SqlQuery query = t.db().query();
        query.exec(QStringLiteral("SELECT 1 / (RDB$RELATION_ID - RDB$RELATION_ID) FROM RDB$RELATIONS"));
        try {
            query.next();
            QFAIL("a row that failed was taken for the end of the rows");
        } catch (const DbError &e) {
            QVERIFY2(e.userMessage().startsWith(QStringLiteral("Błąd odczytu danych z bazy.")), qPrintable(e.fullText()));
            QVERIFY2(e.driverText().contains(QStringLiteral("divide by zero")), qPrintable(e.driverText()));
        }
    }

    // "12,5" with a decimal comma is parsed to 12.5 before it is bound. A text with two commas
    // throws at bind, before anything runs. parseDecimal drops blanks, including a space between
    // thousands, and gives nothing for a null string. formatDecimal2 writes two places with a
    // comma and no grouping.
    void typedDecimalsAreParsedBeforeBinding()
    {
        TestDatabase t;
        t.db().query()
            .prepare(QStringLiteral("INSERT INTO ANPROD (AN_NO, PRODUCT, QUANTITY) VALUES ('1', 'Mleko', :Q)"))
            .bindDecimalText(QStringLiteral("Q"), QStringLiteral("12,5"))
            .exec();
        QCOMPARE(t.scalar(QStringLiteral("SELECT QUANTITY FROM ANPROD")).toDouble(), 12.5);
        SqlQuery bad = t.db().query();
        bad.prepare(QStringLiteral("INSERT INTO ANPROD (QUANTITY) VALUES (:Q)"));
        QVERIFY_THROWS_EXCEPTION(DbError, bad.bindDecimalText(QStringLiteral("Q"), QStringLiteral("12,5,1")));
        QCOMPARE(Numbers::parseDecimal(QStringLiteral(" 1 234.5 ")).value_or(-1), 1234.5);
        QVERIFY(!Numbers::parseDecimal(QString()).has_value());
        QCOMPARE(Numbers::formatDecimal2(1234.5), QStringLiteral("1234,50"));
    }

    // The names are committed, then read back ordered by the database's collation: Ć after C, Ł
    // after L, Ź after Z. The server's UPPER must match QString::toUpper for each name.
    void polishTextRoundTripsAndSortsInPolish()
    {
        TestDatabase t;
        const QStringList names{QStringLiteral("Źródło"), QStringLiteral("Łódź"), QStringLiteral("Zażółć gęślą jaźń"),
                                QStringLiteral("Ćma"), QStringLiteral("Lis"), QStringLiteral("O'Brien")};
        for (const QString &name : names)
            t.db().query().prepare(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES (:NAME)"))
                .bind(QStringLiteral("NAME"), name).exec();
        QVERIFY(t.db().commitTransaction());

        SqlQuery read = t.db().query();
        read.exec(QStringLiteral("SELECT PLACE_NAME, UPPER(PLACE_NAME) FROM PLACES ORDER BY PLACE_NAME"));
        QStringList stored;
        while (read.next()) {
            stored << read.value(0).toString();
            QCOMPARE(read.value(1).toString(), read.value(0).toString().toUpper());
        }
        QCOMPARE(stored, QStringList({QStringLiteral("Ćma"), QStringLiteral("Lis"), QStringLiteral("Łódź"),
                                      QStringLiteral("O'Brien"), QStringLiteral("Zażółć gęślą jaźń"),
                                      QStringLiteral("Źródło")}));
    }

    // The refusal comes from bind(), before the second statement runs. The test expects the
    // guard's end without a commit to undo the first insert as well, so no row stays.
    void textOutsideWin1250IsRefusedAndNothingStays()
    {
        TestDatabase t;
        MessageRecorder messages;
        {
            TransactionGuard guard(t.db());
            t.db().query().prepare(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES (:NAME)"))
                .bind(QStringLiteral("NAME"), QStringLiteral("Przedszkole")).exec();
            SqlQuery second = t.db().query();
            second.prepare(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES (:NAME)"));
            try {
                second.bind(QStringLiteral("NAME"), QStringLiteral("Kuchnia \u4e2d"));
                QFAIL("text outside WIN1250 was accepted");
            } catch (const DbError &e) {
                QVERIFY(e.userMessage().contains(QStringLiteral("\u4e2d")));
            }
        }
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES")).toInt(), 0);
    }

    // A commit with nothing written must show no message.
    void commitWithNothingWrittenShowsNothing()
    {
        TestDatabase t;
        MessageRecorder messages;
        QVERIFY(t.db().commitTransaction());
        QVERIFY(messages.messages().isEmpty());
    }

    // The data module shows nothing of a failed commit: it keeps what the window is to show, once.
    void failedCommitShowsNothingItself()
    {
        // A commit trigger raises an exception whenever a marker row exists. The first commit has
        // no marker and keeps no failure. After the marker, commitTransaction returns false
        // without showing anything. takeCommitFailure gives the notice once and nothing after.
        TestDatabase t;
        MessageRecorder messages;
        // The DDL runs through a plain QSqlQuery on the connection, outside SqlQuery.
        QSqlQuery ddl(t.db().connection());
        QVERIFY(ddl.exec(QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused'")));
        QVERIFY(ddl.exec(QStringLiteral(
            "CREATE TRIGGER REFUSE_COMMIT ACTIVE ON TRANSACTION COMMIT AS BEGIN "
            "IF (EXISTS(SELECT 1 FROM PLACES WHERE PLACE_NAME = 'ODMOWA')) THEN EXCEPTION E_REFUSED; END")));
        // This commit makes the trigger active. With no marker row yet, it passes.
        QVERIFY(t.db().commitTransaction());
        QVERIFY(!t.db().takeCommitFailure());

        t.exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('ODMOWA')"));
        QVERIFY(!t.db().commitTransaction());
        QVERIFY(messages.messages().isEmpty());
        const std::optional<Notice> failure = t.db().takeCommitFailure();
        QVERIFY(failure);
        QCOMPARE(failure->caption, QStringLiteral("Ostrzeżenie"));
        QCOMPARE(failure->text, QStringLiteral("Błąd zapisu danych do bazy."));
        QVERIFY(failure->kind == Notice::Kind::Plain);
        QVERIFY(!t.db().takeCommitFailure());
    }

    // The same commit trigger refuses a transaction holding the marker. Msg::commit must show
    // exactly one message with the notice's caption and text, and leave no transaction open. The
    // next statement starts a new transaction, in which only the row committed before exists.
    void failedCommitRollsBackReportsAndStartsAfresh()
    {
        TestDatabase t;
        MessageRecorder messages;
        // A real refusal by the server at commit time: a commit trigger that rejects a marker row.
        QSqlDatabase raw = t.db().connection();
        QSqlQuery ddl(raw);
        QVERIFY(ddl.exec(QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused'")));
        QVERIFY(ddl.exec(QStringLiteral(
            "CREATE TRIGGER REFUSE_COMMIT ACTIVE ON TRANSACTION COMMIT AS BEGIN "
            "IF (EXISTS(SELECT 1 FROM PLACES WHERE PLACE_NAME = 'ODMOWA')) THEN EXCEPTION E_REFUSED; END")));

        t.exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('Zapisane przed')"));
        QVERIFY(t.db().commitTransaction());

        t.exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('Utracone')"));
        t.exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('ODMOWA')"));
        QVERIFY(!Msg::commit(t.db()));
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), QStringLiteral("Błąd zapisu danych do bazy."));
        QCOMPARE(messages.messages().first().title, QStringLiteral("Ostrzeżenie"));
        QVERIFY(!t.db().inTransaction());

        // The next statement starts a new transaction; the discarded rows never come back.
        t.exec(QStringLiteral("UPDATE PLACES SET CITY = 'Kraków' WHERE PLACE_NAME = 'Zapisane przed'"));
        QVERIFY(t.db().inTransaction());
        QVERIFY(t.db().commitTransaction());
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES")).toInt(), 1);
        QCOMPARE(t.scalar(QStringLiteral("SELECT CITY FROM PLACES")).toString(), QStringLiteral("Kraków"));
    }

    // The database's disk fills up during a save: the user is told that the disk is full,
    // not that a command failed, whether the statement or the commit meets the full disk.
    void fullDiskIsNamed()
    {
        // The database is copied onto a tmpfs disk sized to the file plus 4 MiB, and the rest is
        // filled. Random rows are then inserted until either a statement or a commit fails, and
        // that failure must name the full disk. Mounting needs root, otherwise the slot is
        // skipped.
        TestDatabase t;
        MessageRecorder messages;
        // A disk of its own, filled up but for the database copied onto it.
        QTemporaryDir disk;
        const QByteArray diskPath = QFile::encodeName(disk.path());
        const QByteArray size = "size=" + QByteArray::number(QFileInfo(t.path()).size() + 4 * 1024 * 1024);
        if (::mount("tmpfs", diskPath.constData(), "tmpfs", 0, size.constData()) != 0)
            QSKIP("a small disk of its own (tmpfs) can be mounted only with root's rights");
        // The database is closed before the lazy unmount, so the engine lets go of the file.
        // MNT_DETACH detaches the disk even if something still holds it.
        const auto unmount = qScopeGuard([&] {
            t.db().close();
            ::umount2(diskPath.constData(), MNT_DETACH);
        });
        const QString database = QDir(disk.path()).filePath(QStringLiteral("ZODA.GDB"));
        QVERIFY(QFile::copy(t.path(), database));
        // t's module now names the copy. connection() on the next line opens it.
        t.db().setDatabaseName(database);
        QSqlQuery ddl(t.db().connection());
        QVERIFY(ddl.exec(QStringLiteral("CREATE TABLE NOTATKI (TRESC VARCHAR(8000))")));
        QVERIFY(t.db().commitTransaction());
        QFile filler(QDir(disk.path()).filePath(QStringLiteral("wypełnienie")));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(64 * 1024, 'x');
        // The loop stops when write() returns 0 or -1. Unbuffered makes each write reach the file,
        // so the disk fills at once rather than at a later flush.
        while (filler.write(block) > 0) {
        }
        filler.close();

        // Rows that do not pack into less, committed in tens, until the disk refuses one.
        QString told;
        QString details;
        // A fixed seed gives the same rows on each run. Random letters keep the rows from packing
        // into less space.
        QRandomGenerator random(42);
        // 5000 rows of 8000 letters are about 40 MB, far past the 4 MiB left, so the disk refuses
        // a row long before the loop ends.
        for (int row = 1; row <= 5000 && told.isEmpty(); ++row) {
            QString text(8000, QLatin1Char(' '));
            for (QChar &c : text)
                c = QLatin1Char(char('a' + random.bounded(26)));
            try {
                t.db().query().prepare(QStringLiteral("INSERT INTO NOTATKI (TRESC) VALUES (:TRESC)"))
                    .bind(QStringLiteral("TRESC"), text)
                    .exec();
                // A commit follows every tenth row (rows 10, 20, ...). A failed commit is told
                // only through the recorded message.
                if (row % 10 == 0 && !t.db().commitTransaction())
                    told = messages.lastText();
            } catch (const DbError &e) {
                told = e.userMessage();
                details = e.driverText();
            }
        }
        QVERIFY2(told.startsWith(QStringLiteral("Brak miejsca na dysku:")), qPrintable(told));
        QVERIFY2(!told.contains(QStringLiteral("No space")), qPrintable(told));
        // Only a failed statement fills details. A failed commit leaves it empty and skips this
        // check.
        if (!details.isEmpty()) // the statement's failure keeps the engine's words for the details
            QVERIFY2(details.contains(QStringLiteral("No space left on device")), qPrintable(details));
    }

    // Each statement is counted once, for the module whose connection runs it, wherever it
    // is run: through the helper (a failed one too, not one refused before the driver),
    // straight on the connection, in a transaction of its own, or as a step of connecting.
    void statementsAreCountedWhereTheyRun()
    {
        // The count starts after connecting. The select adds 1 and the two runs of the prepared
        // insert add 2. Of the failures, the one refused at prepare adds nothing and the one
        // failing when run adds 1. The unbound statement, refused before the driver, adds nothing:
        // 4 in all. Then execDirect adds 1 and the two statements of NowaitTransaction::run add 2.
        TestDatabase t;
        Database &db = t.db();
        db.connection();
        qint64 expected = db.statementsRun();

        db.query().exec(QStringLiteral("SELECT COUNT(*) FROM PLACES")).scalar();
        expected += 1;
        SqlQuery insert = db.query();
        insert.prepare(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES (:NAME)"));
        insert.bind(QStringLiteral("NAME"), QStringLiteral("Pierwsze")).exec();
        insert.bind(QStringLiteral("NAME"), QStringLiteral("Drugie")).exec();
        expected += 2;
        QVERIFY_THROWS_EXCEPTION(DbError, db.query().exec(QStringLiteral("SELECT NO_SUCH_COLUMN FROM PLACES")));
        QVERIFY_THROWS_EXCEPTION(DbError, db.query().exec(QStringLiteral("UPDATE PLACES SET CITY = 1 / 0")));
        expected += 1; // the first is refused when prepared, the second fails when run
        SqlQuery unbound = db.query();
        unbound.prepare(QStringLiteral("SELECT COUNT(*) FROM PLACES WHERE PLACE_NAME = :NAME"));
        QVERIFY_THROWS_EXCEPTION(DbError, unbound.exec());
        QCOMPARE(db.statementsRun(), expected);

        QSqlQuery direct(db.connection());
        QVERIFY(SqlQuery::execDirect(direct, QStringLiteral("SELECT 1 FROM RDB$DATABASE")));
        expected += 1;
        // WHERE 1 = 0 makes both statements change nothing. An empty result is what run gives when
        // they succeed.
        QVERIFY(NowaitTransaction::run(db.connection(), {QStringLiteral("UPDATE PLACES SET CITY = CITY WHERE 1 = 0"),
                                                         QStringLiteral("DELETE FROM PLACES WHERE 1 = 0")})
                    .isEmpty());
        expected += 2;
        QCOMPARE(db.statementsRun(), expected);

        // Another module's statements are its own.
        Database other;
        other.setDatabaseName(t.path());
        other.query().exec(QStringLiteral("SELECT COUNT(*) FROM PLACES"));
        QSqlQuery otherDirect(other.connection());
        QVERIFY(SqlQuery::execDirect(otherDirect, QStringLiteral("SELECT 1 FROM RDB$DATABASE")));
        QVERIFY(other.statementsRun() > 0);
        QCOMPARE(db.statementsRun(), expected);
        other.close();

        // A new connection reads what it must know before the first statement runs.
        db.close();
        // After close(), this statement reconnects. Connecting runs statements of its own, so the
        // count rises by more than this one statement.
        db.query().exec(QStringLiteral("SELECT COUNT(*) FROM PLACES"));
        QVERIFY2(db.statementsRun() > expected + 1, qPrintable(QString::number(db.statementsRun() - expected)));
    }

    // A module of another thread counts its statements for itself, without asking for the
    // connections of this one's (which Qt refuses with a warning).
    void statementsOfAnotherThreadAreCountedThere()
    {
        // A Database made in another thread runs a statement and one execDirect. Exactly that 1
        // must be counted there, this module's count must not change, and Qt must give no warning
        // that a connection belongs to another thread.
        TestDatabase t;
        t.db().connection();
        const qint64 before = t.db().statementsRun();
        static QMutex warningsLock;
        static QStringList warnings;
        warnings.clear();
        // The handler converts to a plain function pointer only without captures, which is why the
        // list and its mutex are static. The mutex is needed because the other thread may log.
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            const QMutexLocker locked(&warningsLock);
            warnings << text;
        });
        const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
        qint64 counted = 0;
        QString failure;
        // The Database is made inside the thread's function, so it and its connection belong to
        // that thread.
        std::unique_ptr<QThread> other(QThread::create([&] {
            try {
                Database elsewhere;
                elsewhere.setDatabaseName(t.path());
                elsewhere.query().exec(QStringLiteral("SELECT COUNT(*) FROM PLACES")).scalar();
                QSqlQuery direct(elsewhere.connection());
                const qint64 beforeDirect = elsewhere.statementsRun();
                SqlQuery::execDirect(direct, QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
                counted = elsewhere.statementsRun() - beforeDirect;
                elsewhere.close();
            } catch (const DbError &e) {
                failure = e.fullText();
            }
        }));
        other->start();
        other->wait();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(counted, 1);
        QCOMPARE(t.db().statementsRun(), before);
        const QMutexLocker locked(&warningsLock);
        QVERIFY2(warnings.filter(QStringLiteral("does not belong to the calling thread")).isEmpty(),
                 qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // The driver's transactions wait for another connection's lock within the bound, and each
    // connection reads that back from the server; the engine's and the program's own starts
    // keep what they ask for.
    void lockWaitBoundIsReadBack()
    {
        // The driver's transaction must report MON$LOCK_TIMEOUT equal to lockTimeoutSeconds(). A
        // transaction started through the client API with no parameters reports -1, the server's
        // wait without end. A connection made while driver starts are not bounded must say so in a
        // warning, once.
        TestDatabase t;
        Database &db = t.db();
        db.connection();
        QVERIFY(!db.lockWaitUnbounded());
        QVERIFY(!db.takeLockWaitWarning());
        const int bound = NowaitTransaction::lockTimeoutSeconds();
        QCOMPARE(db.query().exec(QStringLiteral("SELECT MON$LOCK_TIMEOUT FROM MON$TRANSACTIONS "
                                                "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION"))
                     .scalar()
                     .toInt(),
                 bound);
        // This ends the transaction whose monitoring snapshot was read. lockTimeoutOf below then
        // reads in a new transaction, begun after `own`, whose snapshot includes it.
        db.rollback();

        // A start of the program's own without parameters gets the server's defaults.
        isc_db_handle attachment = *NowaitTransaction::attachmentOf(db.connection());
        isc_tr_handle own = 0;
        ISC_STATUS_ARRAY status{};
        // An empty parameter block, with length 0 and null, asks for the server's defaults. A
        // nonzero return means failure.
        QVERIFY(!isc_start_transaction(status, &own, 1, &attachment, 0, nullptr));
        const auto end = qScopeGuard([&] {
            ISC_STATUS_ARRAY ignored{};
            isc_rollback_transaction(ignored, &own);
        });
        // The answer holds the item byte, a two-byte little-endian length, then the value. For
        // example, a length of 4 reads the id from answer[3] to answer[6].
        const char items[] = {isc_info_tra_id, isc_info_end};
        char answer[32]{};
        QVERIFY(!isc_transaction_info(status, &own, short(sizeof items), items, short(sizeof answer), answer));
        QCOMPARE(answer[0], char(isc_info_tra_id));
        const short length = short(isc_vax_integer(answer + 1, 2));
        const qint64 ownId = isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(answer + 3), length);
        QCOMPARE(lockTimeoutOf(db, ownId).toInt(), -1);
        db.rollback();

        // A driver start that reaches past the program's is told, once.
        NowaitTransaction::boundDriverStarts(false);
        const auto bounded = qScopeGuard([] { NowaitTransaction::boundDriverStarts(true); });
        Database unbounded;
        unbounded.setDatabaseName(t.path());
        unbounded.connection();
        QVERIFY(unbounded.lockWaitUnbounded());
        const std::optional<Notice> warning = unbounded.takeLockWaitWarning();
        QVERIFY(warning);
        QCOMPARE(warning->caption, QStringLiteral("Ostrzeżenie"));
        const QString told = QStringLiteral("Program nie ogranicza czasu oczekiwania na dane, które zapisuje inne "
                                            "stanowisko: miał czekać najwyżej %1 s, a czeka bez końca.")
                                 .arg(bound);
        QVERIFY2(warning->text.startsWith(told), qPrintable(warning->text));
        QCOMPARE(warning->details, QStringLiteral("MON$LOCK_TIMEOUT = -1"));
        unbounded.close();
        // A new connection of the same module gives no second warning.
        unbounded.connection();
        QVERIFY(!unbounded.takeLockWaitWarning());
        unbounded.close();
    }

    // The embedded engine lets one program at a time have the file: a second one is refused
    // at once, in Polish.
    void databaseAnotherProgramHoldsIsRefusedInPolish()
    {
        // t is closed so the child can open the file, since the embedded engine lets one program
        // hold it. The child is this binary with kHeldDatabase set, and the parent waits for its
        // line before opening the database itself. The scope guard closes the child's input, which
        // ends its loop, then waits up to 30 s before killing it.
        TestDatabase t;
        t.db().close();
        QProcess holder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kHeldDatabase), t.path());
        holder.setProcessEnvironment(environment);
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        holder.start(QCoreApplication::applicationFilePath(), {});
        const auto ended = qScopeGuard([&] {
            holder.closeWriteChannel();
            if (!holder.waitForFinished(30000))
                holder.kill();
        });
        QVERIFY(holder.waitForStarted());
        // The wait also ends if the child exits. readLine then gives nothing, and the comparison
        // below fails instead of waiting the full 60 s.
        QVERIFY(QTest::qWaitFor([&] { return holder.canReadLine() || holder.state() == QProcess::NotRunning; }, 60000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("otwarta"));

        Database second;
        second.setDatabaseName(t.path());
        try {
            second.connection();
            QFAIL("a database another program holds was opened");
        } catch (const DbError &e) {
            QCOMPARE(e.userMessage(),
                     QStringLiteral("Nie można otworzyć bazy danych „%1”: inny program ma ją już otwartą. Bez serwera "
                                    "Firebird bazę danych może mieć otwartą tylko jeden program naraz – zamknij tamten "
                                    "program i spróbuj ponownie albo korzystaj z bazy przez serwer Firebird.")
                         .arg(t.path()));
            QVERIFY2(e.details().contains(QStringLiteral("Database already opened with engine instance")),
                     qPrintable(e.details()));
            QVERIFY(!e.fullText().contains(QStringLiteral("Database already opened")));
        }
    }

    // t.scalar reconnects after close(), and the uncommitted row is gone.
    void closingWithoutCommitRollsBack()
    {
        TestDatabase t;
        t.exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('Niezatwierdzone')"));
        t.db().close();
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES")).toInt(), 0);
    }
};

// QTEST_MAIN is not used, so that the binary can run as the holding child. The check comes before
// any application object, since the child makes its own.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kHeldDatabase))
        return holdDatabaseAsChild(argc, argv);
    QCoreApplication application(argc, argv);
    TestDatabaseConnection test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_database.moc"
