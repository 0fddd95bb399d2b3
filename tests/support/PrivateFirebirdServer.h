#pragma once
// A Firebird server of the test's own: the installed server program started on a free
// port of the loopback address, and listening there only, with a root folder of its own (its configuration, its lock folder, its
// security database with a SYSDBA made at start, the plugins of the installation and a
// copy of the character-set module, without which WIN1250 is refused). It serves any
// database file the test's user may open, and is stopped (its whole process group)
// when the object goes; should the test program die, the server dies with it.
//
// When the server cannot be started on this machine, running() is false and failure()
// says why (for QSKIP).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <sys/types.h>

class PrivateFirebirdServer {
public:
    PrivateFirebirdServer();
    ~PrivateFirebirdServer();
    PrivateFirebirdServer(const PrivateFirebirdServer &) = delete;
    PrivateFirebirdServer &operator=(const PrivateFirebirdServer &) = delete;

    bool running() const { return m_failure.isEmpty(); }
    QString failure() const { return m_failure; }

    quint16 port() const { return m_port; }
    // The server's administrator and the password made for this run.
    QString user() const { return QStringLiteral("SYSDBA"); }
    QString password() const { return m_password; }
    // The program's name of a database file on this server: "127.0.0.1/<port>:<path>".
    QString databaseName(const QString &path) const;
    // Runs statements as SYSDBA on a database file of this server, in one transaction
    // (users, grants). Empty when done, else the statement and the server's text.
    QString runAsAdministrator(const QString &path, const QStringList &statements) const;
    // The local addresses the server's port is listened on, as the system tells them
    // ("127.0.0.1"; IPv6 ones in full).
    QStringList listeningAddresses() const;
    // Stops the server before its time (a test whose client waits for ever on it); its
    // clients' calls then fail.
    void stop();
    // Stops the server and starts it again on the same port, as an administrator restarts
    // the service: every connection to it is gone. Empty once it answers an attachment to
    // the database file at path again, else why not.
    QString restart(const QString &path);
    // Stops and continues the server's processes (SIGSTOP, SIGCONT): a server that stalls
    // with its connections open. resume() may be called from another thread; the server
    // is continued when the object goes.
    void pause();
    void resume();

    // What the installed Firebird offers, from the package lists (else the usual places).
    struct Installation {
        QString server;     // the server program
        QString isql;       // the command-line SQL tool, for the security database
        QString plugins;    // folder of the engine and authentication plugins
        QString intlModule; // the character-set module (libfbintl.so)
        QString intlConf;   // its configuration (fbintl.conf)
        QString messages;   // firebird.msg
        QString missing() const; // what of the above is not there, for the skip message
    };
    static Installation findInstallation();

private:
    QString start();
    QString prepareRoot(const Installation &installation);
    QString writeConfiguration();
    QString createSecurityDatabase(const Installation &installation);
    QString startServer(const Installation &installation, quint16 port = 0);
    QProcessEnvironment serverEnvironment() const;

    QTemporaryDir m_root;
    QString m_password;
    quint16 m_port = 0;
    QProcess m_process;
    QString m_failure;
    std::atomic<pid_t> m_pausedGroup{0};
};
