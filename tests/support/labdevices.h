#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// Addresses of the simulated devices in tests/lab (see its README).
namespace Lab {
inline const char *const IosL3 = "127.0.0.11";
inline const char *const CatOs = "127.0.0.12";
inline const char *const Huawei = "127.0.0.13";
inline const char *const Router = "127.0.0.14";
inline const char *const Layer2 = "127.0.0.15";
inline const char *const Empty = "127.0.0.16";
inline const char *const Second = "127.0.0.17"; // answers "s3cret" only
inline const char *const Big = "127.0.0.18";
inline const char *const Gappy = "127.0.0.19";
inline const char *const NoServices = "127.0.0.20";
inline const char *const BadServices = "127.0.0.21";
inline const char *const CiscoNoVlan = "127.0.0.22";
inline const char *const BadIndex = "127.0.0.23";
inline const char *const Silent = "127.0.0.99"; // nothing listens here
// Cisco devices that upload their configuration by TFTP to UDP port 69.
inline const char *const IosUpload = "127.0.0.40";      // sysName ios-sw40
inline const char *const CatOsUpload = "127.0.0.41";    // sysName catos-sw41
inline const char *const IosLate = "127.0.0.42";        // answers the SET after 5 s
inline const char *const CatOsReadOnly = "127.0.0.43";  // refuses tftpHost.0
inline const char *const IosMixedCase = "127.0.0.44";   // sysName Core1
// Neighbour discovery: managed devices, then the neighbours they find.
inline const char *const NbrL3 = "127.0.0.70";       // Cisco IOS layer-3 switch, CDP, VLAN routes, ARP
inline const char *const NbrRouter = "127.0.0.71";   // Cisco IOS router, indirect routes, one CDP row
inline const char *const NbrL2 = "127.0.0.72";       // layer-2 switch of another vendor
inline const char *const NbrHuawei = "127.0.0.73";   // Huawei layer-3 switch (plain bridge community)
inline const char *const NbrNRouter = "127.0.0.74";  // router, found at its Serial0/0 address
inline const char *const NbrNL3 = "127.0.0.75";      // Cisco layer-3 switch, faces with Vlan10
inline const char *const NbrNL2 = "127.0.0.76";      // layer-2 switch, faces with vlan20
inline const char *const NbrNSecond = "127.0.0.77";  // answers only the community "n2nd"
inline const char *const NbrNoAgent = "127.0.0.89";  // in ARP tables, runs no agent

// The table a device must give, from tests/lab/expected/NAME.json.
inline QJsonObject expected(const QString &name)
{
    QFile file(QStringLiteral(TNM_SOURCE_DIR "/tests/lab/expected/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}
} // namespace Lab
