/*
 * Clears a line edit whenever focus enters it, through an event filter object parented to the
 * edit, so the filter lives and dies with the edit.
 */
#include "core/emptyonfocus.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace {

class EmptyOnFocus final : public QObject
{
public:
    explicit EmptyOnFocus(QLineEdit *edit) : QObject(edit), m_edit(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_edit && event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_edit->clear();
        }
        // The event is never consumed, so the edit still takes the focus normally.
        return false;
    }

private:
    QLineEdit *m_edit;
};

} // namespace

void emptyWhenFocusEntered(QLineEdit *edit)
{
    new EmptyOnFocus(edit);
}
