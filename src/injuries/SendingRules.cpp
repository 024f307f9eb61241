/*
 * Holds the fixed list of recipients for each injury subject, with each one's legal basis, kind of
 * deadline and a predicate on SendingFacts that says whether it applies. Recipient IDs are stored
 * in the log's PRIJEMCE column, so they must stay stable. visitPlan goes through the applying
 * recipients in list order, finds each one's latest counting log row and works out its deadline.
 * SendingPlan turns that into rows for a window, PendingOf into counts for a list, and
 * PendingSendings::add sums those counts over injuries. The remaining functions produce the Czech
 * texts, check a sending date and compute the keep-until day.
 */
#include "SendingRules.h"

#include "Error.h"
#include "SchoolRules.h"
#include "WorkingDays.h"

#include <algorithm>

namespace {

bool always(const SendingFacts &)
{
    return true;
}

bool seriousOrFatal(const SendingFacts &facts)
{
    return CategoryNeedsReportAtOnce(facts.category);
}

bool fatalOrCrime(const SendingFacts &facts)
{
    return facts.fatal() || facts.crimeSuspected;
}

bool fatal(const SendingFacts &facts)
{
    return facts.fatal();
}

bool unionActs(const SendingFacts &facts)
{
    return facts.unionActs;
}

bool safetyRepActs(const SendingFacts &facts)
{
    return facts.safetyRepActs;
}

bool minor(const SendingFacts &facts)
{
    return facts.minor;
}

bool schoolInsured(const SendingFacts &facts)
{
    return facts.schoolInsured;
}

bool recordNeeded(const SendingFacts &facts)
{
    return facts.recordNeeded();
}

bool recordAtPracticalTraining(const SendingFacts &facts)
{
    return facts.recordNeeded() && facts.practicalTraining;
}

// § 4 (1): a record of a) or c). A fatal record goes by § 4 (2) instead,
// unless the pupil died only after it had been made (it went by § 4 (1) then).
bool monthlyRecord(const SendingFacts &facts)
{
    // For a fatal injury with a qualifying letter, the two monthly recipients appear only once
    // diedAfterRecord is set.
    return (facts.absenceTwoDays || facts.compensationLikely) && (!facts.fatal() || facts.diedAfterRecord);
}

bool updated(const SendingFacts &facts)
{
    // Same test for a known date as elsewhere: an invalid date or year 1 or earlier means no
    // update.
    return facts.updateDate.isValid() && facts.updateDate.year() > 1;
}

const QList<Recipient> &allRecipients()
{
    using S = SendingSubject;
    using D = Deadline;
    // Built once on first use. The order of the entries is the order windows list them, and the
    // IDs are what the log stores, so they must not be renumbered.
    static const QList<Recipient> recipients{
        // § 5: the report at once of a fatal or serious injury.
        {ReportToInspectorate, S::BookEntry, QStringLiteral("Oblastní inspektorát práce (portál SÚIP)"),
         QStringLiteral("§ 5 odst. 1"), D::AtOnce, true, false, seriousOrFatal},
        {2, S::BookEntry, QStringLiteral("Odborová organizace"), QStringLiteral("§ 5 odst. 2"), D::WithoutDelay, false,
         false, unionActs},
        {3, S::BookEntry, QStringLiteral("Zástupce pro oblast bezpečnosti a ochrany zdraví při práci"),
         QStringLiteral("§ 5 odst. 2"), D::WithoutDelay, false, false, safetyRepActs},
        {4, S::BookEntry, QStringLiteral("Policie České republiky"), QStringLiteral("§ 5 odst. 3"), D::WithoutDelay,
         false, false, fatalOrCrime},
        {5, S::BookEntry, QStringLiteral("Zdravotní pojišťovna zaměstnance"), QStringLiteral("§ 5 odst. 4"),
         D::WithoutDelay, false, false, fatal},
        // §§ 6 to 8: the record.
        {RecordToInspectorate, S::Record, QStringLiteral("Oblastní inspektorát práce (portál SÚIP)"),
         QStringLiteral("§ 6 odst. 1"), D::WorkingDays15, true, false, always},
        {11, S::Record, QStringLiteral("Zdravotní pojišťovna zaměstnance"), QStringLiteral("§ 7 písm. b)"),
         D::WorkingDays15, false, false, always},
        {12, S::Record, QStringLiteral("Policie České republiky"), QStringLiteral("§ 7 písm. a)"), D::WorkingDays15,
         false, false, fatalOrCrime},
        {13, S::Record, QStringLiteral("Pojišťovna (zákonné pojištění odpovědnosti zaměstnavatele)"),
         QStringLiteral("§ 8"), D::WithoutDelay, false, false, always},
        {14, S::Record, QStringLiteral("Kopie: úrazem postižený zaměstnanec"), QStringLiteral("§ 6 odst. 3"),
         D::WithoutDelay, false, false, always},
        {15, S::Record, QStringLiteral("Kopie: zástupce zaměstnanců pro bezpečnost a ochranu zdraví při práci"),
         QStringLiteral("§ 6 odst. 3"), D::WithoutDelay, false, false, safetyRepActs},
        {16, S::Record, QStringLiteral("Kopie: zástupce odborové organizace"), QStringLiteral("§ 6 odst. 3"),
         D::WithoutDelay, false, false, unionActs},
        // § 9: an update of the record sent.
        {RecordUpdateToInspectorate, S::Record, QStringLiteral("Aktualizace záznamu (portál SÚIP)"),
         QStringLiteral("§ 9"), D::WithoutDelay, true, true, always},

        // A pupil's injury (vyhláška č. 64/2005 Sb.). § 3: the reports.
        {20, S::SchoolRecord, QStringLiteral("Hlášení: zákonný zástupce nezletilého žáka"), QStringLiteral("§ 3 odst. 1"),
         D::WithoutDelay, false, false, minor},
        {SchoolReportToPolice, S::SchoolRecord, QStringLiteral("Hlášení: místně příslušný útvar Policie České republiky"),
         QStringLiteral("§ 3 odst. 2"), D::WithoutDelay, false, false, fatalOrCrime},
        {22, S::SchoolRecord, QStringLiteral("Hlášení: pojišťovna (pojištění odpovědnosti za škodu na životě a zdraví žáků)"),
         QStringLiteral("§ 3 odst. 3"), D::WithoutDelay, false, false, schoolInsured},
        {23, S::SchoolRecord, QStringLiteral("Hlášení: oblastní inspektorát práce, popřípadě obvodní báňský úřad"),
         QStringLiteral("§ 3 odst. 4"), D::WithoutDelay, false, false, recordAtPracticalTraining},
        // § 2 (3): a copy of the record for the pupil or the guardian.
        {31, S::SchoolRecord, QStringLiteral("Vyhotovení záznamu: zletilý žák"), QStringLiteral("§ 2 odst. 3"),
         D::WithoutDelay, false, false, recordNeeded},
        // § 4 (1): a record of a) or c), for the past month.
        {24, S::SchoolRecord, QStringLiteral("Záznam: zdravotní pojišťovna žáka"), QStringLiteral("§ 4 odst. 1 písm. a)"),
         D::FifthOfNextMonth, false, false, monthlyRecord},
        {25, S::SchoolRecord, QStringLiteral("Záznam: Česká školní inspekce (informační systém ČŠI)"),
         QStringLiteral("§ 4 odst. 1 písm. b)"), D::FifthOfNextMonth, true, false, monthlyRecord},
        // § 4 (2): a fatal injury's record.
        {26, S::SchoolRecord, QStringLiteral("Záznam: zřizovatel"), QStringLiteral("§ 4 odst. 2 písm. a)"),
         D::AfterSchoolReport, false, false, fatal},
        {27, S::SchoolRecord, QStringLiteral("Záznam: zdravotní pojišťovna žáka"), QStringLiteral("§ 4 odst. 2 písm. b)"),
         D::AfterSchoolReport, false, false, fatal},
        {28, S::SchoolRecord, QStringLiteral("Záznam: Česká školní inspekce (informační systém ČŠI)"),
         QStringLiteral("§ 4 odst. 2 písm. c)"), D::AfterSchoolReport, true, false, fatal},
        {29, S::SchoolRecord, QStringLiteral("Záznam: místně příslušný útvar Policie České republiky"),
         QStringLiteral("§ 4 odst. 2 písm. d)"), D::AfterSchoolReport, false, false, fatal},
        // § 4 (4): the updated record (§ 2 (4)).
        {30, S::SchoolRecord, QStringLiteral("Aktualizace záznamu: Česká školní inspekce (informační systém ČŠI)"),
         QStringLiteral("§ 4 odst. 4"), D::FifthAfterUpdate, true, false, updated},
    };
    return recipients;
}

QDate learnedOrInjury(const SendingFacts &facts)
{
    // The deadlines count from the day the injury became known, or from the injury day when that
    // is missing.
    return facts.learnedDate.isValid() && facts.learnedDate.year() > 1 ? facts.learnedDate : facts.injuryDate;
}

QString dayText(const QDate &date)
{
    return date.toString(QStringLiteral("d.M.yyyy"));
}

} // namespace

