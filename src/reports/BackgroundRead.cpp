#include "BackgroundRead.h"

#include "PreviewForm.h"

#include <QSqlDriver>

#include <ibase.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <thread>

namespace {

// What the reading thread and the window's thread share.
struct ReadState
{
    std::atomic<isc_db_handle> handle{0};
    std::atomic<bool> finished{false};
    std::exception_ptr failure;
};

isc_db_handle HandleOf(Connection &connection)
{
    // The Firebird driver hands its attachment out as an isc_db_handle.
    const QVariant handle = connection.database().driver()->handle();
    if (handle.metaType() == QMetaType::fromType<isc_db_handle>())
        return *static_cast<const isc_db_handle *>(handle.constData());
    return 0;
}

// Stops the statement running on the attachment; it ends with an error that
// nobody needs to see.
void CancelStatement(isc_db_handle handle)
{
    if (!handle)
        return;
    ISC_STATUS_ARRAY status;
    fb_cancel_operation(status, &handle, fb_cancel_raise);
}

}  // namespace

bool ReadWithProgress(QWidget *parent, const ConnectionSettings &settings, const QString &what,
                      const std::function<void(Connection &)> &read)
{
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("reader%1").arg(++serial);
    auto state = std::make_shared<ReadState>();
    std::thread reader([state, settings, name, &read] {
        try {
            Connection connection(name, nullptr);
            connection.settings = settings;
            connection.connect();
            state->handle = HandleOf(connection);
            read(connection);
        } catch (...) {
            state->failure = std::current_exception();
        }
        state->finished = true;
    });

    TPreparationProgress progress(parent, what);
    bool stopped = false;
    do {
        // Once stopped, every statement the read still starts is cancelled too.
        if (stopped || !progress.step(QStringLiteral("čtení údajů"))) {
            stopped = true;
            CancelStatement(state->handle);
        }
        if (!state->finished)
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
    } while (!state->finished);
    reader.join();
    if (stopped)
        return false;
    if (state->failure)
        std::rethrow_exception(state->failure);
    return true;
}
