#pragma once

// The printout of the company's contact persons: one card per contact with
// the company's heading from FIRMAINFO row 1, read afresh each time.

#include "Printout.h"

class QWidget;

// Makes sure the company templates are compiled in and registered.
void RegisterCompanyTemplates();

const Printout &ContactsPrintout();
// Prepares the printout from the open company and shows its preview; a
// failure is shown as an error box.
void PreviewContacts(QWidget *parent);
