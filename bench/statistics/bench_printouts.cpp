// Which printouts and statistics runs of a large company take long enough to
// need a progress window (the window appears after half a second): every
// chart breakdown with both measures, the listings of the whole book and of
// 10,000 entries in each order, "Seznam" and "Vizitkář" of the whole company,
// an employee card, the contacts, the four injury documents, and the 10,000-row
// listing exported. Each figure is the time beside the baseline measured just
// before it, one plain scan of the book (SELECT COUNT(*)), so that the ratio
// holds on a machine whose load changes; a printout prepared with a progress
// callback also shows the longest stretch between two calls, i.e. how long the
// window may go without repainting.
//
//   bench_printouts [employees] [book entries]     (default 10000 and 100000)

#include "Contacts.h"
#include "ContactsPrintout.h"
#include "DepartmentPrintouts.h"
#include "DepartmentTree.h"
#include "EmployeeCard.h"
#include "Exporters.h"
#include "Firm.h"
#include "InjuryDocuments.h"
#include "Statistic.h"
#include "StatisticListings.h"
#include "SyntheticCompany.h"
#include "UrazData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr double ProgressThreshold = 0.5;

double Seconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

// A progress callback that records the longest time between two of its calls.
struct ProgressGaps
{
    QElapsedTimer clock;
    qint64 longest = 0;
    qint64 last = 0;
    int calls = 0;
    PreparationProgress callback()
    {
        clock.start();
        last = 0;
        longest = 0;
        calls = 0;
        return [this](int, int) {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
            ++calls;
            return true;
        };
    }
};

// The baseline: one scan of the book, taken right before each figure.
std::function<double()> Scan;

void Row(const char *name, double seconds, double baseline, const QString &extra = QString())
{
    std::printf("%-46s %8.3f s  %7.1f x scan  %-8s %s\n", name, seconds, seconds / baseline,
                seconds > ProgressThreshold ? "progress" : "", qPrintable(extra));
    std::fflush(stdout);
}

