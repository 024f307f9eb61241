#include "BoxValues.h"

#include "Base64.h"
#include "Error.h"

#include <QPainter>
#include <QRegularExpression>

#include <cmath>

RowStyle ParseRowStyle(const QString &value)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    RowStyle style;
    for (const QString &word : value.split(separators, Qt::SkipEmptyParts)) {
        const QString w = word.toLower();
        if (w == QLatin1String("bold")) {
            style.bold = true;
        } else if (w == QLatin1String("italic")) {
            style.italic = true;
        } else if (w == QLatin1String("regular")) {
            style.bold = false;
            style.italic = false;
        } else if (w == QLatin1String("left")) {
            style.align = HAlign::Left;
        } else if (w == QLatin1String("center")) {
            style.align = HAlign::Center;
        } else if (w == QLatin1String("right")) {
            style.align = HAlign::Right;
        } else {
            throw TrelvoError(QStringLiteral("neznámý styl „%1“ (platí bold, italic, regular, left, center, right).")
                                  .arg(word));
        }
    }
    return style;
}

RowStyle EvaluateRowStyle(const QString &expression, const ExpressionContext &context)
{
    if (expression.trimmed().isEmpty())
        return {};
    return ParseRowStyle(FormatValue(EvaluateExpression(expression, context)));
}

void ApplyRowStyle(const RowStyle &style, FontStyle &font, HAlign &align)
{
    if (style.bold)
        font.bold = *style.bold;
    if (style.italic)
        font.italic = *style.italic;
    if (style.align)
        align = *style.align;
}

QImage PictureForBox(const QVariant &value, const QSizeF &box)
{
    if (box.width() <= 0 || box.height() <= 0)
        return {};
    QImage picture;
    if (value.typeId() == QMetaType::QImage)
        picture = value.value<QImage>();
    else if (value.typeId() == QMetaType::QByteArray)
        picture = Base64ToPicture(QString::fromLatin1(value.toByteArray()));
    else if (value.isValid() && !value.isNull())
        picture = Base64ToPicture(value.toString());
    if (picture.isNull())
        return {};

    // Four pixels per layout unit (384 dpi) is more than any printer shows.
    const QSize most(int(std::ceil(box.width() * 4)), int(std::ceil(box.height() * 4)));
    if (picture.width() > most.width() || picture.height() > most.height())
        picture = picture.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    const double boxRatio = box.width() / box.height();
    QSize canvas = picture.size();
    if (double(picture.width()) / picture.height() > boxRatio)
        canvas.setHeight(qMax(picture.height(), int(std::lround(picture.width() / boxRatio))));
    else
        canvas.setWidth(qMax(picture.width(), int(std::lround(picture.height() * boxRatio))));
    if (canvas == picture.size())
        return picture;
    QImage fitted(canvas, QImage::Format_ARGB32_Premultiplied);
    fitted.fill(Qt::transparent);
    QPainter painter(&fitted);
    painter.drawImage(QPoint((canvas.width() - picture.width()) / 2, (canvas.height() - picture.height()) / 2),
                      picture);
    painter.end();
    return fitted;
}
