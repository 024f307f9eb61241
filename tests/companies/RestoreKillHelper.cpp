// Restores a backup over the company "Firm1\" of a data folder and says how
// far it got, line by line, so that a test can kill it at a moment of its
// choice, as a crash or a power cut would.
//
//   restore_kill_helper <data folder> <backup> <password>

#include "Error.h"
#include "FirmBackup.h"
#include "FirmRegistry.h"
#include "UrazData.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    try {
        TUrazData data(args[1]);
        FirmRegistry registry(args[1]);
        data.ConnectDatabases(QStringLiteral("Firm1\\"));
        RestoreCompanyOver(
            data, registry, QStringLiteral("Firm1\\"), args[2], args[3],
            [&] {
                data.ZUserDataConnection.disconnect();
                data.ZCommonConnection.disconnect();
                std::printf("released\n");
                std::fflush(stdout);
            },
            [](int percent, const QString &text) {
                std::printf("%d %s\n", percent, qPrintable(text));
                std::fflush(stdout);
            });
        std::printf("done\n");
        std::fflush(stdout);
    } catch (const TrelvoError &error) {
        std::printf("error %s\n", qPrintable(error.message()));
        std::fflush(stdout);
        return 1;
    }
    return 0;
}
