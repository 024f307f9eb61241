// The employee pages over a large company: filling the card index for "Vše"
// and for one letter, refreshing the overview beside the raw fetch of its own
// statement in the same run, and preparing one employee card with 50 injuries.
//
//   bench_employees [employees] [book entries]     (default 10000 and 100000)

#include "DrawnTabBar.h"
#include "EmployeeCard.h"
#include "EmployeePages.h"
#include "SqlLiteral.h"
#include "StaffLists.h"
#include "SyntheticCompany.h"
#include "UrazData.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// The best of five runs, in milliseconds.
double Milliseconds(const std::function<void()> &work)
{
    return BestSeconds(5, work) * 1000;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    SyntheticCompanySize size;
    size.employees = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    size.bookEntries = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100000;
    size.departments = 60;

    try {
        SyntheticCompanyFolder synthetic(size);
        Connection &company = synthetic.company();
        const SyntheticCompanyCounts &counts = synthetic.counts();
        std::printf("synthetic company: %d employees, %d book entries\n\n", counts.employees, counts.bookEntries);

        // The page as the window has it, with the actions it puts on its toolbar.
        QObject owner;
        ActionList actions;
        for (ActionId id : {ActionId::AddMen, ActionId::EditMen, ActionId::DeleteMAn, ActionId::PrintActualMan})
            actions.add(id, new QAction(ActionName(id), &owner));
        EmployeeCardIndexPage cardIndex(actions, PhotoServices());
        cardIndex.pageShown();
        cardIndex.companyOpened(synthetic.data(), TFirm());

        const double all = Milliseconds([&] { cardIndex.refill(); });
        std::printf("card index \"Vše\"             %8.1f ms  (%d lines)\n", all, cardIndex.list()->count());
        cardIndex.letterTabs()->setCurrentIndex(int(LetterTabs().indexOf("N")));
        const double letter = Milliseconds([&] { cardIndex.refill(); });
        std::printf("card index \"N\"               %8.1f ms  (%d lines)\n\n", letter, cardIndex.list()->count());

        const SqlFragment statement = EmployeeOverviewList().statement();
        const double raw = Milliseconds([&] {
            int values = 0;
            int columns = 0;
            company.readRows(statement, [&](const QSqlRecord &record) { columns = record.count(); },
                             [&](const QSqlQuery &query) {
                                 for (int c = 0; c < columns; ++c)
                                     values += query.value(c).isValid();
                             });
        });
        ListPageModel overview(EmployeeOverviewList());
        const double refresh = Milliseconds([&] { overview.refresh(company); });
        std::printf("overview, raw fetch          %8.1f ms\n", raw);
        std::printf("overview refresh             %8.1f ms  (%.2f x the raw fetch, %d rows)\n\n", refresh,
                    refresh / raw, overview.rowCount());

        // One employee with 50 injuries of his own.
        const int employee = company.select("SELECT MIN(ID) AS FIRSTID FROM ZAMESTNANCI;").integer(0, "FIRSTID");
        company.change([&] {
            company.execute(SqlFormat("UPDATE URAZEVIDOVANY SET IDZAMESTNANCE=-1 WHERE IDZAMESTNANCE=%d;",
                                      {SqlValue::integer(employee)}));
            const ResultSet some = company.select("SELECT FIRST 50 ID FROM URAZEVIDOVANY;");
            for (int row = 0; row < some.rowCount(); ++row)
                company.execute(SqlFormat("UPDATE URAZEVIDOVANY SET IDZAMESTNANCE=%d WHERE ID=%d;",
                                          {SqlValue::integer(employee), SqlValue::integer(some.integer(row, "ID"))}));
        });
        int pages = 0;
        const double card = Milliseconds([&] { pages = PrepareEmployeeCard(company, employee).pageCount(); });
        std::printf("employee card, 50 injuries   %8.1f ms  (%d pages)\n", card, pages);
        std::printf("card index with preview      %8.1f ms\n",
                    Milliseconds([&] { cardIndex.showCard(employee); }));
    } catch (const TrelvoError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
