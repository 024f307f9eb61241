// The page of pupils' injuries over a school with many records, as the window
// shows it: opening the page (with its columns of whether a record is needed,
// a late entry and what is still to go, worked out from one read of the
// records' facts and one of the sending log) beside the raw fetch of its own
// statement in the same run, and the status bar's count of what is still to
// go with and without the pupils' injuries.
//
//   bench_school_page [school records]     (default 20000)

#include "InjuryPages.h"
#include "PageOpening.h"
#include "SendingLog.h"
#include "SendingSheet.h"
#include "SqlLiteral.h"
#include "SyntheticCompany.h"
#include "UrazData.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    SyntheticCompanySize size;
    size.employees = 100;
    size.bookEntries = 1000;
    size.schoolRecords = app.arguments().size() > 1 ? app.arguments().at(1).toInt() : 20000;

    try {
        SyntheticCompanyFolder synthetic(size);
        Connection &company = synthetic.company();
        // The pupils' injuries from the decree's day need a record, half of
        // them have been reported to the guardian.
        company.change([&] {
            company.execute("UPDATE URAZZAKA SET NEPRITOMNOST = 1, ZAPSANODNE = DATUMURAZ + MOD(ID, 4) "
                            "WHERE DATUMURAZ >= '01.09.2026';");
            const ResultSet rows = company.select("SELECT ID, DATUMURAZ FROM URAZZAKA WHERE DATUMURAZ >= '01.09.2026' "
                                                  "AND MOD(ID, 2) = 0;");
            for (int row = 0; row < rows.rowCount(); ++row)
                company.execute(SqlFormat("INSERT INTO ODESLANI (ID, ZAZNAM, IDZAZNAMU, PRIJEMCE, ODESLANO) "
                                          "VALUES (GEN_ID(GEN_ODESLANI_ID, 1), 'URAZZAKA', %d, 20, '%s');",
                                          {SqlValue::integer(rows.integer(row, "ID")),
                                           SqlValue::date(rows.date(row, "DATUMURAZ"))}));
        });
        std::printf("synthetic school: %d pupils' injuries\n\n", synthetic.counts().schoolRecords);

        QObject owner;
        const ActionList actions = WindowActions(owner);
        SchoolInjuriesPage page(actions);
        page.resize(1200, 700);
        page.show();
        page.pageShown();

        TFirm firm;
        firm.schoolInjuries = true;
        firm.schoolInsured = true;
        const double raw = 1000 * RawFetchSeconds(company, page.model()->definition().statement());
        const double open = PageReadyMilliseconds(page, synthetic.data(), firm);
        std::printf("page ready                 %8.1f ms  raw fetch %8.1f ms  ratio %5.2f  (%d rows)\n", open, raw,
                    open / raw, page.model()->rowCount());

        const QDate today = QDate::currentDate();
        TFirm employer = firm;
        employer.schoolInjuries = false;
        PendingSendings all;
        const double without = BestSeconds(3, [&] { ReadPendingSendings(company, employer, today); }) * 1000;
        const double with = BestSeconds(3, [&] { all = ReadPendingSendings(company, firm, today); }) * 1000;
        std::printf("status-bar count           %8.1f ms  without the school %8.1f ms  ratio %5.2f\n", with, without,
                    with / without);
        std::printf("  %s\n", qPrintable(PendingSendingsMessage(all, today)));
    } catch (const TrelvoError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
