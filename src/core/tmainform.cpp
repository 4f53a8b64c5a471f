/*
 * Builds the main frame from the command table: each menu item and toolbar button calls runCommand
 * with its id, which runs whatever callable an area stored for that id through bind. updateMenus
 * recomputes which menu items are enabled from the session's active-window pointers and from the
 * enablers areas add. It runs when a menu is about to show, when the MDI area activates a
 * sub-window and when MdiChild's notifier reports a change. The status bar holds a text panel and
 * a fixed-width panel whose last drawn rectangle positions a progress bar, which is created by the
 * first beginProgress. Child windows are placed, cascaded and tiled inside the MDI viewport.
 */
#include "core/tmainform.h"

#include "core/mdichild.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/toolbaricons.h"
#include "platform/desktopapps.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace {
const char *const HelpFileName = "Talvex Network Management.html";
const char *const HomePage = "https://www.example.com/talvex-network-management/";

// Status panel 1: draws nothing itself; its rectangle is recorded each time
// it is drawn, for the progress bar laid over it.
class ProgressPanel final : public QWidget
{
public:
    // The callback receives the panel's geometry, which is in the status bar's coordinates once
    // addWidget has reparented the panel. That is the same parent the progress bar is created
    // with, so the rectangle can be applied to the bar unchanged.
    ProgressPanel(int width, std::function<void(QRect)> drawn) : m_drawn(std::move(drawn))
    {
        setFixedWidth(width);
    }

protected:
    void paintEvent(QPaintEvent *) override { m_drawn(geometry()); }

private:
    std::function<void(QRect)> m_drawn;
};

// The enum's underlying value is the index into m_commands, m_toolButtons and m_bindings. Callers
// use at(), so an id past the size those vectors were given throws std::out_of_range.
std::size_t slot(CommandId id)
{
    return static_cast<std::size_t>(id);
}
} // namespace

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Talvex Network Management v1.0.1"));
    m_mdi = new QMdiArea(this);
    m_mdi->setAccessibleName(QStringLiteral("Workspace"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    m_confTimer = new QTimer(this);
    // The timer is never started here; confTimer hands it out only while no child timer with the
    // upload's object name exists.
    m_confTimer->setInterval(1000);

    // The vectors must be sized before buildMenus, buildToolBar and bindOwnCommands, because those
    // index them by command id with operator[] or at().
    m_commands.resize(Commands::all().size(), nullptr);
    m_toolButtons.resize(Commands::all().size(), nullptr);
    m_bindings.resize(Commands::all().size());
    buildMenus();
    buildToolBar();
    buildStatusBar();
    bindOwnCommands();
    // Shortcuts follow the enabling rules, so the rules are applied as soon
    // as the window the user works in changes, not only when a menu opens.
    connect(MdiChild::notifier(), &MdiChild::activeWindowsChanged, this, &TMainForm::updateMenus);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &TMainForm::updateMenus);
    session().mainForm = this;
}

TMainForm::~TMainForm()
{
    // The children closed by the base class's destructor must not reach
    // this half-destroyed window.
    disconnect(m_mdi, nullptr, this, nullptr);
    // With both connections gone, neither sub-window activations nor notifier signals emitted
    // during the base-class destruction can call updateMenus.
    disconnect(MdiChild::notifier(), nullptr, this, nullptr);
    // Teardown: the shared arrays are emptied with the main window.
    session().teardown();
}

QTimer *TMainForm::confTimer() const
{
    // findChild searches the whole tree of children, so the upload's timer is found wherever it
    // was parented below this window.
    if (auto *timer = findChild<QTimer *>(QStringLiteral("MyConfTimer")))
        return timer;
    return m_confTimer;
}

int TMainForm::scaled(int pixels) const
{
    // The classic 8-point interface font is 13 pixels high at 96 dpi.
    constexpr double ClassicFontHeight = 13.0;
    // Example: with a 26-pixel font, 100 becomes int(100*26/13.0+0.5) = 200. With a 10-pixel font
    // the product gives 77, but std::max keeps 100, so sizes only ever grow.
    return std::max(pixels, int(pixels * fontMetrics().height() / ClassicFontHeight + 0.5));
}

