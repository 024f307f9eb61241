#include "DateEdit.h"

#include "FieldRefusal.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>

namespace {

const QString DateFormat = QStringLiteral("dd.MM.yyyy");

// A small calendar sheet for the button that opens the calendar.
QIcon CalendarIcon(const QPalette &palette)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QColor ink = palette.color(QPalette::WindowText);
    painter.setPen(ink);
    painter.setBrush(palette.color(QPalette::Base));
    painter.drawRect(1, 2, 13, 12);
    painter.fillRect(1, 2, 14, 4, ink);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            painter.fillRect(3 + column * 4, 8 + row * 3, 2, 2, ink);
    return QIcon(pixmap);
}

// The match of the first of `patterns` that `text` matches; no match when none does.
QRegularExpressionMatch FirstMatch(const QString &text, std::initializer_list<const QRegularExpression *> patterns)
{
    QRegularExpressionMatch match;
    for (const QRegularExpression *pattern : patterns) {
        match = pattern->match(text);
        if (match.hasMatch())
            break;
    }
    return match;
}

struct TypedDateParts
{
    int day, month, year;
};

// Day, month and full year as typed ("10.5.1985", "10051985"), whether or not
// they make an existing date.
std::optional<TypedDateParts> DatePartsOf(const QString &text)
{
    static const QRegularExpression separated(
        QStringLiteral("^\\s*(\\d{1,2})\\s*[./,-]\\s*(\\d{1,2})\\s*[./,-]\\s*(\\d{4})\\s*$"));
    static const QRegularExpression together(QStringLiteral("^\\s*(\\d{2})(\\d{2})(\\d{4})\\s*$"));
    const QRegularExpressionMatch match = FirstMatch(text, {&separated, &together});
    if (!match.hasMatch())
        return std::nullopt;
    return TypedDateParts{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
}

} // namespace

std::optional<QDate> ParseTypedDate(const QString &text)
{
    const std::optional<TypedDateParts> parts = DatePartsOf(text);
    if (!parts)
        return std::nullopt;
    const QDate date(parts->year, parts->month, parts->day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> ParseTypedTime(const QString &text)
{
    static const QRegularExpression separated(QStringLiteral("^\\s*(\\d{1,2})\\s*[:.,]\\s*(\\d{2})\\s*$"));
    static const QRegularExpression together(QStringLiteral("^\\s*(\\d{1,2})(\\d{2})\\s*$"));
    const QRegularExpressionMatch match = FirstMatch(text, {&separated, &together});
    if (!match.hasMatch())
        return std::nullopt;
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt());
    if (!time.isValid())
        return std::nullopt;
    return time;
}

// ---------------------------------------------------------------- TypedEdit

TypedEdit::TypedEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        // A mark goes as soon as the text can be taken; a new one waits
        // until the user leaves the field, so typing is not interrupted.
        if (!RefusalOf(this).isEmpty() && problem().isEmpty())
            ClearRefused(this);
    });
}

void TypedEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        showProblem();
}

void TypedEdit::showProblem()
{
    const QString why = problem();
    if (why.isEmpty())
        ClearRefused(this);
    else
        MarkRefused(this, why);
}

// ----------------------------------------------------------------- DateEdit

DateEdit::DateEdit(QWidget *parent) : TypedEdit(parent)
{
    setPlaceholderText(QStringLiteral("dd.mm.rrrr"));
    m_open = addAction(CalendarIcon(palette()), QLineEdit::TrailingPosition);
    m_open->setToolTip(QStringLiteral("Vybrat datum v kalendáři"));
    connect(m_open, &QAction::triggered, this, &DateEdit::showCalendar);
    connect(this, &QLineEdit::textChanged, this, &DateEdit::textWasChanged);
}

DateEdit::DateEdit(const QDate &date, QWidget *parent) : DateEdit(parent)
{
    setDate(date);
}

QDate DateEdit::date() const
{
    const std::optional<QDate> typed = ParseTypedDate(text());
    if (!typed || *typed < m_minimum || *typed > m_maximum)
        return QDate();
    return *typed;
}

