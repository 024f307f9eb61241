/*
 * Builds the three injury pages of the main window — the injury book, the registered records and
 * the school records — from the list tables in InjuryLists. InjuryListPage is their common base:
 * it runs an add or edit dialog on the current row and previews the saved record when the dialog
 * asks for printing. The registered page adds a vertical splitter with a sub-list of reports of
 * changes (or, for injuries under the newer regime, the record's update text) that follows the
 * current record. The book page coordinates with the registered page: it refreshes on
 * registrationsChanged and hands registration and its removal over to that page. It also counts
 * waiting records and pending sendings on a background connection for the status bar. Each page
 * stores the company's TFirm in companyOpened before the base class loads the list, because the
 * sending columns read it while the rows load.
 */
#include "InjuryPages.h"

#include "BackgroundRead.h"
#include "BookEntry.h"
#include "BookEntryForm.h"
#include "ChangeReport.h"
#include "ChangeReportForm.h"
#include "InjuryLists.h"
#include "InjuryCategory.h"
#include "InjuryPreview.h"
#include "InjuryRegime.h"
#include "InjuryRegistration.h"
#include "MessageBoxes.h"
#include "PortalContent.h"
#include "PortalForm.h"
#include "RecordDeadline.h"
#include "RegisteredRecordForm.h"
#include "SchoolRecordForm.h"
#include "SchoolRules.h"
#include "SendingForm.h"
#include "SendingSheet.h"
#include "SqlLiteral.h"
#include "UrazData.h"

#include <QAction>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Every column of a list gets its fixed width when a company is opened; the
// user may resize them afterwards.
constexpr int BookColumnWidth = 60;
// These widths are passed to setColumnWidthOnOpen in each constructor.
constexpr int RegisteredColumnWidth = 40;
constexpr int SchoolColumnWidth = 60;
// The reports of changes, column by column.
constexpr int ReportColumnWidths[] = {100, 70, 100, 100, 100, 180};
// Neither splitter half can collapse, so these minimums are the smallest heights the divider can
// leave.
constexpr int RegisteredListMinimumHeight = 100;
constexpr int ReportsPanelMinimumHeight = 80;

// Wires a blank-form action to its document and enables it at once. A blank form reads no
// database, and nothing on these pages disables the action again.
void ConnectBlankForm(const ActionList &actions, ActionId id, InjuryDocument document, QWidget *page)
{
    QAction *action = actions[id];
    ConnectBlankFormAction(action, document, page);
    action->setEnabled(true);
}

// The employee (by `column`) of the current row; -1 without a row or when
// the entry was written without an employee.
int CurrentEmployee(const ListPage &page, const char *column)
{
    // Without a current ID there is no row to read from.
    if (page.currentId() < 0)
        return -1;
    // The cell is read as text; an empty or non-numeric cell gives 0, which the next line rejects
    // like NoEmployeeId.
    const int employee = page.model()->cellText(page.grid()->currentIndex().row(), QLatin1String(column)).toInt();
    return employee > 0 && employee != NoEmployeeId ? employee : -1;
}


// The stored row of the current line of `page` and the index of `column` in
// its rows; -1 for either when there is none.
std::pair<int, int> CurrentCell(const ListPage &page, const char *column)
{
    // The grid's row is mapped through storedRow, because the view's row order may differ from the
    // order of the fetched rows.
    const int row = page.currentId() < 0 ? -1 : page.model()->storedRow(page.grid()->currentIndex().row());
    return {row, page.model()->rows().columnIndex(QLatin1String(column))};
}

// The regime of the current row's date of injury; nothing without a row.
std::optional<InjuryRegime> CurrentRegime(const ListPage &page)
{
    // Both indexes must be valid: a missing DATUMURAZ column gives nothing, just like having no
    // row.
    const auto [row, date] = CurrentCell(page, "DATUMURAZ");
    if (row < 0 || date < 0)
        return std::nullopt;
    return RegimeOf(page.model()->rows().date(row, date));
}

// Runs `work`; a database failure is shown and answers false.
bool Guarded(QWidget *page, const std::function<void()> &work)
{
    // Only TrelvoError is caught and shown; any other exception passes on to the caller.
    try {
        work();
        return true;
    } catch (const TrelvoError &error) {
        ShowError(page->window(), error);
        return false;
    }
}

} // namespace

// ------------------------------------------------------------ injury list page

InjuryListPage::InjuryListPage(ListDefinition definition, QWidget *parent)
    : ListPage(std::move(definition), parent),
      m_print([this](InjuryDocument document, int id) { PreviewInjuryDocument(document, id, window()); })
{
}

