#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <memory>
#include <utility>

// Which run of one kind of background work (a connection, a neighbour
// search, a trace) is the current one. Starting a run replaces the one
// before; the results of a run that is no longer current are dropped, so
// an older run never changes what a newer one shows. Used on the GUI
// thread only.
template <class Run>
class CurrentRun final
{
public:
    CurrentRun() = default;
    CurrentRun(const CurrentRun &) = delete;
    CurrentRun &operator=(const CurrentRun &) = delete;

    // Makes run the current one (none when null).
    CurrentRun &operator=(std::shared_ptr<Run> run)
    {
        m_run = std::move(run);
        return *this;
    }
    void clear() { m_run.reset(); }

    const std::shared_ptr<Run> &get() const { return m_run; }
    operator const std::shared_ptr<Run> &() const { return m_run; }
    Run *operator->() const { return m_run.get(); }
    explicit operator bool() const { return bool(m_run); }

    bool isCurrent(const std::shared_ptr<Run> &run) const { return run && run == m_run; }
    friend bool operator==(const CurrentRun &current, const std::shared_ptr<Run> &run)
    {
        return current.m_run == run;
    }

    // Runs publish(run) only while run is the current one; says whether it did.
    template <class Publish>
    bool publishIfCurrent(const std::shared_ptr<Run> &run, Publish &&publish) const
    {
        if (!isCurrent(run))
            return false;
        std::forward<Publish>(publish)(*run);
        return true;
    }

    // From any thread: hands publish to the GUI thread, where it runs only
    // if run is still the current one by then. The CurrentRun must outlive
    // the application's event loop (it lives in the session).
    template <class Publish>
    void postIfCurrent(std::shared_ptr<Run> run, Publish publish) const
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, run = std::move(run), publish = std::move(publish)]() mutable {
                publishIfCurrent(run, publish);
            },
            Qt::QueuedConnection);
    }

private:
    std::shared_ptr<Run> m_run;
};
