/*
 * Turns stored injuries into the SendingFacts that the rules of SendingRules.h read, and joins
 * them with the sending log. This works either for one injury (a SendingSheet) or for every row of
 * a list (SendingsOfRows). A list fetches the columns of SendingFactColumns. ReadSendingsOfRows
 * then builds facts by row and reads all logs of the subject at once, and pendingOf or planOf hand
 * one row's facts and log to PendingOf or SendingPlan. A SendingSheet reads its injury in the
 * constructor and keeps the plan of its log, reading the log again after each markSent or undoLast
 * so its plan follows the stored rows.
 */
#include "SendingSheet.h"

#include "BookEntry.h"
#include "Connection.h"
#include "Error.h"
#include "Firm.h"
#include "InjuryRegime.h"
#include "ListRows.h"
#include "InjuryRules.h"
#include "PortalContent.h"
#include "RegisteredRecord.h"
#include "SchoolRecord.h"
#include "SchoolRules.h"
#include "SendingLog.h"
#include "SqlLiteral.h"

namespace {

// An unset optional, an invalid date and a date in year 1 or earlier all become an invalid QDate,
// so callers need only test isValid.
QDate setDay(const std::optional<QDate> &date)
{
    return date && date->isValid() && date->year() > 1 ? *date : QDate();
}

// Records and book entries alike take these three settings from the firm.
void companyFacts(SendingFacts &facts, const TFirm &firm)
{
    facts.unionActs = firm.unionActs;
    facts.safetyRepActs = firm.safetyRepActs;
    facts.liabilityInsurer = firm.liabilityInsurer;
}

// The facts of a registered record from its stored values. A record stored
// before its category was known is fatal, or the lightest that needs a record.
SendingFacts recordFacts(const QDate &injury, const QDate &learned, int category, bool fatal, bool crime,
                         const TFirm &firm)
{
    SendingFacts facts;
    facts.injuryDate = injury;
    facts.learnedDate = learned;
    // Stored categories 1 to 3 map to the enumerators at positions 0 to 2. Any other value, such
    // as 0 for a category not yet known, falls back to A when the record is flagged fatal and to C
    // otherwise.
    facts.category = category >= 1 && category <= 3 ? InjuryCategory(category - 1)
                     : fatal                         ? InjuryCategory::A
                                                     : InjuryCategory::C;
    facts.crimeSuspected = crime;
    companyFacts(facts, firm);
    return facts;
}

// The facts of a book entry: its category from the kind and the days.
SendingFacts bookFacts(const QDate &injury, const QDate &learned, int kind, int hospitalDays, int incapacityDays,
                       bool crime, const TFirm &firm)
{
    SendingFacts facts;
    facts.injuryDate = injury;
    facts.learnedDate = learned;
    facts.category = EffectiveCategory(kind, hospitalDays, incapacityDays);
    facts.crimeSuspected = crime;
    companyFacts(facts, firm);
    return facts;
}

// The values of SchoolFactsTable's columns (at `at` in `rows`) of one row.
RecordValues schoolValues(const ListRows &rows, int row, const QList<int> &at)
{
    RecordValues values;
    const QList<RecordColumn> &columns = SchoolFactsTable().columns;
    for (int i = 0; i < columns.size(); ++i) {
        const QString &name = columns.at(i).name;
        // at[i] must be the position in `rows` of column i of SchoolFactsTable; ReadSendingsOfRows
        // builds it from SendingFactColumns, which lists those columns in the same order. A null
        // cell becomes an invalid QDate before the column's kind is looked at.
        const QDate date = rows.isNull(row, at[i]) ? QDate() : rows.date(row, at[i]);
        switch (columns.at(i).kind) {
        case ColumnKind::Date: values.setDate(name, date); break;
        case ColumnKind::OptionalDate:
            // The date counts as present only when setDay keeps it, so a null cell or a date in
            // year 1 or earlier is stored as nothing.
            values.setOptionalDate(name, setDay(date).isValid() ? std::optional(date) : std::nullopt);
            break;
        // Only the integer 1 sets a flag; 0, 2 or any other value leaves it false.
        case ColumnKind::Flag: values.setFlag(name, rows.integer(row, at[i]) == 1); break;
        default: values.setInteger(name, rows.integer(row, at[i])); break;
        }
    }
    return values;
}

} // namespace

SendingFacts RecordSendingFacts(const RecordValues &record, const TFirm &firm)
{
    // DOZVEDELDNE passes through setDay, so an unset learned date reaches the rules as invalid,
    // which they read as the date of injury.
    return recordFacts(record.date(QStringLiteral("DATUMURAZ")), setDay(record.optionalDate(QStringLiteral("DOZVEDELDNE"))),
                       record.integer(QStringLiteral("KATEGORIE")), record.flag(QStringLiteral("SMRTELNY")),
                       record.flag(QStringLiteral("TRESTNYCIN")), firm);
}

