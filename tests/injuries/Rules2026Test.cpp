// The rules of nařízení vlády č. 322/2025 Sb. that the program decides by
// itself: the regime by the date of injury, the categories of § 2, the
// record's deadline from the day the employer learned, the recipients and
// their deadlines, and the content of annex 3 with what is missing and what
// changed since it was sent.

#include "Firm.h"
#include "InjuryCategory.h"
#include "InjuryRegime.h"
#include "InjuryRules.h"
#include "PortalContent.h"
#include "RecordDeadline.h"
#include "RegisteredRecord.h"
#include "SendingRules.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QTest>

namespace {

// What is still to go, read off a written-out plan by the states' own
// answers: what the count without the plan must agree with.
PendingSendings PendingOfPlan(const QList<RecipientState> &plan, const QDate &today)
{
    // Each plan entry adds one to planned, but entries already done and update recipients are
    // skipped before anything else is counted, so they never add to pending, overdue, nearest or
    // atOnce.
    PendingSendings pending;
    for (const RecipientState &state : plan) {
        ++pending.planned;
        if (state.done() || state.recipient.update)
            continue;
        ++pending.pending;
        pending.overdue += state.overdue(today) ? 1 : 0;
        // The earliest due date among the entries still to go wins, and entries without a due date
        // leave nearest unchanged.
        if (state.due && (!pending.nearest.isValid() || *state.due < pending.nearest))
            pending.nearest = *state.due;
        // The flag is set by the due text alone, so one entry that reads "ihned" is enough to mark
        // the whole count as wanted at once.
        pending.atOnce = pending.atOnce || state.dueText() == QStringLiteral("ihned");
    }
    return pending;
}

// A record with every annex-3 value filled.
RecordValues FullRecord()
{
    // The record starts from the date 2.3.2026, the same day as DATUMURAZ and PNOD below, so the
    // content lines derived from it show that day.
    RecordValues r = NewRegisteredRecord(QDate(2026, 3, 2));
    const QList<std::pair<const char *, QString>> texts{
        {"ZAMEST", "Stavby Novák s.r.o."}, {"ICO", "12345678"}, {"ZADRULICE", "Dlouhá 5"}, {"ZADROBEC", "Praha 1"},
        {"ZADRPSC", "110 00"}, {"KODCZNACE", "41"}, {"TEXTCZNACE", "Výstavba budov"}, {"JMENO", "Jan"},
        {"PRIJMENI", "Dvořák"}, {"STATNIPRISLUSNOST", "česká"}, {"ADRBULICE", "Krátká 1"}, {"ADRBOBEC", "Brno"},
        {"ADRBPSC", "602 00"}, {"KODKZAM", "7112"}, {"TEXTKZAM", "Zedníci"}, {"CINNOST", "Zdění příčky"},
        {"MISTOULICE", "Staveniště, Polní 3"}, {"MISTOOBEC", "Kolín"}, {"MISTOPSC", "280 02"},
        {"CHARAKTERPRACOVISTE", "Staveniště, lešení ve výšce 3 m"}, {"DRUHZRANENI", "Zavřené zlomeniny"},
        {"CASTTELA", "Kotník"}, {"POPISDEJE", "Při sestupu z lešení\nuklouzl."}, {"ALKOHOLVYSLEDEK", "negativní"},
        {"PORUSENO", "Nikdo nic neporušil."}, {"OPATRENI", "Protiskluzové stupně."},
        {"VYJADRENIZAMESTNANCE", "Souhlasím."}, {"OZNAMJMENO", "Eva Malá"}, {"OZNAMTELEFON", "777 123 456"},
        {"OZNAMEMAIL", "mala@example.cz"}, {"OZNAMZARAZENI", "technik BOZP"}, {"ZASTBOZP", "Petr Velký"},
        {"ZASTODBOR", "Ivan Horák"}, {"ZAMJMENO", "Karel Novák"}, {"ZAMFUNKCE", "jednatel"},
    };
    // Each column is set under its annex-3 name; a column left out here would show up later in
    // MissingLines and break the empty-list check in the full-content test.
    for (const auto &[column, text] : texts)
        r.setText(QLatin1String(column), text);
    r.setOptionalDate("NAROZEN", QDate(1980, 5, 10));
    r.setInteger("VZTAHZAMESTNANCE", 1);
    r.setOptionalDate("VZNIKVZTAHU", QDate(2019, 9, 1));
    r.setOptionalDate("PNOD", QDate(2026, 3, 2));
    r.setOptionalDate("PNDO", QDate(2026, 3, 20));
    // The content test expects this value to show under VII a) as the caption of category C, and
    // the changes test moves it to 2 to change that line.
    r.setInteger("KATEGORIE", 3);
    r.setOptionalDate("DATUMURAZ", QDate(2026, 3, 2));
    r.setTime("CASURAZ", QTime(9, 45));
    r.setInteger("ZRANENOOSOB", 1);
    r.setInteger("ZDROJURAZU", 8);   // "Pád na rovině, z výšky, do hloubky, propadnutí"
    r.setInteger("PRICINAURAZU", 2); // "Pro špatně nebo nedostatečně odhadnuté riziko"
    r.setFlag("ALKOHOLKONTROLA", true);
    r.setFlag("LATKYKONTROLA", false);
    // DATUMZAPISU is two days after the injury, well within the fifteen working days the deadline
    // rules allow.
    r.setOptionalDate("DATUMZAPISU", QDate(2026, 3, 4));
    return r;
}

// Only the kind and body part used by FullRecord get codes, so VII d) reads "021 Zavřené
// zlomeniny" and VII e) reads "63 Kotník", code first, then text.
InjuryCodes Codes()
{
    InjuryCodes codes;
    codes.kinds.insert("Zavřené zlomeniny", "021");
    codes.parts.insert("Kotník", "63");
    return codes;
}

// A missing label returns a text that names it rather than an empty string, so a failed comparison
// shows which line was absent instead of matching an empty value.
QString ValueOf(const QList<ContentLine> &lines, const QString &label)
{
    for (const ContentLine &line : lines)
        if (line.label() == label)
            return line.value;
    return "<no line " + label + ">";
}

} // namespace

