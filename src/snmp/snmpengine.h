#pragma once

#include "snmp/ctarget.h"
#include "snmp/pdu.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class WakeupPipe;

// Request types, as the SNMP library numbers them. A GETBULK takes its
// non-repeaters and max-repetitions from the PDU.
enum class SnmpRequestType { Get, GetNext, Set, GetBulk };

// Which requests to an agent go first. A chained request is one its sender
// waits for before it can send the next (a blocking request, the next step
// of a walk whose start is the previous answer); a pipelined one was sent
// ahead with others whose starts were known in advance.
enum class SnmpPriority { Chained, Pipelined };

using SnmpRequestId = uint64_t;

// Owns every call into the SNMP library. The library keeps global state and
// is not built thread-safe, so one I/O thread of ours opens the sessions,
// sends the requests, waits for the answers and runs their handlers; the
// workers only queue requests and wait for their own answer.
//
// A channel is one worker's session. Its library session is opened on the
// first request and opened again when the target's address, version,
// community, retries or time-out change.
//
// Requests to one agent (address and port) are bounded: at most
// MaxInFlightPerAgent are sent and unanswered at once, whatever channels
// they come from; the others wait here, chained requests before pipelined
// ones. While a chained request of the agent is under way (and for
// ChainQuiet after it), pipelined requests hold at most
// PipelinedWhileChained of those places, so that a chain step does not
// wait at the agent behind a long queue of requests sent ahead.
class SnmpEngine final
{
public:
    // Handler of an answer, run on the I/O thread: the status and, on
    // success, the response bindings.
    using Handler = std::function<void(int status, Pdu &&response)>;

    static constexpr int MaxInFlightPerAgent = 16;
    static constexpr int PipelinedWhileChained = 4;
    static constexpr std::chrono::milliseconds ChainQuiet{20};

    // Starts the engine: initialises the library on the calling thread and
    // starts the I/O thread. The library sets environment variables while
    // it starts, so programs call this on the main thread before any other
    // thread exists (see Scope). Does nothing once started or stopped.
    static void start();

    // Stops the I/O thread and waits for it, so that nothing runs inside the
    // library while the process ends (its exit-time clean-up would race with
    // it). Requests still waiting, or made afterwards, are never answered:
    // workers left running at exit stay parked instead of running on into
    // the clean-up. Does nothing when not running.
    static void stop();

    // Runs the engine for the lifetime of a scope: start() on construction,
    // stop() on destruction. Each program creates one at the top of main().
    class Scope final
    {
    public:
        Scope() { start(); }
        ~Scope() { stop(); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };

    // The process-wide engine. It is never destroyed: workers that outlive
    // the main window may still be waiting on it. Started here on first use
    // when the program did not start it (test programs); it is then stopped
    // when the application object is destroyed.
    static SnmpEngine &instance();

    int openChannel();
    void closeChannel(int channel);

    // Queues a request; handler runs on the I/O thread once it is answered,
    // timed out, failed or cancelled. In a GETNEXT or GET answer an
    // exception value (noSuchObject, noSuchInstance, endOfMibView) is
    // reported as the status noSuchName, the way an SNMPv1 agent answers;
    // a GETBULK answer keeps its exception values as bindings, since the
    // end of the view normally ends its repetitions.
    SnmpRequestId submit(int channel, const CTarget &target, SnmpRequestType type, const Pdu &pdu,
                         Handler handler, SnmpPriority priority = SnmpPriority::Pipelined);

    // Drops requests that are still waiting to be sent; their handlers run
    // with SNMP_CLASS_SESSION_DESTROYED. Requests already sent are left to
    // end on their own.
    void cancel(std::vector<SnmpRequestId> ids);

    // Sends a chained request and waits for its outcome. On success pdu
    // receives the response bindings; on failure pdu is left as it was.
    int request(int channel, const CTarget &target, SnmpRequestType type, Pdu &pdu);

    // Number of requests sent to the network since start (for tests).
    long requestsSent() const;

private:
    SnmpEngine();
    ~SnmpEngine() = delete;
    static SnmpEngine &object();

    using Clock = std::chrono::steady_clock;
    struct Command
    {
        enum Kind { Send, Close, Cancel } kind = Send;
        int channel = 0;
        SnmpRequestId id = 0;
        CTarget target;
        SnmpRequestType type = SnmpRequestType::Get;
        SnmpPriority priority = SnmpPriority::Pipelined;
        Pdu pdu;
        Handler handler;
        std::vector<SnmpRequestId> cancelled;
    };
    // The requests of one agent: those waiting to be sent and the count of
    // those sent and not yet ended.
    struct Agent
    {
        std::deque<Command> chained;
        std::deque<Command> pipelined;
        int chainedInFlight = 0;
        int pipelinedInFlight = 0;
        Clock::time_point chainQuietAt{};
    };
    struct SessionKey
    {
        std::string peer;
        int version = 0;
        std::string community;
        int retries = 0;
        unsigned long timeout = 0;
        friend bool operator==(const SessionKey &, const SessionKey &) = default;
    };
    struct Channel
    {
        void *session = nullptr;
        SessionKey key;
        bool closing = false;
    };
    struct Pending
    {
        int channel = 0;
        void *session = nullptr;
        SnmpRequestType type = SnmpRequestType::Get;
        SnmpPriority priority = SnmpPriority::Pipelined;
        std::string agent;
        Handler handler;
    };

    void post(Command command);
    void run();
    void initLibrary();
    void handle(Command &command);
    void enqueue(Command &command);
    void dropWaiting(const std::function<bool(const Command &)> &which);
    void dispatch(const std::string &agentKey, Agent &agent, Clock::time_point now);
    // Sends what the bounds allow; the time at which a waiting pipelined
    // request may go next, or max() when none waits for the clock.
    Clock::time_point dispatchAll();
    bool send(Command &command, const std::string &agentKey);
    void *sessionFor(Channel &channel, const CTarget &target, SnmpRequestType type, int &status);
    void retire(void *session);
    void closeRetired();
    // Closes a session at once; its requests under way end as destroyed.
    void closeNow(void *session);
    // Counts a request that has ended out of its agent's requests in flight.
    void ended(const Pending &pending);
    static int callback(int operation, struct snmp_session *session, int reqid,
                        struct snmp_pdu *pdu, void *magic);

    // Start and stop, in that order only.
    std::mutex m_lifeMutex;
    std::atomic<bool> m_started{false};
    std::thread m_thread;

    std::mutex m_mutex;
    std::deque<Command> m_queue;
    bool m_stopping = false;
    int m_nextChannel = 1;
    SnmpRequestId m_nextRequest = 1;
    WakeupPipe *m_wake = nullptr;

    // I/O thread only.
    std::unordered_map<int, Channel> m_channels;
    std::map<void *, int> m_pendingBySession;
    std::map<void *, bool> m_retired;
    std::unordered_map<SnmpRequestId, Pending> m_pending;
    std::map<std::string, Agent> m_agents;
    std::atomic<long> m_sent{0};
};
