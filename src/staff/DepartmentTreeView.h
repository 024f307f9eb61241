#pragma once

// Shows a department tree in a tree widget: one item per node, captioned as
// the list captions it, with the department, man or woman icon, expanded as
// the tree says. Each item carries its node number.

#include "DepartmentTree.h"

class QTreeWidget;
class QTreeWidgetItem;

// Replaces the widget's items by the tree's nodes.
void ShowDepartmentTree(QTreeWidget *widget, const DepartmentList &list, const DepartmentTree &tree);
// The node an item shows; -1 for none.
int DepartmentTreeNodeOf(const QTreeWidgetItem *item);
// The item that shows `node`; nullptr when none does.
QTreeWidgetItem *DepartmentTreeItem(QTreeWidget *widget, int node);
