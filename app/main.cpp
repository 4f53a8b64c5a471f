// Talvex Network Management: application start.
#include "config/configcommands.h"
#include "config/confuploadview.h"
#include "connect/connectcommands.h"
#include "connect/tsnmpoptform.h"
#include "core/messages.h"
#include "core/taboutbox.h"
#include "core/tmainform.h"
#include "core/tnmapplication.h"
#include "platform/singleinstance.h"
#include "snmp/snmpengine.h"
#include "telnet/telnetcommands.h"
#include "trace/tracecommands.h"
#include "trace/ttraceform.h"
#include "workbook/samplecommands.h"
#include "workbook/workbookcommands.h"

int main(int argc, char **argv)
{
    // The SNMP library starts before any other thread exists (it sets
    // environment variables) and its thread ends after the application.
    SnmpEngine::Scope snmpEngine;
    TnmApplication app(argc, argv);

    // One copy at a time; the lock lasts until this process ends.
    SingleInstance instance(QStringLiteral("RunOnlyOneInstance"));
    if (!instance.acquire()) {
        Messages::show(QStringLiteral("Talvex Network Management has already run!"));
        return 0;
    }

    // The long-lived windows, in their fixed order; all but the main
    // window stay hidden until called.
    auto *mainForm = new TMainForm;
    auto *aboutBox = new TAboutBox(mainForm);
    auto *snmpOptForm = new TSnmpOptForm(mainForm);
    auto *traceForm = new TTraceForm(mainForm);
    mainForm->setAboutBox(aboutBox);
    installConnectCommands(*mainForm, *snmpOptForm);
    installConfigCommands(*mainForm);
    // The TFTP receiver listens from now until the main window is destroyed.
    installConfUpload(*mainForm);
    installTraceCommands(*mainForm, *traceForm);
    installTelnetCommands(*mainForm);
    installWorkbookCommands(*mainForm);
    installSampleCommands(*mainForm);
    // Every command must have its implementation by now.
    mainForm->checkBindings();
    mainForm->setAttribute(Qt::WA_DeleteOnClose);
    mainForm->showMaximized();
    return app.exec();
}
