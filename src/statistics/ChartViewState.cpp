#include "ChartViewState.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>

#include <algorithm>
#include <cmath>

AxisRange ChartViewState::AutomaticHorizontal(int count)
{
    return {-0.5, std::max(count, 1) - 0.5};
}

double ChartViewState::ValueStep(double span)
{
    if (span <= 0)
        return 1;
    const double raw = span / 6;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * magnitude;
    for (double factor : {1.0, 2.0, 2.5, 5.0})
        if (factor * magnitude >= raw - 1e-12) {
            step = factor * magnitude;
            break;
        }
    return span >= 6 ? std::max(1.0, std::round(step)) : step;
}

AxisRange ChartViewState::AutomaticVertical(double maximumValue)
{
    if (maximumValue <= 0)
        return {0, 1};
    // Room for the value marks above the highest point, and no more than a
    // step of the axis beyond it.
    const double step = ValueStep(maximumValue);
    return {0, std::ceil(maximumValue * 1.05 / step - 1e-9) * step};
}

void ChartViewState::setPoints(int count, double maximumValue)
{
    m_count = count;
    m_maximum = maximumValue;
    if (m_automatic) {
        m_horizontal = AutomaticHorizontal(count);
        m_vertical = AutomaticVertical(maximumValue);
    }
}

void ChartViewState::zoom(double percent)
{
    const double share = (percent - 100) / 100;
    for (AxisRange *range : {&m_horizontal, &m_vertical}) {
        const double move = share * range->span();
        const AxisRange zoomed{range->min + move, range->max - move};
        // Zooming in further than the whole range would turn the axis over.
        if (zoomed.span() > 1e-9)
            *range = zoomed;
    }
    m_automatic = false;
}

void ChartViewState::pan(PanDirection direction)
{
    const bool horizontal = direction == PanDirection::Left || direction == PanDirection::Right;
    AxisRange &range = horizontal ? m_horizontal : m_vertical;
    const double raise = direction == PanDirection::Left || direction == PanDirection::Down ? 1 : -1;
    const double shift = raise * range.span() / 10;
    range.min += shift;
    range.max += shift;
    m_automatic = false;
}

void ChartViewState::reset()
{
    m_automatic = true;
    setPoints(m_count, m_maximum);
}

QString ChartNumber(double value)
{
    static const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    return czech.toString(qlonglong(std::llround(value)));
}

namespace {

QFont ChartFont(double pixels)
{
    QFont font;
    font.setPixelSize(int(std::lround(pixels)));
    return font;
}

// Whether any two of the boxes overlap.
bool AnyOverlap(const QList<ChartText> &texts)
{
    for (int i = 0; i < texts.size(); ++i)
        for (int j = i + 1; j < texts.size(); ++j)
            if (texts.at(i).rect.intersects(texts.at(j).rect))
                return true;
    return false;
}

// Keeps the texts that overlap none kept before them.
QList<ChartText> WithoutOverlaps(const QList<ChartText> &texts)
{
    QList<ChartText> kept;
    for (const ChartText &text : texts) {
        bool free = true;
        for (const ChartText &other : kept)
            free = free && !text.rect.intersects(other.rect);
        if (free)
            kept << text;
    }
    return kept;
}

}  // namespace

