// A search through a column, as the neighbour search and the path trace do
// when they look up the name of one port: the ifName column walked until
// the row of the last ifIndex, once with the plain chained walk (one round
// trip per row) and once with the walk that reads ahead. Prints the time
// and the requests of each, best of RUNS.
//
// Run by hand with the lab started (python3 tests/lab/lab.py start), best
// behind bench/udp_count_relay.py for a delay like a real network's:
//   ./build/bin/bench-search-walk [ADDRESS [LAST_IFINDEX [RUNS]]]
#include "snmp/deviceoids.h"
#include "snmp/snmp.h"
#include "snmp/snmpengine.h"
#include "snmp/snmpwalk.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    SnmpEngine::Scope engine;
    QCoreApplication app(argc, argv);
    const std::string address = argc > 1 ? argv[1] : "127.0.0.18";
    const unsigned long last = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1200;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;

    UdpAddress peer(address.c_str());
    peer.set_port(161);
    CTarget target;
    target.set_address(peer);
    target.set_version(version2c);
    target.set_retry(3);
    target.set_readcommunity("public");

    int status = SNMP_CLASS_SUCCESS;
    Snmp snmp(status);
    if (status != SNMP_CLASS_SUCCESS) {
        std::fprintf(stderr, "no SNMP session: %d\n", status);
        return 1;
    }
    const Oid ifName(DeviceOid::IfName);
    for (const bool ahead : {false, true}) {
        qint64 best = -1;
        long requests = 0;
        for (int run = 0; run < runs; ++run) {
            bool found = false;
            auto row = [&](const Vb &vb) {
                found = vb.oid().last() == last;
                return !found;
            };
            const long before = SnmpEngine::instance().requestsSent();
            QElapsedTimer clock;
            clock.start();
            const int walked = ahead ? walkColumn(snmp, target, ifName, WalkRoad(), row)
                                     : walkSubtree(snmp, target, ifName, row);
            const qint64 ms = clock.elapsed();
            requests = SnmpEngine::instance().requestsSent() - before;
            if (walked != SNMP_CLASS_SUCCESS || !found) {
                std::fprintf(stderr, "ifName.%lu not found (status %d)\n", last, walked);
                return 1;
            }
            best = best < 0 ? ms : std::min(best, ms);
        }
        std::printf("%-24s %6lld ms  %5ld requests\n", ahead ? "walk reading ahead" : "plain chained walk",
                    static_cast<long long>(best), requests);
    }
    return 0;
}
