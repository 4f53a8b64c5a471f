#include "core/mdichild.h"

#include "core/tmainform.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShowEvent>
#include <QWidget>

#include <algorithm>

namespace {

// How many child windows are between their close and the end of their
// frame: the MDI area's own activation of another child meanwhile is not
// the user's choice.
int s_closing = 0;

void endClosingLater()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { s_closing = std::max(0, s_closing - 1); },
        Qt::QueuedConnection);
}

} // namespace

MdiChild::MdiChild(QWidget *form, QPointer<QObject> *active)
    : QObject(form), m_form(form), m_active(active)
{
    setObjectName(QStringLiteral("MdiChild"));
    if (!form)
        return; // the notifier
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->installEventFilter(this);
    // Clicks reach the innermost widget; watching the application sees a
    // click anywhere inside the window or on its frame.
    qApp->installEventFilter(this);
}

MdiChild *MdiChild::track(QWidget *form, QPointer<QObject> &active)
{
    if (MdiChild *existing = of(form))
        return existing;
    auto *child = new MdiChild(form, &active);
    child->adoptSubWindow();
    return child;
}

MdiChild *MdiChild::of(const QWidget *form)
{
    return form ? form->findChild<MdiChild *>(QStringLiteral("MdiChild"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

QMdiSubWindow *MdiChild::open(TMainForm &main, QWidget *form, QPointer<QObject> &latest,
                              const QSize &preferred)
{
    QMdiSubWindow *window = main.mdiArea()->addSubWindow(form);
    main.placeChild(window, preferred.isValid() ? preferred : window->sizeHint());
    latest = form;
    form->show();
    window->show();
    return window;
}

MdiChild *MdiChild::notifier()
{
    static QPointer<MdiChild> notifier;
    if (!notifier) {
        notifier = new MdiChild(nullptr, nullptr);
        notifier->setParent(QCoreApplication::instance());
    }
    return notifier;
}

void MdiChild::makeActive()
{
    if (m_closed || !m_active || *m_active == m_form)
        return;
    *m_active = m_form;
    Q_EMIT activated();
    Q_EMIT notifier()->activeWindowsChanged();
}

void MdiChild::adoptSubWindow()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(m_form->parentWidget());
    if (!sub || sub == m_subWindow)
        return;
    m_subWindow = sub;
    // Closing the window frees its frame as well, not just hides it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] {
        if (s_closing == 0)
            makeActive();
    });
    connect(m_form, &QObject::destroyed, sub, &QObject::deleteLater);
}

void MdiChild::closed()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_active) {
        *m_active = nullptr;
        Q_EMIT notifier()->activeWindowsChanged();
    }
    ++s_closing;
    if (m_subWindow) {
        connect(m_subWindow, &QObject::destroyed, QCoreApplication::instance(), endClosingLater);
        // Does nothing when the frame's own close brought us here.
        m_subWindow->close();
    } else {
        endClosingLater();
    }
}

bool MdiChild::contains(QObject *object) const
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return false;
    if (widget == m_form || m_form->isAncestorOf(widget))
        return true;
    return m_subWindow && (widget == m_subWindow || m_subWindow->isAncestorOf(widget));
}

bool MdiChild::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_form)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (contains(watched))
            makeActive();
        break;
    case QEvent::ParentChange:
        if (watched == m_form)
            adoptSubWindow();
        break;
    case QEvent::Show:
        // Only the window's own showing counts, not the main window's
        // return from the task bar.
        if (watched == m_form && !event->spontaneous())
            makeActive();
        break;
    case QEvent::WindowActivate:
        if (watched == m_form && m_form->isWindow() && s_closing == 0)
            makeActive();
        break;
    case QEvent::Close:
        if (watched == m_form)
            closed();
        break;
    default:
        break;
    }
    return false;
}
