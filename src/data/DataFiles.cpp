/*
 * Works out the program's folders as '/'-separated strings ending in '/', so that file names can
 * simply be appended, and keeps the folders and copies it makes owner-only. The shared-files
 * folder is looked for in the build layout first, then in the installed one. The template and help
 * paths are built on it.
 */
#include "DataFiles.h"

#include "Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// On Windows "C:\Data" gives "C:/Data/"; a path already ending in '/' only has its separators
// converted.
QString withSeparator(QString path)
{
    path = QDir::fromNativeSeparators(path);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

QString DefaultDataFolder()
{
    const QString overridden = qEnvironmentVariable("TRELVO_DATA_DIR");
    // A relative override is resolved against the current folder: "d/../x" run in /home/u gives
    // "/home/u/x/".
    if (!overridden.isEmpty())
        return withSeparator(QDir::cleanPath(QDir::current().absoluteFilePath(overridden)));
#ifdef Q_OS_WIN
    const QString base = qEnvironmentVariable("APPDATA");
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
    return withSeparator(base) + QStringLiteral("Trelvo/");
}

QString ProgramShareFolder()
{
    // The build tree keeps the shared files beside the executable; an
    // installed program keeps them in <prefix>/share/trelvo/ beside <prefix>/bin/.
    const QString beside = withSeparator(QCoreApplication::applicationDirPath());
    // The build layout is checked first, so it wins whenever Data/ sits beside the executable.
    if (QFileInfo::exists(beside + QStringLiteral("Data/")))
        return beside;
    const QString installed = withSeparator(QDir::cleanPath(beside + QStringLiteral("../share/trelvo")));
    if (QFileInfo::exists(installed))
        return installed;
    // When neither folder exists the executable's folder is still returned, so the derived paths
    // may name files that are not there.
    return beside;
}

QString DefaultTemplateFolder()
{
    return ProgramShareFolder() + QStringLiteral("Data/");
}

QString HelpPagePath()
{
    return ProgramShareFolder() + QStringLiteral("napoveda.html");
}

void UsePrivateEngineLockFolder()
{
#ifdef Q_OS_UNIX
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // With no runtime folder the variable stays unset.
    if (!runtime.isEmpty())
        qputenv("FIREBIRD_LOCK", QFile::encodeName(withSeparator(runtime) + QStringLiteral("firebird")));
#endif
}

QString NativeFolderName(const QString &registryFolderName)
{
    QString name = registryFolderName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name;
}

void EnsurePrivateFolder(const QString &path)
{
    QDir dir(path);
    // An existing folder is not created again, but its permissions are still narrowed; mkpath also
    // makes any missing parents.
    if (!dir.exists() && !QDir().mkpath(path))
        throw TrelvoError(QStringLiteral("Složku \"%1\" nelze vytvořit. Zkontrolujte, zda máte do jejího umístění "
                                         "právo zápisu a zda je na disku místo.")
                              .arg(QDir::toNativeSeparators(path)));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void MakePrivate(const QString &path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

bool CopyIfMissing(const QString &from, const QString &to)
{
    // An existing target and a failed copy both give false; an existing file keeps its own
    // permissions.
    if (QFileInfo::exists(to))
        return false;
    if (!QFile::copy(from, to))
        return false;
    MakePrivate(to);
    return true;
}
