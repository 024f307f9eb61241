#pragma once

// The main window's actions by id. One table holds each action's id, name,
// caption, hint and shortcut; the window builds its actions and its menus
// from it, and pages reach actions only through these ids, connect the ones
// they serve and enable them as their rows allow.

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <initializer_list>

class QAction;
class CompanyPage;

enum class ActionId {
    FirmSetting,
    DelFirm,
    ChangeFirm,
    AddMen,
    EditMen,
    AddUraz,
    EditUraz,
    PrintUrazR,
    AddZaznam,
    EditZaznam,
    PrintUrazE,
    PrintActualMan,
    SetupAction,
    RegPrintEmpty,
    ZaznamPrintEmpty,
    AddSkUraz,
    EditSkUraz,
    PrintSKUraz,
    SKUrazPrintEmpty,
    StrediskoEdit,
    AddWorkerToStredisko,
    StatisticAct,
    DeleteUrazE,
    DeleteUrazR,
    DeleteUrazSK,
    DeleteSTR,
    DeleteMAn,
    AddHlZmen,
    DeleteHlZmen,
    EditHlZmen,
    PrintHlZmen,
    PrintHlZmenEmpty,
    BackupFirm,
    RestoreFirm,
    BackupCodeLists,
    RestoreCodeLists,
    ReportAtOnce,
    ReportSending,
    PortalRecord,
    RecordSending,
    RecordUpdate,
    SendSkUraz,
    AddZaznamZamestnance,
};

// One row of the action table.
struct ActionDefinition
{
    ActionId id;
    const char *name;     // the QAction's object name ("FirmSetting", "AddMen", ...)
    const char *caption;
    const char *hint;     // the status-bar hint; the caption stands in when empty
    QKeySequence shortcut = {};
};

// Every action, in the order of the window's action list.
const QList<ActionDefinition> &ActionTable();
// The action's name as the table gives it.
QString ActionName(ActionId id);

// The actions of one window, by id. Every id the window built is there.
class ActionList
{
public:
    void add(ActionId id, QAction *action) { m_actions.insert(id, action); }
    // The action; nullptr only for an id the window did not build.
    QAction *operator[](ActionId id) const { return m_actions.value(id); }
    // Several in the order given, for a menu or a toolbar.
    QList<QAction *> list(std::initializer_list<ActionId> ids) const;
    int size() const { return int(m_actions.size()); }
    // Whether `action` is one of the window's actions.
    bool contains(const QAction *action) const
    {
        for (const QAction *own : m_actions)
            if (own == action)
                return true;
        return false;
    }

private:
    QHash<ActionId, QAction *> m_actions;
};

// Builds every action of the table, owned by `owner`: named, captioned, with
// its hint and shortcut, and disabled until a page or the window that does
// its work enables it.
ActionList BuildActions(QObject *owner);

// The actions that several pages serve, each on its own rows. Each is
// connected once: it runs on the page shown, and is enabled while that page
// serves it and can run it (CompanyPage::serves, canRun).
class SharedActions : public QObject
{
    Q_OBJECT

public:
    SharedActions(const ActionList &actions, QList<ActionId> shared, QObject *parent = nullptr);

    // Lets `page` tell when its answers change.
    void addPage(CompanyPage *page);
    // The page shown now (nullptr: none).
    void setShownPage(CompanyPage *page);
    // Enables each shared action as the page shown allows.
    void update();

private:
    const ActionList &m_actions;
    QList<ActionId> m_shared;
    CompanyPage *m_shown = nullptr;
};