// `list` may be this page or a sub-list. The dialog gets that list's current ID, and the printout
// uses the ID the dialog saved, which can differ, for example a newly created record.
std::optional<SavedRecord> InjuryListPage::runOnCurrent(ListPage &list, InjuryDocument document,
                                                        const std::function<std::optional<SavedRecord>(int id)> &dialog)
{
    // Without a company or a current row the dialog is not opened, and the result is nothing.
    const int id = list.currentId();
    if (!connection() || id < 0)
        return std::nullopt;
    const std::optional<SavedRecord> saved = dialog(id);
    if (saved && saved->print)
        m_print(document, saved->id);
    return saved;
}

std::optional<SavedRecord> InjuryListPage::runNew(InjuryDocument document,
                                                  const std::function<std::optional<SavedRecord>()> &dialog)
{
    // No current row is needed; only a company must be open.
    if (!connection())
        return std::nullopt;
    const std::optional<SavedRecord> saved = dialog();
    if (saved && saved->print)
        m_print(document, saved->id);
    return saved;
}

void InjuryListPage::printCurrent(ListPage &list, InjuryDocument document)
{
    // Prints the current row of `list` as stored, without opening a dialog.
    const int id = list.currentId();
    if (connection() && id >= 0)
        m_print(document, id);
}

// ------------------------------------------------------------ reports of changes

ChangeReportsList::ChangeReportsList(QWidget *parent) : ListPage(ChangeReportList(), parent)
{
    setObjectName(QStringLiteral("HlZmenList"));
}

void ChangeReportsList::showRecord(int recordId)
{
    // The record is stored before reload so that condition() builds the query for it.
    m_recordId = recordId;
    reload();
}

SqlFragment ChangeReportsList::condition() const
{
    // Only the reports of the shown registered record are listed, oldest entry first.
    return SqlFormat(" WHERE IDREG=%d ORDER BY DATUMZAPISU", {SqlValue::integer(m_recordId)});
}

void ChangeReportsList::companyOpened(TUrazData &dataModule, const TFirm &firm)
{
    // Reset before the base class loads the list, so the new company's first query does not use a
    // record ID left over from the previous company.
    m_recordId = 0;
    ListPage::companyOpened(dataModule, firm);
    // Only as many columns as both the width table and the model have are set. The table has six
    // widths, so the seventh column, ID, keeps its default width.
    for (int column = 0; column < int(std::size(ReportColumnWidths)) && column < model()->columnCount(); ++column)
        grid()->setColumnWidth(column, ReportColumnWidths[column]);
}

// ------------------------------------------------------------ registered records

