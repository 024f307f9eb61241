/*
 * Shows a StatisticChart in a Qt Charts view but paints most of it itself: an overlay item on top
 * of the chart draws the bars, both pies, the whole 3D view, the category labels, value marks, pie
 * labels, legend and foot, while Qt Charts keeps the axes, the coordinate mapping and the flat
 * line, area and fast-line series. showChart loads the data into all five series at once.
 * applyView then picks the visible one from the ChartViewState and sets the axis ranges and the
 * pie's size and centre. layOut places the texts into m_texts and m_pieLayout, which paintOverlay
 * and toolTipAt read. Every export path calls settle first, so queued events are handled and the
 * layout matches the current plot area.
 */
#include "StatisticChartView.h"

#include "Error.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QCoreApplication>
#include <QGraphicsItem>
#include <QHelpEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPieSeries>
#include <QPieSlice>
#include <QSaveFile>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

// The item on top of the chart that paints what Qt Charts does not.
class ChartOverlay : public QGraphicsItem
{
public:
    // As a child of the chart item it lives in the chart's scene and is deleted with it. The high
    // Z value puts it above every series, and accepting no mouse buttons lets presses reach the
    // items below.
    ChartOverlay(StatisticChartView *view, QChart *chart) : QGraphicsItem(chart), m_view(view), m_chart(chart)
    {
        setZValue(1000);
        setAcceptedMouseButtons(Qt::NoButton);
    }
    // Covers the whole chart, so texts below the plot and the foot are inside the area the overlay
    // repaints.
    QRectF boundingRect() const override { return m_chart->rect(); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override { m_view->paintOverlay(*painter); }
    // Called whenever the chart's geometry changes, so the scene learns the new bounding rectangle
    // before it is used.
    void geometryChanged() { prepareGeometryChange(); }

private:
    StatisticChartView *m_view;
    QChart *m_chart;
};

namespace {

// The band under the plot that holds the foot text. The bottom margin is this plus 4, plus
// whatever room the category labels need.
const int FootHeight = 24;
// The 3D pie is seen from above at a slant.
const double PieFlatness3D = 0.55;
// The fill of the value-mark boxes and the pie-label boxes.
const QColor MarkBackground(255, 255, 225);

// Copies the font at a whole pixel size, rounded: 12.6 becomes 13.
QFont PixelFont(const QFont &base, double pixels)
{
    QFont font = base;
    font.setPixelSize(int(std::lround(pixels)));
    return font;
}

// A 9 by 9 square in the colour with a one-pixel black frame on its outermost pixels, since
// drawRect(0, 0, 8, 8) with a 1-pixel pen ends on pixel 8.
QImage SquareMarker(const QColor &color)
{
    QImage image(9, 9, QImage::Format_ARGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 8, 8);
    return image;
}

// A text in its box, turned to read upwards when it stands upright.
void DrawChartText(QPainter &painter, const QFont &base, const ChartText &text, int alignment)
{
    painter.save();
    painter.setFont(PixelFont(base, text.fontPixels));
    painter.setPen(Qt::black);
    if (text.upright) {
        // After moving to the bottom-left corner and turning by -90°, local x points up the screen
        // and local y points right. A box of the swapped size therefore covers the original
        // rectangle: a 16×80 rect at (10, 20) is drawn from (10, 100) upwards to y 20.
        painter.translate(text.rect.bottomLeft());
        painter.rotate(-90);
        painter.drawText(QRectF(0, 0, text.rect.height(), text.rect.width()), alignment, text.text);
    } else {
        painter.drawText(text.rect, alignment, text.text);
    }
    painter.restore();
}

// A value mark: the number in a small framed box.
void DrawMark(QPainter &painter, const QFont &base, const ChartText &mark)
{
    // The frame is drawn inside save/restore so its grey pen and pale brush do not leak into the
    // text drawing or the caller.
    painter.save();
    painter.setPen(QPen(Qt::gray, 1));
    painter.setBrush(MarkBackground);
    painter.drawRect(mark.rect);
    painter.restore();
    DrawChartText(painter, base, mark, Qt::AlignCenter);
}

// The 3D projection: a box of the chart's width 1, height `height` and depth
// `depth`, turned about its vertical axis by the rotation and seen from above
// at a slant, fitted into a rectangle of the widget.
class Projection
{
public:
    // The eight corners of the box are projected and united into m_bounds. Each corner is given a
    // tiny size because QRectF::united ignores a null rectangle, and a bare point would be one.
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
    // Maps the raw projection linearly from m_bounds onto m_area, each axis separately, so the
    // projected box always fills the area exactly. A raw point at the left edge of the bounds
    // lands on the area's left edge.
    QPointF operator()(double x, double y, double z) const
    {
        const QPointF p = raw(x, y, z);
        return {m_area.left() + (p.x() - m_bounds.left()) / m_bounds.width() * m_area.width(),
                m_area.top() + (p.y() - m_bounds.top()) / m_bounds.height() * m_area.height()};
    }
    // How far from the viewer a point lies (larger is farther).
    double distance(double x, double z) const { return -(x - 0.5) * std::sin(m_angle) + z * std::cos(m_angle); }
    double height() const { return m_height; }
    double depth() const { return m_depth; }

private:
    // m_angle runs from 0 to 90° because setRotation keeps the rotation between 270 and 360. At
    // 360 the angle is 0, so x1 is x − 0.5 and z1 is z. Depth then shifts a point 0.6 right and
    // 0.45 up per unit, and y is negated because screen y grows downwards.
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

// The box height is the area's aspect ratio, so one unit of height matches one unit of width. The
// depth is the depth percent times 0.8: a depth of 50 gives 0.4. Widths under 1 are treated as 1
// to keep the division finite.
Projection ProjectionOf(const QRectF &area, const ChartViewState &state)
{
    const double height = area.height() / std::max(1.0, area.width());
    return Projection(height, state.depth / 100.0 * 0.8, state.rotation, area);
}

// A polygon together with its distance from the viewer, which decides the painting order.
struct Face
{
    double distance;
    QPolygonF polygon;
    QColor color;
};

// Painter's algorithm: the farthest faces are painted first so nearer ones cover them. The stable
// sort keeps faces with equal distance in the order they were added. The list is taken by value
// because it is sorted here.
void DrawFaces(QPainter &painter, QList<Face> faces)
{
    std::stable_sort(faces.begin(), faces.end(), [](const Face &a, const Face &b) { return a.distance > b.distance; });
    for (const Face &face : faces) {
        painter.setPen(QPen(face.color.darker(170), 1));
        painter.setBrush(face.color);
        painter.drawPolygon(face.polygon);
    }
}

// The place of a value in the 3D box: horizontally 0..1 over the visible
// range, vertically 0..height.
struct Box3D
{
    AxisRange h;
    AxisRange v;
    double height;
    // x is not clamped, and callers clamp it to 0..1. y is clamped before scaling, so a value
    // above the visible range sticks to the top of the box and one below it to the floor.
    double x(double value) const { return (value - h.min) / h.span(); }
    double y(double value) const { return std::clamp((value - v.min) / v.span(), 0.0, 1.0) * height; }
};

} // namespace

// All five series are created and filled together, and only visibility switches between them. The
// bottom margin leaves room for the foot from the start.
StatisticChartView::StatisticChartView(QWidget *parent) : QChartView(parent)
{
    m_chart = new QChart();
    m_chart->setBackgroundBrush(Qt::white);
    m_chart->setPlotAreaBackgroundBrush(Qt::white);
    m_chart->setPlotAreaBackgroundVisible(true);
    m_chart->setMargins(QMargins(8, 4, 8, FootHeight + 4));
    m_chart->legend()->setAlignment(Qt::AlignTop);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    // The axis numbers in Czech: a decimal comma, digits grouped by a space.
    m_chart->setLocale(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    m_chart->setLocalizeNumbers(true);

    // The bar series stays so that mapToPosition can use its axes. The bar width of 0.6 matches
    // the half width of 0.3 used for the 3D bars.
    m_bars = new QBarSeries();
    m_barSet = new QBarSet(QString());
    // The bars are painted by the overlay, each in its own colour.
    m_barSet->setColor(Qt::transparent);
    m_barSet->setBorderColor(Qt::transparent);
    m_bars->append(m_barSet);
    m_bars->setBarWidth(0.6);

    // The pies, flat and 3D, are painted by the overlay too: one drawing, one
    // direction and one way of placing the labels for both.
    m_pie = new QPieSeries();
    // The base pie size. applyView scales it with the zoom.
    m_pie->setPieSize(0.7);

    m_line = new QLineSeries();
    m_line->setColor(QColor(0x008000));
    m_line->setPointsVisible(true);
    m_line->setLightMarker(SquareMarker(QColor(0x008000)));
    m_line->setMarkerSize(9);

    m_areaLine = new QLineSeries();
    m_area = new QAreaSeries(m_areaLine);
    m_area->setColor(QColor(0x808080));
    m_area->setBorderColor(QColor(0x505050));
    m_area->setPointsVisible(false);

    m_fastLine = new QLineSeries();
    m_fastLine->setColor(QColor(0xFFFF00));
    m_fastLine->setPen(QPen(QColor(0xE0E000), 2));

    // The chart takes ownership of each series it is given.
    for (QAbstractSeries *series : {static_cast<QAbstractSeries *>(m_bars), static_cast<QAbstractSeries *>(m_pie),
                                    static_cast<QAbstractSeries *>(m_line), static_cast<QAbstractSeries *>(m_area),
                                    static_cast<QAbstractSeries *>(m_fastLine)})
        m_chart->addSeries(series);

    // The category labels are the overlay's: Qt Charts would cut them.
    m_axisX = new QCategoryAxis();
    // Category i is made to span i − 0.5 to i + 0.5 in showChart, so its labels, which are hidden
    // here, would sit centred under the point.
    m_axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    m_axisX->setGridLineVisible(false);
    m_axisX->setLabelsVisible(false);
    m_axisY = new QValueAxis();
    // Dynamic ticks anchored at 0 fall on whole multiples of the tick interval that applyView
    // sets.
    m_axisY->setTickType(QValueAxis::TicksDynamic);
    m_axisY->setTickAnchor(0);
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    // The pie is not attached to the axes; applyView places it through its own size and position.
    for (QAbstractSeries *series : {static_cast<QAbstractSeries *>(m_bars), static_cast<QAbstractSeries *>(m_line),
                                    static_cast<QAbstractSeries *>(m_area), static_cast<QAbstractSeries *>(m_fastLine)}) {
        series->attachAxis(m_axisX);
        series->attachAxis(m_axisY);
    }

    setChart(m_chart);
    setRenderHint(QPainter::Antialiasing);
    m_overlay = new ChartOverlay(this, m_chart);
    // The overlay's bounding rectangle follows the chart's rectangle, so the scene must hear of
    // the change first.
    connect(m_chart, &QChart::geometryChanged, this, [this] { m_overlay->geometryChanged(); });
    // A new plot area moves every bar and point, so all texts are placed again.
    connect(m_chart, &QChart::plotAreaChanged, this, [this] { layOut(); });
    applyView();
}

void StatisticChartView::showChart(const StatisticChart &chart)
{
    m_data = chart;
    // The old category labels are copied out first because removing categories changes the axis's
    // list.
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
        // The slice label joins the point's label and its number. The slice itself is transparent
        // and unlabelled because paintPie draws the pie.
        QPieSlice *slice = m_pie->append(point.label + QLatin1Char(' ') + ChartNumber(point.value), point.value);
        slice->setColor(Qt::transparent);
        slice->setBorderColor(Qt::transparent);
        slice->setLabelVisible(false);
        points << QPointF(i, point.value);
        maximum = std::max(maximum, point.value);
        // Category labels must differ; a repeated one gets an invisible tail.
        QString label = point.label;
        // The axis needs distinct category labels. A repeated label gets zero-width spaces until
        // it is new: a second "Po" becomes "Po" plus one, a third "Po" plus two.
        while (m_axisX->categoriesLabels().contains(label))
            label += QChar(0x200B);
        // Each category ends at i + 0.5, and with the start value of −0.5 category 0 covers −0.5
        // to 0.5.
        m_axisX->append(label, i + 0.5);
    }
    m_line->replace(points);
    m_areaLine->replace(points);
    m_fastLine->replace(points);
    m_axisX->setStartValue(-0.5);
    m_chart->setTitle(chart.title);
    // The point count and the largest value go to the view state before applyView reads its
    // ranges.
    m_state.setPoints(int(chart.points.size()), maximum);
    applyView();
}

// Goes through showChart so the series, categories and state are emptied the same way they are
// filled.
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

// Rotation is kept between 270 and 360: 400 becomes 360. Projection turns it into an angle of 0 to
// 90°.
void StatisticChartView::setRotation(int degrees)
{
    m_state.rotation = std::clamp(degrees, 270, 360);
    applyView();
}

// Depth is a percent from 1 to 100.
void StatisticChartView::setDepth(int percent)
{
    m_state.depth = std::clamp(percent, 1, 100);
    applyView();
}

// Zoom, pan and reset emit viewChanged, while kind, 3D, rotation and depth changes do not.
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
    // Reached only for a value outside the enum.
    return nullptr;
}

QString StatisticChartView::titleText() const
{
    return m_chart->title();
}

void StatisticChartView::applyView()
{
    // In 3D every series is hidden because paint3D draws the whole plot. Axes are shown only for
    // flat charts other than the pie.
    const bool flat = !m_state.view3D;
    for (int k = 0; k < ChartKindCount; ++k)
        series(ChartKind(k))->setVisible(flat && ChartKind(k) == m_state.kind);
    const bool axes = flat && m_state.kind != ChartKind::Pie;
    m_axisX->setVisible(axes);
    m_axisY->setVisible(axes);
    const AxisRange horizontal = m_state.horizontal();
    const AxisRange vertical = m_state.vertical();
    m_axisX->setRange(horizontal.min, horizontal.max);
    // The old step over the new range (or the new step over the old one)
    // could mean tens of thousands of ticks: a step as wide as both first.
    m_axisY->setTickInterval(std::max(vertical.span(), m_axisY->max() - m_axisY->min()));
    m_axisY->setRange(vertical.min, vertical.max);
    const double step = ChartViewState::ValueStep(vertical.span());
    m_axisY->setTickInterval(step);
    // As many decimals as the step has (0,2; 0,25), none for whole steps.
    int decimals = 0;
    // Finds the fewest decimals that show the step exactly. For 0.25 the test fails at 0 decimals
    // (0.25) and at 1 (2.5) and passes at 2 (25), giving "%.2f". A step of 5 gives "%.0f". The
    // count stops at 6.
    while (decimals < 6
           && std::abs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    m_axisY->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));

