#pragma once

// "Přidat školní záznam o úrazu" / "Upravit školní záznam o úrazu": the record
// of a pupil's injury on one scrolling panel. It moves the values of one
// URAZZAKA row between its widgets and SchoolRecord.h; "OK" saves inside the
// dialog, and a refused save keeps it open with everything typed.

#include "Firm.h"
#include "RecordDialog.h"
#include "SchoolRecord.h"

#include <QList>

#include <memory>
#include <optional>

class Connection;
namespace Ui {
class TSKForm;
}

class TSKForm : public RecordDialog
{
    Q_OBJECT

public:
    // A new record (`id` nothing: every field empty, today's dates and the
    // current time) or the stored one. Throws TrelvoError when the column
    // sizes or the row cannot be read, and when the row is gone.
    TSKForm(Connection &connection, const TFirm &firm, std::optional<int> id, QWidget *parent = nullptr);
    ~TSKForm() override;

    // Open the window modally under `caption`; nothing when the user left with
    // "Storno" or the window could not open (the reason is shown in an error box).
    static std::optional<SavedRecord> AddRecord(QWidget *parent, Connection &connection, const TFirm &firm,
                                                const QString &caption);
    static std::optional<SavedRecord> EditRecord(QWidget *parent, Connection &connection, const TFirm &firm,
                                                 const QString &caption, int id);

    Ui::TSKForm *ui() const { return m_ui.get(); }
    // The values the window would save; the columns it does not show
    // (ZAMJMENO) as loaded.
    RecordValues values() const;
    // After a save: the record's ID and the print flag.
    SavedRecord savedRecord() const override { return {m_id.value_or(0), printRequested()}; }
    bool printRequested() const;

protected:
    void save() override;

private:
    // Whether a record is needed, after the three questions of the decree.
    void showRecordNeed();

    std::unique_ptr<Ui::TSKForm> m_ui;
    Connection &m_connection;
    std::optional<int> m_id;
};
