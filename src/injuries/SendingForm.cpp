/*
 * Shows one injury's sending plan as a five-column table and lets the user mark a recipient as
 * sent, take the mark back or open the portal view. Every change goes through the SendingSheet
 * held by reference. fill() then rebuilds the whole table from the sheet's plan, so the window
 * never keeps its own copy of the state. A registered record also shows its signing day, which is
 * written back to the sheet, and the keep-until day the sheet derives from it. showSending builds
 * the sheet from the two connections and runs the form modally while the sheet is alive.
 */
#include "SendingForm.h"

#include "Error.h"
#include "FieldRefusal.h"
#include "MessageBoxes.h"
#include "NullableDateEdit.h"
#include "PortalForm.h"
#include "UrazData.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// ODESLANI.ODKAZ
constexpr int ReferenceSize = 255;

QString dayText(const QDate &date)
{
    return date.toString(QStringLiteral("d.M.yyyy"));
}

// Asks for the day of sending and, for the portal, its reference.
bool askSent(QWidget *parent, const RecipientState &state, QDate &day, QString &reference)
{
    // The dialog lives on the stack, and every widget is parented to it, so all of them go away
    // when askSent returns.
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Odesláno"));
    auto *form = new QFormLayout(&dialog);
    form->addRow(new QLabel(state.caption, &dialog));
    auto *date = new DateEdit(QDate::currentDate(), &dialog);
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    date->setCalendarPopup(true);
    form->addRow(QStringLiteral("Odesláno dne :"), date);
    QLineEdit *ref = nullptr;
    // Only portal recipients have a reference field, so `ref` stays null for the others. Both the
    // OK check and the result below depend on that.
    if (state.recipient.portal) {
        ref = new QLineEdit(&dialog);
        // Never cut: a longer reference is marked and OK says why.
        WatchStoredText(ref, ReferenceSize);
        form->addRow(state.recipient.subject == SendingSubject::SchoolRecord
                         ? QStringLiteral("Číslo nebo odkaz z informačního systému ČŠI :")
                         : QStringLiteral("Číslo nebo odkaz z portálu :"),
                     ref);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // OK checks the date and then the reference, skipping a null field. The first refusal is shown
    // and the dialog stays open. The lambda captures `dialog` by reference, which holds because it
    // only runs inside exec().
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, date, ref] {
        for (QWidget *field : {static_cast<QWidget *>(date), static_cast<QWidget *>(ref)})
            if (field && !RefusalOf(field).isEmpty()) {
                ShowError(&dialog, RefusalOf(field));
                return;
            }
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // On Cancel, `day` and `reference` keep whatever the caller passed in.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    day = date->date();
    reference = ref ? ref->text() : QString();
    return true;
}

} // namespace

