#pragma once

#include "platform/tftp/tftpsettings.h"

class ConfUpload;
class TMainForm;

// The window side of the configuration upload.

// Creates the main window's configuration upload (receiver listening from
// now until the window is destroyed, MyConfTimer idle) and connects its
// poll to the analysis window. When the receiver cannot listen, status
// panel 0 says so once and the program carries on.
ConfUpload *installConfUpload(TMainForm &main, const TftpSettings &receiver = {});

// The hand-over after a Cisco device's table window: starts ConfThread and
// returns true when the configuration is on its way, so that the poll ends
// the connection. False when nothing will come (no upload installed, or no
// receiver, which the first time is explained in a message): the caller
// ends the connection itself.
bool startConfigUpload(TMainForm &main);
