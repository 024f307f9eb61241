// Pupils' injuries under the school decree: the book entry's time limit,
// whether a record is needed, minors on the day of the injury, who gets the
// reports and the record and by when, and what is still to go over many
// records at once.

#include "Error.h"
#include "Firm.h"
#include "SchoolRecord.h"
#include "SchoolRules.h"
#include "SendingRules.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QTest>

namespace {

// The facts columns of one pupil's injury, as the list and the count read them.
RecordValues Facts(int id, const QDate &injury, const QDate &birth = QDate(2012, 5, 1))
{
    RecordValues r;
    r.setInteger("ID", id);
    r.setDate("NAROZEN", birth);
    r.setDate("DATUMURAZ", injury);
    r.setFlag("SMRTELNY", false);
    r.setOptionalDate("DATUMUMRT", std::nullopt);
    r.setDate("DATUMZAPIS", injury);
    r.setOptionalDate("ZAPSANODNE", injury);
    r.setOptionalDate("DOZVEDELDNE", std::nullopt);
    r.setOptionalDate("AKCEDO", std::nullopt);
    for (const char *flag : {"NEPRITOMNOST", "NAHRADA", "TRESTNYCIN", "PRAKTICKA"})
        r.setFlag(flag, false);
    r.setOptionalDate("AKTUALIZACE", std::nullopt);
    return r;
}

QList<int> RecipientIds(const QList<RecipientState> &plan)
{
    QList<int> ids;
    for (const RecipientState &state : plan)
        ids << state.recipient.id;
    return ids;
}

const RecipientState &StateOf(const QList<RecipientState> &plan, int id)
{
    for (const RecipientState &state : plan)
        if (state.recipient.id == id)
            return state;
    static const RecipientState none;
    QTest::qFail(qPrintable(QString("recipient %1 is not in the plan").arg(id)), __FILE__, __LINE__);
    return none;
}

} // namespace

