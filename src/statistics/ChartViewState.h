#pragma once

// What the user sees of a chart, apart from its points: the chart kind, the
// visible ranges of the two axes (automatic, or fixed after a zoom or a pan)
// and the 3D settings. No widgets: the chart widget draws whatever this holds,
// and the same ranges drive the bars, the lines, the pie and the 3D view.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// In the order of the items of "Typ grafu".
enum class ChartKind { Bar, Pie, Line, Area, FastLine };
inline constexpr int ChartKindCount = 5;

enum class PanDirection { Left, Up, Down, Right };

struct AxisRange
{
    double min = 0;
    double max = 1;
    double span() const { return max - min; }
    bool operator==(const AxisRange &other) const = default;
};

class ChartViewState
{
public:
    ChartKind kind = ChartKind::Bar;
    bool view3D = false;
    int rotation = 360;  // 270..360 degrees
    int depth = 15;      // 1..100 per cent

    // The points changed: an automatic view follows them, a fixed one stays.
    void setPoints(int count, double maximumValue);

    AxisRange horizontal() const { return m_horizontal; }
    AxisRange vertical() const { return m_vertical; }
    bool automatic() const { return m_automatic; }
    // Whether "Základní nast." has anything to restore.
    bool resetEnabled() const { return !m_automatic; }

    // Moves the minimum of both axes up and the maximum down by (percent -
    // 100) % of the span: 120 zooms in, 80 out.
    void zoom(double percent);
    // Shifts the horizontal or the vertical range by 10 % of its span.
    void pan(PanDirection direction);
    // Back to the automatic ranges of the current points.
    void reset();

    // The automatic ranges: every category with half a slot on each side,
    // and from 0 to the first step of the value axis at least 5 % above the
    // largest value.
    static AxisRange AutomaticHorizontal(int count);
    static AxisRange AutomaticVertical(double maximumValue);
    // The step of the value axis for a range of `span`: 1, 2, 2.5 or 5 times
    // a power of ten giving about six steps; whole numbers for spans of 6 or
    // more, since the values counted are whole.
    static double ValueStep(double span);

private:
    int m_count = 0;
    double m_maximum = 0;
    bool m_automatic = true;
    AxisRange m_horizontal = AutomaticHorizontal(0);
    AxisRange m_vertical = AutomaticVertical(0);
};

// How the chart shows its numbers: Czech digit grouping, whole numbers.
QString ChartNumber(double value);

// A text placed on the chart: a category label, a value mark or a legend
// entry, with the box it takes in the chart's coordinates.
struct ChartText
{
    QString text;          // as shown: a long label is shortened with "…"
    QString whole;         // the whole text, shown on the mouse
    QRectF rect;           // the box it takes (for an upright text, tall and narrow)
    bool upright = false;  // turned to read from the bottom up
    double fontPixels = 11;
    int point = -1;  // the chart point it belongs to
};

// The font sizes (in pixels) the chart's texts use and shrink to.
inline constexpr double ChartFontPixels = 11;
inline constexpr double SmallestChartFontPixels = 8;

// Category labels under the plot: label i belongs to point `points[i]`, its
// slot centred at `centres[i]`, `slot` wide, hanging from `top`. Side by side
// when each fits its slot; otherwise upright, in a font shrunk until
// neighbours do not touch (down to 8 pixels), and at most `longest` long
// (shortened with "…", the whole text on the mouse). When even the smallest
// font is too dense, every n-th label shows, so that none covers another.
QList<ChartText> LayOutCategoryLabels(const QStringList &labels, const QList<int> &points, const QList<double> &centres,
                                      double slot, double top, double longest);

// Value marks: mark i shows `texts[i]` centred above `anchors[i]` (a bar's top,
// a line's point), inside `area`. Across when each fits its `slot` and no two
// touch, else upright with the same shrinking; a mark that would leave the top
// of `area` goes below its anchor; one that would still cover a neighbour is
// left out (its value is on the mouse). Marks never cover each other and
// always show their whole number.
QList<ChartText> LayOutValueMarks(const QStringList &texts, const QList<int> &points, const QList<QPointF> &anchors,
                                  double slot, const QRectF &area);

// A pie drawn in `area`: clockwise from twelve o'clock turned by `turn`
// degrees, an ellipse (`flatness` 1 for a flat pie, `thickness` pixels deep)
// of `sizeFactor` of the area (as zoomed) with its centre at `position`
// (fractions of the area). The
// labels ("label value") go beside their slices; those that would leave the
// area or touch another go to a legend at the right side of the area, in as
// many columns as it needs.
struct PieSlice
{
    double start = 0;  // degrees, counter-clockwise from three o'clock as QPainter counts
    double span = 0;   // degrees, negative: clockwise
};
struct PieLayout
{
    QRectF ellipse;           // the pie's top face
    QList<PieSlice> slices;   // one per point
    QList<ChartText> labels;  // beside their slices
    QList<ChartText> legend;  // in the legend; `point` names the slice
    QRectF legendArea;        // empty without a legend
};
PieLayout LayOutPie(const QStringList &labels, const QList<double> &values, const QRectF &area, double sizeFactor,
                    const QPointF &position, double flatness, double thickness, double turn);
