#include "snmp/columnwalk.h"

#include "snmp/requestset.h"
#include "snmp/snmpstatus.h"
#include "snmp/snmpwalk.h"

#include <algorithm>
#include <limits>

ColumnWalk::ColumnWalk(RequestSet &requests, const Oid &start, const WalkRoad &road, Row row, bool speculate)
    : m_requests(requests), m_start(start), m_road(road), m_row(std::move(row)), m_speculate(speculate),
      m_last(start)
{
}

void ColumnWalk::begin()
{
    advance();
}

void ColumnWalk::send(const Oid &from, SnmpPriority priority, bool allowBulk)
{
    Step &step = m_steps[from];
    step = Step{};
    step.sequence = ++m_sequence;
    step.bulk = allowBulk && m_road.bulkFor(m_requests.target());
    step.repetitions = step.bulk ? m_road.maxRepetitions() : 1;
    Pdu pdu;
    preparePdu(pdu, from);
    if (step.bulk) {
        pdu.set_non_repeaters(0);
        pdu.set_max_repetitions(step.repetitions);
    }
    const uint64_t sequence = step.sequence;
    m_requests.send(step.bulk ? SnmpRequestType::GetBulk : SnmpRequestType::GetNext, pdu, priority,
                    [this, from, sequence](int status, Pdu &&response) {
                        onAnswer(from, sequence, status, std::move(response));
                    });
}

void ColumnWalk::onAnswer(const Oid &from, uint64_t sequence, int status, Pdu &&response)
{
    if (m_done)
        return;
    const auto it = m_steps.find(from);
    if (it == m_steps.end() || it->second.sequence != sequence)
        return;
    it->second.answered = true;
    it->second.status = status;
    it->second.response = std::move(response);
    advance();
}

void ColumnWalk::advance()
{
    while (!m_done) {
        const auto head = m_steps.find(m_last);
        if (head == m_steps.end()) {
            // Nothing asked from here yet: this step is a chain step.
            send(m_last, SnmpPriority::Chained);
            break;
        }
        if (!head->second.answered)
            break;
        Step step = std::move(head->second);
        m_steps.erase(head);
        const Oid from = m_last;
        consume(from, step);
    }
    if (m_done)
        return;
    // Requests from starts the chain has passed can never be used.
    m_steps.erase(m_steps.begin(), m_steps.lower_bound(m_last));
    speculate();
}

void ColumnWalk::consume(const Oid &from, Step &step)
{
    const std::vector<Vb> &vbs = step.response.vbs();
    if (step.bulk && (step.status != SNMP_CLASS_SUCCESS || vbs.empty())) {
        if (step.status == SNMP_ERROR_TOO_BIG && m_road.halveRepetitions(step.repetitions)) {
            send(from, SnmpPriority::Chained);
            return;
        }
        // An agent whose GETBULK fails is read with GETNEXT from here on.
        if (step.status != SNMP_ERROR_TOO_BIG)
            m_road.refuseBulk();
        send(from, SnmpPriority::Chained, false);
        return;
    }
    if (step.status != SNMP_CLASS_SUCCESS) {
        finish(step.status);
        return;
    }
    if (vbs.empty()) {
        // No binding at all leaves the subtree, as an empty OID would.
        finish(SNMP_CLASS_SUCCESS);
        return;
    }
    for (const Vb &vb : vbs) {
        // The end of the agent's view inside a GETBULK answer: a GETNEXT
        // from here would have failed with noSuchName.
        if (vb.isException()) {
            finish(SNMP_ERROR_NO_SUCH_NAME);
            return;
        }
        if (vb.oid().nCompare(m_start.len(), m_start) != 0 || !vb.oid().isBelow(m_start)
            || !(m_last < vb.oid())) {
            finish(SNMP_CLASS_SUCCESS);
            return;
        }
        m_last = vb.oid();
        ++m_rows;
        if (!m_row(vb)) {
            finish(SNMP_CLASS_SUCCESS);
            return;
        }
    }
    learnStep(from, step);
}

void ColumnWalk::learnStep(const Oid &from, const Step &step)
{
    const std::optional<int64_t> first = indexOf(from);
    const std::optional<int64_t> last = indexOf(m_last);
    if (!first || !last || *last <= *first)
        return;
    const int64_t span = *last - *first;
    // Until a step has shown its span, the rows are taken as adjacent.
    const int64_t expected = m_span.value_or(step.repetitions);
    m_trust = span == expected ? std::min(m_trust + 1, MaxAhead) : 0;
    m_span = span;
}

void ColumnWalk::speculate()
{
    if (!m_speculate || m_trust == 0)
        return;
    const std::optional<int64_t> last = indexOf(m_last);
    if (!last)
        return;
    const bool bulk = m_road.bulkFor(m_requests.target());
    const int64_t perRequest = bulk ? m_road.maxRepetitions() : 1;
    // Before any step has shown its span, the rows are taken as adjacent.
    const int64_t span = m_span.value_or(perRequest);
    const int64_t rowsPerAhead = bulk ? BulkRowsPerAhead * perRequest : RowsPerAhead;
    const int64_t byRows = std::max<int64_t>(1, int64_t(m_rows) / rowsPerAhead);
    const int64_t ahead = std::min<int64_t>({bulk ? MaxBulkAhead : MaxAhead, m_trust, byRows});
    for (int64_t j = 1; j <= ahead && int64_t(m_steps.size()) <= ahead; ++j) {
        const int64_t next = *last + j * span;
        if (next > int64_t(std::numeric_limits<uint32_t>::max()))
            break;
        std::vector<uint32_t> ids = m_start.ids();
        ids.push_back(uint32_t(next));
        Oid from(std::move(ids));
        // A guess is a step of the chain too: it goes before requests
        // whose starts were known in advance.
        if (!m_steps.count(from))
            send(from, SnmpPriority::Chained);
    }
}

void ColumnWalk::finish(int status)
{
    m_done = true;
    m_status = status;
    m_steps.clear();
}

std::optional<int64_t> ColumnWalk::indexOf(const Oid &oid) const
{
    if (oid.len() != m_start.len() + 1 || !oid.isBelow(m_start))
        return std::nullopt;
    return int64_t(oid.last());
}
