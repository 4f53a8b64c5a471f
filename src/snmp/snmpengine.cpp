/*
 * Runs every call into the SNMP library on one I/O thread. Workers post Commands under m_mutex and
 * wake the thread through the pipe; run() swaps the queue out, files each send under its agent,
 * sends what the per-agent bounds allow, then waits in select() on the library sockets, the pipe
 * and the nearest deadline. Each sent request is kept in m_pending under its id, which travels to
 * the library as the callback's magic value. callback() resolves the entry, lowers the agent's
 * in-flight counts through ended() and runs the handler. A channel's library session is replaced
 * when its key changes; the old one is retired and closed only once m_pendingBySession shows none
 * of its requests outstanding.
 */
#include "snmp/snmpengine.h"

#include "platform/wakeuppipe.h"
#include "snmp/snmpstatus.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

#include <algorithm>
#include <future>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

SnmpEngine &SnmpEngine::object()
{
    // Allocated once and never deleted, so the I/O thread and late workers can still reach it
    // during exit; static local initialisation makes the first call thread-safe.
    static SnmpEngine *engine = new SnmpEngine;
    return *engine;
}

SnmpEngine &SnmpEngine::instance()
{
    SnmpEngine &engine = object();
    // The acquire load pairs with the release store in start() and stop(); start() checks again
    // under the life mutex, so two first callers start the engine once.
    if (!engine.m_started.load(std::memory_order_acquire))
        start();
    return engine;
}

SnmpEngine::SnmpEngine() : m_wake(new WakeupPipe)
{
}

void SnmpEngine::start()
{
    SnmpEngine &engine = object();
    std::lock_guard life(engine.m_lifeMutex);
    if (engine.m_started.load(std::memory_order_relaxed))
        return;
    engine.initLibrary();
    // Capturing by reference holds because the engine is never destroyed.
    engine.m_thread = std::thread([&engine] { engine.run(); });
    // An engine started on first use is stopped with the application.
    if (QCoreApplication::instance())
        qAddPostRoutine(&SnmpEngine::stop);
    // Published last, so callers of instance() skip start() only once the thread exists.
    engine.m_started.store(true, std::memory_order_release);
}

void SnmpEngine::stop()
{
    SnmpEngine &engine = object();
    std::lock_guard life(engine.m_lifeMutex);
    // An engine stopped before it ran never starts afterwards.
    engine.m_started.store(true, std::memory_order_release);
    // Nothing to stop when start() never ran or a previous stop() already joined the thread.
    if (!engine.m_thread.joinable())
        return;
    {
        // Set under m_mutex, which run() holds when it checks the flag before taking the queue.
        std::lock_guard lock(engine.m_mutex);
        engine.m_stopping = true;
    }
    // Breaks a select() that is blocked without time-out, so run() reaches the check at once.
    engine.m_wake->wake();
    engine.m_thread.join();
}

// Runs on the thread that starts the engine, before the I/O thread exists.
void SnmpEngine::initLibrary()
{
    // No MIB files: objects are always named by number, and loading MIBs
    // costs start-up time and prints warnings for missing modules.
    qputenv("MIBS", QByteArray());
    qputenv("MIBDIRS", QByteArray());
    // The library reads no configuration files, keeps no persistent state and loads no host files.
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_LOAD_HOST_FILES, 1);
    // Disabled both before and after init_snmp, so neither its start-up nor later library calls
    // write log output.
    snmp_disable_log();
    init_snmp("tnm");
    snmp_disable_log();
}

int SnmpEngine::openChannel()
{
    std::lock_guard lock(m_mutex);
    // Numbers start at 1 and only rise, so 0 can mean no channel; no library session exists until
    // the channel's first request is sent.
    return m_nextChannel++;
}

void SnmpEngine::closeChannel(int channel)
{
    Command command;
    command.kind = Command::Close;
    command.channel = channel;
    // Queued like a request, so the close runs on the I/O thread after every command posted before
    // it.
    post(std::move(command));
}