RegisteredInjuriesPage::RegisteredInjuriesPage(const ActionList &actions, QWidget *parent)
    : InjuryListPage(RegisteredInjuryList([this](Connection &connection, const ListRows &rows) {
                         // The closure reads m_firm when the column is computed, not when the page
                         // is built, so it always uses the firm of the open company.
                         return RecordSendingCells(connection, m_firm, rows);
                     }),
                     parent), m_actions(actions), m_reports(new ChangeReportsList),
      m_splitter(new QSplitter(Qt::Vertical))
{
    setObjectName(QStringLiteral("RegistrovanePage"));
    setColumnWidthOnOpen(RegisteredColumnWidth);
    putOnToolBar(actions, {ActionId::EditUraz, ActionId::PrintUrazR, std::nullopt, ActionId::PortalRecord,
                           ActionId::RecordSending, ActionId::RecordUpdate, std::nullopt, ActionId::RegPrintEmpty,
                           std::nullopt, ActionId::PrintActualMan, std::nullopt, ActionId::DeleteUrazR, std::nullopt,
                           ActionId::AddHlZmen, ActionId::DeleteHlZmen, ActionId::EditHlZmen, ActionId::PrintHlZmen,
                           std::nullopt, ActionId::PrintHlZmenEmpty});
    // The empty registered record and the empty report of changes are available from this page's
    // toolbar.
    ConnectBlankForm(actions, ActionId::RegPrintEmpty, InjuryDocument::RegisteredRecord, this);
    ConnectBlankForm(actions, ActionId::PrintHlZmenEmpty, InjuryDocument::ChangeReport, this);

    // The list above, the reports panel below, with a movable divider.
    auto *panel = new QWidget;
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_panelHeading = new QLabel(QStringLiteral("Hlášení změn"));
    QFont bold = m_panelHeading->font();
    bold.setBold(true);
    m_panelHeading->setFont(bold);
    panelLayout->addWidget(m_panelHeading);
    panelLayout->addWidget(m_reports, 1);
    m_updateText = new QLabel;
    m_updateText->setObjectName(QStringLiteral("AktualizaceLabel"));
    m_updateText->setWordWrap(true);
    m_updateText->setTextFormat(Qt::PlainText);
    m_updateText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_updateText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden at first; showUpdateOrReports decides whether the update text or the reports list is
    // visible.
    m_updateText->hide();
    panelLayout->addWidget(m_updateText, 1);
    panel->setMinimumHeight(ReportsPanelMinimumHeight);
    grid()->setMinimumHeight(RegisteredListMinimumHeight);
    // The grid is taken out of the base layout and placed in the splitter's top half; the splitter
    // then takes its place.
    layout()->removeWidget(grid());
    m_splitter->addWidget(grid());
    m_splitter->addWidget(panel);
    m_splitter->setChildrenCollapsible(false);
    // Extra height is split 3:1 between the list and the panel.
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 1);
    layout()->addWidget(m_splitter);

    // Both the edit action and a double click open dialogs; a double click prints instead of
    // editing.
    connect(actions[ActionId::EditUraz], &QAction::triggered, this, &RegisteredInjuriesPage::editRecord);
    connect(actions[ActionId::PrintUrazR], &QAction::triggered, this, &RegisteredInjuriesPage::printRecord);
    connect(grid(), &QTableView::doubleClicked, this, &RegisteredInjuriesPage::printRecord);
    connect(actions[ActionId::DeleteUrazR], &QAction::triggered, this, &RegisteredInjuriesPage::deleteRegistration);
    connect(actions[ActionId::AddHlZmen], &QAction::triggered, this, &RegisteredInjuriesPage::addReport);
    connect(actions[ActionId::EditHlZmen], &QAction::triggered, this, &RegisteredInjuriesPage::editReport);
    connect(actions[ActionId::DeleteHlZmen], &QAction::triggered, this, &RegisteredInjuriesPage::deleteReport);
    connect(actions[ActionId::PrintHlZmen], &QAction::triggered, this, &RegisteredInjuriesPage::printReport);
    connect(actions[ActionId::PortalRecord], &QAction::triggered, this, &RegisteredInjuriesPage::showPortalContent);
    // The record and update actions open the same portal view.
    connect(actions[ActionId::RecordUpdate], &QAction::triggered, this, &RegisteredInjuriesPage::showPortalContent);
    connect(actions[ActionId::RecordSending], &QAction::triggered, this, &RegisteredInjuriesPage::showSending);
    // Switching the current record updates the reports panel and the actions; switching the
    // current report updates only the report actions.
    connect(this, &ListPage::currentIdChanged, this, &RegisteredInjuriesPage::followCurrentRecord);
    connect(m_reports, &ListPage::currentIdChanged, this, &RegisteredInjuriesPage::updateReportActions);
}

void RegisteredInjuriesPage::editRecord()
{
    const std::optional<SavedRecord> saved = runOnCurrent(*this, InjuryDocument::RegisteredRecord, [this](int id) {
        return TZaznamUrazuForm::EditUrazDialog(window(), *connection(), m_firm, QStringLiteral("Upravit data o úrazu"),
                                                id);
    });
    if (!saved)
        return;
    // Reloads with the saved record selected. The book page is connected to registrationsChanged
    // and reloads its registration columns.
    refreshShowingErrors(saved->id);
    emit registrationsChanged();
}

void RegisteredInjuriesPage::printRecord()
{
    printCurrent(*this, InjuryDocument::RegisteredRecord);
}

void RegisteredInjuriesPage::deleteRegistration()
{
    const int id = currentId();
    if (!connection() || id < 0)
        return;
    if (!Confirm(window(), QStringLiteral("Opravdu smazat registraci úrazu ? ")
                               + currentRowText({"EVIDCISLO", "PRIJMENI", "JMENO"})))
        return;
    // The neighbour is taken before deleting, so the selection moves to a row that still exists.
    const int neighbour = neighbourOfCurrent();
    if (!Guarded(this, [&] { DeleteRegistration(*connection(), id); }))
        return;
    refreshShowingErrors(neighbour);
    emit registrationsChanged();
}

void RegisteredInjuriesPage::showEmployee()
{
    const int employee = CurrentEmployee(*this, "IDZAM");
    if (employee >= 0)
        emit employeeCardRequested(employee);
}

void RegisteredInjuriesPage::addReport()
{
    // Saved before the dialog so the registered list can keep this record selected after the
    // reload.
    const int record = currentId();
    // The dialog gets the registered record's ID, since the new report belongs to it.
    const std::optional<SavedRecord> saved = runOnCurrent(*this, InjuryDocument::ChangeReport, [this](int id) {
        return THlZmenForm::AddHlZmenDialog(window(), *connection(), QStringLiteral("Přidat hlášení změn"), id);
    });
    if (!saved)
        return;
    refreshShowingErrors(record);
    refreshReports(saved->id);
}

