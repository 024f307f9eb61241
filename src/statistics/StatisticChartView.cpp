#include "StatisticChartView.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QCoreApplication>
#include <QGraphicsItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

// The item on top of the chart that paints what Qt Charts does not.
class ChartOverlay : public QGraphicsItem
{
public:
    ChartOverlay(StatisticChartView *view, QChart *chart) : QGraphicsItem(chart), m_view(view), m_chart(chart)
    {
        setZValue(1000);
        setAcceptedMouseButtons(Qt::NoButton);
    }
    QRectF boundingRect() const override { return m_chart->rect(); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override { m_view->paintOverlay(*painter); }
    void geometryChanged() { prepareGeometryChange(); }

private:
    StatisticChartView *m_view;
    QChart *m_chart;
};

namespace {

const int FootHeight = 24;

QString ValueText(double value)
{
    return QString::number(value, 'f', 0);
}

// A value mark: the value in a small framed box centred above `anchor`.
void DrawMark(QPainter &painter, const QPointF &anchor, const QString &text)
{
    const QFontMetricsF metrics(painter.font());
    const QSizeF size(metrics.horizontalAdvance(text) + 6, metrics.height() + 2);
    const QRectF box(anchor.x() - size.width() / 2, anchor.y() - size.height() - 3, size.width(), size.height());
    painter.setPen(QPen(Qt::gray, 1));
    painter.setBrush(QColor(255, 255, 225));
    painter.drawRect(box);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, text);
}

// 1, 2 or 5 times a power of ten, at least `raw`.
double NiceStep(double raw)
{
    if (raw <= 0)
        return 1;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double step : {1.0, 2.0, 5.0})
        if (step * magnitude >= raw - 1e-12)
            return step * magnitude;
    return 10 * magnitude;
}

QImage SquareMarker(const QColor &color)
{
    QImage image(9, 9, QImage::Format_ARGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 8, 8);
    return image;
}

// The 3D projection: a box of the chart's width 1, height `height` and depth
// `depth`, turned about its vertical axis by the rotation and seen from above
// at a slant, fitted into a rectangle of the widget.
class Projection
{
public:
    Projection(double height, double depth, int rotation, const QRectF &area)
        : m_height(height), m_depth(depth), m_angle((360 - rotation) * M_PI / 180)
    {
        QRectF bounds;
        for (double x : {0.0, 1.0})
            for (double y : {0.0, height})
                for (double z : {0.0, depth}) {
                    const QPointF p = raw(x, y, z);
                    bounds = bounds.isNull() ? QRectF(p, QSizeF(1e-9, 1e-9)) : bounds.united(QRectF(p, QSizeF(1e-9, 1e-9)));
                }
        m_bounds = bounds;
        m_area = area;
    }
    QPointF operator()(double x, double y, double z) const
    {
        const QPointF p = raw(x, y, z);
        return {m_area.left() + (p.x() - m_bounds.left()) / m_bounds.width() * m_area.width(),
                m_area.top() + (p.y() - m_bounds.top()) / m_bounds.height() * m_area.height()};
    }
    // How far from the viewer a point lies (larger is farther).
    double distance(double x, double z) const { return -(x - 0.5) * std::sin(m_angle) + z * std::cos(m_angle); }
    double depth() const { return m_depth; }

private:
    QPointF raw(double x, double y, double z) const
    {
        const double x1 = (x - 0.5) * std::cos(m_angle) + z * std::sin(m_angle);
        const double z1 = distance(x, z);
        return {x1 + z1 * 0.6, -y - z1 * 0.45};
    }
    double m_height;
    double m_depth;
    double m_angle;
    QRectF m_bounds;
    QRectF m_area;
};

struct Face
{
    double distance;
    QPolygonF polygon;
    QColor color;
};