QList<ChartText> LayOutCategoryLabels(const QStringList &labels, const QList<int> &points, const QList<double> &centres,
                                      double slot, double top, double longest)
{
    QList<ChartText> laid;
    // Side by side, as large as fits.
    for (double pixels : {ChartFontPixels, ChartFontPixels - 1}) {
        const QFontMetricsF metrics(ChartFont(pixels));
        laid.clear();
        bool fits = true;
        for (int i = 0; i < labels.size() && fits; ++i) {
            const double width = metrics.horizontalAdvance(labels.at(i)) + 4;
            fits = width <= slot - 1;
            laid << ChartText{labels.at(i), labels.at(i),
                              QRectF(centres.at(i) - width / 2, top + 2, width, metrics.height()), false, pixels,
                              points.at(i)};
        }
        if (fits)
            return laid;
    }
    // Upright: the font shrinks until neighbours keep apart.
    double pixels = ChartFontPixels;
    while (pixels > SmallestChartFontPixels && QFontMetricsF(ChartFont(pixels)).height() + 1 > slot)
        pixels -= 1;
    const QFontMetricsF metrics(ChartFont(pixels));
    const double thickness = metrics.height();
    const int every = std::max(1, int(std::ceil((thickness + 1) / std::max(slot, 0.1))));
    laid.clear();
    for (int i = 0; i < labels.size(); i += every) {
        const QString shown = metrics.elidedText(labels.at(i), Qt::ElideRight, std::max(10.0, longest - 4));
        const double length = metrics.horizontalAdvance(shown) + 4;
        laid << ChartText{shown, labels.at(i), QRectF(centres.at(i) - thickness / 2, top + 2, thickness, length), true,
                          pixels, points.at(i)};
    }
    return laid;
}

QList<ChartText> LayOutValueMarks(const QStringList &texts, const QList<int> &points, const QList<QPointF> &anchors,
                                  double slot, const QRectF &area)
{
    auto place = [&](double pixels, bool upright) {
        const QFontMetricsF metrics(ChartFont(pixels));
        QList<ChartText> marks;
        for (int i = 0; i < texts.size(); ++i) {
            const double length = metrics.horizontalAdvance(texts.at(i)) + 6;
            const double thickness = metrics.height() + 2;
            const QSizeF size = upright ? QSizeF(thickness, length) : QSizeF(length, thickness);
            const QPointF anchor = anchors.at(i);
            QRectF rect(anchor.x() - size.width() / 2, anchor.y() - size.height() - 3, size.width(), size.height());
            // Kept inside the plot: moved sideways at its edges, and below
            // its point where there is no room above it.
            if (rect.left() < area.left())
                rect.moveLeft(area.left());
            if (rect.right() > area.right())
                rect.moveRight(area.right());
            if (rect.top() < area.top())
                rect.moveTop(std::min(anchor.y() + 3, area.bottom() - size.height()));
            if (rect.top() < area.top())
                rect.moveTop(area.top());
            marks << ChartText{texts.at(i), texts.at(i), rect, upright, pixels, points.at(i)};
        }
        return marks;
    };
    for (double pixels : {ChartFontPixels, ChartFontPixels - 1}) {
        const QList<ChartText> marks = place(pixels, false);
        bool inSlots = true;
        for (const ChartText &mark : marks)
            inSlots = inSlots && mark.rect.width() <= slot - 1;
        if (inSlots && !AnyOverlap(marks))
            return marks;
    }
    for (double pixels = ChartFontPixels; pixels >= SmallestChartFontPixels; pixels -= 1) {
        const QList<ChartText> marks = place(pixels, true);
        if (!AnyOverlap(marks))
            return marks;
    }
    return WithoutOverlaps(place(SmallestChartFontPixels, true));
}

