#pragma once

// How the texts of a band keep to their boxes, and how a band makes room when
// a box has to grow.
//
// Fitting: a fixed box keeps its size while its text fits; a text that does not
// fit first gets a smaller font, in half points down to MinFittedFontSize, and
// when even that is too big the box grows downward at that size (a box that
// does not wrap starts wrapping then, so no line runs out of its box). A
// growing box (free texts) keeps its font and only grows. Nothing is ever cut.
//
// Arranging: boxes are placed from top to bottom; everything that lies below a
// grown box, in the width it covers, moves down by as much as the box grew
// (boxes side by side push by the larger growth, stacked ones add up); a
// column beside it stays where it is. Frames keep closed: text boxes and
// shapes that end on the same line as a grown box, side by side with it, grow
// with it, and a text box or shape that encloses a grown box stays around it.

#include "ReportTemplate.h"

#include <QList>
#include <QRectF>
#include <QString>

// The smallest font a fixed box shrinks its text to, in points.
inline constexpr double MinFittedFontSize = 7.0;

struct FittedText
{
    FontStyle font;        // the template's font, or a smaller one
    bool wordWrap = true;  // false only when the template said so and the text fits unwrapped
    double height = 0;     // the box's height: the template's or taller
    bool grew = false;     // the text made the box taller than the template's
};

// Whether `text` fits a box of `size` (padding included) in `font`.
bool TextFitsBox(const QString &text, const FontStyle &font, const QSizeF &size, bool wordWrap);

// Fits `text` into a box of `size`: see the rule above. An empty text keeps
// the box as it is.
FittedText FitText(const QString &text, const FontStyle &font, const QSizeF &size, bool wordWrap, bool grows);

// One box of a band to be arranged.
struct ArrangedBox
{
    BoxKind kind = BoxKind::Text;
    QRectF rect;          // in: as in the template; out: where it goes
    double height = 0;    // in: the height the box needs (ignored for lines)
    bool stretch = false; // its bottom follows the band's bottom when the band grows
    bool followed = false;  // out: made taller to follow other boxes, not for its own text
};

// Places the boxes of a band whose template height is `bandHeight` and answers
// the band's new height (the space below the lowest box is kept).
double ArrangeBoxes(QList<ArrangedBox> &boxes, double bandHeight);
