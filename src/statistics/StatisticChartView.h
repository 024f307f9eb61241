#pragma once

// The chart of the statistics page: five series (bar, pie, line, area, fast
// line) holding the same points, one of them visible, on Qt Charts. What Qt
// Charts cannot draw is painted by our own code in an item on top of the
// chart, from the same points and the same visible ranges: the bars, each in
// its own point colour with its value above it, and the whole 3D view (bars,
// ribbons and the pie with depth and rotation). The foot text is painted
// below the plot, so it prints with the rest.

#include "ChartViewState.h"
#include "Statistic.h"

#include <QChartView>
#include <QImage>

class QAbstractSeries;
class QAreaSeries;
class QBarSeries;
class QBarSet;
class QCategoryAxis;
class QLineSeries;
class QPieSeries;
class QPagedPaintDevice;
class QValueAxis;
class ChartOverlay;

class StatisticChartView : public QChartView
{
    Q_OBJECT

public:
    explicit StatisticChartView(QWidget *parent = nullptr);

    // Every series gets the points in their order, the chart the title and
    // the foot text; the kind, the zoom, the position and the 3D settings stay.
    void showChart(const StatisticChart &chart);
    // No points, no title, no foot text.
    void clearChart();
    const StatisticChart &data() const { return m_data; }
    const ChartViewState &viewState() const { return m_state; }

    void setKind(ChartKind kind);
    void set3D(bool on);
    void setRotation(int degrees);  // 270..360
    void setDepth(int percent);     // 1..100
    void zoom(double percent);
    void pan(PanDirection direction);
    void resetView();

    QAbstractSeries *series(ChartKind kind) const;
    QString titleText() const;
    QString footText() const { return m_data.foot; }

    // The current view drawn into `target` of `painter` (a page, an image).
    void renderTo(QPainter &painter, const QRectF &target);
    // The current view at the widget's size.
    QImage renderImage();
    // The current view on one page of `device`; false when the painter could
    // not start on it.
    bool printTo(QPagedPaintDevice &device);

    // Painted by the overlay item.
    void paintOverlay(QPainter &painter);

signals:
    // The view changed by a zoom, a pan or a reset ("Základní nast." follows it).
    void viewChanged();

private:
    void applyView();
    void hideLegendMarkers();
    void paintBars2D(QPainter &painter);
    void paint3D(QPainter &painter);
    void paintPie3D(QPainter &painter, const QRectF &area);
    void paintFoot(QPainter &painter);

    StatisticChart m_data;
    ChartViewState m_state;
    QChart *m_chart;
    QBarSeries *m_bars;
    QBarSet *m_barSet;
    QPieSeries *m_pie;
    QLineSeries *m_line;
    QLineSeries *m_areaLine;
    QAreaSeries *m_area;
    QLineSeries *m_fastLine;
    QCategoryAxis *m_axisX;
    QValueAxis *m_axisY;
    ChartOverlay *m_overlay;
};
