#include "DepartmentsPage.h"

#include "ActionBar.h"
#include "DBListView.h"
#include "DepartmentTreeView.h"
#include "EmployeePages.h"
#include "Error.h"
#include "FirmStructForm.h"
#include "ListPage.h"
#include "MessageBoxes.h"
#include "PreviewForm.h"
#include "PreviewPane.h"
#include "SqlLiteral.h"
#include "StaffLists.h"
#include "UrazData.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// "Typ tisku" in its order.
enum PrintKindItem { CardsItem, ListItem };

} // namespace

DepartmentsPage::DepartmentsPage(const ActionList &actions, QWidget *parent) : QWidget(parent), m_actions(actions)
{
    setObjectName(QStringLiteral("StrediskaPage"));

    m_toolBar = new ActionBar(this);
    m_toolBar->setObjectName(QStringLiteral("StrediskaToolBar"));
    for (ActionId id : {ActionId::StrediskoEdit, ActionId::AddWorkerToStredisko, ActionId::PrintActualMan,
                        ActionId::AddZaznamZamestnance, ActionId::DeleteSTR})
        m_toolBar->addAction(actions[id]);

    m_printKind = new QComboBox;
    m_printKind->setObjectName(QStringLiteral("TypTiskuCombo"));
    m_printKind->addItems({QStringLiteral("Vizitkář"), QStringLiteral("Seznam")});
    m_printKind->setCurrentIndex(-1);
    m_tree = new QTreeWidget;
    m_toolBar->offerAsContextMenuOf(m_tree);
    m_tree->setObjectName(QStringLiteral("StrediskaTree"));
    m_tree->setHeaderHidden(true);
    m_preview = new TPreviewPane;
    m_preview->setObjectName(QStringLiteral("frPreview2"));
    m_preview->setPageSetupAllowed(true);
    m_grid = new ListPage(DepartmentGridList());
    m_grid->setObjectName(QStringLiteral("StrediskaGrid"));

    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("Typ tisku")));
    leftLayout->addWidget(m_printKind);
    leftLayout->addWidget(m_tree, 1);
    auto *right = new QSplitter(Qt::Vertical);
    right->addWidget(m_preview);
    right->addWidget(m_grid);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 1);
    auto *split = new QSplitter(Qt::Horizontal);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBar);
    layout->addWidget(split, 1);

    // A node chosen by mouse or keyboard acts alike.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { nodeSelected(); });
    connect(m_printKind, &QComboBox::currentIndexChanged, this, [this] { nodeSelected(); });
    connect(actions[ActionId::StrediskoEdit], &QAction::triggered, this, &DepartmentsPage::StrediskoEditExecute);
    connect(actions[ActionId::AddWorkerToStredisko], &QAction::triggered, this,
            &DepartmentsPage::AddWorkerToStrediskoExecute);
    connect(actions[ActionId::DeleteSTR], &QAction::triggered, this, &DepartmentsPage::DeleteSTRExecute);
    // "Odstranit středisko" acts on the grid's current department: none, nothing to delete.
    connect(m_grid, &ListPage::currentIdChanged, this, [this](int id) {
        m_actions[ActionId::DeleteSTR]->setEnabled(m_connection && id >= 0);
    });
}

void DepartmentsPage::updateEmployeeAction()
{
    sharedActionsChanged();
}

bool DepartmentsPage::serves(ActionId id) const
{
    return id == ActionId::PrintActualMan || id == ActionId::AddZaznamZamestnance;
}

bool DepartmentsPage::canRun(ActionId) const
{
    return m_connection && selectedEmployeeId() >= 0;
}

void DepartmentsPage::run(ActionId id)
{
    if (id == ActionId::PrintActualMan)
        emit employeeCardRequested(selectedEmployeeId());
    else if (id == ActionId::AddZaznamZamestnance)
        emit injuryEntryRequested(selectedEmployeeId());
}

void DepartmentsPage::companyOpened(TUrazData &dataModule, const TFirm &firm)
{
    m_connection = &dataModule.ZUserDataConnection;
    m_firm = firm;
    m_actions[ActionId::StrediskoEdit]->setEnabled(true);
    m_grid->companyOpened(dataModule, firm);
    m_actions[ActionId::DeleteSTR]->setEnabled(m_grid->currentId() >= 0);
    m_content.companyOpened();
}

void DepartmentsPage::companyClosed()
{
    m_connection = nullptr;
    m_firm = TFirm();
    m_content.companyClosed();
    m_grid->companyClosed();
    m_tree->clear();
    m_treeModel.clear();
    m_list.clear();
    m_items.clear();
    m_preview->setDocument(PreparedDocument());
    for (ActionId id : {ActionId::StrediskoEdit, ActionId::DeleteSTR, ActionId::AddWorkerToStredisko})
        m_actions[id]->setEnabled(false);
    sharedActionsChanged();
}

void DepartmentsPage::pageShown()
{
    m_content.shown();
    m_grid->pageShown();
    updateEmployeeAction();
}

void DepartmentsPage::pageLeft()
{
    m_content.left();
    m_grid->pageLeft();
}

