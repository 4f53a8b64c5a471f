#pragma once

#include "snmp/oid.h"
#include "snmp/pdu.h"
#include "snmp/snmpengine.h"
#include "snmp/walkroad.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class RequestSet;
class Vb;

// Reads, for each of a series of starts, what a GETNEXT from that start
// returns, driven by the outcomes of a RequestSet. Starts may be added
// while the reading goes on (a second pass streamed behind its first);
// answers are handed over strictly in the order of the starts. A failed
// request ends the reading with its status; the answers after it are not
// handed over.
//
// On the seed road each start costs one GETNEXT, with at most `window`
// starts sent and not yet handed over. On the bulk road a run of rising
// starts costs one GETBULK from the first of them: the answer of each start
// is the first binding after it, which is exactly what its GETNEXT would
// return; starts the GETBULK did not reach are asked again. tooBig halves
// the run, an error or silence falls back to GETNEXT.
class NextReader final
{
public:
    using Answer = std::function<bool(size_t index, const Vb &vb)>;

    static constexpr size_t BulkWindow = 3;

    NextReader(RequestSet &requests, const WalkRoad &road, size_t window, Answer answer);
    NextReader(const NextReader &) = delete;
    NextReader &operator=(const NextReader &) = delete;

    void push(const Oid &start);
    // No more starts will come.
    void close();
    // All starts answered and handed over, or the reading ended early.
    bool done() const { return m_done; }
    int status() const { return m_status; }

private:
    struct Slot
    {
        int status = 0;
        Vb vb;
    };

    void pump();
    void send(size_t first, size_t count, bool bulk, SnmpPriority priority);
    void onAnswer(size_t first, size_t count, bool bulk, int repetitions, int status, Pdu &&response);
    // Requests the starts first .. first + count - 1 again.
    void askAgain(size_t first, size_t count, bool bulk);
    void resolve(size_t first, size_t count, const std::vector<Vb> &vbs);
    void deliver();

    RequestSet &m_requests;
    WalkRoad m_road;
    size_t m_window;
    Answer m_answer;

    std::vector<Oid> m_starts;
    std::vector<std::optional<Slot>> m_slots;
    size_t m_planned = 0;   // starts covered by a request sent
    size_t m_delivered = 0; // starts handed over
    size_t m_bulkOpen = 0;  // GETBULKs under way
    bool m_closed = false;
    bool m_done = false;
    int m_status = 0;
};