void RegisteredInjuriesPage::editReport()
{
    // Runs on the reports sub-list, so the ID passed in is the current report's ID, not the
    // record's.
    const std::optional<SavedRecord> saved = runOnCurrent(*m_reports, InjuryDocument::ChangeReport, [this](int id) {
        return THlZmenForm::EditHlZmenDialog(window(), *connection(), QStringLiteral("Upravit hlášení změn"), id);
    });
    if (saved)
        refreshReports(saved->id);
}

void RegisteredInjuriesPage::deleteReport()
{
    const int id = m_reports->currentId();
    if (!connection() || id < 0)
        return;
    if (!Confirm(window(), QStringLiteral("Opravdu smazat hlášení změn ze dne ")
                               + m_reports->currentRowText({"DATUMZAPISU"}) + QStringLiteral(" ?")))
        return;
    // Taken from the reports sub-list before the delete, so its selection moves to a remaining
    // report.
    const int neighbour = m_reports->neighbourOfCurrent();
    if (Guarded(this, [&] { DeleteChangeReport(*connection(), id); }))
        refreshReports(neighbour);
}

void RegisteredInjuriesPage::printReport()
{
    printCurrent(*m_reports, InjuryDocument::ChangeReport);
}

void RegisteredInjuriesPage::showPortalContent()
{
    if (connection() && currentId() >= 0)
        ShowRecordPortalView(currentId(), m_firm, window());
}

void RegisteredInjuriesPage::showSending()
{
    const int id = currentId();
    if (!connection() || id < 0)
        return;
    // The list is reloaded after ShowRecordSending returns, so the "K odeslání" column shows the
    // marks made there.
    ShowRecordSending(id, m_firm, window());
    // What is still to go, and the status bar, follow the marks.
    refreshShowingErrors(id);
    emit registrationsChanged();
}

bool RegisteredInjuriesPage::currentFollowsNv322() const
{
    return CurrentRegime(*this) == InjuryRegime::Nv322_2025;
}

void RegisteredInjuriesPage::showUpdateOrReports()
{
    // Under the newer regime the panel shows the record's update text instead of the reports, and
    // the heading changes to match.
    const bool nv322 = currentFollowsNv322();
    m_panelHeading->setText(nv322 ? QStringLiteral("Aktualizace záznamu") : QStringLiteral("Hlášení změn"));
    m_reports->setVisible(!nv322);
    m_updateText->setVisible(nv322);
    // For the older regime the text is cleared so an earlier record's update text does not stay
    // behind.
    if (!nv322) {
        m_updateText->clear();
        return;
    }
    QString text;
    // If reading fails, the error is shown and `text` stays empty, so the label is cleared rather
    // than keeping the previous record's text.
    Guarded(this, [&] {
        text = RecordUpdateText(RecordPortalView(*connection(), CommonConnection(), m_firm, currentId()));
    });
    m_updateText->setText(text);
}

void RegisteredInjuriesPage::refreshShowingErrors(int current)
{
    // Reloading can change the current row, so the panel and the actions are brought in line right
    // after it.
    reload(current);
    followCurrentRecord();
}

void RegisteredInjuriesPage::refreshReports(int current)
{
    // The report actions depend on the report row chosen by the reload.
    m_reports->reload(current);
    updateReportActions();
}

void RegisteredInjuriesPage::followCurrentRecord()
{
    // Without a current row the reports list is given record 0. It reloads only when the record
    // actually changes.
    const int record = connection() ? std::max(currentId(), 0) : 0;
    if (connection() && record != m_reports->recordId())
        m_reports->showRecord(record);
    const bool rows = connection() && currentId() >= 0;
    // An injury from 2026 has no reports of changes: its record is updated.
    const bool nv322 = rows && currentFollowsNv322();
    // Reports of changes can be added only for a record under the older regime.
    m_actions[ActionId::AddHlZmen]->setEnabled(rows && !nv322);
    for (ActionId id : {ActionId::EditUraz, ActionId::PrintUrazR, ActionId::DeleteUrazR})
        m_actions[id]->setEnabled(rows);
    // The portal and sending actions apply only to a record under the newer regime, so they are
    // off without a row.
    for (ActionId id : {ActionId::PortalRecord, ActionId::RecordSending, ActionId::RecordUpdate})
        m_actions[id]->setEnabled(nv322);
    // Without a company the panel is left as it is, since showUpdateOrReports would read the
    // database.
    if (connection())
        showUpdateOrReports();
    // Lets the shared action PrintActualMan re-check canRun for the new current row.
    sharedActionsChanged();
    updateReportActions();
}

// The shared action this page answers is PrintActualMan alone.
bool RegisteredInjuriesPage::serves(ActionId id) const
{
    return id == ActionId::PrintActualMan;
}

bool RegisteredInjuriesPage::canRun(ActionId) const
{
    // Runnable only when the current record names a real employee in IDZAM.
    return CurrentEmployee(*this, "IDZAM") >= 0;
}

