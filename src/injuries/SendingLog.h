#pragma once

// The sending log (table ODESLANI): which report or record of an injury went
// to which recipient on which day, with the portal's reference and, for the
// portal, the content as sent. The recipients and their rules are in
// SendingRules.h.

#include "SendingRules.h"

#include <QHash>
#include <QList>

class Connection;

// The log of one injury, oldest first. Throws TrelvoError.
QList<SentItem> ReadSendingLog(Connection &connection, SendingSubject subject, int subjectId);
// The logs of every injury of `subject` by its ID, in one statement and in no
// particular order, without the reference and the content as sent (for lists).
QHash<int, QList<SentItem>> ReadSendingLogs(Connection &connection, SendingSubject subject);

// Records that `item.recipient` got the report or record of the injury on
// `item.sent` and commits. The day must not precede `injuryDate` (refused in
// Czech, nothing stored). Gives the new row's ID.
int LogSending(Connection &connection, SendingSubject subject, int subjectId, const SentItem &item,
               const QDate &injuryDate);
// Takes a row back (recorded by mistake) and commits.
void RemoveSending(Connection &connection, int logId);
// Deletes the log of an injury; runs inside the caller's transaction (with
// the deletion of the injury itself), does not commit.
void DeleteSendingLog(Connection &connection, SendingSubject subject, int subjectId);