    // The pie follows the same zoom and pan: its size with the horizontal
    // span, its centre with the shift of both ranges.
    const AxisRange fullH = ChartViewState::AutomaticHorizontal(int(m_data.points.size()));
    double fullTop = 0;
    for (const ChartPoint &point : m_data.points)
        fullTop = std::max(fullTop, point.value);
    const AxisRange fullV = ChartViewState::AutomaticVertical(fullTop);
    // Halving the horizontal span doubles the pie, so 0.7 becomes 1.4 and is clamped to 1.0.
    const double scale = fullH.span() / horizontal.span();
    m_pie->setPieSize(std::clamp(0.7 * scale, 0.05, 1.0));
    const double centreH = (horizontal.min + horizontal.max) / 2, fullCentreH = (fullH.min + fullH.max) / 2;
    const double centreV = (vertical.min + vertical.max) / 2, fullCentreV = (fullV.min + fullV.max) / 2;
    // With a full centre of 2, a view centre of 3 and a span of 4, the pie sits at 0.5 + (2 − 3)/4
    // = 0.25 and moves left as the view pans right. The vertical sign is reversed because screen y
    // grows downwards.
    m_pie->setHorizontalPosition(std::clamp(0.5 + (fullCentreH - centreH) / horizontal.span(), 0.0, 1.0));
    m_pie->setVerticalPosition(std::clamp(0.5 - (fullCentreV - centreV) / vertical.span(), 0.0, 1.0));

