#pragma once

// The template model of the report engine: A4 portrait pages laid out in units
// of 1/96 inch, each holding bands (sections) with boxes. Templates are JSON
// files compiled in as Qt resources (":/reports/<name>.json"); loading one
// checks every element and names the file and the element that is wrong.
//
// Attributes that take their value from the row being printed:
//
//   "base64" (picture box)  an expression, without brackets, whose value is a
//       picture as Base64 text (JPEG, PNG or BMP file image), e.g.
//       "base64": "FOTOGRAFIE" for a column or a variable of that name. The
//       picture is scaled into the box keeping its proportions and centred;
//       an empty value, or one that is no picture, leaves the box empty. A
//       picture box has either "base64" or a fixed picture file in "text".
//
//   "style" (band or box)  an expression, without brackets, evaluated for each
//       row; its value is a list of words separated by blanks or commas:
//       "bold", "italic", "regular" (neither bold nor italic), "left",
//       "center", "right". A word overrides the box's own setting, anything
//       not named stays as the box has it; an empty value changes nothing. The
//       band's style applies to each of its boxes first, then the box's own.
//       Example, department rows upright with the number centred and employee
//       rows italic with the number on the right:
//         band   "style": "IF(WORKER, 'italic', '')"
//         box    "style": "IF(WORKER, 'right', 'center')"
//       An unknown word is an error of the template naming the box. Blank forms
//       evaluate neither attribute.

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QString>

// Page size of A4 in layout units (1/96 inch).
inline constexpr double A4Width = 210.0 / 25.4 * 96.0;
inline constexpr double A4Height = 297.0 / 25.4 * 96.0;

// Band kinds in the engine's printing order.
enum class BandKind {
    ReportTitle,
    PageHeader,
    MasterHeader,
    MasterData,
    DetailData,
    SubdetailData,
    Child,
    MasterFooter,
    PageFooter,
};

enum class BoxKind { Text, Line, Shape, Picture, Mark };

enum Border : unsigned { BorderLeft = 1, BorderTop = 2, BorderRight = 4, BorderBottom = 8 };

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct FontStyle
{
    QString family = QStringLiteral("Arial");
    double size = 10;  // points
    bool bold = false;
    bool italic = false;

    bool operator==(const FontStyle &other) const = default;
};

struct TemplateBox
{
    BoxKind kind = BoxKind::Text;
    QString name;          // optional; lets the program and tests find the box
    QRectF rect;           // within the band
    unsigned borders = 0;  // Border bits
    FontStyle font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool grows = false;    // grows downward with its text
    bool stretch = false;  // its bottom follows the band's bottom when the band grows
    // Text with value expressions in square brackets; for a mark, the condition
    // under which it is ticked.
    QString text;
    // What a blank form shows instead (a text with no values); empty = the
    // text with every expression left out.
    QString blankText;
    bool hasBlankText = false;
    double blankHeight = 0;  // a taller box for handwriting on the blank form
    QString base64;  // picture boxes: expression giving the picture as Base64 text
    QString style;   // expression choosing font style and alignment per row
};

struct TemplateBand
{
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 0;
    // The data source: a name the program registers, or a number (fixed count).
    // Empty on a data band: the template's default source.
    QString dataSource;
    QString style;  // expression choosing font style and alignment per row
    // A page header that leaves out the document's first sheet (where the
    // report title stands in its place): "firstPage": false.
    bool onFirstPage = true;
    QList<TemplateBox> boxes;
};

struct TemplatePage
{
    QMarginsF margins{36, 36, 36, 36};
    QList<TemplateBand> bands;  // sorted into the engine's band order on load
};

struct ReportTemplate
{
    QString name;
    QString title;  // shown in the preview's caption when set
    QString defaultSource;
    QList<TemplatePage> pages;
};

// Parses a template. `fileName` names the file in error messages. Throws
// TrelvoError naming the file and the element that is wrong.
ReportTemplate ParseTemplate(const QByteArray &json, const QString &fileName);
// Loads ":/reports/<name>.json" (or any path given with a ':' or '/').
ReportTemplate LoadTemplate(const QString &nameOrPath);

int BandOrder(BandKind kind);
