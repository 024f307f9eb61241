#pragma once

// What the company window ("Firma") computes and writes, without the window:
// the preview of an employee's personal number, the digit counter's limits,
// and saving the company's details.

#include "Firm.h"

#include <QString>

class Connection;

// The digit counter of the personal number holds 1 to 6 digits.
inline constexpr int FewestPersonalNumberDigits = 1;
inline constexpr int MostPersonalNumberDigits = 6;
int ClampPersonalNumberDigits(int digits);

// The preview of the first personal number: the prefix, the starting number
// written in `digits` places (its last digits when it has more) and two blanks.
// ("Z", 1, 4) gives "Z0001  ".
QString PersonalNumberPreview(const QString &prefix, qint64 start, int digits);

// Saves the company's details: row 1 of FIRMAINFO (the heading of the
// contacts printout) takes the name and address, and "Firm.ini" is written
// anew in one atomic step; both or neither. Throws TrelvoError, leaving the
// old file and the old row when anything is refused.
void SaveFirmDetails(const TFirm &firm, const QString &firmIniPath, Connection &company);

// Brings row 1 of FIRMAINFO in step with the company record: its name, street
// line, town and postcode. Run whenever the record may have changed outside
// the window "Firma" (the company opened, renamed in the list of companies);
// writes (and commits) only when the row differs, and answers whether it
// did. Throws TrelvoError.
bool StoreFirmHeading(const TFirm &firm, Connection &company);