SendingFacts BookEntrySendingFacts(const RecordValues &entry, const TFirm &firm)
{
    // Each day count is kept in two columns and the larger one is used: HOSPITP 3 with HOSPITS 5
    // gives 5 hospital days.
    const auto larger = [&](const char *a, const char *b) {
        return std::max(entry.integer(QLatin1String(a)), entry.integer(QLatin1String(b)));
    };
    return bookFacts(setDay(entry.optionalDate(QStringLiteral("DATUMURAZ"))),
                     setDay(entry.optionalDate(QStringLiteral("DOZVEDELDNE"))), entry.integer(QStringLiteral("DRUHURAZU")),
                     larger("HOSPITP", "HOSPITS"), larger("PRACNP", "PRACNS"), entry.flag(QStringLiteral("TRESTNYCIN")),
                     firm);
}

QStringList SendingFactColumns(SendingSubject subject)
{
    if (subject == SendingSubject::SchoolRecord) {
        QStringList names;
        for (const RecordColumn &column : SchoolFactsTable().columns)
            names << column.name;
        return names;
    }
    // The order is part of the contract, because ReadSendingsOfRows reads these columns by
    // position. at[0] is the ID and at[2] the learned date, and the later places hold the category
    // or kind, the day counts and the crime flag. A name added or moved here must be matched
    // there.
    return subject == SendingSubject::Record
               ? QStringList{"ID", "DATUMURAZ", "DOZVEDELDNE", "KATEGORIE", "SMRTELNY", "TRESTNYCIN"}
               : QStringList{"ID", "DATUMURAZ", "DOZVEDELDNE", "DRUHURAZU", "HOSPITP", "HOSPITS",
                             "PRACNP", "PRACNS", "TRESTNYCIN"};
}

namespace {

// The first day of the rules that give an injury of `subject` its recipients.
QDate RulesStart(SendingSubject subject)
{
    // A pupil's injury follows the school decree as in force from its day.
    return subject == SendingSubject::SchoolRecord ? SchoolDecreeStartDate() : Nv322StartDate();
}

} // namespace

SendingsOfRows ReadSendingsOfRows(Connection &company, const TFirm &firm, SendingSubject subject, const ListRows &rows)
{
    const bool record = subject == SendingSubject::Record;
    const bool school = subject == SendingSubject::SchoolRecord;
    QList<int> at;
    // at[k] is the position in `rows` of the k-th name of SendingFactColumns, so `rows` must hold
    // every one of them.
    for (const QString &name : SendingFactColumns(subject))
        at << rows.columnIndex(name);
    const auto day = [&rows](int row, int column) {
        return rows.isNull(row, column) ? QDate() : setDay(rows.date(row, column));
    };
    const QDate start = RulesStart(subject);
    const int injuryColumn = rows.columnIndex(QStringLiteral("DATUMURAZ"));
    SendingsOfRows sendings;
    sendings.subject = subject;
    // The logs of every injury of the subject come in one statement and are looked up by ID, not
    // read row by row.
    sendings.logs = ReadSendingLogs(company, subject);
    // Both lists get one slot per fetched row. A row skipped below keeps no facts and the ID 0,
    // and pendingOf and planOf then treat it as an injury without recipients.
    sendings.facts.resize(rows.rowCount());
    sendings.ids.resize(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QDate injury = day(row, injuryColumn);
        // Rows without a valid injury date, or from before the rules started, are skipped here
        // even when the caller's query has already filtered them.
        if (!injury.isValid() || injury < start)
            continue;
        const auto number = [&](int k) { return rows.integer(row, at[k]); };
        sendings.ids[row] = number(0);
        sendings.facts[row] =
            school ? SchoolSendingFacts(schoolValues(rows, row, at), firm)
            : record ? recordFacts(injury, day(row, at[2]), number(3), number(4) != 0, number(5) != 0, firm)
                     : bookFacts(injury, day(row, at[2]), rows.isNull(row, at[3]) ? 0 : number(3),
                                 std::max(number(4), number(5)), std::max(number(6), number(7)), number(8) != 0, firm);
    }
    return sendings;
}

PendingSendings SendingsOfRows::pendingOf(int row, const QDate &today) const
{
    const std::optional<SendingFacts> &of = facts.at(row);
    // An injury with no log rows gets an empty list from QHash::value, so every recipient that
    // applies is pending. A skipped row gives an empty PendingSendings, and adding that changes
    // nothing.
    return of ? PendingOf(subject, *of, logs.value(ids.at(row)), today) : PendingSendings();
}

