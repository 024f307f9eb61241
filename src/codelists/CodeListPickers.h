#pragma once

// The code-list pickers as pickers of record windows (RecordFields.h): each
// gets the texts of the boxes beside its button and gives the chosen ones, or
// nothing when the user closed it without a choice.

#include "RecordFields.h"

#include <QString>

Picker InsurerPicker();   // code and name of a health insurer
Picker CzIscoPicker();    // code and name of a CZ-ISCO occupation
Picker OkecPicker();      // code and name of an OKEČ activity
Picker CzNacePicker();    // code and name of a CZ-NACE activity
Picker PostcodePicker();  // postcode and town
// A name from the name list `table` (ZRANENI, CASTITELA) shown under `caption`.
Picker NamePicker(const QString &table, const QString &caption);
