/*
 * Exercises the statistics page through its widgets: default dates and choices, the min/max date
 * buttons, clearing on a change of company, how the controls feed the statistic settings, the
 * chart view controls, refused or failing input, stopping a run, and printing without a printer.
 * Each test gets a fresh OpenCompany from init and drops it in cleanup. A page is bound to that
 * company with companyOpened and driven by clicking children found by object name or radio text. A
 * ScriptedResponder in scope collects the messages the page shows, and a StopAnswer in scope
 * answers the progress prompt so the run stops.
 */
#include "BackgroundRead.h"
#include "Connection.h"
#include "Firm.h"
#include "MessageBoxes.h"
#include "PreviewForm.h"
#include "PreviewLogic.h"
#include "PreviewPane.h"
#include "Printout.h"
#include "StatisticChartView.h"
#include "StatisticPageLogic.h"
#include "StatisticsPage.h"
#include "StopAnswer.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include "DateEdit.h"
#include <QPieSeries>
#include <QPieSlice>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace {

// Committed, as the program commits every change: the page reads the book on
// a connection of its own.
void InsertEntry(Connection &company, int id, const QString &injured, int department = 0)
{
    // The injury date is passed as text in the dd.MM.yyyy form the statement writes. Every entry
    // gets the same surname and PRACNS 2, so a department with two entries sums to 4 days.
    company.change([&] {
        company.execute(SqlFormat("INSERT INTO URAZEVIDOVANY (ID, DATUMURAZ, PRIJMENI, STRED_ID, PRACNS) "
                                  "VALUES (%d, '%s', 'Novák', %d, 2);",
                                  {SqlValue::integer(id), SqlValue::text(injured), SqlValue::integer(department)}));
    });
}

// Looks the widget up by object name and aborts the whole run with qFatal when it is absent, so a
// renamed widget fails loudly instead of handing back a null pointer.
template <typename T>
T *Child(QWidget &parent, const QString &name)
{
    T *child = parent.findChild<T *>(name);
    if (!child)
        qFatal("no child %s", qPrintable(name));
    return child;
}

// Matches on the visible text and returns the first radio button that carries it; aborts with
// qFatal when none does.
QRadioButton *Radio(QWidget &parent, const QString &text)
{
    for (QRadioButton *radio : parent.findChildren<QRadioButton *>())
        if (radio->text() == text)
            return radio;
    qFatal("no radio button %s", qPrintable(text));
}

} // namespace

// QtTest runs each private slot as a test, with init before it and cleanup after it.
class PageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpenCompany> m_company;
    // Valid only between init and cleanup, while m_company holds a company.
    Connection &company() { return m_company->company(); }

    // The page over the test company with the chart of the default breakdown
    // from 1.1.2024 shown; the chart it shows.
    StatisticChart showChartFrom2024(StatisticsPage &page)
    {
        page.companyOpened(*m_company->data, TFirm());
        Child<DateEdit>(page, "GrafOd")->setDate(QDate(2024, 1, 1));
        Child<QPushButton>(page, "VytvorGraf")->click();
        // The return type is a value, so the caller keeps its own chart and can compare it after
        // later clicks have changed the view.
        return page.chartView()->data();
    }

