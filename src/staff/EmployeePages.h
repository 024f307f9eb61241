#pragma once

// The two employee pages of the main window: the card index "Kartotéka"
// (employees by the first letter of the surname, the selected one's card in
// the preview beside the list) and the overview "Přehled zaměstnanců" (every
// employee in a sortable grid). Both edit and delete employees through the
// shared actions, which the window routes to the page shown; a new employee
// is added from any page.

#include "EmployeeForm.h"
#include "Employees.h"
#include "Firm.h"
#include "ListPage.h"
#include "Page.h"

#include <QWidget>

class QListWidget;
class DrawnTabBar;
class TPreviewPane;
class ActionBar;

// Asks about and deletes one employee: refused with a notice while he has
// injury book entries, otherwise after "Opravdu smazat zaměstnance ? " and
// `description`. True when the row was deleted; a database failure is shown
// and answers false.
bool DeleteEmployee(QWidget *parent, Connection &connection, int employeeId, const QString &description);

class EmployeeCardIndexPage : public QWidget, public CompanyPage
{
    Q_OBJECT

public:
    EmployeeCardIndexPage(const ActionList &actions, PhotoServices photo, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    DrawnTabBar *letterTabs() const { return m_tabs; }
    TPreviewPane *preview() const { return m_preview; }
    ActionBar *toolBar() const { return m_toolBar; }
    // "Přidat záznam o úrazu" for the selected employee.
    QAction *addInjuryAction() const { return m_actions[ActionId::AddZaznamZamestnance]; }

    // The letter tab shown.
    QString letter() const;
    // The IDs of the entries in list order.
    QList<int> entryIds() const;
    // The ID of the selected entry; -1 when none.
    int selectedId() const;
    // The ID of the employee whose card the preview shows; -1 when none.
    int previewedId() const { return m_previewedId; }

    // Fills the list for the letter shown, keeping the selected employee when
    // he is still listed, and tells the other pages. A database failure is
    // shown; the list keeps what it had.
    void refill();
    // Opens the employee card, new (`id` nothing) or stored; after a save the
    // list is filled again and the selected entry's card shown. True when saved.
    bool openCard(std::optional<int> id);
    // Shows the card of `employeeId` in the preview.
    void showCard(int employeeId);
    // The employee was deleted: his card leaves the preview.
    void employeeDeleted(int employeeId);
    // Makes this page the one shown, when it stands in a page control.
    void bringToFront();

    // The actions of this page, for tests and the window.
    void addEmployee();
    void editEmployee();
    void deleteEmployee();

    // The list is filled when the page is shown, the first employee's card
    // previewed.
    void companyOpened(TUrazData &data, const TFirm &firm) override;
    void companyClosed() override;
    void pageShown() override;
    void pageLeft() override;
    // "Upravit zaměstnance", "Odstranit zaměstnance" and "Přidat záznam o
    // úrazu" run on the selected entry.
    bool serves(ActionId id) const override;
    bool canRun(ActionId id) const override;
    void run(ActionId id) override;

signals:
    // Employees were added, changed or deleted: lists and the department tree
    // that show employees read them again.
    void employeesChanged();
    // "Přidat záznam o úrazu" for this employee.
    void injuryEntryRequested(int employeeId);

private:
    // Fills the list for the letter shown, keeping the selected employee.
    // Throws TrelvoError.
    void read();
    void showEntries(const QList<CardEntry> &entries, int selected);
    void selectionChanged();

    const ActionList &m_actions;
    PhotoServices m_photo;
    ActionBar *m_toolBar;
    QListWidget *m_list;
    DrawnTabBar *m_tabs;
    TPreviewPane *m_preview;
    Connection *m_connection = nullptr;
    TFirm m_firm;
    int m_previewedId = -1;
    PageContent m_content;
};

class EmployeeOverviewPage : public ListPage
{
    Q_OBJECT

public:
    EmployeeOverviewPage(const ActionList &actions, EmployeeCardIndexPage *cardIndex, QWidget *parent = nullptr);

    QAction *addInjuryAction() const { return m_actions[ActionId::AddZaznamZamestnance]; }

    void addEmployee();
    void editEmployee();
    void deleteEmployee();
    // "Náhled zaměstnance": the card of the current row on "Kartotéka".
    void showCard();

    void companyOpened(TUrazData &data, const TFirm &firm) override;
    void companyClosed() override;
    // "Upravit zaměstnance", "Odstranit zaměstnance", "Náhled zaměstnance" and
    // "Přidat záznam o úrazu" run on the current row.
    bool serves(ActionId id) const override;
    bool canRun(ActionId id) const override;
    void run(ActionId id) override;

signals:
    // "Přidat záznam o úrazu" for the employee of the current row.
    void injuryEntryRequested(int employeeId);

private:
    void updateActions();

    const ActionList &m_actions;
    EmployeeCardIndexPage *m_cardIndex;
    TFirm m_firm;
};
