/*
 * Builds the connect dialog and carries a connection from the Connect click to the shown interface
 * table. optOkClick gathers the form into a request and has ConnectAction check it. It then either
 * connects at once or first resolves a host name on a worker thread, and continueConnect closes
 * the dialog and starts a one-second timer. myTimerTimer polls the session until its interface
 * table is filled, then starts a neighbour search or goes straight to showTableAndHandOver.
 * m_lookupId, m_lookupPending, m_abandonedProgress and m_searchRunning together keep cancelled or
 * superseded work away from the dialog and the progress display.
 */
#include "connect/tsnmpoptform.h"

#include "connect/connectaction.h"
#include "connect/connectcommands.h"
#include "connect/tiftableform.h"
#include "config/confupload.h"
#include "config/confuploadview.h"
#include "core/emptyonfocus.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tmainform.h"
#include "discovery/neighboursearch.h"
#include "snmp/snmp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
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
// The hints are the edits' real initial text, not placeholders: emptyWhenFocusEntered removes them
// when the user enters a box, and optCancelClick puts them back.
const char *const CommunityHint = "(Enter community string here)";
const char *const AddressHint = "(Enter management ip here)";
} // namespace

TSnmpOptForm::TSnmpOptForm(TMainForm *mainForm) : QDialog(mainForm), m_mainForm(mainForm)
{
    setWindowTitle(QStringLiteral("Configuration and Interface Table Analysis"));
    setModal(true);

    // The list takes no focus, so it stays out of the tab chain set below; extended selection lets
    // one double click remove several strings.
    m_comList = new QListWidget;
    m_comList->setFocusPolicy(Qt::NoFocus);
    m_comList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_comIpt = new QLineEdit(QString::fromLatin1(CommunityHint));
    m_addStr = new QPushButton(QStringLiteral("&Add"));
    m_clearStr = new QPushButton(QStringLiteral("&Clear"));
    m_vdBox = new QComboBox;
    m_vdBox->addItems({QStringLiteral("General Device (default)"), QStringLiteral("Cisco")});
    m_verBox = new QComboBox;
    m_verBox->addItems({QStringLiteral("V1 (default)"), QStringLiteral("V2")});
    m_ipIpt = new QLineEdit(QString::fromLatin1(AddressHint));
    m_optOk = new QPushButton(QStringLiteral("Co&nnect"));
    m_optCancel = new QPushButton(QStringLiteral("Cance&l"));
    m_nbCheck = new QCheckBox(QStringLiteral("Show Neighbor Information"));
    auto *note = new QLabel(
        QStringLiteral("(Notification: Selecting this option may take several minutes to be done.)"));
    note->setWordWrap(true);
    m_bulkCheck = new QCheckBox(QStringLiteral("Use bulk requests (SNMP V2 only)"));
    // Starts disabled because the version box starts at V1; the currentIndexChanged handler below
    // enables it only for index 1.
    m_bulkCheck->setEnabled(false);
    // Polls the session once a second after a connection is launched; continueConnect starts it
    // and myTimerTimer stops it.
    m_myTimer = new QTimer(this);
    m_myTimer->setInterval(1000);

    // Enter is handled by the edit boxes themselves, never by a default button.
    for (QPushButton *button : {m_addStr, m_clearStr, m_optOk, m_optCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    emptyWhenFocusEntered(m_comIpt);
    emptyWhenFocusEntered(m_ipIpt);

    // Builds a buddy label and gives the buddy the caption, ampersands removed, as its accessible
    // name: a caption such as "&Vendor:" gives "Vendor:".
    auto label = [](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text);
        l->setBuddy(buddy);
        buddy->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        return l;
    };
    auto *grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("String List:"), m_comList), 0, 0, Qt::AlignTop);
    grid->addWidget(m_comList, 0, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Community String:"), m_comIpt), 1, 0);
    grid->addWidget(m_comIpt, 1, 1);
    grid->addWidget(m_addStr, 1, 2);
    grid->addWidget(m_clearStr, 1, 3);
    grid->addWidget(label(QStringLiteral("Vendor:"), m_vdBox), 2, 0);
    grid->addWidget(m_vdBox, 2, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Snmp Version:"), m_verBox), 3, 0);
    grid->addWidget(m_verBox, 3, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Ip Address:"), m_ipIpt), 4, 0);
    grid->addWidget(m_ipIpt, 4, 1, 1, 3);
    grid->addWidget(m_nbCheck, 5, 1, 1, 3);
    grid->addWidget(note, 6, 1, 1, 3);
    grid->addWidget(m_bulkCheck, 7, 1, 1, 3);
    m_comList->setMinimumHeight(90);
    m_comIpt->setMinimumWidth(260);
    m_nbCheck->setAccessibleName(m_nbCheck->text());
    m_bulkCheck->setAccessibleName(m_bulkCheck->text());
    m_addStr->setAccessibleName(QStringLiteral("Add"));
    m_clearStr->setAccessibleName(QStringLiteral("Clear"));
    m_optOk->setAccessibleName(QStringLiteral("Connect"));
    m_optCancel->setAccessibleName(QStringLiteral("Cancel"));
    m_comList->setAccessibleName(QStringLiteral("String List:"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_optOk);
    buttons->addWidget(m_optCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The size is fixed from the layout's hint at construction, so the dialog cannot be resized.
    setFixedSize(sizeHint());

    setTabOrder(m_comIpt, m_addStr);
    setTabOrder(m_addStr, m_clearStr);
    setTabOrder(m_clearStr, m_vdBox);
    setTabOrder(m_vdBox, m_verBox);
    setTabOrder(m_verBox, m_ipIpt);
    setTabOrder(m_ipIpt, m_optOk);
    setTabOrder(m_optOk, m_optCancel);
    setTabOrder(m_optCancel, m_nbCheck);
    setTabOrder(m_nbCheck, m_bulkCheck);

    connect(m_addStr, &QPushButton::clicked, this, &TSnmpOptForm::addStrClick);
    connect(m_clearStr, &QPushButton::clicked, m_comIpt, &QLineEdit::clear);
    connect(m_comIpt, &QLineEdit::returnPressed, this, &TSnmpOptForm::addStrClick);
    connect(m_ipIpt, &QLineEdit::returnPressed, this, [this] {
        // Enter in the address box connects only while the community edit holds text; it looks at
        // that edit, not at the list that Connect reads.
        if (!m_comIpt->text().isEmpty())
            optOkClick();
    });
    // Removes every selected item, not only the one double-clicked.
    connect(m_comList, &QListWidget::itemDoubleClicked, this, [this] { qDeleteAll(m_comList->selectedItems()); });
    // GETBULK exists from version 2 on.
    connect(m_verBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_bulkCheck->setEnabled(index == 1); });
    connect(m_optOk, &QPushButton::clicked, this, &TSnmpOptForm::optOkClick);
    connect(m_optCancel, &QPushButton::clicked, this, &TSnmpOptForm::optCancelClick);
    connect(m_myTimer, &QTimer::timeout, this, &TSnmpOptForm::myTimerTimer);
    session().snmpOptForm = this;
}

void TSnmpOptForm::addStrClick()
{
    if (!m_comIpt->text().isEmpty())
        m_comList->addItem(m_comIpt->text());
}

void TSnmpOptForm::optOkClick()
{
    // One host-name lookup at a time: Enter during a lookup is not a
    // second Connect.
    if (m_lookupPending)
        return;
    ConnectRequest request;
    // Index 0 of each box is its default entry, the general vendor and version 1.
    request.generalVendor = m_vdBox->currentIndex() == 0;
    request.versionOne = m_verBox->currentIndex() == 0;
    request.address = m_ipIpt->text();
    request.showNeighbours = m_nbCheck->isChecked();
    // A box left checked under V2 counts only while enabled, so switching back to V1 turns bulk
    // requests off without unchecking it.
    request.bulkRequests = m_bulkCheck->isEnabled() && m_bulkCheck->isChecked();
    for (int i = 0; i < m_comList->count(); ++i)
        request.communities << m_comList->item(i)->text();

    // The reset drops any connection still running: its progress display
    // ends here unless the new connection takes it over.
    const ConnectCheck check = ConnectAction::begin(request);
    // A previous connection still shows progress while its timer polls or its neighbour search
    // runs; both stop here, and m_abandonedProgress records that its display must still be ended
    // if this Connect goes no further.
    if (m_myTimer->isActive() || m_searchRunning) {
        m_myTimer->stop();
        if (ConfUpload *upload = ConfUpload::of(m_mainForm))
            upload->disableTimer();
        m_abandonedProgress = true;
        m_searchRunning = false;
    }
    // Each rejection ends the dropped progress first, so the status reads "Ready" behind the
    // message.
    switch (check) {
    case ConnectCheck::EmptyCommunityList:
        endAbandonedProgress();
        Messages::show(QStringLiteral("Community string null or error!"), Messages::Icon::None, QString(), this);
        return;
    case ConnectCheck::EmptyAddress:
        endAbandonedProgress();
        Messages::show(QStringLiteral("Ip address null or error!"), Messages::Icon::None, QString(), this);
        return;
    case ConnectCheck::Ready:
        break;
    }
    // The address is read back from the session after begin, not from the edit.
    const QString address = session().mgmtIp;
    // An address that needs no lookup is parsed and connected right here on the GUI thread.
    if (!ConnectAction::needsLookup(address)) {
        continueConnect(ConnectAction::parseAddress(address), request.communities,
                        ConnectAction::roadFor(request));
        return;
    }
    // A host name is looked up on a worker so that the window stays
    // responsive; the connection goes on when the answer is back.
    m_optOk->setEnabled(false);
    m_lookupPending = true;
    // Each lookup gets a new id, and Cancel or a later lookup bumps m_lookupId: lookup 1 answered
    // after a Cancel that raised the id to 2 fails the check and is discarded.
    const quint64 lookupId = ++m_lookupId;
    // The guard turns null if the dialog is destroyed before the answer comes back.
    QPointer<TSnmpOptForm> self(this);
    QThread *lookup = QThread::create([self, address, lookupId, communities = request.communities,
                                       road = ConnectAction::roadFor(request)] {
        // The parse, with any name resolution it does, runs on the worker; only its result crosses
        // to the GUI thread.
        const UdpAddress parsed = ConnectAction::parseAddress(address);
        // A queued call on the application object, so the dialog is touched only on the GUI
        // thread.
        QMetaObject::invokeMethod(qApp, [self, parsed, lookupId, communities, road] {
            // A lookup the user cancelled, or one superseded, goes no further.
            if (!self || lookupId != self->m_lookupId)
                return;
            self->m_lookupPending = false;
            self->m_optOk->setEnabled(true);
            self->continueConnect(parsed, communities, road);
        }, Qt::QueuedConnection);
    });
    // The thread object deletes itself once its function has returned.
    connect(lookup, &QThread::finished, lookup, &QObject::deleteLater);
    lookup->start();
}

void TSnmpOptForm::continueConnect(const UdpAddress &address, const QStringList &communities,
                                   const WalkRoad &road)
{
    // An invalid address ends any dropped progress and leaves the dialog open for correction.
    if (ConnectAction::launch(address, communities, road) == ConnectOutcome::InvalidAddress) {
        endAbandonedProgress();
        Messages::show(QStringLiteral("Ip Address error or invalid!"), Messages::Icon::None, QString(), this);
        return;
    }
    // The new connection takes over the progress display, so nothing abandoned is left to end.
    m_abandonedProgress = false;
    m_myTimer->start();
    if (ConfUpload *upload = ConfUpload::of(m_mainForm))
        upload->enableTimer();
    session().configFrm = nullptr;
    // The dialog closes and the busy cursor is restored before the main window starts the
    // "Connecting" progress and steps it once.
    close();
    QApplication::restoreOverrideCursor();
    m_mainForm->beginProgress(QStringLiteral("Connecting"));
    m_mainForm->stepProgress();
}

void TSnmpOptForm::endAbandonedProgress()
{
    // Ends the display at most once per abandonment; without the flag, a rejected Connect with no
    // earlier connection would end a progress that never started.
    if (!m_abandonedProgress)
        return;
    m_abandonedProgress = false;
    m_mainForm->endProgress(QStringLiteral("Ready"));
}

void TSnmpOptForm::optCancelClick()
{
    // Bumping the id makes the pending answer fail its id check; Connect is re-enabled for the
    // next try.
    if (m_lookupPending) {
        // The answer of the abandoned lookup is dropped when it comes.
        ++m_lookupId;
        m_lookupPending = false;
        m_optOk->setEnabled(true);
        endAbandonedProgress();
    }
    // Cancel resets every field to its initial state; a successful Connect closes without this, so
    // its inputs stay for the next opening.
    m_comList->clear();
    m_comIpt->setText(QString::fromLatin1(CommunityHint));
    m_vdBox->setCurrentIndex(0);
    m_verBox->setCurrentIndex(0);
    m_ipIpt->setText(QString::fromLatin1(AddressHint));
    m_nbCheck->setChecked(false);
    m_bulkCheck->setChecked(false);
    close();
}

void TSnmpOptForm::myTimerTimer()
{
    Session &s = session();
    // A nonzero snmpErr stops polling and reports the failure; the method still goes on to check
    // ifTableFilled.
    if (s.snmpErr != 0) {
        m_myTimer->stop();
        if (ConfUpload *upload = ConfUpload::of(m_mainForm))
            upload->disableTimer();
        Messages::show(QStringLiteral("SNMP connection error!Please check the community strings and local "
                                      "network connectivity."),
                       Messages::Icon::Warning, QStringLiteral("Talvex Network Management"), m_mainForm);
        m_mainForm->endProgress(QStringLiteral("Ready"));
    }
    // Until the table is filled the timer keeps polling; once it is, the timer stops below, so the
    // handover happens only once.
    if (!s.ifTableFilled)
        return;
    if (s.showNbr) {
        // The neighbour search continues the connection when it ends.
        m_searchRunning = true;
        QPointer<TSnmpOptForm> self(this);
        // The callback holds only a guard, so the end of a search is ignored if the dialog is
        // gone.
        NeighbourSearch::start(s.connection.get(), [self](const std::shared_ptr<Connection> &connection) {
            if (self)
                self->neighbourSearchTerminated(connection);
        });
    } else {
        showTableAndHandOver();
    }
    m_myTimer->stop();
}

void TSnmpOptForm::neighbourSearchTerminated(const std::shared_ptr<Connection> &connection)
{
    // publish returns false for a search that is no longer current; its result is dropped and
    // m_searchRunning stays as the newer Connect left it.
    if (!NeighbourSearch::publish(connection))
        return;
    m_searchRunning = false;
    showTableAndHandOver();
}

void TSnmpOptForm::showTableAndHandOver()
{
    Session &s = session();
    m_mainForm->stepProgress();
    if (ConfUpload *upload = ConfUpload::of(m_mainForm))
        upload->enableTimer();
    openIfTableForm(*m_mainForm);
    // A Cisco device's connection ends once its configuration is shown;
    // when none can come, it ends here like any other.
    if (s.devVendor != QLatin1String("Cisco") || !startConfigUpload(*m_mainForm)) {
        m_mainForm->stepProgress();
        m_mainForm->endProgress(QStringLiteral("Ready"));
        Snmp::socket_cleanup();
    }
}