void DrawFaces(QPainter &painter, QList<Face> faces)
{
    std::stable_sort(faces.begin(), faces.end(), [](const Face &a, const Face &b) { return a.distance > b.distance; });
    for (const Face &face : faces) {
        painter.setPen(QPen(face.color.darker(170), 1));
        painter.setBrush(face.color);
        painter.drawPolygon(face.polygon);
    }
}

} // namespace

// Built on its chart from the start: a chart set later would leave the view's
// own first chart behind, never deleted.
StatisticChartView::StatisticChartView(QWidget *parent) : QChartView(new QChart(), parent)
{
    m_chart = chart();
    m_chart->setBackgroundBrush(Qt::white);
    m_chart->setPlotAreaBackgroundBrush(Qt::white);
    m_chart->setPlotAreaBackgroundVisible(true);
    m_chart->setMargins(QMargins(8, 4, 8, FootHeight + 4));
    m_chart->legend()->setAlignment(Qt::AlignTop);
    m_chart->setAnimationOptions(QChart::NoAnimation);

    m_bars = new QBarSeries();
    m_barSet = new QBarSet(QString());
    // The bars are painted by the overlay, each in its own colour.
    m_barSet->setColor(Qt::transparent);
    m_barSet->setBorderColor(Qt::transparent);
    m_bars->append(m_barSet);
    m_bars->setBarWidth(0.6);

    m_pie = new QPieSeries();
    m_pie->setPieSize(0.7);

    m_line = new QLineSeries();
    m_line->setColor(QColor(0x008000));
    m_line->setPointsVisible(true);
    m_line->setLightMarker(SquareMarker(QColor(0x008000)));
    m_line->setMarkerSize(9);

    // An area series does not own the line it spans; the view does.
    m_areaLine = new QLineSeries(this);
    m_area = new QAreaSeries(m_areaLine);
    m_area->setColor(QColor(0x808080));
    m_area->setBorderColor(QColor(0x505050));
    m_area->setPointsVisible(false);

    m_fastLine = new QLineSeries();
    m_fastLine->setColor(QColor(0xFFFF00));
    m_fastLine->setPen(QPen(QColor(0xE0E000), 2));

    for (QXYSeries *series : {static_cast<QXYSeries *>(m_line), static_cast<QXYSeries *>(m_fastLine)}) {
        series->setPointLabelsVisible(true);
        series->setPointLabelsFormat(QStringLiteral("@yPoint"));
        series->setPointLabelsClipping(true);
    }
    m_area->setPointLabelsVisible(true);
    m_area->setPointLabelsFormat(QStringLiteral("@yPoint"));

    for (QAbstractSeries *series : {static_cast<QAbstractSeries *>(m_bars), static_cast<QAbstractSeries *>(m_pie),
                                    static_cast<QAbstractSeries *>(m_line), static_cast<QAbstractSeries *>(m_area),
                                    static_cast<QAbstractSeries *>(m_fastLine)})
        m_chart->addSeries(series);

    m_axisX = new QCategoryAxis();
    m_axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    m_axisX->setGridLineVisible(false);
    m_axisY = new QValueAxis();
    m_axisY->setLabelFormat(QStringLiteral("%g"));
    m_axisY->setTickType(QValueAxis::TicksDynamic);
    m_axisY->setTickAnchor(0);
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    for (QAbstractSeries *series : {static_cast<QAbstractSeries *>(m_bars), static_cast<QAbstractSeries *>(m_line),
                                    static_cast<QAbstractSeries *>(m_area), static_cast<QAbstractSeries *>(m_fastLine)}) {
        series->attachAxis(m_axisX);
        series->attachAxis(m_axisY);
    }

    setRenderHint(QPainter::Antialiasing);
    m_overlay = new ChartOverlay(this, m_chart);
    connect(m_chart, &QChart::geometryChanged, this, [this] { m_overlay->geometryChanged(); });
    connect(m_chart, &QChart::plotAreaChanged, this, [this] { m_overlay->update(); });
    applyView();
}

