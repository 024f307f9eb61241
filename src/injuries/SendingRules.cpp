#include "SendingRules.h"

#include "Error.h"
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

const QList<Recipient> &allRecipients()
{
    using S = SendingSubject;
    using D = Deadline;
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
    };
    return recipients;
}

QDate learnedOrInjury(const SendingFacts &facts)
{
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
    return QString();
}

QList<Recipient> Recipients(SendingSubject subject)
{
    QList<Recipient> result;
    for (const Recipient &recipient : allRecipients())
        if (recipient.subject == subject)
            result << recipient;
    return result;
}

std::optional<Recipient> RecipientById(int id)
{
    for (const Recipient &recipient : allRecipients())
        if (recipient.id == id)
            return recipient;
    return std::nullopt;
}

QString RecipientCaption(const Recipient &recipient, const SendingFacts &facts)
{
    if (recipient.id == 14 && facts.fatal())
        return QStringLiteral("Kopie: rodinní příslušníci úrazem postiženého zaměstnance");
    if (recipient.id == 13 && !facts.liabilityInsurer.trimmed().isEmpty())
        return recipient.caption + QStringLiteral(": ") + facts.liabilityInsurer.trimmed();
    return recipient.caption;
}

std::optional<QDate> RecipientDue(const Recipient &recipient, const SendingFacts &facts)
{
    const QDate start = learnedOrInjury(facts);
    if (!start.isValid() || start.year() <= 1)
        return std::nullopt;
    switch (recipient.deadline) {
    case Deadline::AtOnce: return start;
    case Deadline::WorkingDays15: return AddCzechWorkingDays(start, 15);
    case Deadline::WithoutDelay: return std::nullopt;
    }
    return std::nullopt;
}

bool RecipientState::overdue(const QDate &today) const
{
    return !done() && due && today > *due;
}

QString RecipientState::dueText() const
{
    if (recipient.deadline == Deadline::AtOnce)
        return QStringLiteral("ihned");
    if (due)
        return QStringLiteral("do %1").arg(dayText(*due));
    return QStringLiteral("bez zbytečného odkladu");
}

QList<RecipientState> SendingPlan(SendingSubject subject, const SendingFacts &facts, const QList<SentItem> &log)
{
    const bool sentToPortal = std::any_of(log.cbegin(), log.cend(),
                                          [](const SentItem &item) { return item.recipient == RecordToInspectorate; });
    QList<RecipientState> plan;
    for (const Recipient &recipient : Recipients(subject)) {
        if (!recipient.applies(facts) || (recipient.update && !sentToPortal))
            continue;
        RecipientState state{recipient, RecipientCaption(recipient, facts), RecipientDue(recipient, facts), {}};
        for (const SentItem &item : log)
            if (item.recipient == recipient.id
                && (!state.lastSent || item.sent > state.lastSent->sent
                    || (item.sent == state.lastSent->sent && item.logId > state.lastSent->logId)))
                state.lastSent = item;
        plan << state;
    }
    return plan;
}

void PendingSendings::add(const PendingSendings &other)
{
    pending += other.pending;
    overdue += other.overdue;
    if (other.nearest.isValid() && (!nearest.isValid() || other.nearest < nearest))
        nearest = other.nearest;
}

PendingSendings PendingOf(const QList<RecipientState> &plan, const QDate &today)
{
    PendingSendings pending;
    for (const RecipientState &state : plan) {
        if (state.done() || state.recipient.update)
            continue;
        ++pending.pending;
        if (state.overdue(today))
            ++pending.overdue;
        if (state.due && (!pending.nearest.isValid() || *state.due < pending.nearest))
            pending.nearest = *state.due;
    }
    return pending;
}

QString PendingSummary(const QList<RecipientState> &plan, const QDate &today)
{
    if (plan.isEmpty())
        return QString();
    const PendingSendings pending = PendingOf(plan, today);
    if (pending.pending == 0)
        return QStringLiteral("vše odesláno");
    if (pending.overdue > 0)
        return QStringLiteral("%1, po lhůtě").arg(pending.pending);
    const bool atOnce = std::any_of(plan.cbegin(), plan.cend(), [](const RecipientState &state) {
        return !state.done() && state.recipient.deadline == Deadline::AtOnce;
    });
    if (atOnce)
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
            lines << state.caption + QStringLiteral(": ") + state.dueText()
                         + (state.overdue(today) ? QStringLiteral(" (po lhůtě)") : QString());
    return lines.join(QLatin1Char('\n'));
}

QString PendingSendingsMessage(const PendingSendings &pending, const QDate &today)
{
    if (pending.pending <= 0)
        return QString();
    QStringList details;
    if (pending.overdue > 0)
        details << QStringLiteral("%1 po lhůtě").arg(pending.overdue);
    if (pending.nearest.isValid() && pending.nearest >= today)
        details << QStringLiteral("nejbližší lhůta %1").arg(dayText(pending.nearest));
    QString text = QStringLiteral("Ohlášení a záznamy k odeslání: %1").arg(pending.pending);
    if (!details.isEmpty())
        text += QStringLiteral(" (") + details.join(QStringLiteral(", ")) + QLatin1Char(')');
    return text + QLatin1Char('.');
}

void CheckSentDate(const QDate &sent, const QDate &injuryDate)
{
    if (!sent.isValid())
        throw TrelvoError(QStringLiteral("Vyplňte datum odeslání."));
    if (injuryDate.isValid() && injuryDate.year() > 1 && sent < injuryDate)
        throw TrelvoError(QStringLiteral("Datum odeslání (%1) nemůže předcházet dni úrazu (%2). Opravte datum odeslání.")
                              .arg(sent.toString(QStringLiteral("dd.MM.yyyy")),
                                   injuryDate.toString(QStringLiteral("dd.MM.yyyy"))));
}

QDate RetainUntil(const QDate &signedOn)
{
    return signedOn.isValid() ? signedOn.addYears(10) : QDate();
}
