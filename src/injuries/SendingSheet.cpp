#include "SendingSheet.h"

#include "BookEntry.h"
#include "Connection.h"
#include "Error.h"
#include "Firm.h"
#include "InjuryRegime.h"
#include "InjuryRules.h"
#include "PortalContent.h"
#include "RegisteredRecord.h"
#include "SchoolRecord.h"
#include "SchoolRules.h"
#include "SendingLog.h"
#include "SqlLiteral.h"

namespace {

QDate setDay(const std::optional<QDate> &date)
{
    return date && date->isValid() && date->year() > 1 ? *date : QDate();
}

void companyFacts(SendingFacts &facts, const TFirm &firm)
{
    facts.unionActs = firm.unionActs;
    facts.safetyRepActs = firm.safetyRepActs;
    facts.liabilityInsurer = firm.liabilityInsurer;
}

} // namespace

SendingFacts RecordSendingFacts(const RecordValues &record, const TFirm &firm)
{
    SendingFacts facts;
    facts.injuryDate = record.date(QStringLiteral("DATUMURAZ"));
    facts.learnedDate = setDay(record.optionalDate(QStringLiteral("DOZVEDELDNE")));
    const int category = record.integer(QStringLiteral("KATEGORIE"));
    // A record stored before its category was known: fatal, or the lightest that needs a record.
    facts.category = category >= 1 && category <= 3 ? InjuryCategory(category - 1)
                     : record.flag(QStringLiteral("SMRTELNY")) ? InjuryCategory::A
                                                               : InjuryCategory::C;
    facts.crimeSuspected = record.flag(QStringLiteral("TRESTNYCIN"));
    companyFacts(facts, firm);
    return facts;
}

SendingFacts BookEntrySendingFacts(const RecordValues &entry, const TFirm &firm)
{
    SendingFacts facts;
    facts.injuryDate = setDay(entry.optionalDate(QStringLiteral("DATUMURAZ")));
    facts.learnedDate = setDay(entry.optionalDate(QStringLiteral("DOZVEDELDNE")));
    const auto larger = [&](const char *a, const char *b) {
        return std::max(entry.integer(QLatin1String(a)), entry.integer(QLatin1String(b)));
    };
    facts.category = EffectiveCategory(entry.integer(QStringLiteral("DRUHURAZU")), larger("HOSPITP", "HOSPITS"),
                                       larger("PRACNP", "PRACNS"));
    facts.crimeSuspected = entry.flag(QStringLiteral("TRESTNYCIN"));
    companyFacts(facts, firm);
    return facts;
}

QHash<int, QList<RecipientState>> ReadSendingPlans(Connection &company, const TFirm &firm, SendingSubject subject)
{
    using K = ColumnKind;
    // Only the columns the facts are made of.
    const bool record = subject == SendingSubject::Record;
    const bool school = subject == SendingSubject::SchoolRecord;
    const RecordTable factColumns = school ? SchoolFactsTable() : RecordTable{
        SendingSubjectTable(subject),
        record ? QList<RecordColumn>{{"ID", K::Integer}, {"DATUMURAZ", K::Date}, {"DOZVEDELDNE", K::OptionalDate},
                                     {"KATEGORIE", K::Integer}, {"SMRTELNY", K::Flag}, {"TRESTNYCIN", K::Flag}}
               : QList<RecordColumn>{{"ID", K::Integer}, {"DATUMURAZ", K::OptionalDate},
                                     {"DOZVEDELDNE", K::OptionalDate}, {"DRUHURAZU", K::Integer},
                                     {"HOSPITP", K::Integer}, {"HOSPITS", K::Integer}, {"PRACNP", K::Integer},
                                     {"PRACNS", K::Integer}, {"TRESTNYCIN", K::Flag}},
    };
    QStringList names;
    for (const RecordColumn &column : factColumns.columns)
        names << column.name;
    // A pupil's injury follows the school decree as in force from its day.
    const ResultSet rows = company.select(SqlFormat(QStringLiteral("SELECT %s FROM %s WHERE DATUMURAZ >= '%s';"),
                                                    {SqlValue::names(names), SqlValue::name(factColumns.table),
                                                     SqlValue::date(school ? SchoolDecreeStartDate()
                                                                           : Nv322StartDate())}));
    const QHash<int, QList<SentItem>> logs = ReadSendingLogs(company, subject);
    QHash<int, QList<RecipientState>> plans;
    plans.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row) {
        const RecordValues values = RecordFromRow(factColumns, rows, row);
        const int id = values.integer(QStringLiteral("ID"));
        const SendingFacts facts = school   ? SchoolSendingFacts(values, firm)
                                   : record ? RecordSendingFacts(values, firm)
                                            : BookEntrySendingFacts(values, firm);
        plans.insert(id, SendingPlan(subject, facts, logs.value(id)));
    }
    return plans;
}

