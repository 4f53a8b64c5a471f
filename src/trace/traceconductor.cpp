/*
 * Runs each trace's two phases from the GUI thread. launch copies the session's inputs into a
 * fresh shared TraceRun, starts the probe worker and the timer; ticks list the hops until the
 * probe's end notice sets traceDone, and the next tick starts the resolution worker when a hop
 * beyond the first answered. Worker notices reach the conductor only through a QPointer and act
 * only while their run is session().trace. Closing the current window stops the timer and asks the
 * run's workers to stop.
 */
#include "trace/traceconductor.h"

#include "core/session.h"
#include "platform/tftp/routedaddress.h"
#include "trace/tracedrawthread.h"
#include "trace/tracerun.h"
#include "trace/tracethread.h"
#include "trace/traceview.h"

#include <QPointer>
#include <QTimer>

namespace {

// Letters, digits, hyphens, underscores and dots, with an optional
// ":port": anything else is no host name and is never looked up.
bool couldBeHostName(const QString &text)
{
    // Only the part before the first colon is checked, so "host:161" is judged as "host"; longer
    // than 253 characters is refused.
    const QString host = text.section(QLatin1Char(':'), 0, 0);
    if (host.isEmpty() || host.size() > 253)
        return false;
    for (QChar c : host) {
        // isLetterOrNumber alone would accept non-ASCII letters; the code-point test keeps to
        // ASCII, so a name with "é" fails.
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_' && c != u'.')
            return false;
    }
    return true;
}

} // namespace

TraceConductor::TraceConductor(QObject *parent) : QObject(parent), m_traceTimer(new QTimer(this))
{
    m_traceTimer->setInterval(TimerInterval);
    connect(m_traceTimer, &QTimer::timeout, this, &TraceConductor::timerTick);
}

bool TraceConductor::needsLookup(const QString &address)
{
    uint32_t ip = 0;
    const std::string host = address.trimmed().section(QLatin1Char(':'), 0, 0).toStdString();
    return !IpAddress::parseDotted(host, ip) && !IpAddress::looksNumeric(host)
        && couldBeHostName(address.trimmed());
}

UdpAddress TraceConductor::parseAddress(const QString &address)
{
    const QString text = address.trimmed();
    uint32_t ip = 0;
    const std::string host = text.section(QLatin1Char(':'), 0, 0).toStdString();
    // Such text gets a default-constructed UdpAddress without any lookup.
    if (!IpAddress::parseDotted(host, ip) && !couldBeHostName(text))
        return {};
    // The whole trimmed text, port included, goes to UdpAddress.
    return UdpAddress(text.toStdString());
}

QString TraceConductor::probeErrorText(int traceErr)
{
    switch (traceErr) {
    case 1:
        return QStringLiteral("Windows Sockets API failed!");
    case 2:
        return QStringLiteral("Fail to load icmp.dll!");
    case 3:
        return QStringLiteral("Unable to open ICMP file!");
    default:
        return {};
    }
}

TraceConductor::Check TraceConductor::traceAction(const QStringList &communities, const QString &address)
{
    Session &s = session();
    if (m_traceTimer->isActive() || s.traceDone || probeRunning())
        return Check::Running;
    // Cleared before the input checks, so a NoCommunity or NoAddress refusal leaves the list
    // empty; a Running refusal keeps it.
    s.communityList.clear();
    if (communities.isEmpty())
        return Check::NoCommunity;
    if (address.isEmpty())
        return Check::NoAddress;
    // Stored as typed even when a lookup follows, so the drawing's end label shows the host name.
    s.traceIp = address;
    if (needsLookup(address))
        return Check::LookupNeeded;
    return launch(parseAddress(address), communities);
}

