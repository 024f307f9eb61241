// The injury book entry form over a large book: reading one stored entry,
// opening the form on it (the first opening also reads the column sizes),
// saving it from the form and without widgets, and adding a new entry for an
// employee. The goal is under 100 ms for opening and for saving.
//
//   bench_book_entry [employees] [book entries]     (default 10000 and 100000)

#include "BookEntry.h"
#include "BookEntryForm.h"
#include "SqlLiteral.h"
#include "SyntheticCompany.h"
#include "UrazData.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

// The best of five runs, in milliseconds.
double Milliseconds(const std::function<void()> &work)
{
    return BestSeconds(5, work) * 1000;
}

double Once(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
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
        std::printf("synthetic company: %d employees, %d book entries\n\n", counts.employees, counts.bookEntries);

        // An entry from the middle of the book, made for an employee.
        const ResultSet middle = company.select(SqlFormat(
            "SELECT FIRST 1 ID, IDZAMESTNANCE FROM URAZEVIDOVANY WHERE ID>=%d AND IDZAMESTNANCE<>%d ORDER BY ID;",
            {SqlValue::integer(counts.bookEntries / 2), SqlValue::integer(NoEmployeeId)}));
        if (middle.isEmpty()) {
            std::fprintf(stderr, "the book has no entry made for an employee\n");
            return 1;
        }
        const int id = middle.integer(0, "ID");
        const int employee = middle.integer(0, "IDZAMESTNANCE");

        const double firstOpen = Once([&] {
            TZaznamUraz2Form form(company);
            form.LoadZaznam(id);
        });
        std::printf("first opening (column sizes) %8.1f ms\n", firstOpen);
        std::printf("read the entry, no widgets   %8.1f ms\n", Milliseconds([&] { ReadBookEntry(company, id); }));
        std::printf("open the form on the entry   %8.1f ms\n", Milliseconds([&] {
                        TZaznamUraz2Form form(company);
                        form.LoadZaznam(id);
                    }));

        TZaznamUraz2Form form(company);
        form.LoadZaznam(id);
        std::printf("save it from the form        %8.1f ms\n", Milliseconds([&] { form.SaveZaznam(id); }));
        const RecordValues stored = *ReadBookEntry(company, id);
        std::printf("save it, no widgets          %8.1f ms\n",
                    Milliseconds([&] { SaveBookEntry(company, stored, id); }));
        std::printf("new entry for an employee    %8.1f ms  (open, choose the employee, save)\n", Milliseconds([&] {
                        TZaznamUraz2Form added(company);
                        added.LoadZamestnanec(employee);
                        added.SaveZaznam(std::nullopt);
                    }));
    } catch (const TrelvoError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
