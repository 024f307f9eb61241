#pragma once

// A page of the main window. The window composes its pages and tells each of
// them, in its order, when a company was opened or closed and when the page
// was shown or left; a page reads what it shows itself and keeps nothing of a
// company after it was closed.
//
// Some actions serve several pages, each on its own rows ("Náhled
// zaměstnance", editing and deleting an employee). A page says which of them
// it serves and whether it can run one now; the window routes each such
// action to the page shown (SharedActions in Actions.h).

#include "Actions.h"

#include <functional>

class QWidget;
class TUrazData;
struct TFirm;

// Makes `page` the page shown, when it stands in a page control.
void BringPageToFront(QWidget *page);

class CompanyPage
{
public:
    virtual ~CompanyPage() = default;

    // The company's databases are open and `firm` holds its details. The page
    // fills itself; a database failure throws TrelvoError (the window shows it
    // and the other pages still get the company).
    virtual void companyOpened(TUrazData &data, const TFirm &firm) = 0;
    // No company is open any more: the page shows nothing of the old one.
    virtual void companyClosed() = 0;
    virtual void pageShown() {}
    virtual void pageLeft() {}

    // Whether the page serves the shared action `id`, whether it can run it
    // now (it has a row for it), and running it on the page's current row.
    virtual bool serves(ActionId) const { return false; }
    virtual bool canRun(ActionId) const { return false; }
    virtual void run(ActionId) {}

    // Set by the window: what to call when canRun() may answer otherwise.
    void setSharedActionsChanged(std::function<void()> changed) { m_sharedActionsChanged = std::move(changed); }

protected:
    // The page's rows changed so that a shared action may now run or not.
    void sharedActionsChanged() const
    {
        if (m_sharedActionsChanged)
            m_sharedActionsChanged();
    }

private:
    std::function<void()> m_sharedActionsChanged;
};
