#include "FirmBackup.h"

#include "DataFiles.h"
#include "DatabaseService.h"
#include "Error.h"
#include "Firm.h"
#include "FirmBackupWork.h"
#include "ProfileFile.h"
#include "SchemaUpgrade.h"
#include "SqlLiteral.h"
#include "UrazData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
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

QString sizeText(qint64 bytes)
{
    return QLocale(QLocale::Czech, QLocale::CzechRepublic).formattedDataSize(bytes);
}

// Maps a step's own 0..100 onto the part [from, to] of the whole.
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
    return connection.select(SqlFormat("SELECT COUNT(*) AS N FROM %s;", {SqlValue::name(table)})).integer(0, QStringLiteral("N"));
}

int countAllRows(Connection &connection)
{
    int rows = 0;
    for (const QString &table : UserTables(connection))
        rows += countRows(connection, table);
    return rows;
}

struct DatabaseBackup
{
    QString databasePath;
    BackupHeader header;
    QList<ArchiveSource> extraFiles;
    int tables = 0;
};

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
    info.encrypted = archive.encrypted();
    return info;
}

// Writes the backup file: the engine's backup streamed straight into the
// archive (no work file on the way), then the extra files; the file is then
// read back and checked as a restore would.
BackupInfo writeBackup(TUrazData &data, const DatabaseBackup &what, const QString &target, const QString &password,
                       const BackupProgress &progress)
{
    BackupHeader header = what.header;
    header.insert(TablesKey, QString::number(what.tables));
    header.insert(VersionKey, QString::fromLatin1(TRELVO_VERSION));
    report(progress, 0, QStringLiteral("Zálohuje se databáze…"));
    // The backup is somewhat smaller than the database; its size guides the progress.
    const qint64 expected = QFileInfo(what.databasePath).size();
    const BackupArchive written = BackupArchive::writeFile(target, header, password, [&](BackupArchiveWriter &writer) {
        writer.beginEntry(DatabaseEntry);
        qint64 received = 0;
        BackupDatabase(data.ZUserDataConnection.settings, what.databasePath, [&](const char *bytes, qint64 size) {
            writer.write(bytes, size);
            received += size;
            report(progress, expected > 0 ? int(qMin<qint64>(85, 85 * received / expected)) : 0,
                   QStringLiteral("Zálohuje se databáze… (%1)").arg(sizeText(received)));
        });
        writer.endEntry();
        for (const ArchiveSource &file : what.extraFiles)
            writer.addFile(file);
        report(progress, 90, QStringLiteral("Kontroluje se zapsaná záloha…"));
    });
    report(progress, 100, QStringLiteral("Záloha je zapsána."));
    return infoFrom(written);
}

DatabaseKind schemaKind(BackupKind kind)
{
    return kind == BackupKind::Company ? DatabaseKind::Company : DatabaseKind::Common;
}

BackupArchive readArchive(const QString &path, const QString &password, BackupKind expected)
{
    BackupArchive archive = BackupArchive::read(path, password);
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

// Restores the archive's database into the new file `target`, fed straight
// from the archive, and checks that it opens and holds what the header
// promises. Gives the new database's fingerprint. On failure the new file is
// removed.
QString restoreInto(TUrazData &data, const BackupArchive &archive, const QString &target,
                    const BackupProgress &progress)
{
    const BackupInfo info = infoFrom(archive);
    QString label = QStringLiteral("Obnovuje se databáze…");
    report(progress, 0, label);
    try {
        const std::unique_ptr<ArchiveEntryStream> entry = archive.open(DatabaseEntry);
        RestoreDatabase(
            data.ZUserDataConnection.settings,
            [&](char *bytes, qint64 max) {
                const qint64 given = entry->read(bytes, max);
                report(progress, int(85 * entry->progress()), label);
                return given;
            },
            target,
            [&](const QString &line) {
                if (line.contains(QLatin1String("data for table")))
                    label = QStringLiteral("Obnovuje se tabulka %1…").arg(line.section(QLatin1Char(' '), -1));
                report(progress, int(85 * entry->progress()), label);
            });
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
                              .arg(shown(databasePath), error.message()),
                          error.details());
    }
}

QString stamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
}