QString SendingSubjectTable(SendingSubject subject)
{
    switch (subject) {
    case SendingSubject::BookEntry: return QStringLiteral("URAZEVIDOVANY");
    case SendingSubject::Record: return QStringLiteral("URAZREGISTROVANY");
    case SendingSubject::SchoolRecord: return QStringLiteral("URAZZAKA");
    }
    // Reached only with a value outside the enum, which then matches no log rows.
    return QString();
}

const QList<Recipient> &Recipients(SendingSubject subject)
{
    // Each subject's rows picked once: a list works out thousands of plans.
    static const QHash<int, QList<Recipient>> bySubject = [] {
        QHash<int, QList<Recipient>> lists;
        for (const Recipient &recipient : allRecipients())
            lists[int(recipient.subject)] << recipient;
        return lists;
    }();
    static const QList<Recipient> none;
    const auto found = bySubject.constFind(int(subject));
    // A subject with no recipients gets a shared empty list, so the returned reference stays
    // valid.
    return found == bySubject.cend() ? none : *found;
}

std::optional<Recipient> RecipientById(int id)
{
    // A linear search over every subject; an unknown ID gives nullopt.
    for (const Recipient &recipient : allRecipients())
        if (recipient.id == id)
            return recipient;
    return std::nullopt;
}

