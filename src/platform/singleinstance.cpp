#include "platform/singleinstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

SingleInstance::SingleInstance(const QString &name)
    : m_path(QDir(lockFolder()).filePath(name + QStringLiteral(".lock"))),
      m_lock(std::make_unique<QLockFile>(m_path))
{
    // A live owner keeps the lock however long it runs; a lock whose owner
    // process no longer exists is taken over (QLockFile checks the pid).
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    return m_lock->tryLock(0);
}

qint64 SingleInstance::ownerProcessId() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    return m_lock->getLockInfo(&pid, &host, &application) ? pid : 0;
}

QString SingleInstance::lockFolder()
{
    // The runtime folder belongs to the user alone (mode 0700) and lasts
    // while the user is logged in; Qt falls back to a private folder of the
    // user's in the temporary folder when the desktop names none.
    for (const auto location : {QStandardPaths::RuntimeLocation, QStandardPaths::GenericCacheLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QDir().mkpath(folder))
            return folder;
    }
    // Without a home folder: a folder named after the user in the shared
    // temporary folder, so that users still do not share one lock.
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    const QString folder = QDir::temp().filePath(QStringLiteral("tnm-") + user);
    return QDir().mkpath(folder) ? folder : QDir::tempPath();
}
