#pragma once

// How a field shows that it can not take what was typed or pasted: its
// background turns red and the reason becomes its tooltip, shown at once
// beside the field. The text stays as the user typed it; the reason goes as
// soon as the field holds something it can take again.

#include <QString>

class QWidget;

// Marks `field` as refused for `reason` (a Czech sentence) and shows the
// reason beside it when the field is visible.
void MarkRefused(QWidget *field, const QString &reason);
// Takes the mark back; the tooltip the field had before returns.
void ClearRefused(QWidget *field);
// The reason `field` is marked with; empty when it is not marked.
QString RefusalOf(const QWidget *field);

class QLineEdit;

// The reason a text of `storedLength` characters does not fit a field of
// `size` characters.
QString TooLongForField(int size, int storedLength);
// Watches a text box whose text goes into a column of `size` characters
// (below 0: no limit known): while the text takes more once stored, or holds
// a character the code page can not store, the box is marked. Nothing typed
// or pasted is ever cut; the window's check refuses to save it.
void WatchStoredText(QLineEdit *edit, int size);
