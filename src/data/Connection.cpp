#include "Connection.h"

#include "DatabaseErrors.h"
#include "SqlLiteral.h"
#include "SqlTrace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

namespace {

QString databaseText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

// Statements are written with a closing ";", which Firebird's single-statement
// interface does not take.
QString withoutTerminator(QString sql)
{
    sql = sql.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

QVariant fetchedValue(const QVariant &value)
{
    // Text large objects arrive as raw bytes in the connection's character set.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value;
}

} // namespace

bool ConnectionSettings::usesServer() const
{
    return !hostName.trimmed().isEmpty() && protocol.trimmed().compare(QLatin1String(EmbeddedProtocol), Qt::CaseInsensitive) != 0;
}

// ----------------------------------------------------------------- ResultSet

int ResultSet::columnIndex(const QString &column) const
{
    return int(columns.indexOf(column.toUpper()));
}

QVariant ResultSet::value(int row, const QString &column) const
{
    const int index = columnIndex(column);
    if (index < 0)
        throw TrelvoError(QStringLiteral("Výsledek dotazu nemá sloupec \"%1\".").arg(column));
    if (row < 0 || row >= rows.size())
        throw TrelvoError(QStringLiteral("Výsledek dotazu nemá řádek %1.").arg(row + 1));
    return rows.at(row).at(index);
}

QString ResultSet::text(int row, const QString &column) const
{
    return value(row, column).toString();
}

int ResultSet::integer(int row, const QString &column) const
{
    return value(row, column).toInt();
}

QDate ResultSet::date(int row, const QString &column) const
{
    return value(row, column).toDate();
}

QTime ResultSet::time(int row, const QString &column) const
{
    return value(row, column).toTime();
}

// ---------------------------------------------------------------- Connection

Connection::Connection(const QString &connectionName, SqlTrace *trace)
    : m_name(connectionName), m_trace(trace)
{
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
}

Connection::~Connection()
{
    disconnect();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

bool Connection::connected() const
{
    return database().isOpen();
}

void Connection::connect()
{
    if (connected())
        disconnect();
    m_columnSizes.reset();
    QSqlDatabase db = database();
    if (!db.isValid())
        throw TrelvoError(QStringLiteral("Ovladač databáze Firebird (Qt SQL, QIBASE) není nainstalován."));
    db.setDatabaseName(settings.database);
    db.setHostName(settings.usesServer() ? settings.hostName.trimmed() : QString());
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    const QString where = settings.usesServer() ? settings.hostName + QLatin1Char(':') + settings.database
                                                : settings.database;
    if (m_trace)
        m_trace->log(QStringLiteral("Connect"), where);
    if (!db.open()) {
        const QString reason = databaseText(db.lastError());
        if (m_trace)
            m_trace->log(QStringLiteral("Error"), reason);
        QString message = QStringLiteral("Databázi \"%1\" nelze otevřít.").arg(where);
        if (!settings.usesServer() && !QFileInfo::exists(settings.database)) {
            message += QStringLiteral(" Soubor neexistuje.");
        } else {
            const QString advice = DescribeOpenFailure(settings.database, reason);
            if (!advice.isEmpty())
                message += QLatin1Char(' ') + advice;
        }
        throw TrelvoError(message, reason);
    }
}

void Connection::disconnect()
{
    QSqlDatabase db = database();
    m_columnSizes.reset();
    if (!db.isOpen())
        return;
    // Whatever an action left uncommitted is discarded, never committed by accident.
    if (m_transaction != Transaction::None && db.driver())
        db.rollback();
    m_transaction = Transaction::None;
    db.close();
    if (m_trace)
        m_trace->log(QStringLiteral("Disconnect"), settings.database);
}

void Connection::begin(Transaction kind)
{
    QSqlDatabase db = database();
    if (!db.transaction())
        fail(QStringLiteral("Databáze nezahájila transakci."), db.lastError());
    m_transaction = kind;
}

void Connection::ensureTransaction()
{
    if (settings.autoCommit || m_transaction == Transaction::Changing)
        return;
    // A change never runs in the snapshot of the reads before it.
    endRead();
    begin(Transaction::Changing);
}

void Connection::read(const SqlFragment &sql, const std::function<void(const QSqlRecord &)> &onColumns,
                      const std::function<void(const QSqlQuery &)> &onRow, bool fresh)
{
    if (!connected())
        connect();
    // In the middle of a change a read sees the change's own statements.
    // Otherwise the reads of one action share a transaction that ends when
    // the action gives control back to the event loop, so none is held
    // between actions and the next action sees what others committed.
    if (!settings.autoCommit && m_transaction != Transaction::Changing) {
        if (fresh)
            endRead();
        if (m_transaction == Transaction::None) {
            begin(Transaction::Reading);
            if (QCoreApplication::instance())
                QTimer::singleShot(0, m_endOfAction.get(), [this] {
                    try {
                        endRead();
                    } catch (const TrelvoError &) {
                        // The read changed nothing; a broken connection is
                        // reported by the next statement that needs it.
                    }
                });
        }
    }
    runQuery(sql, onColumns, onRow);
}

void Connection::endRead()
{
    if (m_transaction != Transaction::Reading)
        return;
    m_transaction = Transaction::None;
    QSqlDatabase db = database();
    if (!db.commit())
        fail(QStringLiteral("Čtení z databáze nelze ukončit."), db.lastError());
}

void Connection::fail(const QString &what, const QSqlError &error, const SqlFragment &sql, const MemoParams &memos)
{
    const QString reason = databaseText(error);
    const QString statement = withoutTerminator(sql.text());
    if (m_trace)
        m_trace->log(QStringLiteral("Error"), reason + QStringLiteral(" | ") + statement);
    rollback();
    StatementFailure described;
    if (!m_describing) {
        m_describing = true;
        QStringList memoTexts;
        for (const MemoParam &memo : memos)
            memoTexts << memo.text;
        const auto size = [this](const QString &table, const QString &column) {
            try {
                return columnSize(table, column);
            } catch (const TrelvoError &) {
                return -1;  // the sizes are a help here, not a condition
            }
        };
        described = DescribeStatementFailure(error.nativeErrorCode(), reason, sql, memoTexts, size);
        m_describing = false;
    }
    QString details = reason;
    if (!statement.isEmpty())
        details += QStringLiteral("\n\nPříkaz:\n") + statement;
    const QString advice = QStringLiteral(" Zkuste to znovu; když se chyba opakuje, pošlete text z „Podrobnosti“ tomu, "
                                          "kdo vám program spravuje.");
    throw TrelvoError(described.message.isEmpty() ? what + advice : described.message, details, described.column);
}

int Connection::execute(const SqlFragment &sql, const MemoParams &memos)
{
    if (!connected())
        connect();
    ensureTransaction();
    const QString statement = withoutTerminator(sql.text());
    if (m_trace)
        m_trace->log(QStringLiteral("Execute"), statement);
    QSqlQuery query(database());
    bool ok;
    if (memos.isEmpty()) {
        // No parameters: executed as it stands, so a ":" typed inside a text
        // is never taken for a parameter.
        ok = query.exec(statement);
    } else {
        ok = query.prepare(statement);
        if (ok) {
            for (const MemoParam &memo : memos)
                query.bindValue(QLatin1Char(':') + memo.name, memo.text.toUtf8());
            ok = query.exec();
        }
    }
    if (!ok)
        fail(QStringLiteral("Databáze odmítla provést příkaz."), query.lastError(), sql, memos);
    return query.numRowsAffected();
}

ResultSet Connection::select(const SqlFragment &sql)
{
    ResultSet result;
    int columns = 0;
    read(
        sql,
        [&](const QSqlRecord &record) {
            columns = record.count();
            for (int i = 0; i < columns; ++i)
                result.columns << record.fieldName(i).toUpper();
        },
        [&](const QSqlQuery &query) {
            QVariantList row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i)
                row << fetchedValue(query.value(i));
            result.rows << row;
        });
    return result;
}

void Connection::readRows(const SqlFragment &sql, const std::function<void(const QSqlRecord &)> &onColumns,
                          const std::function<void(const QSqlQuery &)> &onRow)
{
    read(sql, onColumns, onRow, true);
}

void Connection::runQuery(const SqlFragment &sql, const std::function<void(const QSqlRecord &)> &onColumns,
                          const std::function<void(const QSqlQuery &)> &onRow)
{
    const QString statement = withoutTerminator(sql.text());
    if (m_trace)
        m_trace->log(QStringLiteral("Select"), statement);
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(statement))
        fail(QStringLiteral("Databáze odmítla provést dotaz."), query.lastError(), sql);
    onColumns(query.record());
    while (query.next())
        onRow(query);
    if (query.lastError().isValid())
        fail(QStringLiteral("Čtení výsledku dotazu selhalo."), query.lastError(), sql);
}

