#pragma once

#include <QThread>

#include <memory>

class TraceRun;

// The path resolution worker, second phase of a trace: after a pause it
// goes through the listed hops in order, copies each address into the
// run's hopData, says on the GUI thread that it reached the hop (the
// result window steps its progress bar), stops at the destination and
// resolves every answered hop on the way (PathResolution). When it has been
// through them all it says so once more (the window shows "End"). A stop
// request ends it between hops and lookups, without that last word.
// Frees itself; its termination notice runs on the GUI thread.
class TraceDrawThread final : public QThread
{
    Q_OBJECT

public:
    static constexpr int StartPauseMs = 1000;

    // Creates the worker and starts it at once.
    static TraceDrawThread *start(std::shared_ptr<TraceRun> run);

protected:
    void run() override;

private:
    explicit TraceDrawThread(std::shared_ptr<TraceRun> run);

    std::shared_ptr<TraceRun> m_run;
};
