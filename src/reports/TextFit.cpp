#include "TextFit.h"

#include "PageRenderer.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <numeric>

namespace {

// Tolerance of the comparisons, in layout units.
constexpr double Eps = 0.01;
// Boxes whose edges lie closer than this share the edge.
constexpr double SameEdge = 0.5;

// Width of the widest line of a text that is not wrapped.
double widestLine(const QString &text, const FontStyle &font)
{
    const QFontMetricsF metrics(LayoutFont(font), LayoutDevice());
    double widest = 0;
    for (const QString &line : DisplayText(text).split('\n'))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

bool encloses(const QRectF &outer, const QRectF &inner)
{
    return inner.left() >= outer.left() - SameEdge && inner.right() <= outer.right() + SameEdge
           && inner.top() >= outer.top() - SameEdge && inner.bottom() <= outer.bottom() + SameEdge;
}

// Whether two boxes share some of their width, so that one growing downward
// could reach the other.
bool sameColumn(const QRectF &a, const QRectF &b)
{
    const QRectF x = a.normalized(), y = b.normalized();
    if (x.width() < SameEdge || y.width() < SameEdge)  // an upright line
        return qMax(x.left(), y.left()) <= qMin(x.right(), y.right()) + Eps;
    return qMin(x.right(), y.right()) - qMax(x.left(), y.left()) > SameEdge;
}

bool isFrame(BoxKind kind)
{
    return kind == BoxKind::Text || kind == BoxKind::Shape;
}

} // namespace

bool TextFitsBox(const QString &text, const FontStyle &font, const QSizeF &size, bool wordWrap)
{
    if (!wordWrap && widestLine(text, font) > size.width() - 2 * TextPadX + Eps)
        return false;
    return MeasureTextHeight(text, font, size.width(), wordWrap) <= size.height() + Eps;
}

FittedText FitText(const QString &text, const FontStyle &font, const QSizeF &size, bool wordWrap, bool grows)
{
    FittedText fitted;
    fitted.font = font;
    fitted.wordWrap = wordWrap;
    fitted.height = size.height();
    if (text.isEmpty() || TextFitsBox(text, font, size, wordWrap))
        return fitted;
    if (!grows) {
        // Half a point at a time, so the font stays as large as the box allows.
        for (double points = std::floor(font.size * 2 - 1) / 2; points >= MinFittedFontSize - Eps; points -= 0.5) {
            fitted.font.size = points;
            if (TextFitsBox(text, fitted.font, size, wordWrap))
                return fitted;
        }
        fitted.font.size = qMin(font.size, MinFittedFontSize);
        // A line too long for the box even at the smallest size wraps.
        if (!wordWrap && widestLine(text, fitted.font) > size.width() - 2 * TextPadX + Eps)
            fitted.wordWrap = true;
    }
    const double needed = MeasureTextHeight(text, fitted.font, size.width(), fitted.wordWrap);
    if (needed > fitted.height + Eps) {
        fitted.height = needed;
        fitted.grew = true;
    }
    return fitted;
}

double ArrangeBoxes(QList<ArrangedBox> &boxes, double bandHeight)
{
    const int n = int(boxes.size());
    QList<double> tops(n), bottoms(n), heights(n);
    for (int i = 0; i < n; ++i) {
        const QRectF r = boxes.at(i).rect;
        tops[i] = qMin(r.top(), r.bottom());  // a line may be drawn upward
        bottoms[i] = qMax(r.top(), r.bottom());
        heights[i] = boxes.at(i).kind == BoxKind::Line ? r.height() : boxes.at(i).height;
    }
    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return tops[a] < tops[b]; });

    // Which boxes a frame follows: those on its row (side by side, ending on
    // the same line) and those it encloses.
    QList<QList<int>> rowMates(n), enclosed(n);
    for (int j = 0; j < n; ++j) {
        if (!isFrame(boxes.at(j).kind))
            continue;
        for (int k = 0; k < n; ++k) {
            if (k == j || !isFrame(boxes.at(k).kind))
                continue;
            const bool overlapping = tops[k] < bottoms[j] - SameEdge && tops[j] < bottoms[k] - SameEdge;
            if (overlapping && qAbs(bottoms[k] - bottoms[j]) < SameEdge)
                rowMates[j] << k;
            else if (encloses(boxes.at(j).rect, boxes.at(k).rect) && bottoms[k] < bottoms[j] + SameEdge)
                enclosed[j] << k;
        }
    }

    // Growth only ever pushes down and stretches, so repeating the pass until
    // nothing moves settles every box.
    QList<double> newTops = tops, newBottoms(n);
    for (int i = 0; i < n; ++i)
        newBottoms[i] = boxes.at(i).kind == BoxKind::Line ? bottoms[i] : tops[i] + heights[i];
    for (int pass = 0; pass <= n + 1; ++pass) {
        bool changed = false;
        for (int j : order) {
            double shift = 0;
            for (int i = 0; i < n; ++i)
                if (i != j && bottoms[i] <= tops[j] + SameEdge && sameColumn(boxes.at(i).rect, boxes.at(j).rect))
                    shift = qMax(shift, newBottoms[i] - bottoms[i]);
            const double top = tops[j] + shift;
            double bottom = boxes.at(j).kind == BoxKind::Line ? bottoms[j] + shift : top + heights[j];
            for (int k : rowMates[j])
                bottom = qMax(bottom, newBottoms[k]);
            for (int k : enclosed[j])
                bottom = qMax(bottom, newBottoms[k] + (bottoms[j] - bottoms[k]));
            if (qAbs(top - newTops[j]) > Eps || qAbs(bottom - newBottoms[j]) > Eps)
                changed = true;
            newTops[j] = top;
            newBottoms[j] = bottom;
        }
        if (!changed)
            break;
    }

    double maxBefore = 0, maxAfter = 0;
    for (int i = 0; i < n; ++i) {
        maxBefore = qMax(maxBefore, bottoms[i]);
        maxAfter = qMax(maxAfter, newBottoms[i]);
    }
    const double height = bandHeight + qMax(0.0, maxAfter - maxBefore);
    const double growth = height - bandHeight;
    for (int i = 0; i < n; ++i) {
        ArrangedBox &box = boxes[i];
        if (box.stretch && growth > 0)
            newBottoms[i] = qMax(newBottoms[i], bottoms[i] + growth);
        const double shift = newTops[i] - tops[i];
        if (box.kind == BoxKind::Line) {
            box.rect.translate(0, shift);
            continue;
        }
        box.followed = newBottoms[i] > newTops[i] + heights[i] + Eps;
        box.rect = QRectF(box.rect.left(), newTops[i], box.rect.width(), newBottoms[i] - newTops[i]);
    }
    return height;
}