PieLayout LayOutPie(const QStringList &labels, const QList<double> &values, const QRectF &area, double sizeFactor,
                    const QPointF &position, double flatness, double thickness, double turn)
{
    PieLayout pie;
    double total = 0;
    for (double value : values)
        total += std::max(0.0, value);
    const QFontMetricsF metrics(ChartFont(ChartFontPixels));
    const double lineHeight = metrics.height();
    double legendWidth = 0;
    // The legend only ever widens, so this settles after a few rounds.
    for (int round = 0; round < 8; ++round) {
        const QRectF pieArea = area.adjusted(0, 0, -legendWidth, 0);
        const double radiusX = std::max(4.0, std::min(pieArea.width(), (pieArea.height() - thickness) / flatness)
                                                 * sizeFactor / 2);
        const double radiusY = radiusX * flatness;
        const QPointF centre(pieArea.left() + pieArea.width() * position.x(),
                             pieArea.top() + pieArea.height() * position.y() - thickness / 2);
        pie.ellipse = QRectF(centre.x() - radiusX, centre.y() - radiusY, 2 * radiusX, 2 * radiusY);
        pie.slices.clear();
        pie.labels.clear();
        pie.legend.clear();
        // Clockwise from twelve o'clock; QPainter counts counter-clockwise
        // from three o'clock.
        double angle = 90 - turn;
        for (double value : values) {
            const double span = total > 0 ? -std::max(0.0, value) / total * 360 : 0;
            pie.slices << PieSlice{angle, span};
            angle += span;
        }
        // The largest slices get their labels first.
        QList<int> order;
        for (int i = 0; i < values.size(); ++i)
            if (pie.slices.at(i).span != 0)
                order << i;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return std::abs(pie.slices.at(a).span) > std::abs(pie.slices.at(b).span);
        });
        QList<int> unplaced;
        for (int i : order) {
            const QString text = labels.at(i) + QLatin1Char(' ') + ChartNumber(values.at(i));
            const double middle = (pie.slices.at(i).start + pie.slices.at(i).span / 2) * M_PI / 180;
            const double c = std::cos(middle), s = std::sin(middle);
            const QPointF anchor(centre.x() + c * (radiusX + 10),
                                 centre.y() - s * (radiusY + 10) + (s < 0 ? thickness : 0));
            const QSizeF size(metrics.horizontalAdvance(text) + 6, lineHeight + 2);
            QRectF rect(c >= 0 ? anchor.x() : anchor.x() - size.width(), anchor.y() - size.height() / 2, size.width(),
                        size.height());
            if (std::abs(c) < 0.3)  // near the top or the bottom: centred on the ray
                rect.moveLeft(anchor.x() - size.width() / 2 + c * size.width() / 2);
            bool free = pieArea.contains(rect);
            for (const ChartText &other : std::as_const(pie.labels))
                free = free && !rect.intersects(other.rect);
            if (free)
                pie.labels << ChartText{text, text, rect, false, ChartFontPixels, i};
            else
                unplaced << i;
        }
        if (unplaced.isEmpty()) {
            pie.legendArea = QRectF();
            return pie;
        }
        // The legend: a colour square and the text, in columns at the right.
        std::sort(unplaced.begin(), unplaced.end());
        const double entryHeight = lineHeight + 4;
        const int perColumn = std::max(1, int(area.height() / entryHeight));
        const int columns = int((unplaced.size() + perColumn - 1) / perColumn);
        double widest = 0;
        for (int i : unplaced)
            widest = std::max(widest,
                              metrics.horizontalAdvance(labels.at(i) + QLatin1Char(' ') + ChartNumber(values.at(i))));
        const double columnWidth = std::min(widest + 22, area.width() * 0.45 / columns);
        const double wanted = columns * columnWidth + 8;
        pie.legendArea = QRectF(area.right() - wanted + 8, area.top(), wanted - 8,
                                std::min(int(unplaced.size()), perColumn) * entryHeight);
        for (int k = 0; k < unplaced.size(); ++k) {
            const int i = unplaced.at(k);
            const QString whole = labels.at(i) + QLatin1Char(' ') + ChartNumber(values.at(i));
            const QString shown = metrics.elidedText(whole, Qt::ElideMiddle, columnWidth - 22);
            const QRectF rect(pie.legendArea.left() + (k / perColumn) * columnWidth,
                              pie.legendArea.top() + (k % perColumn) * entryHeight, columnWidth - 4, entryHeight);
            pie.legend << ChartText{shown, whole, rect, false, ChartFontPixels, i};
        }
        // The pie was laid out beside a legend at least this wide: done.
        if (wanted <= legendWidth + 1)
            return pie;
        legendWidth = wanted;
    }
    return pie;
}
