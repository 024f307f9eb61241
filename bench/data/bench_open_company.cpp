// Opening a large company as the main window does: the data module, both
// connections, and the five main-window lists fetched into their models and
// kept alive, as the window keeps them.
//
//   bench_open_company [employees] [book entries]     (default 10000 100000)
//
// For each list it prints the time until the list is ready, the time of the
// driver's own fetch of the same rows and columns (no memos, no models) and
// their ratio, and the memory the book list holds per row. Three openings: the
// first reads a cold company, the later ones show the steady state.

#include "InjuryLists.h"
#include "ListPage.h"
#include "StaffLists.h"
#include "SyntheticCompany.h"
#include "UrazData.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

double seconds(QElapsedTimer &timer)
{
    const double s = timer.nsecsElapsed() / 1e9;
    timer.restart();
    return s;
}

// The driver's own fetch: every value of every row read once, nothing kept.
double rawFetch(Connection &connection, const QString &sql)
{
    QElapsedTimer timer;
    timer.start();
    int values = 0;
    connection.readRows(
        sql, [](const QSqlRecord &) {},
        [&](const QSqlQuery &query) {
            const int columns = query.record().count();
            for (int i = 0; i < columns; ++i)
                values += query.value(i).isValid() ? 1 : 0;
        });
    return timer.nsecsElapsed() / 1e9 + (values < 0 ? 1 : 0);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const SyntheticCompanySize size = LargeCompanySize(args);

    QTemporaryDir folder;
    const QString data = folder.path() + "/";
    QDir().mkpath(data + "Firm1");

    try {
        QElapsedTimer timer;
        timer.start();
        {
            TUrazData module(data);
            module.ConnectDatabases("Firm1\\");
            const SyntheticCompanyCounts counts = FillSyntheticCompany(module.ZUserDataConnection, size);
            std::printf("synthetic company: %d employees, %d departments, %d book entries, %d registered records, "
                        "%d reports of changes, %d school records; filled in %.2f s\n",
                        counts.employees, counts.departments, counts.bookEntries, counts.registered, counts.changes,
                        counts.schoolRecords, seconds(timer));
        }

        const QList<QPair<const char *, const ListDefinition *>> lists = {
            {"injury book list", &InjuryBookList()},
            {"registered records list", &RegisteredInjuryList()},
            {"school records list", &SchoolInjuryList()},
            {"employee overview", &EmployeeOverviewList()},
            {"department grid", &DepartmentGridList()},
        };
        for (int run = 1; run <= 3; ++run) {
            std::printf("\nopening %d\n", run);
            timer.restart();
            TUrazData module(data);
            std::printf("  %-26s %8.3f s\n", "data module", seconds(timer));
            module.ConnectDatabases("Firm1\\");
            std::printf("  %-26s %8.3f s\n", "both connections", seconds(timer));
            Connection &company = module.ZUserDataConnection;
            double total = 0;
            double rawTotal = 0;
            std::vector<std::unique_ptr<ListPageModel>> models;  // alive, as the window keeps them
            for (const auto &[name, definition] : lists) {
                const double raw = rawFetch(company, definition->statement());
                timer.restart();
                models.push_back(std::make_unique<ListPageModel>(*definition));
                models.back()->refresh(company);
                const double s = seconds(timer);
                total += s;
                rawTotal += raw;
                const int rows = models.back()->rowCount();
                std::printf("  %-26s %8.3f s  raw fetch %8.3f s  ratio %5.2f  (%d rows, %.0f bytes per row)\n", name,
                            s, raw, raw > 0 ? s / raw : 0.0, rows,
                            rows ? double(models.back()->rows().bytesHeld()) / rows : 0.0);
            }
            std::printf("  %-26s %8.3f s  raw fetch %8.3f s  ratio %5.2f\n", "five lists together", total, rawTotal,
                        rawTotal > 0 ? total / rawTotal : 0.0);

            // The book list's first-aid memos: the rows on screen, then all of them to sort.
            ListPageModel &book = *models.front();
            int firstAid = 0;
            const QList<ListColumn> shown = InjuryBookList().shownColumns();
            while (shown[firstAid].column != QLatin1String("PRVPOMOC"))
                ++firstAid;
            timer.restart();
            for (int row = 0; row < 40; ++row)
                book.data(book.index(row, firstAid));
            book.readPendingMemos();
            std::printf("  %-26s %8.3f s\n", "first aid of 40 rows", seconds(timer));
            for (const auto &[caption, column] : {std::pair{"sort by surname", 3}, std::pair{"sort by first aid", firstAid},
                                                  std::pair{"sort by date", 0}}) {
                timer.restart();
                book.sort(column, Qt::AscendingOrder);
                std::printf("  %-26s %8.3f s\n", caption, seconds(timer));
            }
        }
    } catch (const TrelvoError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
