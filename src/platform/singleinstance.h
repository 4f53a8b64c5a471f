#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Keeps a second copy of the program from running for the same user. The
// lock is a file in the user's runtime folder (one per user and machine,
// like a lock of the login session), holding the owner's process id; other
// users run their own copies. A lock left by a copy that crashed is
// recognised as stale and taken over.
class SingleInstance final
{
public:
    explicit SingleInstance(const QString &name);
    ~SingleInstance();

    // True when this process now holds the lock (until it ends).
    bool acquire();

    // Process id written in the lock file by the copy that holds it (or
    // held it last, if it died); 0 when there is no lock file.
    qint64 ownerProcessId() const;

    // The lock file's path.
    QString path() const { return m_path; }

    // The user's folder for locks: the runtime folder, else the user's
    // cache folder; a folder named after the user in the temporary folder
    // as a last resort.
    static QString lockFolder();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
