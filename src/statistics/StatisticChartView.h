#pragma once

// The chart of the statistics page: five series (bar, pie, line, area, fast
// line) holding the same points, one of them visible, on Qt Charts. Qt Charts
// draws the axes and the lines; everything whose layout the reader depends on
// is painted by our own code in an item on top of the chart, from the same
// points and the same visible ranges: the bars, each in its own point colour,
// the category labels (turned upright and shortened when the slots are
// narrow, the whole text on the mouse), the value marks (never covering each
// other, always the whole number), both pies with their labels and the
// legend for labels that find no room, and the whole 3D view. The foot text
// is painted below the plot, so it prints with the rest.

#include "ChartViewState.h"
#include "Exporters.h"
#include "PreparedDocument.h"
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

// Where the texts of the current view stand, in the chart's coordinates.
struct ChartTexts
{
    QList<ChartText> categoryLabels;
    QList<ChartText> valueMarks;
    QList<ChartText> pieLabels;
    QList<ChartText> legend;
};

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

    // The texts of the current view as they are painted, and the pie's
    // geometry (the layout is brought up to date first).
    ChartTexts texts();
    PieLayout pieLayout();
    // What the mouse shows at a point of the chart: the whole label and the
    // value of the category, mark, slice or legend entry there; empty elsewhere.
    QString toolTipAt(const QPointF &chartPoint);

    // The current view drawn into `target` of `painter` (a page, an image).
    void renderTo(QPainter &painter, const QRectF &target);
    // The current view at the widget's size times `scale`.
    QImage renderImage(double scale = 1);
    // The current view on one page of `device`; false when the painter could
    // not start on it.
    bool printTo(QPagedPaintDevice &device);
    // The current view as a one-page document (A4 landscape) for the preview.
    PreparedDocument toDocument();
    // Writes the current view as a PNG picture or a PDF page (the file is
    // replaced in one step). Throws TrelvoError naming the file.
    void saveAs(const QString &path, ExportFormat format);

    // Painted by the overlay item.
    void paintOverlay(QPainter &painter);

signals:
    // The view changed by a zoom, a pan or a reset ("Základní nast." follows it).
    void viewChanged();

protected:
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyView();
    void hideLegendMarkers();
    // Lays the texts out for the current plot area; sets the room below the
    // plot that the category labels need.
    void layOut();
    void settle();
    // The categories whose slot centre lies in the visible horizontal range.
    QList<int> visiblePoints() const;
    void layOutFlat(const QRectF &plot);
    void layOut3D(const QRectF &plot);
    // How long an upright category label may be.
    double longestLabel() const;
    void paintBars2D(QPainter &painter);
    void paint3D(QPainter &painter);
    void paintPie(QPainter &painter);
    void paintTexts(QPainter &painter);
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

    ChartTexts m_texts;
    PieLayout m_pieLayout;
    double m_pieThickness = 0;
    // The 3D view's box in the plot and the room its labels take.
    QRectF m_area3D;
    int m_labelRoom = 0;
    bool m_layingOut = false;
};
