#pragma once

#include "snmp/oid.h"
#include "snmp/pdu.h"
#include "snmp/snmpengine.h"
#include "snmp/walkroad.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

class RequestSet;
class Vb;

// One walk of a subtree, driven by the outcomes of a RequestSet. It gives
// the rows, in the order, with the end and the status of walkSubtree: a
// row is used only when it answers a request whose start is the row
// before it (the start OID for the first), the walk ends at the first
// OID outside the subtree or not above the last row, and a failed request
// on that chain ends it with its status.
//
// Where the rows are indexed by one sub-identifier, requests from the
// predicted next starts (the last index plus the span of the last step,
// and its multiples) go out before the answer they would follow arrives,
// so that a dense column is read at the agent's pace instead of one round
// trip per row. A prediction that misses costs its request and turns the
// look-ahead off until the steps are regular again. The look-ahead is at
// most one GETNEXT per RowsPerAhead rows walked so far (and MaxAhead), so a
// dense column costs at most about 1/RowsPerAhead more requests. Every
// request of the walk goes to the engine as a chained one: the walk's rows
// are what the requests streamed behind it wait for.
//
// On the bulk road each step is a GETBULK, with at most one read ahead per
// BulkRowsPerAhead GETBULKs' worth of rows (and MaxBulkAhead); tooBig
// halves its size and an error or silence falls back to GETNEXT for that
// step and, through the road, for every later one.
class ColumnWalk final
{
public:
    using Row = std::function<bool(const Vb &)>;

    static constexpr int MaxAhead = 12;
    static constexpr int MaxBulkAhead = 3;
    static constexpr int RowsPerAhead = 16;
    static constexpr int BulkRowsPerAhead = 4;

    ColumnWalk(RequestSet &requests, const Oid &start, const WalkRoad &road, Row row,
               bool speculate = true);
    ColumnWalk(const ColumnWalk &) = delete;
    ColumnWalk &operator=(const ColumnWalk &) = delete;

    // Sends the first request(s).
    void begin();
    bool done() const { return m_done; }
    int status() const { return m_status; }

private:
    struct Step
    {
        uint64_t sequence = 0;
        bool bulk = false;
        int repetitions = 1;
        bool answered = false;
        int status = 0;
        Pdu response;
    };

    void send(const Oid &from, SnmpPriority priority, bool allowBulk = true);
    void onAnswer(const Oid &from, uint64_t sequence, int status, Pdu &&response);
    void advance();
    void consume(const Oid &from, Step &step);
    void learnStep(const Oid &from, const Step &step);
    void speculate();
    void finish(int status);
    std::optional<int64_t> indexOf(const Oid &oid) const;

    RequestSet &m_requests;
    Oid m_start;
    WalkRoad m_road;
    Row m_row;
    bool m_speculate;

    Oid m_last;
    size_t m_rows = 0;
    bool m_done = false;
    int m_status = 0;
    uint64_t m_sequence = 0;
    // Requests under way or answered and not yet used, by start.
    std::map<Oid, Step> m_steps;

    // Prediction: the index distance covered by the last step, and how many
    // steps in a row have covered the same distance.
    std::optional<int64_t> m_span;
    int m_trust = 1;
};
