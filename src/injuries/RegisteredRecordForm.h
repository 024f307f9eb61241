#pragma once

// "Záznam o úrazu": the registered injury record on one scrolling panel, in
// the sections of the official record (the kind of record, A the employer, B
// the employer where the injury happened, C the injured person, D the injury,
// E the statements, the signatures). It registers a book entry or edits a
// stored record, moving the values of one URAZREGISTROVANY row between its
// widgets and RegisteredRecord.h. Fields the record keeps but does not show
// are hidden widgets and are saved all the same. "OK" saves inside the
// dialog; a refused save keeps it open with everything typed.

#include "Firm.h"
#include "RecordDialog.h"
#include "RegisteredRecord.h"

#include <QList>

#include <memory>
#include <optional>

class Connection;
class QAbstractButton;
namespace Ui {
class TZaznamUrazuForm;
}

class TZaznamUrazuForm : public RecordDialog
{
    Q_OBJECT

public:
    enum class Purpose
    {
        Register,  // `id` is the book entry to register
        Edit,      // `id` is the stored record
    };

    // Throws TrelvoError when the column sizes or the row cannot be read, when
    // the record is gone, and (Register) when the book entry is gone or
    // already registered.
    TZaznamUrazuForm(Connection &connection, const TFirm &firm, Purpose purpose, int id, QWidget *parent = nullptr);
    ~TZaznamUrazuForm() override;

    // Registers the book entry `bookId`: the window opens filled from the
    // entry, its employee and the company; "OK" inserts the record and marks
    // the entry registered in one change. Answers the new record's ID and the
    // print flag; nothing on "Storno" or when the window could not open (the
    // reason is shown in an error box).
    static std::optional<SavedRecord> RegisterUrazDialog(QWidget *parent, Connection &connection, const TFirm &firm,
                                                         const QString &caption, int bookId);
    // Edits the stored record `id`; answers `id` and the print flag.
    static std::optional<SavedRecord> EditUrazDialog(QWidget *parent, Connection &connection, const TFirm &firm,
                                                     const QString &caption, int id);

    // Writes the window: registers the book entry when `update` is false and
    // answers the new ID, otherwise writes the record `id` and answers it.
    // Throws TrelvoError; the widgets stay as they are.
    int SaveUraz(bool update, int id);
    // Fills the window from the stored record. Throws TrelvoError when it is gone.
    void LoadUraz(int id);
    // Fills the window from the book entry, then runs LoadZamestnanec for its
    // employee. Throws TrelvoError when the entry is gone or registered.
    void LoadFromZaznam(int bookId);
    // Fills the employee's fields (left empty, with neither "Muž" nor "Žena"
    // ticked, when the employee is gone) and then part A from the company.
    void LoadZamestnanec(int employeeId);

    Ui::TZaznamUrazuForm *ui() const { return m_ui.get(); }
    // The values the window would save.
    RecordValues values() const;
    SavedRecord savedRecord() const override { return {m_savedId.value_or(0), printRequested()}; }
    bool printRequested() const;

    // The employer button: part A from the company.
    void fillEmployer();

protected:
    void save() override;

private:
    void load(const RecordValues &values, RecordState state);
    void updateShiftStart();
    // The regime of the date of injury in the heading; annex 3's questions
    // for an injury from 2026, the old relation and substances question before.
    void showRegime();

    std::unique_ptr<Ui::TZaznamUrazuForm> m_ui;
    Connection &m_connection;
    TFirm m_firm;
    Purpose m_purpose;
    int m_id;
    std::optional<int> m_savedId;
    QList<QAbstractButton *> m_kindButtons;
    QList<QAbstractButton *> m_relations2026;
};
