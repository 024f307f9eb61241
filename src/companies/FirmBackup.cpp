#include "FirmBackup.h"

#include "DataFiles.h"
#include "DatabaseService.h"
#include "Error.h"
#include "Firm.h"
#include "ProfileFile.h"
#include "SchemaUpgrade.h"
#include "SqlLiteral.h"
#include "UrazData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>

namespace {

// Header keys and entry names of a backup file.
const QString KindKey = QStringLiteral("Druh");
const QString NameKey = QStringLiteral("Nazev");
const QString MadeKey = QStringLiteral("Datum");
const QString EmployeesKey = QStringLiteral("Zamestnanci");
const QString InjuriesKey = QStringLiteral("Urazy");
const QString RowsKey = QStringLiteral("Radky");
const QString VersionKey = QStringLiteral("Program");
const QString TablesKey = QStringLiteral("Tabulky");
// The schema version of the database inside; a backup without it holds version 1.
const QString SchemaKey = QStringLiteral("VerzeDatabaze");
const QString CompanyKind = QStringLiteral("firma");
const QString CodeListsKind = QStringLiteral("ciselniky");
const QString DatabaseEntry = QStringLiteral("databaze.fbk");
const QString FirmIniEntry = QString::fromLatin1(FirmIniFile);

const QString StateSection = QStringLiteral("Zaloha");

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString withSeparator(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Maps a step's own 0..1 onto the part [from, to] of the whole.
BackupProgress part(const BackupProgress &progress, int from, int to)
{
    if (!progress)
        return {};
    return [=](int percent, const QString &text) { progress(from + (to - from) * percent / 100, text); };
}

void report(const BackupProgress &progress, int percent, const QString &text)
{
    if (progress)
        progress(percent, text);
}

// Runs `work` on a connection of its own to the database file `path`, with
// the login of the program's connections.
template <typename Work>
auto withDatabase(TUrazData &data, const QString &path, Work work)
{
    static std::atomic<int> counter = 0;
    Connection connection(QStringLiteral("backup-%1").arg(++counter), &data.trace);
    connection.settings = data.ZUserDataConnection.settings;
    connection.settings.database = path;
    connection.connect();
    return work(connection);
}

// The connection already open on `path`, or a connection of its own.
template <typename Work>
auto onDatabase(TUrazData &data, const QString &path, Work work)
{
    for (Connection *open : {&data.ZUserDataConnection, &data.ZCommonConnection})
        if (open->connected() && QFileInfo(open->settings.database) == QFileInfo(path))
            return work(*open);
    return withDatabase(data, path, work);
}

int countRows(Connection &connection, const QString &table)
{
    return connection.select(QStringLiteral("SELECT COUNT(*) AS N FROM %1;").arg(table)).integer(0, QStringLiteral("N"));
}

int countAllRows(Connection &connection)
{
    int rows = 0;
    for (const QString &table : UserTables(connection))
        rows += countRows(connection, table);
    return rows;
}

// The service's lines as progress: one step per table whose data is written
// or restored. Every line is passed on, so the window stays repainted while a
// large table is read.
ServiceOutput tableProgress(const BackupProgress &progress, int tables, const QString &start, const QString &caption)
{
    if (!progress)
        return {};
    auto done = std::make_shared<int>(0);
    auto text = std::make_shared<QString>(start);
    return [=](const QString &line) {
        if (line.contains(QLatin1String("data for table"))) {
            ++*done;
            *text = caption.arg(line.section(QLatin1Char(' '), -1));
        }
        progress(qMin(100, 100 * *done / qMax(1, tables)), *text);
    };
}

// Work files lie in a folder inside the private data folder.
QString workFolderTemplate(TUrazData &data)
{
    return data.dataFolder() + QStringLiteral("zaloha-XXXXXX");
}

void checkWorkFolder(const QTemporaryDir &folder, TUrazData &data)
{
    if (!folder.isValid())
        throw TrelvoError(QStringLiteral("V datové složce \"%1\" nelze vytvořit pracovní složku pro zálohu.\n\n%2")
                              .arg(shown(data.dataFolder()), folder.errorString()));
}

struct DatabaseBackup
{
    QString databasePath;
    BackupHeader header;
    QList<ArchiveSource> extraFiles;
    int tables = 0;
};

BackupInfo writeBackup(TUrazData &data, const DatabaseBackup &what, const QString &target,
                       const BackupProgress &progress)
{
    QTemporaryDir work(workFolderTemplate(data));
    checkWorkFolder(work, data);
    const QString engineBackup = work.filePath(DatabaseEntry);
    report(progress, 0, QStringLiteral("Zálohuje se databáze…"));
    BackupDatabase(data.ZUserDataConnection.settings, what.databasePath, engineBackup,
                   tableProgress(part(progress, 0, 70), what.tables, QStringLiteral("Zálohuje se databáze…"),
                                 QStringLiteral("Zálohuje se tabulka %1…")));

    BackupHeader header = what.header;
    header.insert(TablesKey, QString::number(what.tables));
    header.insert(VersionKey, QString::fromLatin1(TRELVO_VERSION));
    QList<ArchiveSource> files = {{DatabaseEntry, engineBackup}};
    files += what.extraFiles;
    report(progress, 70, QStringLiteral("Zapisuje se soubor zálohy…"));
    BackupArchive::writeFile(target, header, files, [&](double done) {
        report(progress, 70 + int(30 * done), QStringLiteral("Zapisuje se soubor zálohy…"));
    });
    return ReadBackupInfo(target);
}

BackupInfo infoFrom(const BackupArchive &archive)
{
    const BackupHeader &header = archive.header();
    const QString kind = header.value(KindKey);
    if ((kind != CompanyKind && kind != CodeListsKind) || !archive.contains(DatabaseEntry))
        throw TrelvoError(QStringLiteral("Soubor \"%1\" není záloha firmy ani číselníků.").arg(shown(archive.path())));
    BackupInfo info;
    info.kind = kind == CompanyKind ? BackupKind::Company : BackupKind::CodeLists;
    info.path = archive.path();
    info.companyName = header.value(NameKey);
    info.made = QDateTime::fromString(header.value(MadeKey), Qt::ISODate);
    info.employees = header.value(EmployeesKey).toInt();
    info.injuries = header.value(InjuriesKey).toInt();
    info.rows = header.value(RowsKey).toInt();
    info.fileSize = archive.fileSize();
    return info;
}

DatabaseKind schemaKind(BackupKind kind)
{
    return kind == BackupKind::Company ? DatabaseKind::Company : DatabaseKind::Common;
}

BackupArchive readArchive(const QString &path, BackupKind expected)
{
    BackupArchive archive = BackupArchive::read(path);
    const BackupInfo info = infoFrom(archive);
    if (info.kind != expected)
        throw TrelvoError(expected == BackupKind::Company
                              ? QStringLiteral("Soubor \"%1\" je záloha číselníků, ne záloha firmy.").arg(shown(path))
                              : QStringLiteral("Soubor \"%1\" je záloha firmy, ne záloha číselníků.").arg(shown(path)));
    // A backup made by a newer program is refused before anything changes.
    const int schema = archive.header().value(SchemaKey, QStringLiteral("1")).toInt();
    const int newest = NewestSchemaVersion(schemaKind(info.kind));
    if (schema > newest)
        throw TrelvoError(QStringLiteral("Zálohu \"%1\" vytvořila novější verze programu (databáze verze %2); tato verze "
                                         "zná nejvýše verzi %3. Nainstalujte novější verzi programu. Nic nebylo změněno.")
                              .arg(shown(path))
                              .arg(schema)
                              .arg(newest));
    return archive;
}

// Restores the archive's database into the new file `target` and checks that
// it opens and holds what the header promises. Gives the new database's
// fingerprint. On failure the new file is removed.
QString restoreInto(TUrazData &data, const BackupArchive &archive, const QString &target,
                    const BackupProgress &progress)
{
    QTemporaryDir work(workFolderTemplate(data));
    checkWorkFolder(work, data);
    const QString engineBackup = work.filePath(DatabaseEntry);
    report(progress, 0, QStringLiteral("Rozbaluje se záloha…"));
    archive.extract(DatabaseEntry, engineBackup,
                    [&](double done) { report(progress, int(20 * done), QStringLiteral("Rozbaluje se záloha…")); });
    QFile::remove(target);  // a leftover of an earlier attempt that failed
    try {
        const BackupInfo info = infoFrom(archive);
        const int tables = archive.header().value(TablesKey).toInt();
        RestoreDatabase(data.ZUserDataConnection.settings, engineBackup, target,
                        tableProgress(part(progress, 20, 90), tables, QStringLiteral("Obnovuje se databáze…"),
                                      QStringLiteral("Obnovuje se tabulka %1…")));
        MakePrivate(target);
        report(progress, 90, QStringLiteral("Kontroluje se obnovená databáze…"));
        return withDatabase(data, target, [&](Connection &restored) {
            bool complete;
            if (info.kind == BackupKind::Company)
                complete = countRows(restored, QStringLiteral("ZAMESTNANCI")) == info.employees
                           && countRows(restored, QStringLiteral("URAZEVIDOVANY")) == info.injuries;
            else
                complete = countAllRows(restored) == info.rows;
            if (!complete)
                throw TrelvoError(QStringLiteral("Databáze obnovená ze zálohy \"%1\" neobsahuje všechny záznamy, "
                                                 "které záloha uvádí. Nic nebylo změněno.")
                                      .arg(shown(archive.path())));
            // A backup of an older version is brought up to date before it replaces anything.
            report(progress, 95, QStringLiteral("Aktualizuje se obnovená databáze…"));
            UpgradeSchema(restored, schemaKind(info.kind));
            report(progress, 100, QStringLiteral("Obnovená databáze je v pořádku."));
            return DataFingerprint(restored);
        });
    } catch (...) {
        QFile::remove(target);
        throw;
    }
}

// Writes bytes into a file as a whole or not at all.
void writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw TrelvoError(QStringLiteral("Soubor \"%1\" nelze zapsat.\n\n%2").arg(shown(path), file.errorString()));
    MakePrivate(path);
}

// After the program let go of the database: another program (a second copy
// of this one) may still hold it, and then the file must not be replaced.
void ensureNobodyHolds(TUrazData &data, const QString &databasePath)
{
    try {
        withDatabase(data, databasePath, [](Connection &) { return 0; });
    } catch (const TrelvoError &error) {
        throw TrelvoError(QStringLiteral("Databázi \"%1\" teď používá jiný program (například další spuštěná kopie "
                                         "tohoto programu), proto ji nelze nahradit zálohou. Nic nebylo změněno; "
                                         "zavřete ten program a obnovu opakujte.\n\n%2")
                              .arg(shown(databasePath), error.message()));
    }
}

// Puts the file `restored` in the place of `databasePath`; the old file
// goes only once the new one is in place.
void replaceDatabase(const QString &databasePath, const QString &restored, const std::function<void()> &alsoReplace)
{
    const QString old = databasePath + QStringLiteral(".puvodni");
    QFile::remove(old);
    if (!QFile::rename(databasePath, old))
        throw TrelvoError(QStringLiteral("Databázi \"%1\" nelze nahradit obnovenou (soubor nelze přejmenovat). Nic "
                                         "nebylo změněno.")
                              .arg(shown(databasePath)));
    if (!QFile::rename(restored, databasePath)) {
        QFile::rename(old, databasePath);
        throw TrelvoError(QStringLiteral("Obnovenou databázi nelze přesunout na místo \"%1\". Nic nebylo změněno.")
                              .arg(shown(databasePath)));
    }
    try {
        if (alsoReplace)
            alsoReplace();
    } catch (...) {
        QFile::remove(databasePath);
        QFile::rename(old, databasePath);
        throw;
    }
    QFile::remove(old);
}

QString stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
}

} // namespace

