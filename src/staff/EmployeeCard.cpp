#include "EmployeeCard.h"

#include "Employees.h"

#include "ReportEngine.h"
#include "SqlLiteral.h"
#include "StaffTemplates.h"

namespace {

// The caption of the employee's department; empty for none or a deleted one.
QString departmentCaption(Connection &connection, const ResultSet &employee)
{
    if (employee.isEmpty())
        return {};
    const int id = employee.integer(0, QStringLiteral("STREDISKO"));
    const ResultSet department = connection.select(
        SqlFormat("SELECT ID, NAME, STRED_ID FROM STREDISKA WHERE ID=%d;", {SqlValue::integer(id)}));
    if (department.isEmpty())
        return {};
    return UnescapeSqlText(department.text(0, QStringLiteral("STRED_ID"))) + QStringLiteral("  ")
           + UnescapeSqlText(department.text(0, QStringLiteral("NAME")));
}

} // namespace

const Printout &EmployeeCardPrintout()
{
    static const Printout printout = [] {
        RegisterStaffTemplates();
        Printout p;
        p.templateName = QStringLiteral("frKartaZamestnance");
        p.data = {
            {QStringLiteral("ZamestnanecQuery"), "SELECT * FROM ZAMESTNANCI WHERE ID=%d;",
             MemoColumnNames(EmployeeTable())},
            // The columns the card prints of each injury; no memo of the book is read.
            {QStringLiteral("ZamUrazyQuery"),
             "SELECT ID, DATUMURAZ, EVIDENCNICISLO, REGISTROVANY, REGISTDNE, DRUHZRANENI, CASTTELA, PRACNS "
             "FROM URAZEVIDOVANY "
             "WHERE IDZAMESTNANCE=%d;",
             {}},
        };
        p.modal = false;
        p.pageSetupAllowed = true;
        p.strictNames = true;
        return p;
    }();
    return printout;
}

PreparedDocument PrepareEmployeeCard(Connection &connection, int employeeId)
{
    const Printout &printout = EmployeeCardPrintout();
    const QList<ResultSet> rows = FetchPrintoutRows(printout, connection, employeeId);
    const QString department = departmentCaption(connection, rows.first());
    return PreparePrintout(printout, rows, [department](ReportEngine &engine) {
        engine.variables = [department](const QString &name) -> std::optional<QVariant> {
            if (name.compare(QLatin1String("STREDISKONAZEV"), Qt::CaseInsensitive) == 0)
                return department;
            return std::nullopt;
        };
    });
}
