#pragma once

// What the user sees of a chart, apart from its points: the chart kind, the
// visible ranges of the two axes (automatic, or fixed after a zoom or a pan)
// and the 3D settings. No widgets: the chart widget draws whatever this holds,
// and the same ranges drive the bars, the lines, the pie and the 3D view.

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
    // and from 0 to a little above the largest value.
    static AxisRange AutomaticHorizontal(int count);
    static AxisRange AutomaticVertical(double maximumValue);

private:
    int m_count = 0;
    double m_maximum = 0;
    bool m_automatic = true;
    AxisRange m_horizontal = AutomaticHorizontal(0);
    AxisRange m_vertical = AutomaticVertical(0);
};
