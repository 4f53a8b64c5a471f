/*
 * Wires the trace dialog into the main window: the conductor gets a factory that opens one result
 * window per trace, probe set-up failures become message boxes, and the Graphical Tracing command
 * shows the dialog. Each window reports its closing to the conductor, which ends the trace when it
 * is the current one.
 */
#include "trace/tracecommands.h"

#include "core/mdichild.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tmainform.h"
#include "telnet/telnetcommands.h"
#include "trace/traceconductor.h"
#include "trace/ttraceform.h"
#include "trace/ttracingresult.h"

void installTraceCommands(TMainForm &main, TTraceForm &dialog)
{
    TraceConductor *conductor = dialog.conductor();
    // The lambda holds main and dialog by reference, so both must outlive every trace the
    // conductor starts.
    conductor->setWindowFactory([&main, &dialog]() -> TraceConductor::Window {
        TTracingResult *form = openTracingResult(main, dialog);
        // The same object serves as the QObject compared on close and as the TraceView.
        return {form, form};
    });
    QObject::connect(conductor, &TraceConductor::probeEnded, &main, [&main](int traceErr) {
        const QString text = TraceConductor::probeErrorText(traceErr);
        // probeErrorText is empty for 0 and for any unknown code, so a probe that ran shows
        // nothing.
        if (!text.isEmpty())
            Messages::show(text, Messages::Icon::None, QString(), &main);
    });
    // Modal, but without a nested event loop: the command returns at once.
    main.bind(CommandId::GraphicalTracing, &dialog, [&dialog] {
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        dialog.raise();
        dialog.activateWindow();
    });
}

TTracingResult *openTracingResult(TMainForm &main, TTraceForm &dialog)
{
    auto *form = new TTracingResult;
    TraceConductor *conductor = dialog.conductor();
    // With the conductor as context, the connection goes away with the conductor.
    QObject::connect(form, &TTracingResult::closed, conductor, [conductor, form] { conductor->windowClosed(form); });
    QObject::connect(form, &TTracingResult::telnetRequested, &main, [&main] { openTelnetWindow(main); });
    MdiChild::open(main, form, session().tracingResult, QSize());
    return form;
}
