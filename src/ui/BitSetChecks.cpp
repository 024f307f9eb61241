#include "BitSetChecks.h"

#include <QCheckBox>

void BitSetChecks::load(int stored)
{
    m_stored = stored;
    for (qsizetype k = 0; k < m_items.size(); ++k)
        m_items[k]->setChecked((stored >> k) & 1);
}

int BitSetChecks::value() const
{
    int ticked = 0;
    for (qsizetype k = 0; k < m_items.size(); ++k)
        if (m_items[k]->isChecked())
            ticked |= 1 << k;
    return Merge(m_stored, ticked, int(m_items.size()));
}

int BitSetChecks::Merge(int stored, int ticked, int itemCount)
{
    const int shown = itemCount >= 31 ? -1 : (1 << itemCount) - 1;
    return (stored & ~shown) | (ticked & shown);
}