QAction *TMainForm::command(CommandId id) const
{
    return m_commands.at(slot(id));
}

QAction *TMainForm::toolButton(CommandId id) const
{
    return m_toolButtons.at(slot(id));
}

void TMainForm::bind(CommandId id, QObject *context, std::function<void()> run)
{
    Binding &binding = m_bindings.at(slot(id));
    // Only the stored callable is checked, so a command whose context object has been destroyed
    // still cannot be bound a second time.
    if (binding.run)
        throw std::logic_error(std::string("command bound twice: ") + Commands::info(id).caption);
    binding.context = context;
    binding.run = std::move(run);
}

bool TMainForm::isBound(CommandId id) const
{
    const Binding &binding = m_bindings.at(slot(id));
    // A binding counts only while its callable is set and its context object still exists. After
    // the context is destroyed, the QPointer is null and the command reads as unbound.
    return binding.run && binding.context;
}

void TMainForm::checkBindings() const
{
    QStringList unbound;
    for (const CommandInfo &info : Commands::all()) {
        // Commands flagged mayStayUnbound are skipped. Every other command without a live binding
        // adds its caption, and all of them are reported in one exception.
        if (!info.mayStayUnbound && !isBound(info.id))
            unbound << QString::fromLatin1(info.caption);
    }
    if (!unbound.isEmpty())
        throw std::logic_error("commands without an implementation: " + unbound.join(", ").toStdString());
}

void TMainForm::runCommand(CommandId id)
{
    // Copied: the command may close the window that bound it.
    const Binding binding = m_bindings.at(slot(id));
    // A binding whose context has been destroyed is skipped silently, so triggering its menu item
    // or button does nothing.
    if (binding.run && binding.context)
        binding.run();
}

QAction *TMainForm::action(const QString &caption) const
{
    for (const CommandInfo &info : Commands::all()) {
        // Captions are compared verbatim, including any & mnemonic marker, and the first command
        // in table order wins.
        if (caption == QLatin1String(info.caption))
            return command(info.id);
    }
    return nullptr;
}

QMenu *TMainForm::menu(const QString &caption) const
{
    for (QMenu *m : m_menus) {
        if (m->title() == caption)
            return m;
    }
    return nullptr;
}

void TMainForm::buildMenus()
{
    for (const MenuLayout &layout : Commands::menus()) {
        QMenu *menu = menuBar()->addMenu(QString::fromLatin1(layout.caption));
        m_menus << menu;
        for (const CommandSlot &item : layout.items) {
            if (item.separator) {
                menu->addSeparator();
                continue;
            }
            const CommandInfo &info = Commands::info(item.id);
            QAction *a = menu->addAction(QString::fromLatin1(info.caption));
            a->setObjectName(QString::fromLatin1(info.caption));
            // An empty shortcut string in the table means the item has no shortcut.
            if (*info.shortcut)
                a->setShortcut(QKeySequence(QString::fromLatin1(info.shortcut)));
            a->setStatusTip(QString::fromLatin1(info.hint));
            const CommandId id = item.id;
            // The id is captured by value, so each action keeps calling runCommand for its own
            // slot.
            connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
            m_commands[slot(id)] = a;
        }
        // Every menu refreshes the enabling rules just before it drops down, so its items reflect
        // the active windows at that moment.
        connect(menu, &QMenu::aboutToShow, this, &TMainForm::updateMenus);
    }
    m_windowMenu = menu(QStringLiteral("&Window"));
    // The numbered list of open windows is rebuilt each time the Window menu opens.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &TMainForm::fillWindowMenu);
}

