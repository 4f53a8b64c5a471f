// tnm-table: runs the connection road of the connect dialog without a
// window and prints the interface table as one JSON object.
#include "connect/connectaction.h"
#include "core/session.h"
#include "discovery/neighboursearch.h"
#include "discovery/neighbourtiming.h"
#include "connect/connectionevents.h"
#include "snmp/ctarget.h"
#include "snmp/snmpengine.h"
#include "workbook/iftableworkbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

static const char usage[] =
    "usage: tnm-table [-v1|-v2c [--bulk]] -c COMMUNITY [-c COMMUNITY ...]\n"
    "                 [--neighbours [--arp-wait SECONDS]] ADDRESS\n"
    "Reads the interface table of the device at ADDRESS over SNMP (v1 by default),\n"
    "trying the communities in order, and prints it as JSON on standard output.\n"
    "Exit code 0 when the device answered, 1 when it did not, 2 for bad usage.\n"
    "  --bulk              with -v2c: read the tables with GETBULK, as \"Use bulk\n"
    "                      requests (SNMP V2 only)\" does; ignored with -v1.\n"
    "  --neighbours        also search the device's neighbours, as \"Show Neighbor\n"
    "                      Information\" does, and fill columns 7 to 9 (Neighbour ID,\n"
    "                      IP of Neighbour, Port of Neighbour); the table is printed\n"
    "                      once the search and every neighbour it asked have ended.\n"
    "                      Switches take about a minute: the ARP sweep waits 60 s\n"
    "                      for answers.\n"
    "  --arp-wait SECONDS  with --neighbours: how long the ARP sweep waits for\n"
    "                      answers (default 60, as in the program).\n"
    "   or: tnm-table --workbook FILE\n"
    "Reads an interface-table workbook as File > Open does and prints its table the\n"
    "same way, with \"error\" giving why the file was refused (exit code 1).\n";

static QJsonObject tableJson(qint64 elapsedMs)
{
    const Session &s = session();
    QJsonArray rows;
    for (int r = 0; r < s.ifCount && !s.ifTable.empty(); ++r) {
        QJsonArray cells;
        for (const auto &column : s.ifTable)
            cells.append(size_t(r) < column.size() ? column[size_t(r)] : QString());
        rows.append(QJsonObject{{"ifIndex", s.ifIndexList[size_t(r)]}, {"cells", cells}});
    }
    const bool ok = s.snmpErr == 0;
    return QJsonObject{
        {"snmpErr", s.snmpErr.load()},
        {"sysName", ok ? s.devSysName : QString()},
        {"vendor", ok ? s.devVendor : QString()},
        {"osType", ok ? s.devOsType : QString()},
        {"devClass", ok ? s.devClass : 0},
        {"ifCount", ok ? s.ifCount : 0},
        {"rows", rows},
        {"elapsedMs", elapsedMs},
    };
}

// --workbook: the table of a workbook file through File > Open's own path;
// its rows have no interface index.
static int printWorkbookTable(const QString &path)
{
    QElapsedTimer clock;
    clock.start();
    Session &s = session();
    const QString error = IfTableWorkbook::openIntoSession(path, s);
    s.ifIndexList.assign(size_t(s.ifCount), 0);
    QJsonObject json = tableJson(clock.elapsed());
    json.insert(QStringLiteral("error"), error);
    std::fputs(QJsonDocument(json).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputs("\n", stdout);
    return error.isEmpty() ? 0 : 1;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);

    ConnectRequest request;
    int arpWaitSeconds = -1;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("-v1")) {
            request.versionOne = true;
        } else if (arg == QLatin1String("-v2c")) {
            request.versionOne = false;
        } else if (arg == QLatin1String("-c") && i + 1 < args.size()) {
            request.communities << args[++i];
        } else if (arg == QLatin1String("--timeout") && i + 1 < args.size()) {
            // Hundredths of a second per try; for tests only.
            CTarget::setDefaultTimeout(args[++i].toULong());
        } else if (arg == QLatin1String("--bulk")) {
            request.bulkRequests = true;
        } else if (arg == QLatin1String("--neighbours")) {
            request.showNeighbours = true;
        } else if (arg == QLatin1String("--arp-wait") && i + 1 < args.size()) {
            bool ok = false;
            const int seconds = args[++i].toInt(&ok);
            if (!ok || seconds < 0 || seconds > 3600) {
                std::fputs(usage, stderr);
                return 2;
            }
            arpWaitSeconds = seconds;
        } else if (arg == QLatin1String("--workbook") && i + 1 < args.size() && args.size() == 2) {
            return printWorkbookTable(args[++i]);
        } else if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            std::fputs(usage, stdout);
            return 0;
        } else if (!arg.startsWith(QLatin1Char('-')) && request.address.isEmpty()) {
            request.address = arg;
        } else {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (request.communities.isEmpty() || request.address.isEmpty()
        || (arpWaitSeconds >= 0 && !request.showNeighbours)) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (arpWaitSeconds >= 0) {
        NeighbourTiming timing = NeighbourTiming::defaults();
        timing.arpWaitMs = arpWaitSeconds * 1000;
        NeighbourTiming::setDefaults(timing);
    }

    // Started here, before any worker; stopped and joined on every return.
    SnmpEngine::Scope snmpEngine;
    QElapsedTimer clock;
    clock.start();
    auto finish = [&clock] {
        QJsonObject json = tableJson(clock.elapsed());
        // Requests this run sent, retries not counted.
        json.insert(QStringLiteral("requests"), qint64(SnmpEngine::instance().requestsSent()));
        std::fputs(QJsonDocument(json).toJson(QJsonDocument::Compact).constData(), stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(json.value("snmpErr").toInt() == 0 ? 0 : 1);
    };

    ConnectAction::begin(request);
    const UdpAddress address = ConnectAction::parseAddress(session().mgmtIp);
    if (ConnectAction::launch(address, request.communities, ConnectAction::roadFor(request))
        != ConnectOutcome::Started) {
        finish();
        return session().snmpErr == 0 ? 0 : 1;
    }
    ConnectionEvents &events = ConnectionEvents::instance();
    QObject::connect(&events, &ConnectionEvents::tableFilled, &app, [finish] {
        if (!session().showNbr) {
            finish();
            return;
        }
        // The table as the program's window would show it once the search
        // has ended, printed when the neighbours it asked have answered too.
        NeighbourSearch::start(
            session().connection.get(),
            [](const std::shared_ptr<Connection> &connection) { NeighbourSearch::publish(connection); },
            [finish](const std::shared_ptr<Connection> &) { finish(); });
    });
    QObject::connect(&events, &ConnectionEvents::probeEnded, &app, [finish] {
        if (session().snmpErr != 0)
            finish();
    });
    return app.exec();
}