PendingSendings ReadPendingSendings(Connection &company, const TFirm &firm, const QDate &today)
{
    PendingSendings pending;
    QList<SendingSubject> subjects{SendingSubject::BookEntry, SendingSubject::Record};
    // Pupils' injuries count where the company keeps them.
    if (firm.schoolInjuries)
        subjects << SendingSubject::SchoolRecord;
    for (SendingSubject subject : subjects)
        for (const QList<RecipientState> &plan : ReadSendingPlans(company, firm, subject))
            pending.add(PendingOf(plan, today));
    return pending;
}

SendingSheet::SendingSheet(Connection &company, Connection &common, const TFirm &firm, SendingSubject subject, int id)
    : m_company(company), m_common(common), m_firm(firm), m_subject(subject), m_id(id)
{
    if (subject == SendingSubject::Record) {
        const std::optional<RecordValues> record = ReadRegisteredRecord(company, id);
        if (!record)
            throw TrelvoError(QStringLiteral("Registrovaný záznam o úrazu již v databázi není; byl zřejmě mezitím smazán."));
        m_facts = RecordSendingFacts(*record, firm);
        m_signed = record->optionalDate(QStringLiteral("PODEPSANO"));
        m_subtitle = InjurySubtitle(*record);
    } else if (subject == SendingSubject::SchoolRecord) {
        const std::optional<RecordValues> record = ReadSchoolRecord(company, id);
        if (!record)
            throw TrelvoError(QStringLiteral("Školní záznam o úrazu již v databázi není; byl zřejmě mezitím smazán."));
        m_facts = SchoolSendingFacts(*record, firm);
        m_subtitle = SchoolRecordSubtitle(*record);
    } else {
        const std::optional<RecordValues> entry = ReadBookEntry(company, id);
        if (!entry)
            throw TrelvoError(QStringLiteral("Záznam v knize úrazů již v databázi není; byl zřejmě mezitím smazán."));
        m_facts = BookEntrySendingFacts(*entry, firm);
        m_subtitle = InjurySubtitle(*entry);
    }
    readLog();
}

void SendingSheet::readLog()
{
    m_plan = SendingPlan(m_subject, m_facts, ReadSendingLog(m_company, m_subject, m_id));
}

void SendingSheet::markSent(int recipient, const QDate &day, const QString &reference)
{
    const std::optional<Recipient> who = RecipientById(recipient);
    if (!who)
        throw TrelvoError(QStringLiteral("Neznámý příjemce %1.").arg(recipient));
    SentItem item{0, recipient, day, who->portal ? reference : QString(), QString()};
    // What went to the portal is kept, so that later changes can be shown.
    if (who->portal && m_subject == SendingSubject::Record) {
        CheckSentDate(day, m_facts.injuryDate);
        item.content = ContentSnapshot(RecordPortalView(m_company, m_common, m_firm, m_id).lines);
    }
    LogSending(m_company, m_subject, m_id, item, m_facts.injuryDate);
    readLog();
}

void SendingSheet::undoLast(int recipient)
{
    for (const RecipientState &state : m_plan)
        if (state.recipient.id == recipient && state.lastSent)
            RemoveSending(m_company, state.lastSent->logId);
    readLog();
}

void SendingSheet::setSigned(const std::optional<QDate> &day)
{
    if (m_subject != SendingSubject::Record)
        return;
    CheckDayNotBeforeInjury(m_facts.injuryDate, day, QStringLiteral("Záznam podepsán dne"));
    m_company.change([&] {
        const ResultSet row = m_company.select(SqlFormat(QStringLiteral("SELECT ID FROM URAZREGISTROVANY WHERE ID=%d;"),
                                                         {SqlValue::integer(m_id)}));
        if (row.isEmpty())
            throw TrelvoError(QStringLiteral("Registrovaný záznam o úrazu již v databázi není; byl zřejmě mezitím smazán."));
        m_company.execute(SqlFormat(QStringLiteral("UPDATE URAZREGISTROVANY SET PODEPSANO='%s' WHERE ID=%d;"),
                                    {SqlValue::optionalDate(day), SqlValue::integer(m_id)}));
    });
    m_signed = day;
}