    hideLegendMarkers();
    layOut();
}

// Runs on every applyView, so the markers of slices just added by showChart are hidden too.
void StatisticChartView::hideLegendMarkers()
{
    // The legend lists none of the series.
    for (QLegendMarker *marker : m_chart->legend()->markers())
        marker->setVisible(false);
}

void StatisticChartView::resizeEvent(QResizeEvent *event)
{
    // The base class resizes the chart first, so the layout uses the new plot area.
    QChartView::resizeEvent(event);
    layOut();
}

QList<int> StatisticChartView::visiblePoints() const
{
    const AxisRange h = m_state.horizontal();
    QList<int> points;
    for (int i = 0; i < m_data.points.size(); ++i)
        if (i >= h.min - 1e-9 && i <= h.max + 1e-9)
            points << i;
    return points;
}

void StatisticChartView::layOut()
{
    // Setting the room below the plot lays the chart out again, which calls
    // back here; that second pass only takes the new plot area.
    if (m_layingOut)
        return;
    m_layingOut = true;
    m_texts = ChartTexts();
    m_pieLayout = PieLayout();
    const QRectF plot = m_chart->plotArea();
    int room = 0;
    // Only flat non-pie charts set room for labels below the plot. 3D and pie charts leave it at
    // 0, which shrinks the bottom margin back to its base size.
    if (m_state.view3D) {
        layOut3D(plot);
    } else if (m_state.kind == ChartKind::Pie) {
        m_pieThickness = 0;
        QStringList labels;
        QList<double> values;
        for (const ChartPoint &point : m_data.points) {
            labels << point.label;
            values << point.value;
        }
        // The flat pie is placed 6 pixels inside the plot, with flatness 1, no thickness and no
        // turn.
        m_pieLayout = LayOutPie(labels, values, plot.adjusted(6, 6, -6, -6), m_pie->pieSize(),
                                QPointF(m_pie->horizontalPosition(), m_pie->verticalPosition()), 1, 0, 0);
        m_texts.pieLabels = m_pieLayout.labels;
        m_texts.legend = m_pieLayout.legend;
    } else {
        layOutFlat(plot);
        for (const ChartText &label : std::as_const(m_texts.categoryLabels))
            room = std::max(room, int(std::ceil(label.rect.bottom() - plot.bottom())) + 4);
    }
    // The margin changes only when the room differs by more than one pixel, so a rounding
    // difference between passes cannot keep resizing the chart.
    if (std::abs(room - m_labelRoom) > 1) {
        m_labelRoom = room;
        m_chart->setMargins(QMargins(8, 4, 8, FootHeight + 4 + room));
    }
    m_layingOut = false;
    m_overlay->update();
}

