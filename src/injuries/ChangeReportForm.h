#pragma once

// "Hlášení změn": the report of changes to a registered injury record
// ("Záznam o úrazu - hlášení změn") on one scrolling panel. It moves the
// values of one URAZZMENY row between its widgets and ChangeReport.h; "OK"
// saves inside the dialog, and a refused save keeps it open with everything
// typed.

#include "ChangeReport.h"
#include "RecordDialog.h"


#include <memory>
#include <optional>

class Connection;
namespace Ui {
class THlZmenForm;
}

class THlZmenForm : public RecordDialog
{
    Q_OBJECT

public:
    // An empty form: every box empty, every tick box unticked. Fill it with
    // LoadFromUraz or LoadHlZmen before showing it. Throws TrelvoError when
    // the column sizes cannot be read.
    explicit THlZmenForm(Connection &connection, QWidget *parent = nullptr);
    ~THlZmenForm() override;

    // A new report for the registered record `registeredId`, filled from it
    // (ChangeReportFromRecord) with today as the date of writing; both
    // hospitalisation boxes and "Po vložení vytisknout" unticked. Throws
    // TrelvoError when the record is gone.
    void LoadFromUraz(int registeredId);
    // The stored report `id`; "Po vložení vytisknout" ticked. Throws
    // TrelvoError when the report is gone.
    void LoadHlZmen(int id);
    // Writes the form: a new row (`update` false) or the row `id`, and
    // commits. Answers the row's ID. Throws TrelvoError as SaveChangeReport.
    int SaveHlZmen(bool update, int id);

    // Open the form modally under `caption`; nothing when the user left with
    // "Storno" or the form could not open (the reason is shown in an error
    // box). The result holds the report's ID and the print flag.
    static std::optional<SavedRecord> AddHlZmenDialog(QWidget *parent, Connection &connection, const QString &caption,
                                                      int registeredId);
    static std::optional<SavedRecord> EditHlZmenDialog(QWidget *parent, Connection &connection,
                                                       const QString &caption, int id);

    Ui::THlZmenForm *ui() const { return m_ui.get(); }
    // The values the form would save; ID is the stored report's, or 0.
    RecordValues values() const;
    // After a save: the report's ID and the print flag.
    SavedRecord savedRecord() const override { return {m_id.value_or(0), printRequested()}; }
    bool printRequested() const;

protected:
    void save() override;

private:
    std::unique_ptr<Ui::THlZmenForm> m_ui;
    Connection &m_connection;
    // The stored report's ID once it exists.
    std::optional<int> m_id;
};