SnmpRequestId SnmpEngine::submit(int channel, const CTarget &target, SnmpRequestType type,
                                 const Pdu &pdu, Handler handler, SnmpPriority priority)
{
    Command command;
    command.channel = channel;
    command.target = target;
    command.type = type;
    command.priority = priority;
    command.pdu = pdu;
    command.handler = std::move(handler);
    {
        std::lock_guard lock(m_mutex);
        // Taken under m_mutex so ids are unique across worker threads and can be given to cancel()
        // before the I/O thread has seen the command.
        command.id = m_nextRequest++;
    }
    // Read before the move, since post() takes the command.
    const SnmpRequestId id = command.id;
    post(std::move(command));
    return id;
}

void SnmpEngine::cancel(std::vector<SnmpRequestId> ids)
{
    // Nothing to post, and the I/O thread is not woken.
    if (ids.empty())
        return;
    Command command;
    command.kind = Command::Cancel;
    command.cancelled = std::move(ids);
    post(std::move(command));
}

int SnmpEngine::request(int channel, const CTarget &target, SnmpRequestType type, Pdu &pdu)
{
    std::promise<std::pair<int, Pdu>> answer;
    auto outcome = answer.get_future();
    // The handler holds a reference to the promise on this frame; that holds because get() below
    // does not return until the handler has set the value. Chained priority puts the request ahead
    // of pipelined ones to the same agent.
    submit(channel, target, type, pdu,
           [&answer](int status, Pdu &&response) { answer.set_value({status, std::move(response)}); },
           SnmpPriority::Chained);
    auto [status, response] = outcome.get();
    if (status == SNMP_CLASS_SUCCESS)
        pdu = std::move(response);
    return status;
}

long SnmpEngine::requestsSent() const
{
    return m_sent;
}

void SnmpEngine::post(Command command)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(command));
    }
    // Signalled after the lock is released; several posts between turns are all taken by one swap
    // in run().
    m_wake->wake();
}

void SnmpEngine::run()
{
    for (;;) {
        std::deque<Command> commands;
        {
            std::lock_guard lock(m_mutex);
            // Commands still queued stay unanswered (see stop()).
            if (m_stopping)
                return;
            // Swapped out so the commands are handled, and their handlers run, without m_mutex
            // held, while workers keep posting.
            commands.swap(m_queue);
        }
        for (Command &command : commands)
            handle(command);
        const Clock::time_point due = dispatchAll();

        int fdCount = 0;
        int block = 1;
        fd_set fds;
        FD_ZERO(&fds);
        timeval timeout{};
        // The library adds its sockets to fds and, when one of its requests has a retry or
        // time-out due, clears block and sets timeout to that delay.
        snmp_select_info(&fdCount, &fds, &timeout, &block);
        if (due != Clock::time_point::max()) {
            // A pipelined request waits for a chain to go quiet.
            const auto wait = std::max<Clock::duration>(due - Clock::now(), Clock::duration::zero());
            // The cast truncates, so 1 µs is added to wake at or after the due time: 7.3 ms left
            // gives 7301 µs, or {0, 7301}.
            const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(wait).count() + 1;
            const timeval chainWait{time_t(micros / 1000000), suseconds_t(micros % 1000000)};
            // The chain wait is used when the library has no timer, or when its timer is later.
            if (block || timercmp(&chainWait, &timeout, <))
                timeout = chainWait;
            block = 0;
        }
        FD_SET(m_wake->readFd(), &fds);
        // select() needs the highest descriptor plus one, and the pipe may be above every library
        // socket.
        fdCount = std::max(fdCount, m_wake->readFd() + 1);
        // With no timeout the call blocks until a library socket or the pipe is readable.
        const int ready = select(fdCount, &fds, nullptr, nullptr, block ? nullptr : &timeout);
        if (ready > 0) {
            if (FD_ISSET(m_wake->readFd(), &fds))
                m_wake->drain();
            snmp_read(&fds);
        }
        // Retries and time-outs are due even while other sessions keep the
        // sockets busy, so they are checked on every turn.
        snmp_timeout();
        // Runs after reads and time-outs, so a retired session whose last request just ended
        // closes on the same turn.
        closeRetired();
    }
}

