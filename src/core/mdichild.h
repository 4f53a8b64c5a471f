#pragma once

#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;
class TMainForm;

// The life cycle every child window of the main window shares: the window
// becomes the active one of its kind when it is shown, clicked or its
// frame is activated, and stops being it when it closes; closing frees
// the window together with its MDI frame. While a window closes, the MDI
// area activates another one by itself; that does not count as the user
// choosing it, so no kind gets a new active window from it.
class MdiChild final : public QObject
{
    Q_OBJECT

public:
    // Tracks form, whose kind's active window is held in active.
    static MdiChild *track(QWidget *form, QPointer<QObject> &active);
    // The tracker of form, or none.
    static MdiChild *of(const QWidget *form);

    // Adds a tracked form to the main window's MDI area, sized to preferred
    // (the frame's own size hint when invalid; shrunk to fit) and placed a step from the previous child, records it
    // as its kind's latest window and shows it, which makes it active.
    static QMdiSubWindow *open(TMainForm &main, QWidget *form, QPointer<QObject> &latest,
                               const QSize &preferred);

    void makeActive();
    bool isClosed() const { return m_closed; }
    QMdiSubWindow *subWindow() const { return m_subWindow; }

    // Emitted on the GUI thread whenever any kind's active window changes.
    static MdiChild *notifier();

Q_SIGNALS:
    // This form became the active window of its kind.
    void activated();
    // Sent by the notifier only.
    void activeWindowsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MdiChild(QWidget *form, QPointer<QObject> *active);
    void adoptSubWindow();
    void closed();
    bool contains(QObject *object) const;

    QWidget *m_form = nullptr;
    QPointer<QObject> *m_active = nullptr;
    QPointer<QMdiSubWindow> m_subWindow;
    bool m_closed = false;
};
