#pragma once

// The data module: the two database connections for the whole run, the data
// and template folders, and the SQL trace.
//
//  - ZCommonConnection: the common database with the code lists, shared by all
//    companies (data folder + "TRELVOCOMMON.FDB").
//  - ZUserDataConnection: the open company's database (data folder + company
//    folder + "TRELVOFIRMA.FDB").

#include "Connection.h"
#include "SqlTrace.h"

#include <QString>

#include <functional>

inline const char *CommonDatabaseFile = "TRELVOCOMMON.FDB";
inline const char *CompanyDatabaseFile = "TRELVOFIRMA.FDB";
inline const char *BlankCompanyTemplateFile = "BLANKFIRMA.FDB";
inline const char *TraceFile = "SQLMONITOR.log";

class TUrazData
{
public:
    // Folders end with a separator. Creating the data module creates the data
    // folder (owner-only) and starts the trace file in it.
    explicit TUrazData(const QString &dataFolder = QString(), const QString &templateFolder = QString());
    ~TUrazData();
    TUrazData(const TUrazData &) = delete;
    TUrazData &operator=(const TUrazData &) = delete;

    // The one data module of the running program (the last one created).
    static TUrazData *instance();

    QString dataFolder() const { return m_dataFolder; }
    QString templateFolder() const { return m_templateFolder; }
    QString commonDatabasePath() const;
    // `companyFolder` as the registry keeps it, e.g. "Firm1\".
    QString companyFolderPath(const QString &companyFolder) const;
    QString companyDatabasePath(const QString &companyFolder) const;

    // Puts the protocol and host (and, for a server, optional credentials)
    // into both connections. Empty user or password keep the built-in ones.
    void setDatabaseServer(const QString &protocol, const QString &hostName,
                           const QString &user = QString(), const QString &password = QString());

    // (Re)opens both connections for a company folder and brings both
    // databases to the schema version of this program (SchemaUpgrade.h)
    // before anything reads them. The common database is copied from its
    // template when it does not exist yet; a missing company database is
    // never made here (CreateCompanyDatabase makes it for a new company): it
    // is reported, naming the file. Throws TrelvoError; the company is then
    // not open.
    void ConnectDatabases(const QString &companyFolder);

    // (Re)opens the common database alone, copied from its template when it
    // does not exist yet and brought up to date. Throws TrelvoError.
    void ConnectCommon();

    // Copies the empty company template into the company folder, for a
    // company being created. Never overwrites a database that is there.
    // Throws TrelvoError when the copy can not be made.
    void CreateCompanyDatabase(const QString &companyFolder);

    // The schema versions of the open databases; 0 while a database is not open.
    int commonSchemaVersion() const { return m_commonVersion; }
    int companySchemaVersion() const { return m_companyVersion; }

    // Runs before the first upgrade step of a company database, with the
    // company folder and the version found; gives the path of the copy it made
    // (empty for none). The company layer backs the company up here.
    std::function<QString(const QString &companyFolder, int fromVersion)> beforeCompanyUpgrade;

    // Called at the end of ConnectDatabases, once both databases are open; the
    // main window opens its injury book list here.
    std::function<void()> onCompanyConnected;

    SqlTrace trace;
    Connection ZCommonConnection;
    Connection ZUserDataConnection;

private:
    QString m_dataFolder;
    QString m_templateFolder;
    int m_commonVersion = 0;
    int m_companyVersion = 0;
};

// Copies the empty company template of `templateFolder` to `database`, for a
// company being created; a database already there is kept. Throws
// TrelvoError when the copy can not be made.
void CopyCompanyTemplate(const QString &templateFolder, const QString &database);

// The one way to the databases of the running program. The common database
// is connected (ConnectCommon) first when it is not yet; throws TrelvoError when there is no
// data module or it cannot connect.
Connection &CommonConnection();
// The open company's connection; throws TrelvoError ("Není otevřena databáze
// žádné firmy.") when no company is open.
Connection &CompanyConnection();