QString RecipientCaption(const Recipient &recipient, const SendingFacts &facts)
{
    // Some recipients get a caption from the facts: the employee's family for a fatal injury, the
    // insurer's or founder's name when filled in, and the guardian for a minor. Names are trimmed,
    // and blank ones are ignored.
    if (recipient.id == 14 && facts.fatal())
        return QStringLiteral("Kopie: rodinní příslušníci úrazem postiženého zaměstnance");
    if ((recipient.id == 13 || recipient.id == 22) && !facts.liabilityInsurer.trimmed().isEmpty())
        return recipient.caption + QStringLiteral(": ") + facts.liabilityInsurer.trimmed();
    if (recipient.id == 26 && !facts.founder.trimmed().isEmpty())
        return recipient.caption + QStringLiteral(": ") + facts.founder.trimmed();
    if (recipient.id == 31 && facts.minor)
        return QStringLiteral("Vyhotovení záznamu: zákonný zástupce nezletilého žáka");
    return recipient.caption;
}

std::optional<QDate> RecipientDue(const Recipient &recipient, const SendingFacts &facts, const QList<SentItem> &log)
{
    const QDate start = learnedOrInjury(facts);
    // Without a known start, no recipient has a date, not even the deadlines that count from the
    // injury or the update.
    if (!start.isValid() || start.year() <= 1)
        return std::nullopt;
    const auto known = [](const QDate &date) { return date.isValid() ? std::optional(date) : std::nullopt; };
    switch (recipient.deadline) {
    case Deadline::AtOnce: return start;
    case Deadline::WorkingDays15: return AddCzechWorkingDays(start, 15);
    case Deadline::WithoutDelay: return std::nullopt;
    // The month rule counts from the injury day, not from the day the school learned of it.
    case Deadline::FifthOfNextMonth: return known(FifthOfNextMonth(facts.injuryDate));
    case Deadline::FifthAfterUpdate: return updated(facts) ? known(FifthOfNextMonth(facts.updateDate)) : std::nullopt;
    case Deadline::AfterSchoolReport: {
        // A death after the record was made runs from the update instead of from the police
        // report.
        if (facts.diedAfterRecord && updated(facts))
            return FatalRecordDue(facts.updateDate);
        // The first report to the police starts the time.
        QDate reported;
        // The earliest police report counts, whatever order the log is in. With no report,
        // `reported` stays invalid, the due date is nullopt, and dueText says the deadline runs
        // from the report.
        for (const SentItem &item : log)
            if (item.recipient == SchoolReportToPolice && (!reported.isValid() || item.sent < reported))
                reported = item.sent;
        return known(FatalRecordDue(reported));
    }
    }
    return std::nullopt;
}

