/*
 * Data-driven Qt tests of small injury rules. Each _data slot builds a table of named rows, and
 * its partner slot fetches one row per run and compares the rule's result with the expected
 * columns. The rows cover four rules: employment length in whole years and months, the shift start
 * counted back from the injury time, the incapacity day count with its period check, and the merge
 * of a stored bit set with a check list's ticks.
 */
#include "BitSetChecks.h"
#include "Error.h"
#include "InjuryRules.h"
#include "TestMain.h"

#include <QTest>

using OptionalDate = std::optional<QDate>;
// Registering std::optional<QDate> as a metatype lets QVariant hold it, which addColumn and QFETCH
// need for the from and to columns of the incapacity table.
Q_DECLARE_METATYPE(OptionalDate)

class InjuryRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void employmentLength_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("years");
        QTest::addColumn<int>("months");
        const QDate start(2010, 3, 15);
        // Start 15.3.2010 and today 1.3.2012 give 2 years 0 months, so the day of the month is not
        // compared. With 1.2.2012 the count falls one month short, giving 1 year 11 months.
        QTest::newRow("same month, days ignored") << start << QDate(2012, 3, 1) << 2 << 0;
        QTest::newRow("a month on") << start << QDate(2012, 4, 1) << 2 << 1;
        QTest::newRow("a month short") << start << QDate(2012, 2, 1) << 1 << 11;
        QTest::newRow("started this month") << start << QDate(2010, 3, 31) << 0 << 0;
        // An invalid date, the year-1 date and a start after today all yield zero years and months
        // rather than a negative length.
        QTest::newRow("no start date") << QDate() << QDate(2012, 2, 1) << 0 << 0;
        QTest::newRow("the no-date value") << QDate(1, 1, 1) << QDate(2012, 2, 1) << 0 << 0;
        QTest::newRow("start in the future") << QDate(2030, 1, 1) << QDate(2012, 2, 1) << 0 << 0;
    }
    void employmentLength()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, today);
        QFETCH(int, years);
        QFETCH(int, months);
        const EmploymentLength length = EmploymentLengthOf(start, today);
        QCOMPARE(length.years, years);
        QCOMPARE(length.months, months);
    }

    void shiftStart_data()
    {
        QTest::addColumn<QTime>("injury");
        QTest::addColumn<int>("hours");
        QTest::addColumn<QTime>("start");
        QTest::newRow("same day") << QTime(14, 30) << 6 << QTime(8, 30);
        // Six hours back from 2:30 wraps past midnight to 20:30. The later rows show whole days
        // drop out: 24 hours gives the same time, and 1:00 less 26 hours gives 23:00.
        QTest::newRow("begun the day before") << QTime(2, 30) << 6 << QTime(20, 30);
        QTest::newRow("no hours") << QTime(7, 5) << 0 << QTime(7, 5);
        QTest::newRow("a whole day") << QTime(7, 5) << 24 << QTime(7, 5);
        QTest::newRow("more than a day") << QTime(1, 0) << 26 << QTime(23, 0);
    }
    void shiftStart()
    {
        QFETCH(QTime, injury);
        QFETCH(int, hours);
        QFETCH(QTime, start);
        QCOMPARE(ShiftStart(injury, hours), start);
    }

    void incapacity_data()
    {
        QTest::addColumn<OptionalDate>("from");
        QTest::addColumn<OptionalDate>("to");
        QTest::addColumn<int>("days");  // -1: nothing printed, and the form refuses the order
        QTest::addColumn<bool>("refused");
        const QDate first(2024, 3, 1);
        QTest::newRow("1. to 11. March") << OptionalDate(first) << OptionalDate(QDate(2024, 3, 11)) << 11 << false;
        QTest::newRow("one day") << OptionalDate(first) << OptionalDate(first) << 1 << false;
        // Both end days count: 1 to 11 March is 11 days, and a single day is 1. 28 February to 1
        // March 2024 passes the leap day, so it gives 3.
        QTest::newRow("over a leap day") << OptionalDate(QDate(2024, 2, 28)) << OptionalDate(first) << 3 << false;
        // A missing end or start gives no count but is not refused; among these rows only the
        // reversed period is refused.
        QTest::newRow("no end") << OptionalDate(first) << OptionalDate() << -1 << false;
        QTest::newRow("no start") << OptionalDate() << OptionalDate(first) << -1 << false;
        QTest::newRow("end before start") << OptionalDate(QDate(2024, 3, 11)) << OptionalDate(first) << -1 << true;
    }
    void incapacity()
    {
        QFETCH(OptionalDate, from);
        QFETCH(OptionalDate, to);
        QFETCH(int, days);
        QFETCH(bool, refused);
        // The empty optional is turned into -1 so it can be compared with the table's marker.
        QCOMPARE(IncapacityDays(from, to).value_or(-1), days);
        try {
            CheckIncapacityPeriod(from, to);
            QVERIFY(!refused);
        } catch (const TrelvoError &error) {
            QVERIFY(refused);
            QVERIFY(error.message().contains(QStringLiteral("01.03.2024")));
            QVERIFY(error.message().contains(QStringLiteral("11.03.2024")));
        }
    }

    // Bits a check list does not show survive; the shown ones follow the ticks.
    void bitSetMerge_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("ticked");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("saved");
        // 513 is 1 + 512, bits 0 and 9, the first and last of ten items. With nothing stored, the
        // ticks are saved as they are.
        QTest::newRow("first and last of ten") << 0 << 513 << 10 << 513;
        QTest::newRow("nothing ticked") << 513 << 0 << 10 << 0;
        // Stored 4096 + 4 with tick 1 over ten items: bit 2 is shown but unticked, so it clears.
        // Bit 12 lies beyond the list, so it is kept, giving 4096 + 1.
        QTest::newRow("an unshown bit kept") << (1 << 12) + 4 << 1 << 10 << (1 << 12) + 1;
        // Tick 1024 is bit 10, outside items 0 to 9, so only bit 1 (value 2) is saved.
        QTest::newRow("ticks beyond the list ignored") << 0 << 1024 + 2 << 10 << 2;
    }
    void bitSetMerge()
    {
        QFETCH(int, stored);
        QFETCH(int, ticked);
        QFETCH(int, items);
        QFETCH(int, saved);
        QCOMPARE(BitSetChecks::Merge(stored, ticked, items), saved);
    }
};

TRELVO_TEST(InjuryRulesTest)
#include "InjuryRulesTest.moc"
