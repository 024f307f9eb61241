#pragma once

// The program's help: an HTML page compiled into the program, written into
// the data folder and opened in the user's browser.

#include <QString>

class TUrazData;

// The program's version and the schema versions of the open company's
// databases, as the About box and the help show them.
QString VersionsText(const TUrazData *data);

// Writes the help page into `folder` (ending with a separator), with
// `versions` in its heading, and gives its path; empty when it could not be
// written.
QString WriteHelpPage(const QString &folder, const QString &versions = QString());
// Opens the help in the user's browser; tells the user when it cannot.
void OpenHelp(const TUrazData &data);
