// The desktop query behind Export: a default application for a MIME type
// counts only when xdg-mime names one; and the manual counts as shown only
// when xdg-open says so. Stand-ins for xdg-mime and xdg-open on PATH play
// the desktop.
#include "platform/desktopapps.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Each data row writes a small shell script named xdg-mime or xdg-open into a folder of its own
// under m_dir and puts that folder first on PATH, so DesktopApps sees only that script's output
// and exit code.
class TestDesktopApps final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // PATH as the test process started with it; every row overwrites PATH, and cleanup puts this
    // value back after each row.
    QByteArray m_path;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = qgetenv("PATH");
    }
    void cleanup() { qputenv("PATH", m_path); }

    void query_data()
    {
        QTest::addColumn<QString>("script"); // body of xdg-mime; empty: no xdg-mime at all
        QTest::addColumn<bool>("registered");

        // The script answers only when called with exactly "query default
        // application/vnd.ms-excel", so a true result here also shows which three arguments
        // hasDefaultApplication passes for ExcelMimeType.
        QTest::newRow("application named")
            << "[ \"$1 $2 $3\" = 'query default application/vnd.ms-excel' ] && echo calc.desktop" << true;
        QTest::newRow("nothing named") << "exit 0" << false;
        // An answer of whitespace alone names no application.
        QTest::newRow("blank answer") << "echo '  '" << false;
        // A name on stdout does not count when the query exits nonzero (4 here).
        QTest::newRow("query fails") << "echo calc.desktop; exit 4" << false;
        QTest::newRow("no xdg-mime") << "" << false;
    }
    void query()
    {
        QFETCH(QString, script);
        QFETCH(bool, registered);
        // Each row gets its own folder, named from its data tag with spaces turned to underscores
        // (e.g. "query fails" gives m_dir/query_fails), so scripts from earlier rows never answer.
        const QString bin = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
        QVERIFY(QDir().mkpath(bin));
        if (!script.isEmpty()) {
            QFile file(bin + QStringLiteral("/xdg-mime"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n" + script.toUtf8() + "\n");
            file.close();
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // Only the stand-in's folder and the shell's.
        qputenv("PATH", (bin + QStringLiteral(":/bin:/usr/bin")).toLocal8Bit());
        // With an empty script no xdg-mime is written and the lookup falls through to /bin and
        // /usr/bin; an xdg-mime already in /usr/bin would answer instead, so the row cannot be
        // tested there.
        if (script.isEmpty() && QFile::exists(QStringLiteral("/usr/bin/xdg-mime")))
            QSKIP("this machine has its own xdg-mime");
        QCOMPARE(DesktopApps::hasDefaultApplication(DesktopApps::ExcelMimeType), registered);
    }

    // The manual: shown only when the opener says so. A stand-in xdg-open
    // writes the file it was given beside itself and ends as told.
    void showDocument_data()
    {
        QTest::addColumn<QString>("script"); // body of xdg-open
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("shown");

        // Every xdg-open script first writes its first argument into a file "opened" beside
        // itself, so the test can check which path was handed over.
        const QString opened = "echo \"$1\" > \"$(dirname \"$0\")/opened\"";
        QTest::newRow("viewer started") << opened << true << true;
        // Exit codes 3 and 4 both make showDocument report the manual as not shown, even though
        // the file was passed on.
        QTest::newRow("no method available") << opened + "; exit 3" << true << false;
        QTest::newRow("viewer failed") << opened + "; exit 4" << true << false;
        // The plain xdg-open keeps the viewer in its foreground.
        QTest::newRow("viewer in front") << opened + "; echo $$ > \"$(dirname \"$0\")/pid\"; exec sleep 60"
                                         << true << true;
        // With the manual absent, showDocument reports false and xdg-open must not run at all,
        // which the missing "opened" file shows.
        QTest::newRow("missing file") << opened << false << false;
    }
    void showDocument()
    {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
        QSKIP("the shell opens files there");
#endif
        QFETCH(QString, script);
        QFETCH(bool, fileExists);
        QFETCH(bool, shown);
        // The "open_" prefix keeps these folders apart from those of the query rows.
        const QString bin = m_dir.filePath(QStringLiteral("open_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
        QVERIFY(QDir().mkpath(bin));
        QFile opener(bin + QStringLiteral("/xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\n" + script.toUtf8() + "\n");
        opener.close();
        QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", (bin + QStringLiteral(":/bin:/usr/bin")).toLocal8Bit());

        // The path contains spaces, so comparing "opened" with it also checks that it reaches
        // xdg-open as a single argument.
        const QString manual = m_dir.filePath(QStringLiteral("Talvex Network Management.html"));
        if (fileExists) {
            QFile file(manual);
            // Opening for writing creates an empty file; only its existence matters.
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            // All rows share this path, so a manual left by an earlier row is removed.
            QFile::remove(manual);
        }
        QCOMPARE(DesktopApps::showDocument(manual), shown);

        QFile opened(bin + QStringLiteral("/opened"));
        if (!fileExists) {
            QVERIFY(!opened.exists());
            return;
        }
        QVERIFY(opened.open(QIODevice::ReadOnly));
        // trimmed drops the line feed that echo adds after the path.
        QCOMPARE(QString::fromLocal8Bit(opened.readAll()).trimmed(), manual);
        QFile pid(bin + QStringLiteral("/pid"));
        // Only the "viewer in front" row writes pid: $$ is the script's shell, and exec sleep 60
        // replaces that shell under the same PID, so the kill ends the sleeping process instead of
        // leaving it running past the test.
        if (pid.open(QIODevice::ReadOnly))
            QProcess::execute(QStringLiteral("kill"), {QString::fromLatin1(pid.readAll()).trimmed()});
    }

    // The hooks replace the xdg calls with lambdas that capture locals by reference; both are
    // reset to empty functions at the end so later tests use the real commands again.
    void testHooks()
    {
        QString asked;
        DesktopApps::setQueryForTesting([&asked](const QString &mime) {
            asked = mime;
            return true;
        });
        QStringList opened;
        DesktopApps::setOpenerForTesting([&opened](const QString &path) {
            opened << path;
            return false;
        });
        QVERIFY(DesktopApps::hasDefaultApplication(QStringLiteral("text/plain")));
        QCOMPARE(asked, QStringLiteral("text/plain"));
        // The opener returns false, so openFile reports false: its result comes from the opener.
        QVERIFY(!DesktopApps::openFile(QStringLiteral("/tmp/x.xls")));
        QCOMPARE(opened, QStringList{"/tmp/x.xls"});
        // The manual goes through the same stand-in.
        const QString manual = m_dir.filePath(QStringLiteral("manual.html"));
        QFile file(manual);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // showDocument on an existing file reaches the same opener and likewise reports its false.
        QVERIFY(!DesktopApps::showDocument(manual));
        QCOMPARE(opened.last(), manual);
        DesktopApps::setQueryForTesting({});
        DesktopApps::setOpenerForTesting({});
    }
};

QTEST_MAIN(TestDesktopApps)
#include "test_desktopapps.moc"