private slots:
    // Every test thus starts on its own empty company, so entries inserted by one test never reach
    // another.
    void init() { m_company = std::make_unique<OpenCompany>(); }
    void cleanup() { m_company.reset(); }

    void periodsStartOnFirstOfJanuary()
    {
        // A fixed "today" of 13.12.2026 makes both periods run from 1.1.2026 to that day.
        const StatisticPageLogic logic(QDate(2026, 12, 13));
        QCOMPARE(logic.listingFrom, QDate(2026, 1, 1));
        QCOMPARE(logic.listingTo, QDate(2026, 12, 13));
        QCOMPARE(logic.chartFrom, QDate(2026, 1, 1));
        QCOMPARE(logic.chartTo, QDate(2026, 12, 13));

        // Built without a date, the page uses the clock, so the expected values below are worked
        // out from the current date.
        StatisticsPage page;
        QCOMPARE(Child<DateEdit>(page, "VypisOd")->date(), QDate(QDate::currentDate().year(), 1, 1));
        QCOMPARE(Child<DateEdit>(page, "GrafDo")->date(), QDate::currentDate());
        QVERIFY(Radio(page, "Datumu vzniku úrazu")->isChecked());
        QVERIFY(Radio(page, "Pohlaví (Ženy - Muži)")->isChecked());
        QVERIFY(Radio(page, "Počet úrazů")->isChecked());
        // An index of -1 means no chart type is selected yet.
        QCOMPARE(Child<QComboBox>(page, "TypGrafu")->currentIndex(), -1);
        QVERIFY(!Child<QPushButton>(page, "ZakladniNastaveni")->isEnabled());
    }

    // The listing gets a day's margin, the chart none; an empty book leaves
    // the dates as they were.
    void minAndMax()
    {
        // A fixed date keeps the expected defaults independent of the clock.
        const QDate today(2026, 6, 1);
        StatisticPageLogic empty(today);
        empty.listingMin(company());
        empty.listingMax(company());
        empty.chartMin(company());
        empty.chartMax(company());
        // With no entries, every min and max call leaves its date at the default.
        QCOMPARE(empty.listingFrom, QDate(2026, 1, 1));
        QCOMPARE(empty.listingTo, today);
        QCOMPARE(empty.chartFrom, QDate(2026, 1, 1));
        QCOMPARE(empty.chartTo, today);

        // The dates are inserted out of order, so the minimum and maximum cannot come from
        // insertion order: the earliest is 5.3.2024, the latest 20.7.2025.
        InsertEntry(company(), 1, "05.03.2024");
        InsertEntry(company(), 2, "20.07.2025");
        InsertEntry(company(), 3, "01.01.2025");
        StatisticPageLogic logic(today);
        logic.listingMin(company());
        logic.listingMax(company());
        logic.chartMin(company());
        logic.chartMax(company());
        // The listing widens the range by one day on each side (4.3.2024 and 21.7.2025), while the
        // chart takes the exact dates.
        QCOMPARE(logic.listingFrom, QDate(2024, 3, 4));
        QCOMPARE(logic.listingTo, QDate(2025, 7, 21));
        QCOMPARE(logic.chartFrom, QDate(2024, 3, 5));
        QCOMPARE(logic.chartTo, QDate(2025, 7, 20));

        // Through the page's buttons.
        StatisticsPage page;
        // The page's own logic does the same work: VypisMin fills VypisOd and GrafMax fills
        // GrafDo.
        page.companyOpened(*m_company->data, TFirm());
        Child<QPushButton>(page, "VypisMin")->click();
        Child<QPushButton>(page, "GrafMax")->click();
        QCOMPARE(Child<DateEdit>(page, "VypisOd")->date(), QDate(2024, 3, 4));
        QCOMPARE(Child<DateEdit>(page, "GrafDo")->date(), QDate(2025, 7, 20));
    }

    // The chart and the listing of one company are gone once another opens.
    void switchingCompanyClearsChartAndListing()
    {
        InsertEntry(company(), 1, "05.03.2024");
        StatisticsPage page;
        page.companyOpened(*m_company->data, TFirm());
        Child<DateEdit>(page, "VypisOd")->setDate(QDate(2024, 1, 1));
        Child<DateEdit>(page, "GrafOd")->setDate(QDate(2024, 1, 1));
        Child<QPushButton>(page, "VypisVytvor")->click();
        Child<QPushButton>(page, "VytvorGraf")->click();
        // A single entry gives one listing page, and the default breakdown by sex gives two
        // points.
        QCOMPARE(page.preview()->document().pageCount(), 1);
        QCOMPARE(page.chartView()->data().points.size(), 2);
        QVERIFY(!page.chartView()->titleText().isEmpty());

        // Closing and reopening the company must drop what was shown, both in the view and in the
        // logic's stored chart and listing.
        page.companyClosed();
        page.companyOpened(*m_company->data, TFirm());
        QCOMPARE(page.preview()->document().pageCount(), 0);
        QVERIFY(page.chartView()->data().points.isEmpty());
        QVERIFY(page.chartView()->titleText().isEmpty());
        QVERIFY(page.chartView()->footText().isEmpty());
        QVERIFY(page.logic().chart().points.isEmpty());
        QVERIFY(page.logic().listing().isEmpty());
    }

    // The listing writes the listing period and key into the settings, the
    // chart its own period, breakdown and measure.
    void createUsesTheControls()
    {
        company().change([&] {
            // Department 1 gets entry 1, and department 2 gets entries 2 and 3.
            company().execute("INSERT INTO STREDISKA (ID, STRED_ID, NAME) VALUES (1, '01', 'Dílna');");
            company().execute("INSERT INTO STREDISKA (ID, STRED_ID, NAME) VALUES (2, '02', 'Sklad');");
        });
        InsertEntry(company(), 1, "05.03.2024", 1);
        InsertEntry(company(), 2, "06.03.2024", 2);
        InsertEntry(company(), 3, "07.03.2024", 2);
        StatisticsPage page;
        page.companyOpened(*m_company->data, TFirm());

        // This radio button chooses listing key 4, which the assertion below reads back.
        Radio(page, "Zdroje úrazu")->setChecked(true);
        // The listing period 6.3 to 7.3 covers entries 2 and 3 only, and the heading shows it in
        // brackets.
        Child<DateEdit>(page, "VypisOd")->setDate(QDate(2024, 3, 6));
        Child<DateEdit>(page, "VypisDo")->setDate(QDate(2024, 3, 7));
        Child<QPushButton>(page, "VypisVytvor")->click();
        QCOMPARE(page.logic().statistic().ListingKey, 4);
        QCOMPARE(page.logic().statistic().DateFrom, QDate(2024, 3, 6));
        QVERIFY(page.preview()->document().textOf("nadpis").contains("[06.03.2024 - 07.03.2024]"));

        Radio(page, "Střediska")->setChecked(true);
        Radio(page, "Dnů pracovní neschopnosti")->setChecked(true);
        Child<DateEdit>(page, "GrafOd")->setDate(QDate(2024, 1, 1));
        Child<DateEdit>(page, "GrafDo")->setDate(QDate(2024, 12, 31));
        Child<QPushButton>(page, "VytvorGraf")->click();
        QCOMPARE(page.logic().statistic().Breakdown, StatisticBreakdown::Stredisko);
        QCOMPARE(page.logic().statistic().Measure, StatisticMeasure::DnuNeschopnosti);
        // Creating the chart writes its own settings but keeps the listing key from the earlier
        // listing.
        QCOMPARE(page.logic().statistic().ListingKey, 4);
        const StatisticChart &chart = page.chartView()->data();
        QCOMPARE(chart.points.size(), 2);
        // Sklad holds entries 2 and 3 with 2 days each, so its point reads 4.
        QCOMPARE(chart.points.at(1).label, QString("02  Sklad"));
        QCOMPARE(chart.points.at(1).value, 4.0);

        // The pie shows the same departments as the bars.
        Child<QComboBox>(page, "TypGrafu")->setCurrentIndex(1);
        QVERIFY(page.chartView()->series(ChartKind::Pie)->isVisible());
        auto *pie = static_cast<QPieSeries *>(page.chartView()->series(ChartKind::Pie));
        QCOMPARE(pie->count(), 2);
        QVERIFY(pie->slices().at(0)->label().startsWith("01  Dílna"));
    }

    void viewControls()
    {
        StatisticsPage page;
        auto *rotation = Child<QScrollBar>(page, "Rotace");
        auto *depth = Child<QScrollBar>(page, "Hloubka");
        auto *view3D = Child<QCheckBox>(page, "Zobrazeni3D");
        auto *reset = Child<QPushButton>(page, "ZakladniNastaveni");
        // The rotation and depth scroll bars are enabled only while the 3D box is checked, and
        // their values go straight into the view state.
        QVERIFY(!rotation->isEnabled());
        QVERIFY(!depth->isEnabled());
        view3D->setChecked(true);
        QVERIFY(rotation->isEnabled() && depth->isEnabled());
        QVERIFY(page.chartView()->viewState().view3D);
        rotation->setValue(290);
        depth->setValue(60);
        QCOMPARE(page.chartView()->viewState().rotation, 290);
        QCOMPARE(page.chartView()->viewState().depth, 60);
        view3D->setChecked(false);
        QVERIFY(!rotation->isEnabled() && !depth->isEnabled());

        // Each zoom or pan button must enable the reset button; reset then returns the view state
        // to automatic and disables itself again.
        for (const char *button : {"Zvetsit", "Zmensit", "PosunVlevo", "PosunNahoru", "PosunDolu", "PosunVpravo"}) {
            Child<QPushButton>(page, button)->click();
            QVERIFY2(reset->isEnabled(), button);
            reset->click();
            QVERIFY(!reset->isEnabled());
            QVERIFY(page.chartView()->viewState().automatic());
        }
    }

    // A first day after the last gives the empty result and says why.
    void reversedPeriodIsSaidPlainly()
    {
        InsertEntry(company(), 1, "05.03.2024");
        StatisticsPage page;
        page.companyOpened(*m_company->data, TFirm());
        // The first date lies after the last.
        Child<DateEdit>(page, "GrafOd")->setDate(QDate(2024, 12, 31));
        Child<DateEdit>(page, "GrafDo")->setDate(QDate(2024, 1, 1));
        ScriptedResponder responder;
        Child<QPushButton>(page, "VytvorGraf")->click();
        // Exactly one information message is shown, and it names the first date.
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().kind, MessageKind::Information);
        QVERIFY(responder.shown.first().text.contains("31.12.2024"));
        // The chart is still replaced, by the empty breakdown: two points that sum to 0.
        QCOMPARE(page.chartView()->data().points.size(), 2);
        QCOMPARE(page.chartView()->data().points.at(0).value + page.chartView()->data().points.at(1).value, 0.0);
        // A first day equal to the last is accepted, so a one-day period raises no problem.
        QVERIFY(StatisticPageLogic::PeriodProblem(QDate(2024, 1, 1), QDate(2024, 1, 1)).isEmpty());
    }

    // A date typed only in part is refused for the chart and the listing
    // alike; the text stays as typed and nothing is worked out.
    void aPartDateIsRefusedAndKept()
    {
        InsertEntry(company(), 1, "05.03.2024");
        StatisticsPage page;
        // A chart shown first gives a title to compare with once the refused runs have finished.
        const StatisticChart before = showChartFrom2024(page);
        ScriptedResponder responder;
        // GrafDo is checked with the chart button and VypisOd with the listing button; "31.2." is
        // an incomplete date.
        for (const char *field : {"GrafDo", "VypisOd"}) {
            Child<DateEdit>(page, field)->setText("31.2.");
            Child<QPushButton>(page, QString(field).startsWith("Graf") ? "VytvorGraf" : "VypisVytvor")->click();
            QCOMPARE(Child<DateEdit>(page, field)->text(), QString("31.2."));
        }
        // One error per refused run, each quoting the typed text in Czech quotation marks.
        QCOMPARE(responder.shown.size(), 2);
        for (const auto &shown : responder.shown) {
            QCOMPARE(shown.kind, MessageKind::Error);
            QVERIFY2(shown.text.contains("„31.2.“"), qPrintable(shown.text));
        }
        QCOMPARE(page.chartView()->data().title, before.title);
    }

    // A failing read is shown and leaves the dates and the chart as they were.
    void databaseFailureChangesNothing()
    {
        InsertEntry(company(), 1, "05.03.2024");
        StatisticsPage page;
        const StatisticChart before = showChartFrom2024(page);
        // The drop is committed, so the page's own connection sees a missing table on its next
        // read.
        company().change([&] { company().execute("DROP TABLE URAZEVIDOVANY;"); });
        ScriptedResponder responder;
        Child<QPushButton>(page, "VypisMin")->click();
        Child<QPushButton>(page, "VytvorGraf")->click();
        // One error comes from the min button and one from the chart; VypisOd keeps its default
        // and the chart keeps its earlier points.
        QCOMPARE(responder.shown.size(), 2);
        QCOMPARE(responder.shown.first().kind, MessageKind::Error);
        QCOMPARE(Child<DateEdit>(page, "VypisOd")->date(), QDate(QDate::currentDate().year(), 1, 1));
        QCOMPARE(page.chartView()->data().title, before.title);
        QCOMPARE(page.chartView()->data().points.size(), before.points.size());
    }

    // "Přerušit" while a listing is prepared leaves the listing shown, and
    // the settings of the last listing, as they were.
    void stoppedListingKeepsThePreviousOne()
    {
        // 150 entries dated from 2.1.2024 onward (addDays(id) with id from 1), so January holds
        // ids 1 to 30, which fit on one page.
        company().change([&] {
            for (int id = 1; id <= 150; ++id)
                InsertEntry(company(), id, QDate(2024, 1, 1).addDays(id).toString("dd.MM.yyyy"));
        });
        StatisticsPage page;
        page.companyOpened(*m_company->data, TFirm());
        Child<DateEdit>(page, "VypisOd")->setDate(QDate(2024, 1, 1));
        Child<DateEdit>(page, "VypisDo")->setDate(QDate(2024, 1, 31));
        Child<QPushButton>(page, "VypisVytvor")->click();
        const PreparedDocument shown = page.preview()->document();
        QCOMPARE(shown.pageCount(), 1);

        // Widening the period to the whole year takes in all 150 entries and more than one page,
        // so the progress prompt appears.
        Child<DateEdit>(page, "VypisDo")->setDate(QDate(2024, 12, 31));
        ScriptedResponder responder;
        {
            // The StopAnswer acts only inside this block; the stop must not reach the responder as
            // a message.
            StopAnswer stop;
            Child<QPushButton>(page, "VypisVytvor")->click();
            QVERIFY(stop.shown);
        }
        QVERIFY(responder.shown.isEmpty());
        QVERIFY(page.preview()->document() == shown);
        QVERIFY(page.logic().listing() == shown);
        // The stored settings still carry the end date of the last finished listing.
        QCOMPARE(page.logic().statistic().DateTo, QDate(2024, 1, 31));

        // The logic alone: stopped after the first page, it throws and keeps
        // the listing it had.
        StatisticPageLogic logic;
        logic.listingFrom = QDate(2024, 1, 1);
        logic.listingTo = QDate(2024, 12, 31);
        int pages = 0;
        // The progress callback gets the pages done (the second argument is ignored here);
        // returning false stops the run, which throws PreparationStopped.
        QVERIFY_THROWS_EXCEPTION(PreparationStopped, logic.createListing(company(), [&](int done, int) {
            pages = done;
            return false;
        }));
        // The callback ran once, after the first page.
        QCOMPARE(pages, 1);
        QVERIFY(logic.listing().isEmpty());
    }

    // "Přerušit" while a chart is computed leaves the chart and the settings
    // as they were; the statement read on its own connection is cancelled.
    void stoppedChartKeepsThePreviousOne()
    {
        InsertEntry(company(), 1, "05.03.2024");
        StatisticsPage page;
        // The starting chart is the breakdown by sex, with two points.
        const StatisticChart before = showChartFrom2024(page);
        QCOMPARE(before.points.size(), 2);

        // Switching to months makes the next run read the book, which the StopAnswer then stops.
        Radio(page, "Měsíc (Leden ... Prosinec)")->setChecked(true);
        ScriptedResponder responder;
        {
            StopAnswer stop;
            Child<QPushButton>(page, "VytvorGraf")->click();
            // The prompt is labelled with the reading stage of the chart computation.
            QCOMPARE(stop.label, QString("Výpočet grafu: čtení údajů"));
        }
        QVERIFY(responder.shown.isEmpty());
        QCOMPARE(page.chartView()->data().points.size(), before.points.size());
        QCOMPARE(page.chartView()->data().foot, before.foot);
        // The breakdown stays the one of the last finished chart.
        QCOMPARE(page.logic().statistic().Breakdown, StatisticBreakdown::Pohlavi);

        // Left alone, the same run shows the months.
        Child<QPushButton>(page, "VytvorGraf")->click();
        QCOMPARE(page.chartView()->data().points.size(), 12);
    }

    void printWithoutPrinterSaysSoOnce()
    {
        // The test setup must leave no printer installed, or the message below would never appear.
        QVERIFY2(!PrinterInstalled(), "a printer is installed although the tests point the print system nowhere");
        StatisticsPage page;
        ScriptedResponder responder;
        Child<QPushButton>(page, "TiskGrafu")->click();
        // The print button shows a single message with exactly this text.
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().text, QString("Tiskárna není nainstalována"));
    }
};

TRELVO_TEST(PageTest)
#include "PageTest.moc"