// Times `work` (the best of `runs`) beside a scan taken just before it.
void Measure(const char *name, int runs, const std::function<void()> &work, const QString &extra = QString())
{
    const double scan = Scan();
    Row(name, BestSeconds(runs, work), scan, extra);
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    SyntheticCompanySize size = LargeCompanySize(app.arguments());
    size.departments = 60;
    RegisterInjuryTemplates();

    try {
        SyntheticCompanyFolder synthetic(size);
        Connection &company = synthetic.company();
        const SyntheticCompanyCounts &counts = synthetic.counts();
        std::printf("synthetic company: %d departments, %d employees, %d book entries, %d registered records\n\n",
                    counts.departments, counts.employees, counts.bookEntries, counts.registered);
        Scan = [&] { return BestSeconds(2, [&] { company.select("SELECT COUNT(*) FROM URAZEVIDOVANY;"); }); };
        std::printf("baseline: one scan of the book %8.3f s\n\n", Scan());

        std::printf("-- statistics charts, whole period --\n");
        TStatistic statistic;
        statistic.DateFrom = QDate(1900, 1, 1);
        statistic.DateTo = QDate(2100, 12, 31);
        const QList<QPair<const char *, StatisticBreakdown>> breakdowns{
            {"sex", StatisticBreakdown::Pohlavi},   {"years of practice", StatisticBreakdown::Praxe},
            {"age", StatisticBreakdown::Vek},       {"hour", StatisticBreakdown::Hodina},
            {"weekday", StatisticBreakdown::Tyden}, {"month", StatisticBreakdown::Mesic},
            {"year", StatisticBreakdown::Year},     {"department", StatisticBreakdown::Stredisko}};
        for (const auto &[name, breakdown] : breakdowns)
            for (const StatisticMeasure measure : {StatisticMeasure::PocetUrazu, StatisticMeasure::DnuNeschopnosti}) {
                statistic.Breakdown = breakdown;
                statistic.Measure = measure;
                const QByteArray label = QByteArray("chart: ") + name
                                         + (measure == StatisticMeasure::PocetUrazu ? ", injuries" : ", days");
                Measure(label.constData(), 2, [&] { statistic.chart(company); });
            }

        std::printf("\n-- statistics listings (read, then prepared with the page total) --\n");
        const ResultSet tenth = company.select(
            "SELECT DATUMURAZ FROM URAZEVIDOVANY ORDER BY DATUMURAZ ROWS 10000 TO 10000;");
        const QDate tenThousand = tenth.isEmpty() ? QDate(2100, 12, 31) : tenth.date(0, "DATUMURAZ");
        QTemporaryDir exports;
        ProgressGaps gaps;
        // Every order over 10,000 entries; the whole book in the two largest
        // printouts, by date and grouped by source.
        const QList<QPair<bool, int>> listings{{false, 0}, {false, 1}, {false, 2}, {false, 3},
                                               {false, 4}, {false, 5}, {true, 0},  {true, 4}};
        for (const auto &[whole, key] : listings) {
            TStatistic listing = statistic;
            listing.DateTo = whole ? QDate(2100, 12, 31) : tenThousand;
            listing.ListingKey = key;
            QList<ListingRowGroup> groups;
            const QByteArray label = QStringLiteral("listing %1, key %2: read")
                                         .arg(whole ? "of the whole book" : "of 10,000 entries")
                                         .arg(key)
                                         .toUtf8();
            Measure(label.constData(), 1, [&] { groups = listing.listingRows(company); });
            PreparedDocument document;
            const double scan = Scan();
            const double prepared = Seconds(
                [&] { document = PrepareStatisticListing(listing, groups, gaps.callback()); });
            Row("  prepared", prepared, scan,
                QStringLiteral("%1 pages, longest step %2 ms")
                    .arg(document.pageCount())
                    .arg(gaps.longest / 1e6, 0, 'f', 1));
            if (!whole && key == 0) {
                Measure("  exported as .xlsx", 1,
                        [&] { ExportDocument(document, ExportFormat::Xlsx, exports.filePath("vypis.xlsx")); });
                Measure("  exported as PDF", 1,
                        [&] { ExportDocument(document, ExportFormat::Pdf, exports.filePath("vypis.pdf")); });
            }
        }

        std::printf("\n-- departments of the whole company --\n");
        DepartmentList list;
        DepartmentTree tree;
        Measure("department list and tree", 1, [&] {
            list.build(company, true);
            tree.build(list, true);
        });
        TFirm firm;
        firm.name = QStringLiteral("Synthetic a.s.");
        QList<DepartmentPrintoutItem> items;
        for (int node = 0; node < tree.size(); ++node)
            if (tree.node(node).parent < 0)
                items += DepartmentPrintoutItems(tree, node);
        for (const auto &[name, kind] : QList<QPair<const char *, DepartmentPrintoutKind>>{
                 {"\"Seznam\"", DepartmentPrintoutKind::List}, {"\"Vizitkář\"", DepartmentPrintoutKind::Cards}}) {
            PreparedDocument document;
            const double scan = Scan();
            const double time = Seconds(
                [&] { document = PrepareDepartmentPrintout(kind, list, items, firm, gaps.callback()); });
            Row(name, time, scan,
                QStringLiteral("%1 items, %2 pages, longest step %3 ms")
                    .arg(items.size())
                    .arg(document.pageCount())
                    .arg(gaps.longest / 1e6, 0, 'f', 1));
        }

        std::printf("\n-- one record --\n");
        const ResultSet busiest = company.select("SELECT IDZAMESTNANCE, COUNT(*) AS POCET FROM URAZEVIDOVANY GROUP BY "
                                                 "IDZAMESTNANCE ORDER BY 2 DESC ROWS 1;");
        if (!busiest.isEmpty()) {
            const int employee = busiest.integer(0, "IDZAMESTNANCE");
            Measure(
                "employee card", 3, [&] { PrepareEmployeeCard(company, employee); },
                QStringLiteral("%1 injuries").arg(busiest.integer(0, "POCET")));
        }
        for (const auto &[name, document, table] : QList<std::tuple<const char *, InjuryDocument, const char *>>{
                 {"book entry", InjuryDocument::BookEntry, "URAZEVIDOVANY"},
                 {"registered record", InjuryDocument::RegisteredRecord, "URAZREGISTROVANY"},
                 {"school record", InjuryDocument::SchoolRecord, "URAZZAKA"},
                 {"report of changes", InjuryDocument::ChangeReport, "URAZZMENY"}}) {
            const ResultSet first = company.select(SqlFormat("SELECT FIRST 1 ID FROM %s;", {SqlValue::name(table)}));
            if (first.isEmpty())
                continue;
            const int id = first.integer(0, "ID");
            Measure(name, 3, [&] { PrepareStoredInjuryDocument(document, company, id); });
        }
        company.change([&] {
            for (int i = 0; i < 300; ++i) {
                TKontakt contact = NewContact();
                contact.setText("JMENO", QStringLiteral("Jana"));
                contact.setText("PRIJMENI", QStringLiteral("Nováková %1").arg(i));
                contact.setText("TELEFON", QStringLiteral("+420 777 000 %1").arg(i, 3, 10, QLatin1Char('0')));
                contact.setText("EMAIL", QStringLiteral("jana%1@example.cz").arg(i));
                InsertContact(company, contact);
            }
        });
        Measure("contacts (300 cards)", 3, [&] { PrepareStoredPrintout(ContactsPrintout(), company, 0); });
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
