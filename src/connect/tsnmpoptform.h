#pragma once

#include <QDialog>

#include <memory>

class Connection;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class TMainForm;

// The connect dialog: community strings, vendor, SNMP version, management
// address, the neighbour option and the bulk option. Its Connect action
// starts a connection and its timer follows it until the interface table is
// shown. Created once and kept for the whole run, so its contents persist
// between openings.
class TSnmpOptForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TSnmpOptForm(TMainForm *mainForm);

    QListWidget *comList() const { return m_comList; }
    QLineEdit *comIpt() const { return m_comIpt; }
    QLineEdit *ipIpt() const { return m_ipIpt; }
    QComboBox *vdBox() const { return m_vdBox; }
    QComboBox *verBox() const { return m_verBox; }
    QCheckBox *nbCheck() const { return m_nbCheck; }
    QCheckBox *bulkCheck() const { return m_bulkCheck; }
    QTimer *myTimer() const { return m_myTimer; }

    void addStrClick();
    void optOkClick();
    void optCancelClick();
    void myTimerTimer();

    // Runs on the GUI thread when the neighbour search of a connection has
    // ended: the current connection's table, neighbours included, goes to
    // the session and the connection continues as without the search. A
    // search of an older connection ends here unseen.
    void neighbourSearchTerminated(const std::shared_ptr<Connection> &connection);

private:
    void continueConnect(const class UdpAddress &address, const QStringList &communities,
                         const class WalkRoad &road);
    // The end of a connection once its table is complete: the table window,
    // then the configuration upload of a Cisco device or "Ready".
    void showTableAndHandOver();
    // Ends the progress display of a connection that a rejected or
    // cancelled Connect dropped.
    void endAbandonedProgress();

    TMainForm *m_mainForm;
    QListWidget *m_comList;
    QLineEdit *m_comIpt;
    QPushButton *m_addStr;
    QPushButton *m_clearStr;
    QComboBox *m_vdBox;
    QComboBox *m_verBox;
    QLineEdit *m_ipIpt;
    QPushButton *m_optOk;
    QPushButton *m_optCancel;
    QCheckBox *m_nbCheck;
    // GETBULK for the tables; only with version 2.
    QCheckBox *m_bulkCheck;
    QTimer *m_myTimer;
    // The host-name lookup under way, if any; answers of other lookups are dropped.
    quint64 m_lookupId = 0;
    bool m_lookupPending = false;
    bool m_abandonedProgress = false;
    // The current connection's neighbour search is under way (the timer
    // is off meanwhile); a Connect drops it as it drops a probe.
    bool m_searchRunning = false;
};
