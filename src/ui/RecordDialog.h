#pragma once

// The base of every dialog that edits one record. A dialog lists its fields
// once (RecordFields.h); the base binds them to the record's column table,
// shows a record in them and takes the record back from them. "OK" saves
// inside the dialog: the fields are checked first (a text as long as the
// literal rule stores it, characters the code page can hold), then the
// dialog's own save() writes and commits. When either refuses, the Czech
// message is shown and the dialog stays open with everything typed; only a
// save that went through closes it.
//
// A scrolling panel of the dialog scrolls by WheelStep pixels per notch of
// the mouse wheel, also over a number, date or list box the user has not
// clicked into, whose value the wheel then leaves alone.

#include "RecordFields.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Connection;
class QAbstractScrollArea;
class QLineEdit;

// A record saved by its dialog: the row's ID and whether "Po vložení
// vytisknout" was ticked when the user pressed OK.
struct SavedRecord
{
    int id = 0;
    bool print = false;
};

class RecordDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int WheelStep = 8;

    explicit RecordDialog(QWidget *parent = nullptr);

    // Checks, saves, and closes only when the record was saved.
    void accept() override;
    // After a save: the row's ID and the print flag (RunRecordDialog answers it).
    virtual SavedRecord savedRecord() const { return {}; }

    // Each notch of the mouse wheel over `area` scrolls it by `pixels`.
    static void SetWheelStep(QAbstractScrollArea *area, int pixels);

protected:
    // The dialog's fields over `table`, listed once. Throws TrelvoError as
    // RecordFields::bind does.
    void setFields(Connection &connection, const RecordTable &table, QList<Field> fields);
    // Shows a whole record, or only the columns `values` holds.
    void showRecord(const RecordValues &values, RecordState state) { m_fields.show(values, state); }
    void showSome(const RecordValues &values) { m_fields.showSome(values); }
    // The record as the dialog shows it now.
    RecordValues takeRecord() const { return m_fields.take(); }
    // The columns no field shows, as last shown or set by the dialog.
    RecordValues &kept() { return m_fields.kept(); }
    const RecordValues &kept() const { return m_fields.kept(); }
    // True while a record is being shown: the dialog's reactions to its own
    // widgets wait until every value is in place.
    bool showing() const { return m_fields.showing(); }

    // A line edit of a dialog that edits no table (the company's details):
    // OK checks its characters and, when `size` is 0 or more, its length.
    void bindText(QLineEdit *edit, const QString &caption, int size);

    // Writes the record and commits. Throws TrelvoError when the database
    // refuses; the widgets must be left as they are.
    virtual void save() = 0;

    void showEvent(QShowEvent *event) override;

private:
    struct BoundText
    {
        QPointer<QLineEdit> edit;
        QString caption;
        int size;
    };

    RecordFields m_fields;
    QList<BoundText> m_texts;
    bool m_wheelSet = false;
};

// Builds a record dialog with `make`, titles it `caption` and runs it modally.
// Nothing when the user left with "Storno" or the dialog could not be built:
// `make` throws TrelvoError (a row that is gone, sizes that cannot be read) and
// the reason is shown in an error box.
std::optional<SavedRecord> RunRecordDialog(QWidget *parent, const QString &caption,
                                           const std::function<std::unique_ptr<RecordDialog>()> &make);