void DateEdit::setDate(const QDate &date)
{
    setText(date.isValid() ? date.toString(DateFormat) : QString());
    setCursorPosition(0);
    ClearRefused(this);
}

void DateEdit::setDateRange(const QDate &minimum, const QDate &maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

QString DateEdit::problem() const
{
    if (isBlank())
        return isOptional() ? QString()
                            : QStringLiteral("Datum je třeba vyplnit: napište den, měsíc a celý rok, "
                                             "například 10.5.1985.");
    const std::optional<QDate> typed = ParseTypedDate(text());
    if (!typed) {
        if (DatePartsOf(text()))
            return QStringLiteral("Datum „%1“ neexistuje. Opravte den nebo měsíc.").arg(text().trimmed());
        return QStringLiteral("„%1“ není celé datum. Napište den, měsíc a celý rok, například 10.5.1985.")
            .arg(text().trimmed());
    }
    if (*typed < m_minimum || *typed > m_maximum)
        return QStringLiteral("Datum %1 nemůže být správně: pole bere data od %2 do %3. Opravte rok.")
            .arg(typed->toString(DateFormat), m_minimum.toString(DateFormat), m_maximum.toString(DateFormat));
    return QString();
}

void DateEdit::textWasChanged()
{
    const QDate now = date();
    if (now == m_last && now.isValid())
        return;
    const bool changed = now != m_last;
    m_last = now;
    if (changed && now.isValid())
        emit dateChanged(now);
    emit valueEdited();
}

void DateEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setGridVisible(true);
        const auto take = [this](const QDate &picked) {
            setDate(picked);
            m_calendar->close();
            setFocus(Qt::PopupFocusReason);
        };
        connect(m_calendar, &QCalendarWidget::clicked, this, take);
        connect(m_calendar, &QCalendarWidget::activated, this, take);
    }
    m_calendar->setDateRange(m_minimum, m_maximum);
    const QDate shown = date().isValid() ? date() : QDate::currentDate();
    m_calendar->setSelectedDate(shown);
    m_calendar->adjustSize();
    QPoint below = mapToGlobal(QPoint(0, height()));
    if (const QScreen *screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        below.setX(qBound(room.left(), below.x(), room.right() - m_calendar->width()));
        if (below.y() + m_calendar->height() > room.bottom())
            below.setY(mapToGlobal(QPoint(0, 0)).y() - m_calendar->height());
    }
    m_calendar->move(below);
    m_calendar->show();
    m_calendar->setFocus();
}

void DateEdit::setButtonSymbols(QAbstractSpinBox::ButtonSymbols symbols)
{
    m_open->setVisible(symbols != QAbstractSpinBox::NoButtons);
}

QCalendarWidget *DateEdit::calendar() const
{
    return m_calendar && m_calendar->isVisible() ? m_calendar : nullptr;
}

// ----------------------------------------------------------------- TimeEdit

TimeEdit::TimeEdit(QWidget *parent) : TypedEdit(parent)
{
    setPlaceholderText(QStringLiteral("hh:mm"));
    connect(this, &QLineEdit::textChanged, this, [this] {
        const QTime now = time();
        if (now.isValid() && now != m_last)
            emit timeChanged(now);
        m_last = now;
    });
}

QTime TimeEdit::time() const
{
    return ParseTypedTime(text()).value_or(QTime());
}

void TimeEdit::setTime(const QTime &time)
{
    setText(time.isValid() ? time.toString(QStringLiteral("hh:mm")) : QString());
    setCursorPosition(0);
    ClearRefused(this);
}

QString TimeEdit::problem() const
{
    if (isBlank())
        return isOptional() ? QString()
                            : QStringLiteral("Čas je třeba vyplnit: napište hodiny a minuty, například 7:30.");
    if (!ParseTypedTime(text()))
        return QStringLiteral("„%1“ není čas. Napište hodiny (0 až 23) a minuty (0 až 59), například 7:30 "
                              "nebo 0730.")
            .arg(text().trimmed());
    return QString();
}
