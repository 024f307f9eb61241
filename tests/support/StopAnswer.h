#pragma once

// Answers the progress window of long work the way a user would: while it
// lives, the window shows at once instead of after half a second, and when
// `press` is set, "Přerušit" is pressed as soon as the window is up. What the
// window said is kept. For the tests of code that shows that window.

#include "PreviewForm.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

struct StopAnswer
{
    explicit StopAnswer(bool pressIt = true) : press(pressIt)
    {
        TPreparationProgress::ShowAfter = std::chrono::milliseconds(0);
        QTimer::singleShot(0, [this] { answer(); });
    }
    ~StopAnswer() { TPreparationProgress::ShowAfter = m_delay; }
    StopAnswer(const StopAnswer &) = delete;
    StopAnswer &operator=(const StopAnswer &) = delete;

    bool press;
    bool shown = false;
    QString label;
    QString button;

private:
    void answer()
    {
        auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        label = dialog->labelText();
        if (auto *cancel = dialog->findChild<QPushButton *>())
            button = cancel->text();
        if (press)
            dialog->cancel();
    }

    std::chrono::milliseconds m_delay = TPreparationProgress::ShowAfter;
};
