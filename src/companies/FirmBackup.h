#pragma once

// Backing up a company, or the common database with the code lists, into one
// backup file (".trz", see BackupArchive.h), and getting it back.
//
// A company's backup holds the engine's backup of its database (made while
// the database stays open, see DatabaseService.h) and its "Firm.ini"; the
// header names the company, the date and the numbers of employees
// (ZAMESTNANCI) and injury book entries (URAZEVIDOVANY) it holds.
//
// Restoring never touches the current data before the restored database has
// been made in a new file and opened: over the open company, the current
// state is first backed up beside it, the backup restored into a new file and
// checked, and only then the old database replaced. A failure at any step
// leaves the current company as it was.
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
BackupInfo BackupCompany(TUrazData &data, const FirmRegistry &registry, const QString &folder, const QString &target,
                         const BackupProgress &progress = {});
// True when the company database open on `company` holds anything the user
// entered (employees, departments, injuries, contacts).
bool CompanyHoldsData(Connection &company);
// The copy made before the database of the company of `folder` is upgraded:
// "Před aktualizací <date and time>.trz" in the company folder, made only
// when the company holds data. Gives its path, or an empty text when none was
// needed.
QString BackupBeforeUpgrade(TUrazData &data, const FirmRegistry &registry, const QString &folder,
                            const BackupProgress &progress = {});

// Backs up the common database into `target`.
BackupInfo BackupCodeLists(TUrazData &data, const QString &target, const BackupProgress &progress = {});

// Reads and checks a backup file and tells what it holds.
BackupInfo ReadBackupInfo(const QString &path);

// Restores a company backup as a new company (a new folder "Firm<N>",
// registered after the company's other folders). Gives its folder name.
QString RestoreCompanyAsNew(TUrazData &data, const FirmRegistry &registry, const QString &backupPath,
                            const BackupProgress &progress = {});

// Restores a company backup over the company of `folder`. `release` is
// called once the restored database is ready and checked, and must close
// every hold of the program on the company's database (the window's lists
// and the connection); the caller opens the company again afterwards,
// whether the restore succeeded or not. Gives the path of the backup of the
// state before the restore, made in the company folder.
QString RestoreCompanyOver(TUrazData &data, const FirmRegistry &registry, const QString &folder,
                           const QString &backupPath, const std::function<void()> &release,
                           const BackupProgress &progress = {});

// The same for the common database; the backup of the state before lies in
// the data folder.
QString RestoreCodeListsOver(TUrazData &data, const QString &backupPath, const std::function<void()> &release,
                             const BackupProgress &progress = {});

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
// `companyFolderPath`.
QString BackupReminderFor(Connection &company, const QString &companyFolderPath, const QDate &today);