class Rules2026Test : public QObject
{
    Q_OBJECT

private slots:
    // The turn of 2025 to 2026 is the boundary: 31.12.2025 stays in the earlier regime and
    // 1.1.2026 falls under NV 322/2025; a null date and QDate(1,1,1) must both fall outside it.
    void regimeByDateOnly_data()
    {
        QTest::addColumn<QDate>("injury");
        QTest::addColumn<bool>("nv322");
        QTest::newRow("31.12.2025") << QDate(2025, 12, 31) << false;
        QTest::newRow("1.1.2026") << QDate(2026, 1, 1) << true;
        QTest::newRow("no date") << QDate() << false;
        QTest::newRow("the no-date value") << QDate(1, 1, 1) << false;
    }
    void regimeByDateOnly()
    {
        QFETCH(QDate, injury);
        QFETCH(bool, nv322);
        QCOMPARE(RegimeOf(injury) == InjuryRegime::Nv322_2025, nv322);
    }

    // The columns give the stated kind, days in hospital and days of incapacity; the category is
    // expected to follow the days when they outweigh the kind, and a contradiction is expected
    // exactly then.
    void categoriesOfSection2_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("hospital");
        QTest::addColumn<int>("incapacity");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("contradiction");
        QTest::newRow("fatal") << 1 << 0 << 0 << "a" << false;
        QTest::newRow("hospital over 5 days") << 3 << 0 << 0 << "b" << false;
        QTest::newRow("incapacity over 3 days") << 2 << 0 << 10 << "c" << false;
        QTest::newRow("short incapacity") << 4 << 0 << 3 << "d" << false;
        QTest::newRow("none") << 5 << 0 << 0 << "d" << false;
        // Eight hospital days lift a kind-5 injury to b, and because the stated kind disagrees
        // with the days, a contradiction sentence is expected.
        QTest::newRow("8 days in hospital but kind 5") << 5 << 8 << 0 << "b" << true;
        QTest::newRow("10 days of incapacity but kind 4") << 4 << 0 << 10 << "c" << true;
        QTest::newRow("8 days in hospital but kind 2") << 2 << 8 << 0 << "b" << true;
        // Only two hospital days with kind 3 keep category b without a contradiction, since the
        // days may not be known yet.
        QTest::newRow("serious, days not known yet") << 3 << 2 << 0 << "b" << false;
        // A fatal kind stays a even with hospital and incapacity days, and no contradiction is
        // reported.
        QTest::newRow("fatal after a hospital stay") << 1 << 8 << 20 << "a" << false;
    }
    void categoriesOfSection2()
    {
        QFETCH(int, kind);
        QFETCH(int, hospital);
        QFETCH(int, incapacity);
        QFETCH(QString, category);
        QFETCH(bool, contradiction);
        QCOMPARE(CategoryLetter(EffectiveCategory(kind, hospital, incapacity)), category);
        const QString sentence = CategoryContradiction(kind, hospital, incapacity);
        QCOMPARE(!sentence.isEmpty(), contradiction);
        // The sentence must name the caption of the category the days lead to, so the user sees
        // which category the program took.
        if (contradiction)
            QVERIFY2(sentence.contains(CategoryCaption(EffectiveCategory(kind, hospital, incapacity))), qPrintable(sentence));
    }

    // 15 working days from the day after the employer learned of an injury
    // from 2026; an earlier injury counts from its date as before.
    void deadlineFromTheDayTheEmployerLearned_data()
    {
        QTest::addColumn<QDate>("injury");
        QTest::addColumn<QDate>("learned");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("due");
        // Learned Wednesday 1.4.2026; counting from Thursday 2.4 skips Good Friday 3.4 and Easter
        // Monday 6.4, so the fifteenth working day is Friday 24.4.
        QTest::newRow("Easter holidays in the count") << QDate(2026, 4, 1) << QDate(2026, 4, 1) << 2 << QDate(2026, 4, 24);
        // Learned Friday 6.3; the count starts Monday 9.3 and three full weeks end on Friday 27.3.
        QTest::newRow("learned on a Friday") << QDate(2026, 3, 6) << QDate(2026, 3, 6) << 3 << QDate(2026, 3, 27);
        // Learned Saturday 7.3; the day after is a Sunday, so the count still starts on Monday 9.3
        // and ends on 27.3, as for Friday.
        QTest::newRow("learned on a Saturday") << QDate(2026, 3, 6) << QDate(2026, 3, 7) << 3 << QDate(2026, 3, 27);
        // Learned Tuesday 10.3 for a 2.3 injury: the count runs from 11.3 and its fifteenth
        // working day is 31.3, so the date learned, not the injury, sets the deadline.
        QTest::newRow("learned a week later") << QDate(2026, 3, 2) << QDate(2026, 3, 10) << 1 << QDate(2026, 3, 31);
        // With no date learned the injury date 2.3 stands in: counting from 3.3 gives 23.3.
        QTest::newRow("not learned: the injury") << QDate(2026, 3, 2) << QDate() << 1 << QDate(2026, 3, 23);
        // Learned 23.12.2026; 24, 25 and 26 December and 1 January are skipped, so the count from
        // 28.12 ends on Monday 18.1.2027.
        QTest::newRow("over Christmas") << QDate(2026, 12, 22) << QDate(2026, 12, 23) << 2 << QDate(2027, 1, 18);
        // A 2025 injury on Monday 15.12.2025 ignores the date learned; fifteen working days from
        // 16.12, skipping the Christmas holidays and 1.1.2026, end on 9.1.2026.
        QTest::newRow("2025 injury counts from its date") << QDate(2025, 12, 15) << QDate(2026, 1, 5) << 2
                                                          << QDate(2026, 1, 9);
        // Kind 4 with no incapacity is category d, which needs no record, so no deadline is
        // returned and value_or yields a null date.
        QTest::newRow("category d needs no record") << QDate(2026, 3, 2) << QDate(2026, 3, 2) << 4 << QDate();
    }
    void deadlineFromTheDayTheEmployerLearned()
    {
        QFETCH(QDate, injury);
        QFETCH(QDate, learned);
        QFETCH(int, kind);
        QFETCH(QDate, due);
        InjuryFacts facts;
        facts.injuryDate = injury;
        facts.learnedDate = learned;
        facts.kind = kind;
        // A missing deadline is compared as a null QDate, which is how the category d row
        // expresses that there is none.
        QCOMPARE(InjuryRecordDeadline(facts).value_or(QDate()), due);
    }

    void learnedDateBeforeTheInjuryIsRefused()
    {
        // The refusal message must carry both dates in dd.MM.yyyy form and the field's label in
        // Czech quotation marks, so the user knows which field and which dates clash.
        const QString message = ErrorOf([] {
            CheckDayNotBeforeInjury(QDate(2026, 3, 5), QDate(2026, 3, 1), "Zaměstnavatel se o úrazu dozvěděl dne");
        });
        QVERIFY2(message.contains("01.03.2026") && message.contains("05.03.2026")
                     && message.contains("„Zaměstnavatel se o úrazu dozvěděl dne“"),
                 qPrintable(message));
        // A date learned on the injury day itself and a date not given at all are both accepted
        // without an error.
        QVERIFY(ErrorOf([] { CheckDayNotBeforeInjury(QDate(2026, 3, 5), QDate(2026, 3, 5), "x"); }).isEmpty());
        QVERIFY(ErrorOf([] { CheckDayNotBeforeInjury(QDate(2026, 3, 5), std::nullopt, "x"); }).isEmpty());
    }

    // Who gets what: the police only for a fatal injury or a suspected
    // crime, the copies only for the representatives that act, the family
    // instead of the employee after a death.
    void recipientsFollowTheFacts_data()
    {
        // The category column holds an index into InjuryCategory, and the record and report
        // columns list recipient ids in the order SendingPlan returns them.
        QTest::addColumn<int>("category");  // 0 = a, 1 = b, 2 = c
        QTest::addColumn<bool>("crime");
        QTest::addColumn<bool>("representatives");
        QTest::addColumn<QList<int>>("record");
        QTest::addColumn<QList<int>>("report");
        // Category c with no suspected crime and no acting representatives sends the record to ids
        // 10, 11, 13 and 14 and needs no report at all.
        QTest::newRow("c, nobody acts") << 2 << false << false << QList<int>{10, 11, 13, 14} << QList<int>{};
        // A suspected crime adds recipient 12 to the record and 4 to the report even in category
        // c.
        QTest::newRow("c, suspected crime") << 2 << true << false << QList<int>{10, 11, 12, 13, 14} << QList<int>{4};
        QTest::newRow("c, union and representative")
            << 2 << false << true << QList<int>{10, 11, 13, 14, 15, 16} << QList<int>{2, 3};
        QTest::newRow("b, union and representative")
            << 1 << false << true << QList<int>{10, 11, 13, 14, 15, 16} << QList<int>{1, 2, 3};
        // Category a adds 12 to the record and 1, 4 and 5 to the report without any crime being
        // suspected.
        QTest::newRow("a") << 0 << false << false << QList<int>{10, 11, 12, 13, 14} << QList<int>{1, 4, 5};
    }
    void recipientsFollowTheFacts()
    {
        QFETCH(int, category);
        QFETCH(bool, crime);
        QFETCH(bool, representatives);
        QFETCH(QList<int>, record);
        QFETCH(QList<int>, report);
        SendingFacts facts;
        facts.injuryDate = facts.learnedDate = QDate(2026, 3, 2);
        facts.category = InjuryCategory(category);
        facts.crimeSuspected = crime;
        facts.unionActs = facts.safetyRepActs = representatives;
        const auto recipientsOf = [&](SendingSubject subject) {
            QList<int> ids;
            for (const RecipientState &state : SendingPlan(subject, facts, {}))
                ids << state.recipient.id;
            return ids;
        };
        QCOMPARE(recipientsOf(SendingSubject::Record), record);
        QCOMPARE(recipientsOf(SendingSubject::BookEntry), report);
        const QList<RecipientState> plan = SendingPlan(SendingSubject::Record, facts, {});
        // The entry for recipient 14 is found through the expected id list; its caption names the
        // family members only in category a, where they take the employee's place.
        const QString copy = plan.at(record.indexOf(14)).caption;
        QCOMPARE(copy.contains("rodinní příslušníci"), category == 0);
    }

    void deadlinesAndWhatIsStillToGo()
    {
        SendingFacts facts;
        facts.injuryDate = QDate(2026, 3, 2);
        facts.learnedDate = QDate(2026, 3, 3);
        facts.category = InjuryCategory::C;
        facts.liabilityInsurer = "Kooperativa";
        QList<RecipientState> plan = SendingPlan(SendingSubject::Record, facts, {});
        // Learned Tuesday 3.3: fifteen working days from 4.3 end on Tuesday 24.3.
        QCOMPARE(plan.at(0).dueText(), QString("do 24.3.2026"));  // portal, 15 working days from 3.3.
        QCOMPARE(plan.at(1).dueText(), QString("do 24.3.2026"));  // health insurer
        // The third entry has no calendar date, only the text "bez zbytečného odkladu", and its
        // caption ends with the liability insurer's name.
        QCOMPARE(plan.at(2).dueText(), QString("bez zbytečného odkladu"));
        QVERIFY(plan.at(2).caption.endsWith(": Kooperativa"));
        // On 25.3 the two entries due 24.3 are past their deadline, which gives the two overdue
        // out of four pending checked below.
        PendingSendings pending = PendingOfPlan(plan, QDate(2026, 3, 25));
        // Counted without the plan written out, a list gets the same.
        const auto counted = [&](SendingSubject subject, const QList<SentItem> &log, const QDate &today) {
            const PendingSendings light = PendingOf(subject, facts, log, today);
            const PendingSendings whole = PendingOfPlan(SendingPlan(subject, facts, log), today);
            const bool same = light.planned == whole.planned && light.pending == whole.pending
                              && light.overdue == whole.overdue && light.nearest == whole.nearest
                              && light.atOnce == whole.atOnce;
            return same ? PendingSummary(light) : QStringLiteral("counted otherwise than the plan");
        };
        QCOMPARE(counted(SendingSubject::Record, {}, QDate(2026, 3, 25)), QString("4, po lhůtě"));
        QCOMPARE(pending.pending, 4);
        QCOMPARE(pending.overdue, 2);
        QCOMPARE(PendingSendingsMessage(pending, QDate(2026, 3, 25)), QString("Ohlášení a záznamy k odeslání: 4 (2 po lhůtě)."));

        // Sent through the portal: done, and an update is offered from now on.
        plan = SendingPlan(SendingSubject::Record, facts, {{1, RecordToInspectorate, QDate(2026, 3, 20), "Z-2026-77", ""}});
        QVERIFY(plan.at(0).done());
        QCOMPARE(plan.at(0).lastSent->reference, QString("Z-2026-77"));
        QCOMPARE(plan.last().recipient.id, RecordUpdateToInspectorate);
        // Counted on 10.3, nothing is overdue yet, and the nearest deadline left is 24.3 from the
        // entries still to go.
        pending = PendingOfPlan(plan, QDate(2026, 3, 10));
        QCOMPARE(counted(SendingSubject::Record, {{1, RecordToInspectorate, QDate(2026, 3, 20), "Z-2026-77", ""}},
                         QDate(2026, 3, 10)),
                 QString("3, nejbližší do 24.3.2026"));
        QCOMPARE(pending.pending, 3);  // the update does not count
        QCOMPARE(pending.overdue, 0);
        QCOMPARE(pending.nearest, QDate(2026, 3, 24));

        // The report at once is due the day the employer learned.
        facts.category = InjuryCategory::B;
        const QList<RecipientState> report = SendingPlan(SendingSubject::BookEntry, facts, {});
        QCOMPARE(counted(SendingSubject::BookEntry, {}, QDate(2026, 3, 3)), QString("%1, ihned").arg(PendingOfPlan(report, QDate(2026, 3, 3)).pending));
        QCOMPARE(report.at(0).dueText(), QString("ihned"));
        // On 3.3 the report at once is still in time, and from 4.3 it is overdue.
        QVERIFY(!report.at(0).overdue(QDate(2026, 3, 3)));
        QVERIFY(report.at(0).overdue(QDate(2026, 3, 4)));
    }

    void sendingDatesAndKeeping()
    {
        // A sending dated on the injury day passes; one dated before the injury is refused with
        // both dates named, and a missing date is refused too.
        QVERIFY(ErrorOf([] { CheckSentDate(QDate(2026, 3, 2), QDate(2026, 3, 2)); }).isEmpty());
        const QString message = ErrorOf([] { CheckSentDate(QDate(2026, 2, 27), QDate(2026, 3, 2)); });
        QVERIFY2(message.contains("27.02.2026") && message.contains("02.03.2026"), qPrintable(message));
        QVERIFY(!ErrorOf([] { CheckSentDate(QDate(), QDate(2026, 3, 2)); }).isEmpty());
        // The record is kept until the same calendar day ten years later, here 9.3.2026 to
        // 9.3.2036.
        QCOMPARE(RetainUntil(QDate(2026, 3, 9)), QDate(2036, 3, 9));
    }

    // Every section and letter of annex 3 in order, with the values of a full record.
    void recordContentFollowsAnnex3()
    {
        // Both flags are set, so the lines depending on acting representatives are part of the
        // content as well.
        const QList<ContentLine> lines = RecordContent(FullRecord(), Codes(), {true, true});
        QStringList labels;
        for (const ContentLine &line : lines)
            labels << line.label();
        // The labels follow annex 3 in order; XV appears on its own and again with letters a) to
        // d).
        QCOMPARE(labels, QStringList({"I a)",   "I b)",    "I c)",    "I d)",    "II a)",   "II b)",  "II c)",
                                      "II d)",  "III a)",  "III b)",  "III c)",  "III d)",  "III e)", "III f)",
                                      "III g)", "III h)",  "III i)",  "IV",      "V",       "VI",     "VII a)",
                                      "VII b)", "VII c)",  "VII d)",  "VII e)",  "VII f)",  "VII g)", "VII h)",
                                      "VII i)", "VIII",    "IX",      "X",       "XI",      "XII",    "XIII",
                                      "XIV a)", "XIV b)",  "XIV c)",  "XV",      "XV a)",   "XV b)",  "XV c)",
                                      "XV d)"}));
        QCOMPARE(MissingLines(lines), QStringList());
        // The address is joined as street, then postcode, then town.
        QCOMPARE(ValueOf(lines, "I c)"), QString("Dlouhá 5, 110 00 Praha 1"));
        QCOMPARE(ValueOf(lines, "I d)"), QString("41 Výstavba budov"));
        QCOMPARE(ValueOf(lines, "III f)"), QString("v pracovním poměru"));
        QCOMPARE(ValueOf(lines, "III g)"), QString("1.9.2019"));
        // Incapacity from 2.3 to 20.3 counts both end days, giving 19 calendar days.
        QCOMPARE(ValueOf(lines, "III i)"), QString("od 2.3.2026 do 20.3.2026 (19 kalendářních dnů)"));
        QCOMPARE(ValueOf(lines, "VII a)"), CategoryCaption(InjuryCategory::C));
        // The date is written without leading zeros, but the time keeps them, as in 09:45.
        QCOMPARE(ValueOf(lines, "VII b)"), QString("2.3.2026 09:45"));
        QCOMPARE(ValueOf(lines, "VII d)"), QString("021 Zavřené zlomeniny"));
        QCOMPARE(ValueOf(lines, "VII e)"), QString("63 Kotník"));
        QCOMPARE(ValueOf(lines, "VII g)"), QString("Pád na rovině, z výšky, do hloubky, propadnutí"));
        // A check that was made is shown as "ano" with its result, and one that was not made as a
        // plain "ne".
        QCOMPARE(ValueOf(lines, "IX"), QString("ano, výsledek: negativní"));
        QCOMPARE(ValueOf(lines, "X"), QString("ne"));
        QCOMPARE(ValueOf(lines, "XIV b)"), QString("777 123 456, mala@example.cz"));
        // Multi-line text keeps its line break in the plain text output, after the section number
        // and its full caption.
        QVERIFY(ContentAsText(lines).contains("VIII. Popis úrazového děje, místa, příčin a okolností, za nichž k "
                                              "pracovnímu úrazu došlo: Při sestupu z lešení\nuklouzl.\n"));
    }

    void missingLinesAreListedInOrder()
    {
        // Phone and e-mail are both emptied, so XIV b) is listed once for the pair.
        RecordValues record = FullRecord();
        record.setText("STATNIPRISLUSNOST", "");
        record.setText("OZNAMTELEFON", "");
        record.setText("OZNAMEMAIL", "");
        record.setText("ZASTODBOR", "");
        // The union does not act: its representative is not missing.
        const QList<ContentLine> lines = RecordContent(record, Codes(), {true, false});
        QCOMPARE(MissingLines(lines),
                 QStringList({"III d) státní občanství", "XIV b) telefonní číslo a e-mailová adresa"}));
        // Another entity's workplace is asked for only when there is one.
        record.setText("ENAZEV", "Cizí sklad a.s.");
        QVERIFY(MissingLines(RecordContent(record, Codes(), {true, false})).contains("II b) IČO nebo datum narození, "
                                                                                     "pokud nemá osoba přidělené IČO"));
    }

    void changesSinceSentNameEachLine()
    {
        const QList<ContentLine> sent = RecordContent(FullRecord(), Codes(), {true, true});
        // The snapshot taken at sending is what later content is compared with; comparing it with
        // the same content gives no changes.
        const QString snapshot = ContentSnapshot(sent);
        QVERIFY(ContentChanges(snapshot, sent).isEmpty());

        RecordValues record = FullRecord();
        record.setOptionalDate("PNDO", QDate(2026, 4, 3));
        // Setting a value to the one already there changes no line, so CASTTELA does not appear
        // among the changes.
        record.setText("CASTTELA", "Kotník");
        record.setText("OPATRENI", "Protiskluzové stupně; školení \"práce ve výšce\".");
        record.setInteger("KATEGORIE", 2);
        const QList<ContentChange> changes = ContentChanges(snapshot, RecordContent(record, Codes(), {true, true}));
        QStringList labels;
        for (const ContentChange &change : changes)
            labels << change.label;
        QCOMPARE(labels, QStringList({"III i)", "VII a)", "XII"}));
        QCOMPARE(changes.at(0).before, QString("od 2.3.2026 do 20.3.2026 (19 kalendářních dnů)"));
        // Extending PNDO to 3.4 gives 30 days in March from the 2nd plus 3 in April, 33 in all.
        QCOMPARE(changes.at(0).after, QString("od 2.3.2026 do 3.4.2026 (33 kalendářních dnů)"));
        QCOMPARE(changes.at(2).after, QString("Protiskluzové stupně; školení \"práce ve výšce\"."));
    }
};

// The moc output is included below because this Q_OBJECT class is declared in a .cpp file rather
// than in a header.
TRELVO_TEST(Rules2026Test)
#include "Rules2026Test.moc"
