#pragma once

// The main window's actions by name. The window builds them from its action
// table; pages reach them only through these ids, connect the ones they serve
// and enable them as their rows allow.

#include <QHash>
#include <QString>

class QAction;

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
};

// The action's name as the window knows it ("FirmSetting", "AddMen", ...);
// also the QAction's object name.
QString ActionName(ActionId id);

// The actions of one window, by id. Every id the window built is there.
class ActionList
{
public:
    void add(ActionId id, QAction *action) { m_actions.insert(id, action); }
    // The action; nullptr only for an id the window did not build.
    QAction *operator[](ActionId id) const { return m_actions.value(id); }
    // By name, for tests and menus that speak of actions by name; nullptr when unknown.
    QAction *byName(const QString &name) const;
    int size() const { return int(m_actions.size()); }

private:
    QHash<ActionId, QAction *> m_actions;
};
