#include "OpenFirm.h"

#include "Error.h"
#include "FirmBackup.h"
#include "MessageBoxes.h"
#include "ProfileFile.h"
#include "UrazData.h"

#include <QFileInfo>

FirmOpener::FirmOpener(TUrazData &data, OpenFirmTarget &target, QWidget *boxParent)
    : m_data(data), m_target(target), m_boxParent(boxParent), m_registry(data.dataFolder(), data.templateFolder())
{
    m_data.beforeCompanyUpgrade = [this](const QString &folder, int) {
        return BackupBeforeUpgrade(m_data, m_registry, folder);
    };
}

FirmOpener::~FirmOpener()
{
    m_data.beforeCompanyUpgrade = nullptr;
}

QString FirmOpener::openDatabasePath() const
{
    return m_open ? m_data.companyDatabasePath(m_currentFolder) : QString();
}

QString FirmOpener::CreateFirstFirm()
{
    QString name;
    for (;;) {
        name = InputBox(m_boxParent, QStringLiteral("Před prvním spuštěním zadejte název firmy"),
                        QStringLiteral("Zapište název firmy"));
        // A name "Firm.ini" cannot store is refused with its reason, and asked again.
        try {
            ProfileFile::CheckValue(name);
            break;
        } catch (const TrelvoError &error) {
            ShowError(m_boxParent, error);
        }
    }
    QWidget *parent = m_boxParent;
    return m_registry.CreateFirstFirm(name, [parent](const QString &question) { return Confirm(parent, question); });
}

QString FirmOpener::captionFor(const TFirm &firm, const FirmRegistry &registry, const QString &folder)
{
    return QStringLiteral("Trelvo - ") + firm.name + QStringLiteral(" (") + registry.folderPathForDisplay(folder)
           + QStringLiteral(")");
}

void FirmOpener::OpenFirm()
{
    QString folder = m_registry.lastFirmPath();
    if (folder.isEmpty()) {
        folder = CreateFirstFirm();
        m_registry.setLastFirmPath(folder);
    }
    if (!QFileInfo(m_data.companyFolderPath(folder)).isDir()) {
        folder = CreateFirstFirm();
        m_registry.setLastFirmPath(folder);
    }
    m_currentFolder = folder;

    const DatabaseServerSettings server = m_registry.databaseSettings();
    m_data.setDatabaseServer(server.protocol, server.hostName, server.user, server.password);

    m_open = false;
    try {
        m_data.ConnectDatabases(folder);
    } catch (...) {
        // Both connections may be closed now: the window shows no company
        // rather than the lists of one that is no longer open.
        m_target.clearCompany();
        rememberFailure(folder);
        throw;
    }
    m_open = true;
    rememberFailure(QString());

    TFirm firm;
    LoadFirm(firm, m_registry.firmIniPath(folder));
    m_target.companyOpened(firm, captionFor(firm, m_registry, folder));
}

void FirmOpener::rememberFailure(const QString &folder)
{
    try {
        if (m_registry.failedFirmPath() != folder)
            m_registry.setFailedFirmPath(folder);
    } catch (const TrelvoError &) {
        // Only the choice at the next start depends on it.
    }
}

void FirmOpener::ChangeFirm(const QString &folder)
{
    if (folder.isEmpty())
        return;
    m_registry.setLastFirmPath(folder);
    OpenFirm();
}

void FirmOpener::CloseFirm()
{
    m_target.clearCompany();
    m_open = false;
    m_data.ZUserDataConnection.disconnect();
    m_data.ZCommonConnection.disconnect();
}
