/*
 * Carries out the file side of a restore and recovers from one that was interrupted.
 * SwitchDatabases writes a journal before it moves the current database aside and puts the
 * restored one in its place. On failure it marks the journal for undoing, takes the moves back and
 * removes the prepared files. At the next start, FinishInterruptedWork reads any journal left
 * behind: an interrupted preparation or undo is rolled back, while an interrupted switch is
 * completed. It then sweeps every company folder and the data folder for leftovers. All renames,
 * removals and replacements go through FileOperations, so the file primitives can be exchanged as
 * one set.
 */
#include "FirmBackupWork.h"

#include "DataFiles.h"
#include "Error.h"
#include "Firm.h"
#include "FirmBackup.h"
#include "FirmRegistry.h"
#include "UrazData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace {

// Paths in messages use the platform's separators.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool exists(const QString &path)
{
    // An empty path counts as missing, so empty plan fields are skipped without touching the disk.
    return !path.isEmpty() && QFileInfo::exists(path);
}

const char *stageName(RestoreJournal::Stage stage)
{
    // These strings are the journal's stage values, and read() matches them back; changing one
    // makes journals written with the old value unreadable.
    switch (stage) {
    case RestoreJournal::Stage::Preparing:
        return "priprava";
    case RestoreJournal::Stage::Switching:
        return "prepnuti";
    case RestoreJournal::Stage::Undoing:
        return "navrat";
    }
    // An unmatched value that read() never accepts.
    return "";
}

// Reads the whole staged file and writes the target through QSaveFile, so the target holds either
// the old or the new content. It returns false if any step fails, including removal of the staged
// file after the target was already replaced.
bool replaceWithStaged(const QString &staged, const QString &target)
{
    QFile in(staged);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    in.close();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return false;
    MakePrivate(target);
    return QFile::remove(staged);
}

// The sentence that says where things are when a change of places could not
// be taken back.
QString stuckText(const RestorePlan &plan)
{
    // The second part depends on whether the restored database still occupies the original place.
    return QStringLiteral("Původní databázi se nepodařilo vrátit na její místo: je teď v souboru \"%1\" a na místě "
                          "\"%2\" %3. Program ji vrátí na místo při příštím spuštění; do té doby tuto firmu "
                          "neotevírejte. Můžete také soubor \"%1\" přejmenovat na \"%2\" sami.")
        .arg(shown(plan.aside), shown(plan.database),
             exists(plan.database) ? QStringLiteral("je databáze obnovená ze zálohy")
                                   : QStringLiteral("teď žádná databáze není"));
}

// Takes back a change of places: the restored database goes back beside the
// current one, the replaced one back into its place. Checked step by step.
bool undoSwitch(const RestorePlan &plan, bool asideMoved, const FileOperations &files)
{
    // If nothing was moved aside there is nothing to take back.
    if (!asideMoved)
        return true;
    // The restored database is moved back to its staged name first, freeing the place for the
    // original.
    if (exists(plan.database) && !files.rename(plan.database, plan.restored))
        return false;
    // The original returns to its place; a false result leaves it under the aside name.
    return files.rename(plan.aside, plan.database);
}

void removeOrNote(const QString &path, const FileOperations &files, QStringList &notes)
{
    // A missing file is not an error; only a failed removal of an existing file becomes a note.
    if (exists(path) && !files.remove(path))
        notes << QStringLiteral("Pracovní soubor \"%1\" nelze odstranit; odstraňte ho prosím sami.").arg(shown(path));
}

// Removes what a restore made before the change of places: the restored
// database and "Firm.ini" beside the current ones, or the files of a new
// company's folder and the folder when nothing else is in it.
void removePrepared(const RestorePlan &plan, const FileOperations &files, QStringList &notes)
{
    // An in-place restore prepared only the staged database and ini beside the current files.
    if (plan.kind == RestorePlan::Kind::InPlace) {
        removeOrNote(plan.restored, files, notes);
        removeOrNote(plan.stagedFirmIni, files, notes);
        return;
    }
    // For a new company, its database, ini and backup-state file are removed. rmdir succeeds only
    // on an empty folder, so any other file keeps the folder.
    const QString folder = QFileInfo(plan.database).absolutePath();
    for (const QString &path : {plan.database, plan.firmIni, QDir(folder).filePath(QLatin1String(BackupStateFile))})
        removeOrNote(path, files, notes);
    QDir().rmdir(folder);
}

