// The statistics of a large injury book: every breakdown over the whole
// period, beside the same points computed with one statement per bucket and
// beside one plain scan of the period (SELECT COUNT(*)), all in one run; then
// the simple listing of 10,000 entries read and prepared with its page total.
// Each breakdown's runs alternate with runs of the scan, so that the ratio
// compares the two under the same load of the machine.
//
//   bench_statistics [book entries]     (default 100000, with 10000 employees)

#include "Statistic.h"
#include "StatisticListings.h"
#include "SqlLiteral.h"
#include "SyntheticCompany.h"
#include "UrazData.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// The points of a fixed breakdown with one statement per bucket.
void PerBucket(Connection &company, const SqlFragment &period, const QList<SqlFragment> &conditions)
{
    for (const SqlFragment &condition : conditions)
        company.select("SELECT COUNT(ID) AS POCET \nFROM URAZEVIDOVANY \n" + period + "\nAND " + condition + ";");
}

// Time spent by this process, in all its threads: the embedded engine works
// inside it, so this counts its work and not that of other programs.
double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct Timing
{
    double wall = 1e12;
    double processor = 1e12;
};

struct Paired
{
    Timing work;
    Timing scan;
};

void KeepBest(Timing &best, const std::function<void()> &work)
{
    QElapsedTimer timer;
    const double processor = ProcessSeconds();
    timer.start();
    work();
    best.wall = std::min(best.wall, timer.nsecsElapsed() / 1e9);
    best.processor = std::min(best.processor, ProcessSeconds() - processor);
}

// The best of `runs` times of `work` and of `scan`, run by turns.
Paired BestPaired(int runs, const std::function<void()> &scan, const std::function<void()> &work)
{
    Paired best;
    for (int i = 0; i < runs; ++i) {
        KeepBest(best.scan, scan);
        KeepBest(best.work, work);
    }
    return best;
}

// "1.234 s  1.10 x one scan (0.987 s), processor time 1.05 x"
void PrintPaired(const Paired &p)
{
    std::printf("%8.3f s  %5.2f x one scan (%.3f s), processor time %5.2f x", p.work.wall, p.work.wall / p.scan.wall,
                p.scan.wall, p.work.processor / p.scan.processor);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    SyntheticCompanySize size;
    size.employees = 10000;
    size.bookEntries = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    size.departments = 60;

    try {
        SyntheticCompanyFolder synthetic(size);
        Connection &company = synthetic.company();
        const SyntheticCompanyCounts &counts = synthetic.counts();
        std::printf("synthetic company: %d employees, %d book entries\n\n", counts.employees, counts.bookEntries);

        TStatistic statistic;
        statistic.DateFrom = QDate(1900, 1, 1);
        statistic.DateTo = QDate(2100, 12, 31);
        const SqlFragment period = SqlFormat("WHERE (DATUMURAZ BETWEEN '%s' AND '%s') ",
                                             {SqlValue::date(statistic.DateFrom), SqlValue::date(statistic.DateTo)});
        const auto scan = [&] { company.select("SELECT COUNT(*) FROM URAZEVIDOVANY " + period + ";"); };
        std::printf("one scan of the period       %8.3f s\n\n", BestSeconds(3, scan));

        QList<SqlFragment> hours, ages;
        for (int h = 0; h < 24; ++h)
            hours << SqlFormat("(EXTRACT (HOUR FROM CASURAZ)=%d)", {SqlValue::integer(h)});
        for (int j = 0; j < 22; ++j)
            ages << SqlFormat("((EXTRACT(YEAR FROM CURRENT_DATE))-(EXTRACT(YEAR FROM NAROZEN)) BETWEEN %d AND %d)",
                              {SqlValue::integer(j * 4), SqlValue::integer(j * 4 + 3)});
        QList<SqlFragment> weekdays, months;
        for (int d = 0; d < 7; ++d)
            weekdays << SqlFormat("(EXTRACT (WEEKDAY FROM DATUMURAZ)=%d)", {SqlValue::integer(d)});
        for (int m = 1; m <= 12; ++m)
            months << SqlFormat("(EXTRACT (MONTH FROM DATUMURAZ)=%d)", {SqlValue::integer(m)});

        const QList<std::tuple<const char *, StatisticBreakdown, QList<SqlFragment>>> breakdowns{
            {"sex", StatisticBreakdown::Pohlavi, {}},
            {"weekday", StatisticBreakdown::Tyden, weekdays},
            {"month", StatisticBreakdown::Mesic, months},
            {"hour", StatisticBreakdown::Hodina, hours},
            {"age", StatisticBreakdown::Vek, ages},
            {"years of practice", StatisticBreakdown::Praxe, {}},
            {"year", StatisticBreakdown::Year, {}},
            {"department", StatisticBreakdown::Stredisko, {}},
        };
        for (const auto &[name, breakdown, buckets] : breakdowns) {
            statistic.Breakdown = breakdown;
            const Paired grouped = BestPaired(5, scan, [&] { statistic.chart(company); });
            std::printf("%-18s grouped", name);
            PrintPaired(grouped);
            if (!buckets.isEmpty()) {
                const double perBucket = BestSeconds(3, [&] { PerBucket(company, period, buckets); });
                std::printf("   per bucket (%2lld statements) %8.3f s  %5.1f x slower than grouped",
                            static_cast<long long>(buckets.size()), perBucket, perBucket / grouped.work.wall);
            }
            std::printf("\n");
        }

        // The period that holds the first 10,000 entries of the book.
        const ResultSet last = company.select(
            "SELECT DATUMURAZ FROM URAZEVIDOVANY ORDER BY DATUMURAZ ROWS 10000 TO 10000;");
        if (!last.isEmpty()) {
            TStatistic listing;
            listing.DateFrom = QDate(1900, 1, 1);
            listing.DateTo = last.date(0, "DATUMURAZ");
            listing.ListingKey = 0;
            int rows = 0, pages = 0;
            QElapsedTimer timer;
            const double processor = ProcessSeconds();
            timer.start();
            const QList<ListingRowGroup> groups = listing.listingRows(company);
            const double read = timer.nsecsElapsed() / 1e9;
            const PreparedDocument document = PrepareStatisticListing(listing, groups);
            const double total = timer.nsecsElapsed() / 1e9;
            const double totalProcessor = ProcessSeconds() - processor;
            rows = int(groups.first().rows.size());
            pages = document.pageCount();
            std::printf("\nsimple listing: %d entries, %d pages with the page total: read %.3f s, "
                        "read and prepared %.3f s (processor time %.3f s; goal under 3 s)\n",
                        rows, pages, read, total, totalProcessor);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