void SnmpEngine::handle(Command &command)
{
    switch (command.kind) {
    case Command::Send:
        // The only kind of command that is queued; the other two act at once.
        enqueue(command);
        return;
    case Command::Cancel: {
        const std::vector<SnmpRequestId> &ids = command.cancelled;
        dropWaiting([&ids](const Command &waiting) {
            return std::find(ids.begin(), ids.end(), waiting.id) != ids.end();
        });
        return;
    }
    case Command::Close:
        break;
    }
    const int channel = command.channel;
    // Requests of the channel not yet sent end with SNMP_CLASS_SESSION_DESTROYED. A session the
    // channel retired earlier is not in the channel any more and still closes through
    // closeRetired().
    dropWaiting([channel](const Command &waiting) { return waiting.channel == channel; });
    auto it = m_channels.find(channel);
    if (it == m_channels.end())
        return;
    // Nobody waits for the channel's answers any more: requests still under
    // way (sent ahead and not needed) end now instead of being sent again
    // to the agent by the retries.
    if (it->second.session)
        closeNow(it->second.session);
    m_channels.erase(it);
}

void SnmpEngine::enqueue(Command &command)
{
    // Answered at once and never queued, so the request takes no place in any agent's bounds.
    if (!command.target.valid()) {
        command.handler(SNMP_CLASS_INVALID_ADDRESS, Pdu());
        return;
    }
    // Created on first use; channels that share a peer name share one agent and so one set of
    // bounds.
    Agent &agent = m_agents[command.target.get_address().peerName()];
    auto &queue = command.priority == SnmpPriority::Chained ? agent.chained : agent.pipelined;
    queue.push_back(std::move(command));
}

void SnmpEngine::dropWaiting(const std::function<bool(const Command &)> &which)
{
    // Handlers are collected and run only after the walk, so none runs while a queue is being
    // erased from. Requests already sent are not touched here.
    std::vector<Handler> dropped;
    for (auto &[key, agent] : m_agents) {
        for (auto *queue : {&agent.chained, &agent.pipelined}) {
            for (auto it = queue->begin(); it != queue->end();) {
                if (!which(*it)) {
                    ++it;
                    continue;
                }
                dropped.push_back(std::move(it->handler));
                it = queue->erase(it);
            }
        }
    }
    for (Handler &handler : dropped)
        handler(SNMP_CLASS_SESSION_DESTROYED, Pdu());
}

void SnmpEngine::dispatch(const std::string &agentKey, Agent &agent, Clock::time_point now)
{
    // Loops until the bound is reached or nothing may go. Chained requests go whenever fewer than
    // 16 are in flight. Pipelined ones go only when no chained request waits, and during a chain
    // they stop at 4 of their own in flight: with 1 chained and 4 pipelined in flight, a fifth
    // pipelined request waits although 11 places are free.
    for (;;) {
        const int inFlight = agent.chainedInFlight + agent.pipelinedInFlight;
        if (inFlight >= MaxInFlightPerAgent)
            return;
        std::deque<Command> *queue = nullptr;
        if (!agent.chained.empty()) {
            queue = &agent.chained;
        } else if (!agent.pipelined.empty()) {
            // A chain still counts as running for ChainQuiet after its last request ended, since
            // its next step may follow that answer.
            const bool chainRunning = agent.chainedInFlight > 0 || now < agent.chainQuietAt;
            if (chainRunning && agent.pipelinedInFlight >= PipelinedWhileChained)
                return;
            queue = &agent.pipelined;
        } else {
            return;
        }
        Command command = std::move(queue->front());
        queue->pop_front();
        // A failed send is answered inside send() and raises no count, so the loop goes on with
        // the next command.
        send(command, agentKey);
    }
}

SnmpEngine::Clock::time_point SnmpEngine::dispatchAll()
{
    const Clock::time_point now = Clock::now();
    Clock::time_point due = Clock::time_point::max();
    for (auto it = m_agents.begin(); it != m_agents.end();) {
        Agent &agent = it->second;
        dispatch(it->first, agent, now);
        // Only this case waits for the clock alone; while a chained request is in flight, its end
        // stamps a new quiet time through ended().
        if (!agent.pipelined.empty() && agent.chainedInFlight == 0 && agent.chainQuietAt > now)
            due = std::min(due, agent.chainQuietAt);
        // Agents with nothing waiting or under way are forgotten.
        const bool idle = agent.chained.empty() && agent.pipelined.empty() && agent.chainedInFlight == 0
            && agent.pipelinedInFlight == 0 && agent.chainQuietAt <= now;
        // An agent is erased only with no request in flight, so ended() finds it for every request
        // still outstanding.
        it = idle ? m_agents.erase(it) : std::next(it);
    }
    return due;
}