void RegisteredInjuriesPage::run(ActionId)
{
    showEmployee();
}

void RegisteredInjuriesPage::updateReportActions()
{
    // Off under the newer regime even when a report row is selected, because the reports list is
    // hidden then.
    const bool rows = connection() && m_reports->currentId() >= 0 && !currentFollowsNv322();
    for (ActionId id : {ActionId::EditHlZmen, ActionId::DeleteHlZmen, ActionId::PrintHlZmen})
        m_actions[id]->setEnabled(rows);
}

void RegisteredInjuriesPage::pageShown()
{
    // The reports sub-list is shown and left together with the page.
    ListPage::pageShown();
    m_reports->pageShown();
}

void RegisteredInjuriesPage::pageLeft()
{
    ListPage::pageLeft();
    m_reports->pageLeft();
}

void RegisteredInjuriesPage::companyOpened(TUrazData &dataModule, const TFirm &firm)
{
    // Stored first: the "K odeslání" closure reads m_firm while the base class loads the rows.
    m_firm = firm;
    // The sub-list is opened before the registered list loads, so it already has its company when
    // the current record is followed.
    m_reports->companyOpened(dataModule, firm);
    ListPage::companyOpened(dataModule, firm);
    // Called explicitly, so the panel and actions are set even if the load did not change the
    // current ID.
    followCurrentRecord();
}

void RegisteredInjuriesPage::companyClosed()
{
    ListPage::companyClosed();
    m_reports->companyClosed();
    // Cleared after both lists are closed. followCurrentRecord then finds no connection and
    // disables every record action.
    m_firm = TFirm();
    followCurrentRecord();
}


// ------------------------------------------------------------ the book

InjuryBookPage::InjuryBookPage(const ActionList &actions, RegisteredInjuriesPage *registered, QWidget *parent)
    : InjuryListPage(InjuryBookList(), parent),
      m_actions(actions),
      m_registered(registered),
      m_counting(new BackgroundRead(this))
{
    // Book columns start at BookColumnWidth when a company opens.
    setObjectName(QStringLiteral("KnihaPage"));
    setColumnWidthOnOpen(BookColumnWidth);
    putOnToolBar(actions, {ActionId::AddZaznam, ActionId::EditZaznam, ActionId::PrintUrazE, std::nullopt,
                           ActionId::AddUraz, std::nullopt, ActionId::ReportAtOnce, ActionId::ReportSending,
                           std::nullopt, ActionId::ZaznamPrintEmpty, std::nullopt,
                           ActionId::PrintActualMan, std::nullopt, ActionId::DeleteUrazE});
    // The empty book entry form is the only blank form on this toolbar.
    ConnectBlankForm(actions, ActionId::ZaznamPrintEmpty, InjuryDocument::BookEntry, this);
    connect(actions[ActionId::AddZaznam], &QAction::triggered, this, &InjuryBookPage::addEntry);
    connect(actions[ActionId::EditZaznam], &QAction::triggered, this, &InjuryBookPage::editEntry);
    connect(actions[ActionId::PrintUrazE], &QAction::triggered, this, &InjuryBookPage::printEntry);
    connect(actions[ActionId::AddUraz], &QAction::triggered, this, &InjuryBookPage::registerEntry);
    connect(actions[ActionId::DeleteUrazE], &QAction::triggered, this, &InjuryBookPage::deleteEntry);
    connect(actions[ActionId::ReportAtOnce], &QAction::triggered, this, &InjuryBookPage::showReportContent);
    connect(actions[ActionId::ReportSending], &QAction::triggered, this, &InjuryBookPage::showReportSending);
    connect(this, &ListPage::currentIdChanged, this, &InjuryBookPage::updateActions);
    // A registration made or removed on the other page changes REGISTROVANY and IDREG here, so the
    // book reloads.
    connect(m_registered, &RegisteredInjuriesPage::registrationsChanged, this, [this] { refreshShowingErrors(); });
}

void InjuryBookPage::addEntry()
{
    runAdd(std::nullopt);
}

// Same as addEntry, except the dialog is given an employee.
void InjuryBookPage::addEntryFor(int employeeId)
{
    runAdd(employeeId);
}

void InjuryBookPage::runAdd(std::optional<int> employeeId)
{
    // `employeeId` is passed to the dialog as is; without one the dialog gets nothing.
    const std::optional<SavedRecord> saved = runNew(InjuryDocument::BookEntry, [&] {
        return TZaznamUraz2Form::AddZaznamDialog(window(), *connection(), QStringLiteral("Přidat záznam o úrazu"),
                                                 employeeId);
    });
    if (!saved)
        return;
    // The new entry is selected after the reload. bookChanged tells listeners that the book
    // changed.
    refreshShowingErrors(saved->id);
    emit bookChanged();
}

