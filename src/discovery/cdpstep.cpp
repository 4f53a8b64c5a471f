#include "discovery/cdpstep.h"

#include "discovery/discoverycontext.h"
#include "discovery/discoveryoids.h"
#include "discovery/neighbourrules.h"
#include "discovery/neighbourstate.h"
#include "snmp/connection.h"
#include "snmp/snmpwalk.h"

#include <exception>
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

// One row of the CDP cache: its index (cdpCacheIfIndex.cdpCacheDeviceIndex)
// and the interface row it describes (-1 for an ifIndex without one).
struct CdpEntry
{
    std::vector<uint32_t> index;
    int row = -1;
};

Oid columnRow(const Oid &column, const std::vector<uint32_t> &index)
{
    std::vector<uint32_t> ids = column.ids();
    ids.insert(ids.end(), index.begin(), index.end());
    return Oid(std::move(ids));
}

// One pass over a column of the cache, one GETNEXT per entry, the k-th
// answer belonging to the k-th entry: each request starts where the walk
// of the pairing pass found the entry before, so they can all be sent
// ahead. An answer that is not the entry's own row (the agent lacks that
// cell) gives an empty line, so that later lines stay with their entries.
void readColumn(Snmp &snmp, const CTarget &target, const char *columnOid, int tableColumn,
                const std::vector<CdpEntry> &entries, NeighbourState &state,
                const std::function<QString(const Vb &)> &lineOf)
{
    if (entries.empty())
        return;
    const Oid column(columnOid);
    std::vector<Oid> starts;
    starts.reserve(entries.size());
    starts.push_back(column);
    for (size_t k = 0; k + 1 < entries.size(); ++k)
        starts.push_back(columnRow(column, entries[k].index));
    std::unordered_map<int, int> lines;
    getNextEach(snmp, target, starts, 8, [&](size_t k, const Vb &vb) {
        const CdpEntry &entry = entries[k];
        if (entry.row < 0)
            return true;
        const QString line = vb.oid() == columnRow(column, entry.index) ? lineOf(vb) : QString();
        state.appendLine(entry.row, tableColumn, line, lines[entry.row]++ == 0);
        return true;
    });
}

} // namespace

namespace CdpStep {

void run(const DiscoveryContext &context)
{
    Connection &c = context.connection();
    NeighbourState &state = context.state();
    int status = SNMP_CLASS_SUCCESS;
    Snmp snmp(status);
    if (status != SNMP_CLASS_SUCCESS)
        return;
    try {
        // Pairing: each entry's interface row, from the cdpCacheIfIndex part
        // of its index. A described interface is claimed; a second
        // neighbour on it is written all the same.
        const Oid addressColumn(DiscoveryOid::CdpCacheAddress);
        std::vector<CdpEntry> entries;
        walkSubtree(snmp, c.mgmtTarget, addressColumn, [&](const Vb &vb) {
            CdpEntry entry;
            entry.index = vb.oid().suffixAfter(addressColumn);
            const size_t n = vb.oid().len();
            const int ifIndex = int(vb.oid()[n - 2]);
            entry.row = c.rowOfIfIndex(ifIndex);
            if (entry.row >= 0)
                state.claimIfIndex(ifIndex);
            entries.push_back(std::move(entry));
            return true;
        });
        readColumn(snmp, c.mgmtTarget, DiscoveryOid::CdpCacheAddress, IfColumn::NeighbourIp, entries, state,
                   [](const Vb &vb) { return NeighbourRules::cdpAddressText(vb.octets()); });
        readColumn(snmp, c.mgmtTarget, DiscoveryOid::CdpCacheDeviceId, IfColumn::NeighbourId, entries, state,
                   [](const Vb &vb) { return QString::fromStdString(vb.get_printable_value()); });
        readColumn(snmp, c.mgmtTarget, DiscoveryOid::CdpCacheDevicePort, IfColumn::NeighbourPort, entries, state,
                   [](const Vb &vb) { return QString::fromStdString(vb.get_printable_value()); });
    } catch (const std::exception &) {
        // The step ends; what it wrote stays.
    }
}

} // namespace CdpStep
