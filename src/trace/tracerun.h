#pragma once

#include "snmp/ctarget.h"
#include "trace/hopecho.h"

#include <QMutex>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TraceView;

// One listed hop of the probe: the address that answered (or "*") and the
// round-trip text.
struct HopEntry
{
    QString ip;
    QString status;
};

// The resolution's results for one hop, the columns of HopData.
enum HopColumn : int { HopAddress = 0, HopSysName = 1, HopIngress = 2, HopEgress = 3, HopColumns = 4 };

// The working data of one path trace: what the trace action gave it, what
// the hop probe and the resolution worker write, and the device values the
// resolution leaves behind. Each trace has its own, so its workers never
// write what a connection's workers or an older trace's window read; the
// conductor copies results into the session on the GUI thread.
class TraceRun final
{
public:
    static constexpr int MaxHops = 30;

    // Run on the GUI thread when the probe, and the resolution, has ended.
    using Notice = std::function<void(const std::shared_ptr<TraceRun> &)>;
    Notice probeEnded;
    Notice resolutionEnded;
    // Run on the GUI thread for each hop the resolution reaches, and once
    // when it has gone through them all.
    Notice hopReached;
    Notice resolutionFinished;

    // Inputs, set before the probe starts.
    QString traceIp;              // the destination as typed
    QString destination;          // its address in dotted form
    uint32_t destinationIp = 0;   // the same, for the probe
    QString localAddr;            // this computer's address towards it
    QStringList communityList;
    QString prevHopIp;            // as the previous trace left it
    // Opens the probe's ICMP echo; the system's ICMP socket unless a test
    // gives another.
    std::function<std::unique_ptr<HopEcho>()> openEcho;

    // Written by the probe. Each entry is replaced whole under a lock, so
    // a reader never sees half of one.
    void setHop(int n, const QString &ip, const QString &status);
    std::vector<HopEntry> hops() const;  // all MaxHops entries
    HopEntry hop(int n) const;
    // Bumped on every change, so a reader knows when to look again.
    int hopVersion() const { return m_hopVersion.load(); }
    std::atomic<int> traceErr{0};

    // Set by the conductor before the resolution starts.
    int hopCount = 0;

    // Written by the resolution worker; read after it has ended.
    std::array<std::vector<QString>, HopColumns> hopData;
    CTarget mgmtTarget;
    UdpAddress mgmtAddr;
    QString devVendor;
    QString devOsType;
    int devClass = 0;
    int snmpErr = 0;
    bool hopProbed = false;  // at least one hop was targeted

    // The run's result window and its view (the same object), on the GUI
    // thread only: none for a trace without a window, and none once that
    // window has closed.
    QPointer<QObject> window;
    TraceView *view = nullptr;
    bool windowClosed = false;

    // A stop request: the workers look at it between probes, hops and
    // lookups and end early.
    void requestStop() { m_stop = true; }
    bool stopRequested() const { return m_stop.load(); }
    // Waits ms milliseconds, or less when a stop is requested.
    void pause(int ms) const;

private:
    mutable QMutex m_hopLock;
    std::array<HopEntry, MaxHops> m_hops;
    std::atomic<int> m_hopVersion{0};
    std::atomic<bool> m_stop{false};
};
