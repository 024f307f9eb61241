#pragma once

// The three injury pages of the main window: the book, the registered records
// and the school records, each a list with its toolbar.

#include "Firm.h"
#include "ListPage.h"

#include <functional>

class InjuryBookPage : public ListPage
{
    Q_OBJECT

public:
    InjuryBookPage(const ActionList &actions, QWidget *parent = nullptr);
};

class RegisteredInjuriesPage : public ListPage
{
    Q_OBJECT

public:
    RegisteredInjuriesPage(const ActionList &actions, QWidget *parent = nullptr);
};

// "Školní úrazy": the school records with their actions. Add, edit, print and
// delete act on the stored ID of the row the user sees; after each the list is
// read again with its sort, and the current record is the one just saved.
class SchoolInjuriesPage : public ListPage
{
    Q_OBJECT

public:
    SchoolInjuriesPage(const ActionList &actions, QWidget *parent = nullptr);

    // What printing a stored record does: its preview, unless replaced (tests).
    void setPrinter(std::function<void(int id)> print) { m_print = std::move(print); }

    // The page's actions; each does nothing without a company, and the ones
    // that need a row nothing on an empty list.
    void addRecord();
    void editRecord();
    void printRecord();
    void deleteRecord();

    void companyOpened(TUrazData &data, const TFirm &firm) override;
    void companyClosed() override;

private:
    void updateActions();
    void refreshShowingErrors(int current = -1);

    const ActionList &m_actions;
    TFirm m_firm;
    std::function<void(int id)> m_print;
};