void TMainForm::buildToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Toolbar"));
    bar->setObjectName(QStringLiteral("Toolbar"));
    bar->setAccessibleName(QStringLiteral("Toolbar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Buttons run the commands but keep their own enabled state: the menu
    // rules do not touch them, and each command checks what it needs.
    for (const CommandSlot &item : Commands::toolBar()) {
        if (item.separator) {
            bar->addSeparator();
            continue;
        }
        const CommandInfo &info = Commands::info(item.id);
        const QString hint = QString::fromLatin1(info.hint);
        QAction *b = bar->addAction(ToolBarIcons::icon(item.id), QString::fromLatin1(info.toolText));
        // Without a tooltip of its own, a button shows the command's hint.
        b->setToolTip(*info.toolTip ? QString::fromLatin1(info.toolTip) : hint);
        b->setStatusTip(hint);
        // The prefix keeps button names apart from menu actions, whose object name is the bare
        // caption.
        b->setObjectName(QStringLiteral("button:") + hint);
        const CommandId id = item.id;
        connect(b, &QAction::triggered, this, [this, id] { runCommand(id); });
        m_toolButtons[slot(id)] = b;
    }
}

void TMainForm::bindOwnCommands()
{
    // close() goes through closeEvent, which closes every child window first.
    bind(CommandId::Exit, this, [this] { close(); });
    bind(CommandId::Cut, this, [this] { editCommand("cut"); });
    bind(CommandId::Copy, this, [this] { editCommand("copy"); });
    bind(CommandId::Paste, this, [this] { editCommand("paste"); });
    bind(CommandId::Cascade, this, [this] { cascade(); });
    bind(CommandId::TileHorizontally, this, [this] { tile(Qt::Horizontal); });
    bind(CommandId::TileVertically, this, [this] { tile(Qt::Vertical); });
    bind(CommandId::MinimizeAll, this, [this] {
        for (QMdiSubWindow *w : m_mdi->subWindowList())
            w->showMinimized();
    });
    bind(CommandId::ArrangeAll, this, [this] { m_mdi->tileSubWindows(); });
    // All three help commands open the same local help document.
    for (CommandId help : {CommandId::HelpContents, CommandId::Tutorials, CommandId::FeedbackAndSupport})
        bind(help, this, [this] { openHelp(); });
    bind(CommandId::Homepage, this, [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(HomePage))); });
    // A queued exec lets runCommand and the triggering signal return before the about box starts
    // its modal loop. Nothing happens until setAboutBox has supplied a box.
    bind(CommandId::About, this, [this] {
        if (m_aboutBox)
            QMetaObject::invokeMethod(m_aboutBox, "exec", Qt::QueuedConnection);
    });
}

void TMainForm::buildStatusBar()
{
    m_statusPanel = new QLabel(this);
    m_statusPanel->setFixedWidth(scaled(300));
    m_statusPanel->setAccessibleName(QStringLiteral("Status"));
    // Each repaint of panel 1 records its rectangle and moves the bar over it, so the bar follows
    // the panel when the status bar is resized.
    m_progressPanel = new ProgressPanel(scaled(400), [this](QRect rect) {
        m_panelRect = rect;
        placeProgressBar();
    });
    m_progressPanel->setAccessibleName(QStringLiteral("Progress"));
    statusBar()->addWidget(m_statusPanel);
    statusBar()->addWidget(m_progressPanel);
    statusBar()->setSizeGripEnabled(true);
    setStatusText(QStringLiteral("Ready for connection"));
}

void TMainForm::setStatusText(const QString &text)
{
    m_statusText = text;
    m_statusPanel->setText(text);
    m_statusPanel->setAccessibleDescription(text);
}

QString TMainForm::statusText() const
{
    return m_statusText;
}

void TMainForm::beginProgress(const QString &status)
{
    setStatusText(status);
    if (!m_progressBar) {
        m_progressBar = new QProgressBar(statusBar());
        // With a range of 400 and steps of 40, ten calls to stepProgress fill the bar.
        m_progressBar->setRange(0, 400);
        m_progressBar->setTextVisible(false);
        m_progressBar->setAccessibleName(QStringLiteral("Progress"));
    }
    m_progressBar->setValue(0);
    placeProgressBar();
    m_progressBar->show();
    m_progressBar->raise();
}

