// The report of changes over a large company: opening the form on a stored
// report, saving it unchanged, and the whole OK path (open, check, save) of
// the edit dialog without showing it; before them, opening the form for a new
// report of the same registered record and saving one (which leaves the record
// with several reports). Goal: each under 100 ms.
//
//   bench_change_report [employees] [book entries]     (default 10000 100000)

#include "ChangeReport.h"
#include "ChangeReportForm.h"
#include "SqlLiteral.h"
#include "SyntheticCompany.h"
#include "UrazData.h"

#include <QApplication>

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
    const SyntheticCompanySize size = LargeCompanySize(app.arguments());

    try {
        SyntheticCompanyFolder synthetic(size);
        Connection &company = synthetic.company();
        const SyntheticCompanyCounts &counts = synthetic.counts();
        std::printf("synthetic company: %d employees, %d book entries, %d registered records, %d reports of changes\n\n",
                    counts.employees, counts.bookEntries, counts.registered, counts.changes);

        // A registered record with reports: the latest one made.
        const ResultSet last = company.select("SELECT FIRST 1 ID, IDREG FROM URAZZMENY ORDER BY ID DESC;");
        if (last.isEmpty()) {
            std::fprintf(stderr, "the synthetic company has no reports of changes\n");
            return 1;
        }
        const int report = last.integer(0, "ID");
        const int registered = last.integer(0, "IDREG");
        const double add = Milliseconds([&] {
            THlZmenForm added(company);
            added.LoadFromUraz(registered);
        });
        const double addSave = Milliseconds([&] {
            THlZmenForm added(company);
            added.LoadFromUraz(registered);
            added.SaveHlZmen(false, 0);
        });
        const int reportsOfRecord =
            company.select(SqlFormat("SELECT COUNT(*) AS N FROM URAZZMENY WHERE IDREG=%d;", {SqlValue::integer(registered)}))
                .integer(0, "N");
        std::printf("registered record %d with %d report(s); report %d\n\n", registered, reportsOfRecord, report);

        const double open = Milliseconds([&] {
            THlZmenForm form(company);
            form.LoadHlZmen(report);
        });
        THlZmenForm form(company);
        form.LoadHlZmen(report);
        const double save = Milliseconds([&] { form.SaveHlZmen(true, report); });
        const double whole = Milliseconds([&] {
            THlZmenForm edited(company);
            edited.LoadHlZmen(report);
            edited.accept();
            if (edited.result() != QDialog::Accepted)
                throw TrelvoError(QStringLiteral("Hlášení změn se nepodařilo uložit."));
        });

        std::printf("open for a new report        %8.1f ms\n", add);
        std::printf("open for a new one and save  %8.1f ms\n", addSave);
        std::printf("open on a stored report      %8.1f ms\n", open);
        std::printf("save it unchanged            %8.1f ms\n", save);
        std::printf("open, OK and save            %8.1f ms\n", whole);
        std::printf("\ngoal: under 100 ms each\n");
    } catch (const TrelvoError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
