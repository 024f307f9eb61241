#include "InjuryPages.h"

#include "InjuryLists.h"
#include "InjuryPreview.h"

#include <QAction>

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
    : ListPage(SchoolInjuryList(), parent)
{
    setObjectName(QStringLiteral("SkolniPage"));
    setColumnWidthOnOpen(SchoolColumnWidth);
    putOnToolBar(actions, {ActionId::AddSkUraz, ActionId::EditSkUraz, ActionId::PrintSKUraz, std::nullopt,
                           ActionId::SKUrazPrintEmpty, std::nullopt, ActionId::DeleteUrazSK});
    ConnectBlankForm(actions, ActionId::SKUrazPrintEmpty, InjuryDocument::SchoolRecord, this);
}