void InjuryBookPage::editEntry()
{
    const std::optional<SavedRecord> saved = runOnCurrent(*this, InjuryDocument::BookEntry, [this](int id) {
        return TZaznamUraz2Form::EditZaznamDialog(window(), *connection(), QStringLiteral("Upravit data záznamu o úrazu"),
                                                  id);
    });
    if (!saved)
        return;
    refreshShowingErrors(saved->id);
    emit bookChanged();
}

void InjuryBookPage::printEntry()
{
    printCurrent(*this, InjuryDocument::BookEntry);
}

void InjuryBookPage::registerEntry()
{
    const int id = currentId();
    if (!connection() || id < 0)
        return;
    // What the list showed may be old: another window or program may have
    // registered the entry since.
    std::optional<BookRegistration> entry;
    // A read failure is shown and ends the action.
    if (!Guarded(this, [&] { entry = ReadBookRegistration(*connection(), id); }))
        return;
    if (!entry) {
        Notice(window(), QStringLiteral("Záznam o úrazu již v databázi není; byl zřejmě mezitím smazán."));
        // The reload without an ID drops the row that vanished.
        refreshShowingErrors();
        return;
    }
    if (entry->registered) {
        Notice(window(), QStringLiteral("Záznam o úrazu %1 je již registrovaný.").arg(entry->description));
        // Reloaded on the same entry so the list now shows it as registered and AddUraz turns off.
        refreshShowingErrors(id);
        return;
    }
    // The registered page is brought to the front before the dialog opens.
    if (m_registered)
        BringPageToFront(m_registered);
    // The record just made is printed, whatever row the registered list shows.
    const std::optional<SavedRecord> saved = runOnCurrent(*this, InjuryDocument::RegisteredRecord, [this](int entryId) {
        return TZaznamUrazuForm::RegisterUrazDialog(window(), *connection(), m_firm,
                                                    QStringLiteral("Přeregistrovat úraz"), entryId);
    });
    if (!saved)
        return;
    // The book stays on the entry, and the registered list moves to the new record.
    refreshShowingErrors(id);
    if (m_registered)
        m_registered->refreshShowingErrors(saved->id);
    emit bookChanged();
}

void InjuryBookPage::deleteEntry()
{
    const int id = currentId();
    if (!connection() || id < 0)
        return;
    std::optional<BookRegistration> entry;
    // The entry is read again, as in registerEntry, so the choice below reflects the stored state.
    if (!Guarded(this, [&] { entry = ReadBookRegistration(*connection(), id); }))
        return;
    if (!entry) {
        refreshShowingErrors();
        return;
    }
    // An entry that is not registered is deleted outright after confirmation.
    if (!entry->registered) {
        if (!Confirm(window(), QStringLiteral("Opravdu smazat záznam o úrazu? ") + entry->description))
            return;
        const int neighbour = neighbourOfCurrent();
        if (!Guarded(this, [&] { DeleteBookEntry(*connection(), id); }))
            return;
        refreshShowingErrors(neighbour);
        emit bookChanged();
        return;
    }
    if (!AskWarning(window(), QStringLiteral("Záznam je již registrovaný,\rChcete odstranit registraci?")))
        return;
    // Removal is handed over only when the record exists and the selection lands on it; otherwise
    // nothing further happens here.
    if (entry->recordExists && m_registered) {
        // The registered page, shown, asks once more and takes the
        // registration back; the entry itself stays, now unregistered.
        BringPageToFront(m_registered);
        // The registered list is refreshed first so that selectId can find a record registered
        // since its last load.
        if (Guarded(this, [&] { m_registered->refresh(); }) && m_registered->selectId(entry->recordId))
            m_registered->deleteRegistration();
        return;
    }
    // The record the entry points to is missing: the entry can only be set
    // free so that it can be registered again or deleted.
    if (!Confirm(window(), QStringLiteral("Registrovaný záznam o úrazu %1 v databázi není.\r"
                                          "Zrušit registraci tohoto záznamu v knize úrazů?")
                               .arg(entry->description)))
        return;
    // Only the entry's registration is reset, and the entry stays selected.
    if (Guarded(this, [&] { ResetMissingRegistration(*connection(), id); }))
        refreshShowingErrors(id);
}

void InjuryBookPage::showEmployee()
{
    // In the book the employee is in IDZAMESTNANCE, not IDZAM as on the registered page.
    const int employee = CurrentEmployee(*this, "IDZAMESTNANCE");
    if (employee >= 0)
        emit employeeCardRequested(employee);
}

void InjuryBookPage::showReportContent()
{
    if (connection() && currentId() >= 0)
        ShowReportPortalView(currentId(), m_firm, window());
}

