#include "Help.h"

#include "MessageBoxes.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

void OpenHelp(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        Notice(nullptr, QStringLiteral("Soubor nápovědy %1 chybí.\rNainstalujte program znovu.")
                            .arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        Notice(nullptr, QStringLiteral("Nápovědu se nepodařilo otevřít v prohlížeči.\rNajdete ji v souboru %1.")
                            .arg(QDir::toNativeSeparators(path)));
}
