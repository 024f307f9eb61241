// The registered page over a large company whose records all fall under the
// rules of 2026, each with its sending log: opening the page (its list, and
// the column "K odeslání" worked out from the list's own rows and one read of
// the log) beside the raw fetch of the page's own statement and beside the
// raw fetch of the rows the page is made of, the records and their log, in
// the same run. Goal: at most 1.5 times the raw fetch of the records with
// their log.
//
//   bench_registered_page [employees] [book entries]     (default 10000 and 100000)

#include "Firm.h"
#include "InjuryLists.h"
#include "InjuryPages.h"
#include "ListRows.h"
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
    const SyntheticCompanySize size = LargeCompanySize(app.arguments());

    try {
        SyntheticCompanyFolder synthetic(size);
        Connection &company = synthetic.company();
        // Every record an injury of 2026, category c, sent to the portal and
        // to the health insurer.
        company.change([&] {
            company.execute("UPDATE URAZREGISTROVANY SET DATUMURAZ = DATEADD(MOD(ID, 330) DAY TO DATE '2026-01-02'), "
                            "DOZVEDELDNE = DATEADD(MOD(ID, 330) DAY TO DATE '2026-01-02'), KATEGORIE = 3;");
            for (int recipient : {10, 11})
                company.execute(SqlFormat("INSERT INTO ODESLANI (ID, ZAZNAM, IDZAZNAMU, PRIJEMCE, ODESLANO, ODKAZ) "
                                          "SELECT NEXT VALUE FOR GEN_ODESLANI_ID, 'URAZREGISTROVANY', ID, %d, "
                                          "DATUMURAZ + 5, 'SUIP-' || ID FROM URAZREGISTROVANY WHERE MOD(ID, 3) > 0;",
                                          {SqlValue::integer(recipient)}));
        });
        std::printf("synthetic company: %d book entries, %d registered records of 2026, %d log rows\n\n",
                    synthetic.counts().bookEntries, synthetic.counts().registered,
                    company.select("SELECT COUNT(*) AS N FROM ODESLANI").integer(0, "N"));

        QObject owner;
        const ActionList actions = WindowActions(owner);
        TFirm firm;
        firm.unionActs = true;
        firm.safetyRepActs = true;
        RegisteredInjuriesPage page(actions);
        page.resize(1200, 700);
        page.show();
        page.pageShown();

        const double raw = 1000 * RawFetchSeconds(company, page.model()->definition().statement());
        const double open = PageReadyMilliseconds(page, synthetic.data(), firm);
        std::printf("page ready                 %8.1f ms  raw fetch of its statement %8.1f ms  ratio %5.2f  (%d rows)\n",
                    open, raw, open / raw, page.model()->rowCount());
        ListRows rows;
        const double fetch =
            BestSeconds(3, [&] { rows = ListRows::fetch(company, page.model()->definition().statement()); }) * 1000;
        const double sending = BestSeconds(3, [&] { RecordSendingCells(company, firm, rows); }) * 1000;
        const double pending = BestSeconds(3, [&] { ReadPendingSendings(company, firm, QDate::currentDate()); }) * 1000;
        const double log = BestSeconds(3, [&] { ReadSendingLogs(company, SendingSubject::Record); }) * 1000;
        const double logRaw = 1000 * RawFetchSeconds(company, "SELECT ID, IDZAZNAMU, PRIJEMCE, ODESLANO FROM ODESLANI "
                                                              "WHERE ZAZNAM = 'URAZREGISTROVANY';");
        std::printf("  of which rows fetched into the list %8.1f ms, \"K odeslání\" %8.1f ms "
                    "(of which the log read %8.1f ms; its raw fetch %8.1f ms)\n",
                    fetch, sending, log, logRaw);
        std::printf("page ready against the raw fetch of the records and their log (%.1f ms): ratio %5.2f "
                    "(goal at most 1.50)\n",
                    raw + logRaw, open / (raw + logRaw));
        std::printf("status bar count of what is still to go %8.1f ms\n", pending);
    } catch (const TrelvoError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