// What a backup of the company of `folder` holds, read from its database.
DatabaseBackup companyBackup(TUrazData &data, const FirmRegistry &registry, const QString &folder,
                             QString *fingerprint)
{
    DatabaseBackup what;
    what.databasePath = data.companyDatabasePath(folder);
    if (!data.ZUserDataConnection.settings.usesServer() && !QFileInfo::exists(what.databasePath))
        throw TrelvoError(QStringLiteral("Firma ve složce \"%1\" nemá databázi; není co zálohovat.")
                              .arg(registry.folderPathForDisplay(folder)));
    TFirm firm;
    LoadFirm(firm, registry.firmIniPath(folder));
    *fingerprint = onDatabase(data, what.databasePath, [&](Connection &company) {
        what.header.insert(EmployeesKey, QString::number(countRows(company, QStringLiteral("ZAMESTNANCI"))));
        what.header.insert(InjuriesKey, QString::number(countRows(company, QStringLiteral("URAZEVIDOVANY"))));
        what.tables = int(UserTables(company).size());
        what.header.insert(SchemaKey, QString::number(ReadSchemaVersion(company)));
        return DataFingerprint(company);
    });
    what.header.insert(KindKey, CompanyKind);
    what.header.insert(NameKey, firm.name);
    what.header.insert(MadeKey, QDateTime::currentDateTime().toString(Qt::ISODate));
    if (QFileInfo::exists(registry.firmIniPath(folder)))
        what.extraFiles << ArchiveSource{FirmIniEntry, registry.firmIniPath(folder)};
    return what;
}

struct SafetyCopyName
{
    SafetyCopy kind;
    QString prefix;
    bool withTime;
};

const QList<SafetyCopyName> &safetyCopyNames()
{
    static const QList<SafetyCopyName> names = {
        {SafetyCopy::BeforeRestore, QStringLiteral("Před obnovou"), true},
        {SafetyCopy::BeforeUpgrade, QStringLiteral("Před aktualizací"), true},
        {SafetyCopy::CodeListsBeforeRestore, QStringLiteral("Číselníky před obnovou"), true},
    };
    return names;
}

const SafetyCopyName &safetyCopyName(SafetyCopy kind)
{
    for (const SafetyCopyName &name : safetyCopyNames())
        if (name.kind == kind)
            return name;
    return safetyCopyNames().first();
}

// Gives up a restore that failed before the change of places and throws its
// error, with a word on any work file that could not be removed.
[[noreturn]] void abandon(RestoreJournal &journal, const RestorePlan &plan, const TrelvoError &error)
{
    const QStringList notes = AbandonRestore(journal, plan);
    if (notes.isEmpty())
        throw error;
    throw TrelvoError(error.message() + QStringLiteral("\n\n") + notes.join(QLatin1Char('\n')), error.details());
}

// A backup of the company in the clear that is no backup of the user's: the
// reminder of the next backup stays as it is.
void writeCompanyCopy(TUrazData &data, const FirmRegistry &registry, const QString &folder, const QString &target,
                      const BackupProgress &progress)
{
    QString fingerprint;
    writeBackup(data, companyBackup(data, registry, folder, &fingerprint), target, QString(), progress);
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
    if (info.encrypted)
        lines << QStringLiteral("Záloha je zašifrovaná heslem.");
    return lines.join(QLatin1Char('\n'));
}

BackupInfo BackupCompany(TUrazData &data, const FirmRegistry &registry, const QString &folder, const QString &target,
                         const BackupProgress &progress, const QString &password)
{
    QString fingerprint;
    const DatabaseBackup what = companyBackup(data, registry, folder, &fingerprint);
    const BackupInfo info = writeBackup(data, what, target, password, progress);
    WriteBackupState(data.companyFolderPath(folder), {info.made, fingerprint});
    return info;
}

