#include "BackgroundRead.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSqlDriver>

#include <ibase.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Qt names each database connection; every worker's connection is a new one.
QString NextConnectionName()
{
    static std::atomic<quint64> made{0};
    return QStringLiteral("background-read-%1").arg(++made);
}

isc_db_handle HandleOf(Connection &connection)
{
    // The Firebird driver hands its attachment out as an isc_db_handle.
    const QVariant handle = connection.database().driver()->handle();
    if (handle.metaType() == QMetaType::fromType<isc_db_handle>())
        return *static_cast<const isc_db_handle *>(handle.constData());
    return 0;
}

}  // namespace

// The worker thread and what it shares with the starting thread.
struct BackgroundRead::Worker
{
    std::thread thread;
    std::atomic<isc_db_handle> attachment{0};
    std::atomic<bool> finished{false};
};

BackgroundRead::BackgroundRead(QObject *parent) : QObject(parent) {}

BackgroundRead::~BackgroundRead()
{
    cancel();
}

bool BackgroundRead::running() const
{
    return m_worker && !m_worker->finished;
}

void BackgroundRead::cancel()
{
    ++m_generation;
    if (!m_worker)
        return;
    // A statement the read starts after a cancelled one is cancelled too.
    while (!m_worker->finished) {
        if (isc_db_handle handle = m_worker->attachment) {
            ISC_STATUS_ARRAY status;
            fb_cancel_operation(status, &handle, fb_cancel_raise);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_worker->thread.join();
    m_worker.reset();
}

void BackgroundRead::finish()
{
    if (!m_worker)
        return;
    m_worker->thread.join();
    m_worker.reset();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void BackgroundRead::startWork(const ConnectionSettings &settings, Work work,
                               std::function<void(const TrelvoError &)> failed)
{
    cancel();
    const quint64 generation = m_generation;
    m_worker = std::make_unique<Worker>();
    Worker *worker = m_worker.get();
    worker->thread = std::thread(
        [this, worker, settings, generation, work = std::move(work), failed = std::move(failed)] {
            std::function<void()> deliver;
            try {
                // Made, used and closed in the worker, as Qt requires of a connection.
                Connection connection(NextConnectionName(), nullptr);
                connection.settings = settings;
                connection.connect();
                worker->attachment = HandleOf(connection);
                // Forgotten before the connection closes, never cancelled after.
                const auto forget = qScopeGuard([worker] { worker->attachment = 0; });
                deliver = work(connection);
            } catch (const TrelvoError &error) {
                deliver = [failed, error] { failed(error); };
            } catch (const std::exception &error) {
                deliver = [failed, text = QString::fromUtf8(error.what())] {
                    failed(TrelvoError(QStringLiteral("Čtení z databáze selhalo."), text));
                };
            }
            worker->finished = true;
            QMetaObject::invokeMethod(
                this,
                [this, generation, deliver = std::move(deliver)] {
                    if (generation == m_generation)
                        deliver();
                },
                Qt::QueuedConnection);
        });
}
