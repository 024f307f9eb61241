/*
 * Runs the caller's read on a BackgroundRead while this thread polls and drives the progress
 * window. The error callback stores any TrelvoError, which is rethrown here after finish(), on the
 * caller's thread.
 */
#include "ReadWithProgress.h"

#include "BackgroundRead.h"
#include "PreviewForm.h"

#include <chrono>
#include <optional>
#include <thread>

bool ReadWithProgress(QWidget *parent, const ConnectionSettings &settings, const QString &what,
                      const std::function<void(Connection &)> &read)
{
    BackgroundRead reading;
    std::optional<TrelvoError> failure;
    reading.start<bool>(
        settings,
        [&read](Connection &connection) {
            read(connection);
            return true;
        },
        [](const bool &) {}, [&failure](const TrelvoError &error) { failure = error; });

    TPreparationProgress progress(parent, what);
    // The loop polls every 15 ms. When step answers false the user stopped, so the read is
    // cancelled and false is returned.
    while (reading.running()) {
        if (!progress.step(QStringLiteral("čtení údajů"))) {
            reading.cancel();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    reading.finish();
    if (failure)
        throw *failure;
    return true;
}
