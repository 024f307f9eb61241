#include "Choices.h"

#include <QCheckBox>

void ExcludeEachOther(QCheckBox *yes, QCheckBox *no)
{
    QObject::connect(yes, &QCheckBox::toggled, no, [no](bool on) { no->setChecked(!on); });
    QObject::connect(no, &QCheckBox::toggled, yes, [yes](bool on) { yes->setChecked(!on); });
}
