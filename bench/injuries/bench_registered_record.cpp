// The registered injury record in a large company: reading a stored record,
// opening its window, and opening it and saving it unchanged with "OK" (the
// goal: under 100 ms), beside the plain save without the window; then
// registering book entries (the record made from the entry, its employee and
// the company, and the one-transaction insert and marking); the portal content
// of one record and its window.
//
//   bench_registered_record [employees] [book entries]     (default 10000 and 100000)
//
// Run it with QT_QPA_PLATFORM=offscreen where there is no display.

#include "MessageBoxes.h"
#include "PortalForm.h"
#include "RegisteredRecord.h"
#include "RegisteredRecordForm.h"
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

TFirm BenchFirm()
{
    TFirm firm;
    firm.name = QStringLiteral("Stavby Vysočina a.s.");
    firm.address.street = QStringLiteral("Hlavní");
    firm.address.houseNumber = QStringLiteral("12");
    firm.address.postcode = QStringLiteral("586 01");
    firm.address.town = QStringLiteral("Jihlava");
    firm.ico = QStringLiteral("12345678");
    firm.dic = QStringLiteral("CZ12345678");
    firm.activityCode = QStringLiteral("41.20");
    firm.activityName = QStringLiteral("Výstavba budov");
    return firm;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // A refusal is printed, never shown in a box that would wait for a click.
    ScriptedResponder responder;
    try {
        SyntheticCompanyFolder synthetic(LargeCompanySize(app.arguments()));
        Connection &company = synthetic.company();
        const SyntheticCompanyCounts &counts = synthetic.counts();
        std::printf("synthetic company: %d employees, %d book entries, %d registered records\n\n", counts.employees,
                    counts.bookEntries, counts.registered);
        const TFirm firm = BenchFirm();

        const int id = company.select("SELECT MIN(ID) AS FIRSTID FROM URAZREGISTROVANY;").integer(0, "FIRSTID");
        const double read = Milliseconds([&] { ReadRegisteredRecord(company, id); });
        const double open = Milliseconds([&] { TZaznamUrazuForm form(company, firm, TZaznamUrazuForm::Purpose::Edit, id); });
        bool saved = true;
        const double openAndSave = Milliseconds([&] {
            TZaznamUrazuForm form(company, firm, TZaznamUrazuForm::Purpose::Edit, id);
            form.accept();
            saved = saved && form.result() == QDialog::Accepted;
        });
        const RecordValues stored = *ReadRegisteredRecord(company, id);
        const double plainSave = Milliseconds([&] { SaveRegisteredRecord(company, stored, id); });
        std::printf("read one record              %8.1f ms\n", read);
        std::printf("open the window              %8.1f ms\n", open);
        std::printf("open and save with \"OK\"      %8.1f ms  (goal under 100 ms%s)\n", openAndSave,
                    saved ? "" : "; THE SAVE WAS REFUSED");
        std::printf("save without the window      %8.1f ms  (the window's share %.1f ms)\n\n", plainSave,
                    openAndSave - plainSave);

        // Each run registers another entry: an entry can be registered once.
        const ResultSet entries = company.select("SELECT FIRST 10 ID FROM URAZEVIDOVANY WHERE REGISTROVANY=0;");
        int next = 0;
        const auto entry = [&] { return entries.integer(next++ % entries.rowCount(), "ID"); };
        const double made = Milliseconds([&] { RegisteredRecordFromBook(company, firm, entry()); });
        next = 0;
        const double registered = Milliseconds([&] {
            RegisterBookEntry(company, RegisteredRecordFromBook(company, firm, entry()));
        });
        std::printf("record made from an entry    %8.1f ms\n", made);
        std::printf("made and registered          %8.1f ms\n\n", registered);

        // The portal content of one record: reading it, the codes of annex 1
        // and the log, and the window built (goal under 50 ms).
        const double view = Milliseconds([&] { RecordPortalView(company, synthetic.data().ZCommonConnection, firm, id); });
        const double window = Milliseconds([&] {
            TPortalForm form(RecordPortalView(company, synthetic.data().ZCommonConnection, firm, id));
        });
        std::printf("portal content of a record   %8.1f ms\n", view);
        std::printf("portal window of a record    %8.1f ms  (goal under 50 ms)\n", window);

        for (const ShownMessage &message : responder.shown)
            std::fprintf(stderr, "%s\n", qPrintable(message.text));
    } catch (const TrelvoError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
