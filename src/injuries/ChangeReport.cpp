/*
 * Builds, reads, writes and deletes URAZZMENY rows, each tied to one URAZREGISTROVANY row.
 * ChangeReportFromRecord copies a registered row into fresh RecordValues. The form edits them, and
 * SaveChangeReport writes them through ChangeReportTable: it updates by ID, or it first checks
 * that the registered row still exists and then inserts under a newly drawn ID. Every write runs
 * inside a single connection.change call, with the work passed in as a lambda.
 */
#include "ChangeReport.h"

#include "Connection.h"
#include "Error.h"
#include "InjuryRules.h"
#include "SqlLiteral.h"

namespace {

const char *RegisteredTable = "URAZREGISTROVANY";

// Shared by ChangeReportFromRecord and the insert branch of SaveChangeReport, so both cases of a
// vanished registered record show the same sentence.
QString registeredGone(int registeredId)
{
    return QStringLiteral("Registrovaný záznam o úrazu (ID %1) již v databázi není; byl zřejmě mezitím smazán. "
                          "Hlášení změn k němu nelze vytvořit.")
        .arg(registeredId);
}

} // namespace

const RecordTable &ChangeReportTable()
{
    using K = ColumnKind;
    // A function-local static, built on the first call and then returned by reference to every
    // caller.
    static const RecordTable table{
        QStringLiteral("URAZZMENY"),
        {
            // The link to the registered record is set once, by the insert.
            {"ID", K::Integer, {}, ColumnWrite::OnInsert}, {"IDREG", K::Integer, {}, ColumnWrite::OnInsert},
            {"EVIDCISLO"}, {"ZAMEST"}, {"ICO"},
            {"ZADRULICE"}, {"ZADROBEC"}, {"ZADRPSC"},
            {"JMENO"}, {"PRIJMENI"}, {"TITULPRED"}, {"TITULZA"},
            {"NAROZEN", K::OptionalDate}, {"DATUMURAZ", K::Date}, {"MISTOURAZU"},
            {"HOSPITALIZACE", K::Integer},
            {"PNOD", K::OptionalDate}, {"PNDO", K::OptionalDate}, {"DATUMUMRTI", K::OptionalDate},
            {"JINEZMENY", K::Memo, "JineZmeny"},
            {"DATUMZAPISU", K::Date}, {"ZAMJMENO"}, {"ZAMFUNKCE"},
        },
    };
    return table;
}

RecordValues ChangeReportFromRecord(Connection &connection, int registeredId, const QDate &today)
{
    const std::optional<ResultSet> found = connection.readRow(QLatin1String(RegisteredTable), registeredId);
    if (!found)
        throw TrelvoError(registeredGone(registeredId));
    const ResultSet &record = *found;

    RecordValues values;
    // ID 0 marks a report that is not stored yet; SaveChangeReport overwrites it with the given or
    // newly drawn ID.
    values.setInteger(QStringLiteral("ID"), 0);
    values.setInteger(QStringLiteral("IDREG"), record.integer(0, QStringLiteral("ID")));
    // PersonalNumberValue is copied with the columns, so the form can show it, although the table
    // writer ignores it; each text is unescaped as it is read.
    for (const char *column : {"EVIDCISLO", "ZAMEST", "ICO", "ZADRULICE", "ZADROBEC", "ZADRPSC", "JMENO", "PRIJMENI",
                               "MISTOURAZU", "ZAMJMENO", "ZAMFUNKCE", PersonalNumberValue}) {
        const QString name = QLatin1String(column);
        values.setText(name, UnescapeSqlText(record.text(0, name)));
    }
    // Titles start empty instead of being copied from the record.
    values.setText(QStringLiteral("TITULPRED"), QString());
    values.setText(QStringLiteral("TITULZA"), QString());
    values.setDate(QStringLiteral("DATUMURAZ"), record.date(0, QStringLiteral("DATUMURAZ")));
    // NULL and the no-date value both mean "no date".
    for (const char *column : {"NAROZEN", "PNOD", "PNDO", "DATUMUMRTI"}) {
        const QString name = QLatin1String(column);
        // For example, a NULL column gives an invalid QDate, and so does the no-date value
        // "01.01.0001"; both become nullopt.
        const QDate date = record.date(0, name);
        values.setOptionalDate(name, date.isValid() && !IsNoDate(date) ? std::optional(date) : std::nullopt);
    }
    values.setInteger(QStringLiteral("HOSPITALIZACE"), 0);
    values.setText(QStringLiteral("JINEZMENY"), QString());
    values.setDate(QStringLiteral("DATUMZAPISU"), today);
    return values;
}

std::optional<QString> RegisteredPersonalNumber(Connection &connection, int registeredId)
{
    // An empty result, not an exception, means the record is gone, so the caller can show an empty
    // personal number.
    const ResultSet result = connection.select(
        SqlFormat("SELECT OSOBNICISLO FROM URAZREGISTROVANY WHERE ID=%d;", {SqlValue::integer(registeredId)}));
    if (result.isEmpty())
        return std::nullopt;
    return UnescapeSqlText(result.text(0, QLatin1String(PersonalNumberValue)));
}

int SaveChangeReport(Connection &connection, RecordValues values, std::optional<int> id)
{
    // Checked before connection.change, so a reversed incapacity period never reaches the
    // database.
    CheckIncapacityPeriod(values.optionalDate(QStringLiteral("PNOD")), values.optionalDate(QStringLiteral("PNDO")));
    int stored = 0;
    connection.change([&] {
        if (id) {
            stored = *id;
            // The ID in `values` is forced to match `id`; IDREG is OnInsert, so the update leaves
            // the stored link as it is.
            values.setInteger(QStringLiteral("ID"), stored);
            UpdateRecord(connection, ChangeReportTable(), values, stored);
        } else {
            // A report of a record that is gone would never be listed.
            const int registeredId = values.integer(QStringLiteral("IDREG"));
            // The existence check runs inside the same change as the insert.
            const ResultSet record = connection.select(SqlFormat(
                "SELECT ID FROM URAZREGISTROVANY WHERE ID=%d;", {SqlValue::integer(registeredId)}));
            if (record.isEmpty())
                throw TrelvoError(registeredGone(registeredId));
            // The ID is drawn only after the check passes, so a refused insert draws none.
            stored = connection.nextId(QStringLiteral("URAZZMENY"));
            values.setInteger(QStringLiteral("ID"), stored);
            InsertRecord(connection, ChangeReportTable(), values);
        }
    });
    // `stored` was set by the lambda through its reference capture.
    return stored;
}

std::optional<RecordValues> ReadChangeReport(Connection &connection, int id)
{
    return ReadRecord(connection, ChangeReportTable(), id);
}

void DeleteChangeReport(Connection &connection, int id)
{
    connection.change([&] {
        // Removes only the report; the registered record is left untouched.
        connection.execute(SqlFormat("DELETE FROM URAZZMENY WHERE ID=%d;", {SqlValue::integer(id)}));
    });
}
