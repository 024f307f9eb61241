#pragma once

// The base of every dialog that edits one record. "OK" saves inside the
// dialog: the texts tied to their columns are checked first (length as the
// literal rule stores it, characters the code page can hold), then the
// dialog's own save() writes and commits. When either refuses, the Czech
// message is shown and the dialog stays open with everything typed; only a
// save that went through closes it. Line edits tied to a column take no more
// characters than the column holds.

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Connection;
class RecordValues;
class QAbstractScrollArea;
class QLineEdit;
class QPlainTextEdit;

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
    explicit RecordDialog(QWidget *parent = nullptr);

    // Ties a line edit to `table`.`column`: its maximum length becomes the
    // column's size, and OK checks its text against the column, naming the
    // field by `caption`. Throws TrelvoError when the sizes cannot be read.
    void bindText(QLineEdit *edit, const QString &caption, Connection &connection, const QString &table,
                  const QString &column);
    // The same with the size given; a size below 0 checks only the characters.
    void bindText(QLineEdit *edit, const QString &caption, int columnSize);
    // A memo has no length limit; OK checks only its characters.
    void bindMemo(QPlainTextEdit *edit, const QString &caption);

    // A line edit or a memo (QPlainTextEdit) and the text column it shows. A
    // form lists its fields once; binding, showing and taking the values all
    // go through that list.
    struct TextField
    {
        QWidget *edit;
        const char *column;
        const char *caption;
    };
    // Binds each field: a line edit to its column of `table`, a memo as a memo.
    void bindFields(const QList<TextField> &fields, Connection &connection, const QString &table);
    // Shows the fields' columns of `values` (memos as stored, see setMemoText).
    void showFields(const QList<TextField> &fields, const RecordValues &values);
    // Puts the fields' texts into `values`.
    void takeFields(const QList<TextField> &fields, RecordValues &values) const;

    // Checks, saves, and closes only when the record was saved.
    void accept() override;
    // After a save: the row's ID and the print flag (RunRecordDialog answers it).
    virtual SavedRecord savedRecord() const { return {}; }

    // Shows a stored memo. memoText() gives it back exactly as stored (Windows
    // line breaks included) while the user leaves it as it was, otherwise the
    // typed text: the edit itself turns "\r\n" into "\n".
    void setMemoText(QPlainTextEdit *edit, const QString &stored);
    QString memoText(const QPlainTextEdit *edit) const;

    // Each notch of the mouse wheel over `area` scrolls it by `pixels`.
    static void SetWheelStep(QAbstractScrollArea *area, int pixels);

protected:
    // Writes the record and commits. Throws TrelvoError when the database
    // refuses; the widgets must be left as they are.
    virtual void save() = 0;

private:
    struct BoundField
    {
        QPointer<QWidget> edit;
        QString caption;
        int size;  // -1: no limit
    };
    QString textOf(const BoundField &field) const;

    QList<BoundField> m_fields;
    QHash<const QPlainTextEdit *, QString> m_storedMemos;
};

// Builds a record dialog with `make`, titles it `caption` and runs it modally.
// Nothing when the user left with "Storno" or the dialog could not be built:
// `make` throws TrelvoError (a row that is gone, sizes that cannot be read) and
// the reason is shown in an error box.
std::optional<SavedRecord> RunRecordDialog(QWidget *parent, const QString &caption,
                                           const std::function<std::unique_ptr<RecordDialog>()> &make);
