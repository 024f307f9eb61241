#pragma once

// The base of every dialog that edits one record. "OK" saves inside the
// dialog: the texts tied to their columns are checked first (length as the
// literal rule stores it, characters the code page can hold), then the
// dialog's own save() writes and commits. When either refuses, the Czech
// message is shown and the dialog stays open with everything typed; only a
// save that went through closes it. Line edits tied to a column take no more
// characters than the column holds.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class Connection;
class QLineEdit;
class QPlainTextEdit;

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

    // Checks, saves, and closes only when the record was saved.
    void accept() override;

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
};
