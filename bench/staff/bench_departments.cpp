// The department tree of a large company and the two department printouts of
// its root: building the list and tree, preparing "Seznam" and "Vizitkář",
// and the statements each step runs.
//
//   bench_departments [employees]     (default 10000, with 300 departments in five levels)

#include "DepartmentPrintouts.h"
#include "DepartmentTree.h"
#include "Firm.h"
#include "SqlLiteral.h"
#include "SyntheticCompany.h"
#include "UrazData.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Statements traced while `work` runs once.
int Statements(SqlTrace &trace, const std::function<void()> &work)
{
    int count = 0;
    const std::deque<QString> old = trace.events();
    work();
    // Events past the old last one; the trace keeps at most MaxTraceCount.
    const QString last = old.empty() ? QString() : old.back();
    auto it = trace.events().begin();
    if (!last.isEmpty())
        it = std::find(trace.events().begin(), trace.events().end(), last) + 1;
    for (; it != trace.events().end(); ++it)
        if (it->contains(QLatin1String("SELECT")) || it->contains(QLatin1String("UPDATE")))
            ++count;
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    SyntheticCompanySize size;
    size.departments = 300;
    size.employees = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    size.bookEntries = 0;
    size.schoolRecords = 0;

    try {
        SyntheticCompanyFolder synthetic(size);
        Connection &company = synthetic.company();
        const SyntheticCompanyCounts &counts = synthetic.counts();
        // Five levels under one root: each department has four below it.
        const ResultSet ids = company.select("SELECT ID FROM STREDISKA ORDER BY ID;");
        company.change([&] {
            for (int i = 1; i < ids.rowCount(); ++i)
                company.execute(SqlFormat("UPDATE STREDISKA SET PARENTID=%d WHERE ID=%d;",
                                          {SqlValue::integer(ids.integer((i - 1) / 4, "ID")),
                                           SqlValue::integer(ids.integer(i, "ID"))}));
        });
        std::printf("synthetic company: %d departments, %d employees\n\n", counts.departments, counts.employees);

        DepartmentList list;
        DepartmentTree tree;
        const auto build = [&] {
            list.build(company, true);
            tree.build(list, true);
        };
        const int buildStatements = Statements(synthetic.data().trace, build);
        const double buildTime = BestSeconds(3, build);
        std::printf("list and tree                %8.3f s   %d statements\n", buildTime, buildStatements);
        std::printf("  of which the tree alone    %8.3f s\n", BestSeconds(3, [&] { tree.build(list, true); }));

        TFirm firm;
        firm.name = QStringLiteral("Synthetic a.s.");
        const int root = tree.departmentNode(list.indexOf(ids.integer(0, "ID")));
        const QList<DepartmentPrintoutItem> items = DepartmentPrintoutItems(tree, root);
        std::printf("printout items of the root   %8lld\n", static_cast<long long>(items.size()));
        for (const auto &[name, kind] : {std::pair{"Seznam", DepartmentPrintoutKind::List},
                                         std::pair{"Vizitkář", DepartmentPrintoutKind::Cards}}) {
            int pages = 0;
            const auto prepare = [&] { pages = PrepareDepartmentPrintout(kind, list, items, firm).pageCount(); };
            const int statements = Statements(synthetic.data().trace, prepare);
            const double time = BestSeconds(3, prepare);
            std::printf("%s %8.3f s   %d statements   %d pages\n",
                        qPrintable(QString::fromUtf8(name).leftJustified(28)), time, statements, pages);
        }
    } catch (const TrelvoError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
