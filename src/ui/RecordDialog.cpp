#include "RecordDialog.h"

#include "Connection.h"
#include "MessageBoxes.h"
#include "TextChecks.h"

#include <QLineEdit>
#include <QPlainTextEdit>

RecordDialog::RecordDialog(QWidget *parent) : QDialog(parent) {}

void RecordDialog::bindText(QLineEdit *edit, const QString &caption, Connection &connection, const QString &table,
                            const QString &column)
{
    bindText(edit, caption, connection.columnSize(table, column));
}

void RecordDialog::bindText(QLineEdit *edit, const QString &caption, int columnSize)
{
    if (columnSize > 0)
        edit->setMaxLength(columnSize);
    m_fields.append({edit, caption, columnSize});
}

void RecordDialog::bindMemo(QPlainTextEdit *edit, const QString &caption)
{
    m_fields.append({edit, caption, -1});
}

QString RecordDialog::textOf(const BoundField &field) const
{
    if (const auto *line = qobject_cast<const QLineEdit *>(field.edit.data()))
        return line->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(field.edit.data()))
        return memo->toPlainText();
    return QString();
}

void RecordDialog::accept()
{
    for (const BoundField &field : std::as_const(m_fields)) {
        if (!field.edit)
            continue;
        try {
            const QString text = textOf(field);
            CheckTextStorable(field.caption, text);
            CheckTextFits(field.caption, text, field.size);
        } catch (const TrelvoError &error) {
            ShowError(this, error.message());
            field.edit->setFocus();
            return;
        }
    }
    try {
        save();
    } catch (const TrelvoError &error) {
        // The database refused: nothing was committed, and what was typed
        // stays for the user to put right.
        ShowError(this, error.message());
        return;
    }
    QDialog::accept();
}
