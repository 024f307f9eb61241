#pragma once

// Who gets the report and the record of an injury, and by when: the rules of
// nařízení vlády č. 322/2025 Sb. for an employer's injury from 2026, in one
// table of recipients. The labour inspection gets the report at once of a
// fatal or serious injury (§ 5 (1)); the union and the safety representative
// get a report of every work injury where they act (§ 5 (2)), the police of
// a fatal one or a suspected crime, the health insurer of a fatal one. Each recipient says what it gets (the report at once
// of § 5, the record of §§ 6 to 8, an update of § 9), when it applies, and
// the time limit. A pupil's injury follows the school decree (vyhláška
// č. 64/2005 Sb.) in the same table: the reports of its § 3, the copy of the
// record of § 2 (3), the sendings of § 4 and the update of § 4 (4). What was
// actually handed over is the sending log (SendingLog.h); joined with it, the
// table gives every recipient's state.
//
// Recipients' numbers are stored in the log: a number is never reused.

#include "InjuryCategory.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// What the log rows of a recipient hang on: the book entry (the report at
// once can precede the record), the registered record, or a pupil's injury.
enum class SendingSubject { BookEntry, Record, SchoolRecord };
// The table name kept in ODESLANI.ZAZNAM.
QString SendingSubjectTable(SendingSubject subject);

// The facts of an injury the rules look at.
struct SendingFacts
{
    QDate injuryDate;
    QDate learnedDate;            // the employer learned of the injury; unset: the date of injury
    InjuryCategory category = InjuryCategory::D;
    bool crimeSuspected = false;  // the facts suggest a crime (the police get the report and the record)
    bool unionActs = false;       // a trade union acts at the employer (company setting)
    bool safetyRepActs = false;   // a safety representative acts at the employer (company setting)
    QString liabilityInsurer;     // the employer's (the school's) liability insurer (company setting), for the caption

    // A pupil's injury.
    bool minor = false;               // under 18 on the day of the injury
    bool absenceTwoDays = false;      // absent from teaching on at least 2 consecutive teaching days (§ 2 (1) a)
    bool compensationLikely = false;  // a claim for compensation is probable (§ 2 (1) c)
    bool practicalTraining = false;   // at practical training (the labour inspection gets the report)
    bool schoolInsured = false;       // the school is insured for its liability to pupils (company setting)
    QString founder;                  // the school's founder (company setting), for the caption
    bool diedAfterRecord = false;     // the pupil died after the record was made (§ 2 (4) b)
    QDate updateDate;                 // the record was updated (§ 2 (4)); invalid: not updated

    bool fatal() const { return category == InjuryCategory::A; }
    // A pupil's injury needs a record (§ 2 (1) a, b or c).
    bool recordNeeded() const { return absenceTwoDays || fatal() || compensationLikely; }
};

enum class Deadline {
    AtOnce,           // "bez zbytečného odkladu", and flagged until done (§ 5 (1))
    WithoutDelay,     // "bez zbytečného odkladu", no date (§ 5 (2) to (4), § 6 (3), § 8, § 9)
    WorkingDays15,    // 15 working days from the day the employer learned (§ 6 (1), § 7)
    FifthOfNextMonth, // the 5th of the month after the injury's month, or the next working day (school § 4 (1))
    AfterSchoolReport, // 5 working days after the report to the police, or after the update on a death (school § 4 (2))
    FifthAfterUpdate, // the 5th of the month after the update, or the next working day (school § 4 (4))
};

struct Recipient
{
    int id = 0;                // ODESLANI.PRIJEMCE
    SendingSubject subject = SendingSubject::Record;
    QString caption;           // "Oblastní inspektorát práce (portál SÚIP)"
    QString basis;             // "§ 6 odst. 1"
    Deadline deadline = Deadline::WithoutDelay;
    bool portal = false;       // sent through the portal: a reference, and the content kept as sent
    bool update = false;       // an update of a sent record (§ 9); may be sent again and again
    bool (*applies)(const SendingFacts &) = nullptr;
};

