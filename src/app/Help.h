#pragma once

// The program's help: an HTML page shipped with the program (beside the
// executable in the build tree, in the share folder when installed), opened in
// the user's browser.

#include <QString>

// Opens the help page at `path` in the user's browser; tells the user when the
// page is missing or no browser opens it.
void OpenHelp(const QString &path);
