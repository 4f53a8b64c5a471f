// tnm-trace: traces the path to an address as the program's Graphical
// Tracing does (the same hop probe and the same resolution of every hop
// into a device and its ports) and prints the outcome as one JSON object.
#include "core/session.h"
#include "snmp/ctarget.h"
#include "snmp/snmpengine.h"
#include "trace/traceconductor.h"
#include "trace/tracerun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <cstdio>

static const char usage[] =
    "usage: tnm-trace -c COMMUNITY [-c COMMUNITY ...] ADDRESS\n"
    "Traces the path to ADDRESS with ICMP echo requests of rising TTL (one per\n"
    "hop, up to 30, 3 s each), then asks every router and switch on the way over\n"
    "SNMP (SNMPv2c, the communities in order) for its name and the ports by which\n"
    "the traffic enters and leaves it. Prints one JSON object:\n"
    "  {\"traceErr\", \"localAddr\", \"destination\", \"hops\": [{\"hop\", \"ip\", \"status\",\n"
    "   \"sysName\", \"ingress\", \"egress\"}], \"elapsedMs\"}\n"
    "one hop per listed hop, the destination last. Exit code 0 when the probe ran,\n"
    "1 when it could not (traceErr 3: no ICMP socket; run as root, or give the\n"
    "program the capability: setcap cap_net_raw+ep tnm-trace), 2 for bad usage.\n";

namespace {

QJsonObject outcome(int traceErr, const std::vector<HopEntry> &listed, const TracePath *path, qint64 elapsed)
{
    const Session &s = session();
    QJsonArray hops;
    for (size_t k = 0; k < listed.size(); ++k) {
        QJsonObject hop{{"hop", int(k) + 1}, {"ip", listed[k].ip}, {"status", listed[k].status},
                        {"sysName", QString()}, {"ingress", QString()}, {"egress", QString()}};
        if (path && k < path->hops.size()) {
            hop["sysName"] = path->hops[k][1];
            hop["ingress"] = path->hops[k][2];
            hop["egress"] = path->hops[k][3];
        }
        hops.append(hop);
    }
    return {{"traceErr", traceErr}, {"localAddr", s.localAddr}, {"destination", s.traceIp},
            {"hops", hops}, {"elapsedMs", elapsed}};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);

    QStringList communities;
    QString address;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        bool ok = true;
        if (arg == QLatin1String("-c") && i + 1 < args.size()) {
            communities << args[++i];
        } else if (arg == QLatin1String("--timeout") && i + 1 < args.size()) {
            // Hundredths of a second per SNMP try; for tests only.
            CTarget::setDefaultTimeout(args[++i].toULong(&ok));
        } else if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            std::fputs(usage, stdout);
            return 0;
        } else if (!arg.startsWith(QLatin1Char('-')) && address.isEmpty()) {
            address = arg;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (communities.isEmpty() || address.isEmpty()) {
        std::fputs(usage, stderr);
        return 2;
    }

    // Started here, before any worker; stopped and joined on every return.
    SnmpEngine::Scope snmpEngine;
    QElapsedTimer clock;
    clock.start();
    TraceConductor conductor;
    const UdpAddress destination = TraceConductor::parseAddress(address);
    TraceConductor::Check check = conductor.traceAction(communities, address);
    if (check == TraceConductor::Check::LookupNeeded)
        check = conductor.launch(destination, communities);
    if (check != TraceConductor::Check::Started) {
        std::fprintf(stderr, "tnm-trace: %s: Ip Address error or invalid!\n", qPrintable(address));
        return 2;
    }

    bool finished = false;
    auto finish = [&](int traceErr, const TracePath *path) {
        if (finished)
            return;
        finished = true;
        std::vector<HopEntry> listed;
        if (const std::shared_ptr<TraceRun> run = session().trace) {
            const std::vector<HopEntry> hops = run->hops();
            listed.assign(hops.begin(), hops.begin() + std::min<size_t>(hops.size(), size_t(session().hopCount)));
        }
        const QJsonObject json = outcome(traceErr, listed, path, clock.elapsed());
        std::fputs(QJsonDocument(json).toJson(QJsonDocument::Compact).constData(), stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(traceErr == 0 ? 0 : 1);
    };
    QObject::connect(&conductor, &TraceConductor::probeEnded, &app, [&](int traceErr) {
        if (traceErr != 0)
            finish(traceErr, nullptr);
    });
    QObject::connect(&conductor, &TraceConductor::nothingToResolve, &app, [&] { finish(0, nullptr); });
    QObject::connect(&conductor, &TraceConductor::traceEnded, &app,
                     [&](const TracePath &path) { finish(0, &path); });
    return app.exec();
}
