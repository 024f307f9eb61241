#pragma once

// What the employer types into the portal of the labour inspection office
// (SÚIP): the content of the injury record (annex 3 of nařízení vlády
// č. 322/2025 Sb.) and of the report at once (annex 2), line by line in the
// annex's order and words, each with the value the program knows. The
// portal takes no file, so the user copies value after value; lines the
// annex requires that are still empty are marked, so nothing is forgotten.
//
// The content as it was sent is kept in the sending log (ContentSnapshot);
// ContentChanges then tells which lines changed since, old and new, for the
// update of § 9.

#include "Record.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Connection;
struct TFirm;

struct ContentLine
{
    QString section;   // "I" to "XV"
    QString letter;    // "a" to "i"; empty for a section without letters
    QString heading;   // the section's wording (repeated on each of its lines)
    QString caption;   // the letter's wording; empty for a section without letters
    QString value;     // plain text as the portal takes it
    bool required = false;

    // "III d)", "IV".
    QString label() const;
    bool missing() const { return required && value.trimmed().isEmpty(); }
};

// Codes of annex 1 by the names the records store (kinds of injury and parts
// of the body), read from the common database in two statements.
struct InjuryCodes
{
    QHash<QString, QString> kinds;  // ZRANENI: name → "011"
    QHash<QString, QString> parts;  // CASTITELA: name → "53"
};
InjuryCodes ReadInjuryCodes(Connection &common);

// The five relations of the employee of annex 3 III f), item k stored as k + 1.
const QStringList &EmploymentRelations2026();

// Who acts at the employer, from the company's settings: XV b) and c) are
// required only where they act.
struct EmployerRepresentatives
{
    bool safetyRepActs = false;
    bool unionActs = false;
};

// The lines of annex 3 for a registered record (RegisteredRecordTable values).
QList<ContentLine> RecordContent(const RecordValues &record, const InjuryCodes &codes,
                                 const EmployerRepresentatives &representatives);

// The lines of annex 2 for the report at once, from the book entry
// (BookEntryTable values), the employee's card (nothing when the entry has no
// employee) and the company.
QList<ContentLine> ReportContent(const RecordValues &entry, const std::optional<RecordValues> &employee,
                                 const TFirm &firm, const InjuryCodes &codes);

// "III d) státní občanství" for each line missing, in order.
QStringList MissingLines(const QList<ContentLine> &lines);
// All lines as plain text, one per line ("III d) státní občanství: česká"),
// section headings included: "Kopírovat vše".
QString ContentAsText(const QList<ContentLine> &lines);

// The content as kept in the sending log, and back.
QString ContentSnapshot(const QList<ContentLine> &lines);

struct ContentChange
{
    QString label;    // "VII d)"
    QString caption;  // "druh zranění"
    QString before;
    QString after;
};
// The lines whose value differs from `snapshot`, in order.
QList<ContentChange> ContentChanges(const QString &snapshot, const QList<ContentLine> &lines);

// "Jan Dvořák, úraz dne 2.3.2026": who and when, from a book entry or a record.
QString InjurySubtitle(const RecordValues &values);

// What the portal window and its printout show for one injury.
struct PortalView
{
    QString title;                  // "Podklad pro portál SÚIP – záznam o pracovním úrazu"
    QString subtitle;               // the injured person and the date of injury
    QList<ContentLine> lines;
    std::optional<QDate> sentOn;    // the record went to the portal (or its last update did) that day
    QList<ContentChange> changes;   // since then
};
// "Změněno od odeslání (2.3.2026):" and one line per change, "VII d) druh
// zranění: old → new" ("(prázdné)" for an empty value).
QString ChangesSinceSentText(const PortalView &view);
// What the registered page says of a record of 2026 in place of the reports
// of changes: not sent yet, sent and unchanged, or what changed since.
QString RecordUpdateText(const PortalView &view);

// The record `recordId` as annex 3 asks for it, with its changes since it was
// last sent to the portal. Throws TrelvoError when the record is gone.
PortalView RecordPortalView(Connection &company, Connection &common, const TFirm &firm, int recordId);
// The report at once of book entry `bookId` as annex 2 asks for it. Throws
// TrelvoError when the entry is gone.
PortalView ReportPortalView(Connection &company, Connection &common, const TFirm &firm, int bookId);
