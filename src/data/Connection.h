#pragma once

// One Firebird database connection with the program's settings, and the
// statement helpers every window uses.
//
// A change is a few statements followed by one commit. When a statement fails
// the connection rolls the whole open transaction back before it throws, so
// the earlier statements of a failed action are never committed later by some
// unrelated action. Between actions the connection holds no transaction, so
// it never holds back the engine's clean-up of old row versions on a server
// and every read sees what other users have committed.

#include "Error.h"
#include "SqlLiteral.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QSqlError;
class QSqlQuery;
class QSqlRecord;
class SqlTrace;

// The protocol of the embedded engine: the program opens the database files itself.
inline const char *EmbeddedProtocol = "firebirdd-2.0";
// The client/server protocol: the database lies on a Firebird server at the host.
inline const char *ServerProtocol = "firebird-2.0";

struct ConnectionSettings
{
    QString protocol = QString::fromLatin1(EmbeddedProtocol);
    QString hostName;
    QString database;
    QString user = QStringLiteral("sysdba");
    QString password = QStringLiteral("pondelnik");
    // Texts are stored in Windows-1250; the driver talks UTF-8 and the server
    // translates between the two.
    QString codePage = QStringLiteral("WIN1250");
    bool autoCommit = false;

    // True when the statements go to a server at `hostName`.
    bool usesServer() const;
};

// A long text that travels as a named large-object parameter (":Poznamka").
struct MemoParam
{
    QString name;
    QString text;
};
using MemoParams = QList<MemoParam>;

// All rows of a result, fetched to the end. Values are taken by column name;
// large text objects come back as text.
class ResultSet
{
public:
    QStringList columns;
    QList<QVariantList> rows;

    int rowCount() const { return int(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
    int columnIndex(const QString &column) const;  // -1 when missing
    QVariant value(int row, const QString &column) const;  // throws on an unknown column
    QString text(int row, const QString &column) const;    // NULL gives ""
    int integer(int row, const QString &column) const;     // NULL gives 0
    QDate date(int row, const QString &column) const;
    QTime time(int row, const QString &column) const;
};

class Connection
{
public:
    Connection(const QString &connectionName, SqlTrace *trace);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    ConnectionSettings settings;

    void connect();     // opens with the current settings; throws TrelvoError
    void disconnect();
    bool connected() const;

    // Runs a statement that returns no rows. Memo parameters are bound by name.
    // Answers how many rows the statement inserted, changed or deleted. A
    // refusal names the column from the texts the statement records writing.
    int execute(const SqlFragment &sql, const MemoParams &memos = {});
    // Runs a query and fetches every row. In the middle of a change it sees
    // the change's statements; otherwise the reads of one action share a
    // transaction that ends when the action returns to the event loop (or
    // when a change begins), so nothing is held open between actions.
    ResultSet select(const SqlFragment &sql);
    // Runs a query and hands every row to `onRow` as the driver delivers it,
    // keeping no copy; `onColumns` gets the result's columns first. Lists read
    // this way, and always see what is committed now: the action's earlier
    // reads end first (unless a change is in progress). Throws TrelvoError.
    void readRows(const SqlFragment &sql, const std::function<void(const QSqlRecord &)> &onColumns,
                  const std::function<void(const QSqlQuery &)> &onRow);
    // "SELECT * FROM <table> WHERE ID=<id>;" — nothing when the row is gone.
    std::optional<ResultSet> readRow(const QString &table, int id);
    // Draws the next identifier of GEN_<table>_ID; each call advances it.
    int nextId(const QString &table);

    // The most characters each text column of `table` holds, by column name
    // in upper case. All tables' sizes are read with one statement the first
    // time any is asked and kept until the connection closes. Empty for an
    // unknown table. Throws TrelvoError.
    QHash<QString, int> columnSizes(const QString &table);
    // The size of one text column; -1 when the column is unknown or no text.
    int columnSize(const QString &table, const QString &column);

    void commit();
    void rollback();

    // Runs `statements` and commits once; rolls back and rethrows when any of
    // them throws.
    template <typename Statements>
    void change(Statements &&statements)
    {
        try {
            std::forward<Statements>(statements)();
            commit();
        } catch (...) {
            rollback();
            throw;
        }
    }

    QSqlDatabase database() const;
    // The trace this connection logs to; null when it logs nowhere.
    SqlTrace *trace() const { return m_trace; }

private:
    // Runs one SELECT in the open transaction and hands its columns and rows
    // on; throws TrelvoError (after a rollback) when the database refuses.
    void runQuery(const SqlFragment &sql, const std::function<void(const QSqlRecord &)> &onColumns,
                  const std::function<void(const QSqlQuery &)> &onRow);
    enum class Transaction { None, Reading, Changing };
    void begin(Transaction kind);
    // Starts the transaction of a change unless one is open.
    void ensureTransaction();
    // A read: in the open change's transaction, else in the action's reading
    // one; `fresh` ends an earlier reading transaction first.
    void read(const SqlFragment &sql, const std::function<void(const QSqlRecord &)> &onColumns,
              const std::function<void(const QSqlQuery &)> &onRow, bool fresh = false);
    // Ends the reading transaction, if one is open.
    void endRead();
    // Throws the refusal: a Czech sentence for what the user can mend (a text
    // too long, a character the code page has not) or `what`, then the
    // engine's text and the statement.
    [[noreturn]] void fail(const QString &what, const QSqlError &error, const SqlFragment &sql = {},
                           const MemoParams &memos = {});
    const QHash<QString, QHash<QString, int>> &allColumnSizes();

    QString m_name;
    SqlTrace *m_trace;
    // The open transaction: a change's, from its first statement to its
    // commit or rollback, or the reads' of the current action.
    Transaction m_transaction = Transaction::None;
    // Ends the reading transaction once the action is over; deleted with the
    // connection, which cancels that.
    std::unique_ptr<QObject> m_endOfAction = std::make_unique<QObject>();
    // Text column sizes by table and column, read once per opening.
    std::optional<QHash<QString, QHash<QString, int>>> m_columnSizes;
    // Set while a refusal is being described, so that reading the column
    // sizes for it cannot fail into another description.
    bool m_describing = false;
};