// `sheet` is held by reference and must outlive the form; showSending keeps it in a unique_ptr for
// the whole exec(). The subject picks the title, the legal note and the last column's heading.
TSendingForm::TSendingForm(SendingSheet &sheet, const QString &subtitle, std::function<void()> openPortal,
                           QWidget *parent)
    : QDialog(parent), m_sheet(sheet)
{
    const bool record = sheet.subject() == SendingSubject::Record;
    const bool school = sheet.subject() == SendingSubject::SchoolRecord;
    setObjectName(QStringLiteral("TSendingForm"));
    setWindowTitle(school   ? QStringLiteral("Hlášení úrazu žáka a zaslání záznamu")
                   : record ? QStringLiteral("Odeslání záznamu o úrazu")
                            : QStringLiteral("Ohlášení úrazu"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(subtitle, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto *basis = new QLabel(school ? QStringLiteral("Hlášení podle § 3 se podávají bez zbytečného odkladu. Záznam o "
                                                     "úrazu podle § 2 odst. 1 písm. a) a c) se zasílá za uplynulý "
                                                     "kalendářní měsíc nejpozději do pátého dne následujícího měsíce, "
                                                     "záznam o smrtelném úrazu do 5 pracovních dnů po podání hlášení "
                                                     "(§ 4 vyhlášky č. 64/2005 Sb.).")
                             : record ? QStringLiteral("Záznam se zasílá nejpozději do 15 pracovních dnů ode dne, kdy se "
                                                     "zaměstnavatel o pracovním úrazu dozvěděl (§ 6 a 7 nařízení vlády "
                                                     "č. 322/2025 Sb.); kopie se předávají bez zbytečného odkladu.")
                                    : QStringLiteral("Závažný nebo smrtelný pracovní úraz se ohlašuje bez zbytečného "
                                                     "odkladu (§ 5 nařízení vlády č. 322/2025 Sb.)."),
                             this);
    basis->setWordWrap(true);
    layout->addWidget(basis);

    m_table = new QTableWidget(0, 5, this);
    m_table->setObjectName(QStringLiteral("PrijemciTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Komu"), QStringLiteral("Podle"), QStringLiteral("Lhůta"),
                                        QStringLiteral("Odesláno"),
                                        school ? QStringLiteral("Číslo nebo odkaz") : QStringLiteral("Číslo z portálu")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->verticalHeader()->setVisible(false);
    layout->addWidget(m_table, 1);

    // Only a registered record gets the signed-date field and the keep-until label. For other
    // subjects m_signed and m_retain stay null, and fill() and the accessors must allow for that.
    if (record) {
        auto *form = new QFormLayout;
        m_signed = new NullableDateEdit(this);
        m_signed->setObjectName(QStringLiteral("PodepsanoEdit"));
        form->addRow(QStringLiteral("Záznam podepsán dne :"), m_signed);
        m_retain = new QLabel(this);
        m_retain->setObjectName(QStringLiteral("UchovatLabel"));
        form->addRow(QStringLiteral("Uchovat do :"), m_retain);
        layout->addLayout(form);
        m_signed->setValue(sheet.signedOn());
        // The edit is connected after its first setValue, so loading the stored day does not call
        // storeSigned and write the same value back.
        connect(m_signed, &NullableDateEdit::valueChanged, this, &TSendingForm::storeSigned);
    }

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *sent = buttons->addButton(QStringLiteral("Odesláno…"), QDialogButtonBox::ActionRole);
    QPushButton *undo = buttons->addButton(QStringLiteral("Zrušit odeslání"), QDialogButtonBox::ActionRole);
    QPushButton *portal = buttons->addButton(QStringLiteral("Podklad pro portál SÚIP…"), QDialogButtonBox::ActionRole);
    QPushButton *close = buttons->addButton(QStringLiteral("Zavřít"), QDialogButtonBox::RejectRole);
    connect(sent, &QPushButton::clicked, this, &TSendingForm::askAndMark);
    // Undo acts on whichever row is current; undoRow itself ignores no selection and rows not yet
    // sent.
    connect(undo, &QPushButton::clicked, this, [this] { undoRow(m_table->currentRow()); });
    // There is no portal button for a pupil's injury, and showSending's callback does nothing for
    // that subject anyway.
    portal->setVisible(!school);
    connect(portal, &QPushButton::clicked, this, [openPortal] {
        if (openPortal)
            openPortal();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(860, 420);
    // The table is filled last, once m_retain exists, so the first fill can set the keep-until
    // text.
    fill();
}

void TSendingForm::fill()
{
    const QList<RecipientState> &plan = m_sheet.plan();
    const QDate today = QDate::currentDate();
    // The selection is kept across a rebuild, so marking one row does not jump the cursor back to
    // the top.
    const int current = m_table->currentRow();
    m_table->setRowCount(int(plan.size()));
    for (int row = 0; row < plan.size(); ++row) {
        const RecipientState &state = plan.at(row);
        const QStringList cells{state.caption, state.recipient.basis, state.dueText(),
                                state.lastSent ? dayText(state.lastSent->sent) : QString(),
                                state.lastSent ? state.lastSent->reference : QString()};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            // Overdue wins over done, so a row is red or green, never both. Rows that are neither
            // keep the default colour.
            if (state.overdue(today))
                item->setForeground(QColor(0xb0, 0, 0));
            else if (state.done())
                item->setForeground(QColor(0, 0x60, 0x30));
            m_table->setItem(row, column, item);
        }
        // Only the deadline column gets the overdue suffix, after the items have been created.
        if (state.overdue(today))
            m_table->item(row, 2)->setText(state.dueText() + QStringLiteral(" – po lhůtě"));
    }
    m_table->resizeColumnsToContents();
    // On the first fill currentRow() is -1, so qBound selects row 0. If the plan shrinks, the
    // selection moves to the last row left.
    m_table->setCurrentCell(qBound(0, current, int(plan.size()) - 1), 0);
    if (m_retain)
        m_retain->setText(m_sheet.retainUntil().isValid() ? dayText(m_sheet.retainUntil())
                                                          : QStringLiteral("10 let od podpisu záznamu"));
}

void TSendingForm::askAndMark()
{
    const int row = m_table->currentRow();
    // Nothing happens when no row is selected or the plan no longer has that row.
    if (row < 0 || row >= m_sheet.plan().size())
        return;
    QDate day;
    QString reference;
    if (askSent(this, m_sheet.plan().at(row), day, reference))
        markRow(row, day, reference);
}

void TSendingForm::markRow(int row, const QDate &day, const QString &reference)
{
    if (row < 0 || row >= m_sheet.plan().size())
        return;
    // A refusal from the sheet is shown, and the table is refilled anyway, so it always shows what
    // the sheet holds.
    try {
        m_sheet.markSent(m_sheet.plan().at(row).recipient.id, day, reference);
    } catch (const TrelvoError &error) {
        ShowError(this, error);
    }
    fill();
}

void TSendingForm::undoRow(int row)
{
    // Rows not yet sent have nothing to take back, so no question is asked for them.
    if (row < 0 || row >= m_sheet.plan().size() || !m_sheet.plan().at(row).done())
        return;
    const RecipientState &state = m_sheet.plan().at(row);
    // The question names the recipient and the day of its latest sending, which is the row
    // undoLast removes.
    if (!Confirm(this, QStringLiteral("Zrušit záznam o odeslání „%1“ ze dne %2?")
                           .arg(state.caption, dayText(state.lastSent->sent))))
        return;
    try {
        m_sheet.undoLast(state.recipient.id);
    } catch (const TrelvoError &error) {
        ShowError(this, error);
    }
    fill();
}

void TSendingForm::storeSigned()
{
    try {
        // The sheet validates the signing day; if it refuses, the edit goes back to the stored
        // value.
        m_sheet.setSigned(m_signed->value());
    } catch (const TrelvoError &error) {
        ShowError(this, error);
        // Signals are blocked while the old value is restored. Otherwise valueChanged would call
        // storeSigned again with that value.
        QSignalBlocker block(m_signed);
        m_signed->setValue(m_sheet.signedOn());
    }
    fill();
}

namespace {

void showSending(SendingSubject subject, int id, const TFirm &firm, QWidget *parent)
{
    std::unique_ptr<SendingSheet> sheet;
    try {
        // A sheet that cannot be read is reported, and no window opens.
        sheet = std::make_unique<SendingSheet>(CompanyConnection(), CommonConnection(), firm, subject, id);
    } catch (const TrelvoError &error) {
        ShowError(parent, error);
        return;
    }
    // The callback captures `form` by reference. It is only called from the portal button during
    // form.exec(), when `form` exists. A school record has no portal view here.
    TSendingForm form(*sheet, sheet->subtitle(), [&] {
        if (subject == SendingSubject::Record)
            ShowRecordPortalView(id, firm, &form);
        else if (subject == SendingSubject::BookEntry)
            ShowReportPortalView(id, firm, &form);
    }, parent);
    form.exec();
}

} // namespace

// The three entry points differ only in the subject passed on. The ID names a row of that
// subject's table.
void ShowRecordSending(int recordId, const TFirm &firm, QWidget *parent)
{
    showSending(SendingSubject::Record, recordId, firm, parent);
}

void ShowReportSending(int bookId, const TFirm &firm, QWidget *parent)
{
    showSending(SendingSubject::BookEntry, bookId, firm, parent);
}

void ShowSchoolSending(int schoolRecordId, const TFirm &firm, QWidget *parent)
{
    showSending(SendingSubject::SchoolRecord, schoolRecordId, firm, parent);
}