void StatisticChartView::showChart(const StatisticChart &chart)
{
    m_data = chart;
    m_barSet->remove(0, m_barSet->count());
    m_pie->clear();
    m_line->clear();
    m_areaLine->clear();
    m_fastLine->clear();
    const QStringList oldLabels = m_axisX->categoriesLabels();
    for (const QString &label : oldLabels)
        m_axisX->remove(label);

    double maximum = 0;
    QList<QPointF> points;
    for (int i = 0; i < chart.points.size(); ++i) {
        const ChartPoint &point = chart.points.at(i);
        m_barSet->append(point.value);
        QPieSlice *slice = m_pie->append(point.label + QLatin1Char(' ') + ValueText(point.value), point.value);
        slice->setColor(point.color);
        slice->setBorderColor(Qt::black);
        slice->setLabelVisible(point.value > 0);
        points << QPointF(i, point.value);
        maximum = std::max(maximum, point.value);
        // Category labels must differ; a repeated one gets an invisible tail.
        QString label = point.label;
        while (m_axisX->categoriesLabels().contains(label))
            label += QChar(0x200B);
        m_axisX->append(label, i + 0.5);
    }
    m_line->replace(points);
    m_areaLine->replace(points);
    m_fastLine->replace(points);
    m_axisX->setStartValue(-0.5);
    // Many categories (years of practice, hours) stand upright so they do not overlap.
    m_axisX->setLabelsAngle(chart.points.size() > 12 ? -90 : 0);
    m_chart->setTitle(chart.title);
    m_state.setPoints(int(chart.points.size()), maximum);
    applyView();
}

void StatisticChartView::clearChart()
{
    showChart(StatisticChart());
}

void StatisticChartView::setKind(ChartKind kind)
{
    m_state.kind = kind;
    applyView();
}

void StatisticChartView::set3D(bool on)
{
    m_state.view3D = on;
    applyView();
}

void StatisticChartView::setRotation(int degrees)
{
    m_state.rotation = std::clamp(degrees, 270, 360);
    applyView();
}

void StatisticChartView::setDepth(int percent)
{
    m_state.depth = std::clamp(percent, 1, 100);
    applyView();
}

void StatisticChartView::zoom(double percent)
{
    m_state.zoom(percent);
    applyView();
    emit viewChanged();
}

void StatisticChartView::pan(PanDirection direction)
{
    m_state.pan(direction);
    applyView();
    emit viewChanged();
}

void StatisticChartView::resetView()
{
    m_state.reset();
    applyView();
    emit viewChanged();
}

QAbstractSeries *StatisticChartView::series(ChartKind kind) const
{
    switch (kind) {
    case ChartKind::Bar: return m_bars;
    case ChartKind::Pie: return m_pie;
    case ChartKind::Line: return m_line;
    case ChartKind::Area: return m_area;
    case ChartKind::FastLine: return m_fastLine;
    }
    return nullptr;
}

QString StatisticChartView::titleText() const
{
    return m_chart->title();
}

void StatisticChartView::applyView()
{
    const bool flat = !m_state.view3D;
    for (int k = 0; k < ChartKindCount; ++k)
        series(ChartKind(k))->setVisible(flat && ChartKind(k) == m_state.kind);
    const bool axes = flat && m_state.kind != ChartKind::Pie;
    m_axisX->setVisible(axes);
    m_axisY->setVisible(axes);
    const AxisRange horizontal = m_state.horizontal();
    const AxisRange vertical = m_state.vertical();
    m_axisX->setRange(horizontal.min, horizontal.max);
    m_axisY->setRange(vertical.min, vertical.max);
    m_axisY->setTickInterval(NiceStep(vertical.span() / 5));

    // The pie follows the same zoom and pan: its size with the horizontal
    // span, its centre with the shift of both ranges.
    const AxisRange fullH = ChartViewState::AutomaticHorizontal(int(m_data.points.size()));
    double fullTop = 0;
    for (const ChartPoint &point : m_data.points)
        fullTop = std::max(fullTop, point.value);
    const AxisRange fullV = ChartViewState::AutomaticVertical(fullTop);
    const double scale = fullH.span() / horizontal.span();
    m_pie->setPieSize(std::clamp(0.7 * scale, 0.05, 1.0));
    const double centreH = (horizontal.min + horizontal.max) / 2, fullCentreH = (fullH.min + fullH.max) / 2;
    const double centreV = (vertical.min + vertical.max) / 2, fullCentreV = (fullV.min + fullV.max) / 2;
    m_pie->setHorizontalPosition(std::clamp(0.5 + (fullCentreH - centreH) / horizontal.span(), 0.0, 1.0));
    m_pie->setVerticalPosition(std::clamp(0.5 - (fullCentreV - centreV) / vertical.span(), 0.0, 1.0));

    hideLegendMarkers();
    m_overlay->update();
}