void TMainForm::stepProgress()
{
    if (m_progressBar)
        m_progressBar->setValue(std::min(m_progressBar->value() + 40, m_progressBar->maximum()));
}

void TMainForm::endProgress(const QString &status, bool hideBar)
{
    if (m_progressBar) {
        m_progressBar->setValue(0);
        if (hideBar)
            m_progressBar->hide();
    }
    setStatusText(status);
}

void TMainForm::placeProgressBar()
{
    if (!m_progressBar)
        return;
    // Before the panel has been painted, m_panelRect is null and the panel's current geometry is
    // used instead.
    const QRect panel = m_panelRect.isNull() ? m_progressPanel->geometry() : m_panelRect;
    // Geometry is set only when it differs, so repeated paints of the panel do not reapply the
    // same rectangle.
    if (m_progressBar->geometry() != panel)
        m_progressBar->setGeometry(panel);
}

bool TMainForm::event(QEvent *event)
{
    // The long hint of the item under the mouse goes to panel 0; when the
    // mouse leaves, the panel shows the state of the work again.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        // An empty tip means the mouse has left the item; the stored status text is shown again.
        const QString shown = tip.isEmpty() ? m_statusText : tip;
        m_statusPanel->setText(shown);
        m_statusPanel->setAccessibleDescription(shown);
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::showEvent(QShowEvent *event)
{
    // Only the first showing starts without active windows; restoring the
    // window from the task bar keeps what the user works in.
    if (!m_shownOnce) {
        m_shownOnce = true;
        // The pointers are cleared only on the first showing, so a later show event leaves the
        // user's current table and configuration windows active.
        session().activeIfTable = nullptr;
        session().activeConfigFrm = nullptr;
    }
    QMainWindow::showEvent(event);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // The children are closed before the base class handles the event, so each can run its own
    // close handling while this window still exists.
    m_mdi->closeAllSubWindows();
    QMainWindow::closeEvent(event);
}

void TMainForm::addMenuEnabler(QObject *context, std::function<void()> enabler)
{
    m_enablers.push_back({context, std::move(enabler)});
}

void TMainForm::updateMenus()
{
    const Session &s = session();
    // QPointer turns null when the window is destroyed, so a closed table or configuration window
    // disables its commands here.
    const bool table = s.activeIfTable != nullptr;
    const bool config = s.activeConfigFrm != nullptr;
    command(CommandId::CloseTable)->setEnabled(table);
    command(CommandId::SaveTableAs)->setEnabled(table);
    // Plain Save also needs the file name the table was last saved to or loaded from.
    command(CommandId::SaveTable)->setEnabled(table && !s.ifTableFile.isEmpty());
    command(CommandId::SaveConfigDocumentAs)->setEnabled(config);
    command(CommandId::PrintConfigDocument)->setEnabled(config);
    // The editor's own state refines these; the configuration area adds
    // that rule.
    command(CommandId::Undo)->setEnabled(false);
    command(CommandId::Redo)->setEnabled(false);
    command(CommandId::Delete)->setEnabled(false);
    for (CommandId id : {CommandId::SelectAll, CommandId::Find, CommandId::Replace, CommandId::SetFonts})
        command(id)->setEnabled(config);
    command(CommandId::SearchTable)->setEnabled(table);
    command(CommandId::DisplayTopology)->setEnabled(table);
    command(CommandId::ExportExcel)->setEnabled(table);
    // Enablers whose context has been destroyed are skipped but stay in the vector.
    for (const Enabler &enabler : m_enablers) {
        if (enabler.context)
            enabler.enable();
    }
}

void TMainForm::placeChild(QMdiSubWindow *window, const QSize &preferred)
{
    constexpr int Step = 28;
    const QSize area = m_mdi->viewport()->size();
    const QSize size = preferred.boundedTo(area);
    window->resize(size);
    const int room = std::min(area.width() - size.width(), area.height() - size.height());
    // Example: a 500x400 window in an 800x600 viewport leaves room = min(300, 200) = 200, giving
    // steps = 200/28+1 = 8. The offsets cycle through 0, 28, … 196, and 196 stays within 200.
    const int steps = room >= Step ? room / Step + 1 : 1;
    // The offset never exceeds 28*(room/28), which is at most room, so the window stays inside the
    // area. The cap of 8 makes placement restart at the corner after eight windows.
    const int offset = Step * (m_placedChildren++ % std::min(steps, 8));
    window->move(offset, offset);
}

void TMainForm::fillWindowMenu()
{
    // Deleting the old actions removes them from the menu before the list is rebuilt.
    qDeleteAll(m_windowListActions);
    m_windowListActions.clear();
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList();
    if (windows.isEmpty())
        return;
    m_windowListActions << m_windowMenu->addSeparator();
    int number = 1;
    for (QMdiSubWindow *window : windows) {
        // Entries are numbered from 1, and the & makes each number the item's keyboard mnemonic.
        QAction *a = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(window->windowTitle()));
        a->setCheckable(true);
        a->setChecked(window == m_mdi->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, window] { m_mdi->setActiveSubWindow(window); });
        m_windowListActions << a;
    }
}

