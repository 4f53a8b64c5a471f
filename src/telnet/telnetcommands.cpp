#include "telnet/telnetcommands.h"

#include "core/mdichild.h"
#include "core/session.h"
#include "core/tmainform.h"
#include "telnet/ttelnetdevform.h"
#include "telnet/ttelnetform.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

void installTelnetCommands(TMainForm &main)
{
    auto *dialog = new TTelnetDevForm(&main);
    QObject::connect(dialog, &TTelnetDevForm::openRequested, &main, [&main] { openTelnetWindow(main); });
    // Modal, but without a nested event loop: the command returns at once.
    main.bind(CommandId::Telnet, dialog, [dialog] {
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        dialog->activateWindow();
    });
}

TTelnetForm *openTelnetWindow(TMainForm &main)
{
    auto *form = new TTelnetForm;
    // Showing the window starts its connection.
    MdiChild::open(main, form, session().telnetForm, QSize());
    return form;
}
