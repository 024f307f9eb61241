#pragma once

// The work files of restores, and how an interrupted restore is finished or
// undone at the next start.
//
// A restore never leaves a company without a whole database. Over an existing
// database, the restored one is made beside it ("TRELVOFIRMA.FDB.obnova") and
// checked, and only then do the two change places by renames. As a new
// company, the new folder is prepared completely and registered last. A
// journal ("Obnova.json" in the data folder) says what is under way, so that
// whatever moment the program is killed at, the next start finds the old
// database or the new one in place and removes the work files:
//   Preparing  the restored database is being made: it is removed, nothing
//              else has changed;
//   Switching  the restored database is whole and checked: the change of
//              places is finished;
//   Undoing    a change of places failed and is being taken back: that is
//              finished.
//
// Every rename and removal is checked; a failure that leaves a database
// elsewhere than in its place says where it is.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

inline const char *RestoreJournalFile = "Obnova.json";
// Suffixes of the work files beside a database and beside "Firm.ini".
inline const char *RestoredSuffix = ".obnova";
inline const char *AsideSuffix = ".puvodni";

// The file operations of a restore; tests replace one to make it fail.
struct FileOperations
{
    std::function<bool(const QString &from, const QString &to)> rename;
    std::function<bool(const QString &path)> remove;
    // Puts the contents of `staged` into `target` as a whole and removes `staged`.
    std::function<bool(const QString &staged, const QString &target)> replace;

    // The real ones.
    FileOperations();
};

// One restore: what it makes, and what it replaces or registers.
struct RestorePlan
{
    enum class Kind { InPlace, AsNewCompany };
    Kind kind = Kind::InPlace;
    QString title;          // "firmy "Stavby Novák"", "číselníků": what is restored, for messages
    QString backupPath;     // the backup restored, for messages
    QString database;       // InPlace: the database replaced; AsNewCompany: the one made in the new folder
    QString restored;       // InPlace: the restored database beside it
    QString aside;          // InPlace: where the replaced database goes
    bool keepAside = false; // InPlace: it stays there; else it is removed at the end
    QString firmIni;        // the "Firm.ini" the restored one replaces or is written as; empty: none
    QString stagedFirmIni;  // InPlace: the restored "Firm.ini", staged beside the current one
    QString newFolder;      // AsNewCompany: the registry folder name ("Firm3\") registered last
    QString stateFolder;    // the folder whose "Zaloha.ini" gets the backup's date; empty: none
    QDateTime backupMade;
    QString fingerprint;    // DataFingerprint of the restored database
};

class RestoreJournal
{
public:
    enum class Stage { Preparing, Switching, Undoing };

    explicit RestoreJournal(const QString &dataFolder);
    QString path() const { return m_path; }

    // Writes the journal as a whole. Throws TrelvoError.
    void write(const RestorePlan &plan, Stage stage);
    // The restore under way; nothing when there is none or the journal can
    // not be read.
    std::optional<std::pair<RestorePlan, Stage>> read() const;
    // Removes the journal; false when it stays.
    bool remove(const FileOperations &files = FileOperations());

private:
    QString m_path;
};

// Puts `plan.restored` (and the staged "Firm.ini") in the place of
// `plan.database`, with the journal at Switching. On a failure it takes back
// what it did and throws TrelvoError saying that nothing changed, or, when
// taking back failed as well, where the database is now. Gives warnings that
// do not undo the restore (a file that could not be removed).
QStringList SwitchDatabases(RestoreJournal &journal, const RestorePlan &plan,
                            const FileOperations &files = FileOperations());

// At start: finishes or undoes a restore that was interrupted, then removes
// the work files earlier runs left behind in the data folder and the company
// folders (only files of the program's own names). Gives Czech notes for the
// user about what was found and done; empty when there was nothing.
QStringList FinishInterruptedWork(const QString &dataFolder, const FileOperations &files = FileOperations());

// Gives up a restore that has not reached the change of places: removes what
// it made (the restored database and "Firm.ini", or the prepared folder of a
// new company) and the journal. Gives notes on files that stayed.
QStringList AbandonRestore(RestoreJournal &journal, const RestorePlan &plan,
                           const FileOperations &files = FileOperations());
