#pragma once

// The company's own copy of what was typed into the portal: the lines of
// annex 3 (the record) or annex 2 (the report at once) as a printout, with the
// lines still missing named at the top. It previews, prints and exports like
// every other printout.

#include "PortalContent.h"
#include "Printout.h"

// "frPodkladPortal": sections with their lines, the page count at the foot.
const Printout &PortalContentPrintout();

// Prepares the printout of `lines` under `title` ("Podklad pro portál SÚIP –
// záznam o pracovním úrazu") and `subtitle` (who and when). Throws TrelvoError.
PreparedDocument PreparePortalContent(const QString &title, const QString &subtitle, const QList<ContentLine> &lines);