QString DefaultBackupFileName(const QString &companyName, const QDate &date)
{
    QString name = companyName.trimmed();
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : name)
        if (forbidden.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    if (name.isEmpty())
        name = QStringLiteral("Firma");
    return QStringLiteral("%1 %2.%3").arg(name, date.toString(Qt::ISODate), QLatin1String(BackupFileSuffix));
}

QString DefaultBackupFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return withSeparator(documents);
    return withSeparator(QDir::homePath());
}

QString DescribeBackup(const BackupInfo &info)
{
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    QStringList lines;
    if (info.kind == BackupKind::Company) {
        lines << QStringLiteral("Záloha firmy: %1").arg(info.companyName);
        lines << QStringLiteral("Pořízena: %1").arg(info.made.toString(QStringLiteral("d.M.yyyy H:mm")));
        lines << QStringLiteral("Zaměstnanců: %1").arg(info.employees);
        lines << QStringLiteral("Záznamů v knize úrazů: %1").arg(info.injuries);
    } else {
        lines << QStringLiteral("Záloha číselníků");
        lines << QStringLiteral("Pořízena: %1").arg(info.made.toString(QStringLiteral("d.M.yyyy H:mm")));
        lines << QStringLiteral("Položek číselníků: %1").arg(info.rows);
    }
    lines << QStringLiteral("Velikost souboru: %1").arg(czech.formattedDataSize(info.fileSize));
    return lines.join(QLatin1Char('\n'));
}

