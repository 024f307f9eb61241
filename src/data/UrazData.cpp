#include "UrazData.h"

#include "DataFiles.h"
#include "Error.h"
#include "SchemaUpgrade.h"

#include <QDir>
#include <QFileInfo>

namespace {

TUrazData *currentDataModule = nullptr;

QString uniqueName(const char *role, const void *owner)
{
    return QStringLiteral("%1-%2").arg(QLatin1String(role)).arg(quintptr(owner), 0, 16);
}

} // namespace

TUrazData::TUrazData(const QString &dataFolder, const QString &templateFolder)
    : ZCommonConnection(uniqueName("common", this), &trace),
      ZUserDataConnection(uniqueName("company", this), &trace),
      m_dataFolder(dataFolder.isEmpty() ? DefaultDataFolder() : dataFolder),
      m_templateFolder(templateFolder.isEmpty() ? DefaultTemplateFolder() : templateFolder)
{
    if (!m_dataFolder.endsWith(QLatin1Char('/')))
        m_dataFolder += QLatin1Char('/');
    if (!m_templateFolder.endsWith(QLatin1Char('/')))
        m_templateFolder += QLatin1Char('/');
    EnsurePrivateFolder(m_dataFolder);
    trace.setFileName(m_dataFolder + QLatin1String(TraceFile));
    currentDataModule = this;
}

TUrazData::~TUrazData()
{
    ZUserDataConnection.disconnect();
    ZCommonConnection.disconnect();
    if (currentDataModule == this)
        currentDataModule = nullptr;
}

TUrazData *TUrazData::instance()
{
    return currentDataModule;
}

QString TUrazData::commonDatabasePath() const
{
    return m_dataFolder + QLatin1String(CommonDatabaseFile);
}

QString TUrazData::companyFolderPath(const QString &companyFolder) const
{
    return m_dataFolder + NativeFolderName(companyFolder);
}

QString TUrazData::companyDatabasePath(const QString &companyFolder) const
{
    QString folder = companyFolderPath(companyFolder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QLatin1String(CompanyDatabaseFile);
}

void TUrazData::setDatabaseServer(const QString &protocol, const QString &hostName, const QString &user,
                                  const QString &password)
{
    for (Connection *connection : {&ZCommonConnection, &ZUserDataConnection}) {
        connection->settings.protocol = protocol.isEmpty() ? QString::fromLatin1(EmbeddedProtocol) : protocol;
        connection->settings.hostName = hostName;
        connection->settings.user = user.isEmpty() ? ConnectionSettings().user : user;
        connection->settings.password = password.isEmpty() ? ConnectionSettings().password : password;
    }
}

void TUrazData::CreateCompanyDatabase(const QString &companyFolder)
{
    CopyCompanyTemplate(m_templateFolder, companyDatabasePath(companyFolder));
}

void CopyCompanyTemplate(const QString &templateFolder, const QString &database)
{
    QString folder = templateFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString templatePath = folder + QLatin1String(BlankCompanyTemplateFile);
    CopyIfMissing(templatePath, database);
    if (!QFileInfo::exists(database))
        throw TrelvoError(QStringLiteral("Databázi firmy \"%1\" nelze vytvořit ze šablony \"%2\" "
                                         "(šablona chybí nebo ji nelze přečíst, nebo do složky nelze zapisovat).")
                              .arg(QDir::toNativeSeparators(database), QDir::toNativeSeparators(templatePath)));
}

void TUrazData::ConnectCommon()
{
    ZCommonConnection.disconnect();
    m_commonVersion = 0;
    const QString common = commonDatabasePath();
    const QString commonTemplate = m_templateFolder + QLatin1String(CommonDatabaseFile);
    CopyIfMissing(commonTemplate, common);
    ZCommonConnection.settings.database = common;
    // On a server the path is the server's, so only the embedded engine can tell a missing file here.
    if (!ZCommonConnection.settings.usesServer() && !QFileInfo::exists(common))
        throw TrelvoError(QStringLiteral("Databáze číselníků \"%1\" neexistuje a nepodařilo se ji vytvořit ze šablony "
                                         "\"%2\" (šablona chybí nebo ji nelze přečíst, nebo do složky nelze zapisovat).")
                              .arg(QDir::toNativeSeparators(common), QDir::toNativeSeparators(commonTemplate)));
    ZCommonConnection.connect();
    try {
        UpgradeSchema(ZCommonConnection, DatabaseKind::Common);
        m_commonVersion = ReadSchemaVersion(ZCommonConnection);
    } catch (...) {
        ZCommonConnection.disconnect();
        throw;
    }
}

void TUrazData::ConnectDatabases(const QString &companyFolder)
{
    ZUserDataConnection.disconnect();
    m_companyVersion = 0;
    ConnectCommon();

    const QString company = companyDatabasePath(companyFolder);
    ZUserDataConnection.settings.database = company;
    if (!ZUserDataConnection.settings.usesServer() && !QFileInfo::exists(company))
        throw TrelvoError(QStringLiteral("Databáze firmy chybí: soubor \"%1\" neexistuje. Program ji nevytvoří znovu "
                                         "prázdnou, aby nepřekryl ztracená data. Máte-li zálohu firmy, obnovte ji "
                                         "příkazem Soubor → Obnovit firmu ze zálohy…")
                              .arg(QDir::toNativeSeparators(company)));
    ZUserDataConnection.connect();
    try {
        SchemaUpgradeHooks hooks;
        if (beforeCompanyUpgrade)
            hooks.beforeFirstStep = [&](int from) { return beforeCompanyUpgrade(companyFolder, from); };
        UpgradeSchema(ZUserDataConnection, DatabaseKind::Company, hooks);
        m_companyVersion = ReadSchemaVersion(ZUserDataConnection);
    } catch (...) {
        // A company whose database could not be brought up to date is not open.
        ZUserDataConnection.disconnect();
        throw;
    }

    if (onCompanyConnected)
        onCompanyConnected();
}

static TUrazData &dataModule()
{
    TUrazData *data = TUrazData::instance();
    if (!data)
        throw TrelvoError(QStringLiteral("Databáze nejsou připraveny (chybí datový modul programu)."));
    return *data;
}

Connection &CommonConnection()
{
    TUrazData &data = dataModule();
    if (!data.ZCommonConnection.connected())
        data.ConnectCommon();
    return data.ZCommonConnection;
}

Connection &CompanyConnection()
{
    Connection &connection = dataModule().ZUserDataConnection;
    if (!connection.connected())
        throw TrelvoError(QStringLiteral("Není otevřena databáze žádné firmy."));
    return connection;
}
