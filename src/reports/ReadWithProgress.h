#pragma once

// Long reads of the open company with progress and "Přerušit". A single
// statement can not report how far it got, and while it runs on the window's
// thread nothing is painted and no button answers. So the statements of such a
// read run as a background read (BackgroundRead.h) while the window stays
// painted and the progress window offers to stop; stopping cancels the
// running statement in the database engine, so nothing of it is left running.

#include "Connection.h"

#include <QString>

#include <functional>

class QWidget;

// Runs `read` on a new connection made with `settings` (those of the
// connection whose data it reads) and waits for it, showing the progress
// window with `what` once it has run for TPreparationProgress::ShowAfter.
// Answers false when the user stopped it: then nothing `read` produced is to
// be used. Throws TrelvoError as `read` does, or when the connection can not
// be opened.
bool ReadWithProgress(QWidget *parent, const ConnectionSettings &settings, const QString &what,
                      const std::function<void(Connection &)> &read);
