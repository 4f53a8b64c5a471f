#include "discovery/arpsweep.h"

#include "discovery/discoverycontext.h"
#include "discovery/discoveryoids.h"
#include "discovery/neighbourops.h"
#include "discovery/neighbourrules.h"
#include "discovery/neighbourstate.h"
#include "snmp/connection.h"
#include "snmp/deviceoids.h"
#include "snmp/snmpengine.h"
#include "snmp/snmpwalk.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// The answers that have arrived and wait for the handler. The I/O thread
// adds to it while the window is open; after that nothing is added and
// what waits is dropped. Shared with the requests' completions, which may
// come after the sweep has returned.
struct Responses
{
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<QString> waiting;
    bool open = true;

    void add(const QString &responder)
    {
        {
            std::lock_guard lock(mutex);
            if (!open)
                return;
            waiting.push_back(responder);
        }
        arrived.notify_one();
    }
    // The next responder to handle; false once the window has closed.
    bool next(QString &responder)
    {
        std::unique_lock lock(mutex);
        arrived.wait(lock, [this] { return !open || !waiting.empty(); });
        if (!open)
            return false;
        responder = waiting.front();
        waiting.pop_front();
        return true;
    }
    bool isOpen()
    {
        std::lock_guard lock(mutex);
        return open;
    }
    void close()
    {
        {
            std::lock_guard lock(mutex);
            open = false;
            waiting.clear();
        }
        arrived.notify_all();
    }
};

// Whether a request's outcome means the SNMP layer never sent it, in
// which case the probe tries the next community.
bool notSent(int status)
{
    return status == SNMP_CLASS_INVALID_ADDRESS || status == SNMP_CLASS_TL_FAILED
        || status == SNMP_CLASS_INVALID_PDU || status == SNMP_CLASS_RESOURCE_UNAVAIL;
}

// Sends the probe of one address with the community at index community of
// the list; an answer of any kind (an error status and an exception value
// included) puts the address among the responses, a time-out does not.
void probe(int channel, CTarget target, QStringList communities, int community,
           std::shared_ptr<Responses> responses, QString address)
{
    if (community >= communities.size())
        return;
    target.set_readcommunity(communities[community].toStdString());
    Pdu pdu;
    preparePdu(pdu, Oid(DeviceOid::SysDescr));
    SnmpEngine::instance().submit(
        channel, target, SnmpRequestType::Get, pdu,
        [=](int status, Pdu &&) mutable {
            if (status >= SNMP_CLASS_SUCCESS)
                responses->add(address);
            else if (notSent(status) && responses->isOpen())
                probe(channel, target, communities, community + 1, responses, address);
        });
}

// One response: the responder's ARP entry, located on its port.
void handle(const DiscoveryContext &context, const QString &responder)
{
    ArpCandidate candidate;
    if (!context.state().arpCandidate(responder, candidate))
        return;
    int status = SNMP_CLASS_SUCCESS;
    Snmp snmp(status);
    if (status != SNMP_CLASS_SUCCESS)
        return;
    try {
        context.locateByMac(snmp, candidate.vlan, candidate.mac, responder);
    } catch (const std::exception &) {
        // A bridge table with a value that is not a number: nothing recorded.
    }
}

} // namespace

namespace ArpSweep {

void run(const DiscoveryContext &context)
{
    const Connection &c = context.connection();
    int status = SNMP_CLASS_SUCCESS;
    Snmp snmp(status);
    if (status != SNMP_CLASS_SUCCESS)
        return;
    SnmpEngine &engine = SnmpEngine::instance();
    const int probes = engine.openChannel();

    auto responses = std::make_shared<Responses>();
    std::thread handler([&context, responses] {
        QString responder;
        while (responses->next(responder))
            handle(context, responder);
    });

    const std::vector<QString> &ipColumn = c.ifTable[IfColumn::IpAddress];
    try {
        walkSubtree(snmp, c.mgmtTarget, Oid(DiscoveryOid::IpNetToMediaPhysAddress), [&](const Vb &vb) {
            ArpCandidate candidate;
            candidate.address = NeighbourRules::addressOfRow(vb.oid());
            // The row's ifIndex is the fifth sub-identifier from the end.
            const int row = c.rowOfIfIndex(int(vb.oid()[vb.oid().len() - 5]));
            if (row >= 0)
                candidate.vlan = NeighbourOps::vlanFromPortName(c.ifTable[IfColumn::PortName][size_t(row)]);
            candidate.mac = vb.octets();
            context.state().addArpCandidate(candidate);
            // Stored first, so the handler always finds the entry of an answer.
            if (!NeighbourRules::containedInIpColumn(ipColumn, candidate.address)) {
                uint32_t ip = 0;
                if (IpAddress::parseDotted(candidate.address.toStdString(), ip)) {
                    UdpAddress address(candidate.address.toStdString());
                    address.set_port(161);
                    CTarget target;
                    target.set_address(address);
                    probe(probes, target, c.communityList, 0, responses, candidate.address);
                }
            }
            return true;
        });
    } catch (const std::exception &) {
        // The walk ends; the window and the shutdown still follow.
    }

    std::this_thread::sleep_for(std::chrono::milliseconds(context.state().timing().arpWaitMs));

    // The answer in hand is handled to its end; the others are dropped.
    responses->close();
    handler.join();
    engine.closeChannel(probes);
}

} // namespace ArpSweep
