#include "db/ServiceBackup.h"

#include "db/ServerProbe.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

#include <ibase.h>

namespace ServiceBackup {

namespace {

QString statusText(const ISC_STATUS *status)
{
    QStringList lines;
    char text[1024];
    const ISC_STATUS *vector = status;
    while (fb_interpret(text, sizeof text, &vector))
        lines << QString::fromUtf8(text);
    return lines.join(QLatin1Char('\n'));
}

// A clumplet of the attachment's parameters: a tag and a text of at most 255 bytes.
void addShort(QByteArray &block, char tag, const QByteArray &value)
{
    block.append(tag);
    block.append(char(qMin<qsizetype>(value.size(), 255)));
    block.append(value.left(255));
}

// A clumplet of the action's parameters: a tag and a text with a two-byte length.
void addLong(QByteArray &block, char tag, const QByteArray &value)
{
    block.append(tag);
    block.append(char(value.size() & 0xff));
    block.append(char((value.size() >> 8) & 0xff));
    block.append(value);
}

// Makes one call of the service's on the server.
using ServerCall = std::function<void(const std::function<void()> &call)>;

QString runService(const QString &serviceManager, const QString &user, const QString &password,
                   const QString &databasePath, const QString &backupPath, const std::function<void()> &whileWorking,
                   const ServerCall &onServer);

QString runAction(const QString &serviceManager, const QString &user, const QString &password,
                  const QByteArray &action, const std::function<void()> &whileWorking, const ServerCall &onServer);

void inPlace(const std::function<void()> &call)
{
    call();
}

} // namespace

QString serviceManagerFor(const QString &databaseName)
{
    if (ServerProbe::isEmbedded(databaseName))
        return QStringLiteral("service_mgr");
    ServerProbe::Server server;
    if (ServerProbe::serverOf(databaseName, &server)) {
        const QString host = server.host.contains(QLatin1Char(':')) ? QLatin1Char('[') + server.host + QLatin1Char(']')
                                                                     : server.host;
        return QStringLiteral("%1/%2:service_mgr").arg(host).arg(server.port);
    }
    // A form the client library reads itself: its server part, up to the path's colon.
    const int colon = databaseName.indexOf(QLatin1Char(':'), 2);
    return databaseName.left(colon + 1) + QStringLiteral("service_mgr");
}

QString run(const QString &serviceManager, const QString &user, const QString &password,
            const QString &databasePath, const QString &backupPath, const std::function<void()> &whileWorking,
            Cut *cut)
{
    if (cut)
        *cut = Cut::None;
    // The service's calls wait on the server as a statement does, so they have the same
    // bound: its connection is cut under a call that outlasts it while the server is silent,
    // and the user may break off one that a frozen connection keeps waiting. Each call is
    // made on its own, so that whileWorking runs here, between them, never in the thread
    // that makes a call for the window thread.
    ServerProbe::Server server;
    std::optional<ServerProbe::ConnectionsWatch> watch;
    const int bound = ServerProbe::timeoutMs();
    if (ServerProbe::serverOf(serviceManager, &server))
        watch.emplace(server.port, bound, &server, ServerProbe::ConnectionsWatch::Calls::OneByOne);
    const ServerCall onServer = [&watch](const std::function<void()> &call) {
        if (watch)
            watch->runCall(call);
        else
            call();
    };
    const QString failure =
        runService(serviceManager, user, password, databasePath, backupPath, whileWorking, onServer);
    if (!watch || !watch->finish())
        return failure;
    if (watch->brokenOff()) {
        if (cut)
            *cut = Cut::BrokenOff;
        return QStringLiteral("Oczekiwanie na serwer bazy danych „%1” zostało przerwane („Przerwij”).").arg(server.host);
    }
    if (cut)
        *cut = Cut::ServerSilent;
    return QStringLiteral("Serwer bazy danych „%1” nie odpowiadał przez %2 s; połączenie z nim zostało przerwane.")
        .arg(server.host)
        .arg(ServerProbe::secondsToTell(bound));
}

namespace {

QString runService(const QString &serviceManager, const QString &user, const QString &password,
                   const QString &databasePath, const QString &backupPath, const std::function<void()> &whileWorking,
                   const ServerCall &onServer)
{
    QByteArray action;
    action.append(char(isc_action_svc_backup));
    addLong(action, isc_spb_dbname, databasePath.toUtf8());
    addLong(action, isc_spb_bkp_file, backupPath.toUtf8());
    // Line by line, so that the wait is told between lines.
    action.append(char(isc_spb_verbose));
    return runAction(serviceManager, user, password, action, whileWorking, onServer);
}

// Runs a service's action to its end. Empty when done, else the engine's text of the failure.
QString runAction(const QString &serviceManager, const QString &user, const QString &password,
                  const QByteArray &action, const std::function<void()> &whileWorking, const ServerCall &onServer)
{
    ISC_STATUS_ARRAY status{};
    QByteArray attachment;
    attachment.append(char(isc_spb_version));
    attachment.append(char(isc_spb_current_version));
    addShort(attachment, isc_spb_user_name, user.toUtf8());
    if (!password.isEmpty())
        addShort(attachment, isc_spb_password, password.toUtf8());
    QByteArray name = serviceManager.toUtf8();
    isc_svc_handle service = 0;
    ISC_STATUS failed = 0;
    onServer([&] {
        failed = isc_service_attach(status, static_cast<unsigned short>(name.size()), name.data(), &service,
                                    static_cast<unsigned short>(attachment.size()), attachment.data());
    });
    if (failed)
        return statusText(status);

    QByteArray request = action;
    QString failure;
    onServer([&] {
        failed = isc_service_start(status, &service, nullptr, static_cast<unsigned short>(request.size()),
                                   request.data());
    });
    if (failed) {
        failure = statusText(status);
    } else {
        char wanted[] = {isc_info_svc_line};
        QByteArray answer(16384, '\0');
        QStringList errors;
        for (;;) {
            onServer([&] {
                failed = isc_service_query(status, &service, nullptr, 0, nullptr, sizeof wanted, wanted,
                                           static_cast<unsigned short>(answer.size()), answer.data());
            });
            if (failed) {
                failure = statusText(status);
                break;
            }
            if (answer[0] != char(isc_info_svc_line)) {
                failure = QStringLiteral("Nieoczekiwana odpowiedź menedżera usług serwera.");
                break;
            }
            const int length = isc_vax_integer(answer.constData() + 1, 2);
            if (length == 0)
                break; // the service has ended
            const QString line = QString::fromUtf8(answer.constData() + 3, length);
            // The service reports its own failure among its lines.
            if (line.contains(QLatin1String("ERROR:")) || !errors.isEmpty())
                errors << line;
            if (whileWorking)
                whileWorking();
        }
        if (failure.isEmpty() && !errors.isEmpty())
            failure = errors.join(QLatin1Char('\n'));
    }
    ISC_STATUS_ARRAY detachStatus{};
    onServer([&] { isc_service_detach(detachStatus, &service); });
    return failure;
}

} // namespace

QString setForcedWrites(const QString &serviceManager, const QString &user, const QString &password,
                        const QString &databasePath, bool forced)
{
    QByteArray action;
    action.append(char(isc_action_svc_properties));
    addLong(action, isc_spb_dbname, databasePath.toUtf8());
    action.append(char(isc_spb_prp_write_mode));
    action.append(char(forced ? isc_spb_prp_wm_sync : isc_spb_prp_wm_async));
    return runAction(serviceManager, user, password, action, {}, inPlace);
}

} // namespace ServiceBackup