TraceConductor::Check TraceConductor::launch(const UdpAddress &address, const QStringList &communities)
{
    Session &s = session();
    // Checked again because launch is also called on its own after a lookup, when another trace
    // may have started meanwhile.
    if (m_traceTimer->isActive() || s.traceDone || probeRunning())
        return Check::Running;
    // This computer's address as the first hop sees it: the one the system
    // routes towards the destination.
    s.localAddr = address.valid() ? RoutedAddress::towards(address.toIPv4()) : QString();
    // Stored even when invalid; localAddr is then empty.
    s.traceAddr = address;
    if (!address.valid())
        return Check::InvalidAddress;
    s.communityList = communities;
    s.traceDone = false;

    // Each trace gets its own run, shared with its workers; the callbacks below capture the
    // conductor only through a QPointer, so a notice after the conductor is gone does nothing.
    auto run = std::make_shared<TraceRun>();
    run->traceIp = s.traceIp;
    run->destinationIp = address.toIPv4();
    run->destination = QString::fromStdString(IpAddress(address).get_printable());
    run->localAddr = s.localAddr;
    run->communityList = communities;
    run->prevHopIp = s.prevHopIp;
    run->openEcho = m_echoFactory;
    QPointer<TraceConductor> self(this);
    run->probeEnded = [self](const std::shared_ptr<TraceRun> &r) {
        if (self)
            self->hopProbeTerminated(r);
    };
    run->resolutionEnded = [self](const std::shared_ptr<TraceRun> &r) {
        if (self)
            self->pathResolutionTerminated(r);
    };
    // These notices touch the view only for the current trace and only while its window is open
    // (viewOf).
    run->hopReached = [](const std::shared_ptr<TraceRun> &r) {
        if (session().trace.isCurrent(r))
            if (TraceView *view = viewOf(*r))
                view->stepProgress();
    };
    run->resolutionFinished = [](const std::shared_ptr<TraceRun> &r) {
        if (session().trace.isCurrent(r))
            if (TraceView *view = viewOf(*r))
                view->endResolution();
    };
    s.trace = run;
    // Reset so the version check in listHops compares against this run's entries, not an earlier
    // run's.
    m_listedVersion = -1;

    // Counted up here and down in hopProbeTerminated for any trace, so probeRunning also covers
    // older probes still finishing.
    ++m_probesRunning;
    TraceThread::start(run);
    // Without a factory the run has no window, viewOf gives null, and nothing is drawn.
    if (m_windowFactory) {
        const Window window = m_windowFactory();
        run->window = window.object;
        run->view = window.view;
    }
    m_traceTimer->start();
    return Check::Started;
}

TraceView *TraceConductor::viewOf(const TraceRun &run)
{
    return run.window && !run.windowClosed ? run.view : nullptr;
}

void TraceConductor::timerTick()
{
    Session &s = session();
    // Cleared on every tick; set again only when a resolution is about to start.
    s.pathFound = false;
    const std::shared_ptr<TraceRun> run = s.trace;
    if (!run) {
        m_traceTimer->stop();
        return;
    }
    // While probing, a tick only refreshes the hop list.
    if (!s.traceDone) {
        listHops(*run);
        return;
    }
    m_traceTimer->stop();
    // A usable hop beyond the first: the first and the thirtieth entry are
    // not looked at.
    const std::vector<HopEntry> hops = run->hops();
    for (int i = 1; i <= TraceRun::MaxHops - 2; ++i) {
        const QString &ip = hops[size_t(i)].ip;
        // Empty and "*" entries do not count as usable.
        if (!ip.isEmpty() && ip != QLatin1String("*")) {
            s.pathFound = true;
            break;
        }
    }
    if (!s.pathFound) {
        // The timer stays off and traceDone stays true, so traceAction refuses new traces until
        // windowClosed clears it.
        Q_EMIT nothingToResolve();
        return;
    }
    // The count listHops last recorded: the index of the first entry not yet probed.
    run->hopCount = s.hopCount;
    // pathResolutionTerminated draws only while this is 1; windowClosed sets it to 0.
    s.drawPending = 1;
    TraceDrawThread::start(run);
    if (TraceView *view = viewOf(*run))
        view->beginResolution();
    Q_EMIT resolutionStarted();
}

