/*
 * Brings a database to the newest schema version by running numbered SQL scripts compiled in as Qt
 * resources. UpgradeSchema first checks that the database holds the tables of its kind. It then
 * compares the version read from the version table with the highest script number found, and runs
 * each missing step through runStep. runStep parses the script into phases and executes each phase
 * inside connection.change, writing the version row together with the last phase. Callers can hook
 * in before the first step and after each step, and the connection is reopened after steps have
 * run.
 */
#include "SchemaUpgrade.h"

#include "Connection.h"
#include "Error.h"
#include "SqlLiteral.h"
#include "SqlScript.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

// The steps live in a static library: its resource must be registered by hand,
// outside any namespace.
static void initSchemaResource()
{
    Q_INIT_RESOURCE(schema_upgrade);
}

namespace {

QString stepResource(DatabaseKind kind, int version)
{
    // For Company and version 3 this gives ":/schema/upgrade/company-3.sql"; NewestSchemaVersion
    // probes the same names.
    return QStringLiteral(":/schema/upgrade/%1-%2.sql")
        .arg(kind == DatabaseKind::Common ? QLatin1String("common") : QLatin1String("company"))
        .arg(version);
}

QString readStep(DatabaseKind kind, int version)
{
    QFile file(stepResource(kind, version));
    if (!file.open(QIODevice::ReadOnly))
        throw TrelvoError(QStringLiteral("Program neobsahuje krok aktualizace databáze na verzi %1.").arg(version));
    return QString::fromUtf8(file.readAll());
}

QString databaseName(const Connection &connection)
{
    const ConnectionSettings &s = connection.settings;
    // Server connections read as host:database and local ones as the file path with native
    // separators; the result appears only in messages.
    return s.usesServer() ? s.hostName + QLatin1Char(':') + s.database : QDir::toNativeSeparators(s.database);
}

bool hasVersionTable(Connection &connection)
{
    // Counts the rows of the engine's relation catalogue that carry the version table's name; a
    // count above 0 means the table exists.
    const ResultSet result = connection.select(
        SqlFormat("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%s';",
                  {SqlValue::text(QLatin1String(SchemaVersionTable))}));
    return result.integer(0, QStringLiteral("N")) > 0;
}

// A database that lacks the tables its kind has had since version 1 belongs
// to another program: nothing is written to it.
void checkKind(Connection &connection, DatabaseKind kind)
{
    const QStringList tables = kind == DatabaseKind::Common
                                   ? QStringList{QStringLiteral("ZDRAVPOJ"), QStringLiteral("ZRANENI"), QStringLiteral("CASTITELA")}
                                   : QStringList{QStringLiteral("ZAMESTNANCI"), QStringLiteral("URAZEVIDOVANY")};
    QList<SqlFragment> names;
    for (const QString &table : tables)
        names << SqlFragment::literal(SqlValue::text(table));
    // TRIM strips the padding of the catalogue's fixed-width name column, so removeAll below
    // matches the plain names.
    const ResultSet found = connection.select(
        SqlFormat("SELECT TRIM(RDB$RELATION_NAME) AS T FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN (%s);",
                  {SqlValue::fragment(SqlFragment::join(names, ", "))}));
    QStringList missing = tables;
    for (int i = 0; i < found.rowCount(); ++i)
        missing.removeAll(found.text(i, QStringLiteral("T")));
    // Any name still listed was not found, and the check throws before anything has been written.
    if (!missing.isEmpty())
        throw TrelvoError(QStringLiteral("Databáze \"%1\" nepatří tomuto programu (%2): chybí v ní tabulky %3. "
                                         "Nic v ní nebylo změněno.")
                              .arg(databaseName(connection),
                                   kind == DatabaseKind::Common ? QStringLiteral("není to databáze číselníků")
                                                                : QStringLiteral("není to databáze firmy"),
                                   missing.join(QStringLiteral(", "))));
}

void createVersionTable(Connection &connection)
{
    // Created in its own change before any phase runs, so the step's phases and the version row
    // are written to a table that already exists.
    connection.change([&] {
        connection.execute("CREATE TABLE VERZEDATABAZE ("
                           "ID INTEGER NOT NULL PRIMARY KEY, "
                           "VERZE INTEGER NOT NULL, "
                           "AKTUALIZOVANO TIMESTAMP, "
                           "PROGRAM VARCHAR(20));");
    });
}

SqlFragment recordVersion(int version)
{
    // UPDATE OR INSERT matching ID 1 keeps the table at one row: the first call inserts the row,
    // and later calls overwrite the version, the time and the program version.
    return SqlFormat("UPDATE OR INSERT INTO VERZEDATABAZE (ID, VERZE, AKTUALIZOVANO, PROGRAM) "
                     "VALUES (1, %d, CURRENT_TIMESTAMP, '%s') MATCHING (ID);",
                     {SqlValue::integer(version), SqlValue::text(QStringLiteral(TRELVO_VERSION))});
}

void runStep(Connection &connection, DatabaseKind kind, int version)
{
    // mid(2) drops the ":/" prefix, which leaves for example "schema/upgrade/company-3.sql" as the
    // name handed to the parser.
    const QString name = stepResource(kind, version).mid(2);
    // The whole script is read and parsed before the database is touched.
    const QList<SqlScriptPhase> phases = ParseSqlScript(readStep(kind, version), name);
    if (!hasVersionTable(connection))
        createVersionTable(connection);
    for (qsizetype i = 0; i < phases.size(); ++i) {
        const bool last = i + 1 == phases.size();
        // Each phase runs in its own change; the version is recorded inside the last one, so it is
        // written only together with the step's final statements.
        connection.change([&] {
            for (const SqlFragment &statement : phases.at(i).statements)
                connection.execute(statement);
            if (last)
                connection.execute(recordVersion(version));
        });
    }
    // A script with no phases still records its version.
    if (phases.isEmpty())
        connection.change([&] { connection.execute(recordVersion(version)); });
}

} // namespace

