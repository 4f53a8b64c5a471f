#pragma once

class QLineEdit;

// Makes edit empty itself whenever the focus moves into it within its
// window (a click, Tab, a mnemonic), so that the user starts a fresh entry.
// The window becoming active again, after a message box say, keeps the
// text, so that the user can mend it.
void emptyWhenFocusEntered(QLineEdit *edit);
