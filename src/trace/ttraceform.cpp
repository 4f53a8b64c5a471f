/*
 * Builds the trace dialog. Trace passes the listed community strings and the typed address to the
 * conductor and shows a message for each refusal. When the conductor asks for a host-name lookup,
 * the lookup runs on a worker thread. Its answer comes back to the GUI thread tagged with
 * m_lookupId, so Cancel, or a later lookup, makes an older answer be dropped.
 */
#include "trace/ttraceform.h"

#include "core/emptyonfocus.h"
#include "core/messages.h"
#include "snmp/udpaddress.h"
#include "trace/traceconductor.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// These hints are the edits' real starting text, not placeholders, and traceCancelClick puts them
// back.
const char *const CommunityHint = "(Enter community string here)";
const char *const AddressHint = "(Enter Ip Address to Be Traced)";
} // namespace

// The conductor is a child of the dialog, so it lives exactly as long as the dialog does.
TTraceForm::TTraceForm(QWidget *parent) : QDialog(parent), m_conductor(new TraceConductor(this))
{
    setWindowTitle(QStringLiteral("Graphical Tracing Options"));
    setModal(true);

    m_comList = new QListWidget;
    m_comIpt = new QLineEdit(QString::fromLatin1(CommunityHint));
    m_addStr = new QPushButton(QStringLiteral("&Add"));
    m_clearStr = new QPushButton(QStringLiteral("&Clear"));
    m_ipIpt = new QLineEdit(QString::fromLatin1(AddressHint));
    m_traceOk = new QPushButton(QStringLiteral("&Trace"));
    m_traceCancel = new QPushButton(QStringLiteral("Cance&l"));

    // Enter is handled by the edit boxes themselves, never by a default button.
    for (QPushButton *button : {m_addStr, m_clearStr, m_traceOk, m_traceCancel}) {
        // Without this, QDialog would make a focused push button the default, and Enter in an edit
        // box would click it as well as fire returnPressed.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    emptyWhenFocusEntered(m_comIpt);
    emptyWhenFocusEntered(m_ipIpt);

    // The buddy lets the label's mnemonic move focus to its widget, and the widget takes the label
    // text as its accessible name.
    auto label = [](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text);
        l->setBuddy(buddy);
        buddy->setAccessibleName(text);
        return l;
    };
    auto *grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("String List:"), m_comList), 0, 0, Qt::AlignTop);
    grid->addWidget(m_comList, 0, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Community String:"), m_comIpt), 1, 0);
    grid->addWidget(m_comIpt, 1, 1);
    grid->addWidget(m_addStr, 1, 2);
    grid->addWidget(m_clearStr, 1, 3);
    grid->addWidget(label(QStringLiteral("IP Address:"), m_ipIpt), 2, 0);
    grid->addWidget(m_ipIpt, 2, 1, 1, 3);
    m_comList->setMinimumHeight(110);
    m_comIpt->setMinimumWidth(180);
    m_addStr->setAccessibleName(QStringLiteral("Add"));
    m_clearStr->setAccessibleName(QStringLiteral("Clear"));
    m_traceOk->setAccessibleName(QStringLiteral("Trace"));
    m_traceCancel->setAccessibleName(QStringLiteral("Cancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_traceOk);
    buttons->addWidget(m_traceCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    // The size is fixed at 376 by 266, or larger if the layout needs more.
    setFixedSize(sizeHint().expandedTo(QSize(376, 266)));

    setTabOrder(m_comList, m_comIpt);
    setTabOrder(m_comIpt, m_addStr);
    setTabOrder(m_addStr, m_clearStr);
    setTabOrder(m_clearStr, m_ipIpt);
    setTabOrder(m_ipIpt, m_traceOk);
    setTabOrder(m_traceOk, m_traceCancel);

    connect(m_addStr, &QPushButton::clicked, this, &TTraceForm::addStrClick);
    // Clear empties only the edit box; the community list stays as it is.
    connect(m_clearStr, &QPushButton::clicked, m_comIpt, &QLineEdit::clear);
    connect(m_comIpt, &QLineEdit::returnPressed, this, &TTraceForm::addStrClick);
    // Enter in the address box starts a trace only while the community edit box has text, whatever
    // the list holds.
    connect(m_ipIpt, &QLineEdit::returnPressed, this, [this] {
        if (!m_comIpt->text().isEmpty())
            traceOkClick();
    });
    // Deleting a list item removes it from the list, so a double-click drops the selected strings.
    connect(m_comList, &QListWidget::itemDoubleClicked, this, [this] { qDeleteAll(m_comList->selectedItems()); });
    connect(m_traceOk, &QPushButton::clicked, this, &TTraceForm::traceOkClick);
    connect(m_traceCancel, &QPushButton::clicked, this, &TTraceForm::traceCancelClick);
}

QTimer *TTraceForm::traceTimer() const
{
    return m_conductor->traceTimer();
}

void TTraceForm::showMessage(const QString &text)
{
    Messages::show(text, Messages::Icon::None, QString(), this);
}

void TTraceForm::addStrClick()
{
    if (!m_comIpt->text().isEmpty())
        m_comList->addItem(m_comIpt->text());
}

void TTraceForm::traceOkClick()
{
    // One host-name lookup at a time: Enter during a lookup is not a
    // second Trace.
    if (m_lookupPending)
        return;
    // The communities are collected in list order, top first.
    QStringList communities;
    for (int i = 0; i < m_comList->count(); ++i)
        communities << m_comList->item(i)->text();
    const QString address = m_ipIpt->text();
    switch (m_conductor->traceAction(communities, address)) {
    case TraceConductor::Check::Running:
        showMessage(QStringLiteral("Last tracing is running, please wait."));
        return;
    case TraceConductor::Check::NoCommunity:
        showMessage(QStringLiteral("Community string null or error!"));
        return;
    case TraceConductor::Check::NoAddress:
        showMessage(QStringLiteral("Ip address null or error!"));
        return;
    case TraceConductor::Check::InvalidAddress:
        showMessage(QStringLiteral("Ip Address error or invalid!"));
        return;
    case TraceConductor::Check::Started:
        // The trace is under way, so the dialog closes; its contents stay for the next opening.
        close();
        return;
    case TraceConductor::Check::LookupNeeded:
        break;
    }
    // A host name is looked up once, on a worker, and the trace goes to
    // its address; the window stays responsive meanwhile.
    m_traceOk->setEnabled(false);
    m_lookupPending = true;
    // The id is captured by value, so a later bump by Cancel or another lookup tells this answer
    // apart.
    const quint64 lookupId = ++m_lookupId;
    QPointer<TTraceForm> self(this);
    // Only parseAddress runs on the worker. The result is queued to qApp, so continueTrace runs on
    // the GUI thread, and the QPointer drops the answer if the dialog is gone.
    QThread *lookup = QThread::create([self, address, lookupId, communities] {
        const UdpAddress parsed = TraceConductor::parseAddress(address);
        QMetaObject::invokeMethod(
            qApp,
            [self, parsed, lookupId, communities] {
                // A lookup the user cancelled goes no further.
                if (!self || lookupId != self->m_lookupId)
                    return;
                self->m_lookupPending = false;
                self->m_traceOk->setEnabled(true);
                self->continueTrace(parsed, communities);
            },
            Qt::QueuedConnection);
    });
    // The worker thread deletes itself when it finishes.
    connect(lookup, &QThread::finished, lookup, &QObject::deleteLater);
    lookup->start();
}

void TTraceForm::continueTrace(const UdpAddress &address, const QStringList &communities)
{
    switch (m_conductor->launch(address, communities)) {
    case TraceConductor::Check::Started:
        close();
        return;
    case TraceConductor::Check::Running:
        showMessage(QStringLiteral("Last tracing is running, please wait."));
        return;
    // Any other outcome of the launch is reported as an invalid address.
    default:
        showMessage(QStringLiteral("Ip Address error or invalid!"));
        return;
    }
}

void TTraceForm::traceCancelClick()
{
    // The id is bumped only while a lookup is pending, which is the only time an answer can still
    // arrive.
    if (m_lookupPending) {
        // The answer of the abandoned lookup is dropped when it comes.
        ++m_lookupId;
        m_lookupPending = false;
        m_traceOk->setEnabled(true);
    }
    m_comList->clear();
    m_comIpt->setText(QString::fromLatin1(CommunityHint));
    m_ipIpt->setText(QString::fromLatin1(AddressHint));
    close();
}
