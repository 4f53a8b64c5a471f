/*
 * Creates the notice hub once, owned by the application object.
 */
#include "connect/connectionevents.h"

#include <QCoreApplication>

ConnectionEvents &ConnectionEvents::instance()
{
    static ConnectionEvents *events = new ConnectionEvents(QCoreApplication::instance());
    return *events;
}
