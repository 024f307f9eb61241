#include "DepartmentTreeView.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

constexpr int NodeRole = Qt::UserRole + 1;

// A small figure: head and shoulders in the given colour.
QIcon personIcon(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(5, 1, 6, 6));
    painter.drawRoundedRect(QRectF(3, 8, 10, 7), 3, 3);
    return QIcon(pixmap);
}

const QIcon &departmentIcon()
{
    static const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    return icon;
}

const QIcon &manIcon()
{
    static const QIcon icon = personIcon(QColor(0x3a, 0x6e, 0xc8));
    return icon;
}

const QIcon &womanIcon()
{
    static const QIcon icon = personIcon(QColor(0xd0, 0x4a, 0x7a));
    return icon;
}

QTreeWidgetItem *itemFor(const DepartmentList &list, const DepartmentTree &tree, int n)
{
    const DepartmentTree::Node &node = tree.node(n);
    auto *item = new QTreeWidgetItem;
    const Department &department = list.at(node.department);
    if (node.isEmployee()) {
        const DepartmentMember &member = department.employees.at(node.employee);
        item->setText(0, member.caption());
        item->setIcon(0, member.woman ? womanIcon() : manIcon());
    } else {
        item->setText(0, department.caption());
        item->setIcon(0, departmentIcon());
    }
    item->setData(0, NodeRole, n);
    for (int child : node.children)
        item->addChild(itemFor(list, tree, child));
    return item;
}

void expand(QTreeWidgetItem *item, const DepartmentTree &tree)
{
    item->setExpanded(tree.node(DepartmentTreeNodeOf(item)).expanded);
    for (int i = 0; i < item->childCount(); ++i)
        expand(item->child(i), tree);
}

} // namespace

void ShowDepartmentTree(QTreeWidget *widget, const DepartmentList &list, const DepartmentTree &tree)
{
    const bool blocked = widget->blockSignals(true);
    widget->clear();
    QList<QTreeWidgetItem *> top;
    for (int n : tree.topLevel())
        top << itemFor(list, tree, n);
    widget->addTopLevelItems(top);
    // Expanding works only on items that are in the widget.
    for (QTreeWidgetItem *item : top)
        expand(item, tree);
    widget->blockSignals(blocked);
}

int DepartmentTreeNodeOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, NodeRole).toInt() : -1;
}

QTreeWidgetItem *DepartmentTreeItem(QTreeWidget *widget, int node)
{
    if (node < 0)
        return nullptr;
    for (QTreeWidgetItemIterator it(widget); *it; ++it)
        if (DepartmentTreeNodeOf(*it) == node)
            return *it;
    return nullptr;
}