void StatisticChartView::hideLegendMarkers()
{
    // The legend lists none of the series.
    for (QLegendMarker *marker : m_chart->legend()->markers())
        marker->setVisible(false);
}

void StatisticChartView::paintOverlay(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Sizes in pixels of the chart, so that a page prints what the screen shows.
    QFont font = m_chart->font();
    font.setPixelSize(11);
    painter.setFont(font);
    if (m_state.view3D)
        paint3D(painter);
    else if (m_state.kind == ChartKind::Bar)
        paintBars2D(painter);
    paintFoot(painter);
    painter.restore();
}

void StatisticChartView::paintBars2D(QPainter &painter)
{
    const QRectF plot = m_chart->plotArea();
    painter.save();
    painter.setClipRect(plot);
    const double half = m_bars->barWidth() / 2;
    for (int i = 0; i < m_data.points.size(); ++i) {
        const ChartPoint &point = m_data.points.at(i);
        const QPointF top = m_chart->mapToPosition(QPointF(i - half, point.value), m_bars);
        const QPointF bottom = m_chart->mapToPosition(QPointF(i + half, 0), m_bars);
        const QRectF bar = QRectF(top, bottom).normalized();
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(point.color);
        painter.drawRect(bar);
    }
    for (int i = 0; i < m_data.points.size(); ++i) {
        const ChartPoint &point = m_data.points.at(i);
        DrawMark(painter, m_chart->mapToPosition(QPointF(i, point.value), m_bars), ValueText(point.value));
    }
    painter.restore();
}