bool CompanyHoldsData(Connection &company)
{
    for (const char *table : {"ZAMESTNANCI", "STREDISKA", "URAZEVIDOVANY", "URAZREGISTROVANY", "URAZZMENY", "URAZZAKA",
                              "KONTAKTY"}) {
        const SqlFragment sql = SqlFormat("SELECT COUNT(*) AS N FROM (SELECT FIRST 1 1 AS X FROM %s);",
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
    return WriteSafetyCopy(data, registry, folder, SafetyCopy::BeforeUpgrade, progress);
}

BackupInfo BackupCodeLists(TUrazData &data, const QString &target, const BackupProgress &progress,
                           const QString &password)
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
    return writeBackup(data, what, target, password, progress);
}

// ------------------------------------------------------------------ safety copies

QString SafetyCopyPath(const QString &folderPath, SafetyCopy kind, const QDateTime &when)
{
    const SafetyCopyName &name = safetyCopyName(kind);
    const QString base = withSeparator(folderPath) + name.prefix + QLatin1Char(' ')
                         + (name.withTime ? stamp(when) : when.date().toString(Qt::ISODate));
    QString path = base + QLatin1Char('.') + QLatin1String(BackupFileSuffix);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(QLatin1String(BackupFileSuffix));
    return path;
}

QString WriteSafetyCopy(TUrazData &data, const FirmRegistry &registry, const QString &folder, SafetyCopy kind,
                        const BackupProgress &progress)
{
    const QString path = SafetyCopyPath(data.companyFolderPath(folder), kind, QDateTime::currentDateTime());
    writeCompanyCopy(data, registry, folder, path, progress);
    KeepNewestSafetyCopies(data.companyFolderPath(folder));
    return path;
}

QStringList KeepNewestSafetyCopies(const QString &folderPath)
{
    const QDir folder(folderPath);
    QStringList removed;
    for (const SafetyCopyName &name : safetyCopyNames()) {
        // Only names the program gives: the prefix, the date (and time), a
        // number when two fell on the same moment.
        const QRegularExpression pattern(
            QStringLiteral("^%1 (\\d{4}-\\d{2}-\\d{2}(?: \\d{2}-\\d{2}-\\d{2})?)(?: \\((\\d+)\\))?\\.%2$")
                .arg(QRegularExpression::escape(name.prefix), QLatin1String(BackupFileSuffix)));
        QList<std::pair<QString, QString>> copies;  // sort key, file name
        for (const QString &file : folder.entryList(QDir::Files)) {
            const QRegularExpressionMatch match = pattern.match(file);
            if (match.hasMatch())
                copies.append({match.captured(1) + QStringLiteral(" %1").arg(match.captured(2).toInt(), 6, 10,
                                                                             QLatin1Char('0')),
                               file});
        }
        std::sort(copies.begin(), copies.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        for (qsizetype i = SafetyCopiesKept; i < copies.size(); ++i)
            if (QFile::remove(folder.filePath(copies[i].second)))
                removed << copies[i].second;
    }
    return removed;
}

// ------------------------------------------------------------------ restore

bool BackupNeedsPassword(const QString &path)
{
    return BackupArchive::isEncrypted(path);
}

BackupInfo ReadBackupInfo(const QString &path, const QString &password)
{
    return infoFrom(BackupArchive::read(path, password));
}

QString RestoreCompanyAsNew(TUrazData &data, const FirmRegistry &registry, const QString &backupPath,
                            const QString &password, const BackupProgress &progress)
{
    const BackupArchive archive = readArchive(backupPath, password, BackupKind::Company);
    const BackupInfo info = infoFrom(archive);

    // A folder left behind by a removed company is never used for a restore.
    const QString folder = FirmRegistry::FolderNameFor(registry.NextFirmNumber(1, [](const QString &) { return false; }));
    const QString folderPath = data.companyFolderPath(folder);
    RestorePlan plan;
    plan.kind = RestorePlan::Kind::AsNewCompany;
    plan.title = QStringLiteral("firmy \"%1\"").arg(info.companyName);
    plan.backupPath = backupPath;
    plan.database = data.companyDatabasePath(folder);
    plan.firmIni = registry.firmIniPath(folder);
    plan.newFolder = folder;
    plan.stateFolder = folderPath;
    plan.backupMade = info.made;

    // The folder is made complete first and registered last, so the list of
    // companies never names a company without its database.
    RestoreJournal journal(data.dataFolder());
    journal.write(plan, RestoreJournal::Stage::Preparing);
    try {
        EnsurePrivateFolder(folderPath);
        plan.fingerprint = restoreInto(data, archive, plan.database, part(progress, 0, 95));
        if (archive.contains(FirmIniEntry))
            writeWhole(plan.firmIni, archive.bytes(FirmIniEntry));
        else
            registry.CreateFirmFolder(info.companyName, folder);
        WriteBackupState(folderPath, {info.made, plan.fingerprint});
        journal.write(plan, RestoreJournal::Stage::Switching);
        registry.RegisterPreparedFirm(folder);
    } catch (const TrelvoError &error) {
        abandon(journal, plan, error);
    }
    journal.remove();
    report(progress, 100, QStringLiteral("Firma je obnovena."));
    return folder;
}

namespace {

// The part every restore over an existing database shares: the restored
// database is made beside the replaced one and checked, the program lets go
// of the replaced one, and the two change places.
RestoreResult restoreOver(TUrazData &data, const BackupArchive &archive, RestorePlan plan,
                          const QByteArray &firmIniBytes, const std::function<void()> &release, bool checkHolder,
                          const BackupProgress &progress, RestoreResult result)
{
    RestoreJournal journal(data.dataFolder());
    journal.write(plan, RestoreJournal::Stage::Preparing);
    try {
        // A work file of an earlier attempt would stop the engine from making the new one.
        QFile::remove(plan.restored);
        plan.fingerprint = restoreInto(data, archive, plan.restored, progress);
        if (!plan.stagedFirmIni.isEmpty())
            writeWhole(plan.stagedFirmIni, firmIniBytes);
        if (release)
            release();
        if (checkHolder)
            ensureNobodyHolds(data, plan.database);
    } catch (const TrelvoError &error) {
        abandon(journal, plan, error);
    }
    result.warnings = SwitchDatabases(journal, plan);
    return result;
}

} // namespace

RestoreResult RestoreCompanyOver(TUrazData &data, const FirmRegistry &registry, const QString &folder,
                                 const QString &backupPath, const QString &password,
                                 const std::function<void()> &release, const BackupProgress &progress,
                                 ReplacedDatabase replaced)
{
    const BackupArchive archive = readArchive(backupPath, password, BackupKind::Company);
    const BackupInfo info = infoFrom(archive);
    const QString folderPath = withSeparator(data.companyFolderPath(folder));

    RestorePlan plan;
    plan.title = QStringLiteral("firmy \"%1\"").arg(info.companyName);
    plan.backupPath = backupPath;
    plan.database = data.companyDatabasePath(folder);
    plan.restored = plan.database + QLatin1String(RestoredSuffix);
    plan.stateFolder = folderPath;
    plan.backupMade = info.made;
    if (archive.contains(FirmIniEntry)) {
        plan.firmIni = registry.firmIniPath(folder);
        plan.stagedFirmIni = plan.firmIni + QLatin1String(RestoredSuffix);
    }

    RestoreResult result;
    if (replaced == ReplacedDatabase::Open) {
        result.keptCopy = SafetyCopyPath(folderPath, SafetyCopy::BeforeRestore, QDateTime::currentDateTime());
        writeCompanyCopy(data, registry, folder, result.keptCopy, part(progress, 0, 40));
        result.removedCopies = KeepNewestSafetyCopies(folderPath);
        plan.aside = plan.database + QLatin1String(AsideSuffix);
    } else {
        // A database that does not open can not be backed up: the file itself is kept.
        plan.aside = folderPath + QStringLiteral("Před obnovou %1.FDB").arg(stamp(QDateTime::currentDateTime()));
        plan.keepAside = true;
        if (QFileInfo::exists(plan.database))
            result.keptCopy = plan.aside;
    }
    const QByteArray firmIni = archive.contains(FirmIniEntry) ? archive.bytes(FirmIniEntry) : QByteArray();
    result = restoreOver(data, archive, plan, firmIni, release, replaced == ReplacedDatabase::Open,
                         part(progress, replaced == ReplacedDatabase::Open ? 40 : 0, 95), result);
    report(progress, 100, QStringLiteral("Firma je obnovena."));
    return result;
}

RestoreResult RestoreCodeListsOver(TUrazData &data, const QString &backupPath, const QString &password,
                                   const std::function<void()> &release, const BackupProgress &progress)
{
    const BackupArchive archive = readArchive(backupPath, password, BackupKind::CodeLists);
    RestorePlan plan;
    plan.title = QStringLiteral("číselníků");
    plan.backupPath = backupPath;
    plan.database = data.commonDatabasePath();
    plan.restored = plan.database + QLatin1String(RestoredSuffix);
    plan.aside = plan.database + QLatin1String(AsideSuffix);

    RestoreResult result;
    result.keptCopy = SafetyCopyPath(data.dataFolder(), SafetyCopy::CodeListsBeforeRestore, QDateTime::currentDateTime());
    BackupCodeLists(data, result.keptCopy, part(progress, 0, 40));
    result.removedCopies = KeepNewestSafetyCopies(data.dataFolder());
    result = restoreOver(data, archive, plan, QByteArray(), release, true, part(progress, 40, 95), result);
    report(progress, 100, QStringLiteral("Číselníky jsou obnoveny."));
    return result;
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
    // Never backed up: whether there is anything to lose at all needs one
    // row of any table, not a count of them.
    const bool changed = state.lastBackup.isValid() ? DataFingerprint(company) != state.fingerprint
                                                     : CompanyHoldsData(company);
    return BackupReminderText(state.lastBackup.date(), today, changed);
}
