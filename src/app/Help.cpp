#include "Help.h"

#include "DataFiles.h"
#include "MessageBoxes.h"
#include "UrazData.h"
#include "Utils.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

QString VersionsText(const TUrazData *data)
{
    QString text = QStringLiteral("program %1").arg(VersionText());
    if (data && data->companySchemaVersion() > 0)
        text += QStringLiteral(", databáze firmy %1").arg(data->companySchemaVersion());
    if (data && data->commonSchemaVersion() > 0)
        text += QStringLiteral(", databáze číselníků %1").arg(data->commonSchemaVersion());
    return text;
}

QString WriteHelpPage(const QString &page, const QString &folder, const QString &versions)
{
    QFile shipped(page);
    if (!shipped.open(QIODevice::ReadOnly))
        return QString();
    QString html = QString::fromUtf8(shipped.readAll());
    html.replace(QStringLiteral("<!--VERZE-->"), versions.toHtmlEscaped());
    const QString path = folder + QStringLiteral("napoveda.html");
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(html.toUtf8()) < 0 || !out.commit())
        return QString();
    // Like everything in the data folder, readable by the user alone.
    MakePrivate(path);
    return path;
}

void OpenHelp(const QString &page, const QString &dataFolder, const QString &versions)
{
    if (!QFileInfo::exists(page)) {
        Notice(nullptr, QStringLiteral("Soubor nápovědy %1 chybí.\rNainstalujte program znovu.")
                            .arg(QDir::toNativeSeparators(page)));
        return;
    }
    const QString path = WriteHelpPage(page, dataFolder, versions);
    if (path.isEmpty()) {
        Notice(nullptr, QStringLiteral("Nápovědu se nepodařilo uložit do složky %1.").arg(dataFolder));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        Notice(nullptr, QStringLiteral("Nápovědu se nepodařilo otevřít v prohlížeči.\rNajdete ji v souboru %1.")
                            .arg(QDir::toNativeSeparators(path)));
}
