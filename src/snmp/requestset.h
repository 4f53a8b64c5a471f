#pragma once

#include "snmp/ctarget.h"
#include "snmp/pdu.h"
#include "snmp/snmpengine.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

class Snmp;

// The requests one worker has under way at the same time, on its own
// session and target. They are sent without waiting; the worker then runs
// the handler of each outcome on its own thread, in the order the outcomes
// arrive. Destroying the set drops its requests not yet sent; answers of
// those already sent are dropped when they come.
class RequestSet final
{
public:
    using Done = std::function<void(int status, Pdu &&response)>;

    RequestSet(Snmp &snmp, const CTarget &target);
    ~RequestSet();
    RequestSet(const RequestSet &) = delete;
    RequestSet &operator=(const RequestSet &) = delete;

    const CTarget &target() const { return m_target; }

    void send(SnmpRequestType type, const Pdu &pdu, SnmpPriority priority, Done done);

    // Waits for the next outcome and runs its handler here. False at once
    // when no request is under way.
    bool runNext();
    size_t outstanding() const { return m_done.size(); }

private:
    struct Outcome
    {
        uint64_t request = 0;
        int status = 0;
        Pdu response;
    };
    // Shared with the handlers on the I/O thread, which may outlive the set.
    struct Inbox
    {
        std::mutex mutex;
        std::condition_variable arrived;
        std::deque<Outcome> outcomes;
    };

    int m_channel;
    CTarget m_target;
    std::shared_ptr<Inbox> m_inbox = std::make_shared<Inbox>();
    std::unordered_map<uint64_t, Done> m_done;
    std::unordered_map<uint64_t, SnmpRequestId> m_engineIds;
    uint64_t m_next = 1;
};
