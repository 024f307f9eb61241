#include "RecordDialog.h"

#include "Connection.h"
#include "MessageBoxes.h"
#include "Record.h"
#include "TextChecks.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Scrolls its area by a fixed number of pixels per wheel notch; a turn
// towards the user (negative delta) scrolls down.
class WheelStepFilter : public QObject
{
public:
    WheelStepFilter(QAbstractScrollArea *area, int pixels) : QObject(area), m_area(area), m_pixels(pixels) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        // A number box or a list box that the user has not clicked into lets
        // the wheel scroll the page: turning the wheel over it while scrolling
        // must not change a value.
        if (auto *field = qobject_cast<QWidget *>(watched); field && field != m_area->viewport() && field->hasFocus())
            return false;
        const int notches = static_cast<QWheelEvent *>(event)->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
        QScrollBar *bar = m_area->verticalScrollBar();
        bar->setValue(bar->value() - notches * m_pixels);
        return true;
    }

private:
    QAbstractScrollArea *m_area;
    int m_pixels;
};

} // namespace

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

void RecordDialog::bindFields(const QList<TextField> &fields, Connection &connection, const QString &table)
{
    for (const TextField &field : fields) {
        const QString caption = QString::fromUtf8(field.caption);
        if (auto *memo = qobject_cast<QPlainTextEdit *>(field.edit))
            bindMemo(memo, caption);
        else if (auto *line = qobject_cast<QLineEdit *>(field.edit))
            bindText(line, caption, connection, table, QLatin1String(field.column));
    }
}

void RecordDialog::showFields(const QList<TextField> &fields, const RecordValues &values)
{
    for (const TextField &field : fields) {
        const QString text = values.text(QLatin1String(field.column));
        if (auto *memo = qobject_cast<QPlainTextEdit *>(field.edit))
            setMemoText(memo, text);
        else if (auto *line = qobject_cast<QLineEdit *>(field.edit))
            line->setText(text);
    }
}

void RecordDialog::takeFields(const QList<TextField> &fields, RecordValues &values) const
{
    for (const TextField &field : fields) {
        if (const auto *memo = qobject_cast<const QPlainTextEdit *>(field.edit))
            values.setText(QLatin1String(field.column), memoText(memo));
        else if (const auto *line = qobject_cast<const QLineEdit *>(field.edit))
            values.setText(QLatin1String(field.column), line->text());
    }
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

void RecordDialog::setMemoText(QPlainTextEdit *edit, const QString &stored)
{
    m_storedMemos.insert(edit, stored);
    edit->setPlainText(stored);
}

QString RecordDialog::memoText(const QPlainTextEdit *edit) const
{
    const QString typed = edit->toPlainText();
    const QString stored = m_storedMemos.value(edit);
    QString shown = stored;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return typed == shown ? stored : typed;
}

void RecordDialog::SetWheelStep(QAbstractScrollArea *area, int pixels)
{
    auto *filter = new WheelStepFilter(area, pixels);
    area->viewport()->installEventFilter(filter);
    const QList<QWidget *> fields = area->viewport()->findChildren<QWidget *>();
    for (QWidget *field : fields)
        if (qobject_cast<QAbstractSpinBox *>(field) || qobject_cast<QComboBox *>(field)) {
            field->setFocusPolicy(Qt::StrongFocus);
            field->installEventFilter(filter);
        }
}

std::optional<SavedRecord> RunRecordDialog(QWidget *parent, const QString &caption,
                                           const std::function<std::unique_ptr<RecordDialog>()> &make)
{
    std::unique_ptr<RecordDialog> dialog;
    try {
        dialog = make();
    } catch (const TrelvoError &error) {
        ShowError(parent, error.message());
        return std::nullopt;
    }
    dialog->setWindowTitle(caption);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->savedRecord();
}