BackupInfo BackupCompany(TUrazData &data, const FirmRegistry &registry, const QString &folder, const QString &target,
                         const BackupProgress &progress)
{
    DatabaseBackup what;
    what.databasePath = data.companyDatabasePath(folder);
    if (!QFileInfo::exists(what.databasePath))
        throw TrelvoError(QStringLiteral("Firma ve složce \"%1\" ještě nemá databázi; není co zálohovat.")
                              .arg(registry.folderPathForDisplay(folder)));
    TFirm firm;
    LoadFirm(firm, registry.firmIniPath(folder));
    const QString fingerprint = onDatabase(data, what.databasePath, [&](Connection &company) {
        what.header.insert(EmployeesKey, QString::number(countRows(company, QStringLiteral("ZAMESTNANCI"))));
        what.header.insert(InjuriesKey, QString::number(countRows(company, QStringLiteral("URAZEVIDOVANY"))));
        what.tables = int(UserTables(company).size());
        what.header.insert(SchemaKey, QString::number(ReadSchemaVersion(company)));
        return DataFingerprint(company);
    });
    const QDateTime made = QDateTime::currentDateTime();
    what.header.insert(KindKey, CompanyKind);
    what.header.insert(NameKey, firm.name);
    what.header.insert(MadeKey, made.toString(Qt::ISODate));
    if (QFileInfo::exists(registry.firmIniPath(folder)))
        what.extraFiles << ArchiveSource{FirmIniEntry, registry.firmIniPath(folder)};

    const BackupInfo info = writeBackup(data, what, target, progress);
    WriteBackupState(data.companyFolderPath(folder), {made, fingerprint});
    return info;
}

