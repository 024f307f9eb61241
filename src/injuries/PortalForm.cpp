/*
 * Shows a PortalView as a modal dialog: a bold subtitle, a red list of the missing lines, a blue
 * list of changes since sending, then a scrollable grid with one row per content line and a
 * heading row wherever the section changes. Each row's copy button carries its own label and value
 * in its connected lambda and calls copy, which puts the value on the clipboard and reports it in
 * the status label. copyAll and print work over all of m_view.lines. ShowRecordPortalView and
 * ShowReportPortalView read the view on the company and common connections through showView, which
 * shows a TrelvoError as an error box instead of opening the window.
 */
#include "PortalForm.h"

#include "Error.h"
#include "MessageBoxes.h"
#include "PortalPrintout.h"
#include "UrazData.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every text taken from stored values goes through this helper: plain text, so a value is shown as
// typed and never read as markup, and wrapped, so long annex wordings fit their column.
QLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TPortalForm::TPortalForm(PortalView view, QWidget *parent) : QDialog(parent), m_view(std::move(view))
{
    setObjectName(QStringLiteral("TPortalForm"));
    setWindowTitle(m_view.title);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(m_view.subtitle, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    // The label is created even when nothing is missing and is only hidden, so missingLabel()
    // returns a label for every constructed form.
    const QStringList missing = MissingLines(m_view.lines);
    m_missing = wrapped(missing.isEmpty() ? QString() : QStringLiteral("Chybí: ") + missing.join(QStringLiteral(", ")), this);
    m_missing->setObjectName(QStringLiteral("ChybiLabel"));
    m_missing->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_missing->setVisible(!missing.isEmpty());
    layout->addWidget(m_missing);

    // Changes are shown only for a view that has a sending date and at least one change; a view
    // never sent keeps this label empty and hidden.
    m_changes = wrapped(m_view.sentOn && !m_view.changes.isEmpty() ? ChangesSinceSentText(m_view) : QString(), this);
    m_changes->setObjectName(QStringLiteral("ZmenyLabel"));
    m_changes->setStyleSheet(QStringLiteral("color: #004d99;"));
    m_changes->setVisible(m_view.sentOn && !m_view.changes.isEmpty());
    m_changes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_changes);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *lines = new QWidget(scroll);
    auto *grid = new QGridLayout(lines);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);
    // row counts grid rows, heading rows and line rows alike. section starts empty, so the first
    // line always opens a heading; after that a heading is added each time a line's section
    // differs from the line before it, so a section that came back later in the list would get a
    // second heading.
    int row = 0;
    QString section;
    for (const ContentLine &line : m_view.lines) {
        if (line.section != section) {
            section = line.section;
            QLabel *title = wrapped(line.section + QStringLiteral(". ") + line.heading, lines);
            title->setFont(bold);
            // The heading spans all four columns: letter, caption, value and copy button.
            grid->addWidget(title, row++, 0, 1, 4);
        }
        grid->addWidget(new QLabel(line.letter.isEmpty() ? QString() : line.letter + QLatin1Char(')'), lines), row, 0,
                        Qt::AlignTop);
        QLabel *caption = wrapped(line.caption, lines);
        grid->addWidget(caption, row, 1, Qt::AlignTop);
        // A missing line shows the word chybí in place of its empty value, and its caption turns
        // red too.
        QLabel *value = wrapped(line.missing() ? QStringLiteral("chybí") : line.value, lines);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (line.missing()) {
            value->setStyleSheet(QStringLiteral("color: #b00000; font-style: italic;"));
            caption->setStyleSheet(QStringLiteral("color: #b00000;"));
        }
        grid->addWidget(value, row, 2, Qt::AlignTop);
        auto *button = new QToolButton(lines);
        button->setText(QStringLiteral("Kopírovat"));
        button->setToolTip(QStringLiteral("Zkopírovat hodnotu řádku %1 do schránky").arg(line.label()));
        // A line with no value has nothing to copy, so its button is disabled.
        button->setEnabled(!line.value.isEmpty());
        // Label and value are copied into locals captured by value, because the lambda is called
        // long after this loop iteration and its ContentLine reference are gone.
        const QString label = line.label();
        const QString text = line.value;
        connect(button, &QToolButton::clicked, this, [this, label, text] { copy(label, text); });
        // Keyed by label, so copyButton("III d)") finds this row's button; inserting a repeated
        // label replaces the earlier button, leaving only the last one reachable.
        m_copyButtons.insert(label, button);
        grid->addWidget(button, row, 3, Qt::AlignTop);
        ++row;
    }
    // An empty stretching row under the last line keeps the rows at the top when the grid is
    // shorter than the scroll area.
    grid->setRowStretch(row, 1);
    scroll->setWidget(lines);
    layout->addWidget(scroll, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StavLabel"));
    layout->addWidget(m_status);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *all = buttons->addButton(QStringLiteral("Kopírovat vše"), QDialogButtonBox::ActionRole);
    QPushButton *printButton = buttons->addButton(QStringLiteral("Tisk…"), QDialogButtonBox::ActionRole);
    QPushButton *close = buttons->addButton(QStringLiteral("Zavřít"), QDialogButtonBox::RejectRole);
    connect(all, &QPushButton::clicked, this, &TPortalForm::copyAll);
    connect(printButton, &QPushButton::clicked, this, &TPortalForm::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(820, 640);
}

QToolButton *TPortalForm::copyButton(const QString &label) const
{
    // QHash::value gives nullptr for a label that has no row.
    return m_copyButtons.value(label);
}

void TPortalForm::copy(const QString &label, const QString &value)
{
    QApplication::clipboard()->setText(value);
    m_status->setText(QStringLiteral("Zkopírováno: %1").arg(label));
}

void TPortalForm::copyAll()
{
    // Puts every line, section headings included, on the clipboard as one block of text.
    QApplication::clipboard()->setText(ContentAsText(m_view.lines));
    m_status->setText(QStringLiteral("Zkopírován celý obsah."));
}

void TPortalForm::print()
{
    // PreparePortalContent can throw TrelvoError; it is caught here, so a failed printout shows an
    // error box and the window stays open.
    try {
        const PreparedDocument document = PreparePortalContent(m_view.title, m_view.subtitle, m_view.lines);
        ShowPrintout(PortalContentPrintout(), document, this);
    } catch (const TrelvoError &error) {
        ShowError(this, error);
    }
}

namespace {

void showView(const std::function<PortalView(Connection &, Connection &)> &read, QWidget *parent)
{
    // The optional lets the view be declared before the try and filled only when reading succeeds;
    // the form is built after the try, so only errors of reading are shown here and then nothing
    // opens.
    std::optional<PortalView> view;
    try {
        view = read(CompanyConnection(), CommonConnection());
    } catch (const TrelvoError &error) {
        ShowError(parent, error);
        return;
    }
    // exec runs the window modally; the form lives on the stack until the user closes it.
    TPortalForm form(std::move(*view), parent);
    form.exec();
}

} // namespace

void ShowRecordPortalView(int recordId, const TFirm &firm, QWidget *parent)
{
    // The lambda binds the firm and the record id by reference; showView gives it the two
    // connections and calls it once, before this function returns.
    showView([&](Connection &company, Connection &common) { return RecordPortalView(company, common, firm, recordId); },
             parent);
}

void ShowReportPortalView(int bookId, const TFirm &firm, QWidget *parent)
{
    // Same as for a record, but reads the report at once of the book entry.
    showView([&](Connection &company, Connection &common) { return ReportPortalView(company, common, firm, bookId); },
             parent);
}
