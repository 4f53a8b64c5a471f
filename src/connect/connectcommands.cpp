/*
 * Binds the main window's connect and table commands to the connect dialog, the active interface
 * table and a find dialog. The progress bar steps on each worker notice. openIfTableForm creates a
 * table window, and that window's save requests enable the Save command and its tool button.
 */
#include "connect/connectcommands.h"

#include "connect/connectionevents.h"
#include "connect/iffinddialog.h"
#include "connect/tiftableform.h"
#include "connect/tsnmpoptform.h"
#include "core/mdichild.h"
#include "core/session.h"
#include "core/tmainform.h"
#include "topology/topologycommands.h"

#include <QAction>
#include <QMdiArea>

namespace {

TIfTableForm *activeTable()
{
    // The result is null when no table is active or the active window is not a table; every
    // command below then does nothing.
    return qobject_cast<TIfTableForm *>(session().activeIfTable.data());
}

} // namespace

void installConnectCommands(TMainForm &main, TSnmpOptForm &dialog)
{
    // Each worker of the current connection that ends steps the progress bar.
    QObject::connect(&ConnectionEvents::instance(), &ConnectionEvents::progressStep, &main,
                     &TMainForm::stepProgress);
    main.bind(CommandId::Connect, &dialog, [&dialog] {
        // The queued call runs exec from the event loop after the command handler returns, instead
        // of nesting a modal loop inside the trigger.
        QMetaObject::invokeMethod(&dialog, "exec", Qt::QueuedConnection);
    });
    main.bind(CommandId::CloseTable, &main, [] {
        if (TIfTableForm *table = activeTable())
            table->close();
    });
    // The star of the active table's neighbours.
    main.bind(CommandId::DisplayTopology, &main, [&main] { displayTopology1Click(main); });

    // One find dialog, owned by the main window, is reused for every search.
    auto *find = new IfFindDialog(&main);
    QObject::connect(find, &IfFindDialog::findNext, &main, [](const QString &text) {
        if (TIfTableForm *table = activeTable())
            table->findNext(text);
    });
    main.bind(CommandId::SearchTable, find, [find] {
        TIfTableForm *table = activeTable();
        if (!table)
            return;
        // The search is reset and the current cell moved to the first data cell before the dialog
        // appears.
        table->startSearch();
        find->show();
        find->raise();
        find->activateWindow();
    });
}

TIfTableForm *openIfTableForm(TMainForm &main)
{
    auto *form = new TIfTableForm;
    QObject::connect(form, &TIfTableForm::saveEnablingRequested, &main, [&main] {
        main.command(CommandId::SaveTable)->setEnabled(true);
        if (QAction *button = main.toolButton(CommandId::SaveTable))
            button->setEnabled(true);
    });
    // The window opens at 80% of the MDI area's visible size.
    MdiChild::open(main, form, session().ifTableForm, main.mdiArea()->viewport()->size() * 0.8);
    return form;
}
