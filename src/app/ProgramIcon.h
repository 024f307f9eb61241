#pragma once

// The program's icon (a register book with the first-aid sign), in every size
// rendered from its drawing, for the windows and the About box.

#include <QIcon>

QIcon ProgramIcon();