// The hops answered so far, numbered from 1, up to the first entry not
// yet probed. The list is rebuilt whenever the entries changed.
void TraceConductor::listHops(TraceRun &run)
{
    // The version is read before the entries; a change in between shows as a new version on the
    // next tick, which lists again.
    const int version = run.hopVersion();
    const std::vector<HopEntry> hops = run.hops();
    std::vector<HopEntry> rows;
    for (int i = 0; i < TraceRun::MaxHops; ++i) {
        // Example: entries 0 to 4 filled and 5 empty give five rows and hopCount 5. With every
        // entry filled hopCount keeps its earlier value.
        if (hops[size_t(i)].ip.isEmpty()) {
            session().hopCount = i;
            break;
        }
        rows.push_back(hops[size_t(i)]);
    }
    // hopCount is refreshed on every tick, but the view gets rows only when the version changed.
    if (version == m_listedVersion)
        return;
    m_listedVersion = version;
    if (TraceView *view = viewOf(run))
        view->listHops(rows);
}

void TraceConductor::hopProbeTerminated(const std::shared_ptr<TraceRun> &run)
{
    --m_probesRunning;
    // A trace whose window has closed ends with its probe.
    if (!session().trace.isCurrent(run) || run->windowClosed)
        return;
    session().traceDone = true;
    Q_EMIT probeEnded(run->traceErr);
}

void TraceConductor::pathResolutionTerminated(const std::shared_ptr<TraceRun> &run)
{
    Session &s = session();
    if (!s.trace.isCurrent(run))
        return;
    TracePath path;
    path.localAddr = run->localAddr;
    path.traceIp = run->traceIp;
    path.hopCount = run->hopCount;
    // A column shorter than k leaves that cell empty.
    for (int k = 0; k < run->hopCount && k < TraceRun::MaxHops; ++k) {
        std::array<QString, 4> cells;
        for (int c = 0; c < HopColumns; ++c) {
            if (size_t(k) < run->hopData[size_t(c)].size())
                cells[size_t(c)] = run->hopData[size_t(c)][size_t(k)];
        }
        path.hops.push_back(cells);
    }
    // Drawn only while the window is open and drawPending is still 1.
    if (TraceView *view = viewOf(*run); view && s.drawPending == 1)
        view->drawPath(path);
    // The session describes the last hop the resolution asked.
    if (run->hopProbed) {
        s.mgmtTarget = run->mgmtTarget;
        s.mgmtAddr = run->mgmtAddr;
        s.devVendor = run->devVendor;
        s.devOsType = run->devOsType;
        s.devClass = run->devClass;
    }
    s.prevHopIp = run->prevHopIp;
    for (auto &column : run->hopData)
        column.clear();
    // Back to Idle, so a new trace may start.
    s.traceDone = false;
    s.pathFound = false;
    Q_EMIT traceEnded(path);
}

void TraceConductor::windowClosed(QObject *window)
{
    Session &s = session();
    // Both session pointers are cleared for any closing window, current trace's or not.
    if (s.tracingResult == window)
        s.tracingResult = nullptr;
    if (s.activeTracingResult == window)
        s.activeTracingResult = nullptr;
    const std::shared_ptr<TraceRun> run = s.trace;
    // An older trace's window: the current trace goes on.
    if (!run || !window || run->window != window || run->windowClosed)
        return;
    // Stopping the timer first keeps a tick from starting a resolution after the stop request.
    m_traceTimer->stop();
    s.drawPending = 0;
    run->windowClosed = true;
    // Both workers see the request through the shared run; their later notices find windowClosed
    // set, so no view is touched.
    run->requestStop();
    // Lets a new trace start at once, unless a probe worker still runs.
    s.traceDone = false;
    s.pathFound = false;
}
