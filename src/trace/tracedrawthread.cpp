#include "trace/tracedrawthread.h"

#include "snmp/snmpwalk.h"
#include "trace/pathresolution.h"
#include "trace/tracerun.h"

#include <QCoreApplication>

TraceDrawThread *TraceDrawThread::start(std::shared_ptr<TraceRun> run)
{
    auto *worker = new TraceDrawThread(run);
    QObject::connect(worker, &QThread::finished, QCoreApplication::instance(),
                     [run] {
                         if (run->resolutionEnded)
                             run->resolutionEnded(run);
                     },
                     Qt::QueuedConnection);
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->QThread::start();
    return worker;
}

TraceDrawThread::TraceDrawThread(std::shared_ptr<TraceRun> run) : m_run(std::move(run))
{
}

void TraceDrawThread::run()
{
    TraceRun &r = *m_run;
    for (auto &column : r.hopData)
        column.assign(TraceRun::MaxHops, QString());
    r.pause(StartPauseMs);

    // The window's progress bar and status text change on the GUI thread,
    // in the order of these notices, before the termination notice.
    auto notify = [this](TraceRun::Notice TraceRun::*notice) {
        std::shared_ptr<TraceRun> run = m_run;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [run, notice] {
                if ((*run).*notice)
                    ((*run).*notice)(run);
            },
            Qt::QueuedConnection);
    };
    PathResolution resolution(r);
    try {
        for (int k = 0; k < r.hopCount && k < TraceRun::MaxHops; ++k) {
            if (r.stopRequested())
                return;
            const QString ip = r.hop(k).ip;
            r.hopData[HopAddress][size_t(k)] = ip;
            notify(&TraceRun::hopReached);
            // The destination itself is not resolved.
            if (ip == r.destination)
                break;
            if (!ip.isEmpty() && ip != QLatin1String("*"))
                resolution.resolveHop(ip, k);
        }
    } catch (const TraceStopped &) {
        return;
    } catch (const NumberFormatError &) {
        // A hop whose class cannot be read ends the resolution there; what
        // was resolved is still drawn.
        return;
    }
    if (!r.stopRequested())
        notify(&TraceRun::resolutionFinished);
}
