#pragma once

class TIfTableForm;
class TMainForm;
class TSnmpOptForm;

// The connection and interface-table commands of the main window: the
// connect dialog, closing the active table, searching it and drawing the
// topology of its neighbours.
void installConnectCommands(TMainForm &main, TSnmpOptForm &dialog);

// Creates an interface-table window from the session as a child of the
// main window and shows it; it becomes the latest and the active table.
TIfTableForm *openIfTableForm(TMainForm &main);