bool CompanyHoldsData(Connection &company)
{
    for (const char *table : {"ZAMESTNANCI", "STREDISKA", "URAZEVIDOVANY", "URAZREGISTROVANY", "URAZZMENY", "URAZZAKA",
                              "KONTAKTY"}) {
        const QString sql = SqlFormat(QStringLiteral("SELECT COUNT(*) AS N FROM (SELECT FIRST 1 1 AS X FROM %s);"),
                                      {SqlValue::name(QLatin1String(table))});
        if (company.select(sql).integer(0, QStringLiteral("N")) > 0)
            return true;
    }
    return false;
}

QString BackupBeforeUpgrade(TUrazData &data, const FirmRegistry &registry, const QString &folder,
                            const BackupProgress &progress)
{
    const bool holdsData = onDatabase(data, data.companyDatabasePath(folder),
                                      [](Connection &company) { return CompanyHoldsData(company); });
    if (!holdsData)
        return QString();
    const QString target = withSeparator(data.companyFolderPath(folder))
                           + QStringLiteral("Před aktualizací %1.%2").arg(stamp(), QLatin1String(BackupFileSuffix));
    BackupCompany(data, registry, folder, target, progress);
    return target;
}

BackupInfo BackupCodeLists(TUrazData &data, const QString &target, const BackupProgress &progress)
{
    DatabaseBackup what;
    what.databasePath = data.commonDatabasePath();
    onDatabase(data, what.databasePath, [&](Connection &common) {
        what.header.insert(RowsKey, QString::number(countAllRows(common)));
        what.tables = int(UserTables(common).size());
        what.header.insert(SchemaKey, QString::number(ReadSchemaVersion(common)));
        return 0;
    });
    what.header.insert(KindKey, CodeListsKind);
    what.header.insert(NameKey, QStringLiteral("Číselníky"));
    what.header.insert(MadeKey, QDateTime::currentDateTime().toString(Qt::ISODate));
    return writeBackup(data, what, target, progress);
}

