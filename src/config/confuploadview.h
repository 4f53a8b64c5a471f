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

// The hand-over after a Cisco device's table window: starts ConfThread, and
// the poll ends the connection once the configuration is shown. False when
// it is known that nothing can come, because the receiver has no port
// (explained in a message the first time): the caller then ends the
// connection itself. Without an installed upload the hand-over does
// nothing and returns true.
bool startConfigUpload(TMainForm &main);
