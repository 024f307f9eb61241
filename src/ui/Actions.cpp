#include "Actions.h"

#include <QAction>

QString ActionName(ActionId id)
{
    static const char *const names[] = {
        "FirmSetting",  "DelFirm",          "ChangeFirm",      "AddMen",          "EditMen",
        "AddUraz",      "EditUraz",         "PrintUrazR",      "AddZaznam",       "EditZaznam",
        "PrintUrazE",   "PrintActualMan",   "SetupAction",     "RegPrintEmpty",   "ZaznamPrintEmpty",
        "AddSkUraz",    "EditSkUraz",       "PrintSKUraz",     "SKUrazPrintEmpty", "StrediskoEdit",
        "AddWorkerToStredisko", "StatisticAct", "DeleteUrazE", "DeleteUrazR",     "DeleteUrazSK",
        "DeleteSTR",    "DeleteMAn",        "AddHlZmen",       "DeleteHlZmen",    "EditHlZmen",
        "PrintHlZmen",  "PrintHlZmenEmpty", "BackupFirm",      "RestoreFirm",     "BackupCodeLists",
        "RestoreCodeLists",
    };
    static_assert(std::size(names) == int(ActionId::RestoreCodeLists) + 1, "one name per action id");
    return QString::fromLatin1(names[int(id)]);
}

QAction *ActionList::byName(const QString &name) const
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        if (ActionName(it.key()) == name)
            return it.value();
    return nullptr;
}
