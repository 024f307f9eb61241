// Build tool: brings a template database made as version 1 (by isql from the
// scripts beside this file) to the newest version through the program's own
// upgrade steps, so a new database is made exactly as an old one is upgraded.
//
//   trelvo_schema_upgrade <database file> common|company

#include "Connection.h"
#include "Error.h"
#include "SchemaUpgrade.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream err(stderr);
    if (arguments.size() != 3 || (arguments.at(2) != QLatin1String("common") && arguments.at(2) != QLatin1String("company"))) {
        err << "usage: trelvo_schema_upgrade <database file> common|company\n";
        return 2;
    }
    try {
        Connection connection(QStringLiteral("template"), nullptr);
        connection.settings.database = arguments.at(1);
        connection.connect();
        UpgradeSchema(connection,
                      arguments.at(2) == QLatin1String("common") ? DatabaseKind::Common : DatabaseKind::Company);
        connection.disconnect();
    } catch (const TrelvoError &error) {
        err << error.message() << '\n';
        return 1;
    }
    return 0;
}
