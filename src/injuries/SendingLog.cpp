/*
 * Reads and writes the ODESLANI rows that record each sending. Rows are keyed by the subject's
 * table name (ZAZNAM) and the injury's ID (IDZAZNAMU), as given by SendingSubjectTable.
 * ReadSendingLog fetches one injury's full rows for its window. ReadSendingLogs fetches every
 * injury of a subject, with fewer columns, for lists. LogSending and RemoveSending each commit
 * their own change, while DeleteSendingLog runs inside the caller's transaction.
 */
#include "SendingLog.h"

#include "Connection.h"
#include "ListRows.h"
#include "SqlLiteral.h"

namespace {

SentItem itemOf(const ResultSet &rows, int row)
{
    SentItem item;
    item.logId = rows.integer(row, QStringLiteral("ID"));
    item.recipient = rows.integer(row, QStringLiteral("PRIJEMCE"));
    item.sent = rows.date(row, QStringLiteral("ODESLANO"));
    // Only the reference passes through UnescapeSqlText; the content is taken as read.
    item.reference = UnescapeSqlText(rows.text(row, QStringLiteral("ODKAZ")));
    item.content = rows.text(row, QStringLiteral("OBSAH"));
    return item;
}

} // namespace

QList<SentItem> ReadSendingLog(Connection &connection, SendingSubject subject, int subjectId)
{
    // Rows sent on the same day come out in ID order, so the oldest-first order is stable.
    const ResultSet rows = connection.select(
        SqlFormat("SELECT ID, PRIJEMCE, ODESLANO, ODKAZ, OBSAH FROM ODESLANI "
                                 "WHERE ZAZNAM = '%s' AND IDZAZNAMU = %d ORDER BY ODESLANO, ID;",
                  {SqlValue::text(SendingSubjectTable(subject)), SqlValue::integer(subjectId)}));
    QList<SentItem> log;
    for (int row = 0; row < rows.rowCount(); ++row)
        log << itemOf(rows, row);
    return log;
}

QHash<int, QList<SentItem>> ReadSendingLogs(Connection &connection, SendingSubject subject)
{
    // The reference and the content as sent are only needed for one
    // injury's window, never for a list; the rows are kept typed, as a list
    // keeps its own, in no order (a plan finds each recipient's latest row).
    const ListRows rows = ListRows::fetch(
        connection, SqlFormat("SELECT ID, IDZAZNAMU, PRIJEMCE, ODESLANO "
                                             "FROM ODESLANI WHERE ZAZNAM = '%s';",
                              {SqlValue::text(SendingSubjectTable(subject))}));
    const int id = rows.columnIndex(QStringLiteral("ID")), subjectId = rows.columnIndex(QStringLiteral("IDZAZNAMU")),
              recipient = rows.columnIndex(QStringLiteral("PRIJEMCE")), sent = rows.columnIndex(QStringLiteral("ODESLANO"));
    QHash<int, QList<SentItem>> logs;
    // Injuries with no sending get no key in the hash at all, and callers must treat a missing key
    // as an empty log. Column indexes are looked up once, outside the loop.
    for (int row = 0; row < rows.rowCount(); ++row)
        logs[rows.integer(row, subjectId)] << SentItem{rows.integer(row, id), rows.integer(row, recipient),
                                                       rows.date(row, sent), QString(), QString()};
    return logs;
}

int LogSending(Connection &connection, SendingSubject subject, int subjectId, const SentItem &item,
               const QDate &injuryDate)
{
    // The date is checked before the change starts, so a refused date leaves the table untouched
    // and no ID is taken.
    CheckSentDate(item.sent, injuryDate);
    int id = 0;
    connection.change([&] {
        const QString table = QStringLiteral("ODESLANI");
        // The ID is taken inside the change, together with the insert that uses it.
        id = connection.nextId(table);
        connection.execute(
            SqlFormat("INSERT INTO ODESLANI (ID, ZAZNAM, IDZAZNAMU, PRIJEMCE, ODESLANO, ODKAZ, OBSAH) "
                      "VALUES (%d, '%s', %d, %d, '%s', '%s', %s);",
                      {SqlValue::integer(id), SqlValue::text(SendingSubjectTable(subject)), SqlValue::integer(subjectId),
                       SqlValue::integer(item.recipient), SqlValue::date(item.sent),
                       SqlValue::text(item.reference).into(table, QStringLiteral("ODKAZ")),
                       SqlValue::memo(QStringLiteral("Obsah"), item.content).into(table, QStringLiteral("OBSAH"))}),
            {{QStringLiteral("Obsah"), item.content}});
    });
    return id;
}

void RemoveSending(Connection &connection, int logId)
{
    connection.change([&] {
        connection.execute(SqlFormat("DELETE FROM ODESLANI WHERE ID = %d;", {SqlValue::integer(logId)}));
    });
}

void DeleteSendingLog(Connection &connection, SendingSubject subject, int subjectId)
{
    // Unlike the two functions above, there is no connection.change() here; committing is up to
    // the caller.
    connection.execute(SqlFormat("DELETE FROM ODESLANI WHERE ZAZNAM = '%s' AND IDZAZNAMU = %d;",
                                 {SqlValue::text(SendingSubjectTable(subject)), SqlValue::integer(subjectId)}));
}