void DepartmentsPage::staffChanged()
{
    m_content.changed();
}

void DepartmentsPage::guarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const TrelvoError &error) {
        ShowError(this, error);
    }
}

void DepartmentsPage::rebuild()
{
    if (!m_connection)
        return;
    // The chosen node by what it shows, to choose it again in the new tree.
    const int node = selectedNode();
    const bool wasEmployee = node >= 0 && m_treeModel.node(node).isEmployee();
    const int shownId = selectedEmployeeId() >= 0
                            ? selectedEmployeeId()
                            : (node >= 0 ? m_list.at(m_treeModel.node(node).department).id : -1);

    DepartmentList list;
    list.build(*m_connection, true);
    m_list = std::move(list);
    m_treeModel.build(m_list, true);
    ShowDepartmentTree(m_tree, m_list, m_treeModel);

    const bool found = shownId >= 0 && (wasEmployee ? selectEmployee(shownId) : selectDepartment(shownId));
    if (!found) {
        // The chosen node is gone: nothing is chosen and nothing of it is shown.
        m_tree->setCurrentItem(nullptr);
        nodeSelected();
    }
}

int DepartmentsPage::selectedNode() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    const int node = DepartmentTreeNodeOf(item);
    return node >= 0 && node < m_treeModel.size() ? node : -1;
}

int DepartmentsPage::selectedEmployeeId() const
{
    const int node = selectedNode();
    if (node < 0 || !m_treeModel.node(node).isEmployee())
        return -1;
    const DepartmentTree::Node &n = m_treeModel.node(node);
    return m_list.at(n.department).employees.at(n.employee).id;
}

bool DepartmentsPage::selectDepartment(int id)
{
    QTreeWidgetItem *item = DepartmentTreeItem(m_tree, m_treeModel.departmentNode(m_list.indexOf(id)));
    if (!item)
        return false;
    m_tree->setCurrentItem(item);
    return true;
}

bool DepartmentsPage::selectEmployee(int id)
{
    QTreeWidgetItem *item = DepartmentTreeItem(m_tree, m_treeModel.employeeNode(id));
    if (!item)
        return false;
    m_tree->setCurrentItem(item);
    return true;
}

void DepartmentsPage::nodeSelected()
{
    m_actions[ActionId::AddWorkerToStredisko]->setEnabled(false);
    updateEmployeeAction();
    const int node = selectedNode();
    if (node < 0) {
        m_items.clear();
        m_preview->setDocument(PreparedDocument());
        return;
    }
    m_items = DepartmentPrintoutItems(m_treeModel, node);
    const DepartmentTree::Node &chosen = m_treeModel.node(node);
    // The department of the node (an employee's own department) is the
    // grid's current row, the one "Odstranit středisko" acts on.
    m_grid->selectId(m_list.at(chosen.department).id);
    if (!chosen.isEmployee())
        m_actions[ActionId::AddWorkerToStredisko]->setEnabled(true);
    const DepartmentPrintoutKind kind =
        m_printKind->currentIndex() == CardsItem ? DepartmentPrintoutKind::Cards : DepartmentPrintoutKind::List;
    // A large branch shows its progress; stopped, the preview keeps what it showed.
    guarded([&] {
        const std::optional<PreparedDocument> printout = PrepareWithProgress(
            this, [&](const PreparationProgress &progress) {
                return PrepareDepartmentPrintout(kind, m_list, m_items, m_firm, progress);
            });
        if (printout)
            m_preview->setDocument(*printout);
    });
}

void DepartmentsPage::StrediskoEditExecute()
{
    if (!m_connection)
        return;
    TFirmStructForm::Open(window());
    guarded([this] {
        m_grid->refresh();
        rebuild();
    });
}

void DepartmentsPage::AddWorkerToStrediskoExecute()
{
    const int node = selectedNode();
    if (!m_connection || node < 0 || m_treeModel.node(node).isEmployee())
        return;
    const int department = m_list.at(m_treeModel.node(node).department).id;
    const std::optional<int> employee = TDBListView::Pick(window(), QStringLiteral("Výběr zaměstnance"), -1);
    if (!employee)
        return;
    guarded([&] {
        m_connection->change([&] {
            m_connection->execute(SqlFormat("UPDATE ZAMESTNANCI SET STREDISKO=%d WHERE ID=%d;",
                                            {SqlValue::integer(department), SqlValue::integer(*employee)}));
        });
        rebuild();
    });
}

void DepartmentsPage::DeleteSTRExecute()
{
    if (!m_connection)
        return;
    const int id = m_grid->currentId();
    if (id < 0)
        return;
    const int index = m_list.indexOf(id);
    const QString caption = index >= 0 ? m_list.at(index).caption() : QString();
    if (!Confirm(window(), QStringLiteral("Opravdu smazat Středisko ? ") + caption))
        return;
    if (!Confirm(window(), QStringLiteral("Opravdu smazat ?")))
        return;
    guarded([&] {
        m_connection->change([&] {
            m_connection->execute(
                SqlFormat("DELETE FROM STREDISKA WHERE ID=%d;", {SqlValue::integer(id)}));
        });
        m_grid->refresh();
        rebuild();
    });
}
