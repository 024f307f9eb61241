#include "ChartViewState.h"

#include <cmath>

AxisRange ChartViewState::AutomaticHorizontal(int count)
{
    return {-0.5, std::max(count, 1) - 0.5};
}

AxisRange ChartViewState::AutomaticVertical(double maximumValue)
{
    if (maximumValue <= 0)
        return {0, 1};
    // A round top with room for the value marks above the highest point.
    const double raw = maximumValue * 1.1;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double step : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (step * magnitude >= raw)
            return {0, step * magnitude};
    return {0, 10 * magnitude};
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