static int libraryVersion(snmp_version version)
{
    // Every version other than v2c is sent as SNMPv1.
    return version == version2c ? SNMP_VERSION_2c : SNMP_VERSION_1;
}

void *SnmpEngine::sessionFor(Channel &channel, const CTarget &target, SnmpRequestType type,
                              int &status)
{
    // A SET uses the write community and other requests the read community, so alternating them
    // with different communities opens a new session on each change.
    SessionKey key{target.get_address().peerName(), libraryVersion(target.get_version()),
                   type == SnmpRequestType::Set ? target.get_writecommunity()
                                                : target.get_readcommunity(),
                   target.get_retry(), target.get_timeout()};
    if (channel.session && channel.key == key)
        return channel.session;
    if (channel.session) {
        // Retired, not closed: its sent requests may still be outstanding.
        retire(channel.session);
        channel.session = nullptr;
    }
    netsnmp_session settings;
    snmp_sess_init(&settings);
    settings.peername = const_cast<char *>(key.peer.c_str());
    settings.version = key.version;
    settings.community = reinterpret_cast<u_char *>(const_cast<char *>(key.community.data()));
    settings.community_len = key.community.size();
    settings.retries = key.retries;
    // The target counts in hundredths of a second and the library in microseconds: 150 becomes
    // 1,500,000, or 1.5 s.
    settings.timeout = long(key.timeout) * 10000L;
    netsnmp_session *session = snmp_open(&settings);
    if (!session) {
        // The channel keeps no session, so the next request tries to open one again.
        status = SNMP_CLASS_TL_FAILED;
        return nullptr;
    }
    channel.session = session;
    channel.key = std::move(key);
    return session;
}

// Marks a library session for closing; closeRetired() closes it once no
// request of it is outstanding. Sessions are never closed from inside the
// library's own read loop.
void SnmpEngine::retire(void *session)
{
    m_retired[session] = true;
}

void SnmpEngine::closeNow(void *session)
{
    snmp_close(static_cast<netsnmp_session *>(session));
    // The count is dropped here because this session closes now and no longer waits in m_retired.
    m_pendingBySession.erase(session);
    // The library reports the requests of a closed session through the
    // callback; any it did not report end here, so that the agent's count
    // of requests in flight stays right.
    std::vector<SnmpRequestId> orphans;
    for (const auto &[id, pending] : m_pending) {
        if (pending.session == session)
            orphans.push_back(id);
    }
    for (SnmpRequestId id : orphans) {
        auto it = m_pending.find(id);
        // Taken out of m_pending before the handler runs, so any later report of the same id finds
        // nothing in callback().
        Pending pending = std::move(it->second);
        m_pending.erase(it);
        ended(pending);
        pending.handler(SNMP_CLASS_SESSION_DESTROYED, Pdu());
    }
}

void SnmpEngine::ended(const Pending &pending)
{
    const auto agent = m_agents.find(pending.agent);
    if (agent == m_agents.end())
        return;
    if (pending.priority == SnmpPriority::Chained) {
        --agent->second.chainedInFlight;
        // The end of a chained request starts the quiet time during which pipelined requests stay
        // limited.
        agent->second.chainQuietAt = Clock::now() + ChainQuiet;
    } else {
        --agent->second.pipelinedInFlight;
    }
}

void SnmpEngine::closeRetired()
{
    for (auto it = m_retired.begin(); it != m_retired.end();) {
        auto pending = m_pendingBySession.find(it->first);
        // A retired session waits while its count is above zero; with no entry at all it never had
        // a request sent and closes at once.
        if (pending != m_pendingBySession.end() && pending->second > 0) {
            ++it;
            continue;
        }
        if (pending != m_pendingBySession.end())
            m_pendingBySession.erase(pending);
        snmp_close(static_cast<netsnmp_session *>(it->first));
        it = m_retired.erase(it);
    }
}

