#include "discovery/findneighborthread.h"

#include "discovery/arpsweep.h"
#include "discovery/cdpstep.h"
#include "discovery/discoverycontext.h"
#include "discovery/nexthopsteps.h"
#include "snmp/connection.h"

#include <QCoreApplication>

FindNeighborThread *FindNeighborThread::start(std::shared_ptr<Connection> connection, NeighbourNotices notices)
{
    connection->neighbours =
        std::make_shared<NeighbourState>(*connection, NeighbourTiming::defaults(), std::move(notices));
    auto *search = new FindNeighborThread(connection);
    std::shared_ptr<NeighbourState> state = connection->neighbours;
    QObject::connect(search, &QThread::finished, QCoreApplication::instance(),
                     [state, connection] { state->searchEnded(connection); }, Qt::QueuedConnection);
    QObject::connect(search, &QThread::finished, search, &QObject::deleteLater);
    search->QThread::start();
    return search;
}

FindNeighborThread::FindNeighborThread(std::shared_ptr<Connection> connection)
    : m_connection(std::move(connection)), m_state(m_connection->neighbours)
{
}

void FindNeighborThread::run()
{
    const DiscoveryContext context(m_connection, m_state);
    if (m_connection->devVendor == QLatin1String("Cisco"))
        CdpStep::run(context);
    switch (m_connection->devClass) {
    case DeviceClass::Layer3Switch:
        NextHopSteps::vlanStep(context);
        break;
    case DeviceClass::Layer2Switch:
        ArpSweep::run(context);
        break;
    case DeviceClass::Router:
        NextHopSteps::routerStep(context);
        break;
    default:
        break;
    }
}