QString timeOf(const RestorePlan &plan)
{
    // Gives the phrase naming the backup file, or nothing when the plan has no backup path.
    return plan.backupPath.isEmpty() ? QString() : QStringLiteral(" ze zálohy \"%1\"").arg(shown(plan.backupPath));
}

// ---------------------------------------------------------- left-overs

// A temporary name made for a file written as a whole: the name, a dot and
// six letters or digits.
const QRegularExpression TemporaryCopy(QStringLiteral(
    "^(Firm\\.ini|Zaloha\\.ini|index\\.ini|Obnova\\.json|napoveda\\.html|TRELVOFIRMA\\.FDB|TRELVOCOMMON\\.FDB|"
    "qt_temp|.+\\.trz)\\.[A-Za-z0-9]{6}$"));
// The work folder of a backup or restore of earlier versions, and what it held.
const QRegularExpression WorkFolder(QStringLiteral("^zaloha-[A-Za-z0-9]{6}$"));
// Allows an optional six-character suffix, so both "databaze.fbk" and "databaze.fbk.Ab12Cd" match.
const QRegularExpression WorkFolderFile(
    QStringLiteral("^(databaze\\.fbk|TRELVOFIRMA\\.FDB|TRELVOCOMMON\\.FDB)(\\.[A-Za-z0-9]{6})?$"));

// Removes leftovers of restores and whole-file writes in one folder; a missing folder is skipped.
void sweepFolder(const QString &folderPath, const FileOperations &files, QStringList &notes)
{
    const QDir folder(folderPath);
    if (!folder.exists())
        return;
    // Each of the two database names is checked for a staged restored copy and for a copy moved
    // aside.
    for (const char *name : {CompanyDatabaseFile, CommonDatabaseFile}) {
        const QString database = folder.filePath(QLatin1String(name));
        const QString restored = database + QLatin1String(RestoredSuffix);
        const QString aside = database + QLatin1String(AsideSuffix);
        if (QFileInfo(restored).isFile())
            removeOrNote(restored, files, notes);
        if (!QFileInfo(aside).isFile())
            continue;
        // A database moved aside by an earlier version that was stopped: back
        // into its place when that is empty, else it had been replaced.
        if (exists(database)) {
            removeOrNote(aside, files, notes);
        } else if (files.rename(aside, database)) {
            notes << QStringLiteral("Databáze \"%1\" byla po přerušené obnově vrácena na své místo.").arg(shown(database));
        } else {
            notes << QStringLiteral("Databáze \"%1\" je po přerušené obnově v souboru \"%2\" a nelze ji vrátit na "
                                    "místo. Přejmenujte prosím soubor \"%2\" na \"%1\".")
                         .arg(shown(database), shown(aside));
        }
    }
    // A staged ini is left only by an interrupted in-place restore and is never needed again once
    // the journal is handled.
    const QString stagedIni = folder.filePath(QLatin1String(FirmIniFile) + QLatin1String(RestoredSuffix));
    if (QFileInfo(stagedIni).isFile())
        removeOrNote(stagedIni, files, notes);
    // Hidden files are included, and only names matching the temporary-copy pattern are removed.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        if (TemporaryCopy.match(name).hasMatch())
            removeOrNote(folder.filePath(name), files, notes);
}

void sweepWorkFolders(const QString &dataFolder, const FileOperations &files, QStringList &notes)
{
    const QDir data(dataFolder);
    // Only subfolders whose names match the work-folder pattern are considered.
    for (const QString &name : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!WorkFolder.match(name).hasMatch())
            continue;
        // all_of holds for an empty list, so an empty work folder is simply removed.
        const QDir work(data.filePath(name));
        const QStringList entries = work.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // A folder holding anything else is not the program's: left alone.
        if (!std::all_of(entries.begin(), entries.end(),
                         [&](const QString &entry) { return WorkFolderFile.match(entry).hasMatch() && QFileInfo(work.filePath(entry)).isFile(); }))
            continue;
        for (const QString &entry : entries)
            removeOrNote(work.filePath(entry), files, notes);
        // rmdir fails quietly if a file could not be removed, and the folder stays.
        data.rmdir(name);
    }
}

