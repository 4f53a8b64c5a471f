#pragma once

#include <QString>

#include <functional>

// The desktop's default applications: whether one is registered for a kind
// of file, and opening a file with it. Tests replace both so that nothing
// is started.
namespace DesktopApps {

// MIME type of Excel 97-2003 workbooks.
inline const QString ExcelMimeType = QStringLiteral("application/vnd.ms-excel");

// True when the desktop names a default application for mimeType (on Linux
// through "xdg-mime query default"; false when xdg-mime is missing).
bool hasDefaultApplication(const QString &mimeType);

// Opens the file with the desktop's default application; false if the
// desktop could not start one.
bool openFile(const QString &path);

// Shows a document (the manual, say) with the desktop's default
// application for its kind of file. False when it cannot be shown: the file
// is missing, or the desktop's opener reports that nothing can show it.
// Unlike openFile, this waits (up to three seconds, taking no user input
// meanwhile) for the opener's verdict; an opener still running by then runs
// the viewer itself, and the document counts as shown.
bool showDocument(const QString &path);

// Test hooks: replace the query and the opening (also that of showDocument);
// an empty function restores the desktop's own.
void setQueryForTesting(std::function<bool(const QString &mimeType)> query);
void setOpenerForTesting(std::function<bool(const QString &path)> opener);

} // namespace DesktopApps
