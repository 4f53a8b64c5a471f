#pragma once

#include <QThread>

#include <memory>

class TraceRun;

// The ICMP hop probe, first phase of a path trace: one echo request with a
// TTL of 1, 2, ... up to 30, until the destination itself answers; each
// answer (or its absence, "*") is listed in the run's hop entries with its
// round-trip text while the dialog's timer watches them. A set-up failure
// is left in traceErr (3: no ICMP socket). Ends early when the run is
// asked to stop. Frees itself; its termination notice runs on the GUI
// thread.
class TraceThread final : public QThread
{
    Q_OBJECT

public:
    static constexpr int MaxProbes = 30;
    static constexpr int ProbeTimeoutMs = 3000;
    static constexpr int FinalPauseMs = 1000;
    static constexpr int NoIcmpHandle = 3;

    // Creates the probe and starts it at once.
    static TraceThread *start(std::shared_ptr<TraceRun> run);

    // The round-trip text of an answer: "< 1ms" below one millisecond,
    // else the milliseconds followed by "ms".
    static QString roundTripText(unsigned long ms);

protected:
    void run() override;

private:
    explicit TraceThread(std::shared_ptr<TraceRun> run);

    std::shared_ptr<TraceRun> m_run;
};
