#include "platform/desktopapps.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace DesktopApps {

namespace {
std::function<bool(const QString &)> s_query;
std::function<bool(const QString &)> s_opener;

bool queryDesktop(const QString &mimeType)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // The shell reports a missing handler when the file is opened.
    Q_UNUSED(mimeType);
    return true;
#else
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    QProcess process;
    process.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // A local query; the bound only keeps a broken desktop set-up from
    // freezing the window.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
           && !process.readAllStandardOutput().trimmed().isEmpty();
#endif
}

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
// How long the opener may take to report that nothing can show a file. The
// plain xdg-open gives up within a fraction of a second; desktop openers
// (gio, kde-open) hand the file over and end as quickly.
constexpr int OpenerVerdictMs = 3000;

// Runs xdg-open and waits for its exit status. While it waits the window
// still repaints but takes no input. An opener still running when the time
// is up is left to end on its own (it is not killed with this program).
bool runOpener(const QString &xdgOpen, const QString &path)
{
    auto *opener = new QProcess;
    // The viewer may write much or read its input; neither comes to us.
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    QTimer time;
    time.setSingleShot(true);
    QObject::connect(&time, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(opener, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(opener, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    opener->start(xdgOpen, {path});
    if (!opener->waitForStarted()) {
        delete opener;
        return false;
    }
    time.start(OpenerVerdictMs);
    if (opener->state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (opener->state() != QProcess::NotRunning) {
        QObject::disconnect(opener, nullptr, &loop, nullptr);
        QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
        return true;
    }
    const bool shown = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
    delete opener;
    return shown;
}
#endif
} // namespace

bool showDocument(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    if (s_opener)
        return s_opener(path);
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // The shell reports there whether an application took the file.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#else
    // The desktop service starts xdg-open and reports success whatever it
    // does next; its exit status is the only word on whether it worked.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return runOpener(xdgOpen, path);
#endif
}

bool hasDefaultApplication(const QString &mimeType)
{
    return s_query ? s_query(mimeType) : queryDesktop(mimeType);
}

bool openFile(const QString &path)
{
    return s_opener ? s_opener(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setQueryForTesting(std::function<bool(const QString &)> query)
{
    s_query = std::move(query);
}

void setOpenerForTesting(std::function<bool(const QString &)> opener)
{
    s_opener = std::move(opener);
}

} // namespace DesktopApps
