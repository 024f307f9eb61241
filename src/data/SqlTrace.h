#pragma once

// The trace of everything the database layer does: connecting, statements,
// commits, rollbacks and errors. The last MaxTraceCount events stay in memory;
// each is also appended at once, as one line, to the trace file. A trace file
// that cannot be written never makes a database operation fail: the first
// failure is reported through `onWriteFailure`, and tracing goes on in memory.
//
// The file stays small: before a line would take it past MaxFileSize it is
// renamed to the older file (the name with ".1" appended, replacing an older
// one) and a new file is begun, so the file and its one predecessor hold the
// recent past and nothing more. The same happens when tracing starts on a
// file already over the bound. A bulk of statements (a code-list import) is
// traced as one line with its count, not statement by statement.

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class SqlTrace
{
public:
    static constexpr int MaxTraceCount = 1000;
    static constexpr qint64 MaxFileSize = 1024 * 1024;
    // A longer line (a statement with a long text) is cut to this many bytes.
    static constexpr int MaxLineBytes = 4096;

    void setFileName(const QString &fileName);
    QString fileName() const { return m_fileName; }
    // Where the file goes when it is full.
    QString olderFileName() const { return m_fileName + QStringLiteral(".1"); }

    void log(const QString &kind, const QString &text);
    const std::deque<QString> &events() const { return m_events; }

    // Between these calls executed statements are only counted; the end logs
    // one line naming `what`, the count and the first statement. Errors,
    // commits and rollbacks are logged as always.
    void beginBulk(const QString &what);
    void endBulk();

    // Called once, with a Czech message, when the trace file cannot be written.
    std::function<void(const QString &message)> onWriteFailure;

private:
    void record(const QString &kind, const QString &text);
    void append(const QString &line);
    bool rotate();

    QString m_fileName;
    std::deque<QString> m_events;
    bool m_failureReported = false;
    bool m_inBulk = false;
    QString m_bulkWhat;
    QString m_bulkFirst;
    int m_bulkCount = 0;
};

// Traces the statements run while it lives as one bulk; `trace` may be null.
class SqlTraceBulk
{
public:
    SqlTraceBulk(SqlTrace *trace, const QString &what) : m_trace(trace)
    {
        if (m_trace)
            m_trace->beginBulk(what);
    }
    ~SqlTraceBulk()
    {
        if (m_trace)
            m_trace->endBulk();
    }
    SqlTraceBulk(const SqlTraceBulk &) = delete;
    SqlTraceBulk &operator=(const SqlTraceBulk &) = delete;

private:
    SqlTrace *m_trace;
};