QList<RecipientState> SendingsOfRows::planOf(int row) const
{
    const std::optional<SendingFacts> &of = facts.at(row);
    return of ? SendingPlan(subject, *of, logs.value(ids.at(row))) : QList<RecipientState>();
}

PendingSendings ReadPendingSendings(Connection &company, const TFirm &firm, const QDate &today)
{
    PendingSendings pending;
    QList<SendingSubject> subjects{SendingSubject::BookEntry, SendingSubject::Record};
    // Pupils' injuries count where the company keeps them.
    if (firm.schoolInjuries)
        subjects << SendingSubject::SchoolRecord;
    // Each subject fetches only its fact columns and only injuries from its own rules start: the
    // school decree's day for pupils, Nv322StartDate for the rest.
    for (SendingSubject subject : subjects) {
        // Only the columns the facts are made of, of the injuries under the rules.
        const ListRows rows = ListRows::fetch(
            company, SqlFormat("SELECT %s FROM %s WHERE DATUMURAZ >= '%s';",
                               {SqlValue::names(SendingFactColumns(subject)),
                                SqlValue::name(SendingSubjectTable(subject)), SqlValue::date(RulesStart(subject))}));
        const SendingsOfRows sendings = ReadSendingsOfRows(company, firm, subject, rows);
        for (int row = 0; row < rows.rowCount(); ++row)
            pending.add(sendings.pendingOf(row, today));
    }
    return pending;
}

SendingSheet::SendingSheet(Connection &company, Connection &common, const TFirm &firm, SendingSubject subject, int id)
    : m_company(company), m_common(common), m_firm(firm), m_subject(subject), m_id(id)
{
    // Only a registered record carries a signature day. For school records and book entries
    // m_signed stays empty, and retainUntil gives an invalid date.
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
    // The plan is built last, once m_facts is complete, because SendingPlan reads the facts.
    readLog();
}

void SendingSheet::readLog()
{
    // Each call replaces the whole plan with one built from the log as stored.
    m_plan = SendingPlan(m_subject, m_facts, ReadSendingLog(m_company, m_subject, m_id));
}

void SendingSheet::markSent(int recipient, const QDate &day, const QString &reference)
{
    // An unknown number is refused before anything is written.
    const std::optional<Recipient> who = RecipientById(recipient);
    if (!who)
        throw TrelvoError(QStringLiteral("Neznámý příjemce %1.").arg(recipient));
    // A reference is kept only for portal recipients; one typed for any other recipient is
    // dropped.
    SentItem item{0, recipient, day, who->portal ? reference : QString(), QString()};
    // What went to the portal is kept, so that later changes can be shown.
    if (who->portal && m_subject == SendingSubject::Record) {
        // The date is checked before the snapshot is built, so a refused day reads nothing from
        // either connection.
        CheckSentDate(day, m_facts.injuryDate);
        item.content = ContentSnapshot(RecordPortalView(m_company, m_common, m_firm, m_id).lines);
    }
    // If LogSending throws, readLog is not reached and the plan stays as it was.
    LogSending(m_company, m_subject, m_id, item, m_facts.injuryDate);
    readLog();
}

void SendingSheet::undoLast(int recipient)
{
    // Only the recipient's latest row is removed, so a second call takes back the mark before it.
    // When the recipient is not in the plan or has nothing sent, nothing is removed, but the log
    // is still read again.
    for (const RecipientState &state : m_plan)
        if (state.recipient.id == recipient && state.lastSent)
            RemoveSending(m_company, state.lastSent->logId);
    readLog();
}

void SendingSheet::setSigned(const std::optional<QDate> &day)
{
    // The call does nothing for book entries and school records.
    if (m_subject != SendingSubject::Record)
        return;
    CheckDayNotBeforeInjury(m_facts.injuryDate, day, QStringLiteral("Záznam podepsán dne"));
    m_company.change([&] {
        // The existence check runs inside the change. A record deleted since the sheet was made
        // therefore raises the Czech error instead of an update that touches no row.
        const ResultSet row = m_company.select(SqlFormat("SELECT ID FROM URAZREGISTROVANY WHERE ID=%d;",
                                                         {SqlValue::integer(m_id)}));
        if (row.isEmpty())
            throw TrelvoError(QStringLiteral("Registrovaný záznam o úrazu již v databázi není; byl zřejmě mezitím smazán."));
        m_company.execute(SqlFormat("UPDATE URAZREGISTROVANY SET PODEPSANO='%s' WHERE ID=%d;",
                                    {SqlValue::optionalDate(day), SqlValue::integer(m_id)}));
    });
    // m_signed changes only after the change returns without throwing, so a refused day or a
    // missing record leaves the sheet's value as it was.
    m_signed = day;
}
