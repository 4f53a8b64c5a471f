#pragma once

#include "snmp/udpaddress.h"
#include "trace/hopecho.h"
#include "trace/tracelayout.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QTimer;
class TraceRun;
class TraceView;

// Conducts path traces on the GUI thread: the trace action that checks the
// dialog's input and starts the hop probe with its result window, the 5 ms
// TraceTimer that lists the hops while the probe runs and then starts the
// resolution, and the termination notices that end both phases. Its state
// is the session's trace values; only the current trace (session().trace)
// reaches the session and a window, so an older trace's workers never
// change what a newer one shows.
//
// States: Idle (timer off, traceDone false); Probing (timer on); Probe
// ended (timer on, traceDone true) until the next tick, which starts the
// resolution (Resolving: timer off, traceDone and pathFound true) when a
// hop beyond the first answered, and otherwise leaves the trace ended with
// nothing to resolve until its window closes. A trace action is refused
// while the timer runs, traceDone is set or a probe worker still runs.
class TraceConductor final : public QObject
{
    Q_OBJECT

public:
    enum class Check { Running, NoCommunity, NoAddress, InvalidAddress, LookupNeeded, Started };

    // The result window a new trace opens, as an object and as a view.
    struct Window
    {
        QObject *object = nullptr;
        TraceView *view = nullptr;
    };
    using WindowFactory = std::function<Window()>;
    using EchoFactory = std::function<std::unique_ptr<HopEcho>()>;

    static constexpr int TimerInterval = 5;  // ms

    explicit TraceConductor(QObject *parent = nullptr);

    // Makes each trace's result window; without one, traces run headless.
    void setWindowFactory(WindowFactory factory) { m_windowFactory = std::move(factory); }
    // The probe's ICMP echo; the system's unless a test gives another.
    void setEchoFactory(EchoFactory factory) { m_echoFactory = std::move(factory); }

    // The trace action. LookupNeeded: address is a host name, to be looked
    // up (parseAddress) off the GUI thread and handed to launch().
    Check traceAction(const QStringList &communities, const QString &address);
    // The rest of the trace action once the address is parsed:
    // InvalidAddress or Started.
    Check launch(const UdpAddress &address, const QStringList &communities);

    // True for a host name, which parseAddress() looks up (which blocks).
    static bool needsLookup(const QString &address);
    // The address of dotted text at once; a host name is looked up; text
    // that cannot be a host name is invalid without a lookup.
    static UdpAddress parseAddress(const QString &address);
    // The text the dialog shows for a probe's set-up failure; empty for 0.
    static QString probeErrorText(int traceErr);

    QTimer *traceTimer() const { return m_traceTimer; }
    // A probe worker (of any trace) has not ended yet.
    bool probeRunning() const { return m_probesRunning > 0; }

    // The result window object closed. When it is the current trace's,
    // the trace ends: the timer stops, nothing is drawn any more, the
    // workers are asked to stop and a new trace may start.
    void windowClosed(QObject *window);

    void timerTick();

Q_SIGNALS:
    // The current trace's probe has ended (traceErr 0 when it ran).
    void probeEnded(int traceErr);
    // The probe found no hop beyond the first: nothing is resolved.
    void nothingToResolve();
    void resolutionStarted();
    // The current trace's resolution has ended; path is what was drawn.
    void traceEnded(const TracePath &path);

private:
    void hopProbeTerminated(const std::shared_ptr<TraceRun> &run);
    void pathResolutionTerminated(const std::shared_ptr<TraceRun> &run);
    void listHops(TraceRun &run);
    static TraceView *viewOf(const TraceRun &run);

    QTimer *m_traceTimer;
    WindowFactory m_windowFactory;
    EchoFactory m_echoFactory;
    int m_probesRunning = 0;
    int m_listedVersion = -1;
};
