#include "SqlScript.h"

#include "Error.h"

#include <QRegularExpression>

namespace {

[[noreturn]] void refuse(const QString &scriptName, int line, const QString &what)
{
    throw TrelvoError(QStringLiteral("Skript \"%1\", řádek %2: %3").arg(scriptName).arg(line).arg(what));
}

} // namespace

QList<SqlScriptPhase> ParseSqlScript(const QString &script, const QString &scriptName)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);

    QList<SqlScriptPhase> phases(1);
    QString terminator = QStringLiteral(";");
    QString statement;
    int line = 1;
    int statementLine = 1;

    const auto finishStatement = [&] {
        const QString text = statement.trimmed();
        statement.clear();
        if (text.isEmpty())
            return;
        const QRegularExpressionMatch term = setTerm.match(text);
        if (term.hasMatch()) {
            terminator = term.captured(1);
            return;
        }
        if (text.startsWith(QLatin1String("SET TERM"), Qt::CaseInsensitive))
            refuse(scriptName, statementLine, QStringLiteral("nesrozumitelný příkaz SET TERM."));
        if (commit.match(text).hasMatch()) {
            if (!phases.last().statements.isEmpty())
                phases.append(SqlScriptPhase());
            return;
        }
        phases.last().statements << SqlFragment::fromScript(text);
    };

    const qsizetype size = script.size();
    for (qsizetype i = 0; i < size;) {
        const QChar c = script.at(i);
        if (statement.trimmed().isEmpty())
            statementLine = line;
        if (c == QLatin1Char('\n'))
            ++line;
        if (c == QLatin1Char('-') && i + 1 < size && script.at(i + 1) == QLatin1Char('-')) {
            while (i < size && script.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < size && script.at(i + 1) == QLatin1Char('*')) {
            const int opened = line;
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                refuse(scriptName, opened, QStringLiteral("komentář /* není uzavřen."));
            line += int(script.mid(i, end - i).count(QLatin1Char('\n')));
            statement += QLatin1Char(' ');
            i = end + 2;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quote is closed by the same quote; a doubled one stands for itself.
            const int opened = line;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= size)
                    refuse(scriptName, opened, QStringLiteral("uvozovky nejsou uzavřeny."));
                if (script.at(j) == c) {
                    if (j + 1 < size && script.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                if (script.at(j) == QLatin1Char('\n'))
                    ++line;
                ++j;
            }
            statement += script.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if (script.mid(i, terminator.size()) == terminator) {
            finishStatement();
            i += terminator.size();
            continue;
        }
        statement += c;
        ++i;
    }
    if (!statement.trimmed().isEmpty())
        finishStatement();
    if (phases.last().statements.isEmpty())
        phases.removeLast();
    return phases;
}