// The children that Cascade and Tile arrange: all but the minimised ones.
QList<QMdiSubWindow *> TMainForm::arrangedChildren() const
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *w : m_mdi->subWindowList()) {
        if (!w->isMinimized())
            windows << w;
    }
    return windows;
}

// Overlaps the children a step apart from the top left, each at a size
// that keeps its contents readable (the area's own cascade shrinks them to
// a few captions' width).
void TMainForm::cascade()
{
    const QList<QMdiSubWindow *> windows = arrangedChildren();
    if (windows.isEmpty())
        return;
    const QSize area = m_mdi->viewport()->size();
    const int step = scaled(24);
    const int n = int(windows.size());
    // The size starts at two thirds of the viewport and is raised to at least the scaled 480x320,
    // but never beyond the viewport itself.
    QSize size(area.width() * 2 / 3, area.height() * 2 / 3);
    size = size.expandedTo(QSize(std::min(area.width(), scaled(480)), std::min(area.height(), scaled(320))));
    // Example: a 900x600 viewport with step 24 gives a 600x400 size and fit = min(300/24,
    // 200/24)+1 = 9. The tenth window wraps back to offset 0. When the size fills the viewport,
    // fit is 1 and all windows share one spot.
    const int fit = std::max(1, std::min((area.width() - size.width()) / step,
                                         (area.height() - size.height()) / step) + 1);
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *w = windows[i];
        // Maximized windows are restored first so that the explicit geometry takes effect.
        w->showNormal();
        const int offset = step * (i % fit);
        w->setGeometry(offset, offset, size.width(), size.height());
        w->raise();
    }
    // The last window was raised last, so it is on top and becomes the active one.
    m_mdi->setActiveSubWindow(windows.last());
}

// Stacks the children top to bottom (horizontal tiles) or side by side.
void TMainForm::tile(Qt::Orientation orientation)
{
    const QList<QMdiSubWindow *> windows = arrangedChildren();
    if (windows.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        windows[i]->showNormal();
        if (orientation == Qt::Horizontal) {
            // Integer division leaves any remainder unused: a height of 601 split three ways gives
            // strips of 200, with 1 pixel left at the bottom.
            const int h = area.height() / n;
            windows[i]->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            windows[i]->setGeometry(i * w, 0, w, area.height());
        }
    }
}

void TMainForm::openHelp()
{
    // The help document is looked for next to the executable.
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(HelpFileName);
    if (!DesktopApps::showDocument(path))
        Messages::show(QStringLiteral("Help file error or not exists."), Messages::Icon::None, QString(), this);
}

// Clipboard commands act on the focused edit control, if it has them.
void TMainForm::editCommand(const char *slot)
{
    // The slot is invoked by name. If the focused widget has no such method, invokeMethod returns
    // false and nothing else happens.
    if (QWidget *focus = QApplication::focusWidget())
        QMetaObject::invokeMethod(focus, slot);
}
