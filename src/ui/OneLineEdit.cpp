#include "OneLineEdit.h"

#include <QLineEdit>
#include <QString>

QString WithoutLineBreaks(const QString &text)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

void KeepOneLine(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString &text) {
        if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
            return;
        // A CR LF pair shrinks to one blank: the cursor moves back by what was dropped before it.
        const int cursor = edit->cursorPosition();
        const QString before = WithoutLineBreaks(text.left(cursor));
        edit->setText(WithoutLineBreaks(text));
        edit->setCursorPosition(int(before.size()));
    });
}
