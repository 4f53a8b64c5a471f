// Value handling of the SNMP layer: OIDs, value text, number conversion
// and address parsing. No device needed.
#include "core/iftable.h"
#include "snmp/devicerules.h"
#include "snmp/oid.h"
#include "snmp/snmpwalk.h"
#include "snmp/udpaddress.h"
#include "snmp/vb.h"

#include <QTest>

// Covers parsing and printing without a device: each row of a `_data` slot becomes one run of the
// slot of the same name without the suffix.
class TestSnmpValues final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty printed column marks text that must be rejected; oidParse then checks that
    // `valid()` is false and that the printable form is empty.
    void oidParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("plain") << "1.3.6.1.2.1.1.5.0" << "1.3.6.1.2.1.1.5.0";
        QTest::newRow("leading dot") << ".1.3.6" << "1.3.6";
        // 4294967295 is 2^32 - 1, the largest sub-identifier that fits in 32 bits, so it must
        // survive unchanged; the next row adds one and must be refused, not wrapped.
        QTest::newRow("largest sub-id") << "1.4294967295" << "1.4294967295";
        QTest::newRow("too large") << "1.4294967296" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("double dot") << "1..3" << "";
        QTest::newRow("trailing dot") << "1.3." << "";
        QTest::newRow("letters") << "1.3.x" << "";
    }
    void oidParse()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        // The constructor takes the text as is, with no separate parse step, so validity and the
        // printed form both come from the same object.
        const Oid oid(text.toStdString());
        QCOMPARE(QString::fromStdString(oid.get_printable()), printed);
        QCOMPARE(oid.valid(), !printed.isEmpty());
    }

    // `nCompare(n, other)` is the check a walk uses to stop: it compares only the first n
    // sub-identifiers, with n the start's length here, so a column's rows compare equal and
    // anything past them compares greater.
    void subtreeTest()
    {
        const Oid start("1.3.6.1.2.1.2.2.1.1");
        // Inside the subtree while the returned OID begins with the start.
        QCOMPARE(Oid("1.3.6.1.2.1.2.2.1.1.5").nCompare(start.len(), start), 0);
        // The first instance of the next column is the immediate successor
        // of the last row, and already outside.
        QVERIFY(Oid("1.3.6.1.2.1.2.2.1.2.1").nCompare(start.len(), start) > 0);
        // The parent is one sub-identifier shorter than the start (9 against 10), so comparing 10
        // places must not report a match.
        QVERIFY(Oid("1.3.6.1.2.1.2.2.1").nCompare(start.len(), start) != 0);
        // The seventh sub-identifier is 1 here against 2 in the start, so this OID sorts before
        // the subtree.
        QVERIFY(Oid("1.3.6.1.2.1.1.5.0").nCompare(start.len(), start) < 0);
        QVERIFY(Oid("1.3.6.1.2.1.2.2.1.1.5").isBelow(start));
        // `isBelow` is strict: an OID is never below itself, only below a proper prefix of it.
        QVERIFY(!start.isBelow(start));
        // `suffixAfter` returns the sub-identifiers that follow the prefix, here the four that
        // form the row index 127.0.0.1.
        QCOMPARE(Oid("1.3.6.1.2.1.4.20.1.1.127.0.0.1").suffixAfter(Oid("1.3.6.1.2.1.4.20.1.1")),
                 (std::vector<uint32_t>{127, 0, 0, 1}));
    }

    // Octet strings print as text only when every byte is printable, where CR and LF count as
    // printable; otherwise each byte becomes two upper-case hex digits, separated by blanks.
    // Example: "a\tb" gives 61 09 62 because the tab is not printable.
    void printableValue_data()
    {
        QTest::addColumn<int>("syntax");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("text");
        // The cast lets the syntax travel in an int column; printableValue turns it back into an
        // SnmpSyntax.
        const int octets = int(SnmpSyntax::OctetString);
        QTest::newRow("text") << octets << QByteArray("Gi1/0/1") << qint64(0) << "Gi1/0/1";
        QTest::newRow("CR and LF are printable")
            << octets << QByteArray("line1\r\nline2") << qint64(0) << "line1\r\nline2";
        QTest::newRow("MAC address as hex dump")
            << octets << QByteArray::fromHex("001a2b3c4d5e") << qint64(0) << "00 1A 2B 3C 4D 5E";
        QTest::newRow("tab makes it binary") << octets << QByteArray("a\tb") << qint64(0) << "61 09 62";
        QTest::newRow("empty string") << octets << QByteArray() << qint64(0) << "";
        QTest::newRow("ip address") << int(SnmpSyntax::IpAddress) << QByteArray::fromHex("7f00000b")
                                    << qint64(0) << "127.0.0.11";
        QTest::newRow("negative integer") << int(SnmpSyntax::Integer) << QByteArray() << qint64(-7) << "-7";
        // The value 4294967295 sets the sign bit of 32 bits and must print unsigned rather than as
        // -1.
        QTest::newRow("gauge above 2^31") << int(SnmpSyntax::Gauge32) << QByteArray()
                                          << qint64(4294967295LL) << "4294967295";
        QTest::newRow("counter64") << int(SnmpSyntax::Counter64) << QByteArray()
                                   << qint64(10000000000LL) << "10000000000";
        // TimeTicks print as the raw count, not as a formatted duration.
        QTest::newRow("time ticks in decimal") << int(SnmpSyntax::TimeTicks) << QByteArray()
                                               << qint64(123456) << "123456";
        // Null and NoSuchInstance carry no value and must print as an empty string.
        QTest::newRow("no value") << int(SnmpSyntax::Null) << QByteArray() << qint64(0) << "";
        QTest::newRow("noSuchInstance") << int(SnmpSyntax::NoSuchInstance) << QByteArray()
                                        << qint64(0) << "";
    }
    void printableValue()
    {
        QFETCH(int, syntax);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, number);
        QFETCH(QString, text);
        Vb vb(Oid("1.3.6.1"));
        const auto s = SnmpSyntax(syntax);
        // The setter follows the syntax: bytes for strings and addresses, SnmpInt32 for Integer so
        // the sign survives, uint64 for the counters and gauges, and nothing for Null, which
        // leaves the binding without a value.
        if (s == SnmpSyntax::OctetString || s == SnmpSyntax::IpAddress)
            vb.set_value(s, bytes.toStdString());
        else if (s == SnmpSyntax::Integer)
            vb.set_value(SnmpInt32(int32_t(number)));
        else if (s != SnmpSyntax::Null)
            vb.set_value(s, uint64_t(number));
        QCOMPARE(QString::fromStdString(vb.get_printable_value()), text);
        // Even when the printable form is a hex dump, `octets()` must give back the raw bytes
        // unchanged.
        if (s == SnmpSyntax::OctetString)
            QCOMPARE(QByteArray::fromStdString(vb.octets()), bytes);
    }

    // `toInt` accepts surrounding blanks and a leading minus. It throws NumberFormatError on empty
    // text, on text that is only a sign, on trailing characters, and on values above 2147483647.
    void numberConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << "42" << true << 42;
        QTest::newRow("blanks around") << " 7 " << true << 7;
        QTest::newRow("negative") << "-3" << true << -3;
        QTest::newRow("int max") << "2147483647" << true << 2147483647;
        QTest::newRow("overflow") << "2147483648" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("text") << "n/a" << false << 0;
        QTest::newRow("trailing letters") << "12x" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
    }
    void numberConversion()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        // The value column is only read on success; failing rows carry 0 as filler.
        if (ok) {
            QCOMPARE(toInt(text.toStdString()), value);
        } else {
            QVERIFY_THROWS_EXCEPTION(NumberFormatError, toInt(text.toStdString()));
        }
    }

    // A port may follow after ':' or '/', and the port reads 0 when none is given. Text that fails
    // to parse or resolve must give an empty printable form.
    void addressParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::newRow("dotted") << "127.0.0.11" << "127.0.0.11" << 0;
        QTest::newRow("with port") << "127.0.0.11:1161" << "127.0.0.11" << 1161;
        QTest::newRow("slash port") << "127.0.0.11/162" << "127.0.0.11" << 162;
        QTest::newRow("octet too large") << "127.0.0.256" << "" << 0;
        QTest::newRow("three octets") << "127.0.1" << "" << 0;
        QTest::newRow("five octets") << "127.0.0.1.1" << "" << 0;
        QTest::newRow("empty") << "" << "" << 0;
        // This row depends on the local resolver mapping localhost to 127.0.0.1.
        QTest::newRow("host name") << "localhost" << "127.0.0.1" << 0;
        QTest::newRow("unknown host") << "no-such-host.invalid" << "" << 0;
    }
    void addressParse()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QFETCH(int, port);
        const UdpAddress parsed(text.toStdString());
        QCOMPARE(parsed.valid(), !address.isEmpty());
        QCOMPARE(QString::fromStdString(parsed.get_printable()), address);
        // The port is only checked for a valid address.
        if (parsed.valid())
            QCOMPARE(int(parsed.get_port()), port);
    }

    // Matching is case-sensitive, so "cisco ios" finds nothing. Cisco takes precedence over
    // Huawei, a Cisco description without "IOS" is classed as CATOS, "IOS" is found even with no
    // vendor, and Huawei gets no OS family.
    void vendorAndOs_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("os");
        QTest::newRow("Cisco IOS") << "Cisco IOS Software, C3750E" << "Cisco" << "IOS";
        QTest::newRow("Cisco without IOS") << "Cisco Catalyst Operating System" << "Cisco" << "CATOS";
        QTest::newRow("Huawei") << "Huawei Versatile Routing Platform" << "Huawei" << "";
        QTest::newRow("lower case matches nothing") << "cisco ios" << "" << "";
        QTest::newRow("Cisco wins over Huawei") << "Huawei and Cisco" << "Cisco" << "CATOS";
        QTest::newRow("IOS without a vendor") << "Acme IOS-like" << "" << "IOS";
    }
    void vendorAndOs()
    {
        QFETCH(QString, description);
        QFETCH(QString, vendor);
        QFETCH(QString, os);
        const QString v = DeviceRules::vendorFromDescription(description);
        QCOMPARE(v, vendor);
        // The OS family is given the vendor found on the line above, so the CATOS fallback only
        // applies when that vendor is Cisco.
        QCOMPARE(DeviceRules::osFamilyFromDescription(description, v), os);
    }

    // The class, and which readings the rule needed: a reading it does not
    // need is a request the device should not get.
    void deviceClassRule_data()
    {
        QTest::addColumn<int>("layers");
        QTest::addColumn<bool>("bridgeAnswers");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<bool>("member");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("asked");
        // A layers value of 2 decides the class without calling either reading, so the expected
        // readings string is empty.
        QTest::newRow("two layers") << 2 << true << "Cisco" << true << int(DeviceClass::Layer2Switch) << "";
        QTest::newRow("no bridge") << 72 << false << "Cisco" << true << int(DeviceClass::Router) << "b";
        // When the bridge answers and the vendor is not Cisco, the member reading is never asked
        // for, whatever its value.
        QTest::newRow("bridge, not Cisco") << 72 << true << "Huawei" << false << int(DeviceClass::Layer3Switch) << "b";
        // With layers 6 and a Cisco device, the bridge is read first and then the member reading;
        // the member reading alone picks layer-3 switch over router.
        QTest::newRow("Cisco with a member") << 6 << true << "Cisco" << true << int(DeviceClass::Layer3Switch) << "bv";
        QTest::newRow("Cisco without members") << 6 << true << "Cisco" << false << int(DeviceClass::Router) << "bv";
    }
    void deviceClassRule()
    {
        QFETCH(int, layers);
        QFETCH(bool, bridgeAnswers);
        QFETCH(QString, vendor);
        QFETCH(bool, member);
        QFETCH(int, expected);
        QFETCH(QString, asked);
        // Each callback appends its letter before returning, so readings records which readings
        // `deviceClass` asked for and in what order.
        QString readings;
        const int deviceClass = DeviceRules::deviceClass(
            layers, [&] { readings += 'b'; return bridgeAnswers; }, vendor,
            [&] { readings += 'v'; return member; });
        QCOMPARE(deviceClass, expected);
        QCOMPARE(readings, asked);
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSnmpValues)
#include "test_snmp_values.moc"
