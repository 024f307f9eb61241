#pragma once

// One read of a database on a connection of its own in a worker thread, so
// that a count over a whole large table never holds the window up. The answer
// (or the error) is handed over on the thread that started the read, when it
// next returns to its event loop.
//
// At most one read runs: starting another, cancelling, or destroying the
// object stops the running statement in the engine, waits for the worker and
// drops its answer. A company being closed cancels its reads, so no answer
// arrives for a company that is gone and no attachment of the worker outlives
// the company's own connection (a restore replaces the file only after every
// attachment has ended).
//
// The read only reads: it sees what is committed, and its statements are not
// written to the SQL trace, which belongs to the window's thread.

#include "Connection.h"
#include "Error.h"

#include <QObject>

#include <functional>
#include <memory>

class BackgroundRead : public QObject
{
public:
    explicit BackgroundRead(QObject *parent = nullptr);
    ~BackgroundRead() override;

    // Runs `read` on a new connection made with `settings`; `done` gets its
    // answer, `failed` the error (also a failure to connect). `read` must not
    // touch anything the starting thread uses: it gets copies only.
    template<typename Answer>
    void start(const ConnectionSettings &settings, std::function<Answer(Connection &)> read,
               std::function<void(const Answer &)> done, std::function<void(const TrelvoError &)> failed)
    {
        startWork(
            settings,
            [read = std::move(read), done = std::move(done)](Connection &connection) {
                return std::function<void()>([answer = read(connection), done] { done(answer); });
            },
            std::move(failed));
    }

    // Stops the running read, if any: every statement it still runs is
    // cancelled in the engine (it fails, which nobody sees) until the worker
    // ends; its answer is dropped.
    void cancel();
    // Waits for the running read and hands its answer (or error) over now,
    // for a caller that needs the answer before it goes on.
    void finish();
    bool running() const;

private:
    // `work` runs in the worker and gives what is to run here afterwards.
    using Work = std::function<std::function<void()>(Connection &)>;
    void startWork(const ConnectionSettings &settings, Work work, std::function<void(const TrelvoError &)> failed);

    struct Worker;
    std::unique_ptr<Worker> m_worker;
    // Each start and cancel advances it; an answer of an older read is dropped.
    quint64 m_generation = 0;
};
