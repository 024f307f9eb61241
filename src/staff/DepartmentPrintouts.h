#pragma once

// The two printouts of the departments page: the list "Seznam" and the
// contact cards "Vizitkář". Both print the node chosen in the department tree
// and everything below it in pre-order, departments and employees alike, from
// the department list already in memory: preparing one runs no statement.

#include "DepartmentTree.h"
#include "PreparedDocument.h"
#include "Printout.h"

#include <QList>
#include <QString>
#include <QVariant>

struct TFirm;

enum class DepartmentPrintoutKind { List, Cards };

// The items' source as the templates name it.
inline const char *DepartmentPrintoutSource = "frStrediskaDataset";

const Printout &DepartmentPrintout(DepartmentPrintoutKind kind);

// One entry of a printout: a department, or one of its employees.
struct DepartmentPrintoutItem
{
    int department = -1;  // position in the department list
    int employee = -1;    // position in its employees; -1 for the department itself
};

// The tree node and every node below it, in pre-order.
QList<DepartmentPrintoutItem> DepartmentPrintoutItems(const DepartmentTree &tree, int node);

// The value of a printout variable (WORKER, ID, NAME, ADRESA, TELEFON, EMAIL,
// FNC, PARENTSTREDISKO, FAX, MOBIL, WWW, FIRMA, ADRESAFIRMA) for an item;
// an invalid QVariant for a name that is none of them. The addresses join
// only the parts that are filled in.
QVariant DepartmentPrintoutValue(const DepartmentList &list, const TFirm &firm, const DepartmentPrintoutItem &item,
                                 const QString &name);

// Prepares the printout of `items`, telling `progress` after every page.
// Throws TrelvoError and PreparationStopped.
PreparedDocument PrepareDepartmentPrintout(DepartmentPrintoutKind kind, const DepartmentList &list,
                                           const QList<DepartmentPrintoutItem> &items, const TFirm &firm,
                                           const PreparationProgress &progress = {});
