/*
 * Defines every action of the main window and how it reaches the pages. ActionTable lists each
 * action's id, object name, caption and hint. BuildActions turns each row into a QAction that
 * starts disabled. SharedActions connects a chosen set of those actions to whichever page is
 * shown. It forwards a trigger to that page and keeps each action enabled only while the shown
 * page serves it and can run it.
 */
#include "Actions.h"

#include "Page.h"

#include <QAction>

#include <algorithm>

const QList<ActionDefinition> &ActionTable()
{
    using A = ActionId;
    // This is a function-local static, so the table is built once, on first use, and every caller
    // shares it. The names are Latin-1 identifiers, while captions and hints are UTF-8 text.
    static const QList<ActionDefinition> table{
        {A::FirmSetting, "FirmSetting", "Nastavení firmy", ""},
        {A::DelFirm, "DelFirm", "Odstranit firmu", ""},
        {A::ChangeFirm, "ChangeFirm", "Změna firmy", "Změna firmy"},
        {A::AddMen, "AddMen", "Přidat zaměstnance", "Přidat zaměstnance"},
        {A::EditMen, "EditMen", "Upravit zaměstnance", "Upravit zaměstnance"},
        {A::AddUraz, "AddUraz", "Přeregistrovat úraz", "Registrovat záznam"},
        {A::EditUraz, "EditUraz", "Upravit data o úrazu", "Upravit data úrazu"},
        {A::PrintUrazR, "PrintUrazR", "Tisk registrovaného úrazu", "Náhled a tisk registrovaného úrazu"},
        {A::AddZaznam, "AddZaznam", "Přidat záznam o úrazu", "Přidat záznam o úrazu"},
        {A::EditZaznam, "EditZaznam", "Upravit záznam o úrazu", "Upravit záznam o úrazu"},
        {A::PrintUrazE, "PrintUrazE", "Tisk záznamu o úrazu", "Náhled a tisk záznamu o úrazu"},
        {A::PrintActualMan, "PrintActualMan", "Náhled zaměstnance", "Zobrazit kartu zaměstnance"},
        {A::SetupAction, "SetupAction", "Nastavení programu", "Nastavení programu"},
        {A::RegPrintEmpty, "RegPrintEmpty", "Tisk registračního formuláře",
         "Náhled a tisk prázdného registračního formuláře"},
        {A::ZaznamPrintEmpty, "ZaznamPrintEmpty", "Tisk formuláře", "Náhled a tisk prázdného formuláře"},
        {A::AddSkUraz, "AddSkUraz", "Přidat školní záznam o úrazu", "Přidat školní záznam o úrazu"},
        {A::EditSkUraz, "EditSkUraz", "Upravit školní záznam o úrazu", "Upravit školní záznam o úrazu"},
        {A::PrintSKUraz, "PrintSKUraz", "Tisk školního záznamu o úrazu", "Náhled a tisk školního záznamu o úrazu"},
        {A::SKUrazPrintEmpty, "SKUrazPrintEmpty", "Tisk formuláře", "Náhled a tisk prázdného formuláře"},
        {A::StrediskoEdit, "StrediskoEdit", "Úprava středisek", "Úprava středisek"},
        {A::AddWorkerToStredisko, "AddWorkerToStredisko", "Přiřadit zaměstnance ke středisku",
         "Přiřadit zaměstnance ke středisku"},
        {A::StatisticAct, "StatisticAct", "Průvodce vytvořením statistiky", "Průvodce vytvořením statistiky"},
        {A::DeleteUrazE, "DeleteUrazE", "Odstranit záznam", "Odstranit záznam o úrazu"},
        {A::DeleteUrazR, "DeleteUrazR", "Odstranit registraci záznamu", "Odstranit registraci záznamu"},
        {A::DeleteUrazSK, "DeleteUrazSK", "Odstranit záznam", "Odstranit záznam"},
        {A::DeleteSTR, "DeleteSTR", "Odstranit středisko", "Odstranit středisko"},
        {A::DeleteMAn, "DeleteMAn", "Odstranit zaměstnance", "Odstranit zaměstnance"},
        {A::AddHlZmen, "AddHlZmen", "Přidat hlášení změn", "Přidat hlášení změn"},
        {A::DeleteHlZmen, "DeleteHlZmen", "Odstranit hlášení změn", "Odstranit hlášení změn"},
        {A::EditHlZmen, "EditHlZmen", "Upravit hlášení změn", "Upravit hlášení změn"},
        {A::PrintHlZmen, "PrintHlZmen", "Tisk hlášení změn", "Tisk hlášení změn"},
        {A::PrintHlZmenEmpty, "PrintHlZmenEmpty", "Tisk formuláře hlášení změn", "Tisk formuláře hlášení změn"},
        {A::BackupFirm, "BackupFirm", "Zálohovat firmu…", "Uložit zálohu dat otevřené firmy do souboru"},
        {A::RestoreFirm, "RestoreFirm", "Obnovit firmu ze zálohy…", "Obnovit firmu ze souboru zálohy"},
        {A::BackupCodeLists, "BackupCodeLists", "Zálohovat číselníky…", "Uložit zálohu číselníků do souboru"},
        {A::RestoreCodeLists, "RestoreCodeLists", "Obnovit číselníky ze zálohy…",
         "Obnovit číselníky ze souboru zálohy"},
        {A::ReportAtOnce, "ReportAtOnce", "Ohlášení úrazu",
         "Obsah ohlášení smrtelného nebo závažného pracovního úrazu k přepsání do portálu SÚIP a k tisku"},
        {A::ReportSending, "ReportSending", "Odeslání ohlášení…", "Komu a kdy bylo ohlášení pracovního úrazu odesláno"},
        {A::PortalRecord, "PortalRecord", "Podklad pro portál SÚIP",
         "Údaje záznamu o pracovním úrazu v pořadí přílohy č. 3 k přepsání do portálu SÚIP"},
        {A::RecordSending, "RecordSending", "Odeslání záznamu…",
         "Komu a kdy byl záznam o pracovním úrazu zaslán, lhůty a doba uchování"},
        {A::RecordUpdate, "RecordUpdate", "Aktualizace záznamu",
         "Co se v záznamu změnilo od jeho odeslání do portálu SÚIP"},
        {A::SendSkUraz, "SendSkUraz", "Hlášení a odeslání…",
         "Hlášení úrazu žáka a zaslání záznamu: komu, do kdy a kdy bylo odesláno"},
        {A::AddZaznamZamestnance, "AddZaznamZamestnance", "Přidat záznam o úrazu",
         "Přidat záznam o úrazu vybraného zaměstnance"},
    };
    return table;
}