bool RecipientState::overdue(const QDate &today) const
{
    // A recipient already sent is never overdue, nor is one with no date. The due day itself is
    // still on time.
    return !done() && due && today > *due;
}

QString RecipientState::line(const QDate &today) const
{
    return caption + QStringLiteral(": ") + dueText() + (overdue(today) ? QStringLiteral(" (po lhůtě)") : QString());
}

QString RecipientState::dueText() const
{
    // A report due at once reads "ihned" even though its date is known.
    if (recipient.deadline == Deadline::AtOnce)
        return QStringLiteral("ihned");
    if (due)
        return QStringLiteral("do %1").arg(dayText(*due));
    if (recipient.deadline == Deadline::AfterSchoolReport)
        return QStringLiteral("do 5 pracovních dnů po hlášení policii");
    return QStringLiteral("bez zbytečného odkladu");
}

namespace {

// Calls `visit(recipient, due, lastSent)` for each recipient of `subject`
// that applies to the facts, in the order windows list them, with the latest
// log row that counts for it (null when it has not been sent). An update is
// visited only once the record has gone to the portal.
template <typename Visit>
void visitPlan(SendingSubject subject, const SendingFacts &facts, const QList<SentItem> &log, Visit &&visit)
{
    // The update recipient is listed only once the record itself has gone to the inspectorate's
    // portal.
    const bool sentToPortal = std::any_of(log.cbegin(), log.cend(),
                                          [](const SentItem &item) { return item.recipient == RecordToInspectorate; });
    for (const Recipient &recipient : Recipients(subject)) {
        if (!recipient.applies(facts) || (recipient.update && !sentToPortal))
            continue;
        // An updated record is sent anew: what went before the update does not count.
        const QDate countsFrom = recipient.deadline == Deadline::FifthAfterUpdate ? facts.updateDate : QDate();
        const SentItem *last = nullptr;
        // Latest by sending day, with ties broken by the higher log ID. Two rows sent on the same
        // day with IDs 7 and 9 give the one with 9, so the log need not be sorted.
        for (const SentItem &item : log)
            if (item.recipient == recipient.id && (!countsFrom.isValid() || item.sent >= countsFrom)
                && (!last || item.sent > last->sent || (item.sent == last->sent && item.logId > last->logId)))
                last = &item;
        visit(recipient, RecipientDue(recipient, facts, log), last);
    }
}

} // namespace

QList<RecipientState> SendingPlan(SendingSubject subject, const SendingFacts &facts, const QList<SentItem> &log)
{
    QList<RecipientState> plan;
    // The subject's full list size is an upper bound, since recipients that do not apply are
    // skipped.
    plan.reserve(Recipients(subject).size());
    visitPlan(subject, facts, log, [&](const Recipient &recipient, const std::optional<QDate> &due, const SentItem *last) {
        plan << RecipientState{recipient, RecipientCaption(recipient, facts), due,
                               last ? std::optional(*last) : std::nullopt};
    });
    return plan;
}