void StatisticChartView::layOutFlat(const QRectF &plot)
{
    const QList<int> shown = visiblePoints();
    const AxisRange h = m_state.horizontal();
    // Pixels per unit of value, which is the width of one category: a 600-pixel plot over a span
    // of 6 gives 100.
    const double slot = plot.width() / std::max(1e-9, h.span());
    QStringList labels, marks;
    QList<double> centres;
    QList<QPointF> anchors;
    for (int i : shown) {
        const ChartPoint &point = m_data.points.at(i);
        const QPointF top = m_chart->mapToPosition(QPointF(i, point.value), m_bars);
        labels << point.label;
        centres << top.x();
        marks << ChartNumber(point.value);
        // Above the bar or the point; a point below the visible range has
        // its mark at the foot of the plot.
        anchors << QPointF(top.x(), std::clamp(top.y(), plot.top(), plot.bottom()));
    }
    // longestLabel limits how far upright labels may reach below the plot bottom.
    m_texts.categoryLabels = LayOutCategoryLabels(labels, shown, centres, slot, plot.bottom(), longestLabel());
    m_texts.valueMarks = LayOutValueMarks(marks, shown, anchors, slot, plot);
}

void StatisticChartView::layOut3D(const QRectF &plot)
{
    if (m_state.kind == ChartKind::Pie) {
        const QRectF area = plot.adjusted(10, 10, -10, -10);
        // The thickness is min(width, 2 × height) × pieSize/2 × depth% × 0.6, at least 2. An area
        // of 400×300 with size 0.7 and depth 50 gives 400 × 0.35 × 0.5 × 0.6 = 42 pixels.
        m_pieThickness = std::max(2.0, std::min(area.width(), area.height() * 2) * m_pie->pieSize() / 2 * m_state.depth
                                           / 100.0 * 0.6);
        QStringList labels;
        QList<double> values;
        for (const ChartPoint &point : m_data.points) {
            labels << point.label;
            values << point.value;
        }
        m_pieLayout = LayOutPie(labels, values, area, m_pie->pieSize(),
                                QPointF(m_pie->horizontalPosition(), m_pie->verticalPosition()), PieFlatness3D,
                                m_pieThickness, 360 - m_state.rotation);
        m_texts.pieLabels = m_pieLayout.labels;
        m_texts.legend = m_pieLayout.legend;
        return;
    }
    const QList<int> shown = visiblePoints();
    QStringList labels, marks;
    for (int i : shown) {
        labels << m_data.points.at(i).label;
        marks << ChartNumber(m_data.points.at(i).value);
    }
    const Box3D box{m_state.horizontal(), m_state.vertical(), 0};
    // The labels hang below the floor: first measured with the whole area,
    // then the box is made shorter by the room they take.
    QRectF area = plot.adjusted(40, 20, -10, -8);
    int room = 0;
    // At most two passes. The first measures with no room. If the labels need more than that, the
    // second shrinks the box by what they needed, and the loop stops once the labels fit.
    for (int pass = 0; pass < 2; ++pass) {
        m_area3D = area.adjusted(0, 0, 0, -room);
        const Projection at = ProjectionOf(m_area3D, m_state);
        const Box3D placed{box.h, box.v, at.height()};
        QList<double> centres;
        double floor = m_area3D.top();
        for (int i : shown) {
            // The label centre is the projected front foot of the point. The floor is the lowest
            // of these feet on the screen.
            const QPointF foot = at(std::clamp(placed.x(i), 0.0, 1.0), 0, 0);
            centres << foot.x();
            floor = std::max(floor, foot.y());
        }
        // The slot is the smallest gap between neighbouring label centres. A single label gets the
        // whole width.
        double slot = m_area3D.width();
        for (int k = 1; k < centres.size(); ++k)
            slot = std::min(slot, std::abs(centres.at(k) - centres.at(k - 1)));
        m_texts.categoryLabels = LayOutCategoryLabels(labels, shown, centres, slot, floor, longestLabel());
        int needed = 0;
        for (const ChartText &label : std::as_const(m_texts.categoryLabels))
            needed = std::max(needed, int(std::ceil(label.rect.bottom() - m_area3D.bottom())) + 2);
        if (needed <= room)
            break;
        room = needed;
    }
    const Projection at = ProjectionOf(m_area3D, m_state);
    const Box3D placed{box.h, box.v, at.height()};
    const double depth = at.depth();
    const double slot = m_area3D.width() / std::max(1e-9, box.h.span());
    QList<QPointF> anchors;
    for (int i : shown) {
        const double x = std::clamp(placed.x(i), 0.0, 1.0);
        // The marks sit on the front plane of the shapes, which paint3D places at 0.15 of the
        // depth for bars and 0.2 for ribbons.
        const double z = depth * (m_state.kind == ChartKind::Bar ? 0.15 : 0.2);
        anchors << at(x, placed.y(m_data.points.at(i).value), z);
    }
    m_texts.valueMarks = LayOutValueMarks(marks, shown, anchors, slot, plot);
}

