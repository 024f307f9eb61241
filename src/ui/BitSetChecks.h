#pragma once

// A check list stored as a bit set: item k of the list is bit k of the
// stored number. Bits that the list does not show (a value written by an
// older form or another program) are kept as loaded, so saving a record
// again never loses them.

#include <QList>

class QCheckBox;

class BitSetChecks
{
public:
    BitSetChecks() = default;
    explicit BitSetChecks(QList<QCheckBox *> items) : m_items(std::move(items)) {}

    // Ticks exactly the items whose bit is set and keeps the rest of `stored`.
    void load(int stored);
    // The ticked items' bits together with the kept ones.
    int value() const;

    // The same without widgets: `ticked` holds the bits of the shown items
    // (a mask of `itemCount` bits); the other bits of `stored` survive.
    static int Merge(int stored, int ticked, int itemCount);

private:
    QList<QCheckBox *> m_items;
    int m_stored = 0;
};
