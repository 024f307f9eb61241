#include "InjuryPages.h"

#include "InjuryLists.h"
#include "InjuryPreview.h"
#include "MessageBoxes.h"
#include "SchoolRecordForm.h"
#include "UrazData.h"

#include <QAction>
#include <QTableView>

namespace {

// Every column of a list gets its fixed width when a company is opened; the
// user may resize them afterwards.
constexpr int BookColumnWidth = 60;
constexpr int RegisteredColumnWidth = 40;
constexpr int SchoolColumnWidth = 60;

void ConnectBlankForm(const ActionList &actions, ActionId id, InjuryDocument document, QWidget *page)
{
    QAction *action = actions[id];
    ConnectBlankFormAction(action, document, page);
    action->setEnabled(true);
}

} // namespace

InjuryBookPage::InjuryBookPage(const ActionList &actions, QWidget *parent) : ListPage(InjuryBookList(), parent)
{
    setObjectName(QStringLiteral("KnihaPage"));
    setColumnWidthOnOpen(BookColumnWidth);
    putOnToolBar(actions, {ActionId::AddZaznam, ActionId::EditZaznam, ActionId::PrintUrazE, std::nullopt,
                           ActionId::AddUraz, std::nullopt, ActionId::ZaznamPrintEmpty, std::nullopt,
                           ActionId::PrintActualMan, std::nullopt, ActionId::DeleteUrazE});
    ConnectBlankForm(actions, ActionId::ZaznamPrintEmpty, InjuryDocument::BookEntry, this);
}

RegisteredInjuriesPage::RegisteredInjuriesPage(const ActionList &actions, QWidget *parent)
    : ListPage(RegisteredInjuryList(), parent)
{
    setObjectName(QStringLiteral("RegistrovanePage"));
    setColumnWidthOnOpen(RegisteredColumnWidth);
    putOnToolBar(actions, {ActionId::EditUraz, ActionId::PrintUrazR, std::nullopt, ActionId::RegPrintEmpty,
                           std::nullopt, ActionId::PrintActualMan, std::nullopt, ActionId::DeleteUrazR, std::nullopt,
                           ActionId::AddHlZmen, ActionId::DeleteHlZmen, ActionId::EditHlZmen, ActionId::PrintHlZmen,
                           std::nullopt, ActionId::PrintHlZmenEmpty});
    ConnectBlankForm(actions, ActionId::RegPrintEmpty, InjuryDocument::RegisteredRecord, this);
    ConnectBlankForm(actions, ActionId::PrintHlZmenEmpty, InjuryDocument::ChangeReport, this);
}

SchoolInjuriesPage::SchoolInjuriesPage(const ActionList &actions, QWidget *parent)
    : ListPage(SchoolInjuryList(), parent), m_actions(actions),
      m_print([this](int id) { PreviewInjuryDocument(InjuryDocument::SchoolRecord, id, window()); })
{
    setObjectName(QStringLiteral("SkolniPage"));
    setColumnWidthOnOpen(SchoolColumnWidth);
    putOnToolBar(actions, {ActionId::AddSkUraz, ActionId::EditSkUraz, ActionId::PrintSKUraz, std::nullopt,
                           ActionId::SKUrazPrintEmpty, std::nullopt, ActionId::DeleteUrazSK});
    ConnectBlankForm(actions, ActionId::SKUrazPrintEmpty, InjuryDocument::SchoolRecord, this);
    connect(actions[ActionId::AddSkUraz], &QAction::triggered, this, &SchoolInjuriesPage::addRecord);
    connect(actions[ActionId::EditSkUraz], &QAction::triggered, this, &SchoolInjuriesPage::editRecord);
    connect(actions[ActionId::PrintSKUraz], &QAction::triggered, this, &SchoolInjuriesPage::printRecord);
    connect(actions[ActionId::DeleteUrazSK], &QAction::triggered, this, &SchoolInjuriesPage::deleteRecord);
    connect(this, &ListPage::currentIdChanged, this, &SchoolInjuriesPage::updateActions);
}

void SchoolInjuriesPage::addRecord()
{
    if (!connection())
        return;
    const std::optional<SavedRecord> saved =
        TSKForm::AddRecord(window(), *connection(), m_firm, QStringLiteral("Přidat školní záznam o úrazu"));
    if (!saved)
        return;
    if (saved->print)
        m_print(saved->id);
    refreshShowingErrors(saved->id);
}

void SchoolInjuriesPage::editRecord()
{
    const int id = currentId();
    if (!connection() || id < 0)
        return;
    const std::optional<SavedRecord> saved =
        TSKForm::EditRecord(window(), *connection(), m_firm, QStringLiteral("Upravit školní záznam o úrazu"), id);
    if (!saved)
        return;
    if (saved->print)
        m_print(id);
    refreshShowingErrors(id);
}

void SchoolInjuriesPage::printRecord()
{
    const int id = currentId();
    if (connection() && id >= 0)
        m_print(id);
}

void SchoolInjuriesPage::deleteRecord()
{
    const int id = currentId();
    if (!connection() || id < 0)
        return;
    const int row = grid()->currentIndex().row();
    QStringList words;
    for (const char *column : {"EVIDCISLO", "PRIJMENI", "JMENO"})
        words << model()->cellText(row, QLatin1String(column));
    if (!Confirm(window(), QStringLiteral("Opravdu smazat záznam ? ") + words.join(QLatin1Char(' '))))
        return;
    // The row that takes the deleted one's place stays current: the next one
    // shown, or the one before when the last row goes.
    const int neighbour = model()->idAt(row + 1 < model()->rowCount() ? row + 1 : row - 1);
    try {
        DeleteSchoolRecord(*connection(), id);
    } catch (const TrelvoError &error) {
        ShowError(window(), error.message());
        return;
    }
    refreshShowingErrors(neighbour);
}

void SchoolInjuriesPage::refreshShowingErrors(int current)
{
    try {
        refresh();
        if (current >= 0)
            selectId(current);
    } catch (const TrelvoError &error) {
        ShowError(window(), error.message());
    }
}

void SchoolInjuriesPage::updateActions()
{
    const bool rows = connection() && currentId() >= 0;
    m_actions[ActionId::AddSkUraz]->setEnabled(connection() != nullptr);
    for (ActionId id : {ActionId::EditSkUraz, ActionId::PrintSKUraz, ActionId::DeleteUrazSK})
        m_actions[id]->setEnabled(rows);
}

void SchoolInjuriesPage::companyOpened(TUrazData &data, const TFirm &firm)
{
    m_firm = firm;
    ListPage::companyOpened(data, firm);
    updateActions();
}

void SchoolInjuriesPage::companyClosed()
{
    ListPage::companyClosed();
    m_firm = TFirm();
    updateActions();
}
