/*
 * Answers GETNEXTs for a growing list of starts. push appends a start and an empty slot. pump
 * turns the unplanned starts into GETNEXTs or GETBULKs. onAnswer and resolve fill slots by their
 * start's index. deliver hands over the filled slots from the front, in order. m_starts and
 * m_slots run in parallel, with m_delivered never past m_planned. close lets pump send a short
 * last GETBULK and lets deliver mark the reading done.
 */
#include "snmp/nextreader.h"

#include "snmp/requestset.h"
#include "snmp/snmpstatus.h"
#include "snmp/snmpwalk.h"

#include <algorithm>

// A window of 0 becomes 1, so the seed road can always send at least one start.
NextReader::NextReader(RequestSet &requests, const WalkRoad &road, size_t window, Answer answer)
    : m_requests(requests), m_road(road), m_window(std::max<size_t>(window, 1)), m_answer(std::move(answer))
{
}

void NextReader::push(const Oid &start)
{
    if (m_closed || m_done)
        return;
    m_starts.push_back(start);
    m_slots.emplace_back();
    pump();
}

void NextReader::close()
{
    if (m_closed)
        return;
    m_closed = true;
    pump();
    deliver();
}

void NextReader::pump()
{
    while (!m_done && m_planned < m_starts.size()) {
        if (!m_road.bulkFor(m_requests.target())) {
            // On the seed road the window counts starts sent and not yet handed over.
            if (m_planned - m_delivered >= m_window)
                return;
            send(m_planned, 1, false, SnmpPriority::Pipelined);
            ++m_planned;
            continue;
        }
        // On the bulk road only BulkWindow GETBULKs may be under way; the window does not apply.
        if (m_bulkOpen >= BulkWindow)
            return;
        const size_t repetitions = size_t(m_road.maxRepetitions());
        // A run of rising starts only: the answer of a start below the
        // first one would not be in the GETBULK's answer.
        size_t count = 1;
        // With maxRepetitions 10 and starts A < B < C > D, the run is A, B, C and D begins the
        // next run.
        while (m_planned + count < m_starts.size() && count < repetitions
               && !(m_starts[m_planned + count] < m_starts[m_planned + count - 1]))
            ++count;
        const bool runCut = m_planned + count < m_starts.size();
        // A short run waits only while it reaches the last known start and more starts may still
        // come.
        if (count < repetitions && !runCut && !m_closed)
            return; // wait for more starts to fill the GETBULK
        send(m_planned, count, true, SnmpPriority::Pipelined);
        m_planned += count;
    }
}

void NextReader::send(size_t first, size_t count, bool bulk, SnmpPriority priority)
{
    Pdu pdu;
    preparePdu(pdu, m_starts[first]);
    if (bulk) {
        pdu.set_non_repeaters(0);
        pdu.set_max_repetitions(int(count));
        ++m_bulkOpen;
    }
    m_requests.send(bulk ? SnmpRequestType::GetBulk : SnmpRequestType::GetNext, pdu, priority,
                    [this, first, count, bulk](int status, Pdu &&response) {
                        onAnswer(first, count, bulk, int(count), status, std::move(response));
                    });
}

void NextReader::onAnswer(size_t first, size_t count, bool bulk, int repetitions, int status, Pdu &&response)
{
    // The open count drops before the done test, so an answer after the end still frees its
    // GETBULK's place.
    if (bulk)
        --m_bulkOpen;
    if (m_done)
        return;
    if (!bulk) {
        Slot slot;
        slot.status = status;
        // A failed GETNEXT leaves the slot's binding empty; deliver ends the reading on its
        // status.
        if (status == SNMP_CLASS_SUCCESS)
            response.get_vb(slot.vb, 0);
        m_slots[first] = std::move(slot);
    } else if (status == SNMP_CLASS_SUCCESS && !response.vbs().empty()) {
        resolve(first, count, response.vbs());
    } else if (status == SNMP_ERROR_TOO_BIG && m_road.halveRepetitions(repetitions)) {
        askAgain(first, count, true);
    } else {
        // An agent whose GETBULK fails is read with GETNEXT from here on.
        if (status != SNMP_ERROR_TOO_BIG)
            m_road.refuseBulk();
        askAgain(first, count, false);
    }
    deliver();
    pump();
}

void NextReader::askAgain(size_t first, size_t count, bool bulk)
{
    bulk = bulk && m_road.bulkFor(m_requests.target());
    const size_t most = bulk ? size_t(m_road.maxRepetitions()) : 1;
    // The starts are split by the current maxRepetitions: first 4, count 7 and most 3 send runs
    // from 4 (3), 7 (3) and 10 (1).
    for (size_t at = first; at < first + count; at += most)
        send(at, std::min(most, first + count - at), bulk, SnmpPriority::Pipelined);
}

void NextReader::resolve(size_t first, size_t count, const std::vector<Vb> &vbs)
{
    size_t m = 0;
    for (size_t i = first; i < first + count; ++i) {
        // The first binding after this start; the bindings rise, so the
        // search goes on from where the last start's ended.
        while (m < vbs.size() && !vbs[m].isException() && !(m_starts[i] < vbs[m].oid()))
            ++m;
        if (m == vbs.size()) {
            // The GETBULK ended before this start: ask again from here.
            askAgain(i, first + count - i, true);
            return;
        }
        Slot slot;
        if (vbs[m].isException())
            slot.status = SNMP_ERROR_NO_SUCH_NAME; // as a GETNEXT at the end of the view
        else
            slot.vb = vbs[m];
        m_slots[i] = std::move(slot);
    }
}

void NextReader::deliver()
{
    // A slot still empty stops delivery, so answers that arrive early wait for the ones before
    // them.
    while (!m_done && m_delivered < m_slots.size() && m_slots[m_delivered]) {
        Slot slot = std::move(*m_slots[m_delivered]);
        m_slots[m_delivered].reset();
        // The reading ends at the first failed slot, and no later answer is handed over.
        if (slot.status != SNMP_CLASS_SUCCESS) {
            m_done = true;
            m_status = slot.status;
            return;
        }
        const size_t index = m_delivered++;
        // An Answer that returns false ends the reading with status 0.
        if (!m_answer(index, slot.vb)) {
            m_done = true;
            return;
        }
    }
    if (m_closed && m_delivered == m_starts.size())
        m_done = true;
}
