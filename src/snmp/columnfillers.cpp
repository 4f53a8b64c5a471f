#include "snmp/columnfillers.h"

#include "snmp/connection.h"
#include "snmp/deviceoids.h"
#include "snmp/nextreader.h"
#include "snmp/requestset.h"
#include "snmp/snmpwalk.h"

#include <algorithm>
#include <map>

// The row an IF-MIB answer belongs to: its OID must be the column's OID
// followed by exactly one sub-identifier, the ifIndex.
static int rowOfIfMibAnswer(const Connection &c, const Oid &column, const Oid &answer)
{
    if (answer.len() != column.len() + 1 || !answer.isBelow(column))
        return -1;
    return c.rowOfIfIndex(int(answer.last()));
}

FixedCountFillThread::FixedCountFillThread(std::shared_ptr<Connection> connection, int column,
                                           const char *columnOid)
    : ColumnFillThread(std::move(connection), column), m_columnOid(columnOid)
{
}

QString FixedCountFillThread::cellText(const Vb &vb) const
{
    return QString::fromStdString(vb.get_printable_value());
}

void FixedCountFillThread::fill(Snmp &snmp)
{
    Connection &c = connection();
    // One GETNEXT per interface, each starting at the previous interface's
    // entry, so they need not wait for each other. Answers are placed by
    // their own index, so a column with gaps still fills the right rows.
    std::vector<std::vector<uint32_t>> suffixes;
    suffixes.reserve(size_t(std::max(c.ifCount, 0)));
    for (int i = 0; i < c.ifCount; ++i)
        suffixes.push_back({uint32_t(c.ifIndexList[size_t(i)])});
    const Oid column(m_columnOid);
    RequestSet requests(snmp, c.mgmtTarget);
    // A failed request ends the reading: the device has stopped answering.
    NextReader reader(requests, c.road, DefaultRequestWindow, [&](size_t, const Vb &vb) {
        const int row = rowOfIfMibAnswer(c, column, vb.oid());
        if (row >= 0) {
            writeCell(row, cellText(vb));
            cellWritten(requests, row);
        }
        return true;
    });
    for (const Oid &start : startsBefore(column, suffixes))
        reader.push(start);
    reader.close();
    while (!(reader.done() && m_followUps == 0) && requests.runNext()) {
    }
}

void FixedCountFillThread::cellWritten(RequestSet &, int)
{
}

PortNameFillThread::PortNameFillThread(std::shared_ptr<Connection> connection)
    : FixedCountFillThread(std::move(connection), IfColumn::PortName, DeviceOid::IfName)
{
}

StatusFillThread::StatusFillThread(std::shared_ptr<Connection> connection)
    : FixedCountFillThread(std::move(connection), IfColumn::Status, DeviceOid::IfOperStatus)
{
}

QString StatusFillThread::cellText(const Vb &vb) const
{
    switch (toInt(vb.get_printable_value())) {
    case 1:
        return QStringLiteral("up");
    case 2:
        return QStringLiteral("down");
    default:
        return QStringLiteral("testing");
    }
}

DescFillThread::DescFillThread(std::shared_ptr<Connection> connection)
    : FixedCountFillThread(std::move(connection), IfColumn::Description, DeviceOid::IfAlias)
{
}

SpeedFillThread::SpeedFillThread(std::shared_ptr<Connection> connection)
    : FixedCountFillThread(std::move(connection), IfColumn::Speed, DeviceOid::IfSpeed)
{
}

void SpeedFillThread::cellWritten(RequestSet &requests, int row)
{
    // ifSpeed saturates at 2^32-1; such rows get ifHighSpeed (Mb/s) instead.
    Connection &c = connection();
    static const QString saturated = QStringLiteral("4294967295");
    if (c.ifTable[size_t(column())][size_t(row)] != saturated || !m_asked.insert(row).second)
        return;
    std::vector<uint32_t> ids = Oid(DeviceOid::IfHighSpeed).ids();
    ids.push_back(uint32_t(c.ifIndexList[size_t(row)]));
    Pdu pdu;
    preparePdu(pdu, Oid(ids));
    // The filler waits for this answer once its column is read: it goes
    // before the column's requests.
    ++m_followUps;
    requests.send(SnmpRequestType::Get, pdu, SnmpPriority::Chained, [this, row](int status, Pdu &&response) {
        --m_followUps;
        Vb vb;
        if (status != SNMP_CLASS_SUCCESS || !response.get_vb(vb, 0))
            return;
        try {
            const long long value = toInt(vb.get_printable_value());
            if (value > 0)
                writeCell(row, QString::number(value * 1000000LL));
        } catch (const NumberFormatError &) {
            // Keep the saturated value rather than lose the row's speed.
        }
    });
}