std::optional<ResultSet> Connection::readRow(const QString &table, int id)
{
    ResultSet result =
        select(SqlFormat("SELECT * FROM %s WHERE ID=%d;", {SqlValue::name(table), SqlValue::integer(id)}));
    if (result.isEmpty())
        return std::nullopt;
    return result;
}

int Connection::nextId(const QString &table)
{
    const ResultSet result = select(SqlFormat("SELECT GEN_ID(%s,1) AS ID FROM RDB$DATABASE;",
                                               {SqlValue::name(QStringLiteral("GEN_%1_ID").arg(table))}));
    return result.integer(0, QStringLiteral("ID"));
}

const QHash<QString, QHash<QString, int>> &Connection::allColumnSizes()
{
    if (!m_columnSizes) {
        // CHAR (14) and VARCHAR (37) columns of the user's tables; the
        // character length is what the user can type, whatever the code page.
        const ResultSet result = select(
            "SELECT TRIM(RF.RDB$RELATION_NAME) AS TABLENAME, TRIM(RF.RDB$FIELD_NAME) AS FIELDNAME, "
            "F.RDB$CHARACTER_LENGTH AS CHARS "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "WHERE F.RDB$FIELD_TYPE IN (14, 37) AND COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0;");
        QHash<QString, QHash<QString, int>> sizes;
        const int table = result.columnIndex(QStringLiteral("TABLENAME"));
        const int field = result.columnIndex(QStringLiteral("FIELDNAME"));
        const int chars = result.columnIndex(QStringLiteral("CHARS"));
        for (const QVariantList &row : result.rows) {
            if (!row.at(chars).isNull())
                sizes[row.at(table).toString().trimmed()].insert(row.at(field).toString().trimmed(), row.at(chars).toInt());
        }
        m_columnSizes = std::move(sizes);
    }
    return *m_columnSizes;
}

QHash<QString, int> Connection::columnSizes(const QString &table)
{
    return allColumnSizes().value(table.toUpper());
}

int Connection::columnSize(const QString &table, const QString &column)
{
    return allColumnSizes().value(table.toUpper()).value(column.toUpper(), -1);
}

void Connection::commit()
{
    QSqlDatabase db = database();
    if (!db.isOpen())
        return;
    if (m_transaction == Transaction::Reading) {
        endRead();  // reads leave no line in the trace
        return;
    }
    if (m_transaction == Transaction::None)
        return;
    if (m_trace)
        m_trace->log(QStringLiteral("Commit"), settings.database);
    m_transaction = Transaction::None;
    if (!db.commit()) {
        // The engine has ended the transaction either way.
        fail(QStringLiteral("Změny nelze v databázi potvrdit."), db.lastError());
    }
}

void Connection::rollback()
{
    QSqlDatabase db = database();
    if (!db.isOpen())
        return;
    if (m_transaction == Transaction::None)
        return;
    if (m_trace && m_transaction == Transaction::Changing)
        m_trace->log(QStringLiteral("Rollback"), settings.database);
    m_transaction = Transaction::None;
    db.rollback();
}
