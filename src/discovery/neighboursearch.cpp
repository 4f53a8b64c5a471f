#include "discovery/neighboursearch.h"

#include "core/session.h"
#include "discovery/findneighborthread.h"
#include "discovery/neighbourstate.h"
#include "snmp/connection.h"

namespace {

// A cell a neighbour-data worker wrote after its search was published:
// it lands only in a table that still shows the neighbour on that row,
// not in a workbook or sample opened meanwhile.
void publishLateCell(const std::shared_ptr<Connection> &connection, int row, int column, const QString &text,
                     const QString &address)
{
    session().connection.postIfCurrent(connection, [row, column, text, address](Connection &c) {
        IfTableColumns &table = session().ifTable;
        if (table.size() <= size_t(std::max(column, int(IfColumn::NeighbourIp))) || row < 0
            || size_t(row) >= table[IfColumn::NeighbourIp].size() || size_t(row) >= table[size_t(column)].size())
            return;
        if (table[IfColumn::NeighbourIp][size_t(row)] != address
            || table[IfColumn::PortName][size_t(row)] != c.ifTable[IfColumn::PortName][size_t(row)])
            return;
        table[size_t(column)][size_t(row)] = text;
    });
}

} // namespace

namespace NeighbourSearch {

void start(const std::shared_ptr<Connection> &connection, Notice searchEnded, Notice allEnded)
{
    NeighbourNotices notices;
    notices.searchEnded = std::move(searchEnded);
    notices.allEnded = std::move(allEnded);
    notices.dataWritten = publishLateCell;
    FindNeighborThread::start(connection, std::move(notices));
}

bool publish(const std::shared_ptr<Connection> &connection)
{
    Session &s = session();
    if (!s.connection.isCurrent(connection))
        return false;
    const Connection &c = *connection;
    s.ifTable = c.neighbours ? c.neighbours->table() : c.ifTable;
    // A workbook or sample opened while the search ran replaced these; the
    // table window about to open shows the device again.
    s.showNbr = true;
    s.mgmtTarget = c.mgmtTarget;
    s.devSysName = c.devSysName;
    s.devVendor = c.devVendor;
    s.devOsType = c.devOsType;
    s.devClass = c.devClass;
    s.ifCount = c.ifCount;
    s.ifIndexList = c.ifIndexList;
    return true;
}

} // namespace NeighbourSearch