// Finishes what the journal says; gives false when something stays undone.
bool finishJournal(const RestorePlan &plan, RestoreJournal::Stage stage, const FileOperations &files,
                   const QString &dataFolder, QStringList &notes)
{
    // Every note starts with this sentence naming the restore and its backup.
    const QString what = QStringLiteral("Obnova %1%2 byla přerušena (program byl ukončen).").arg(plan.title, timeOf(plan));
    const bool inPlace = plan.kind == RestorePlan::Kind::InPlace;

    // Preparing means nothing was switched yet, so removing the prepared files restores the
    // earlier state.
    if (stage == RestoreJournal::Stage::Preparing) {
        removePrepared(plan, files, notes);
        notes << what + (inPlace ? QStringLiteral(" Nic nebylo změněno.") : QStringLiteral(" Nová firma nebyla přidána."));
        return true;
    }

    // An aside file means the original is still out of its place and must be put back before the
    // prepared files go.
    if (stage == RestoreJournal::Stage::Undoing) {
        if (exists(plan.aside) && !undoSwitch(plan, true, files)) {
            notes << what + QLatin1Char(' ') + stuckText(plan);
            // Returning false keeps the journal, so the next start tries again.
            return false;
        }
        removePrepared(plan, files, notes);
        notes << what + QStringLiteral(" Nic nebylo změněno.");
        return true;
    }

    // Switching: the restored database is whole; the change is finished.
    if (!inPlace) {
        // For a new company the files are complete, and only registering the prepared folder
        // remains.
        try {
            FirmRegistry(dataFolder).RegisterPreparedFirm(plan.newFolder);
        } catch (const TrelvoError &error) {
            notes << what + QLatin1Char(' ') + error.message();
            return false;
        }
    } else {
        // A restored file still present means the renames did not finish.
        if (exists(plan.restored)) {
            // The original cannot be moved aside if an aside file already exists, because that
            // file would be overwritten or the rename would fail.
            if (exists(plan.database) && (exists(plan.aside) || !files.rename(plan.database, plan.aside))) {
                notes << what
                             + QStringLiteral(" Obnovenou databázi \"%1\" nelze dát na místo \"%2\", protože tu "
                                              "nelze přesunout stranou. Firma zůstává v souboru \"%2\".")
                                   .arg(shown(plan.restored), shown(plan.database));
                return false;
            }
            if (!files.rename(plan.restored, plan.database)) {
                notes << what + QLatin1Char(' ') + stuckText(plan);
                return false;
            }
        }
        // The staged ini is applied even when the database had already been switched before the
        // interruption.
        if (exists(plan.stagedFirmIni) && !files.replace(plan.stagedFirmIni, plan.firmIni)) {
            notes << what
                         + QStringLiteral(" Údaje firmy ze zálohy (\"%1\") nelze zapsat do \"%2\"; databáze je již "
                                          "obnovena.")
                               .arg(shown(plan.stagedFirmIni), shown(plan.firmIni));
            return false;
        }
        // The original is removed unless the plan keeps it, as for a broken company's database.
        if (!plan.keepAside && exists(plan.aside))
            removeOrNote(plan.aside, files, notes);
    }
    // A failure here is ignored, as in SwitchDatabases.
    if (!plan.stateFolder.isEmpty()) {
        try {
            WriteBackupState(plan.stateFolder, {plan.backupMade, plan.fingerprint});
        } catch (const TrelvoError &) {
            // Only the reminder of the next backup depends on it.
        }
    }
    notes << what + QStringLiteral(" Obnova byla při tomto spuštění dokončena.");
    return true;
}

} // namespace

// The defaults use QFile directly, and QFile::rename fails when the target already exists.
FileOperations::FileOperations()
    : rename([](const QString &from, const QString &to) { return QFile::rename(from, to); }),
      remove([](const QString &path) { return QFile::remove(path); }),
      replace(replaceWithStaged)
{
}

// ------------------------------------------------------------------ journal

RestoreJournal::RestoreJournal(const QString &dataFolder)
    : m_path(QDir(dataFolder).filePath(QLatin1String(RestoreJournalFile)))
{
}

