/*
 * Groups SNMP requests to one target and runs their callbacks on the thread that calls runNext.
 * Engine callbacks may come from another thread. They only queue outcomes in the shared inbox
 * under its mutex and wake the waiter. runNext takes one outcome and runs its callback. The inbox
 * is held by shared pointer, so a late engine callback still has a live queue to write to.
 */
#include "snmp/requestset.h"

#include "snmp/snmp.h"

RequestSet::RequestSet(Snmp &snmp, const CTarget &target) : m_channel(snmp.channel()), m_target(target)
{
}

RequestSet::~RequestSet()
{
    std::vector<SnmpRequestId> ids;
    ids.reserve(m_engineIds.size());
    for (const auto &[request, id] : m_engineIds)
        ids.push_back(id);
    // Only requests whose outcome runNext has not yet taken are still listed here, and they are
    // cancelled.
    SnmpEngine::instance().cancel(std::move(ids));
}

void RequestSet::send(SnmpRequestType type, const Pdu &pdu, SnmpPriority priority, Done done)
{
    const uint64_t request = m_next++;
    m_done.emplace(request, std::move(done));
    if (!m_channel) {
        // A session that never opened: the request fails like a send would.
        std::lock_guard lock(m_inbox->mutex);
        // The outcome is queued without a wake-up; runNext's wait predicate finds it at once.
        m_inbox->outcomes.push_back({request, SNMP_CLASS_RESOURCE_UNAVAIL, Pdu()});
        return;
    }
    std::shared_ptr<Inbox> inbox = m_inbox;
    m_engineIds[request] = SnmpEngine::instance().submit(
        m_channel, m_target, type, pdu,
        [inbox, request](int status, Pdu &&response) {
            {
                std::lock_guard lock(inbox->mutex);
                inbox->outcomes.push_back({request, status, std::move(response)});
            }
            inbox->arrived.notify_one();
        },
        priority);
}

bool RequestSet::runNext()
{
    // With no callback pending, runNext returns false instead of waiting for an outcome that will
    // not come.
    if (m_done.empty())
        return false;
    Outcome outcome;
    {
        std::unique_lock lock(m_inbox->mutex);
        m_inbox->arrived.wait(lock, [this] { return !m_inbox->outcomes.empty(); });
        outcome = std::move(m_inbox->outcomes.front());
        m_inbox->outcomes.pop_front();
    }
    // Dropping the engine id keeps the destructor from cancelling a request that has already
    // ended.
    m_engineIds.erase(outcome.request);
    const auto it = m_done.find(outcome.request);
    if (it == m_done.end())
        return true;
    Done done = std::move(it->second);
    m_done.erase(it);
    done(outcome.status, std::move(outcome.response));
    return true;
}