TwoPassFillThread::TwoPassFillThread(std::shared_ptr<Connection> connection, int column,
                                     const char *indexOid, const char *valueOid)
    : ColumnFillThread(std::move(connection), column), m_indexOid(indexOid), m_valueOid(valueOid)
{
}

int TwoPassFillThread::ifIndexOf(const Vb &vb) const
{
    return toInt(vb.get_printable_value());
}

void TwoPassFillThread::writeValue(int row, const Vb &vb)
{
    writeCell(row, QString::fromStdString(vb.get_printable_value()));
}

void TwoPassFillThread::fill(Snmp &snmp)
{
    if (!applies())
        return;
    Connection &c = connection();

    // Pass 1 walks the index column and records the row of every entry by
    // its table index. Pass 2 sends one GETNEXT per entry over the value
    // column of the same table, each starting at the entry before, and
    // places each answer by its table index; its requests go out right
    // behind pass 1. Its cells are written once pass 1 has ended well, as
    // if the passes ran one after the other: a bad index value ends the
    // filler before any cell is written.
    std::map<std::vector<uint32_t>, int> rowByEntry;
    bool indexWalked = false;
    std::vector<Vb> early;
    auto place = [&](const Vb &vb) {
        const auto entry = rowByEntry.find(vb.oid().suffixAfter(m_valueOid));
        if (entry != rowByEntry.end() && entry->second >= 0)
            writeValue(entry->second, vb);
    };
    walkAndFollow(
        snmp, c.mgmtTarget, m_indexOid, {m_valueOid}, c.road,
        [&](const Vb &vb) {
            rowByEntry[vb.oid().suffixAfter(m_indexOid)] = c.rowOfIfIndex(ifIndexOf(vb));
            return true;
        },
        [&](size_t, size_t, const Vb &vb) {
            if (!indexWalked) {
                early.push_back(vb);
                return true;
            }
            place(vb);
            return true;
        },
        [&] {
            indexWalked = true;
            for (const Vb &vb : early)
                place(vb);
            early.clear();
        });
}

DuplexModeFillThread::DuplexModeFillThread(std::shared_ptr<Connection> connection)
    : TwoPassFillThread(std::move(connection), IfColumn::DuplexMode, DeviceOid::Dot3StatsIndex,
                        DeviceOid::Dot3StatsDuplexStatus)
{
}

void DuplexModeFillThread::writeValue(int row, const Vb &vb)
{
    switch (toInt(vb.get_printable_value())) {
    case 1:
        writeCell(row, QStringLiteral("Unknown"));
        break;
    case 2:
        writeCell(row, QStringLiteral("HalfDuplex"));
        break;
    default:
        writeCell(row, QStringLiteral("FullDuplex"));
        break;
    }
}

IpFillThread::IpFillThread(std::shared_ptr<Connection> connection)
    : TwoPassFillThread(std::move(connection), IfColumn::IpAddress, DeviceOid::IpAdEntIfIndex,
                        DeviceOid::IpAdEntAddr)
{
}

bool IpFillThread::applies() const
{
    return connection().devClass != DeviceClass::Layer2Switch;
}

void IpFillThread::writeValue(int row, const Vb &vb)
{
    const QString address = QString::fromStdString(vb.get_printable_value());
    const QString &old = connection().ifTable[size_t(column())][size_t(row)];
    writeCell(row, old.isEmpty() ? address : old + QLatin1Char('\n') + address);
}

static bool isCisco(const std::shared_ptr<Connection> &connection)
{
    return connection->devVendor == QLatin1String("Cisco");
}

VlanNumFillThread::VlanNumFillThread(std::shared_ptr<Connection> connection)
    : TwoPassFillThread(connection, IfColumn::VlanNo,
                        isCisco(connection) ? DeviceOid::VmVlan : DeviceOid::Dot1dBasePortIfIndex,
                        isCisco(connection) ? DeviceOid::VmVlan : DeviceOid::Dot1qPvid),
      m_cisco(isCisco(connection))
{
}

bool VlanNumFillThread::applies() const
{
    return connection().devClass != DeviceClass::Router;
}

int VlanNumFillThread::ifIndexOf(const Vb &vb) const
{
    // The Cisco membership table is indexed by ifIndex itself.
    return m_cisco ? int(vb.oid().last()) : TwoPassFillThread::ifIndexOf(vb);
}
