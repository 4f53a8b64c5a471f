/*
 * Carries out the steps of a connect request without any user interface. begin copies the request
 * into the session, resets the session and validates the input. needsLookup and parseAddress turn
 * the address text into a UdpAddress, and roadFor chooses how tables are read. launch needs begin
 * to have run first, because it reads snmpVer and devVendor from the session. It builds a shared
 * Connection, makes it the session's current one and starts its worker thread.
 */
#include "connect/connectaction.h"

#include "connect/connectionnotices.h"
#include "core/session.h"
#include "snmp/connection.h"
#include "snmp/snmpthread.h"

namespace ConnectAction {

ConnectCheck begin(const ConnectRequest &request)
{
    Session &s = session();
    // The first item of each list means the general vendor and version 1.
    s.devVendor = request.generalVendor ? QStringLiteral("General") : QStringLiteral("Cisco");
    s.snmpVer = request.versionOne ? 1 : 2;
    // An empty address keeps the previous management address in the session.
    if (!request.address.isEmpty())
        s.mgmtIp = request.address;
    s.showNbr = request.showNeighbours;

    // The reset runs before validation, so even a rejected request clears the previous
    // connection's state.
    s.resetForConnection();

    if (request.communities.isEmpty())
        return ConnectCheck::EmptyCommunityList;
    if (request.address.isEmpty())
        return ConnectCheck::EmptyAddress;
    return ConnectCheck::Ready;
}

bool needsLookup(const QString &text)
{
    uint32_t ip = 0;
    const std::string host = text.section(QLatin1Char(':'), 0, 0).toStdString();
    return !IpAddress::parseDotted(host, ip) && !IpAddress::looksNumeric(host);
}

UdpAddress parseAddress(const QString &text)
{
    return UdpAddress(text.trimmed().toStdString());
}

WalkRoad roadFor(const ConnectRequest &request)
{
    return request.bulkRequests && !request.versionOne ? WalkRoad::bulk() : WalkRoad();
}

ConnectOutcome launch(const UdpAddress &address, const QStringList &communities, const WalkRoad &road)
{
    Session &s = session();
    s.mgmtAddr = address;
    if (!address.valid()) {
        s.snmpErr = InvalidAddressError;
        return ConnectOutcome::InvalidAddress;
    }
    s.communityList = communities;

    auto connection = std::make_shared<Connection>();
    connection->snmpVer = s.snmpVer;
    connection->mgmtAddr = address;
    connection->communityList = communities;
    // Version 1 knows no GETBULK: its tables are always read one binding
    // per request.
    connection->road = s.snmpVer == 2 ? road : WalkRoad();
    connection->devVendor = s.devVendor;
    connection->probeEnded = ProbeTerminated;
    connection->fillerEnded = FillerTerminated;
    // Storing the new connection makes it current, so notices from earlier connections are ignored
    // from now on.
    s.connection = connection;
    SnmpThread::start(connection);
    return ConnectOutcome::Started;
}

} // namespace ConnectAction
