// The injury book page over a large company, as the window shows it: opening
// the page beside the raw fetch of its own statement in the same run,
// scrolling to the end (the first-aid memos of the rows on screen read then),
// sorting by each column once (first aid included, which reads every memo),
// and reading the list again after an edit with the current record kept.
//
//   bench_injury_book_page [employees] [book entries]     (default 10000 and 100000)

#include "InjuryLists.h"
#include "InjuryPages.h"
#include "ListRows.h"
#include "PageOpening.h"
#include "SqlLiteral.h"
#include "SyntheticCompany.h"
#include "UrazData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>

#include <cstdio>

namespace {

double Milliseconds(QElapsedTimer &timer)
{
    const double ms = timer.nsecsElapsed() / 1e6;
    timer.restart();
    return ms;
}


} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const SyntheticCompanySize size = LargeCompanySize(app.arguments());

    try {
        SyntheticCompanyFolder synthetic(size);
        Connection &company = synthetic.company();
        std::printf("synthetic company: %d employees, %d book entries\n\n", synthetic.counts().employees,
                    synthetic.counts().bookEntries);

        QObject owner;
        const ActionList actions = WindowActions(owner);
        RegisteredInjuriesPage registered(actions);
        InjuryBookPage book(actions, &registered);
        book.resize(1200, 700);
        book.show();
        book.pageShown();  // the page shown reads its list when the company opens

        const double raw = 1000 * RawFetchSeconds(company, book.model()->definition().statement());
        const double open = PageReadyMilliseconds(book, synthetic.data(), TFirm());
        QElapsedTimer timer;
        std::printf("page ready                 %8.1f ms  raw fetch %8.1f ms  ratio %5.2f  (%d rows)\n", open, raw,
                    open / raw, book.model()->rowCount());
        // The status bar's counts are worked out beside the page, on a
        // connection of their own; what is left of them after the page is ready.
        timer.start();
        book.finishCountingPendingRecords();
        std::printf("  status bar's counts arrived %6.1f ms later: %s\n", Milliseconds(timer),
                    qPrintable(book.pendingRecordsMessage()));
        // Where the time goes: the rows taken into the list's storage, and
        // the deadlines worked out from them.
        ListRows rows;
        const double fetch =
            BestSeconds(3, [&] { rows = ListRows::fetch(company, book.model()->definition().statement()); }) * 1000;
        const double deadlines = BestSeconds(3, [&] { InjuryRecordDeadlines(rows); }) * 1000;
        std::printf("  of which rows fetched into the list %8.1f ms, deadlines %8.1f ms\n", fetch, deadlines);
        // Each column worked out from the rows, with what it reads beside them.
        for (const ListColumn &column : book.model()->definition().columns)
            if (column.rule == CellRule::Derived && column.derive)
                std::printf("  column %-24s %8.1f ms\n", qPrintable("\"" + column.title + "\""),
                            BestSeconds(3, [&] { column.derive(company, rows); }) * 1000);

        timer.restart();
        book.grid()->scrollToBottom();
        QApplication::processEvents();
        book.model()->readPendingMemos();
        std::printf("scroll to the end          %8.1f ms\n", Milliseconds(timer));

        double slowest = 0;
        QString slowestTitle;
        for (int column = 0; column < book.model()->columnCount(); ++column) {
            timer.restart();
            book.sortByHeading(column);
            QApplication::processEvents();
            const double ms = Milliseconds(timer);
            const QString title = book.model()->headerData(column, Qt::Horizontal).toString();
            std::printf("sort by %-18s %8.1f ms\n", qPrintable(title), ms);
            if (ms > slowest) {
                slowest = ms;
                slowestTitle = title;
            }
        }
        std::printf("slowest sort: %s %.1f ms (goal under 500 ms)\n", qPrintable(slowestTitle), slowest);

        // An edit of the entry in the middle of the sorted list, then the list
        // read again with its sort and current record.
        book.grid()->setCurrentIndex(book.model()->index(book.model()->rowCount() / 2, 0));
        const int current = book.currentId();
        company.change([&] {
            company.execute(SqlFormat("UPDATE URAZEVIDOVANY SET PRIJMENI='%s' WHERE ID=%d;",
                                      {SqlValue::text("Změněný"), SqlValue::integer(current)}));
        });
        timer.restart();
        book.refreshShowingErrors(current);
        QApplication::processEvents();
        const double refresh = Milliseconds(timer);
        book.finishCountingPendingRecords();
        std::printf("refresh after an edit      %8.1f ms  ratio to raw fetch %5.2f  (current kept: %s)\n", refresh,
                    refresh / raw, book.currentId() == current ? "yes" : "no");
        // Once more: the first refresh also let go of every memo the sort by
        // first aid had read.
        timer.restart();
        book.refreshShowingErrors(current);
        QApplication::processEvents();
        const double again = Milliseconds(timer);
        std::printf("and once more              %8.1f ms  ratio to raw fetch %5.2f\n", again, again / raw);
    } catch (const TrelvoError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
