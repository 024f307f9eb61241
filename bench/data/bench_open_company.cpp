// Opening a large company in the main window, as the user does: the window
// opens the company (both connections, every page told) until its first page,
// the card index, is filled; then until the status bar's counts of what waits
// and its backup reminder, worked out beside the window, have arrived; then
// each other page is shown for the first time. The book page is measured beside
// the driver's own fetch of the same rows in the same run.
//
//   bench_open_company [employees] [book entries]     (default 10000 100000)
//
// Three openings: the first reads a cold company, the later ones show the
// steady state.

#include "FirmRegistry.h"
#include "InjuryLists.h"
#include "ListPage.h"
#include "SendingSheet.h"
#include "SyntheticCompany.h"
#include "UrazData.h"
#include "UrazForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

double seconds(QElapsedTimer &timer)
{
    const double s = timer.nsecsElapsed() / 1e9;
    timer.restart();
    return s;
}


} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QStandardPaths::setTestModeEnabled(true);
    const SyntheticCompanySize size = LargeCompanySize(app.arguments());

    QTemporaryDir folder;
    const QString data = folder.path() + "/";
    qputenv("TRELVO_DATA_DIR", QFile::encodeName(data));

    try {
        QElapsedTimer timer;
        timer.start();
        FirmRegistry registry(data);
        const QString firm = registry.CreateFirstFirm("Velká firma a.s.", {});
        registry.setLastFirmPath(firm);
        {
            TUrazData module(data);
            module.ConnectDatabases(firm);
            const SyntheticCompanyCounts counts = FillSyntheticCompany(module.ZUserDataConnection, size);
            std::printf("synthetic company: %d employees, %d departments, %d book entries, %d registered records, "
                        "%d reports of changes, %d school records; filled in %.2f s\n",
                        counts.employees, counts.departments, counts.bookEntries, counts.registered, counts.changes,
                        counts.schoolRecords, seconds(timer));
        }

        for (int run = 1; run <= 3; ++run) {
            std::printf("\nopening %d\n", run);
            TUrazData module(data);
            TUrazForm window(module);
            window.show();
            QApplication::processEvents();
            timer.restart();
            window.FormShow();
            QApplication::processEvents();
            const double usable = seconds(timer);
            std::printf("  %-34s %8.3f s  (goal under 0.3 s)\n", "company open, first page usable", usable);
            // The status bar's counts are worked out beside the window; the
            // pages below are measured once they have arrived.
            window.finishStatusReads();
            std::printf("  %-34s %8.3f s\n", "status bar complete", usable + seconds(timer));
            if (QWidget *pending = window.statusBar()->findChild<QWidget *>("PendingRecords"))
                std::printf("  status bar: %s\n", qPrintable(pending->property("text").toString()));
            // What the two counts take by themselves.
            Connection &company = module.ZUserDataConnection;
            const double waiting = BestSeconds(3, [&] { ReadWaitingRecords(company); });
            const double sendings =
                BestSeconds(3, [&] { ReadPendingSendings(company, TFirm(), QDate::currentDate()); });
            std::printf("  of which records waiting %8.3f s, what is still to be sent %8.3f s\n", waiting, sendings);

            QTabWidget *pages = window.pageControl();
            for (int index = 1; index < pages->count(); ++index) {
                timer.restart();
                pages->setCurrentIndex(index);
                QApplication::processEvents();
                const double shown = seconds(timer);
                const QString caption = pages->tabText(index);
                auto *list = qobject_cast<ListPage *>(pages->widget(index));
                if (caption == QStringLiteral("Kniha úrazů") && list) {
                    const double raw = RawFetchSeconds(module.ZUserDataConnection, list->model()->definition().statement());
                    const int rows = list->model()->rowCount();
                    std::printf("  %-34s %8.3f s  raw fetch %8.3f s  ratio %5.2f  (%d rows, %.0f bytes per row)\n",
                                "book page first shown", shown, raw, raw > 0 ? shown / raw : 0.0, rows,
                                rows ? double(list->model()->rows().bytesHeld()) / rows : 0.0);
                } else {
                    std::printf("  %s %8.3f s\n", qPrintable((caption + QStringLiteral(" first shown")).leftJustified(34)),
                                shown);
                }
            }
            pages->setCurrentIndex(0);
            window.close();
        }
    } catch (const TrelvoError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
