#include "Page.h"

#include "Error.h"
#include "MessageBoxes.h"

#include <QWidget>

PageContent::PageContent(QWidget *page, std::function<void()> read) : m_page(page), m_read(std::move(read)) {}

void PageContent::companyOpened()
{
    m_open = true;
    changed();
}

void PageContent::companyClosed()
{
    m_open = false;
    m_stale = false;
}

void PageContent::shown()
{
    m_shown = true;
    readWhenShown();
}

void PageContent::left()
{
    m_shown = false;
}

void PageContent::changed()
{
    m_stale = true;
    readWhenShown();
}

void PageContent::readWhenShown()
{
    if (!m_open || !m_shown || !m_stale)
        return;
    m_stale = false;
    try {
        m_read();
    } catch (const TrelvoError &error) {
        // Read again the next time the page is shown.
        m_stale = true;
        ShowError(m_page->window(), error);
    }
}
