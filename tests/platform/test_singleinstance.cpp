// The single-instance lock, through the program itself: a second copy of
// the same user is refused, a copy of another user (another runtime
// folder) is not, and a crashed copy leaves no lock behind. Each copy gets
// a private runtime folder, so a copy the developer runs does not matter.
#include "platform/singleinstance.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestSingleInstance final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_user;
    QTemporaryDir m_otherUser;
    QByteArray m_runtime;

    static QProcessEnvironment environment(const QString &runtimeFolder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TNM_TEST_MESSAGES", "1");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtimeFolder);
        return env;
    }
    static bool launch(QProcess &p, const QString &runtimeFolder)
    {
        p.setProcessEnvironment(environment(runtimeFolder));
        p.start(QStringLiteral(TNM_BIN_DIR "/tnm"));
        return p.waitForStarted();
    }
    static void end(QProcess &p)
    {
        p.kill();
        p.waitForFinished();
    }
    // The lock as a copy started with that runtime folder sees it.
    static qint64 owner(const QString &runtimeFolder)
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder));
        return SingleInstance(QStringLiteral("RunOnlyOneInstance")).ownerProcessId();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_user.isValid());
        QVERIFY(m_otherUser.isValid());
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
    }
    void cleanup()
    {
        if (m_runtime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", m_runtime);
    }

    void lockLivesInTheRuntimeFolder()
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_user.path()));
        QCOMPARE(QFileInfo(SingleInstance(QStringLiteral("x")).path()).absolutePath(),
                 QDir(m_user.path()).absolutePath());

        // Without one the lock still stays out of the folder every user shares.
        qunsetenv("XDG_RUNTIME_DIR");
        QVERIFY(QDir(SingleInstance::lockFolder()) != QDir::temp());
    }

    void secondCopyIsRefused()
    {
        QProcess first;
        QVERIFY(launch(first, m_user.path()));
        QTRY_COMPARE_WITH_TIMEOUT(owner(m_user.path()), first.processId(), 30000);
        QCOMPARE(first.state(), QProcess::Running);

        QProcess second;
        QVERIFY(launch(second, m_user.path()));
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(second.readAllStandardError().contains("Talvex Network Management has already run!"));

        // A copy that crashed leaves no lock behind for ever.
        end(first);
        QProcess third;
        QVERIFY(launch(third, m_user.path()));
        QTRY_COMPARE_WITH_TIMEOUT(owner(m_user.path()), third.processId(), 30000);
        QCOMPARE(third.state(), QProcess::Running);
        end(third);
    }

    void otherUsersCopyRuns()
    {
        QProcess mine;
        QVERIFY(launch(mine, m_user.path()));
        QTRY_COMPARE_WITH_TIMEOUT(owner(m_user.path()), mine.processId(), 30000);

        QProcess theirs;
        QVERIFY(launch(theirs, m_otherUser.path()));
        QTRY_COMPARE_WITH_TIMEOUT(owner(m_otherUser.path()), theirs.processId(), 30000);
        QCOMPARE(theirs.state(), QProcess::Running);
        QCOMPARE(mine.state(), QProcess::Running);
        end(theirs);
        end(mine);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
