#pragma once

// A single-line text box takes no line breaks: a name pasted from a document
// often carries one, and the values end up in one-line places (a profile
// file line, a window caption). Line breaks typed or pasted become blanks.

class QLineEdit;
class QString;

// Turns every line break (CR, LF or CR LF) into a blank.
QString WithoutLineBreaks(const QString &text);
// From now on the edit box turns line breaks into blanks as they arrive,
// keeping the cursor where it was.
void KeepOneLine(QLineEdit *edit);
