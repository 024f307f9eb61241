#pragma once

// What the code-list pickers hand back, and how they are shown.

#include "Error.h"
#include "MessageBoxes.h"
#include "UrazData.h"

#include <QDialog>
#include <QString>

class Connection;

struct CodeAndName
{
    QString code;
    QString name;
};


// Shows a picker modally after `prepare` has read its list. Gives `picked()`
// when the user confirms, and `nothing` when the list cannot be read (the
// error is shown) or the window is closed without OK.
template <typename Prepare, typename Picked, typename Result>
Result ExecPicker(QDialog &form, QWidget *parent, Prepare &&prepare, Picked &&picked, Result nothing)
{
    try {
        prepare();
    } catch (const TrelvoError &error) {
        ShowError(parent, error);
        return nothing;
    }
    if (form.exec() != QDialog::Accepted)
        return nothing;
    return picked();
}