void InjuryBookPage::showReportSending()
{
    const int id = currentId();
    if (!connection() || id < 0)
        return;
    // After the sending dialog the list reloads on the same entry to show its marks.
    ShowReportSending(id, m_firm, window());
    refreshShowingErrors(id);
}

void InjuryBookPage::refreshShowingErrors(int current)
{
    // Each reload also refreshes the status bar counts, since edits change which records wait.
    reload(current);
    updateActions();
    updatePendingRecords();
}

void InjuryBookPage::updateActions()
{
    const bool company = connection() != nullptr;
    // The view's row is used with cellText, as CurrentEmployee does.
    const int row = grid()->currentIndex().row();
    const bool rows = company && currentId() >= 0;
    m_actions[ActionId::AddZaznam]->setEnabled(company);
    for (ActionId id : {ActionId::EditZaznam, ActionId::PrintUrazE, ActionId::DeleteUrazE})
        m_actions[id]->setEnabled(rows);
    // Only an entry that is not registered yet can be registered.
    const bool unregistered =
        rows && !IsRegisteredEntry(model()->cellText(row, QStringLiteral("REGISTROVANY")).toInt(),
                                   model()->cellText(row, QStringLiteral("IDREG")).toInt());
    m_actions[ActionId::AddUraz]->setEnabled(unregistered);
    // A fatal or serious injury from 2026 is reported at once; every injury
    // from 2026 may be reported to the representatives.
    const bool nv322 = rows && CurrentRegime(*this) == InjuryRegime::Nv322_2025;
    bool atOnce = false;
    if (nv322) {
        const auto number = [this, row](const char *column) { return model()->cellText(row, QLatin1String(column)).toInt(); };
        // The category uses the larger of the expected and actual hospital and incapacity counts,
        // as InjuryRecordDeadlines does.
        atOnce = CategoryNeedsReportAtOnce(EffectiveCategory(number("DRUHURAZU"),
                                                             std::max(number("HOSPITP"), number("HOSPITS")),
                                                             std::max(number("PRACNP"), number("PRACNS"))));
    }
    m_actions[ActionId::ReportAtOnce]->setEnabled(atOnce);
    m_actions[ActionId::ReportSending]->setEnabled(nv322);
    // Lets PrintActualMan re-check canRun for the new row.
    sharedActionsChanged();
}

bool InjuryBookPage::serves(ActionId id) const
{
    return id == ActionId::PrintActualMan;
}

bool InjuryBookPage::canRun(ActionId) const
{
    return CurrentEmployee(*this, "IDZAMESTNANCE") >= 0;
}

void InjuryBookPage::run(ActionId)
{
    showEmployee();
}

void InjuryBookPage::updatePendingRecords()
{
    // Without a company, any running count is cancelled and the status bar message cleared.
    if (!connection()) {
        m_counting->cancel();
        showPendingMessage(QString());
        return;
    }
    // The counts read the whole book: they are worked out beside the window,
    // which stays usable, and the status bar shows them when they arrive.
    const TFirm firm = m_firm;
    // The work gets a connection of its own built from these settings. The result arrives through
    // showPendingMessage, and a failure is shown on the window.
    m_counting->start<QString>(
        connection()->settings,
        [firm](Connection &company) { return ReadPendingStatus(company, firm, QDate::currentDate()); },
        [this](const QString &message) { showPendingMessage(message); },
        [this](const TrelvoError &error) { ShowError(window(), error); });
}

bool InjuryBookPage::countingPendingRecords() const
{
    // Tells whether a background count is still running.
    return m_counting->running();
}

void InjuryBookPage::finishCountingPendingRecords()
{
    m_counting->finish();
}

void InjuryBookPage::showPendingMessage(const QString &message)
{
    // Emits only when the sentence changes, so reloads that give the same counts send no signal.
    if (message == m_pendingMessage)
        return;
    m_pendingMessage = message;
    emit pendingRecordsChanged(message);
}

void InjuryBookPage::companyOpened(TUrazData &dataModule, const TFirm &firm)
{
    // Stored before the base class loads, and before the count, which copies it.
    m_firm = firm;
    ListPage::companyOpened(dataModule, firm);
    updateActions();
    updatePendingRecords();
}

void InjuryBookPage::companyClosed()
{
    // Once the connection is gone, updatePendingRecords cancels any count and clears the message.
    ListPage::companyClosed();
    m_firm = TFirm();
    updateActions();
    updatePendingRecords();
}


// ------------------------------------------------------------ school records

