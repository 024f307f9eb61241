#include "DatabaseService.h"

#include "Error.h"

#include <QDir>
#include <QFile>

#include <exception>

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

// A length in the engine's little-endian form. Not isc_vax_integer, which
// takes the last byte as signed: a piece of 32 KiB or more would come out
// negative.
int unsignedLength(const char *p)
{
    return int(quint8(p[0])) | (int(quint8(p[1])) << 8);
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
        ParameterBlock attach;
        attach.tag(isc_spb_version).tag(isc_spb_current_version);
        attach.shortText(isc_spb_user_name, login.user.toUtf8());
        attach.shortText(isc_spb_password, login.password.toUtf8());
        ISC_STATUS_ARRAY status = {};
        // A server's service manager is named like its databases: "host/port:service_mgr".
        QByteArray name = "service_mgr";
        if (login.usesServer())
            name = login.hostName.trimmed().toUtf8() + ':' + name;
        isc_service_attach(status, 0, name.constData(), &m_handle, ISC_USHORT(attach.bytes().size()),
                           attach.bytes().constData());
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

    void start(const ParameterBlock &request)
    {
        ISC_STATUS_ARRAY status = {};
        isc_service_start(status, &m_handle, nullptr, ISC_USHORT(request.bytes().size()), request.bytes().constData());
        if (failed(status))
            throw TrelvoError(QStringLiteral("%1\n\n%2").arg(m_what, engineText(status)));
    }

    // Receives the backup the service writes to its standard output until the
    // service ends. When `sink` throws, the rest is received and dropped, so
    // the service ends before the error goes on.
    void receive(const BackupSink &sink)
    {
        std::exception_ptr stopped;
        for (bool more = true; more;) {
            const Answer answer = ask(QByteArray(), {isc_info_svc_to_eof});
            if (!answer.data.isEmpty() && !stopped) {
                try {
                    sink(answer.data.constData(), answer.data.size());
                } catch (...) {
                    stopped = std::current_exception();
                }
            }
            more = answer.more;
        }
        if (stopped)
            std::rethrow_exception(stopped);
    }

    // Feeds the service's standard input from `source` whenever it asks, and
    // hands on every line of its output, until the service ends. When
    // `source` throws, the service is told the input has ended, so it stops
    // before the error goes on.
    void feed(const BackupSource &source, const ServiceOutput &output)
    {
        std::exception_ptr stopped;
        qint64 requested = 0;
        QByteArray input(MaxSend, Qt::Uninitialized);
        for (bool more = true; more;) {
            QByteArray send;
            if (requested > 0) {
                qint64 given = 0;
                if (!stopped) {
                    try {
                        given = source(input.data(), qMin<qint64>(requested, MaxSend));
                    } catch (...) {
                        stopped = std::current_exception();
                    }
                }
                // No bytes at all tell the service its input has ended.
                send.append(char(isc_info_svc_line));
                send.append(char(given & 0xff)).append(char(given >> 8));
                send.append(input.constData(), given);
            }
            const Answer answer = ask(send, {isc_info_svc_stdin, isc_info_svc_line});
            for (const QString &line : answer.lines) {
                // The service also reports its errors as lines of its output.
                if (line.contains(QLatin1String("ERROR:"), Qt::CaseInsensitive))
                    m_errorLines << line;
                if (output)
                    output(line);
            }
            requested = answer.inputWanted;
            more = answer.more;
        }
        if (stopped)
            std::rethrow_exception(stopped);
        if (!m_errorLines.isEmpty())
            throw TrelvoError(QStringLiteral("%1\n\n%2").arg(m_what, m_errorLines.join(QLatin1Char('\n'))));
    }

private:
    // The most bytes of input one query may carry (its length is two bytes).
    static constexpr int MaxSend = 60000;

    // What one answer of the service holds.
    struct Answer
    {
        QByteArray data;          // bytes of its standard output
        QStringList lines;        // lines of its output
        qint64 inputWanted = 0;   // bytes of standard input it asks for
        bool more = false;        // it has not finished
    };

    // Sends `sendItems` (with a timeout of a second, so the caller's progress
    // keeps moving) and asks for `receiveItems`.
    Answer ask(const QByteArray &sendItems, std::initializer_list<char> receiveItems)
    {
        QByteArray send;
        send.append(char(isc_info_svc_timeout)).append(char(4)).append(char(0));
        send.append(char(1)).append(char(0)).append(char(0)).append(char(0));
        send += sendItems;
        send.append(char(isc_info_end));
        const QByteArray receive(receiveItems.begin(), qsizetype(receiveItems.size()));
        QByteArray result(65000, 0);
        ISC_STATUS_ARRAY status = {};
        isc_service_query(status, &m_handle, nullptr, ISC_USHORT(send.size()), send.constData(),
                          ISC_USHORT(receive.size()), receive.constData(), ISC_USHORT(result.size()), result.data());
        if (failed(status)) {
            QString text = engineText(status);
            if (!m_errorLines.isEmpty())
                text = m_errorLines.join(QLatin1Char('\n')) + QLatin1Char('\n') + text;
            throw TrelvoError(QStringLiteral("%1\n\n%2").arg(m_what, text));
        }

        Answer answer;
        for (const char *p = result.constData(), *end = p + result.size(); p < end && *p != isc_info_end;) {
            const char item = *p++;
            if (item == isc_info_svc_to_eof || item == isc_info_svc_line) {
                const int length = unsignedLength(p);
                p += 2;
                if (length > 0) {
                    if (item == isc_info_svc_to_eof)
                        answer.data = QByteArray(p, length);
                    else
                        answer.lines << QString::fromLocal8Bit(p, length).trimmed();
                    answer.more = true;
                }
                p += length;
            } else if (item == isc_info_svc_stdin) {
                answer.inputWanted = isc_vax_integer(p, 4);
                p += 4;
                answer.more = answer.more || answer.inputWanted > 0;
            } else if (item == isc_info_truncated || item == isc_info_svc_timeout || item == isc_info_data_not_ready) {
                answer.more = true;
            } else {
                break;
            }
        }
        return answer;
    }

    QString m_what;
    QStringList m_errorLines;
    isc_svc_handle m_handle = 0;
};

