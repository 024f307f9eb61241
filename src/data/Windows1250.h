#pragma once

// The program's files (profile files, legacy tables) are Windows-1250 text.
// Qt 6 carries no codec for it, so the single-byte table lives here.

#include <QByteArray>
#include <QString>

QString FromWindows1250(const QByteArray &bytes);
// Characters that Windows-1250 cannot hold become "?".
QByteArray ToWindows1250(const QString &text);
// The first character of `text` that Windows-1250 cannot hold (a whole
// surrogate pair for an emoji), or an empty text when every one fits. The
// company databases and the profile files store their texts in that code page,
// so such a character must be refused with its name rather than turned into "?".
QString FirstCharacterOutsideWindows1250(const QString &text);
// True for text that holds at least one multi-byte UTF-8 sequence and no
// invalid one: such a file was saved as UTF-8 rather than Windows-1250.
bool LooksLikeUtf8(const QByteArray &bytes);