// A chart 400 pixels high allows 100. The limits are 40 and 180.
double StatisticChartView::longestLabel() const
{
    // Upright labels take up to a quarter of the chart's height, so that a
    // small chart keeps most of its room for the bars.
    return std::clamp(m_chart->rect().height() / 4, 40.0, 180.0);
}

// Handles the events still queued, such as the chart's pending relayout, so layOut works on the
// current plot area before texts are read or anything is rendered.
void StatisticChartView::settle()
{
    QCoreApplication::sendPostedEvents();
    layOut();
}

ChartTexts StatisticChartView::texts()
{
    settle();
    return m_texts;
}

PieLayout StatisticChartView::pieLayout()
{
    settle();
    return m_pieLayout;
}

void StatisticChartView::paintOverlay(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Flat line, area and fast-line charts are drawn by their Qt series, so only their texts are
    // added here. The shapes go first so the texts lie over them, and the foot comes last.
    if (m_state.view3D)
        paint3D(painter);
    else if (m_state.kind == ChartKind::Bar)
        paintBars2D(painter);
    else if (m_state.kind == ChartKind::Pie)
        paintPie(painter);
    paintTexts(painter);
    paintFoot(painter);
    painter.restore();
}

void StatisticChartView::paintBars2D(QPainter &painter)
{
    const QRectF plot = m_chart->plotArea();
    painter.save();
    // The clip cuts bars that zooming or panning pushes partly out of the plot. Every point is
    // drawn and the clip hides the rest.
    painter.setClipRect(plot);
    const double half = m_bars->barWidth() / 2;
    for (int i = 0; i < m_data.points.size(); ++i) {
        const ChartPoint &point = m_data.points.at(i);
        // The bar runs from i − half to i + half and from the value down to 0. normalized() fixes
        // the order of the corners for negative heights.
        const QPointF top = m_chart->mapToPosition(QPointF(i - half, point.value), m_bars);
        const QPointF bottom = m_chart->mapToPosition(QPointF(i + half, 0), m_bars);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(point.color);
        painter.drawRect(QRectF(top, bottom).normalized());
    }
    painter.restore();
}

