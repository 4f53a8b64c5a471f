#pragma once

#include <functional>
#include <memory>

class Connection;

// A neighbour search on behalf of the session: what the connection
// workflow and the command-line tool start once the current connection's
// table is filled, and how its results reach the session.
namespace NeighbourSearch {

using Notice = std::function<void(const std::shared_ptr<Connection> &)>;

// Starts the search of connection. searchEnded runs on the GUI thread when
// the discovery worker has ended, allEnded when every neighbour-data worker
// it started has ended too. Cells that neighbour-data workers write after
// the search's table has been published reach the session's table while
// the connection is the current one and that table still shows the
// neighbour they were found for.
void start(const std::shared_ptr<Connection> &connection, Notice searchEnded, Notice allEnded = {});

// On the GUI thread: copies the connection's table, with its neighbour
// columns as they are now, and its device values into the session. Does
// nothing, and says so, when connection is not the current one: an older
// connection never changes what a newer one shows.
bool publish(const std::shared_ptr<Connection> &connection);

} // namespace NeighbourSearch
