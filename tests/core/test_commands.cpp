// The command table as the main window uses it: every command found by id,
// bound once by the area that implements it, run from menu, toolbar or
// elsewhere, and a start-up check that no command was forgotten.
#include "config/configcommands.h"
#include "connect/connectcommands.h"
#include "connect/tsnmpoptform.h"
#include "core/commandtable.h"
#include "core/messages.h"
#include "core/tmainform.h"
#include "telnet/telnetcommands.h"
#include "trace/tracecommands.h"
#include "trace/ttraceform.h"
#include "workbook/samplecommands.h"
#include "workbook/workbookcommands.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <stdexcept>

class TestCommands final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Recording starts once for the run, so messages the commands raise are recorded rather than
    // shown and can be read back with Messages::recorded().
    void initTestCase() { Messages::startRecording(); }

    void everyCommandHasItsMenuItem()
    {
        TMainForm main;
        // Each entry of Commands::all() must have a menu action reachable both by its id and by
        // its caption, carrying exactly the table's caption and shortcut.
        for (const CommandInfo &info : Commands::all()) {
            QAction *action = main.command(info.id);
            QVERIFY2(action, info.caption);
            QCOMPARE(action->text(), QString::fromLatin1(info.caption));
            QCOMPARE(action->shortcut(), QKeySequence(QString::fromLatin1(info.shortcut)));
            QCOMPARE(main.action(QString::fromLatin1(info.caption)), action);
            // toolText is a C string: a tool button must exist exactly when its first character is
            // not the terminating zero, so an empty toolText means menu only.
            QCOMPARE(bool(main.toolButton(info.id)), *info.toolText != 0);
        }
    }

    void startUpCheckNamesTheUnboundCommands()
    {
        TMainForm main;
        try {
            // A bare window has bound none of the areas' commands, so checkBindings must throw
            // std::logic_error, and its message has to name the missing captions.
            main.checkBindings();
            QFAIL("a window without the areas' commands passed the check");
        } catch (const std::logic_error &e) {
            const QString what = QString::fromUtf8(e.what());
            QVERIFY2(what.contains("&Open Interface Table"), e.what());
            QVERIFY2(what.contains("Telnet to a Device"), e.what());
            QVERIFY2(what.contains("&Graphical Tracing"), e.what());
            // Own commands and those still to come are not named.
            QVERIFY2(!what.contains("E&xit"), e.what());
        }
    }

    void theProgramBindsEveryCommand()
    {
        // Installs every area's command set on one window, in the way the program does. The dialog
        // and trace form are parented to main, so they are deleted with it. checkBindings must
        // then return without throwing.
        TMainForm main;
        auto *dialog = new TSnmpOptForm(&main);
        installConnectCommands(main, *dialog);
        installConfigCommands(main);
        installTraceCommands(main, *new TTraceForm(&main));
        installTelnetCommands(main);
        installWorkbookCommands(main);
        installSampleCommands(main);
        main.checkBindings();
    }

    void bindingTwiceIsAnError()
    {
        TMainForm main;
        main.bind(CommandId::OpenTable, &main, [] {});
        // Binding an id a second time throws, even with the same owner, so two areas cannot both
        // claim one command.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, main.bind(CommandId::OpenTable, &main, [] {}));
    }

    void commandsRunFromEveryEntry()
    {
        TMainForm main;
        int runs = 0;
        // runs counts calls of the bound function. Triggering a disabled QAction does nothing in
        // Qt, which is why the count stays 1 after setEnabled(false). The tool button and
        // runCommand still reach the binding, bringing it to 3.
        main.bind(CommandId::ExportExcel, &main, [&runs] { ++runs; });
        main.command(CommandId::ExportExcel)->trigger();
        QCOMPARE(runs, 1);
        // The toolbar and context menus run it even while the menu item is
        // disabled; the item itself does not.
        main.command(CommandId::ExportExcel)->setEnabled(false);
        main.command(CommandId::ExportExcel)->trigger();
        QCOMPARE(runs, 1);
        main.toolButton(CommandId::ExportExcel)->trigger();
        main.runCommand(CommandId::ExportExcel);
        QCOMPARE(runs, 3);
        // An unbound command does nothing.
        main.runCommand(CommandId::GraphicalTracing);
    }

    void bindingEndsWithItsOwner()
    {
        TMainForm main;
        int runs = 0;
        // The owner is a separate QObject, so deleting it ends the binding while main lives on.
        // Afterwards isBound is false and runCommand calls nothing, leaving runs at 0.
        auto *owner = new QObject;
        main.bind(CommandId::SampleIos, owner, [&runs] { ++runs; });
        QVERIFY(main.isBound(CommandId::SampleIos));
        delete owner;
        QVERIFY(!main.isBound(CommandId::SampleIos));
        main.runCommand(CommandId::SampleIos);
        QCOMPARE(runs, 0);
    }

    void enablersRunWhenAMenuOpens()
    {
        TMainForm main;
        int runs = 0;
        // An enabler runs on a menu's aboutToShow; emitting the signal by hand for "&Edit" must
        // run it exactly once.
        main.addMenuEnabler(&main, [&runs] { ++runs; });
        Q_EMIT main.menu("&Edit")->aboutToShow();
        QCOMPARE(runs, 1);
    }
};

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