// Stores the whole plan with the stage, so finishJournal can work from this file alone after a
// crash.
void RestoreJournal::write(const RestorePlan &plan, Stage stage)
{
    QJsonObject json;
    json.insert(QStringLiteral("stav"), QLatin1String(stageName(stage)));
    json.insert(QStringLiteral("druh"), plan.kind == RestorePlan::Kind::InPlace ? QStringLiteral("naMiste")
                                                                                 : QStringLiteral("novaFirma"));
    json.insert(QStringLiteral("nazev"), plan.title);
    json.insert(QStringLiteral("zaloha"), plan.backupPath);
    json.insert(QStringLiteral("databaze"), plan.database);
    json.insert(QStringLiteral("obnovena"), plan.restored);
    json.insert(QStringLiteral("stranou"), plan.aside);
    json.insert(QStringLiteral("ponechat"), plan.keepAside);
    json.insert(QStringLiteral("firmIni"), plan.firmIni);
    json.insert(QStringLiteral("firmIniObnovene"), plan.stagedFirmIni);
    json.insert(QStringLiteral("slozka"), plan.newFolder);
    json.insert(QStringLiteral("stavZalohy"), plan.stateFolder);
    json.insert(QStringLiteral("porizena"), plan.backupMade.toString(Qt::ISODate));
    json.insert(QStringLiteral("otisk"), plan.fingerprint);
    const QByteArray bytes = QJsonDocument(json).toJson();
    QSaveFile file(m_path);
    // The message says nothing changed because callers write the journal before their first
    // rename.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw TrelvoError(QStringLiteral("Záznam o průběhu obnovy \"%1\" nelze zapsat. Zkontrolujte, zda je na disku "
                                         "dost místa. Nic nebylo změněno.\n\n%2")
                              .arg(shown(m_path), file.errorString()));
    MakePrivate(m_path);
}

// A missing or unreadable file, malformed JSON or an unknown stage all give nullopt.
std::optional<std::pair<RestorePlan, RestoreJournal::Stage>> RestoreJournal::read() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    const QString stageText = json.value(QStringLiteral("stav")).toString();
    std::optional<Stage> stage;
    for (Stage candidate : {Stage::Preparing, Stage::Switching, Stage::Undoing})
        if (stageText == QLatin1String(stageName(candidate)))
            stage = candidate;
    if (!stage)
        return std::nullopt;
    RestorePlan plan;
    // Any value other than the new-company one is read as an in-place restore.
    plan.kind = json.value(QStringLiteral("druh")).toString() == QLatin1String("novaFirma")
                    ? RestorePlan::Kind::AsNewCompany
                    : RestorePlan::Kind::InPlace;
    plan.title = json.value(QStringLiteral("nazev")).toString();
    plan.backupPath = json.value(QStringLiteral("zaloha")).toString();
    plan.database = json.value(QStringLiteral("databaze")).toString();
    plan.restored = json.value(QStringLiteral("obnovena")).toString();
    plan.aside = json.value(QStringLiteral("stranou")).toString();
    plan.keepAside = json.value(QStringLiteral("ponechat")).toBool();
    plan.firmIni = json.value(QStringLiteral("firmIni")).toString();
    plan.stagedFirmIni = json.value(QStringLiteral("firmIniObnovene")).toString();
    plan.newFolder = json.value(QStringLiteral("slozka")).toString();
    plan.stateFolder = json.value(QStringLiteral("stavZalohy")).toString();
    plan.backupMade = QDateTime::fromString(json.value(QStringLiteral("porizena")).toString(), Qt::ISODate);
    plan.fingerprint = json.value(QStringLiteral("otisk")).toString();
    return std::make_pair(plan, *stage);
}

bool RestoreJournal::remove(const FileOperations &files)
{
    // A journal that does not exist counts as removed.
    return !QFileInfo::exists(m_path) || files.remove(m_path);
}

// ------------------------------------------------------------------ switch