BackupInfo ReadBackupInfo(const QString &path)
{
    return infoFrom(BackupArchive::read(path));
}

QString RestoreCompanyAsNew(TUrazData &data, const FirmRegistry &registry, const QString &backupPath,
                            const BackupProgress &progress)
{
    const BackupArchive archive = readArchive(backupPath, BackupKind::Company);
    const BackupInfo info = infoFrom(archive);
    QTemporaryDir work(workFolderTemplate(data));
    checkWorkFolder(work, data);
    const QString restored = work.filePath(QLatin1String(CompanyDatabaseFile));
    const QString fingerprint = restoreInto(data, archive, restored, part(progress, 0, 95));

    // A folder left behind by a removed company is never used for a restore.
    const QString folder =
        registry.AddFirm(info.companyName, [](const QString &) { return false; }, NewFirmDatabase::Restored);
    const QString folderPath = data.companyFolderPath(folder);
    try {
        if (archive.contains(FirmIniEntry))
            writeWhole(registry.firmIniPath(folder), archive.bytes(FirmIniEntry));
        if (!QFile::rename(restored, data.companyDatabasePath(folder)))
            throw TrelvoError(QStringLiteral("Obnovenou databázi nelze přesunout do složky \"%1\".")
                                  .arg(shown(folderPath)));
        WriteBackupState(folderPath, {info.made, fingerprint});
    } catch (...) {
        registry.RemoveFirmKey(int(registry.ListFirms().size()) - 1);
        QDir(folderPath).removeRecursively();
        throw;
    }
    report(progress, 100, QStringLiteral("Firma je obnovena."));
    return folder;
}

QString RestoreCompanyOver(TUrazData &data, const FirmRegistry &registry, const QString &folder,
                           const QString &backupPath, const std::function<void()> &release,
                           const BackupProgress &progress)
{
    const BackupArchive archive = readArchive(backupPath, BackupKind::Company);
    const BackupInfo info = infoFrom(archive);
    const QString folderPath = withSeparator(data.companyFolderPath(folder));
    const QString databasePath = data.companyDatabasePath(folder);

    const QString before = folderPath + QStringLiteral("Před obnovou %1.%2").arg(stamp(), QLatin1String(BackupFileSuffix));
    BackupCompany(data, registry, folder, before, part(progress, 0, 40));

    const QString restored = databasePath + QStringLiteral(".obnova");
    const QString fingerprint = restoreInto(data, archive, restored, part(progress, 40, 95));
    try {
        if (release)
            release();
        ensureNobodyHolds(data, databasePath);
        replaceDatabase(databasePath, restored, [&] {
            if (archive.contains(FirmIniEntry))
                writeWhole(registry.firmIniPath(folder), archive.bytes(FirmIniEntry));
        });
    } catch (...) {
        QFile::remove(restored);
        throw;
    }
    WriteBackupState(folderPath, {info.made, fingerprint});
    report(progress, 100, QStringLiteral("Firma je obnovena."));
    return before;
}

