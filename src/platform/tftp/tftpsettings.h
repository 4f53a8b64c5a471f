#pragma once

#include <QHostAddress>
#include <QString>

#include <cstdint>

// How the TFTP receiver listens and how patient it is. The defaults are
// the program's: UDP port 69 of every local IPv4 address, the current
// folder, one second per try and five tries, files up to 64 MiB.
struct TftpSettings final
{
    QString folder;                     // empty: the current folder when listening starts
    QHostAddress address = QHostAddress(QHostAddress::AnyIPv4);
    quint16 port = 69;                  // 0: any free port (tests)
    int timeoutMs = 1000;               // wait for the peer's next packet, per try
    int maxTries = 5;                   // sends of one packet before a transfer is given up
    uint64_t maxBytes = 64ull * 1024 * 1024;
    int maxTransfers = 32;              // transfers at once; more are refused
};
