#include "Choices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QSignalBlocker>

void ExcludeEachOther(QCheckBox *yes, QCheckBox *no)
{
    QObject::connect(yes, &QCheckBox::toggled, no, [no](bool on) { no->setChecked(!on); });
    QObject::connect(no, &QCheckBox::toggled, yes, [yes](bool on) { yes->setChecked(!on); });
}

void ShowAnswer(QCheckBox *yes, QCheckBox *no, bool yesTicked, bool noTicked)
{
    const QSignalBlocker blockYes(yes);
    const QSignalBlocker blockNo(no);
    yes->setChecked(yesTicked);
    no->setChecked(noTicked);
}

void CheckInGroup(QButtonGroup *group, QAbstractButton *button)
{
    if (button) {
        button->setChecked(true);
        return;
    }
    group->setExclusive(false);
    for (QAbstractButton *each : group->buttons())
        each->setChecked(false);
    group->setExclusive(true);
}