void PendingSendings::add(const PendingSendings &other)
{
    planned += other.planned;
    pending += other.pending;
    overdue += other.overdue;
    // An invalid nearest day means none, so a valid one on either side wins.
    if (other.nearest.isValid() && (!nearest.isValid() || other.nearest < nearest))
        nearest = other.nearest;
    atOnce = atOnce || other.atOnce;
}

PendingSendings PendingOf(SendingSubject subject, const SendingFacts &facts, const QList<SentItem> &log,
                          const QDate &today)
{
    PendingSendings pending;
    visitPlan(subject, facts, log, [&](const Recipient &recipient, const std::optional<QDate> &due, const SentItem *last) {
        // planned counts every listed recipient, including those already sent and the update.
        ++pending.planned;
        // The update recipient is never counted as pending, so the list does not flag it.
        if (last || recipient.update)
            return;
        ++pending.pending;
        if (due && today > *due)
            ++pending.overdue;
        // Past due days also count toward the nearest day.
        if (due && (!pending.nearest.isValid() || *due < pending.nearest))
            pending.nearest = *due;
        pending.atOnce = pending.atOnce || recipient.deadline == Deadline::AtOnce;
    });
    return pending;
}

QString PendingSummary(const PendingSendings &pending)
{
    // Checks in priority order: nothing planned gives an empty text, then all sent, overdue, at
    // once, the nearest date, and the general phrase. For example, 3 pending with 1 overdue gives
    // "3, po lhůtě".
    if (pending.planned == 0)
        return QString();
    if (pending.pending == 0)
        return QStringLiteral("vše odesláno");
    if (pending.overdue > 0)
        return QStringLiteral("%1, po lhůtě").arg(pending.pending);
    if (pending.atOnce)
        return QStringLiteral("%1, ihned").arg(pending.pending);
    if (pending.nearest.isValid())
        return QStringLiteral("%1, nejbližší do %2").arg(pending.pending).arg(dayText(pending.nearest));
    return QStringLiteral("%1, bez zbytečného odkladu").arg(pending.pending);
}

QString PendingDetails(const QList<RecipientState> &plan, const QDate &today)
{
    QStringList lines;
    for (const RecipientState &state : plan)
        if (!state.done() && !state.recipient.update)
            lines << state.line(today);
    return lines.join(QLatin1Char('\n'));
}

QString PendingSendingsMessage(const PendingSendings &pending, const QDate &today)
{
    if (pending.pending <= 0)
        return QString();
    QStringList details;
    if (pending.overdue > 0)
        details << QStringLiteral("%1 po lhůtě").arg(pending.overdue);
    // A nearest day already past is left out; the overdue count covers it. With 2 pending, 1
    // overdue and the nearest day yesterday, the text ends "2 (1 po lhůtě)."
    if (pending.nearest.isValid() && pending.nearest >= today)
        details << QStringLiteral("nejbližší lhůta %1").arg(dayText(pending.nearest));
    QString text = QStringLiteral("Ohlášení a záznamy k odeslání: %1").arg(pending.pending);
    if (!details.isEmpty())
        text += QStringLiteral(" (") + details.join(QStringLiteral(", ")) + QLatin1Char(')');
    return text + QLatin1Char('.');
}

void CheckSentDate(const QDate &sent, const QDate &injuryDate)
{
    // A missing sending day is refused even when the injury day is not known.
    if (!sent.isValid())
        throw TrelvoError(QStringLiteral("Vyplňte datum odeslání."));
    // Sending on the injury day itself is allowed. An unknown injury day skips this check.
    if (injuryDate.isValid() && injuryDate.year() > 1 && sent < injuryDate)
        throw TrelvoError(QStringLiteral("Datum odeslání (%1) nemůže předcházet dni úrazu (%2). Opravte datum odeslání.")
                              .arg(sent.toString(QStringLiteral("dd.MM.yyyy")),
                                   injuryDate.toString(QStringLiteral("dd.MM.yyyy"))));
}

QDate RetainUntil(const QDate &signedOn)
{
    // An unsigned record has no keep-until day, so fill() shows the rule text instead. For a
    // signing on 29 February, QDate::addYears gives 28 February ten years later.
    return signedOn.isValid() ? signedOn.addYears(10) : QDate();
}
