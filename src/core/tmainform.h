#pragma once

#include "core/commandtable.h"

#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QRect>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;

// The main frame window: an MDI area for every child window, the menus and
// toolbar from which every command is reached, and the status bar whose
// first panel shows the state of the work under way and whose second
// panel hosts its progress bar. The areas of the program implement the
// commands: each binds its commands by id when it is installed.
class TMainForm final : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    QMdiArea *mdiArea() const { return m_mdi; }

    // Commands. A command runs what was bound to it; binding one twice is
    // a programming error. checkBindings() throws std::logic_error naming
    // every command that is still unbound and may not be.
    QAction *command(CommandId id) const;
    QAction *toolButton(CommandId id) const;
    void bind(CommandId id, QObject *context, std::function<void()> run);
    bool isBound(CommandId id) const;
    void checkBindings() const;
    // Runs a command even while its menu item is disabled (the toolbar and
    // context menus do; each command checks what it needs itself).
    void runCommand(CommandId id);
    // Lookups by caption, for tests and diagnostics.
    QAction *action(const QString &caption) const;
    QMenu *menu(const QString &caption) const;

    // Applies the enabling rules of the menus: the main window's own, then
    // those the areas added. Runs when a menu drops down and whenever the
    // active child window of a kind changes, so shortcuts follow too.
    void updateMenus();
    void addMenuEnabler(QObject *context, std::function<void()> enabler);

    // Status panel 0.
    void setStatusText(const QString &text);
    QString statusText() const;
    // The rectangle of status panel 1 as last drawn (all 0 before).
    QRect progressPanelRect() const { return m_panelRect; }
    QWidget *progressPanel() const { return m_progressPanel; }

    // The progress display of the work under way (a connection, an upload,
    // a trace): status text and a bar from 0 to 400 laid over panel 1.
    void beginProgress(const QString &status);
    void stepProgress();
    // Ends it: the bar goes to 0 (and is hidden if asked), panel 0 shows status.
    void endProgress(const QString &status, bool hideBar = false);
    // The bar; none before the first progress display.
    QProgressBar *progressBar() const { return m_progressBar; }

    // MyConfTimer of the configuration upload installed on this window
    // (config/confupload.h); before that, a timer that nothing starts.
    QTimer *confTimer() const;

    // Sizes a new child window to preferred (shrunk to fit the MDI area) and
    // places it a step down and right of the previous one, always wholly
    // inside the area, so that no new window opens half out of sight.
    void placeChild(QMdiSubWindow *window, const QSize &preferred);

    void setAboutBox(QWidget *about) { m_aboutBox = about; }

    // A pixel size meant for the classic 8-point interface font, scaled to
    // the font this window actually uses.
    int scaled(int pixels) const;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Binding
    {
        QPointer<QObject> context;
        std::function<void()> run;
    };
    struct Enabler
    {
        QPointer<QObject> context;
        std::function<void()> enable;
    };

    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void bindOwnCommands();
    void fillWindowMenu();
    QList<QMdiSubWindow *> arrangedChildren() const;
    void cascade();
    void tile(Qt::Orientation orientation);
    void openHelp();
    void editCommand(const char *slot);
    void placeProgressBar();

    QMdiArea *m_mdi = nullptr;
    QLabel *m_statusPanel = nullptr;
    QWidget *m_progressPanel = nullptr;
    QRect m_panelRect;
    QString m_statusText;
    QPointer<QProgressBar> m_progressBar;
    QTimer *m_confTimer = nullptr;
    QPointer<QWidget> m_aboutBox;
    QMenu *m_windowMenu = nullptr;
    QList<QMenu *> m_menus;
    QList<QAction *> m_windowListActions;
    std::vector<QAction *> m_commands;
    std::vector<QAction *> m_toolButtons;
    std::vector<Binding> m_bindings;
    std::vector<Enabler> m_enablers;
    int m_placedChildren = 0;
    bool m_shownOnce = false;
};