void StatisticChartView::paintTexts(QPainter &painter)
{
    const QFont base = m_chart->font();
    for (const ChartText &label : std::as_const(m_texts.categoryLabels))
        DrawChartText(painter, base, label,
                      label.upright ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignHCenter | Qt::AlignTop);
    for (const ChartText &mark : std::as_const(m_texts.valueMarks))
        DrawMark(painter, base, mark);
    for (const ChartText &label : std::as_const(m_texts.pieLabels)) {
        // A thin line from the slice's rim to its label.
        const PieSlice &slice = m_pieLayout.slices.value(label.point);
        const double middle = (slice.start + slice.span / 2) * M_PI / 180;
        const QRectF e = m_pieLayout.ellipse;
        // The middle angle uses degrees counterclockwise, with screen y flipped by the minus sine.
        // In the lower half of a 3D pie the rim point moves down by the thickness, so the line
        // starts at the pie's visible side edge.
        const double lower = std::sin(middle) < 0 ? m_pieThickness : 0;
        const QPointF rim(e.center().x() + std::cos(middle) * e.width() / 2,
                          e.center().y() - std::sin(middle) * e.height() / 2 + lower);
        // The line ends at the point of the label box nearest the rim.
        const QPointF near(std::clamp(rim.x(), label.rect.left(), label.rect.right()),
                           std::clamp(rim.y(), label.rect.top(), label.rect.bottom()));
        painter.setPen(QPen(Qt::gray, 1));
        painter.drawLine(rim, near);
        DrawMark(painter, base, label);
    }
    for (const ChartText &entry : std::as_const(m_texts.legend)) {
        const QColor color = m_data.points.value(entry.point).color;
        // A 10-pixel colour square at the left of the entry, with the text starting 14 pixels in.
        const QRectF square(entry.rect.left(), entry.rect.center().y() - 5, 10, 10);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(color);
        painter.drawRect(square);
        ChartText text = entry;
        text.rect.setLeft(entry.rect.left() + 14);
        DrawChartText(painter, base, text, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void StatisticChartView::paint3D(QPainter &painter)
{
    // The whole plot is drawn here: the chart's own series and axes are off.
    const QRectF plot = m_chart->plotArea();
    painter.save();
    // The clip reaches 4 pixels past the plot, so the outer edges of the walls are not cut off.
    painter.setClipRect(plot.adjusted(-4, -4, 4, 4));
    painter.fillRect(plot, Qt::white);
    if (m_state.kind == ChartKind::Pie) {
        paintPie(painter);
        painter.restore();
        return;
    }

    const Projection at = ProjectionOf(m_area3D, m_state);
    const double height = at.height();
    const double depth = at.depth();
    const Box3D box{m_state.horizontal(), m_state.vertical(), height};

    // The walls: back wall white, floor and left wall grey.
    const QColor wall(0xF4F4F4);
    // The back wall lies at the full depth, the floor at height 0 and the left wall at x 0. They
    // are drawn unsorted and before every shape, so the shapes always cover them.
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
    const AxisRange v = box.v;
    const double step = ChartViewState::ValueStep(v.span());
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    // Starts at the first multiple of the step at or above the minimum: a range of 0..12 with step
    // 5 draws 0, 5 and 10. Each line runs along the left wall from front to back and then across
    // the back wall.
    for (double value = std::ceil(v.min / step) * step; value <= v.max + 1e-9; value += step) {
        const QPointF back0 = at(0, box.y(value), depth), back1 = at(1, box.y(value), depth);
        painter.setPen(QPen(QColor(0xC8C8C8), 1, Qt::DotLine));
        painter.drawLine(at(0, box.y(value), 0), back0);
        painter.drawLine(back0, back1);
        painter.setPen(Qt::black);
        painter.setFont(PixelFont(m_chart->font(), ChartFontPixels));
        const QPointF front = at(0, box.y(value), 0);
        // Values are right-aligned in a 40-pixel box left of the front edge, with up to 6
        // significant digits and a Czech decimal comma.
        painter.drawText(QRectF(front.x() - 44, front.y() - 8, 40, 16), Qt::AlignRight | Qt::AlignVCenter,
                         czech.toString(value, 'g', 6));
    }

    QList<Face> faces;
    const int count = int(m_data.points.size());
    // The half-unit tolerance keeps bars that are only partly in range. Their x is then clamped,
    // and a bar clamped to zero width is skipped.
    auto visible = [&](int i) { return i >= box.h.min - 0.5 && i <= box.h.max + 0.5; };
    if (m_state.kind == ChartKind::Bar) {
        const double half = 0.3;
        for (int i = 0; i < count; ++i) {
            if (!visible(i))
                continue;
            const ChartPoint &point = m_data.points.at(i);
            const double x0 = std::clamp(box.x(i - half), 0.0, 1.0), x1 = std::clamp(box.x(i + half), 0.0, 1.0);
            if (x1 <= x0)
                continue;
            const double top = box.y(point.value), base = box.y(0);
            const double z0 = depth * 0.15, z1 = depth * 0.85;
            const QColor c = point.color;
            // At rotation 360 the sine is 0, so the side faces and the top share one distance. The
            // −1e-3 sorts the top after them so it is painted over their edges.
            faces << Face{at.distance((x0 + x1) / 2, z0), {at(x0, base, z0), at(x1, base, z0), at(x1, top, z0), at(x0, top, z0)}, c};
            faces << Face{at.distance((x0 + x1) / 2, z1), {at(x0, base, z1), at(x1, base, z1), at(x1, top, z1), at(x0, top, z1)}, c};
            faces << Face{at.distance(x0, (z0 + z1) / 2), {at(x0, base, z0), at(x0, base, z1), at(x0, top, z1), at(x0, top, z0)}, c.darker(130)};
            faces << Face{at.distance(x1, (z0 + z1) / 2), {at(x1, base, z0), at(x1, base, z1), at(x1, top, z1), at(x1, top, z0)}, c.darker(130)};
            faces << Face{at.distance((x0 + x1) / 2, (z0 + z1) / 2) - 1e-3,
                          {at(x0, top, z0), at(x1, top, z0), at(x1, top, z1), at(x0, top, z1)},
                          c.lighter(120)};
        }
    } else {
        // Lines and areas as ribbons running back through the depth.
        const QColor color = m_state.kind == ChartKind::Line ? QColor(0x008000)
                             : m_state.kind == ChartKind::Area ? QColor(0x808080)
                                                               : QColor(0xFFFF00);
        // Each segment between neighbouring points becomes a slanted strip from 0.2 to 0.8 of the
        // depth. A segment is skipped only when both of its ends are outside the range.
        const double z0 = depth * 0.2, z1 = depth * 0.8;
        for (int i = 0; i + 1 < count; ++i) {
            if (!visible(i) && !visible(i + 1))
                continue;
            const double xa = std::clamp(box.x(i), 0.0, 1.0), xb = std::clamp(box.x(i + 1), 0.0, 1.0);
            const double ya = box.y(m_data.points.at(i).value), yb = box.y(m_data.points.at(i + 1).value);
            const double mid = (xa + xb) / 2;
            faces << Face{at.distance(mid, (z0 + z1) / 2), {at(xa, ya, z0), at(xb, yb, z0), at(xb, yb, z1), at(xa, ya, z1)}, color.lighter(110)};
            if (m_state.kind == ChartKind::Area)
                faces << Face{at.distance(mid, z0) - 1e-3,
                              {at(xa, box.y(0), z0), at(xb, box.y(0), z0), at(xb, yb, z0), at(xa, ya, z0)},
                              color};
        }
    }
    DrawFaces(painter, faces);
    painter.restore();
}

void StatisticChartView::paintPie(QPainter &painter)
{
    const PieLayout &pie = m_pieLayout;
    if (pie.slices.isEmpty())
        return;
    // Slices with zero span are skipped. Colours are taken from the point with the same index, so
    // slices and points must line up one to one.
    auto slices = [&](const QRectF &ellipse, bool side) {
        for (int i = 0; i < pie.slices.size(); ++i) {
            const PieSlice &slice = pie.slices.at(i);
            if (slice.span == 0)
                continue;
            const QColor color = m_data.points.at(i).color;
            QPainterPath path;
            path.moveTo(ellipse.center());
            path.arcTo(ellipse, slice.start, slice.span);
            path.closeSubpath();
            painter.setPen(QPen(side ? color.darker(170) : Qt::black, 1));
            painter.setBrush(side ? color.darker(130) : color);
            painter.drawPath(path);
        }
    };
    // The sides first, one pixel at a time from the bottom, then the top face.
    for (int step = int(m_pieThickness); step > 0; --step)
        slices(pie.ellipse.translated(0, step), true);
    slices(pie.ellipse, false);
}

void StatisticChartView::paintFoot(QPainter &painter)
{
    if (m_data.foot.isEmpty())
        return;
    const QRectF chart = m_chart->rect();
    painter.setPen(Qt::black);
    painter.setFont(PixelFont(m_chart->font(), 13));
    // The foot is centred in the band above the bottom of the chart rectangle, which the margin
    // keeps free of the plot.
    painter.drawText(QRectF(chart.left(), chart.bottom() - FootHeight - 2, chart.width(), FootHeight),
                     Qt::AlignCenter, m_data.foot);
}

QString StatisticChartView::toolTipAt(const QPointF &chartPoint)
{
    settle();
    // Indices outside the data give an empty tooltip.
    auto describe = [this](int point) {
        if (point < 0 || point >= m_data.points.size())
            return QString();
        const ChartPoint &p = m_data.points.at(point);
        return p.label + QStringLiteral(": ") + ChartNumber(p.value);
    };
    // Texts are tested first, in the order labels, marks, pie labels, legend, and the first hit
    // wins. In 3D only the texts answer.
    for (const QList<ChartText> *texts :
         {&m_texts.categoryLabels, &m_texts.valueMarks, &m_texts.pieLabels, &m_texts.legend})
        for (const ChartText &text : *texts)
            if (text.rect.contains(chartPoint))
                return describe(text.point);
    if (m_state.view3D)
        return QString();
    if (m_state.kind == ChartKind::Pie) {
        const QRectF e = m_pieLayout.ellipse;
        if (e.isEmpty())
            return QString();
        // The point is scaled so that the ellipse becomes a unit circle, with y flipped to match
        // the slice angles. Anything outside the circle is not on the pie.
        const double dx = (chartPoint.x() - e.center().x()) / (e.width() / 2);
        const double dy = (e.center().y() - chartPoint.y()) / (e.height() / 2);
        if (dx * dx + dy * dy > 1)
            return QString();
        const double angle = std::atan2(dy, dx) * 180 / M_PI;
        for (int i = 0; i < m_pieLayout.slices.size(); ++i) {
            const PieSlice &slice = m_pieLayout.slices.at(i);
            // Slices run clockwise (negative spans) from their start.
            const double into = std::fmod(slice.start - angle + 720, 360);
            if (slice.span != 0 && into <= -slice.span)
                return describe(i);
        }
        return QString();
    }
    // Anywhere in a category's slot of the plot.
    const QRectF plot = m_chart->plotArea();
    if (!plot.contains(chartPoint))
        return QString();
    // The x value rounded to the nearest index names the category whose slot holds the point: 2.4
    // gives point 2.
    const double value = m_chart->mapToValue(chartPoint, m_bars).x();
    const int point = int(std::lround(value));
    return std::abs(value - point) <= 0.5 ? describe(point) : QString();
}

bool StatisticChartView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // The event position is in viewport pixels, and it passes through the scene into the
        // chart's own coordinates, where the texts were placed.
        const QString text = toolTipAt(m_chart->mapFromScene(mapToScene(help->pos())));
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        // The event is consumed, with or without text, so the base class shows no tooltip of its
        // own.
        return true;
    }
    return QChartView::viewportEvent(event);
}

void StatisticChartView::renderTo(QPainter &painter, const QRectF &target)
{
    settle();
    // Draws the visible viewport into the target, letterboxed to keep its shape.
    render(&painter, target, viewport()->rect(), Qt::KeepAspectRatio);
}

QImage StatisticChartView::renderImage(double scale)
{
    settle();
    // 800×500 at scale 2 gives 1600×1000. The white fill is needed because an RGB32 image starts
    // uninitialised.
    QImage image(viewport()->size() * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderTo(painter, QRectF(image.rect()));
    // The painter ends before the image is returned, so the drawing is complete.
    painter.end();
    return image;
}

bool StatisticChartView::printTo(QPagedPaintDevice &device)
{
    QPainter painter;
    // Returns false when the device cannot be painted on. Callers turn this into an error.
    if (!painter.begin(&device))
        return false;
    const QRect page = painter.viewport();
    renderTo(painter, QRectF(page));
    painter.end();
    return true;
}

PreparedDocument StatisticChartView::toDocument()
{
    PreparedDocument document;
    document.title = QStringLiteral("Graf");
    PreparedPage page;
    // A landscape page, made by swapping the A4 width and height.
    page.size = QSizeF(A4Height, A4Width);  // landscape
    PreparedItem picture;
    picture.kind = BoxKind::Picture;
    picture.name = QStringLiteral("graf");
    // The view fitted into the page within margins of 36, keeping its shape,
    // at about 200 dots per inch.
    const QRectF room(36, 36, page.size.width() - 72, page.size.height() - 72);
    const QSizeF view = viewport()->size();
    // The view is scaled to fit both sides, centred across and placed at the top. A room of
    // 770×523 and a view of 800×500 give a fit of 0.9625 (the width decides) and an image scale of
    // about 2.0.
    const double fit = std::min(room.width() / view.width(), room.height() / view.height());
    const QSizeF size = view * fit;
    picture.rect = QRectF(room.left() + (room.width() - size.width()) / 2, room.top(), size.width(), size.height());
    picture.picture = renderImage(fit * 200.0 / 96.0);
    page.items << picture;
    document.pages << page;
    return document;
}

void StatisticChartView::saveAs(const QString &path, ExportFormat format)
{
    // Everything is rendered into memory first, so the file is touched only after the picture or
    // PDF has been made.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == ExportFormat::Png) {
        if (!renderImage(2).save(&buffer, "PNG"))
            throw TrelvoError(QStringLiteral("Obrázek grafu nelze vytvořit."));
    } else {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Trelvo"));
        writer.setTitle(titleText());
        writer.setResolution(300);
        // An A4 landscape page with 10 mm margins at 300 dpi. printTo then fills the page's
        // viewport with the chart.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                         QPageLayout::Millimeter));
        if (!printTo(writer))
            throw TrelvoError(QStringLiteral("Dokument PDF grafu nelze vytvořit."));
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was. The error names the path and the system's reason.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw TrelvoError(QStringLiteral("Soubor „%1“ nelze zapsat: %2.").arg(path, file.errorString()));
}