// Every recipient of `subject`, in the order a window lists them.
const QList<Recipient> &Recipients(SendingSubject subject);
// The recipient with that number; nothing for an unknown one.
std::optional<Recipient> RecipientById(int id);

// The caption as the window shows it for these facts: a fatal injury's copy
// goes to the family, the liability insurer is named when known.
QString RecipientCaption(const Recipient &recipient, const SendingFacts &facts);

// The recipients' numbers the rules use elsewhere.
inline constexpr int ReportToInspectorate = 1;
inline constexpr int RecordToInspectorate = 10;
inline constexpr int RecordUpdateToInspectorate = 17;
inline constexpr int SchoolReportToPolice = 21;

// One row of the sending log.
struct SentItem
{
    int logId = 0;
    int recipient = 0;
    QDate sent;
    QString reference;    // what the portal gave
    QString content;      // the content as sent through the portal (for updates)
};

// A recipient's state for one injury.
struct RecipientState
{
    Recipient recipient;
    QString caption;                   // RecipientCaption
    std::optional<QDate> due;          // nothing: "bez zbytečného odkladu"
    std::optional<SentItem> lastSent;  // the latest log row, if any

    bool done() const { return lastSent.has_value(); }
    // Not sent and its day has passed (a report at once is overdue from the
    // day after the employer learned of the injury).
    bool overdue(const QDate &today) const;
    // "do 12.2.2026", "ihned", "bez zbytečného odkladu".
    QString dueText() const;
    // "caption: do 12.2.2026", with " (po lhůtě)" when overdue on `today`.
    QString line(const QDate &today) const;
};

// The day `recipient` is due for these facts and the log of the injury (a
// fatal pupil's record counts from the report to the police); nothing for a
// recipient without a date, or whose day is not known yet.
std::optional<QDate> RecipientDue(const Recipient &recipient, const SendingFacts &facts,
                                  const QList<SentItem> &log = {});

// The recipients of `subject` that apply to the facts, each with its state
// from `log` (the rows of this injury, any order). An update is listed only
// once the record has gone to the portal.
QList<RecipientState> SendingPlan(SendingSubject subject, const SendingFacts &facts, const QList<SentItem> &log);

// What is still to go: the number of recipients not yet done (updates not
// counted), of them overdue on `today`, the nearest day among those with a
// day, and whether one of them is due at once; `planned` counts every
// recipient of the plan, done or not.
struct PendingSendings
{
    int planned = 0;
    int pending = 0;
    int overdue = 0;
    QDate nearest;
    bool atOnce = false;

    void add(const PendingSendings &other);
};
// What is still to go of the plan of these facts and log, counted without
// writing the plan out (for lists and counts over every injury).
PendingSendings PendingOf(SendingSubject subject, const SendingFacts &facts, const QList<SentItem> &log,
                          const QDate &today);

// A list's cell for one injury: "2, po lhůtě", "3, nejbližší do 23.3.2026",
// "1, ihned", "1, bez zbytečného odkladu"; "vše odesláno" when every
// recipient is done; empty without recipients.
QString PendingSummary(const PendingSendings &pending);
// One line per recipient still to go, "caption: ihned / do 23.3.2026 (po
// lhůtě)", for the cell's tooltip.
QString PendingDetails(const QList<RecipientState> &plan, const QDate &today);

// The status-bar sentence for what is still to be sent: "K odeslání: 3 (1 po
// lhůtě, nejbližší lhůta 12.2.2026)"; empty when nothing is.
QString PendingSendingsMessage(const PendingSendings &pending, const QDate &today);

// Refuses a day of sending before the injury, naming both dates.
void CheckSentDate(const QDate &sent, const QDate &injuryDate);

// The signed record is kept 10 years (§ 6 (2)): the day until which.
QDate RetainUntil(const QDate &signedOn);
