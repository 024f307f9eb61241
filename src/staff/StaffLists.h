#pragma once

// The lists of employees and departments that the main window shows, and the
// department captions every department column uses.

#include "ListColumns.h"

#include <QHash>
#include <QString>

class Connection;

// The caption of every department by its ID: code, two blanks, name, unescaped.
// One statement, read once per refresh of a list. Throws TrelvoError.
QHash<int, QString> DepartmentCaptions(Connection &connection);

// "Přehled zaměstnanců": every employee, the department as its caption.
const ListDefinition &EmployeeOverviewList();
// The department grid of the page "Střediska".
const ListDefinition &DepartmentGridList();
