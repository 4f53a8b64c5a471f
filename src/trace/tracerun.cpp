/*
 * Keeps the hop entries behind m_hopLock, so the probe thread and the GUI thread exchange whole
 * entries, and provides the stoppable wait that the workers use.
 */
#include "trace/tracerun.h"

#include <QDeadlineTimer>
#include <QThread>

void TraceRun::setHop(int n, const QString &ip, const QString &status)
{
    if (n < 0 || n >= MaxHops)
        return;
    QMutexLocker lock(&m_hopLock);
    m_hops[size_t(n)] = HopEntry{ip, status};
    ++m_hopVersion;
}

std::vector<HopEntry> TraceRun::hops() const
{
    QMutexLocker lock(&m_hopLock);
    return {m_hops.begin(), m_hops.end()};
}

HopEntry TraceRun::hop(int n) const
{
    if (n < 0 || n >= MaxHops)
        return {};
    QMutexLocker lock(&m_hopLock);
    return m_hops[size_t(n)];
}

void TraceRun::pause(int ms) const
{
    const QDeadlineTimer deadline(ms);
    while (!stopRequested() && !deadline.hasExpired())
        QThread::msleep(qMin<qint64>(20, qMax<qint64>(1, deadline.remainingTime())));
}
