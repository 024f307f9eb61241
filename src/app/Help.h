#pragma once

// The program's help: an HTML page shipped with the program (beside the
// executable in the build tree, in the share folder when installed). It is
// opened in the user's browser from a copy in the data folder whose heading
// carries the versions of the program and of the open company's databases.

#include <QString>

class TUrazData;

// The program's version and the schema versions of the open company's
// databases, as the About box and the help show them.
QString VersionsText(const TUrazData *data);

// Writes the shipped help page `page` into `folder` (ending with a separator),
// with `versions` in its heading, and gives the copy's path; empty when the
// page cannot be read or the copy cannot be written.
QString WriteHelpPage(const QString &page, const QString &folder, const QString &versions = QString());
// Opens the shipped help page `page` in the user's browser through its copy in
// `dataFolder`; tells the user when the page is missing, the copy cannot be
// written or no browser opens it.
void OpenHelp(const QString &page, const QString &dataFolder, const QString &versions);
