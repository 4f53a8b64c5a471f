/*
 * Handles the end of a connection's probe or of one of its column fillers. Results move into the
 * session and are announced through ConnectionEvents. The fillers share a pending count guarded by
 * fillLock, and the last one to finish publishes the table.
 */
#include "connect/connectionnotices.h"

#include "core/session.h"
#include "snmp/connection.h"
#include "connect/connectionevents.h"
#include "snmp/snmpstatus.h"

static bool isCurrent(const std::shared_ptr<Connection> &connection)
{
    return session().connection.isCurrent(connection);
}

static void publishDeviceValues(const Connection &c)
{
    Session &s = session();
    s.mgmtTarget = c.mgmtTarget;
    s.devSysName = c.devSysName;
    s.devVendor = c.devVendor;
    s.devOsType = c.devOsType;
    s.devClass = c.devClass;
    s.ifCount = c.ifCount;
    s.ifIndexList = c.ifIndexList;
}

void ProbeTerminated(const std::shared_ptr<Connection> &connection)
{
    if (!isCurrent(connection))
        return;
    Connection &c = *connection;
    // When fillers were started, the table arrives through FillerTerminated; the probe only
    // announces its end.
    if (!c.fillersStarted) {
        // A probe that neither failed visibly nor started the fillers would
        // leave the workflow waiting for ever: report it as a failure.
        if (c.snmpErr == SNMP_CLASS_SUCCESS)
            c.snmpErr = SNMP_CLASS_ERROR;
        Session &s = session();
        s.ifCount = 0;
        s.ifTable = emptyIfTable(0);
        s.snmpErr = c.snmpErr.load();
    }
    Q_EMIT ConnectionEvents::instance().probeEnded();
}

void FillerTerminated(const std::shared_ptr<Connection> &connection)
{
    const bool current = isCurrent(connection);
    // The progress bar steps once for each filler of the current connection, even before the count
    // reaches zero.
    if (current)
        Q_EMIT ConnectionEvents::instance().progressStep();
    Connection &c = *connection;
    bool filled = false;
    {
        QMutexLocker lock(&c.fillLock);
        // Example: with 3 pending, the third notice reaches 0 and marks the table filled. The
        // ifTableFilled flag turns any later notice into a no-op, and a count of 0 is never
        // decremented.
        if (c.fillPending > 0 && --c.fillPending == 0 && !c.ifTableFilled) {
            c.ifTableFilled = true;
            filled = true;
        }
    }
    // An older connection still counts down its fillers but publishes nothing.
    if (!filled || !current)
        return;
    publishDeviceValues(c);
    Session &s = session();
    s.ifTable = c.ifTable;
    s.ifTableFilled = true;
    Q_EMIT ConnectionEvents::instance().tableFilled();
}