int NewestSchemaVersion(DatabaseKind kind)
{
    initSchemaResource();
    int version = 1;
    // Counts upward from 2 until a resource is absent: with company-2 and company-3 present and
    // company-4 absent the result is 3, and a gap hides every later step.
    while (QFile::exists(stepResource(kind, version + 1)))
        ++version;
    return version;
}

int ReadSchemaVersion(Connection &connection)
{
    if (!hasVersionTable(connection))
        return 1;
    const ResultSet result = connection.select("SELECT MAX(VERZE) AS VERZE FROM VERZEDATABAZE;");
    // A table made by a step that was cut short before its first version was recorded.
    const QVariant version = result.value(0, QStringLiteral("VERZE"));
    // MAX over an empty table is NULL, which is read as version 1.
    return version.isNull() ? 1 : version.toInt();
}

QString NewerSchemaMessage(const QString &databasePath, int version, int newest)
{
    return QStringLiteral("Databázi \"%1\" vytvořila novější verze programu (verze %2); tato verze zná nejvýše verzi %3. "
                          "Nainstalujte novější verzi programu.")
        .arg(QDir::toNativeSeparators(databasePath))
        .arg(version)
        .arg(newest);
}

int UpgradeSchema(Connection &connection, DatabaseKind kind, const SchemaUpgradeHooks &hooks)
{
    // The kind check and both version reads come first, so a foreign or newer database is refused
    // before anything is written.
    checkKind(connection, kind);
    const int newest = NewestSchemaVersion(kind);
    const int found = ReadSchemaVersion(connection);
    if (found > newest)
        throw TrelvoError(NewerSchemaMessage(databaseName(connection), found, newest));
    if (found == newest)
        return found;

    const QString file = databaseName(connection);
    if (!connection.settings.usesServer()) {
        const QFileInfo info(connection.settings.database);
        // A local file that cannot be written is refused before any step starts, instead of
        // failing partway.
        if (!info.isWritable())
            throw TrelvoError(QStringLiteral("Databázi \"%1\" je třeba aktualizovat na verzi %2, ale do souboru nelze "
                                             "zapisovat. Povolte zápis do souboru i do jeho složky a otevřete ji znovu; "
                                             "v databázi se nic nezměnilo.")
                                  .arg(file)
                                  .arg(newest));
    }
    // Nothing of the reads above may stay open while the definitions change.
    connection.commit();
    const QString copy = hooks.beforeFirstStep ? hooks.beforeFirstStep(found) : QString();

    // Steps run one version at a time from found+1. After a failure the message names version-1 as
    // the version kept, and the original error's details are passed on.
    for (int version = found + 1; version <= newest; ++version) {
        QElapsedTimer timer;
        timer.start();
        try {
            runStep(connection, kind, version);
        } catch (const TrelvoError &error) {
            connection.rollback();
            QString message = QStringLiteral("Aktualizace databáze \"%1\" na verzi %2 se nezdařila: %3\n\n"
                                             "Databáze zůstala ve verzi %4.")
                                  .arg(file)
                                  .arg(version)
                                  .arg(error.message())
                                  .arg(version - 1);
            if (!copy.isEmpty())
                message += QStringLiteral(" Kopie databáze před aktualizací je uložena v souboru \"%1\".")
                               .arg(QDir::toNativeSeparators(copy));
            throw TrelvoError(message, error.details());
        }
        // nsecsElapsed()/1e9 gives seconds: 1 500 000 000 ns becomes 1.5.
        if (hooks.stepDone)
            hooks.stepDone(version, timer.nsecsElapsed() / 1e9);
    }
    // The connection's caches (column sizes, the engine's formats) start anew.
    connection.disconnect();
    connection.connect();
    // Returns the version found before the upgrade; when no step was due, the function has already
    // returned without reopening.
    return found;
}
