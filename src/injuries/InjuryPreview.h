#pragma once

// Showing the injury documents: the blank paper forms and the filled document
// of a stored row, each in its preview window.

#include "InjuryDocuments.h"

class QAction;
class QWidget;

// The blank paper form of a document in its modal preview. Touches no database.
void PreviewBlankForm(InjuryDocument document, QWidget *parent);

// Connects a blank-form action of the main window ("Tisk formuláře",
// "Tisk registračního formuláře", ...) to PreviewBlankForm: ZaznamPrintEmpty to
// the book entry, RegPrintEmpty to the registered record, SKUrazPrintEmpty to
// the school record, PrintHlZmenEmpty to the report of changes.
void ConnectBlankFormAction(QAction *action, InjuryDocument document, QWidget *parent);

// The document of a stored row (by ID, through the document's single-row
// query on the open company database) in its preview: modal, except the
// registered record, whose preview leaves the main window usable. A database
// failure is shown as an error box and nothing else happens.
void PreviewInjuryDocument(InjuryDocument document, int id, QWidget *parent);