static int pduTypeOf(SnmpRequestType type)
{
    switch (type) {
    case SnmpRequestType::Get:
        return SNMP_MSG_GET;
    case SnmpRequestType::GetNext:
        return SNMP_MSG_GETNEXT;
    case SnmpRequestType::Set:
        return SNMP_MSG_SET;
    case SnmpRequestType::GetBulk:
        return SNMP_MSG_GETBULK;
    }
    // Reached only for a value outside the enumerators.
    return SNMP_MSG_GET;
}

static bool addBinding(netsnmp_pdu *pdu, const Vb &vb, SnmpRequestType type)
{
    std::vector<oid> name(vb.oid().ids().begin(), vb.oid().ids().end());
    // Requests other than SET carry only names, each with a null value.
    if (type != SnmpRequestType::Set)
        return snmp_add_null_var(pdu, name.data(), name.size()) != nullptr;
    switch (vb.get_syntax()) {
    case SnmpSyntax::Integer: {
        long value = long(vb.number());
        return snmp_pdu_add_variable(pdu, name.data(), name.size(), ASN_INTEGER, &value, sizeof value);
    }
    case SnmpSyntax::Counter32:
    case SnmpSyntax::Gauge32:
    case SnmpSyntax::TimeTicks: {
        u_long value = u_long(vb.number());
        // The syntax value itself is passed as the ASN type, and bindingOf() converts back the
        // same way.
        return snmp_pdu_add_variable(pdu, name.data(), name.size(), u_char(vb.get_syntax()), &value,
                                     sizeof value);
    }
    case SnmpSyntax::OctetString:
    case SnmpSyntax::IpAddress:
    case SnmpSyntax::Opaque:
        return snmp_pdu_add_variable(pdu, name.data(), name.size(), u_char(vb.get_syntax()),
                                     vb.octets().data(), vb.octets().size());
    case SnmpSyntax::ObjectId: {
        std::vector<oid> value(vb.oidValue().ids().begin(), vb.oidValue().ids().end());
        // The library takes the length in bytes, not in sub-identifiers.
        return snmp_pdu_add_variable(pdu, name.data(), name.size(), ASN_OBJECT_ID, value.data(),
                                     value.size() * sizeof(oid));
    }
    default:
        // Syntaxes without a case here, Counter64 among them, are sent with a null value.
        return snmp_add_null_var(pdu, name.data(), name.size()) != nullptr;
    }
}

static Vb bindingOf(const netsnmp_variable_list *var)
{
    Vb vb(Oid(std::vector<uint32_t>(var->name, var->name + var->name_length)));
    switch (var->type) {
    case ASN_INTEGER:
        // Cast to 32 bits, since an SNMP INTEGER is a signed 32-bit value.
        vb.set_value(SnmpInt32(int32_t(*var->val.integer)));
        break;
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
        vb.set_value(SnmpSyntax(var->type), uint64_t(uint32_t(*var->val.integer)));
        break;
    case ASN_COUNTER64:
        vb.set_value(SnmpSyntax::Counter64,
                     (uint64_t(var->val.counter64->high) << 32) | uint32_t(var->val.counter64->low));
        break;
    case ASN_OCTET_STR:
    case ASN_IPADDRESS:
    case ASN_OPAQUE:
        vb.set_value(SnmpSyntax(var->type),
                     std::string(reinterpret_cast<const char *>(var->val.string), var->val_len));
        break;
    case ASN_OBJECT_ID:
        // val_len counts bytes, so it is divided by the size of one sub-identifier.
        vb.set_value(Oid(std::vector<uint32_t>(var->val.objid, var->val.objid + var->val_len / sizeof(oid))));
        break;
    case SNMP_NOSUCHOBJECT:
    case SNMP_NOSUCHINSTANCE:
    case SNMP_ENDOFMIBVIEW:
        // The exception type is kept, with value 0, so that callback() can see it through
        // isException().
        vb.set_value(SnmpSyntax(var->type), uint64_t(0));
        break;
    default:
        vb.set_null();
        break;
    }
    return vb;
}

