#include "DatabaseService.h"

#include "Error.h"

#include <QDir>
#include <QFile>

#include <ibase.h>

namespace {

QString engineText(const ISC_STATUS *status)
{
    QStringList parts;
    const ISC_STATUS *vector = status;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &vector) > 0)
        parts << QString::fromLocal8Bit(buffer);
    return parts.join(QLatin1Char('\n'));
}

bool failed(const ISC_STATUS *status)
{
    return status[0] == 1 && status[1] != 0;
}

// A service parameter block: one tag byte, then values with lengths in the
// engine's little-endian form.
class ParameterBlock
{
public:
    ParameterBlock &tag(char value)
    {
        m_bytes.append(value);
        return *this;
    }
    // A short value (attach block): one length byte.
    ParameterBlock &shortText(char tagValue, const QByteArray &value)
    {
        m_bytes.append(tagValue);
        m_bytes.append(char(quint8(qMin<qsizetype>(value.size(), 255))));
        m_bytes.append(value.left(255));
        return *this;
    }
    // A value of a start request: two length bytes.
    ParameterBlock &text(char tagValue, const QByteArray &value)
    {
        m_bytes.append(tagValue);
        const quint16 length = quint16(value.size());
        m_bytes.append(char(length & 0xff));
        m_bytes.append(char(length >> 8));
        m_bytes.append(value);
        return *this;
    }
    ParameterBlock &number(char tagValue, quint32 value)
    {
        m_bytes.append(tagValue);
        for (int i = 0; i < 4; ++i)
            m_bytes.append(char((value >> (8 * i)) & 0xff));
        return *this;
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// One attachment to the service manager, detached when it goes.
class Service
{
public:
    Service(const ConnectionSettings &login, const QString &what) : m_what(what)
    {
        if (login.usesServer())
            throw TrelvoError(QStringLiteral("%1 Databáze je otevřena přes server Firebird; zálohu databází na "
                                             "serveru pořizuje jeho správce (program gbak na serveru).")
                                  .arg(what));
        ParameterBlock attach;
        attach.tag(isc_spb_version).tag(isc_spb_current_version);
        attach.shortText(isc_spb_user_name, login.user.toUtf8());
        attach.shortText(isc_spb_password, login.password.toUtf8());
        ISC_STATUS_ARRAY status = {};
        char name[] = "service_mgr";
        isc_service_attach(status, 0, name, &m_handle, ISC_USHORT(attach.bytes().size()), attach.bytes().constData());
        if (failed(status))
            throw TrelvoError(QStringLiteral("%1 Správce služeb databázového stroje Firebird není dostupný.\n\n%2")
                                  .arg(what, engineText(status)));
    }
    ~Service()
    {
        if (m_handle) {
            ISC_STATUS_ARRAY status = {};
            isc_service_detach(status, &m_handle);
        }
    }
    Service(const Service &) = delete;
    Service &operator=(const Service &) = delete;

    // Starts the request and hands on every line of output until the service
    // ends. Throws when the service reports an error.
    void run(const ParameterBlock &request, const ServiceOutput &output)
    {
        ISC_STATUS_ARRAY status = {};
        isc_service_start(status, &m_handle, nullptr, ISC_USHORT(request.bytes().size()), request.bytes().constData());
        if (failed(status))
            throw TrelvoError(QStringLiteral("%1\n\n%2").arg(m_what, engineText(status)));

        const char items[] = {isc_info_svc_line};
        QStringList errorLines;
        for (;;) {
            char result[4096];
            isc_service_query(status, &m_handle, nullptr, 0, nullptr, sizeof items, items, sizeof result, result);
            if (failed(status)) {
                QString text = engineText(status);
                if (!errorLines.isEmpty())
                    text = errorLines.join(QLatin1Char('\n')) + QLatin1Char('\n') + text;
                throw TrelvoError(QStringLiteral("%1\n\n%2").arg(m_what, text));
            }
            const char *p = result;
            if (*p != isc_info_svc_line)
                break;
            ++p;
            const int length = int(isc_vax_integer(p, 2));
            p += 2;
            if (length == 0)
                break;  // the service has finished
            const QString line = QString::fromLocal8Bit(p, length).trimmed();
            // The service also reports its errors as lines of its output.
            if (line.contains(QLatin1String("ERROR:"), Qt::CaseInsensitive))
                errorLines << line;
            if (output)
                output(line);
        }
        if (!errorLines.isEmpty())
            throw TrelvoError(QStringLiteral("%1\n\n%2").arg(m_what, errorLines.join(QLatin1Char('\n'))));
    }

private:
    QString m_what;
    isc_svc_handle m_handle = 0;
};

QByteArray enginePath(const QString &path)
{
    return QFile::encodeName(QDir::toNativeSeparators(path));
}

} // namespace

void BackupDatabase(const ConnectionSettings &login, const QString &databasePath, const QString &backupPath,
                    const ServiceOutput &output)
{
    const QString what = QStringLiteral("Zálohu databáze \"%1\" nelze vytvořit.").arg(QDir::toNativeSeparators(databasePath));
    Service service(login, what);
    ParameterBlock request;
    request.tag(isc_action_svc_backup);
    request.text(isc_spb_dbname, enginePath(databasePath));
    request.text(isc_spb_bkp_file, enginePath(backupPath));
    request.tag(isc_spb_verbose);
    service.run(request, output);
}

void RestoreDatabase(const ConnectionSettings &login, const QString &backupPath, const QString &databasePath,
                     const ServiceOutput &output)
{
    const QString what = QStringLiteral("Databázi \"%1\" nelze ze zálohy obnovit.").arg(QDir::toNativeSeparators(databasePath));
    Service service(login, what);
    ParameterBlock request;
    request.tag(isc_action_svc_restore);
    request.text(isc_spb_bkp_file, enginePath(backupPath));
    request.text(isc_spb_dbname, enginePath(databasePath));
    request.number(isc_spb_options, isc_spb_res_create);
    request.tag(isc_spb_verbose);
    service.run(request, output);
}

QStringList UserTables(Connection &connection)
{
    const ResultSet tables = connection.select(QStringLiteral(
        "SELECT TRIM(RDB$RELATION_NAME) AS NAME FROM RDB$RELATIONS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 AND RDB$VIEW_BLR IS NULL ORDER BY 1;"));
    QStringList names;
    for (int row = 0; row < tables.rowCount(); ++row)
        names << tables.text(row, QStringLiteral("NAME"));
    return names;
}

QString DataFingerprint(Connection &connection)
{
    QStringList parts;
    for (const QString &table : UserTables(connection)) {
        const ResultSet state = connection.select(
            QStringLiteral("SELECT COUNT(*) AS N, MAX(RDB$RECORD_VERSION) AS V FROM %1;").arg(table));
        parts << QStringLiteral("%1:%2:%3").arg(table, state.text(0, QStringLiteral("N")), state.text(0, QStringLiteral("V")));
    }
    return parts.join(QLatin1Char(';'));
}
