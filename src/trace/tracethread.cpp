/*
 * Runs the ICMP hop probe on its own thread and writes each TTL's answer into the shared TraceRun.
 * When the thread finishes, it reports through probeEnded on the GUI thread.
 */
#include "trace/tracethread.h"

#include "trace/tracerun.h"

#include <QCoreApplication>

namespace {

QString dotted(uint32_t ip)
{
    return QStringLiteral("%1.%2.%3.%4").arg(ip >> 24).arg((ip >> 16) & 0xFF).arg((ip >> 8) & 0xFF).arg(ip & 0xFF);
}

} // namespace

TraceThread *TraceThread::start(std::shared_ptr<TraceRun> run)
{
    auto *probe = new TraceThread(run);
    // The notice is queued to the application object, so it runs on the GUI thread. The lambda
    // holds its own reference to the run.
    QObject::connect(probe, &QThread::finished, QCoreApplication::instance(),
                     [run] {
                         if (run->probeEnded)
                             run->probeEnded(run);
                     },
                     Qt::QueuedConnection);
    QObject::connect(probe, &QThread::finished, probe, &QObject::deleteLater);
    // Both connections exist before the thread starts, so its finished signal cannot be missed.
    probe->QThread::start();
    return probe;
}

TraceThread::TraceThread(std::shared_ptr<TraceRun> run) : m_run(std::move(run))
{
}

QString TraceThread::roundTripText(unsigned long ms)
{
    return ms == 0 ? QStringLiteral("< 1ms") : QString::number(ms) + QStringLiteral("ms");
}

void TraceThread::run()
{
    TraceRun &r = *m_run;
    std::unique_ptr<HopEcho> echo = r.openEcho ? r.openEcho() : systemHopEcho();
    if (!echo) {
        r.traceErr = NoIcmpHandle;
        return;
    }
    // 32 bytes of "0", as every probe of a trace carries.
    const std::string data(32, '0');
    for (int n = 0; n < MaxProbes && !r.stopRequested(); ++n) {
        // Probe n uses TTL n + 1, so the first request expires at the first router.
        const HopEcho::Reply reply = echo->echo(r.destinationIp, n + 1, data, ProbeTimeoutMs);
        if (!reply.answered) {
            r.setHop(n, QStringLiteral("*"), QStringLiteral("Request time out"));
            continue;
        }
        r.setHop(n, dotted(reply.from), roundTripText(reply.roundTripMs));
        // A reply from a router on the way continues the probe; only the destination's own reply
        // ends it.
        if (reply.from == r.destinationIp)
            break;
    }
    // The dialog's timer lists the last answers before this worker ends.
    r.pause(FinalPauseMs);
    // Any end that is not a set-up failure, including a requested stop, leaves traceErr at 0.
    r.traceErr = 0;
}
