#pragma once

// The printout "Karta zaměstnance": one employee's row and his injury book
// entries, shown beside the card index.

#include "Printout.h"

// The descriptor: ZamestnanecQuery (the employee's ZAMESTNANCI row) and
// ZamUrazyQuery (his URAZEVIDOVANY rows), shown without waiting, page setup
// allowed.
const Printout &EmployeeCardPrintout();

// The card of the employee with `employeeId`. The department prints as its
// caption (code, two blanks, name), read once for the card. An ID that no
// longer exists gives the title line only. Throws TrelvoError.
PreparedDocument PrepareEmployeeCard(Connection &connection, int employeeId);