SchoolInjuriesPage::SchoolInjuriesPage(const ActionList &actions, QWidget *parent)
    : InjuryListPage(SchoolInjuryList([this](Connection &connection, const ListRows &rows) {
                         // Same computation as the registered list, with the school record
                         // subject.
                         return SendingCells(connection, m_firm, SendingSubject::SchoolRecord, rows);
                     }),
                     parent),
      m_actions(actions)
{
    setObjectName(QStringLiteral("SkolniPage"));
    setColumnWidthOnOpen(SchoolColumnWidth);
    putOnToolBar(actions, {ActionId::AddSkUraz, ActionId::EditSkUraz, ActionId::PrintSKUraz, std::nullopt,
                           ActionId::SendSkUraz, std::nullopt, ActionId::SKUrazPrintEmpty, std::nullopt,
                           ActionId::DeleteUrazSK});
    // The empty school record form is wired like the other blank forms.
    ConnectBlankForm(actions, ActionId::SKUrazPrintEmpty, InjuryDocument::SchoolRecord, this);
    connect(actions[ActionId::AddSkUraz], &QAction::triggered, this, &SchoolInjuriesPage::addRecord);
    connect(actions[ActionId::EditSkUraz], &QAction::triggered, this, &SchoolInjuriesPage::editRecord);
    connect(actions[ActionId::PrintSKUraz], &QAction::triggered, this, &SchoolInjuriesPage::printRecord);
    connect(actions[ActionId::DeleteUrazSK], &QAction::triggered, this, &SchoolInjuriesPage::deleteRecord);
    connect(actions[ActionId::SendSkUraz], &QAction::triggered, this, &SchoolInjuriesPage::showSending);
    connect(this, &ListPage::currentIdChanged, this, &SchoolInjuriesPage::updateActions);
}

void SchoolInjuriesPage::addRecord()
{
    const std::optional<SavedRecord> saved = runNew(InjuryDocument::SchoolRecord, [this] {
        return TSKForm::AddRecord(window(), *connection(), m_firm, QStringLiteral("Přidat školní záznam o úrazu"));
    });
    if (saved)
        refreshShowingErrors(saved->id);
}

void SchoolInjuriesPage::editRecord()
{
    const std::optional<SavedRecord> saved = runOnCurrent(*this, InjuryDocument::SchoolRecord, [this](int id) {
        return TSKForm::EditRecord(window(), *connection(), m_firm, QStringLiteral("Upravit školní záznam o úrazu"),
                                   id);
    });
    if (saved)
        refreshShowingErrors(saved->id);
}

void SchoolInjuriesPage::printRecord()
{
    printCurrent(*this, InjuryDocument::SchoolRecord);
}

void SchoolInjuriesPage::showSending()
{
    const int id = currentId();
    if (!connection() || id < 0)
        return;
    // After the dialog the list reloads on the same record to show what is still to be sent.
    ShowSchoolSending(id, m_firm, window());
    // What is still to go is shown in the list.
    refreshShowingErrors(id);
}

void SchoolInjuriesPage::deleteRecord()
{
    const int id = currentId();
    if (!connection() || id < 0)
        return;
    if (!Confirm(window(), QStringLiteral("Opravdu smazat záznam ? ")
                               + currentRowText({"EVIDCISLO", "PRIJMENI", "JMENO"})))
        return;
    const int neighbour = neighbourOfCurrent();
    // The neighbour is taken before deleting; nothing reloads if the delete fails.
    if (Guarded(this, [&] { DeleteSchoolRecord(*connection(), id); }))
        refreshShowingErrors(neighbour);
}

void SchoolInjuriesPage::refreshShowingErrors(int current)
{
    // Every reload here also emits recordsChanged.
    reload(current);
    emit recordsChanged();
}

void SchoolInjuriesPage::updateActions()
{
    const bool rows = connection() && currentId() >= 0;
    m_actions[ActionId::AddSkUraz]->setEnabled(connection() != nullptr);
    for (ActionId id : {ActionId::EditSkUraz, ActionId::PrintSKUraz, ActionId::DeleteUrazSK})
        m_actions[id]->setEnabled(rows);
    // Reports and sendings are tracked for injuries under the decree as amended.
    const auto [row, injury] = CurrentCell(*this, "DATUMURAZ");
    // Sending is enabled only for a record whose injury date falls under the school decree.
    m_actions[ActionId::SendSkUraz]->setEnabled(rows && row >= 0 && injury >= 0
                                                && UnderSchoolDecree(model()->rows().date(row, injury)));
}

void SchoolInjuriesPage::companyOpened(TUrazData &dataModule, const TFirm &firm)
{
    // Stored before loading, because the "K odeslání" closure reads m_firm.
    m_firm = firm;
    ListPage::companyOpened(dataModule, firm);
    updateActions();
}

void SchoolInjuriesPage::companyClosed()
{
    ListPage::companyClosed();
    // Cleared after closing; updateActions then finds no connection and disables every action.
    m_firm = TFirm();
    updateActions();
}