QByteArray enginePath(const QString &path)
{
    return QFile::encodeName(QDir::toNativeSeparators(path));
}

} // namespace

void BackupDatabase(const ConnectionSettings &login, const QString &databasePath, const BackupSink &sink)
{
    const QString what = QStringLiteral("Zálohu databáze \"%1\" nelze vytvořit.").arg(QDir::toNativeSeparators(databasePath));
    Service service(login, what);
    ParameterBlock request;
    request.tag(isc_action_svc_backup);
    request.text(isc_spb_dbname, enginePath(databasePath));
    // The engine writes the backup to the service's output, which comes here.
    request.text(isc_spb_bkp_file, "stdout");
    service.start(request);
    qint64 received = 0;
    service.receive([&](const char *data, qint64 size) {
        received += size;
        sink(data, size);
    });
    // The engine always writes something; nothing at all is a failure it did not report.
    if (received == 0)
        throw TrelvoError(QStringLiteral("%1\n\nDatabázový stroj neposlal žádná data zálohy.").arg(what));
}

void RestoreDatabase(const ConnectionSettings &login, const BackupSource &source, const QString &databasePath,
                     const ServiceOutput &output)
{
    const QString what = QStringLiteral("Databázi \"%1\" nelze ze zálohy obnovit.").arg(QDir::toNativeSeparators(databasePath));
    Service service(login, what);
    ParameterBlock request;
    request.tag(isc_action_svc_restore);
    // The engine reads the backup from the service's input, which is fed from here.
    request.text(isc_spb_bkp_file, "stdin");
    request.text(isc_spb_dbname, enginePath(databasePath));
    request.number(isc_spb_options, isc_spb_res_create);
    request.tag(isc_spb_verbose);
    service.start(request);
    service.feed(source, output);
}

QStringList UserTables(Connection &connection)
{
    const ResultSet tables = connection.select(
        "SELECT TRIM(RDB$RELATION_NAME) AS NAME FROM RDB$RELATIONS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 AND RDB$VIEW_BLR IS NULL ORDER BY 1;");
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
            SqlFormat("SELECT COUNT(*) AS N, MAX(RDB$RECORD_VERSION) AS V FROM %s;", {SqlValue::name(table)}));
        parts << QStringLiteral("%1:%2:%3").arg(table, state.text(0, QStringLiteral("N")), state.text(0, QStringLiteral("V")));
    }
    return parts.join(QLatin1Char(';'));
}
