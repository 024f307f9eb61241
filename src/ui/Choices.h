#pragma once

// Small rules of choice widgets that several record windows share.

class QCheckBox;

// A yes/no question asked with two tick boxes: ticking or unticking one sets
// the other to the opposite.
void ExcludeEachOther(QCheckBox *yes, QCheckBox *no);