QString RestoreCodeListsOver(TUrazData &data, const QString &backupPath, const std::function<void()> &release,
                             const BackupProgress &progress)
{
    const BackupArchive archive = readArchive(backupPath, BackupKind::CodeLists);
    const QString databasePath = data.commonDatabasePath();
    const QString before = data.dataFolder()
                           + QStringLiteral("Číselníky před obnovou %1.%2").arg(stamp(), QLatin1String(BackupFileSuffix));
    BackupCodeLists(data, before, part(progress, 0, 40));

    const QString restored = databasePath + QStringLiteral(".obnova");
    restoreInto(data, archive, restored, part(progress, 40, 95));
    try {
        if (release)
            release();
        ensureNobodyHolds(data, databasePath);
        replaceDatabase(databasePath, restored, {});
    } catch (...) {
        QFile::remove(restored);
        throw;
    }
    report(progress, 100, QStringLiteral("Číselníky jsou obnoveny."));
    return before;
}

// ------------------------------------------------------------------ reminder

BackupState ReadBackupState(const QString &companyFolderPath)
{
    const ProfileFile file(withSeparator(companyFolderPath) + QLatin1String(BackupStateFile));
    BackupState state;
    state.lastBackup = QDateTime::fromString(file.readString(StateSection, QStringLiteral("Posledni")), Qt::ISODate);
    state.fingerprint = file.readString(StateSection, QStringLiteral("Stav"));
    return state;
}

void WriteBackupState(const QString &companyFolderPath, const BackupState &state)
{
    ProfileFile file(withSeparator(companyFolderPath) + QLatin1String(BackupStateFile));
    file.writeString(StateSection, QStringLiteral("Posledni"), state.lastBackup.toString(Qt::ISODate));
    file.writeString(StateSection, QStringLiteral("Stav"), state.fingerprint);
    MakePrivate(file.path());
}

QString BackupReminderText(const QDate &lastBackup, const QDate &today, bool changedSince)
{
    if (!changedSince)
        return QString();
    if (!lastBackup.isValid())
        return QStringLiteral("Firma dosud nebyla zálohována. Zálohu pořídíte v nabídce Soubor → Zálohovat firmu…");
    const qint64 days = lastBackup.daysTo(today);
    if (days < BackupReminderDays)
        return QString();
    return QStringLiteral("Poslední záloha firmy je z %1 (před %2 dny) a data se od té doby změnila. Zálohu "
                          "pořídíte v nabídce Soubor → Zálohovat firmu…")
        .arg(lastBackup.toString(QStringLiteral("d.M.yyyy")))
        .arg(days);
}

QString BackupReminderFor(Connection &company, const QString &companyFolderPath, const QDate &today)
{
    const BackupState state = ReadBackupState(companyFolderPath);
    // A recent backup needs no reminder: the scan of every table that tells
    // whether the data changed is left out of opening the company then.
    if (state.lastBackup.isValid() && state.lastBackup.date().daysTo(today) < BackupReminderDays)
        return QString();
    bool changed;
    if (state.lastBackup.isValid())
        changed = DataFingerprint(company) != state.fingerprint;
    else
        changed = countRows(company, QStringLiteral("ZAMESTNANCI")) + countRows(company, QStringLiteral("URAZEVIDOVANY")) > 0;
    return BackupReminderText(state.lastBackup.date(), today, changed);
}
