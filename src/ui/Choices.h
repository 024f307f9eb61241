#pragma once

// Small rules of choice widgets that several record windows share.

class QAbstractButton;
class QButtonGroup;
class QCheckBox;

// A yes/no question asked with two tick boxes: ticking or unticking one sets
// the other to the opposite.
void ExcludeEachOther(QCheckBox *yes, QCheckBox *no);
// Shows a stored answer of such a question without the boxes acting on each
// other; both may stay unticked.
void ShowAnswer(QCheckBox *yes, QCheckBox *no, bool yesTicked, bool noTicked);
// Ticks `button` of an exclusive group, or unticks the whole group when it is
// null (an exclusive group on its own refuses to untick its last button).
void CheckInGroup(QButtonGroup *group, QAbstractButton *button);
