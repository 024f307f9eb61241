#pragma once

// Backing up a company, or the common database with the code lists, into one
// backup file (".trz", see BackupArchive.h), and getting it back.
//
// A company's backup holds the engine's backup of its database (made while
// the database stays open, see DatabaseService.h) and its "Firm.ini"; the
// header names the company, the date and the numbers of employees
// (ZAMESTNANCI) and injury book entries (URAZEVIDOVANY) it holds. A backup
// the user makes may be encrypted with a password; the safety copies the
// program keeps in a company folder before it changes the whole database
// (before a restore, before an upgrade) never are, and ask nothing.
//
// Restoring never touches the current data before the restored database has
// been made in a new file and checked: over a company, the current state is
// first kept beside it, the backup restored into a new file and checked, and
// only then the two change places (see FirmBackupWork.h, which also finishes
// a restore that was interrupted). A failure at any step leaves the current
// company as it was, or says exactly where its database is.
//
// Every function throws TrelvoError with a Czech message.

#include "BackupArchive.h"
#include "FirmRegistry.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

class Connection;
class TUrazData;

inline const char *BackupFileSuffix = "trz";
// Kept in each company folder: when the company was last backed up. Not in
// "Firm.ini", which is written anew whenever the company's details are saved.
inline const char *BackupStateFile = "Zaloha.ini";

enum class BackupKind { Company, CodeLists };

// What a backup file holds, from its header.
struct BackupInfo
{
    BackupKind kind = BackupKind::Company;
    QString path;
    QString companyName;
    QDateTime made;
    int employees = 0;   // company: rows of ZAMESTNANCI
    int injuries = 0;    // company: rows of URAZEVIDOVANY
    int rows = 0;        // code lists: rows of all tables
    qint64 fileSize = 0;
    bool encrypted = false;
};

// Progress of a long step, 0 to 100, with a line saying what is going on.
using BackupProgress = std::function<void(int percent, const QString &text)>;

// "<company> <yyyy-mm-dd>.trz", with characters no file name may hold replaced.
QString DefaultBackupFileName(const QString &companyName, const QDate &date);
// The user's documents folder (the home folder when there is none).
QString DefaultBackupFolder();
// A short Czech description of the backup: name, date, counts, size.
QString DescribeBackup(const BackupInfo &info);

// Backs up the company of `folder` (as the registry keeps it) into `target`
// and remembers the date in the company folder. The database may be open.
// A non-empty `password` encrypts the backup.
BackupInfo BackupCompany(TUrazData &data, const FirmRegistry &registry, const QString &folder, const QString &target,
                         const BackupProgress &progress = {}, const QString &password = QString());
// True when the company database open on `company` holds anything the user
// entered (employees, departments, injuries, contacts).
bool CompanyHoldsData(Connection &company);
// The copy made before the database of the company of `folder` is upgraded:
// a safety copy "Před aktualizací <date and time>.trz" in the company folder
// (see WriteSafetyCopy), made only when the company holds data. Gives its
// path, or an empty text when none was needed.
QString BackupBeforeUpgrade(TUrazData &data, const FirmRegistry &registry, const QString &folder,
                            const BackupProgress &progress = {});

// Backs up the common database into `target`.
BackupInfo BackupCodeLists(TUrazData &data, const QString &target, const BackupProgress &progress = {},
                           const QString &password = QString());

// ---------------------------------------------------------- safety copies

// The copies the program keeps in a folder before it replaces a whole
// database: "Před obnovou <date time>.trz" and "Před aktualizací <date time>.trz"
// in a company folder, "Číselníky před obnovou <date time>.trz" in the data
// folder.
enum class SafetyCopy { BeforeRestore, BeforeUpgrade, CodeListsBeforeRestore };
// How many copies of each kind a folder keeps.
constexpr int SafetyCopiesKept = 3;

// A new file name in `folderPath` for a copy of `kind` made at `when`.
QString SafetyCopyPath(const QString &folderPath, SafetyCopy kind, const QDateTime &when);
// Backs up the company of `folder` into its own folder, unencrypted and
// without a question, and keeps the newest SafetyCopiesKept copies of that
// kind. Does not count as the user's backup (the reminder stays). Gives the
// copy's path.
QString WriteSafetyCopy(TUrazData &data, const FirmRegistry &registry, const QString &folder, SafetyCopy kind,
                        const BackupProgress &progress = {});
// Removes all but the newest SafetyCopiesKept copies of each kind from
// `folderPath` (files of other names are never touched). Gives the names of
// the files removed.
QStringList KeepNewestSafetyCopies(const QString &folderPath);

// ---------------------------------------------------------- restore

// Whether the backup file is encrypted, so that a password must be asked.
bool BackupNeedsPassword(const QString &path);
// Reads and checks a backup file and tells what it holds. Throws
// WrongBackupPassword when the password does not open it.
BackupInfo ReadBackupInfo(const QString &path, const QString &password = QString());

// Restores a company backup as a new company (a new folder "Firm<N>",
// registered after the company's other folders). Gives its folder name.
QString RestoreCompanyAsNew(TUrazData &data, const FirmRegistry &registry, const QString &backupPath,
                            const QString &password = QString(), const BackupProgress &progress = {});

// The state of the database a restore replaces.
enum class ReplacedDatabase {
    Open,     // it opens: a safety copy of it is made first
    Broken,   // it did not open (damaged, missing, ...): the file itself is kept aside
};

// How a restore over an existing database ended.
struct RestoreResult
{
    QString keptCopy;           // where the state before the restore is kept; empty when there was none
    QStringList removedCopies;  // older safety copies removed to keep the newest ones
    QStringList warnings;       // what went wrong without undoing the restore
};

// Restores a company backup over the company of `folder`. `release` is
// called once the restored database is ready and checked, and must close
// every hold of the program on the company's database (the window's lists
// and the connection); the caller opens the company again afterwards,
// whether the restore succeeded or not.
RestoreResult RestoreCompanyOver(TUrazData &data, const FirmRegistry &registry, const QString &folder,
                                 const QString &backupPath, const QString &password,
                                 const std::function<void()> &release, const BackupProgress &progress = {},
                                 ReplacedDatabase replaced = ReplacedDatabase::Open);

// The same for the common database; the copy of the state before lies in the
// data folder.
RestoreResult RestoreCodeListsOver(TUrazData &data, const QString &backupPath, const QString &password,
                                   const std::function<void()> &release, const BackupProgress &progress = {});

// ------------------------------------------------------------------ reminder

struct BackupState
{
    QDateTime lastBackup;  // invalid: never backed up
    QString fingerprint;   // DataFingerprint of the database at that time
};

BackupState ReadBackupState(const QString &companyFolderPath);
void WriteBackupState(const QString &companyFolderPath, const BackupState &state);

// Days without a backup after which a changed company is reminded of one.
constexpr int BackupReminderDays = 30;

// The status-bar reminder, empty when none is due: the company has changed
// since its last backup and that backup is at least BackupReminderDays old,
// or it has never been backed up and holds data.
QString BackupReminderText(const QDate &lastBackup, const QDate &today, bool changedSince);
// The reminder for the company open on `company`, whose folder is
// `companyFolderPath`. Reads only `company` and the folder's backup state, so
// it may run on a connection of its own. Throws TrelvoError.
QString BackupReminderFor(Connection &company, const QString &companyFolderPath, const QDate &today);
