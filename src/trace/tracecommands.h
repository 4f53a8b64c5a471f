#pragma once

class TMainForm;
class TTraceForm;
class TTracingResult;

// Connects "Graphical Tracing" of the Analysis menu (and with it the
// toolbar's Trace button) to the trace dialog, gives each trace a result
// window as a child of the main window, shows the probe's set-up failures
// and opens a telnet terminal from a double-click in a drawing.
void installTraceCommands(TMainForm &main, TTraceForm &dialog);

// Creates a tracing-result window as a child of the main window, records it
// as the session's tracingResult and shows it, which makes it active.
TTracingResult *openTracingResult(TMainForm &main, TTraceForm &dialog);
