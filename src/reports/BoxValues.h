#pragma once

// What a template box takes from the row being printed besides its text: a
// picture given as Base64 text, and the style switch that chooses font style
// and alignment per row (see the template model for the attributes).

#include "Expression.h"
#include "ReportTemplate.h"

#include <QImage>
#include <QSizeF>
#include <QVariant>

#include <optional>

// The settings a style value names; what it does not name stays unset.
struct RowStyle
{
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<HAlign> align;
};

// Reads a style value: words "bold", "italic", "regular", "left", "center",
// "right", separated by blanks or commas, in any case. Throws TrelvoError
// naming an unknown word.
RowStyle ParseRowStyle(const QString &value);
// Evaluates a style expression for the current row; an empty expression gives
// an empty style. Throws TrelvoError.
RowStyle EvaluateRowStyle(const QString &expression, const ExpressionContext &context);
// Puts what the style names into the box's font and alignment.
void ApplyRowStyle(const RowStyle &style, FontStyle &font, HAlign &align);

// The picture of a value (Base64 text, or a picture handed over by the
// program) made ready for a box of `box` layout units: scaled to fit and
// centred on a transparent canvas of the box's proportions, so that drawing it
// into the box keeps the picture's own proportions. A picture far larger than
// the box needs is scaled down. Empty when the value is empty or no picture.
QImage PictureForBox(const QVariant &value, const QSizeF &box);
