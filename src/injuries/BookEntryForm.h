#pragma once

// "Záznam o evidenci pracovního úrazu": one injury book entry on one
// scrolling panel. The window moves the values of one URAZEVIDOVANY row
// between its widgets and BookEntry.h; "OK" saves inside the dialog, and a
// refused save keeps it open with everything typed. Pickers closed without a
// choice change nothing.

#include "BookEntry.h"
#include "RecordDialog.h"

#include <QList>

#include <memory>
#include <optional>

class Connection;
class QCheckBox;
class QRadioButton;
namespace Ui {
class TZaznamUraz2Form;
}

class TZaznamUraz2Form : public RecordDialog
{
    Q_OBJECT

public:
    // The form of a new entry (NewBookEntry: no employee, today's dates, the
    // kind of injury 5, 12:00, both yes/no questions unanswered, "Po vložení
    // vytisknout" unticked). Throws TrelvoError when the column sizes cannot
    // be read.
    explicit TZaznamUraz2Form(Connection &connection, QWidget *parent = nullptr);
    ~TZaznamUraz2Form() override;

    // Open the form modally under `caption`: for a new entry, with the
    // employee filled in when one is given; or for the stored entry `id`.
    // Nothing when the user left with "Storno", when the form could not open
    // (the reason is shown in an error box) or, for an edit, when the entry is
    // gone (nothing is shown then).
    static std::optional<SavedRecord> AddZaznamDialog(QWidget *parent, Connection &connection, const QString &caption,
                                                      std::optional<int> employeeId);
    static std::optional<SavedRecord> EditZaznamDialog(QWidget *parent, Connection &connection,
                                                       const QString &caption, int id);

    // Fills the form from the stored entry and ticks "Po vložení vytisknout";
    // false (and nothing changed) when the entry is gone. Throws TrelvoError.
    bool LoadZaznam(int id);
    // Fills the employee's fields (names, "Zraněného:", birth date, address,
    // department, length of employment), overwriting what was typed there;
    // false (and nothing changed) when the employee is gone. Throws TrelvoError.
    bool LoadZamestnanec(int employeeId);
    // Writes the form: a new entry when `id` is nothing, otherwise the entry
    // `id`; answers the entry's ID. Changes no widget. Throws TrelvoError
    // when the database refuses or the entry was deleted meanwhile.
    int SaveZaznam(std::optional<int> id);

    Ui::TZaznamUraz2Form *ui() const { return m_ui.get(); }
    // The check boxes of the two check lists and the kinds of injury, in item order.
    const QList<QCheckBox *> &sourceChecks() const { return m_sourceChecks; }
    const QList<QCheckBox *> &causeChecks() const { return m_causeChecks; }
    const QList<QRadioButton *> &kindButtons() const { return m_kindButtons; }

    // The values the form would save.
    RecordValues values() const;
    // The chosen employee's ID; NoEmployeeId when none was chosen.
    int employeeId() const;
    // After a save: the entry's ID and the print flag.
    SavedRecord savedRecord() const override { return {m_id.value_or(0), printRequested()}; }
    bool printRequested() const;

    // "Vyber": the employee picker; a chosen employee's fields are filled in.
    void pickEmployee();

protected:
    void save() override;

private:
    void load(const RecordValues &values, RecordState state);
    void showEmployeeNames();
    void showDepartment(const QString &caption);
    // The regime of the date of injury in the heading, the fields of 2026
    // shown only for an injury from 2026, and the category of the kind.
    void injuryDateChanged();
    void showRegime();
    void showCategory();

    std::unique_ptr<Ui::TZaznamUraz2Form> m_ui;
    Connection &m_connection;
    std::optional<int> m_id;
    QDate m_shownInjuryDate;
    QList<QCheckBox *> m_sourceChecks;
    QList<QCheckBox *> m_causeChecks;
    QList<QRadioButton *> m_kindButtons;
};
