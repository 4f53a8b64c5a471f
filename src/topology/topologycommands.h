#pragma once

class TDisplayTopology;
class TMainForm;

// "&Display Topology": with an interface table active, opens one more
// topology window of the session's table as a child of the main window;
// it becomes the latest and the active topology window. Does nothing, and
// returns none, without an active table.
TDisplayTopology *displayTopology1Click(TMainForm &main);
