#pragma once

// A page of the main window. The window composes its pages and tells each of
// them, in its order, when a company was opened or closed and when the page
// was shown or left; a page reads what it shows itself and keeps nothing of a
// company after it was closed.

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
    virtual void companyOpened(TUrazData &dataModule, const TFirm &firm) = 0;
    // No company is open any more: the page shows nothing of the old one.
    virtual void companyClosed() = 0;
    virtual void pageShown() {}
    virtual void pageLeft() {}
};
