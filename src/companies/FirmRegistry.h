#pragma once

// The registry of administered companies in "index.ini" of the data folder:
//
//   [Setup]    LastFirmPath=Firm1\        the company opened last
//              FailedFirmPath=Firm1\      the company that failed to open, if any
//   [Database] protocol=..., hostname=... (read only; put there by hand for a
//              server; optional user=, password= override the built-in login)
//   [Firmy]    path1=Firm1\, path3=Firm3\ one key per company, in list order
//
// Each company folder holds "Firm.ini" with the company's name and settings.
// Questions to the user are passed in, so the windows and the tests share
// this one implementation.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

inline const char *IndexIniFile = "index.ini";

// Asks a Yes/No question (captioned "Potvrzení") and gives the answer.
using AskYesNo = std::function<bool(const QString &question)>;

struct FirmEntry
{
    QString name;
    QString folder;  // as kept in "Firmy", e.g. "Firm2\"
};

// Where a new company's database comes from: the empty template, or a
// restore that puts its own database into the folder afterwards.
enum class NewFirmDatabase { FromTemplate, Restored };

struct DatabaseServerSettings
{
    QString protocol;
    QString hostName;
    QString user;
    QString password;
};

class FirmRegistry
{
public:
    // `dataFolder` ends with a separator; new companies' databases are
    // copied from the templates in `templateFolder`.
    explicit FirmRegistry(const QString &dataFolder, const QString &templateFolder = QString());

    QString dataFolder() const { return m_dataFolder; }
    QString indexPath() const;
    QString firmIniPath(const QString &folder) const;
    // The folder on disk, native separators, for showing to the user.
    QString folderPathForDisplay(const QString &folder) const;

    QString lastFirmPath() const;
    void setLastFirmPath(const QString &folder);
    // The company whose database failed to open at the last attempt ([Setup]
    // FailedFirmPath), so that a start does not run into the same error again;
    // empty once a company opened.
    QString failedFirmPath() const;
    void setFailedFirmPath(const QString &folder);
    DatabaseServerSettings databaseSettings() const;

    QStringList ListFirms() const;
    std::optional<FirmEntry> GetFirm(int position) const;
    // Every registered company, in list order.
    QList<FirmEntry> Firms() const;

    // The first free company number from `start`. A folder "Firm<N>" left
    // behind is offered to the user; declining moves on to the next number.
    int NextFirmNumber(int start, const AskYesNo &askUseFolder) const;
    // Creates the folder (one level) and writes the name into its "Firm.ini".
    void CreateFirmFolder(const QString &name, const QString &folder) const;

    // Makes the folder of a new company with the next free number, its
    // "Firm.ini" and (FromTemplate) its database from the empty template,
    // then registers it; gives its folder name ("Firm<N>\"). A database found
    // in a folder left behind is kept. A name that "Firm.ini" cannot store is
    // refused (TrelvoError) before anything is written; when the database can
    // not be made, the company is not registered.
    QString AddFirm(const QString &name, const AskYesNo &askUseFolder,
                    NewFirmDatabase database = NewFirmDatabase::FromTemplate) const;
    // The folder name of company number `number` ("Firm3\").
    static QString FolderNameFor(int number);
    // Registers a company folder made beforehand under its number (a company
    // restored from a backup is registered once its folder is complete);
    // nothing when it is registered already. Throws TrelvoError.
    void RegisterPreparedFirm(const QString &folder) const;
    // First start: creates the data folder when missing, then adds the company.
    QString CreateFirstFirm(const QString &name, const AskYesNo &askUseFolder) const;
    // Gives the company at `position` a new name in its "Firm.ini".
    void RenameFirm(int position, const QString &name) const;
    // Deletes the key of the company at `position`; gives its folder name.
    std::optional<QString> RemoveFirmKey(int position) const;
    // Deletes the files of earlier versions and "Firm.ini" from the company
    // folder, then moves the rest with the folder to the trash. A folder that
    // holds `openDatabasePath` (the company that is open) is left untouched.
    // Returns false when the folder could not be removed; otherwise
    // `pathInTrash` (when given) gets where the folder went.
    bool RemoveFirmFiles(const QString &folder, const QString &openDatabasePath = QString(),
                         QString *pathInTrash = nullptr) const;
    // True when `databasePath` lies in the company folder `folder`.
    bool holdsDatabase(const QString &folder, const QString &databasePath) const;

private:
    QString folderPath(const QString &folder) const;
    QString pathKeyAt(int position) const;

    QString m_dataFolder;
    QString m_templateFolder;
};