bool SnmpEngine::send(Command &command, const std::string &agentKey)
{
    int status = SNMP_CLASS_SUCCESS;
    // Created on the channel's first send, with no session yet.
    Channel &channel = m_channels[command.channel];
    void *session = sessionFor(channel, command.target, command.type, status);
    if (!session) {
        command.handler(status, Pdu());
        return false;
    }
    netsnmp_pdu *pdu = snmp_pdu_create(pduTypeOf(command.type));
    if (command.type == SnmpRequestType::GetBulk) {
        // Negative counts from the PDU are sent as 0.
        pdu->non_repeaters = std::max(command.pdu.get_non_repeaters(), 0);
        pdu->max_repetitions = std::max(command.pdu.get_max_repetitions(), 0);
    }
    for (const Vb &vb : command.pdu.vbs()) {
        // One bad binding rejects the whole request; the library PDU is freed here because it was
        // never handed over.
        if (!vb.oid().valid() || !addBinding(pdu, vb, command.type)) {
            snmp_free_pdu(pdu);
            command.handler(SNMP_CLASS_INVALID_PDU, Pdu());
            return false;
        }
    }
    // The library is handed a request number, not a pointer: it may report
    // a request more than once (again when its session closes), and only
    // the first report counts.
    const SnmpRequestId id = command.id;
    // Registered before the send. On failure the entry is taken back out, and the counts below are
    // raised only after a successful send, matching the decrements in callback() and ended().
    m_pending.emplace(id, Pending{command.channel, session, command.type, command.priority, agentKey,
                                  std::move(command.handler)});
    if (!snmp_async_send(static_cast<netsnmp_session *>(session), pdu, &SnmpEngine::callback,
                         reinterpret_cast<void *>(uintptr_t(id)))) {
        snmp_free_pdu(pdu);
        Handler handler = std::move(m_pending[id].handler);
        m_pending.erase(id);
        handler(SNMP_CLASS_TL_FAILED, Pdu());
        return false;
    }
    ++m_sent;
    ++m_pendingBySession[session];
    Agent &agent = m_agents[agentKey];
    ++(command.priority == SnmpPriority::Chained ? agent.chainedInFlight : agent.pipelinedInFlight);
    return true;
}

int SnmpEngine::callback(int operation, snmp_session *, int, snmp_pdu *pdu, void *magic)
{
    // A retry is only announced; the request stays outstanding.
    if (operation == NETSNMP_CALLBACK_OP_RESEND)
        return 1;
    SnmpEngine &engine = SnmpEngine::object();
    const auto pending = engine.m_pending.find(SnmpRequestId(reinterpret_cast<uintptr_t>(magic)));
    // An id that is no longer pending has already ended, either by an earlier report or in
    // closeNow(), and is ignored.
    if (pending == engine.m_pending.end())
        return 1;
    const bool bulk = pending->second.type == SnmpRequestType::GetBulk;
    Pdu response;
    int status = SNMP_CLASS_SUCCESS;
    if (operation == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE && pdu) {
        if (pdu->errstat != SNMP_ERR_NOERROR) {
            // An error status leaves the response empty.
            status = int(pdu->errstat);
        } else {
            for (const netsnmp_variable_list *var = pdu->variables; var; var = var->next_variable) {
                Vb vb = bindingOf(var);
                // A v2c exception value stands for what v1 reports as
                // noSuchName, so callers see the same status either way.
                if (vb.isException() && !bulk)
                    status = SNMP_ERROR_NO_SUCH_NAME;
                // Exception bindings are kept in the response even when the status becomes
                // SNMP_ERROR_NO_SUCH_NAME. request() copies the response only on success, so a
                // blocking caller then keeps its PDU unchanged.
                response += vb;
            }
        }
    } else if (operation == NETSNMP_CALLBACK_OP_TIMED_OUT) {
        status = SNMP_CLASS_TIMEOUT;
    } else if (operation == NETSNMP_CALLBACK_OP_SEND_FAILED) {
        status = SNMP_CLASS_TL_FAILED;
    } else {
        // Any other report, such as the close of the session, ends the request as destroyed.
        status = SNMP_CLASS_SESSION_DESTROYED;
    }
    void *session = pending->second.session;
    // The entry is removed and the counts are lowered before the handler runs, so the handler is
    // the last step for this id and any later report of it stops at the lookup above.
    Handler handler = std::move(pending->second.handler);
    engine.ended(pending->second);
    engine.m_pending.erase(pending);
    const auto count = engine.m_pendingBySession.find(session);
    if (count != engine.m_pendingBySession.end())
        --count->second;
    handler(status, std::move(response));
    return 1;
}
