#pragma once

// Checks a typed text against the column it is about to be stored in, before
// any statement runs, so the user learns which field to fix and how.
//
// Texts are written into statements by the literal rule (EscapeSqlText), which
// stores a backslash, a double quote, a carriage return, a line feed, a tab
// and a zero character as two characters each; a single quote is doubled only
// inside the literal and is stored once. A text therefore takes more room in
// its column than it has characters, and the checks count what is stored.

#include <QString>

// How many characters `text` takes in its column once stored by the literal rule.
int StoredLength(const QString &text);

// The Czech sentence for a text that does not fit: names the field, says how
// many characters fit and how many the text takes.
QString TooLongTextMessage(const QString &field, int columnSize, int storedLength, bool escapesCounted);
// The Czech sentence for a character the code page WIN1250 cannot store.
// `field` may be empty when it is not known.
QString UnstorableCharacterMessage(const QString &field, const QString &character);

// Throws TrelvoError with TooLongTextMessage when `text` does not fit a column
// of `columnSize` characters. A size below 0 means "no limit known".
void CheckTextFits(const QString &field, const QString &text, int columnSize);
// Throws TrelvoError with UnstorableCharacterMessage when `text` holds a
// character Windows-1250 has not.
void CheckTextStorable(const QString &field, const QString &text);