QString ActionName(ActionId id)
{
    // A linear search through the table. An id with no row yields a null QString.
    for (const ActionDefinition &row : ActionTable())
        if (row.id == id)
            return QString::fromLatin1(row.name);
    return QString();
}

QList<QAction *> ActionList::list(std::initializer_list<ActionId> ids) const
{
    QList<QAction *> actions;
    // The returned list keeps the order of `ids`, one entry per id.
    for (ActionId id : ids)
        actions << m_actions.value(id);
    return actions;
}

ActionList BuildActions(QObject *owner)
{
    ActionList actions;
    for (const ActionDefinition &row : ActionTable()) {
        // `owner` becomes the QObject parent of each action, so the actions live as long as it
        // does.
        auto *action = new QAction(QString::fromUtf8(row.caption), owner);
        const QString hint = QString::fromUtf8(row.hint);
        action->setObjectName(QString::fromLatin1(row.name));
        action->setShortcut(row.shortcut);
        // When the hint is empty, the tooltip falls back to the caption. For example, DelFirm's
        // tooltip is "Odstranit firmu" and its status tip is empty. A shortcut, when present, is
        // appended in the platform's own notation, in parentheses.
        QString tip = hint.isEmpty() ? action->text() : hint;
        if (!row.shortcut.isEmpty())
            tip += QStringLiteral(" (%1)").arg(row.shortcut.toString(QKeySequence::NativeText));
        action->setToolTip(tip);
        action->setStatusTip(hint);
        // Every action starts disabled. Only SharedActions::update, or code outside this file,
        // turns one on.
        action->setEnabled(false);
        actions.add(row.id, action);
    }
    return actions;
}

// ------------------------------------------------------------ SharedActions

SharedActions::SharedActions(const ActionList &actions, QList<ActionId> shared, QObject *parent)
    : QObject(parent), m_actions(actions), m_shared(std::move(shared))
{
    for (ActionId id : std::as_const(m_shared))
        connect(m_actions[id], &QAction::triggered, this, [this, id] {
            // serves and canRun are checked again when the action fires, because the page's state
            // may have changed since update last ran. A null shown page ignores the trigger.
            if (m_shown && m_shown->serves(id) && m_shown->canRun(id))
                m_shown->run(id);
        });
}

void SharedActions::addPage(CompanyPage *page)
{
    // A page's change is acted on only while that page is shown. A page that is not shown is
    // brought up to date when setShownPage selects it.
    page->setSharedActionsChanged([this, page] {
        if (page == m_shown)
            update();
    });
}

void SharedActions::setShownPage(CompanyPage *page)
{
    // Passing null is allowed and disables every shared action.
    m_shown = page;
    update();
}

void SharedActions::update()
{
    for (ActionId id : std::as_const(m_shared))
        m_actions[id]->setEnabled(m_shown && m_shown->serves(id) && m_shown->canRun(id));
}
