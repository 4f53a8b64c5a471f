#pragma once

#include "trace/tracerun.h"

#include <vector>

struct TracePath;

// What the conductor of a trace asks of the trace's result window. Called
// on the GUI thread while the window is open.
class TraceView
{
public:
    virtual ~TraceView() = default;

    // Rebuilds the hop list from rows, numbered from 1.
    virtual void listHops(const std::vector<HopEntry> &rows) = 0;
    // The resolution begins: "Drawing..." in status panel 0 and a progress
    // bar from 0 to 400 in steps of 40 over panel 1, stepped once.
    virtual void beginResolution() = 0;
    // Steps the bar while it is below 400.
    virtual void stepProgress() = 0;
    // The resolution has been through every hop: the bar goes to 400 and
    // back to 0 and is hidden, panel 0 shows "End".
    virtual void endResolution() = 0;
    virtual void drawPath(const TracePath &path) = 0;
};
