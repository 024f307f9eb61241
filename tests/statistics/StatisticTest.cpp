/*
 * Checks the chart and listing computations of TStatistic on a company database. Helpers insert
 * rows into URAZEVIDOVANY, ZAMESTNANCI and STREDISKA, with NULL for unset values, and Period
 * builds the statistic to run. The tests check point counts, labels, values, colours, feet and
 * titles, the age ranges, and how the listing orders and groups entries. The last test compares
 * every grouped breakdown against one hand-written statement per bucket on seeded random data.
 * Each test works on a fresh company from init.
 */
#include "Connection.h"
#include "SqlLiteral.h"
#include "Statistic.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QRandomGenerator>

#include <numeric>

namespace {

// NULL for an unset value, else the value as the statement writes it.
SqlFragment OrNull(const std::optional<SqlFragment> &value)
{
    // An unset optional becomes the NULL keyword; a set fragment is put into the statement as it
    // is.
    return value ? *value : "NULL";
}
SqlFragment DateOrNull(const QDate &date)
{
    // An invalid QDate becomes NULL; any valid date, including NoDate(), is written as a date
    // literal.
    return date.isValid() ? SqlFragment::literal(SqlValue::date(date)) : "NULL";
}

// Cases name only the leading fields they need; the rest keep their defaults.
struct Entry
{
    // Brace initialisation such as {1, date, "'10:00'"} fills these parameters in order. The
    // defaults are time 10:15, NULL birth date, employee and days, department 0, no source or
    // cause bits, and surname Novák.
    Entry(int id_, const QDate &injured_, const SqlFragment &time_ = "'10:15'", const QDate &born_ = {},
          const std::optional<SqlFragment> &employee_ = {}, const std::optional<SqlFragment> &days_ = {}, int department_ = 0,
          int sources_ = 0, int causes_ = 0, const QString &surname_ = QStringLiteral("Novák"))
        : id(id_), injured(injured_), time(time_), born(born_), employee(employee_), days(days_),
          department(department_), sources(sources_), causes(causes_), surname(surname_)
    {
    }

    int id;
    QDate injured;
    // A raw fragment, so a test can pass "NULL" or a quoted time.
    SqlFragment time;                      // a statement value or NULL
    QDate born;                            // invalid: NULL
    std::optional<SqlFragment> employee;   // ZAMESTNANCI.ID
    std::optional<SqlFragment> days;       // PRACNS
    int department;
    // A bit set: bit i places the entry in listing group i, as listingOrdersAndGroups shows
    // (0b1001 lands in groups 0 and 3).
    int sources;
    int causes;
    QString surname;
};

void Insert(Connection &company, const Entry &e)
{
    // EVIDENCNICISLO is 1000 - id, so it falls as the id rises, which the listing-key-2 case
    // relies on. STREDISKO is id % 3 as text.
    company.execute(SqlFormat("INSERT INTO URAZEVIDOVANY (ID, DATUMURAZ, CASURAZ, NAROZEN, IDZAMESTNANCE, PRACNS, "
                              "STRED_ID, ZDROJURAZU, PRICINAURAZU, PRIJMENI, EVIDENCNICISLO, STREDISKO) VALUES "
                              "(%d, %s, %s, %s, %s, %s, %d, %d, %d, '%s', '%s', '%s');",
                              {SqlValue::integer(e.id), SqlValue::fragment(DateOrNull(e.injured)),
                               SqlValue::fragment(e.time), SqlValue::fragment(DateOrNull(e.born)),
                               SqlValue::fragment(OrNull(e.employee)), SqlValue::fragment(OrNull(e.days)),
                               SqlValue::integer(e.department), SqlValue::integer(e.sources), SqlValue::integer(e.causes),
                               SqlValue::text(e.surname), SqlValue::text(QString::number(1000 - e.id)),
                               SqlValue::text(QString::number(e.id % 3))}));
}

// ZENA is 1 for women and 0 for men; any other value, such as 2, counts in neither point. An
// invalid start date becomes NULL.
void InsertEmployee(Connection &company, int id, int woman, const QDate &started)
{
    company.execute(SqlFormat("INSERT INTO ZAMESTNANCI (ID, ZENA, NASTUP, PRIJMENI) VALUES (%d, %d, %s, 'X');",
                              {SqlValue::integer(id), SqlValue::integer(woman), SqlValue::fragment(DateOrNull(started))}));
}

// The measure defaults to counting injuries.
TStatistic Period(const QDate &from, const QDate &to, StatisticBreakdown breakdown,
                  StatisticMeasure measure = StatisticMeasure::PocetUrazu)
{
    TStatistic statistic;
    statistic.DateFrom = from;
    statistic.DateTo = to;
    statistic.Breakdown = breakdown;
    statistic.Measure = measure;
    return statistic;
}

// Where two points share a label, the later one wins; tests use this only for a lookup by label.
QMap<QString, double> ByLabel(const StatisticChart &chart)
{
    QMap<QString, double> values;
    for (const ChartPoint &point : chart.points)
        values[point.label] = point.value;
    return values;
}

QStringList Labels(const StatisticChart &chart)
{
    QStringList labels;
    for (const ChartPoint &point : chart.points)
        labels << point.label;
    return labels;
}

double Total(const StatisticChart &chart)
{
    double total = 0;
    for (const ChartPoint &point : chart.points)
        total += point.value;
    return total;
}

// The whole of 2024, the period most tests use.
const QDate Y2024From(2024, 1, 1);
const QDate Y2024To(2024, 12, 31);

} // namespace

class StatisticTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpenCompany> m_company;
    Connection &company() { return m_company->company(); }

private slots:
    void init() { m_company = std::make_unique<OpenCompany>(); }
    void cleanup() { m_company.reset(); }

    // Sex, weekday, month, hour, age and practice have fixed buckets, so an empty period still
    // gives all of them at 0. Departments and years give points only for entries inside the
    // period, hence 0 points.
    void emptyPeriodGivesZeroPoints_data()
    {
        QTest::addColumn<StatisticBreakdown>("breakdown");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("foot");
        QTest::newRow("sex") << StatisticBreakdown::Pohlavi << 2 << "Seřazeno podle pohlaví";
        QTest::newRow("weekday") << StatisticBreakdown::Tyden << 7 << "Seřazeno podle dnů v týdnu";
        QTest::newRow("month") << StatisticBreakdown::Mesic << 12 << "Seřazeno podle měsíců";
        QTest::newRow("hour") << StatisticBreakdown::Hodina << 24 << "Seřazeno podle hodiny vzniku úrazu";
        QTest::newRow("age") << StatisticBreakdown::Vek << 21 << "Seřazeno podle věku postiženého";
        QTest::newRow("practice") << StatisticBreakdown::Praxe << 51 << "Seřazeno podle praxe postiženého (v letech)";
        QTest::newRow("department") << StatisticBreakdown::Stredisko << 0 << "Seřazeno podle Středisek";
        QTest::newRow("year") << StatisticBreakdown::Year << 0 << "Seřazeno podle roku vzniku úrazu";
    }
    // Both an empty book and a period whose first date lies after its last.
    void emptyPeriodGivesZeroPoints()
    {
        QFETCH(StatisticBreakdown, breakdown);
        QFETCH(int, points);
        QFETCH(QString, foot);
        // One fully filled entry on 5.5.2024 would feed every breakdown, but neither period covers
        // it: the first is 2023, and the second runs backwards.
        company().execute("INSERT INTO STREDISKA (ID, STRED_ID, NAME) VALUES (1, '01', 'Dílna');");
        InsertEmployee(company(), 1, 1, QDate(2020, 1, 1));
        Insert(company(), {1, QDate(2024, 5, 5), "'10:00'", QDate(1980, 1, 1), "1", "3", 1});
        for (const TStatistic &statistic : {Period(QDate(2023, 1, 1), QDate(2023, 12, 31), breakdown),
                                            Period(QDate(2024, 12, 31), QDate(2024, 1, 1), breakdown)}) {
            const StatisticChart chart = statistic.chart(company());
            QCOMPARE(chart.points.size(), points);
            QCOMPARE(Total(chart), 0.0);
            QCOMPARE(chart.foot, foot);
        }
    }

    void titleNamesMeasureAndPeriod()
    {
        // The count title reads "v období od"; the days title drops "v období". Dates are written
        // without leading zeros.
        QCOMPARE(Period(QDate(2006, 1, 1), QDate(2006, 12, 31), StatisticBreakdown::Mesic).title(),
                 QString("Počet úrazů v období od 1.1.2006 do 31.12.2006"));
        QCOMPARE(Period(QDate(2006, 1, 1), QDate(2006, 2, 3), StatisticBreakdown::Mesic,
                        StatisticMeasure::DnuNeschopnosti)
                     .title(),
                 QString("Počet dnů pracovní neschopnosti od 1.1.2006 do 3.2.2006"));
    }

    // 1 January and 31 December 2006 are Sundays: both ends count, and under
    // the last point of the weekday chart.
    void periodEndsAreIncludedAndSundayIsLast()
    {
        // The entries on 31.12.2005 and 1.1.2007 fall just outside and must not count.
        Insert(company(), {1, QDate(2005, 12, 31)});
        Insert(company(), {2, QDate(2006, 1, 1)});
        Insert(company(), {3, QDate(2006, 12, 31)});
        Insert(company(), {4, QDate(2007, 1, 1)});
        Insert(company(), {5, QDate(2006, 6, 5)});  // a Monday
        const StatisticChart chart =
            Period(QDate(2006, 1, 1), QDate(2006, 12, 31), StatisticBreakdown::Tyden).chart(company());
        QCOMPARE(Labels(chart), (QStringList{"Pondělí", "Úterý", "Středa", "Čtvrtek", "Pátek", "Sobota", "Neděle"}));
        // The two Sundays land in the last point and the Monday in the first; point colours follow
        // the index through CycleColor.
        QCOMPARE(chart.points.last().value, 2.0);
        QCOMPARE(chart.points.first().value, 1.0);
        QCOMPARE(Total(chart), 3.0);
        QCOMPARE(chart.points.at(6).color, CycleColor(6));
    }

    void ageRanges_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("lowestBound");
        QTest::addColumn<int>("topBound");
        // Worked from the rows: (60-20)/20 = 2 gives step 2, bound 1 = 20+2 = 22 and bound 20 =
        // 22+19·2 = 60. For 0..50, 2.5 gives step 2 and 2+38 = 40; for 0..70, 3.5 gives step 4 and
        // 4+76 = 80; for 0..0 the step is 1 and the top bound 20.
        QTest::newRow("ages 20 to 60") << 20 << 60 << 2 << 22 << 60;
        QTest::newRow("empty book") << 0 << 0 << 1 << 1 << 20;
        QTest::newRow("2.5 rounds down to even") << 0 << 50 << 2 << 2 << 40;
        QTest::newRow("3.5 rounds up to even") << 0 << 70 << 4 << 4 << 80;
    }
    void ageRanges()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        const AgeRanges ranges = AgeRangesFor(minimum, maximum);
        QTEST(ranges.step, "step");
        // Always 21 bounds, starting at 0, so the lowest range runs from 0 to bound 1 minus 1.
        QCOMPARE(ranges.bounds.size(), 21);
        QCOMPARE(ranges.bounds.first(), 0);
        QTEST(ranges.bounds.at(1), "lowestBound");
        QTEST(ranges.bounds.at(20), "topBound");
    }

    // Ages at the injury 20..61; a birth date left unset counts nowhere and
    // does not stretch the ranges.
    void ageChartCountsAgesAtTheInjury()
    {
        int id = 0;
        for (int age : {20, 21, 22, 60, 61})
            Insert(company(), {++id, QDate(2024, 3, 1), "'10:00'", QDate(2024 - age, 7, 1)});
        // Neither NoDate() nor an unset birth date counts, and neither widens the ranges.
        Insert(company(), {++id, QDate(2024, 3, 1), "'10:00'", NoDate()});
        Insert(company(), {++id, QDate(2024, 3, 1), "'10:00'", QDate()});
        // Injured in 1990 aged 30: counted as 30, whatever today's year.
        Insert(company(), {++id, QDate(1990, 3, 1), "'10:00'", QDate(1960, 1, 1)});

        const StatisticChart chart = Period(Y2024From, Y2024To, StatisticBreakdown::Vek).chart(company());
        QCOMPARE(chart.points.size(), 21);
        // Points run from the highest range down, each labelled by its upper bound: "≥60" takes
        // ages 60 and 61, and "22" takes ages 20 and 21.
        QCOMPARE(chart.points.first().label, QString("≥60"));
        QCOMPARE(chart.points.first().value, 2.0);
        QCOMPARE(chart.points.last().label, QString("22"));  // ages 0..21
        QCOMPARE(chart.points.last().value, 2.0);
        QCOMPARE(ByLabel(chart).value("24"), 1.0);  // ages 22..23
        QCOMPARE(Total(chart), 5.0);

        const StatisticChart then = Period(QDate(1990, 1, 1), QDate(1990, 12, 31), StatisticBreakdown::Vek).chart(company());
        // In 1990 the age is 1990-1960 = 30, which falls in the 30..31 range labelled "32".
        QCOMPARE(ByLabel(then).value("32"), 1.0);  // range 30..31
    }

    // Start dates in the future or long ago fall into the end points; entries
    // without an employee or a start date are left out.
    void practiceChartHasOpenEnds()
    {
        // Practice is the year of the injury minus the start year: 2024-2020 gives 4, a 2030 start
        // gives a negative value that falls in "<=0", and 1950 gives 74, which falls in "≥50".
        InsertEmployee(company(), 1, 0, QDate(2020, 6, 1));   // 4 years
        InsertEmployee(company(), 2, 0, QDate(2030, 1, 1));   // in the future
        InsertEmployee(company(), 3, 0, QDate(1950, 1, 1));   // 74 years
        InsertEmployee(company(), 4, 0, QDate());             // no start date
        InsertEmployee(company(), 5, 0, NoDate());            // the no-date value
        InsertEmployee(company(), 6, 0, QDate(2024, 1, 1));   // 0 years
        int id = 0;
        // Employee 99 does not exist, so its entry counts nowhere, like those of employees 4 and 5
        // and the entry without an employee.
        for (int employee : {1, 2, 3, 4, 5, 6, 99})
            Insert(company(), {++id, QDate(2024, 4, 4), "'10:00'", QDate(), SqlFragment::literal(SqlValue::integer(employee))});
        Insert(company(), {++id, QDate(2024, 4, 4)});  // no employee at all

        const StatisticChart chart = Period(Y2024From, Y2024To, StatisticBreakdown::Praxe).chart(company());
        // The 51 points are "<=0", 1 to 49 and "≥50"; the total is 4, from employees 1, 2, 3 and
        // 6.
        QCOMPARE(chart.points.size(), 51);
        QCOMPARE(chart.points.first().label, QString("<=0"));
        QCOMPARE(chart.points.first().value, 2.0);
        QCOMPARE(chart.points.last().label, QString("≥50"));
        QCOMPARE(chart.points.last().value, 1.0);
        QCOMPARE(ByLabel(chart).value("4"), 1.0);
        QCOMPARE(Total(chart), 4.0);
        QCOMPARE(chart.points.first().color, CycleColor(5));  // black
        QCOMPARE(chart.points.at(1).color, CycleColor(0));    // "1" red
        QCOMPARE(chart.points.at(10).color, CycleColor(1));   // "10" blue
    }

    void sexAndMeasure()
    {
        InsertEmployee(company(), 1, 1, QDate(2020, 1, 1));
        InsertEmployee(company(), 2, 0, QDate(2020, 1, 1));
        InsertEmployee(company(), 3, 2, QDate(2020, 1, 1));
        Insert(company(), {1, QDate(2024, 2, 1), "'10:00'", QDate(), "1", "10"});
        Insert(company(), {2, QDate(2024, 2, 2), "'10:00'", QDate(), "1", std::nullopt});
        Insert(company(), {3, QDate(2024, 2, 3), "'10:00'", QDate(), "2", "5"});
        // ZENA 2 counts as neither sex, and employee 42 does not exist, so both entries drop out:
        // women have entries 1 and 2, men entry 3.
        Insert(company(), {4, QDate(2024, 2, 4), "'10:00'", QDate(), "3", "7"});   // neither
        Insert(company(), {5, QDate(2024, 2, 5), "'10:00'", QDate(), "42", "7"});  // employee gone

        const StatisticChart count = Period(Y2024From, Y2024To, StatisticBreakdown::Pohlavi).chart(company());
        QCOMPARE(Labels(count), (QStringList{"Ženy", "Muži"}));
        QCOMPARE(count.points.at(0).value, 2.0);
        QCOMPARE(count.points.at(1).value, 1.0);
        const StatisticChart days =
            Period(Y2024From, Y2024To, StatisticBreakdown::Pohlavi, StatisticMeasure::DnuNeschopnosti).chart(company());
        // Women's days are 10 plus a NULL, and the NULL counts as 0.
        QCOMPARE(days.points.at(0).value, 10.0);  // NULL days count 0
        QCOMPARE(days.points.at(1).value, 5.0);

        // A bucket whose only entry has no days reads 0, not an error.
        const StatisticChart months =
            Period(QDate(2024, 2, 2), QDate(2024, 2, 2), StatisticBreakdown::Mesic, StatisticMeasure::DnuNeschopnosti)
                .chart(company());
        QCOMPARE(Total(months), 0.0);
    }

    void hoursAndColours()
    {
        // 00:30 goes to hour 00 and 23:59 to hour 23; a NULL time is in no hour, so the total is
        // 2.
        Insert(company(), {1, QDate(2024, 2, 1), "'00:30'"});
        Insert(company(), {2, QDate(2024, 2, 1), "'23:59'"});
        Insert(company(), {3, QDate(2024, 2, 1), "NULL"});  // no time: in no hour
        const StatisticChart chart = Period(Y2024From, Y2024To, StatisticBreakdown::Hodina).chart(company());
        QCOMPARE(chart.points.first().label, QString("00"));
        QCOMPARE(chart.points.first().value, 1.0);
        QCOMPARE(chart.points.last().label, QString("23"));
        QCOMPARE(chart.points.last().value, 1.0);
        QCOMPARE(Total(chart), 2.0);
        QCOMPARE(chart.points.at(0).color, QColor(0x808080));  // grey
        QCOMPARE(chart.points.at(1).color, QColor(0xFF0000));  // red
        QCOMPARE(chart.points.at(2).color, QColor(0x0000FF));  // blue
    }

    void departmentsAndYearsInOrder()
    {
        // The doubled quote is SQL escaping; the label shows a single quote.
        company().execute("INSERT INTO STREDISKA (ID, STRED_ID, NAME) VALUES (7, 'B2', 'Sklad ''U Mostu''');");
        company().execute("INSERT INTO STREDISKA (ID, STRED_ID, NAME) VALUES (3, 'A1', 'Dílna');");
        Insert(company(), {1, QDate(2023, 5, 1), "'10:00'", QDate(), std::nullopt, std::nullopt, 7});
        Insert(company(), {2, QDate(2021, 5, 1), "'10:00'", QDate(), std::nullopt, std::nullopt, 3});
        Insert(company(), {3, QDate(2023, 6, 1), "'10:00'", QDate(), std::nullopt, std::nullopt, 7});
        Insert(company(), {4, QDate(2022, 6, 1), "'10:00'", QDate(), std::nullopt, std::nullopt, 0});  // none

        const QDate from(2020, 1, 1), to(2024, 12, 31);
        const StatisticChart departments = Period(from, to, StatisticBreakdown::Stredisko).chart(company());
        // Labels are STRED_ID, two spaces, then NAME, ordered by STRED_ID rather than by row ID;
        // entries with department 0 make no point.
        QCOMPARE(Labels(departments), (QStringList{"A1  Dílna", "B2  Sklad 'U Mostu'"}));
        QCOMPARE(departments.points.at(1).value, 2.0);
        const StatisticChart years = Period(from, to, StatisticBreakdown::Year).chart(company());
        // Only the years that have entries appear, in ascending order.
        QCOMPARE(Labels(years), (QStringList{"2021", "2022", "2023"}));
        QCOMPARE(years.points.at(2).value, 2.0);
    }

    void listingOrdersAndGroups()
    {
        // Sources 0b1001 puts entry 1 in source groups 0 and 3; entry 2 has source bit 0 and cause
        // bit 6; entry 4 lies in 2025, outside the period.
        Insert(company(), {1, QDate(2024, 3, 3), "'10:00'", QDate(), {}, {}, 0, 0b1001, 0, "Čáp"});
        Insert(company(), {2, QDate(2024, 1, 1), "'10:00'", QDate(), {}, {}, 0, 0b0001, 1 << 6, "Adam"});
        Insert(company(), {3, QDate(2024, 2, 2), "'10:00'", QDate(), {}, {}, 0, 0, 0, "Beneš"});
        Insert(company(), {4, QDate(2025, 2, 2), "'10:00'", QDate(), {}, {}, 0, 0b1, 0, "Mimo"});
        TStatistic statistic = Period(Y2024From, Y2024To, StatisticBreakdown::Vek);

        statistic.ListingKey = 0;
        // Key 0 gives one group ordered by injury date: 1.1 (id 2), 2.2 (id 3), 3.3 (id 1).
        QCOMPARE(statistic.listing(company()).size(), 1);
        QCOMPARE(statistic.listing(company()).first().ids, (QList<int>{2, 3, 1}));
        statistic.ListingKey = 2;  // EVIDENCNICISLO falls as the ID rises
        // Ids 3, 2 and 1 have EVIDENCNICISLO 997, 998 and 999.
        QCOMPARE(statistic.listing(company()).first().ids, (QList<int>{3, 2, 1}));

        statistic.ListingKey = 4;
        const QList<ListingGroup> sources = statistic.listing(company());
        // Key 4 gives ten source groups, including empty ones; within a group entries are ordered
        // by surname, Adam (2) before Čáp (1).
        QCOMPARE(sources.size(), 10);  // empty groups kept
        QCOMPARE(sources.at(0).label, QString("Dopravní prostředek"));
        QCOMPARE(sources.at(0).ids, (QList<int>{2, 1}));  // by surname
        QCOMPARE(sources.at(3).label, QString("Pád na rovině, z výšky, do hloubky, propadnutí"));
        QCOMPARE(sources.at(3).ids, (QList<int>{1}));
        QVERIFY(sources.at(9).ids.isEmpty());

        statistic.ListingKey = 5;
        const QList<ListingGroup> causes = statistic.listing(company());
        // Key 5 gives seven cause groups, and only entry 2 has bit 6 set.
        QCOMPARE(causes.size(), 7);
        QCOMPARE(causes.at(6).ids, (QList<int>{2}));
    }

    // The grouped statements give every point the value that one statement per
    // bucket gives on the same book.
    void groupedEqualsOneStatementPerBucket()
    {
        InsertEmployee(company(), 1, 1, QDate(2015, 1, 1));
        InsertEmployee(company(), 2, 0, QDate(2001, 1, 1));
        InsertEmployee(company(), 3, 0, NoDate());  // no start: in no practice bucket
        // The fixed seed keeps the book the same on every run, so any mismatch can be reproduced.
        QRandomGenerator random(7);
        for (int id = 1; id <= 300; ++id) {
            // Entries spread over 1500 days from 1.1.2020. About one in ten gets a NULL time, one
            // in fifteen a NULL birth date and one in six NULL days; employee 4 does not exist.
            Entry e{id, QDate(2020, 1, 1).addDays(random.bounded(1500))};
            e.time = random.bounded(10) == 0
                         ? SqlFragment("NULL")
                         : SqlFragment::literal(SqlValue::time(QTime(random.bounded(24), random.bounded(60))));
            e.born = random.bounded(15) == 0 ? QDate() : QDate(1940 + random.bounded(65), 1 + random.bounded(12), 1);
            e.employee = SqlFragment::literal(SqlValue::integer(1 + random.bounded(4)));  // 4: no such employee
            e.days = random.bounded(6) == 0 ? std::optional<SqlFragment>()
                                            : SqlFragment::literal(SqlValue::integer(random.bounded(40)));
            Insert(company(), e);
        }
        const QDate from(2020, 6, 1), to(2023, 6, 30);
        const SqlFragment period =
            SqlFormat("WHERE (A.DATUMURAZ BETWEEN '%s' AND '%s') ", {SqlValue::date(from), SqlValue::date(to)});
        for (StatisticMeasure measure : {StatisticMeasure::PocetUrazu, StatisticMeasure::DnuNeschopnosti}) {
            const SqlFragment select = measure == StatisticMeasure::PocetUrazu ? SqlFragment("SELECT COUNT(A.ID) AS POCET ")
                                                                               : SqlFragment("SELECT SUM(A.PRACNS) AS POCET ");
            auto bucket = [&](const SqlFragment &condition, const SqlFragment &join = {}) {
                return double(company()
                                  .select(select + "\nFROM URAZEVIDOVANY AS A\n" + join + "\n" + period + "\nAND "
                                          + condition + ";")
                                  .integer(0, QStringLiteral("POCET")));
            };
            const auto equals = [](const SqlFragment &expression, int value) {
                return SqlFormat("(%s=%d)", {SqlValue::fragment(expression), SqlValue::integer(value)});
            };
            QList<double> weekdays;
            // The order 1..6 and then 0 puts the value 0 in the last point, matching Sunday as the
            // last point of the weekday chart.
            for (int d : {1, 2, 3, 4, 5, 6, 0})
                weekdays << bucket(equals("EXTRACT (WEEKDAY FROM A.DATUMURAZ)", d));
            QList<double> months, hours;
            for (int m = 1; m <= 12; ++m)
                months << bucket(equals("EXTRACT (MONTH FROM A.DATUMURAZ)", m));
            for (int h = 0; h < 24; ++h)
                hours << bucket(equals("EXTRACT (HOUR FROM A.CASURAZ)", h));
            const SqlFragment join = "JOIN ZAMESTNANCI AS Z ON (A.IDZAMESTNANCE = Z.ID)";
            const QList<double> sexes{bucket("(Z.ZENA=1)", join), bucket("(Z.ZENA=0)", join)};
            // Start dates equal to '01.01.0001' or NULL fail this condition, so they fall into no
            // practice bucket; the practice buckets are ≤0, 1 to 49 and ≥50, 51 in all.
            const SqlFragment practice = "(Z.NASTUP <> '01.01.0001' AND "
                                         "(EXTRACT(YEAR FROM A.DATUMURAZ) - EXTRACT(YEAR FROM Z.NASTUP))";
            QList<double> years{bucket(practice + " <= 0)", join)};
            for (int n = 1; n < 50; ++n)
                years << bucket(practice + SqlFormat(" = %d)", {SqlValue::integer(n)}), join);
            years << bucket(practice + " >= 50)", join);

            const SqlValue age = SqlValue::fragment("((EXTRACT(YEAR FROM A.DATUMURAZ))-(EXTRACT(YEAR FROM A.NAROZEN)))");
            // The age range is read over the whole book, without the period filter, excluding NULL
            // and '01.01.0001' births, as the chart does.
            const ResultSet range = company().select(
                SqlFormat("SELECT MIN(%s) AS MINVEK, MAX(%s) AS MAXVEK FROM URAZEVIDOVANY AS A "
                          "WHERE A.NAROZEN IS NOT NULL AND A.NAROZEN <> '01.01.0001';",
                          {age, age}));
            const AgeRanges ranges = AgeRangesFor(range.integer(0, "MINVEK"), range.integer(0, "MAXVEK"));
            // The first reference point is "at least bound 20"; then j runs from 20 down to 1 over
            // bound j-1 to bound j minus 1, giving 21 points in chart order.
            QList<double> ages{bucket(SqlFormat("(%s >= %d)", {age, SqlValue::integer(ranges.bounds.at(20))}))};
            for (int j = 20; j >= 1; --j)
                ages << bucket(SqlFormat("(%s BETWEEN %d AND %d)", {age, SqlValue::integer(ranges.bounds.at(j - 1)),
                                                                    SqlValue::integer(ranges.bounds.at(j) - 1)}));

            const QList<QPair<StatisticBreakdown, QList<double>>> expected{
                {StatisticBreakdown::Tyden, weekdays}, {StatisticBreakdown::Mesic, months},
                {StatisticBreakdown::Hodina, hours},   {StatisticBreakdown::Pohlavi, sexes},
                {StatisticBreakdown::Vek, ages},       {StatisticBreakdown::Praxe, years}};
            for (const auto &[breakdown, values] : expected) {
                QList<double> got;
                for (const ChartPoint &point : Period(from, to, breakdown, measure).chart(company()).points)
                    got << point.value;
                QCOMPARE(got, values);
                // A positive reference total for every breakdown keeps the comparison from passing
                // on all-zero lists.
                QVERIFY(std::accumulate(values.begin(), values.end(), 0.0) > 0);
            }
        }
    }
};

TRELVO_TEST(StatisticTest)
#include "StatisticTest.moc"
