#include "RecordDialog.h"

#include "Connection.h"
#include "FieldRefusal.h"
#include "MessageBoxes.h"
#include "TextChecks.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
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

void RecordDialog::setFields(Connection &connection, const RecordTable &table, QList<Field> fields)
{
    m_fields.bind(connection, table, std::move(fields));
}

void RecordDialog::bindText(QLineEdit *edit, const QString &caption, int size)
{
    WatchStoredText(edit, size);
    m_texts.append({edit, caption, size});
}

void RecordDialog::accept()
{
    try {
        for (const BoundText &text : std::as_const(m_texts)) {
            if (!text.edit)
                continue;
            try {
                CheckTextStorable(text.caption, text.edit->text());
                CheckTextFits(text.caption, text.edit->text(), text.size);
            } catch (const TrelvoError &) {
                text.edit->setFocus();
                throw;
            }
        }
        m_fields.check();
    } catch (const TrelvoError &error) {
        ShowError(this, error);
        return;
    }
    try {
        save();
    } catch (const TrelvoError &error) {
        // The database refused: nothing was committed, and what was typed
        // stays for the user to put right, with the field named by its label.
        ShowError(this, m_fields.naming(error));
        return;
    }
    QDialog::accept();
}

void RecordDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_wheelSet)
        return;
    m_wheelSet = true;
    for (QScrollArea *panel : findChildren<QScrollArea *>())
        SetWheelStep(panel, WheelStep);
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
        ShowError(parent, error);
        return std::nullopt;
    }
    dialog->setWindowTitle(caption);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->savedRecord();
}
