/*
 * Data-driven Qt tests of the record deadline rules. They cover Easter Sunday, the Czech
 * working-day check that builds on it, the due date of an injury record counted in working days,
 * and the text reporting pending records. Each _data slot lists named rows, and its partner slot
 * fetches one row and compares the function's result.
 */
#include "RecordDeadline.h"
#include "TestMain.h"

#include <QTest>

class RecordDeadlineTest : public QObject
{
    Q_OBJECT

private slots:
    void easter_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("sunday");
        QTest::newRow("2024") << 2024 << QDate(2024, 3, 31);
        QTest::newRow("2026") << 2026 << QDate(2026, 4, 5);
        QTest::newRow("2027") << 2027 << QDate(2027, 3, 28);
        // 25 April is the latest day Easter Sunday can fall on.
        QTest::newRow("2038, the latest") << 2038 << QDate(2038, 4, 25);
    }
    void easter()
    {
        QFETCH(int, year);
        QFETCH(QDate, sunday);
        QCOMPARE(EasterSunday(year), sunday);
    }

    void workingDays_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("working");
        // Good Friday and Easter Monday, placed around Easter Sunday on 5.4.2026, are not working
        // days, while the following Tuesday is.
        QTest::newRow("Good Friday 2026") << QDate(2026, 4, 3) << false;
        QTest::newRow("Easter Monday 2026") << QDate(2026, 4, 6) << false;
        QTest::newRow("the Tuesday after") << QDate(2026, 4, 7) << true;
        QTest::newRow("Saturday") << QDate(2026, 4, 11) << false;
        // 24.12.2026 falls on a Thursday yet is a holiday, and 28 October is a fixed holiday.
        QTest::newRow("Christmas Eve on a Thursday") << QDate(2026, 12, 24) << false;
        QTest::newRow("28 October") << QDate(2026, 10, 28) << false;
        QTest::newRow("an ordinary Wednesday") << QDate(2026, 10, 21) << true;
    }
    void workingDays()
    {
        QFETCH(QDate, day);
        QFETCH(bool, working);
        QCOMPARE(IsCzechWorkingDay(day), working);
    }

    // 15 working days after the injury; the holidays in between are skipped.
    void deadline_data()
    {
        QTest::addColumn<QDate>("injury");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("hospital");
        QTest::addColumn<int>("incapacity");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QDate>("due");  // invalid: no record needed or already made
        // For an injury on Thursday 2.4.2026, counting starts the next day. It skips 3.4, 6.4 and
        // the weekends, and the 15th working day is 27.4.
        QTest::newRow("before Easter") << QDate(2026, 4, 2) << 1 << 0 << 0 << false << QDate(2026, 4, 27);
        // From Wednesday 23.12.2026 it skips 24 to 27 December and 1 January. Working days 28 to
        // 31 December count 4, and the 15th lands on 18.1.2027.
        QTest::newRow("before Christmas") << QDate(2026, 12, 23) << 5 << 0 << 4 << false << QDate(2027, 1, 18);
        // In these rows an incapacity of 3 days, or a hospital stay of exactly 5 days, needs no
        // record. A stay of 6 days, or kind 2 alone, gives the same due date as the first row.
        QTest::newRow("incapacity of 3 days") << QDate(2026, 4, 2) << 4 << 0 << 3 << false << QDate();
        QTest::newRow("hospital over 5 days") << QDate(2026, 4, 2) << 5 << 6 << 0 << false << QDate(2026, 4, 27);
        QTest::newRow("hospital of 5 days") << QDate(2026, 4, 2) << 5 << 5 << 0 << false << QDate();
        QTest::newRow("kind says long incapacity") << QDate(2026, 4, 2) << 2 << 0 << 0 << false << QDate(2026, 4, 27);
        // An already registered injury, or the year-1 date that stands for no date, gives no
        // deadline.
        QTest::newRow("already registered") << QDate(2026, 4, 2) << 1 << 0 << 0 << true << QDate();
        QTest::newRow("no date of injury") << QDate(1, 1, 1) << 1 << 0 << 0 << false << QDate();
    }
    void deadline()
    {
        QFETCH(QDate, injury);
        QFETCH(int, kind);
        QFETCH(int, hospital);
        QFETCH(int, incapacity);
        QFETCH(bool, registered);
        QFETCH(QDate, due);
        const std::optional<QDate> deadline = InjuryRecordDeadline({injury, kind, hospital, incapacity, registered, {}});
        // An empty result is mapped to an invalid QDate to match the table's marker.
        QCOMPARE(deadline.value_or(QDate()), due);
    }

    void message_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("text");
        const QDate nearest(2026, 4, 27);
        // A count of 0 yields an empty text. Counts 1, 3 and 5 each take a different word form.
        QTest::newRow("none") << 0 << QDate(2026, 4, 20) << QString();
        QTest::newRow("one") << 1 << QDate(2026, 4, 20)
                             << QStringLiteral("1 úraz čeká na záznam o úrazu (nejbližší lhůta 27.4.2026).");
        // Once today is past the deadline the text switches to its overdue form. On the deadline
        // day itself, as in the last row, it keeps the upcoming form.
        QTest::newRow("three, overdue") << 3 << QDate(2026, 4, 28)
                                        << QStringLiteral("3 úrazy čekají na záznam o úrazu (nejstarší lhůta uplynula 27.4.2026).");
        QTest::newRow("five") << 5 << nearest
                              << QStringLiteral("5 úrazů čeká na záznam o úrazu (nejbližší lhůta 27.4.2026).");
    }
    void message()
    {
        QFETCH(int, count);
        QFETCH(QDate, today);
        QFETCH(QString, text);
        QCOMPARE(PendingRecordsMessage(count, QDate(2026, 4, 27), today), text);
    }
};

TRELVO_TEST(RecordDeadlineTest)
#include "RecordDeadlineTest.moc"
