#pragma once

// Who got the report or the record of one injury, and what is still to go:
// the facts the rules need read from the record (or the book entry) and the
// company, joined with the sending log. The window "Odeslání" only shows a
// sheet and passes the user's marks to it; everything is testable without it.

#include "Firm.h"
#include "Record.h"
#include "SendingRules.h"

#include <QDate>
#include <QHash>
#include <QList>

#include <optional>

class Connection;
class ListRows;

// The facts of a registered record (its category, the day the employer
// learned, a suspected crime) with the company's settings.
SendingFacts RecordSendingFacts(const RecordValues &record, const TFirm &firm);
// The facts of a book entry (its category from the kind and the days).
SendingFacts BookEntrySendingFacts(const RecordValues &entry, const TFirm &firm);

// The columns of `subject`'s table that its sending facts are made of.
QStringList SendingFactColumns(SendingSubject subject);
// What the sending rules need of the injuries among a list's rows: the facts
// by fetched row (nothing for an injury from before the rules that give it
// recipients) and the logs by injury ID.
struct SendingsOfRows
{
    SendingSubject subject = SendingSubject::Record;
    QList<std::optional<SendingFacts>> facts;  // by fetched row
    QList<int> ids;                            // by fetched row
    QHash<int, QList<SentItem>> logs;          // by injury ID

    // What is still to go for the injury of `row`, counted without writing out its plan.
    PendingSendings pendingOf(int row, const QDate &today) const;
    // The whole plan of the injury of `row` (empty for one without recipients).
    QList<RecipientState> planOf(int row) const;
};
// The facts of the injuries among `rows` (holding at least SendingFactColumns)
// with the log read in one statement: a list passes its own rows. Throws
// TrelvoError.
SendingsOfRows ReadSendingsOfRows(Connection &company, const TFirm &firm, SendingSubject subject, const ListRows &rows);
// What is still to go over every report and record of the company from
// 2026, and over its pupils' injuries when it keeps them: for each, the
// facts in one statement and the log in another. Throws TrelvoError.
PendingSendings ReadPendingSendings(Connection &company, const TFirm &firm, const QDate &today);

class SendingSheet
{
public:
    // Reads the injury (a registered record or a book entry) and its log.
    // Throws TrelvoError when it is gone.
    SendingSheet(Connection &company, Connection &common, const TFirm &firm, SendingSubject subject, int id);

    SendingSubject subject() const { return m_subject; }
    const SendingFacts &facts() const { return m_facts; }
    // "Jan Dvořák, úraz dne 2.3.2026"
    QString subtitle() const { return m_subtitle; }
    const QList<RecipientState> &plan() const { return m_plan; }
    // The record's signature day and the day it is kept until (records only).
    std::optional<QDate> signedOn() const { return m_signed; }
    QDate retainUntil() const { return m_signed ? RetainUntil(*m_signed) : QDate(); }

    // Records that the recipient got it on `day`; a portal recipient keeps
    // the reference and the content as sent. Refused (Czech, nothing stored)
    // for a day before the injury. Reads the log again.
    void markSent(int recipient, const QDate &day, const QString &reference);
    // Takes back the recipient's last mark. Reads the log again.
    void undoLast(int recipient);
    // Stores the day the record was signed (nothing: not signed yet).
    void setSigned(const std::optional<QDate> &day);

private:
    void readLog();

    Connection &m_company;
    Connection &m_common;
    TFirm m_firm;  // a copy: a sheet may outlive the settings it was given
    SendingSubject m_subject;
    int m_id;
    SendingFacts m_facts;
    QString m_subtitle;
    QList<RecipientState> m_plan;
    std::optional<QDate> m_signed;
};