QStringList SwitchDatabases(RestoreJournal &journal, const RestorePlan &plan, const FileOperations &files)
{
    // Written before any rename; if this throws, nothing has been touched yet.
    journal.write(plan, RestoreJournal::Stage::Switching);
    // Without an existing database the restored one simply takes the empty place, and nothing is
    // moved aside.
    const bool hadDatabase = exists(plan.database);

    // Takes back the change after a failure and throws what the user must know.
    const auto fail = [&](const QString &reason, bool asideMoved) {
        try {
            journal.write(plan, RestoreJournal::Stage::Undoing);
        } catch (const TrelvoError &) {
            // Taking back goes on; a start after a crash would finish the restore instead.
        }
        const bool undone = undoSwitch(plan, asideMoved, files);
        const QString stuck = undone ? QString() : stuckText(plan);
        QStringList notes;
        removePrepared(plan, files, notes);
        if (!undone)
            throw TrelvoError(reason + QLatin1Char(' ') + stuck);
        journal.remove(files);
        throw TrelvoError(reason
                          + (hadDatabase ? QStringLiteral(" Nic nebylo změněno: databáze zůstává v souboru \"%1\".")
                                               .arg(shown(plan.database))
                                         : QStringLiteral(" Nic nebylo změněno.")));
    };

    // Step one moves the original aside; nothing has moved yet if this fails.
    if (hadDatabase && !files.rename(plan.database, plan.aside))
        fail(QStringLiteral("Databázi \"%1\" nelze přesunout stranou (do \"%2\"), proto ji nelze nahradit obnovenou.")
                 .arg(shown(plan.database), shown(plan.aside)),
             false);
    // From here a failure must move the original back, if there was one.
    if (!files.rename(plan.restored, plan.database))
        fail(QStringLiteral("Obnovenou databázi \"%1\" nelze přesunout na místo \"%2\".")
                 .arg(shown(plan.restored), shown(plan.database)),
             hadDatabase);
    // Only plans with a staged ini replace the company ini.
    if (!plan.stagedFirmIni.isEmpty() && !files.replace(plan.stagedFirmIni, plan.firmIni))
        fail(QStringLiteral("Údaje firmy ze zálohy nelze zapsat do \"%1\".").arg(shown(plan.firmIni)), hadDatabase);

    QStringList warnings;
    // A leftover aside file is removed by sweepFolder at the next start, because the database then
    // exists.
    if (hadDatabase && !plan.keepAside && !files.remove(plan.aside))
        warnings << QStringLiteral("Původní databázi \"%1\" se nepodařilo odstranit; odstraní ji program při příštím "
                                   "spuštění.")
                        .arg(shown(plan.aside));
    if (!plan.stateFolder.isEmpty()) {
        try {
            WriteBackupState(plan.stateFolder, {plan.backupMade, plan.fingerprint});
        } catch (const TrelvoError &) {
            // Only the reminder of the next backup depends on it.
        }
    }
    // A journal left behind here would make the next start try to finish an already finished
    // switch.
    if (!journal.remove(files))
        warnings << QStringLiteral("Záznam o průběhu obnovy \"%1\" se nepodařilo odstranit.").arg(shown(journal.path()));
    return warnings;
}

// Used before the switch: removes the prepared files and the journal, and returns notes of what
// could not be removed.
QStringList AbandonRestore(RestoreJournal &journal, const RestorePlan &plan, const FileOperations &files)
{
    QStringList notes;
    removePrepared(plan, files, notes);
    if (!journal.remove(files))
        notes << QStringLiteral("Záznam o průběhu obnovy \"%1\" nelze odstranit.").arg(shown(journal.path()));
    return notes;
}

// ------------------------------------------------------------------ start

QStringList FinishInterruptedWork(const QString &dataFolder, const FileOperations &files)
{
    QStringList notes;
    RestoreJournal journal(dataFolder);
    // The journal is removed only when finishJournal succeeded; otherwise it stays for another
    // attempt.
    if (const auto entry = journal.read()) {
        if (finishJournal(entry->first, entry->second, files, dataFolder, notes) && !journal.remove(files))
            notes << QStringLiteral("Záznam o průběhu obnovy \"%1\" nelze odstranit; odstraňte ho prosím sami.")
                         .arg(shown(journal.path()));
    } else if (QFileInfo::exists(journal.path())) {
        // A journal cut by a crash while it was written first: nothing had started yet.
        journal.remove(files);
    }

    // Besides the data folder, each registered company's folder is swept, with its display path
    // converted back to internal separators.
    QStringList folders = {dataFolder};
    const FirmRegistry registry(dataFolder);
    for (const FirmEntry &firm : registry.Firms())
        folders << registry.folderPathForDisplay(firm.folder);
    for (const QString &folder : folders)
        sweepFolder(QDir::fromNativeSeparators(folder), files, notes);
    // Work folders are looked for only in the data folder.
    sweepWorkFolders(dataFolder, files, notes);
    return notes;
}