class SchoolRulesTest : public QObject
{
    Q_OBJECT

private slots:
    // Eighteen on the day of the injury is an adult; an unknown birth date
    // counts as a minor, so that the guardian is not forgotten.
    void minorsAgainstAdultsOnTheDayOfInjury_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("injury");
        QTest::addColumn<bool>("minor");
        QTest::newRow("the day before the 18th birthday") << QDate(2008, 3, 10) << QDate(2026, 3, 9) << true;
        QTest::newRow("the 18th birthday") << QDate(2008, 3, 10) << QDate(2026, 3, 10) << false;
        QTest::newRow("born 29 February, 27 February") << QDate(2008, 2, 29) << QDate(2026, 2, 27) << true;
        QTest::newRow("born 29 February, 1 March") << QDate(2008, 2, 29) << QDate(2026, 3, 1) << false;
        QTest::newRow("a student of 25") << QDate(2001, 1, 1) << QDate(2026, 9, 1) << false;
        QTest::newRow("birth not known") << QDate() << QDate(2026, 9, 1) << true;
        QTest::newRow("the no-date value") << QDate(1, 1, 1) << QDate(2026, 9, 1) << true;
        QTest::newRow("birth after the injury") << QDate(2027, 1, 1) << QDate(2026, 9, 1) << true;
    }
    void minorsAgainstAdultsOnTheDayOfInjury()
    {
        QFETCH(QDate, birth);
        QFETCH(QDate, injury);
        QFETCH(bool, minor);
        QCOMPARE(IsMinorOn(birth, injury), minor);

        // The guardian gets the report exactly for a minor.
        RecordValues record = Facts(1, injury, birth);
        const QList<int> ids = RecipientIds(SendingPlan(SendingSubject::SchoolRecord,
                                                        SchoolSendingFacts(record, TFirm()), {}));
        QCOMPARE(ids.contains(20), minor);
    }

    // By the end of the teaching day after the day the school learned; a
    // trip of several days that is on when the time runs out moves it to the
    // teaching day after the trip.
    void bookEntryIsLateAfterTheNextTeachingDay_data()
    {
        QTest::addColumn<QDate>("learned");
        QTest::addColumn<QDate>("tripEnd");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QDate>("entered");
        QTest::addColumn<bool>("late");
        QTest::newRow("Thursday, entered Friday") << QDate(2026, 10, 1) << QDate() << QDate(2026, 10, 2)
                                                 << QDate(2026, 10, 2) << false;
        QTest::newRow("Thursday, entered Monday") << QDate(2026, 10, 1) << QDate() << QDate(2026, 10, 2)
                                                 << QDate(2026, 10, 5) << true;
        QTest::newRow("Friday before the holiday of 28 September")
            << QDate(2026, 9, 25) << QDate() << QDate(2026, 9, 29) << QDate(2026, 9, 29) << false;
        QTest::newRow("entered on the holiday's next day but one")
            << QDate(2026, 9, 25) << QDate() << QDate(2026, 9, 29) << QDate(2026, 9, 30) << true;
        QTest::newRow("during a trip until Friday")
            << QDate(2026, 10, 5) << QDate(2026, 10, 9) << QDate(2026, 10, 12) << QDate(2026, 10, 12) << false;
        QTest::newRow("a day after the trip's time")
            << QDate(2026, 10, 5) << QDate(2026, 10, 9) << QDate(2026, 10, 12) << QDate(2026, 10, 13) << true;
        QTest::newRow("a trip that ended before the time ran out")
            << QDate(2026, 10, 5) << QDate(2026, 10, 5) << QDate(2026, 10, 6) << QDate(2026, 10, 7) << true;
        QTest::newRow("on the same day") << QDate(2026, 10, 5) << QDate() << QDate(2026, 10, 6) << QDate(2026, 10, 5)
                                        << false;
    }
    void bookEntryIsLateAfterTheNextTeachingDay()
    {
        QFETCH(QDate, learned);
        QFETCH(QDate, tripEnd);
        QFETCH(QDate, due);
        QFETCH(QDate, entered);
        QFETCH(bool, late);
        const std::optional<QDate> trip = tripEnd.isValid() ? std::optional(tripEnd) : std::nullopt;
        QCOMPARE(BookEntryDue(learned, trip), due);
        QCOMPARE(BookEntryLate(entered, learned, trip), late);

        // The record: the learned day stored, or the injury's day when not.
        RecordValues record = Facts(1, learned);
        record.setOptionalDate("AKCEDO", trip);
        record.setOptionalDate("ZAPSANODNE", entered);
        QCOMPARE(SchoolEntryLate(record), late);
        record = Facts(1, learned.addDays(-3));
        record.setOptionalDate("DOZVEDELDNE", learned);
        record.setOptionalDate("AKCEDO", trip);
        record.setOptionalDate("ZAPSANODNE", entered);
        QCOMPARE(SchoolEntryLate(record), late);
    }

    void anEntryWithoutItsDayIsNotFlagged()
    {
        RecordValues record = Facts(1, QDate(2026, 10, 1));
        record.setOptionalDate("ZAPSANODNE", std::nullopt);  // a record made before the day was kept
        QVERIFY(!SchoolEntryLate(record));
        QVERIFY(!BookEntryLate(QDate(2026, 12, 1), QDate()));
    }

    // "Záznam nutný" for a), b) or c), the rest are book entries only; the
    // copy of § 2 (3) and the sendings follow.
    void recordNeededForAbsenceDeathOrCompensation_data()
    {
        QTest::addColumn<bool>("absence");
        QTest::addColumn<bool>("fatal");
        QTest::addColumn<bool>("compensation");
        QTest::addColumn<int>("reason");
        QTest::newRow("none") << false << false << false << int(SchoolRecordReason::None);
        QTest::newRow("a) absence of 2 teaching days") << true << false << false << int(SchoolRecordReason::Absence);
        QTest::newRow("b) fatal") << false << true << false << int(SchoolRecordReason::Fatal);
        QTest::newRow("c) compensation") << false << false << true << int(SchoolRecordReason::Compensation);
        QTest::newRow("a) and c): a)") << true << false << true << int(SchoolRecordReason::Absence);
        QTest::newRow("a) and b): b)") << true << true << false << int(SchoolRecordReason::Fatal);
    }
    void recordNeededForAbsenceDeathOrCompensation()
    {
        QFETCH(bool, absence);
        QFETCH(bool, fatal);
        QFETCH(bool, compensation);
        QFETCH(int, reason);
        QCOMPARE(int(SchoolRecordReasonOf(absence, fatal, compensation)), reason);
        RecordValues record = Facts(1, QDate(2026, 10, 1), QDate(2000, 1, 1));
        record.setFlag("NEPRITOMNOST", absence);
        record.setFlag("SMRTELNY", fatal);
        record.setFlag("NAHRADA", compensation);
        const bool needed = reason != int(SchoolRecordReason::None);
        QCOMPARE(SchoolRecordNeed(record), needed ? QString("Záznam nutný") : QString());
        const SendingFacts facts = SchoolSendingFacts(record, TFirm());
        QCOMPARE(facts.recordNeeded(), needed);
        const QList<int> ids = RecipientIds(SendingPlan(SendingSubject::SchoolRecord, facts, {}));
        QCOMPARE(ids.contains(31), needed);                          // the copy for the pupil
        QCOMPARE(ids.contains(25), needed && !fatal);                // ČŠI by the 5th
        QCOMPARE(ids.contains(28), fatal);                           // ČŠI within 5 working days
    }

    // The 5th of the month after the injury's month, moved to the next
    // working day; a fatal injury's record 5 working days after the report
    // to the police; an update by the 5th of the month after it.
    void deadlinesOfTheRecord_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<bool>("fatal");
        QTest::newRow("31 January: 5 February, not March") << QDate(2026, 1, 31) << QDate(2026, 2, 5) << false;
        QTest::newRow("30 November: the 5th on a Saturday") << QDate(2026, 11, 30) << QDate(2026, 12, 7) << false;
        QTest::newRow("31 August: the 5th on a Saturday") << QDate(2026, 8, 31) << QDate(2026, 9, 7) << false;
        QTest::newRow("31 March: Sunday, then Easter Monday") << QDate(2026, 3, 31) << QDate(2026, 4, 7) << false;
        QTest::newRow("December: January of the next year") << QDate(2026, 12, 15) << QDate(2027, 1, 5) << false;
        QTest::newRow("31 December") << QDate(2026, 12, 31) << QDate(2027, 1, 5) << false;
        QTest::newRow("fatal, reported 23 December") << QDate(2026, 12, 23) << QDate(2027, 1, 4) << true;
        QTest::newRow("fatal, reported before Easter") << QDate(2026, 4, 2) << QDate(2026, 4, 13) << true;
        QTest::newRow("fatal, reported on a Monday") << QDate(2026, 10, 5) << QDate(2026, 10, 12) << true;
    }
    void deadlinesOfTheRecord()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, due);
        QFETCH(bool, fatal);
        QCOMPARE(fatal ? FatalRecordDue(from) : FifthOfNextMonth(from), due);

        // The same through the recipients' table.
        SendingFacts facts;
        facts.injuryDate = from;
        if (fatal) {
            facts.category = InjuryCategory::A;
            const QList<RecipientState> plan =
                SendingPlan(SendingSubject::SchoolRecord, facts, {{7, SchoolReportToPolice, from, "", ""}});
            for (int id : {26, 27, 28, 29})
                QCOMPARE(StateOf(plan, id).due, std::optional(due));
        } else {
            facts.absenceTwoDays = true;
            const QList<RecipientState> plan = SendingPlan(SendingSubject::SchoolRecord, facts, {});
            QCOMPARE(StateOf(plan, 24).due, std::optional(due));
            QCOMPARE(StateOf(plan, 25).due, std::optional(due));
            QCOMPARE(StateOf(plan, 25).dueText(), QString("do %1").arg(due.toString("d.M.yyyy")));
        }
    }

    // Who gets what: the guardian of a minor, the police of a fatal injury or
    // a suspected crime or offence, the school's insurer when it has one, the
    // labour inspection for a record at practical training.
    void recipientsFollowTheFacts_data()
    {
        QTest::addColumn<bool>("minor");
        QTest::addColumn<bool>("absence");
        QTest::addColumn<bool>("fatal");
        QTest::addColumn<bool>("crime");
        QTest::addColumn<bool>("training");
        QTest::addColumn<bool>("insured");
        QTest::addColumn<QList<int>>("recipients");
        QTest::newRow("adult, book only") << false << false << false << false << false << false << QList<int>{};
        QTest::newRow("minor, book only") << true << false << false << false << false << false << QList<int>{20};
        QTest::newRow("insured school, book only")
            << false << false << false << false << false << true << QList<int>{22};
        QTest::newRow("minor, a), insured")
            << true << true << false << false << false << true << QList<int>{20, 22, 31, 24, 25};
        QTest::newRow("adult, offence, book only")
            << false << false << false << true << false << false << QList<int>{21};
        QTest::newRow("practical training, a)")
            << false << true << false << false << true << false << QList<int>{23, 31, 24, 25};
        QTest::newRow("practical training, book only")
            << false << false << false << false << true << false << QList<int>{};
        QTest::newRow("minor, fatal")
            << true << false << true << false << false << false << QList<int>{20, 21, 31, 26, 27, 28, 29};
    }
    void recipientsFollowTheFacts()
    {
        QFETCH(bool, minor);
        QFETCH(bool, absence);
        QFETCH(bool, fatal);
        QFETCH(bool, crime);
        QFETCH(bool, training);
        QFETCH(bool, insured);
        QFETCH(QList<int>, recipients);
        RecordValues record = Facts(1, QDate(2026, 10, 1), minor ? QDate(2014, 1, 1) : QDate(2007, 1, 1));
        record.setFlag("NEPRITOMNOST", absence);
        record.setFlag("SMRTELNY", fatal);
        record.setFlag("TRESTNYCIN", crime);
        record.setFlag("PRAKTICKA", training);
        TFirm firm;
        firm.schoolInsured = insured;
        QCOMPARE(RecipientIds(SendingPlan(SendingSubject::SchoolRecord, SchoolSendingFacts(record, firm), {})),
                 recipients);
        // The employer's recipients never mix in.
        for (const Recipient &recipient : Recipients(SendingSubject::SchoolRecord))
            QVERIFY(recipient.id >= 20);
    }

    void captionsNameTheInsurerTheFounderAndTheGuardian()
    {
        TFirm firm;
        firm.schoolInsured = true;
        firm.schoolInsurer = "Kooperativa \"Škola\"";
        firm.schoolFounder = "Město Jihlava";
        RecordValues record = Facts(1, QDate(2026, 10, 1));
        record.setFlag("SMRTELNY", true);
        QList<RecipientState> plan = SendingPlan(SendingSubject::SchoolRecord, SchoolSendingFacts(record, firm), {});
        QVERIFY(StateOf(plan, 22).caption.endsWith(": Kooperativa \"Škola\""));
        QCOMPARE(StateOf(plan, 26).caption, QString("Záznam: zřizovatel: Město Jihlava"));
        QVERIFY(StateOf(plan, 31).caption.contains("zákonný zástupce"));
        // Until the police have the report, the fatal record's day is not known.
        QVERIFY(!StateOf(plan, 28).due);
        QCOMPARE(StateOf(plan, 28).dueText(), QString("do 5 pracovních dnů po hlášení policii"));

        record.setDate("NAROZEN", QDate(2000, 1, 1));
        plan = SendingPlan(SendingSubject::SchoolRecord, SchoolSendingFacts(record, firm), {});
        QCOMPARE(StateOf(plan, 31).caption, QString("Vyhotovení záznamu: zletilý žák"));
    }

    // The record is updated: ČŠI gets it by the 5th of the next month, and
    // a sending before the update does not count. A death after the record
    // starts the fatal record's 5 working days from the update.
    void anUpdateIsDueAgain()
    {
        RecordValues record = Facts(1, QDate(2026, 3, 10), QDate(2000, 1, 1));
        record.setFlag("NAHRADA", true);
        record.setOptionalDate("AKTUALIZACE", QDate(2026, 7, 20));
        const SendingFacts facts = SchoolSendingFacts(record, TFirm());
        QList<RecipientState> plan = SendingPlan(SendingSubject::SchoolRecord, facts,
                                                 {{1, 25, QDate(2026, 4, 2), "", ""}, {2, 30, QDate(2026, 6, 1), "", ""}});
        QVERIFY(StateOf(plan, 25).done());
        QVERIFY(!StateOf(plan, 30).done());
        QCOMPARE(StateOf(plan, 30).due, std::optional(QDate(2026, 8, 5)));
        QVERIFY(StateOf(plan, 30).overdue(QDate(2026, 8, 6)));
        plan = SendingPlan(SendingSubject::SchoolRecord, facts, {{2, 30, QDate(2026, 7, 22), "", ""}});
        QVERIFY(StateOf(plan, 30).done());

        // The pupil died after the record was written.
        record.setFlag("SMRTELNY", true);
        record.setOptionalDate("DATUMUMRT", QDate(2026, 7, 15));
        const SendingFacts died = SchoolSendingFacts(record, TFirm());
        QVERIFY(died.diedAfterRecord);
        plan = SendingPlan(SendingSubject::SchoolRecord, died, {});
        QCOMPARE(StateOf(plan, 28).due, std::optional(QDate(2026, 7, 27)));
        QVERIFY(RecipientIds(plan).contains(25));  // it went by the 5th before the death
    }

    // A day before the injury is refused naming both dates; a fatal injury
    // without a date of death is saved with a warning.
    void badDatesAreRefusedNamingThem_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("caption");
        QTest::newRow("learned") << "DOZVEDELDNE" << "Den, kdy se škola o úrazu dozvěděla";
        QTest::newRow("entered") << "ZAPSANODNE" << "Datum zápisu do knihy úrazů";
        QTest::newRow("death") << "DATUMUMRT" << "Datum úmrtí";
        QTest::newRow("update") << "AKTUALIZACE" << "Aktualizace záznamu dne";
    }
    void badDatesAreRefusedNamingThem()
    {
        QFETCH(QString, column);
        QFETCH(QString, caption);
        RecordValues record = NewSchoolRecord(QDateTime(QDate(2026, 10, 5), QTime(9, 0)));
        record.setFlag("SMRTELNY", true);
        record.setOptionalDate("DATUMUMRT", QDate(2026, 10, 6));
        QVERIFY(ErrorOf([&] { CheckSchoolRecord(record); }).isEmpty());
        record.setOptionalDate(column, QDate(2026, 10, 2));
        const QString message = ErrorOf([&] { CheckSchoolRecord(record); });
        QVERIFY2(message.contains(caption) && message.contains("02.10.2026") && message.contains("05.10.2026"),
                 qPrintable(message));
    }

    void fatalWithoutDateOfDeathIsSavedWithAWarning()
    {
        RecordValues record = NewSchoolRecord(QDateTime(QDate(2026, 10, 5), QTime(9, 0)));
        QVERIFY(SchoolRecordSavedWarning(record).isEmpty());
        record.setFlag("SMRTELNY", true);
        QVERIFY(SchoolRecordSavedWarning(record).contains("datum úmrtí"));
        QVERIFY(ErrorOf([&] { CheckSchoolRecord(record); }).isEmpty());
        record.setOptionalDate("DATUMUMRT", QDate(2026, 10, 6));
        QVERIFY(SchoolRecordSavedWarning(record).isEmpty());
    }
};

TRELVO_TEST(SchoolRulesTest)
#include "SchoolRulesTest.moc"
