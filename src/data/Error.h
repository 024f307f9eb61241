#pragma once

#include <QString>
#include <exception>

// The one error type the program throws. Its message is shown to the user as it
// stands, so it is always a Czech sentence that says what to do. What the
// database engine said and the statement it refused travel apart as the
// details, which the user sees only on asking ("Podrobnosti"). The window
// layer catches it in one place and shows a box.
class TrelvoError : public std::exception
{
public:
    explicit TrelvoError(const QString &message, const QString &details = QString(),
                         const QString &column = QString())
        : m_message(message), m_details(details), m_column(column), m_utf8(message.toUtf8())
    {
    }
    const QString &message() const noexcept { return m_message; }
    // The engine's text and the statement; empty when there are none.
    const QString &details() const noexcept { return m_details; }
    // The column the refusal is about, in upper case, when it is known; the
    // message then names it as „COLUMN“ until namingField() gives its label.
    const QString &column() const noexcept { return m_column; }
    // The same error with the column's name in the message replaced by the
    // label of the field that shows it.
    TrelvoError namingField(const QString &label) const
    {
        QString message = m_message;
        if (!m_column.isEmpty())
            message.replace(QStringLiteral("„%1“").arg(m_column), QStringLiteral("„%1“").arg(label));
        return TrelvoError(message, m_details, m_column);
    }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QString m_details;
    QString m_column;
    QByteArray m_utf8;
};
