#pragma once

#include <QString>
#include <QThread>

#include <memory>

class CTarget;
class Connection;
class NeighbourState;
class Snmp;

// Asks one neighbour, found by its address on one interface row of the
// managed device, for its name (column 7 "Neighbour ID") and for the name
// of its own port that faces the managed device (column 9 "Port of
// Neighbour"). A router's port is the interface that holds the address; a
// switch's is the bridge port on which it learnt the managed device's MAC
// address. Writes only those two cells of its row, and nothing when the
// neighbour does not answer. Frees itself when done.
class GetNeiDataThread final : public QThread
{
    Q_OBJECT

public:
    // Starts a worker for (row, address) at once; the caller keeps no use
    // of it. The search counts it until it has ended.
    static void start(std::shared_ptr<Connection> connection, int row, const QString &address);

    // Neighbour kinds, numbered as device classes are.
    enum Kind { Layer3Switch = 0, Layer2Switch = 1, Router = 2 };

protected:
    void run() override;

private:
    GetNeiDataThread(std::shared_ptr<Connection> connection, int row, const QString &address);
    bool trialCommunities(Snmp &snmp, CTarget &target, QString &name);
    int classify(Snmp &snmp, const CTarget &target, int layers, QString &vendor);
    void routerPort(Snmp &snmp, const CTarget &target);
    void switchPort(Snmp &snmp, CTarget &target, const QString &vendor);
    void write(int column, const QString &text);

    std::shared_ptr<Connection> m_connection;
    std::shared_ptr<NeighbourState> m_state;
    int m_row;
    QString m_address;
};
