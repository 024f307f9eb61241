#pragma once

// The main window's page "Střediska": the toolbar, "Typ tisku", the tree of
// departments with their employees, the preview of the chosen branch and the
// department grid.
//
// Choosing a node (by mouse or keyboard) prints that node and everything
// below it in the preview, "Vizitkář" or "Seznam" as "Typ tisku" says. A
// department node makes its department the grid's current row; an employee
// node makes his department current, so "Odstranit středisko", which acts on
// the grid's current row, never acts on a department the user does not see
// selected. The tree is read anew when the company is opened, whenever the
// page is shown (employees may have been added, edited or deleted on other
// pages meanwhile) and after every change made here; the chosen node stays
// chosen when it is still there.

#include "Actions.h"
#include "DepartmentPrintouts.h"
#include "DepartmentTree.h"
#include "Firm.h"
#include "Page.h"

#include <QWidget>

class Connection;
class ListPage;
class QComboBox;
class ActionBar;
class QTreeWidget;
class TPreviewPane;

class DepartmentsPage : public QWidget, public CompanyPage
{
    Q_OBJECT

public:
    explicit DepartmentsPage(const ActionList &actions, QWidget *parent = nullptr);

    void companyOpened(TUrazData &data, const TFirm &firm) override;
    void companyClosed() override;
    // The tree is read when the page is shown: first after a company opened,
    // then after the employees changed.
    void pageShown() override;
    void pageLeft() override;
    // Employees were added, changed or deleted on another page.
    void staffChanged();
    // "Náhled zaměstnance" and "Přidat záznam o úrazu": for the employee chosen in the tree.
    bool serves(ActionId id) const override;
    bool canRun(ActionId id) const override;
    void run(ActionId id) override;

    // Reads the department list and tree anew. Throws TrelvoError; the tree
    // stays as it was then.
    void rebuild();

    ActionBar *toolBar() const { return m_toolBar; }
    // "Přidat záznam o úrazu" for the employee of the chosen node.
    QAction *addInjuryAction() const { return m_actions[ActionId::AddZaznamZamestnance]; }
    QComboBox *printKindBox() const { return m_printKind; }  // "Typ tisku"
    QTreeWidget *tree() const { return m_tree; }
    TPreviewPane *preview() const { return m_preview; }
    ListPage *grid() const { return m_grid; }
    const DepartmentList &departments() const { return m_list; }
    const DepartmentTree &departmentTree() const { return m_treeModel; }
    // The items of the last printout.
    const QList<DepartmentPrintoutItem> &printoutItems() const { return m_items; }
    // The employee of the chosen node; -1 when a department or nothing is chosen.
    int selectedEmployeeId() const;
    // Chooses the node of a department or an employee, as a click would.
    bool selectDepartment(int id);
    bool selectEmployee(int id);

    void StrediskoEditExecute();
    void AddWorkerToStrediskoExecute();
    void DeleteSTRExecute();

signals:
    // "Náhled zaměstnance" on an employee node: the window shows his card.
    void employeeCardRequested(int employeeId);
    // "Přidat záznam o úrazu" on an employee node.
    void injuryEntryRequested(int employeeId);

private:
    // "Přidat záznam o úrazu" and the shared actions follow the chosen node.
    void updateEmployeeAction();
    void nodeSelected();
    int selectedNode() const;
    // Runs `work`; a database failure is shown and the page stays as it was.
    void guarded(const std::function<void()> &work);

    const ActionList &m_actions;
    Connection *m_connection = nullptr;
    TFirm m_firm;
    DepartmentList m_list;
    DepartmentTree m_treeModel;
    QList<DepartmentPrintoutItem> m_items;

    ActionBar *m_toolBar;
    QComboBox *m_printKind;
    QTreeWidget *m_tree;
    TPreviewPane *m_preview;
    ListPage *m_grid;
    PageContent m_content{this, [this] { rebuild(); }};
};
