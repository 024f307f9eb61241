#include "InjuryRegistration.h"

#include "Connection.h"
#include "Error.h"
#include "SendingLog.h"
#include "SqlLiteral.h"

#include <QStringList>

namespace {

// Takes the book entry's registration back; callers may narrow the condition.
SqlFragment resetBookEntry(int bookId)
{
    return SqlFormat("UPDATE URAZEVIDOVANY SET IDREG=0, REGISTDNE='01.01.0001', REGISTROVANY=0 WHERE ID=%d",
                     {SqlValue::integer(bookId)});
}

bool RecordExists(Connection &connection, int recordId)
{
    return recordId > 0
           && !connection.select(SqlFormat("SELECT ID FROM URAZREGISTROVANY WHERE ID=%d;",
                                           {SqlValue::integer(recordId)}))
                   .isEmpty();
}

} // namespace

bool IsRegisteredEntry(int registeredFlag, int recordId)
{
    return registeredFlag == 1 || recordId > 0;
}

std::optional<BookRegistration> ReadBookRegistration(Connection &connection, int bookId)
{
    const ResultSet entry = connection.select(
        SqlFormat("SELECT ID, REGISTROVANY, IDREG, EVIDENCNICISLO, PRIJMENI, JMENO "
                  "FROM URAZEVIDOVANY WHERE ID=%d;",
                  {SqlValue::integer(bookId)}));
    if (entry.isEmpty())
        return std::nullopt;
    BookRegistration registration;
    registration.bookId = bookId;
    registration.recordId = entry.integer(0, QStringLiteral("IDREG"));
    registration.registered = IsRegisteredEntry(entry.integer(0, QStringLiteral("REGISTROVANY")), registration.recordId);
    registration.recordExists = RecordExists(connection, registration.recordId);
    QStringList words;
    for (const char *column : {"EVIDENCNICISLO", "PRIJMENI", "JMENO"})
        words << UnescapeSqlText(entry.text(0, QLatin1String(column)));
    registration.description = words.join(QLatin1Char(' '));
    return registration;
}

void DeleteBookEntry(Connection &connection, int bookId)
{
    connection.change([&] {
        const std::optional<BookRegistration> entry = ReadBookRegistration(connection, bookId);
        if (!entry)
            return;  // already gone: nothing left to delete
        if (entry->registered)
            throw TrelvoError(QStringLiteral("Záznam o úrazu %1 byl mezitím registrován; nejprve odstraňte registraci.")
                                  .arg(entry->description));
        connection.execute(SqlFormat("DELETE FROM URAZEVIDOVANY WHERE ID=%d;", {SqlValue::integer(bookId)}));
        DeleteSendingLog(connection, SendingSubject::BookEntry, bookId);
    });
}

void DeleteRegistration(Connection &connection, int recordId)
{
    connection.change([&] {
        const ResultSet record = connection.select(SqlFormat(
            "SELECT IDBOOK FROM URAZREGISTROVANY WHERE ID=%d;", {SqlValue::integer(recordId)}));
        if (record.isEmpty())
            return;  // already gone
        const int bookId = record.integer(0, QStringLiteral("IDBOOK"));
        // Another entry that happens to carry the same IDBOOK but points to a
        // different record keeps its registration.
        connection.execute(resetBookEntry(bookId) + SqlFormat(" AND IDREG=%d;", {SqlValue::integer(recordId)}));
        connection.execute(
            SqlFormat("DELETE FROM URAZREGISTROVANY WHERE ID=%d;", {SqlValue::integer(recordId)}));
        DeleteSendingLog(connection, SendingSubject::Record, recordId);
    });
}

void ResetMissingRegistration(Connection &connection, int bookId)
{
    connection.change([&] {
        const std::optional<BookRegistration> entry = ReadBookRegistration(connection, bookId);
        if (!entry)
            return;
        if (entry->recordExists)
            throw TrelvoError(QStringLiteral("Registrovaný záznam o úrazu %1 v databázi je; registraci odstraňte "
                                             "na stránce „Registrované úrazy“.")
                                  .arg(entry->description));
        connection.execute(resetBookEntry(bookId) + ";");
    });
}
