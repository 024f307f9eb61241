#pragma once

// What the benchmarks of the injury pages share: the window's actions for a
// page built without the window, and the time a page takes from the company
// opening until its first fill is on the screen.

#include "Actions.h"
#include "ListPage.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>

class TUrazData;
struct TFirm;

// Every action of the window's table, owned by `owner`.
inline ActionList WindowActions(QObject &owner)
{
    ActionList actions;
    for (const ActionDefinition &row : ActionTable())
        actions.add(row.id, new QAction(ActionName(row.id), &owner));
    return actions;
}

// The best of three openings of the company on the shown `page`, each until
// the events it posted are handled, in milliseconds.
inline double PageReadyMilliseconds(ListPage &page, TUrazData &data, const TFirm &firm)
{
    QElapsedTimer timer;
    double best = 1e12;
    for (int run = 0; run < 3; ++run) {
        page.companyClosed();
        timer.restart();
        page.companyOpened(data, firm);
        QApplication::processEvents();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}
