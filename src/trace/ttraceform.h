#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class TraceConductor;
class UdpAddress;

// The trace dialog: the community strings of a trace and the address to
// trace. Its Trace action starts a trace through the conductor, which
// owns the trace's timer and state; the messages of the action are shown
// here. Created once and kept for the whole run, so its contents persist
// between openings.
class TTraceForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TTraceForm(QWidget *parent = nullptr);

    QListWidget *comList() const { return m_comList; }
    QLineEdit *comIpt() const { return m_comIpt; }
    QLineEdit *ipIpt() const { return m_ipIpt; }
    QPushButton *addStr() const { return m_addStr; }
    QPushButton *clearStr() const { return m_clearStr; }
    QPushButton *traceOk() const { return m_traceOk; }
    QPushButton *traceCancel() const { return m_traceCancel; }
    TraceConductor *conductor() const { return m_conductor; }
    QTimer *traceTimer() const;
    // A host-name lookup of the Trace action is under way.
    bool lookupPending() const { return m_lookupPending; }

    void addStrClick();
    void traceOkClick();
    void traceCancelClick();

private:
    void continueTrace(const UdpAddress &address, const QStringList &communities);
    void showMessage(const QString &text);

    QListWidget *m_comList;
    QLineEdit *m_comIpt;
    QPushButton *m_addStr;
    QPushButton *m_clearStr;
    QLineEdit *m_ipIpt;
    QPushButton *m_traceOk;
    QPushButton *m_traceCancel;
    TraceConductor *m_conductor;
    quint64 m_lookupId = 0;
    bool m_lookupPending = false;
};
