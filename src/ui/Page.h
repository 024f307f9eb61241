#pragma once

// A page of the main window. The window composes its pages and tells each of
// them, in its order, when a company was opened or closed and when the page
// was shown or left; a page reads what it shows itself and keeps nothing of a
// company after it was closed.
//
// Opening a company reads only what the page shown needs: every other page
// reads what it shows when it is first shown, and again when it is shown after
// a change (PageContent).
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
    // keeps what it needs and reads what it shows when it is shown; a failure
    // of what it must read at once throws TrelvoError (the window shows it and
    // the other pages still get the company).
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

// What a page shows, read when the page is shown: at once for the page shown,
// otherwise when it is next shown. A database failure is shown in Czech at the
// page, which keeps what it showed and reads again when it is shown again.
class PageContent
{
public:
    // `read` reads and shows the page's content; it throws TrelvoError.
    PageContent(QWidget *page, std::function<void()> read);

    // A company was opened: its content is to be read.
    void companyOpened();
    // No company: nothing to read.
    void companyClosed();
    void shown();
    void left();
    // What the page shows changed: read now when shown, else when next shown.
    void changed();

    bool isShown() const { return m_shown; }
    // True while the content waits to be read.
    bool isStale() const { return m_stale; }

private:
    void readWhenShown();

    QWidget *m_page;
    std::function<void()> m_read;
    bool m_open = false;
    bool m_shown = false;
    bool m_stale = false;
};