void StatisticChartView::paint3D(QPainter &painter)
{
    // The whole plot is drawn here: the chart's own series and axes are off.
    const QRectF plot = m_chart->plotArea();
    painter.save();
    painter.setClipRect(plot.adjusted(-4, -4, 4, 4));
    painter.fillRect(plot, Qt::white);
    if (m_state.kind == ChartKind::Pie) {
        paintPie3D(painter, plot);
        painter.restore();
        return;
    }

    const QRectF area = plot.adjusted(40, 20, -10, -30);
    const double height = area.height() / std::max(1.0, area.width());
    const double depth = m_state.depth / 100.0 * 0.8;
    const Projection at(height, depth, m_state.rotation, area);
    const AxisRange h = m_state.horizontal(), v = m_state.vertical();
    auto x = [&](double value) { return (value - h.min) / h.span(); };
    auto y = [&](double value) { return std::clamp((value - v.min) / v.span(), 0.0, 1.0) * height; };

    // The walls: back wall white, floor and left wall grey.
    const QColor wall(0xF4F4F4);
    QList<Face> walls{
        {0, QPolygonF{at(0, 0, depth), at(1, 0, depth), at(1, height, depth), at(0, height, depth)}, Qt::white},
        {0, QPolygonF{at(0, 0, 0), at(1, 0, 0), at(1, 0, depth), at(0, 0, depth)}, wall},
        {0, QPolygonF{at(0, 0, 0), at(0, 0, depth), at(0, height, depth), at(0, height, 0)}, wall},
    };
    for (const Face &face : walls) {
        painter.setPen(QPen(Qt::gray, 1));
        painter.setBrush(face.color);
        painter.drawPolygon(face.polygon);
    }
    // Grid lines on the back wall, their values on the left.
    painter.setPen(QPen(QColor(0xC8C8C8), 1, Qt::DotLine));
    const double step = NiceStep(v.span() / 5);
    for (double value = std::ceil(v.min / step) * step; value <= v.max + 1e-9; value += step) {
        const QPointF back0 = at(0, y(value), depth), back1 = at(1, y(value), depth);
        painter.drawLine(at(0, y(value), 0), back0);
        painter.drawLine(back0, back1);
        painter.save();
        painter.setPen(Qt::black);
        const QPointF front = at(0, y(value), 0);
        painter.drawText(QRectF(front.x() - 44, front.y() - 8, 40, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(value, 'g', 6));
        painter.restore();
    }

    QList<Face> faces;
    QList<QPair<QPointF, QString>> marks;
    const int count = int(m_data.points.size());
    auto visible = [&](int i) { return i >= h.min - 0.5 && i <= h.max + 0.5; };
    if (m_state.kind == ChartKind::Bar) {
        const double half = 0.3;
        for (int i = 0; i < count; ++i) {
            if (!visible(i))
                continue;
            const ChartPoint &point = m_data.points.at(i);
            const double x0 = std::clamp(x(i - half), 0.0, 1.0), x1 = std::clamp(x(i + half), 0.0, 1.0);
            if (x1 <= x0)
                continue;
            const double top = y(point.value), base = y(0);
            const double z0 = depth * 0.15, z1 = depth * 0.85;
            const QColor c = point.color;
            faces << Face{at.distance((x0 + x1) / 2, z0), {at(x0, base, z0), at(x1, base, z0), at(x1, top, z0), at(x0, top, z0)}, c};
            faces << Face{at.distance((x0 + x1) / 2, z1), {at(x0, base, z1), at(x1, base, z1), at(x1, top, z1), at(x0, top, z1)}, c};
            faces << Face{at.distance(x0, (z0 + z1) / 2), {at(x0, base, z0), at(x0, base, z1), at(x0, top, z1), at(x0, top, z0)}, c.darker(130)};
            faces << Face{at.distance(x1, (z0 + z1) / 2), {at(x1, base, z0), at(x1, base, z1), at(x1, top, z1), at(x1, top, z0)}, c.darker(130)};
            faces << Face{at.distance((x0 + x1) / 2, (z0 + z1) / 2) - 1e-3, {at(x0, top, z0), at(x1, top, z0), at(x1, top, z1), at(x0, top, z1)}, c.lighter(120)};
            marks << qMakePair(at((x0 + x1) / 2, top, z0), ValueText(point.value));
        }
    } else {
        // Lines and areas as ribbons running back through the depth.
        const QColor color = m_state.kind == ChartKind::Line ? QColor(0x008000)
                             : m_state.kind == ChartKind::Area ? QColor(0x808080)
                                                               : QColor(0xFFFF00);
        const double z0 = depth * 0.2, z1 = depth * 0.8;
        for (int i = 0; i + 1 < count; ++i) {
            if (!visible(i) && !visible(i + 1))
                continue;
            const double xa = std::clamp(x(i), 0.0, 1.0), xb = std::clamp(x(i + 1), 0.0, 1.0);
            const double ya = y(m_data.points.at(i).value), yb = y(m_data.points.at(i + 1).value);
            const double mid = (xa + xb) / 2;
            faces << Face{at.distance(mid, (z0 + z1) / 2), {at(xa, ya, z0), at(xb, yb, z0), at(xb, yb, z1), at(xa, ya, z1)}, color.lighter(110)};
            if (m_state.kind == ChartKind::Area)
                faces << Face{at.distance(mid, z0) - 1e-3, {at(xa, y(0), z0), at(xb, y(0), z0), at(xb, yb, z0), at(xa, ya, z0)}, color};
        }
        for (int i = 0; i < count; ++i)
            if (visible(i) && x(i) >= 0 && x(i) <= 1)
                marks << qMakePair(at(x(i), y(m_data.points.at(i).value), z0), ValueText(m_data.points.at(i).value));
    }
    DrawFaces(painter, faces);
    for (const auto &[anchor, text] : marks)
        DrawMark(painter, anchor, text);

    // The category labels along the front edge of the floor.
    painter.setPen(Qt::black);
    const int stepLabels = std::max(1, count / 25);
    for (int i = 0; i < count; i += stepLabels) {
        if (x(i) < 0 || x(i) > 1)
            continue;
        const QPointF foot = at(x(i), 0, 0);
        painter.drawText(QRectF(foot.x() - 40, foot.y() + 4, 80, 16), Qt::AlignHCenter | Qt::AlignTop,
                         m_data.points.at(i).label);
    }
    painter.restore();
}

void StatisticChartView::paintPie3D(QPainter &painter, const QRectF &area)
{
    double total = 0;
    for (const ChartPoint &point : m_data.points)
        total += std::max(0.0, point.value);
    if (total <= 0)
        return;
    // Size and centre follow the zoom and the pan as the flat pie does.
    const double size = m_pie->pieSize();
    const double radius = std::min(area.width(), area.height() * 2) * size / 2;
    const QPointF centre(area.left() + area.width() * m_pie->horizontalPosition(),
                         area.top() + area.height() * m_pie->verticalPosition());
    // Seen from above at a slant: the more depth, the thicker and flatter.
    const double flat = 0.55;
    const double thickness = std::max(2.0, radius * m_state.depth / 100.0 * 0.6);
    const QRectF top(centre.x() - radius, centre.y() - radius * flat - thickness / 2, 2 * radius, 2 * radius * flat);
    const double start = 90 + (360 - m_state.rotation);
    auto slices = [&](const QRectF &ellipse, bool side) {
        double angle = start;
        for (const ChartPoint &point : m_data.points) {
            const double span = std::max(0.0, point.value) / total * 360;
            QPainterPath path;
            path.moveTo(ellipse.center());
            path.arcTo(ellipse, angle, span);
            path.closeSubpath();
            painter.setPen(QPen(side ? point.color.darker(170) : Qt::black, 1));
            painter.setBrush(side ? point.color.darker(130) : point.color);
            painter.drawPath(path);
            angle += span;
        }
    };
    for (int step = int(thickness); step > 0; --step)
        slices(top.translated(0, step), true);
    slices(top, false);

    // Marks with label and value beside each slice.
    double angle = start;
    painter.setPen(Qt::black);
    for (const ChartPoint &point : m_data.points) {
        const double span = std::max(0.0, point.value) / total * 360;
        if (span > 0) {
            const double middle = (angle + span / 2) * M_PI / 180;
            const QPointF at(centre.x() + std::cos(middle) * (radius + 18),
                             top.center().y() - std::sin(middle) * (radius * flat + 14));
            DrawMark(painter, at + QPointF(0, 8), point.label + QLatin1Char(' ') + ValueText(point.value));
        }
        angle += span;
    }
}

void StatisticChartView::paintFoot(QPainter &painter)
{
    if (m_data.foot.isEmpty())
        return;
    const QRectF chart = m_chart->rect();
    painter.setPen(Qt::black);
    QFont font = m_chart->font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.drawText(QRectF(chart.left(), chart.bottom() - FootHeight - 2, chart.width(), FootHeight),
                     Qt::AlignCenter, m_data.foot);
}

void StatisticChartView::renderTo(QPainter &painter, const QRectF &target)
{
    QCoreApplication::sendPostedEvents();
    render(&painter, target, viewport()->rect(), Qt::KeepAspectRatio);
}

QImage StatisticChartView::renderImage()
{
    QCoreApplication::sendPostedEvents();
    return grab().toImage();
}

bool StatisticChartView::printTo(QPagedPaintDevice &device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRect page = painter.viewport();
    renderTo(painter, QRectF(page));
    painter.end();
    return true;
}
