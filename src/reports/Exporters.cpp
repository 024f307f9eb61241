#include "Exporters.h"

#include "Error.h"
#include "PageRenderer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMap>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw TrelvoError(QStringLiteral("Soubor „%1“ nelze zapsat: %2.").arg(path, file.errorString()));
}

// Boxes grouped into lines in reading order: a box whose vertical middle lies
// within the first box of the current line belongs to that line (so a tick box
// stands with its label and a value with its caption), and each line reads
// left to right.
QList<QList<const PreparedItem *>> linesOf(QList<const PreparedItem *> items)
{
    std::stable_sort(items.begin(), items.end(), [](const PreparedItem *a, const PreparedItem *b) {
        return a->rect.center().y() < b->rect.center().y();
    });
    QList<QList<const PreparedItem *>> rows;
    QRectF lineBox;
    for (const PreparedItem *item : items) {
        const double middle = item->rect.center().y();
        if (rows.isEmpty() || middle > lineBox.bottom() + 0.5) {
            rows.append(QList<const PreparedItem *>());
            lineBox = item->rect;
        }
        rows.last() << item;
    }
    for (auto &row : rows)
        std::stable_sort(row.begin(), row.end(), [](const PreparedItem *a, const PreparedItem *b) {
            return a->rect.left() < b->rect.left();
        });
    return rows;
}

// The text boxes (and, when asked, the tick boxes) of a page in lines.
QList<QList<const PreparedItem *>> rowsOf(const PreparedPage &page, bool withMarks)
{
    QList<const PreparedItem *> items;
    for (const PreparedItem &item : page.items)
        if ((item.kind == BoxKind::Text && !item.text.isEmpty()) || (withMarks && item.kind == BoxKind::Mark))
            items << &item;
    return linesOf(items);
}

// Tells `progress` that `done` of `all` pages are drawn; stops when it says so.
void pageDrawn(const PreparationProgress &progress, int done, int all)
{
    if (progress && !progress(done, all))
        throw PreparationStopped();
}

QString markText(const PreparedItem &item)
{
    return item.checked ? QStringLiteral("☒") : QStringLiteral("☐");
}

QString itemText(const PreparedItem &item)
{
    return item.kind == BoxKind::Mark ? markText(item) : DisplayText(item.text);
}

// ---- rich text ----

QByteArray rtfText(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\r') {
            continue;
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

int twips(double units)
{
    return int(std::lround(units * 15.0));  // 1/96 inch = 15 twips
}

QByteArray rtfFont(const FontStyle &font)
{
    QByteArray out = "\\f0\\fs" + QByteArray::number(int(std::lround(font.size * 2)));
    out += font.bold ? "\\b" : "\\b0";
    out += font.italic ? "\\i" : "\\i0";
    return out + ' ';
}

QByteArray rtfHeader()
{
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1"
           "{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
           "\\paperw11906\\paperh16838\\margl0\\margr0\\margt0\\margb0\n";
}

QByteArray rtfAdvanced(const PreparedDocument &document, const PreparationProgress &progress)
{
    QByteArray out = rtfHeader();
    for (int p = 0; p < document.pageCount(); ++p) {
        if (p > 0) {
            pageDrawn(progress, p, document.pageCount());
            out += "\\page\n";
        }
        for (const PreparedItem &item : document.pages.at(p).items) {
            const bool line = item.kind == BoxKind::Line;
            if (item.kind == BoxKind::Picture)
                continue;
            QByteArray frame = "{\\pard\\pvpg\\phpg\\posx" + QByteArray::number(twips(item.rect.left())) + "\\posy"
                               + QByteArray::number(twips(item.rect.top())) + "\\absw"
                               + QByteArray::number(twips(qMax(1.0, item.rect.width()))) + "\\absh-"
                               + QByteArray::number(twips(qMax(1.0, line ? 1.0 : item.rect.height())));
            unsigned borders = item.borders;
            if (line || item.kind == BoxKind::Shape)
                borders = line ? BorderTop : (BorderLeft | BorderTop | BorderRight | BorderBottom);
            if (borders & BorderTop) frame += "\\brdrt\\brdrs\\brdrw10";
            if (borders & BorderLeft) frame += "\\brdrl\\brdrs\\brdrw10";
            if (borders & BorderBottom) frame += "\\brdrb\\brdrs\\brdrw10";
            if (borders & BorderRight) frame += "\\brdrr\\brdrs\\brdrw10";
            frame += item.hAlign == HAlign::Center ? "\\qc" : (item.hAlign == HAlign::Right ? "\\qr" : "\\ql");
            frame += rtfFont(item.font);
            if (item.kind == BoxKind::Text)
                frame += rtfText(item.text);
            else if (item.kind == BoxKind::Mark)
                frame += rtfText(markText(item));
            out += frame + "\\par}\n";
        }
    }
    return out + "}\n";
}

QByteArray rtfSimple(const PreparedDocument &document, const PreparationProgress &progress)
{
    // Rows of text; a box's left edge becomes a tab stop stretched by 1.3, the
    // vertical gaps stay as they are.
    constexpr double HorizontalScale = 1.3;
    constexpr double VerticalScale = 1.0;
    QByteArray out = rtfHeader();
    out += "\\margl567\\margr567\\margt567\\margb567\n";
    for (int p = 0; p < document.pageCount(); ++p) {
        if (p > 0) {
            pageDrawn(progress, p, document.pageCount());
            out += "\\page\n";
        }
        double previousBottom = 0;
        for (const auto &row : rowsOf(document.pages.at(p), true)) {
            const double top = row.first()->rect.top();
            const int spaceBefore = twips(qMax(0.0, (top - previousBottom) * VerticalScale));
            QByteArray paragraph = "{\\pard\\sb" + QByteArray::number(qMin(spaceBefore, 1440));
            QByteArray body;
            for (int i = 0; i < row.size(); ++i) {
                const int stop = twips(row.at(i)->rect.left() * HorizontalScale);
                if (i > 0) {
                    paragraph += "\\tx" + QByteArray::number(stop);
                    body += "\\tab ";
                } else {
                    paragraph += "\\li" + QByteArray::number(stop);
                }
                body += rtfFont(row.at(i)->font) + rtfText(itemText(*row.at(i)));
            }
            out += paragraph + ' ' + body + "\\par}\n";
            double bottom = 0;
            for (const PreparedItem *item : row)
                bottom = qMax(bottom, item->rect.top() + 14);
            previousBottom = bottom;
        }
    }
    return out + "}\n";
}

// ---- HTML ----

QString html(const QString &text)
{
    return DisplayText(text).toHtmlEscaped();
}

// The browser's title: the document's own, else the heading of its first page
// (the first text in the largest letters), so that tabs and bookmarks say
// what it is.
QString htmlTitle(const PreparedDocument &document)
{
    if (!document.title.isEmpty())
        return document.title;
    const PreparedItem *heading = nullptr;
    if (!document.pages.isEmpty())
        for (const auto &row : rowsOf(document.pages.first(), false))
            for (const PreparedItem *item : row)
                if (!DisplayText(item->text).trimmed().isEmpty() && (!heading || item->font.size > heading->font.size))
                    heading = item;
    return heading ? DisplayText(heading->text).simplified() : QStringLiteral("Sestava");
}

QByteArray htmlHead(const PreparedDocument &document, const QString &style)
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                          "<style>\n%2</style>\n</head>\n<body>\n")
        .arg(html(htmlTitle(document)), style)
        .toUtf8();
}

} // namespace

QList<ExportFilter> ExportFilters()
{
    return {
        {ExportFormat::Native, QStringLiteral("Dokument sestavy"), QStringLiteral("trp")},
        {ExportFormat::Pdf, QStringLiteral("Dokument PDF"), QStringLiteral("pdf")},
        {ExportFormat::RtfAdvanced, QStringLiteral("RTF, rozšířené rozvržení"), QStringLiteral("rtf")},
        {ExportFormat::RtfSimple, QStringLiteral("RTF"), QStringLiteral("rtf")},
        {ExportFormat::Bmp, QStringLiteral("Obrázek BMP"), QStringLiteral("bmp")},
        {ExportFormat::Jpeg, QStringLiteral("Obrázek JPEG"), QStringLiteral("jpg"), {QStringLiteral("jpeg")}},
        {ExportFormat::Tiff, QStringLiteral("Obrázek TIFF"), QStringLiteral("tif"), {QStringLiteral("tiff")}},
        {ExportFormat::Png, QStringLiteral("Obrázek PNG"), QStringLiteral("png")},
        {ExportFormat::Xlsx, QStringLiteral("Sešit Excel"), QStringLiteral("xlsx")},
        {ExportFormat::HtmlTable, QStringLiteral("HTML tabulka"), QStringLiteral("htm"), {QStringLiteral("html")}},
        {ExportFormat::HtmlAdvanced,
         QStringLiteral("HTML, rozšířené rozvržení"),
         QStringLiteral("html"),
         {QStringLiteral("htm")}},
    };
}

QStringList ExportFilterNames(const QList<ExportFilter> &filters)
{
    QStringList names;
    for (const ExportFilter &filter : filters)
        names << QStringLiteral("%1 (*.%2)").arg(filter.description, filter.extension);
    return names;
}

ExportFormat ExportFormatOfFilter(const QString &filterName, const QList<ExportFilter> &filters)
{
    const int index = int(ExportFilterNames(filters).indexOf(filterName));
    return filters.value(qMax(0, index)).format;
}

ExportTarget ResolveExportTarget(const QString &path, ExportFormat chosen, const QList<ExportFilter> &filters)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    auto writes = [&suffix](const ExportFilter &filter) {
        return !suffix.isEmpty() && (filter.extension == suffix || filter.otherExtensions.contains(suffix));
    };
    const ExportFilter *chosenFilter = nullptr;
    for (const ExportFilter &filter : filters)
        if (filter.format == chosen)
            chosenFilter = &filter;
    if (chosenFilter && writes(*chosenFilter))
        return {path, chosen};
    for (const ExportFilter &filter : filters)
        if (writes(filter))
            return {path, filter.format};
    if (!chosenFilter)
        chosenFilter = &filters.first();
    return {path + QLatin1Char('.') + chosenFilter->extension, chosenFilter->format};
}

QByteArray DocumentToPdf(const PreparedDocument &document, const PreparationProgress &progress)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Trelvo"));
        writer.setTitle(document.title);
        writer.setResolution(1200);
        // Each sheet upright or on its side, as the page was laid out.
        auto layoutOf = [&document](int p) {
            const QSizeF size = document.pages.at(p).size;
            return QPageLayout(QPageSize(QPageSize::A4),
                               size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
                               QMarginsF(0, 0, 0, 0));
        };
        writer.setPageLayout(document.isEmpty()
                                 ? QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0))
                                 : layoutOf(0));
        QPainter painter;
        if (!painter.begin(&writer))
            throw TrelvoError(QStringLiteral("Dokument PDF nelze vytvořit."));
        for (int p = 0; p < document.pageCount(); ++p) {
            if (p > 0) {
                writer.setPageLayout(layoutOf(p));
                writer.newPage();
            }
            painter.save();
            ScaleToLayoutUnits(painter);
            PaintPage(painter, document.pages.at(p));
            painter.restore();
            pageDrawn(progress, p + 1, document.pageCount());
        }
        painter.end();
    }
    return bytes;
}

QByteArray DocumentToRtf(const PreparedDocument &document, bool simple, const PreparationProgress &progress)
{
    return simple ? rtfSimple(document, progress) : rtfAdvanced(document, progress);
}

QByteArray DocumentToHtmlTable(const PreparedDocument &document, const PreparationProgress &progress)
{
    QByteArray out = htmlHead(document,
                              QStringLiteral("table { border-collapse: collapse; margin-bottom: 2em; "
                                             "font-family: Arial, 'Liberation Sans', sans-serif; }\n"
                                             "td { border: 1px solid #999; padding: 2px 4px; vertical-align: top; "
                                             "white-space: pre-wrap; }\n"));
    for (int p = 0; p < document.pageCount(); ++p) {
        if (p > 0)
            pageDrawn(progress, p, document.pageCount());
        out += QStringLiteral("<table class=\"page\" id=\"page%1\">\n").arg(p + 1).toUtf8();
        for (const auto &row : rowsOf(document.pages.at(p), true)) {
            out += "<tr>";
            for (const PreparedItem *item : row) {
                QString cell = html(itemText(*item));
                if (item->font.bold)
                    cell = "<b>" + cell + "</b>";
                out += ("<td>" + cell + "</td>").toUtf8();
            }
            out += "</tr>\n";
        }
        out += "</table>\n";
    }
    return out + "</body>\n</html>\n";
}

QByteArray DocumentToHtmlAdvanced(const PreparedDocument &document, const PreparationProgress &progress)
{
    QByteArray out = htmlHead(
        document,
        QStringLiteral(".page { position: relative; width: %1px; height: %2px; margin: 0 auto 16px auto; "
                       "background: white; box-shadow: 0 0 4px #888; overflow: hidden; }\n"
                       ".page div { position: absolute; box-sizing: border-box; white-space: pre-wrap; "
                       "overflow-wrap: anywhere; font-family: Arial, 'Liberation Sans', sans-serif; "
                       "padding: %3px %4px; line-height: 1.15; }\n"
                       ".page svg { display: block; width: 100%; height: 100%; }\n"
                       "body { background: #ddd; }\n")
            .arg(int(std::lround(A4Width)))
            .arg(int(std::lround(A4Height)))
            .arg(TextPadY)
            .arg(TextPadX));
    for (int p = 0; p < document.pageCount(); ++p) {
        if (p > 0)
            pageDrawn(progress, p, document.pageCount());
        const PreparedPage &page = document.pages.at(p);
        out += QStringLiteral("<div class=\"page\" id=\"page%1\">\n").arg(p + 1).toUtf8();
        // Frames, lines and pictures first, then the texts and tick boxes in
        // reading order: a browser reads, selects and copies the page in the
        // order of the document, and the positions put every box in its place.
        QList<const PreparedItem *> ordered;
        for (const PreparedItem &item : page.items)
            if (item.kind != BoxKind::Mark && (item.kind != BoxKind::Text || item.text.isEmpty()))
                ordered << &item;
        for (const auto &row : rowsOf(page, true))
            ordered << row;
        for (const PreparedItem *itemPointer : std::as_const(ordered)) {
            const PreparedItem &item = *itemPointer;
            const QRectF r = item.rect;
            QString style = QStringLiteral("left:%1px;top:%2px;width:%3px;height:%4px;")
                                .arg(r.left(), 0, 'f', 1)
                                .arg(r.top(), 0, 'f', 1)
                                .arg(qMax(1.0, r.width()), 0, 'f', 1)
                                .arg(item.kind == BoxKind::Line ? 0.0 : r.height(), 0, 'f', 1);
            unsigned borders = item.borders;
            if (item.kind == BoxKind::Line)
                borders = BorderTop;
            if (item.kind == BoxKind::Shape)
                borders = BorderLeft | BorderTop | BorderRight | BorderBottom;
            if (item.kind == BoxKind::Mark)
                borders = 0;
            if (borders & BorderLeft) style += "border-left:1px solid black;";
            if (borders & BorderTop) style += "border-top:1px solid black;";
            if (borders & BorderRight) style += "border-right:1px solid black;";
            if (borders & BorderBottom) style += "border-bottom:1px solid black;";
            QString content;
            if (item.kind == BoxKind::Text) {
                style += QStringLiteral("font-size:%1pt;").arg(item.font.size);
                if (item.font.bold) style += "font-weight:bold;";
                if (item.font.italic) style += "font-style:italic;";
                if (item.hAlign != HAlign::Left)
                    style += item.hAlign == HAlign::Center ? "text-align:center;" : "text-align:right;";
                if (item.vAlign != VAlign::Top)
                    style += QStringLiteral("display:flex;flex-direction:column;justify-content:%1;")
                                 .arg(item.vAlign == VAlign::Middle ? "center" : "flex-end");
                content = html(item.text);
                if (item.vAlign != VAlign::Top)
                    content = "<span>" + content + "</span>";
            } else if (item.kind == BoxKind::Mark) {
                // Drawn like the printed page (a square, crossed when ticked),
                // so no symbol font is needed and no stray glyph enters the text.
                style += "padding:0;";
                const double side = qMin(r.width(), r.height()) * 0.8;
                const double x = (r.width() - side) / 2;
                const double y = (r.height() - side) / 2;
                const double inset = side * 0.2;
                content = QStringLiteral("<svg viewBox=\"0 0 %1 %2\" role=\"img\" aria-label=\"%3\">"
                                         "<rect x=\"%4\" y=\"%5\" width=\"%6\" height=\"%6\" fill=\"none\" "
                                         "stroke=\"black\" stroke-width=\"1\"/>")
                              .arg(r.width(), 0, 'f', 1)
                              .arg(r.height(), 0, 'f', 1)
                              .arg(item.checked ? QStringLiteral("zaškrtnuto") : QStringLiteral("nezaškrtnuto"))
                              .arg(x, 0, 'f', 1)
                              .arg(y, 0, 'f', 1)
                              .arg(side, 0, 'f', 1);
                if (item.checked)
                    content += QStringLiteral("<path d=\"M%1 %2L%3 %4M%3 %2L%1 %4\" stroke=\"black\" stroke-width=\"1.5\"/>")
                                   .arg(x + inset, 0, 'f', 1)
                                   .arg(y + inset, 0, 'f', 1)
                                   .arg(x + side - inset, 0, 'f', 1)
                                   .arg(y + side - inset, 0, 'f', 1);
                content += QStringLiteral("</svg>");
            } else if (item.kind == BoxKind::Picture && !item.picture.isNull()) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                item.picture.save(&buffer, "PNG");
                content = QStringLiteral("<img alt=\"\" style=\"width:100%;height:100%\" src=\"data:image/png;base64,%1\">")
                              .arg(QString::fromLatin1(png.toBase64()));
            }
            out += QStringLiteral("<div style=\"%1\">%2</div>\n").arg(style, content).toUtf8();
        }
        out += "</div>\n";
    }
    return out + "</body>\n</html>\n";
}

QImage PageToImage(const PreparedPage &page, double dpi)
{
    const double scale = dpi / 96.0;
    QImage image(QSize(int(std::ceil(page.size.width() * scale)), int(std::ceil(page.size.height() * scale))),
                 QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    ScaleToLayoutUnits(painter);
    PaintPage(painter, page);
    painter.end();
    return image;
}

QByteArray DocumentToXlsx(const PreparedDocument &document, const PreparationProgress &progress)
{
    // One sheet: every printed line is one row, page after page with nothing
    // between them; the page headers print once at the top and the page
    // footers (page numbers) not at all. Columns are the distinct left edges
    // of the boxes over the whole document. A box that printed one number or
    // one date gives a typed cell, so the columns can be summed and sorted.
    constexpr double Snap = 4.0;
    auto snapped = [](double v) { return int(std::lround(v / Snap)); };
    QList<QList<QList<const PreparedItem *>>> pageLines;
    QMap<int, int> columnOf;
    for (int p = 0; p < document.pageCount(); ++p) {
        QList<const PreparedItem *> items;
        for (const PreparedItem &item : document.pages.at(p).items) {
            if (item.band == BandKind::PageFooter || (p > 0 && item.band == BandKind::PageHeader))
                continue;
            if ((item.kind == BoxKind::Text && !DisplayText(item.text).trimmed().isEmpty())
                || (item.kind == BoxKind::Mark && item.checked)) {
                items << &item;
                columnOf.insert(snapped(item.rect.left()), 0);
            }
        }
        pageLines << linesOf(items);
    }
    int index = 0;
    for (auto it = columnOf.begin(); it != columnOf.end(); ++it)
        it.value() = index++;

    QTemporaryDir folder;
    if (!folder.isValid())
        throw TrelvoError(QStringLiteral("Sešit nelze vytvořit: dočasnou složku nelze založit."));
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("sestava.xlsx")));
    lxw_workbook *workbook = workbook_new(path.constData());
    if (!workbook)
        throw TrelvoError(QStringLiteral("Sešit nelze vytvořit."));
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Sestava");
    lxw_format *dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "d.m.yyyy");
    lxw_error failure = LXW_NO_ERROR;
    lxw_row_t row = 0;
    bool stopped = false;
    for (int p = 0; p < pageLines.size(); ++p) {
        // A stopped workbook is still closed, and goes with its folder.
        if (p > 0 && progress && !progress(p, int(pageLines.size()))) {
            stopped = true;
            break;
        }
        for (const auto &line : std::as_const(pageLines.at(p))) {
            // The boxes of each cell of the line, left to right.
            QMap<int, QList<const PreparedItem *>> cells;
            for (const PreparedItem *item : line)
                cells[columnOf.value(snapped(item->rect.left()))] << item;
            for (auto it = cells.cbegin(); it != cells.cend() && failure == LXW_NO_ERROR; ++it) {
                const lxw_col_t column = lxw_col_t(it.key());
                const QList<const PreparedItem *> &boxes = it.value();
                QVariant value = boxes.size() == 1 ? boxes.first()->value : QVariant();
                // A spreadsheet counts days from 1900; an older date stays text.
                if (value.typeId() == QMetaType::QDate && value.toDate().year() < 1900)
                    value = QVariant();
                if (value.typeId() == QMetaType::QDate) {
                    const QDate date = value.toDate();
                    lxw_datetime when{date.year(), date.month(), date.day(), 0, 0, 0};
                    failure = worksheet_write_datetime(sheet, row, column, &when, dateFormat);
                } else if (value.isValid()) {
                    failure = worksheet_write_number(sheet, row, column, value.toDouble(), nullptr);
                } else {
                    QStringList texts;
                    for (const PreparedItem *box : boxes)
                        texts << (box->kind == BoxKind::Mark ? QStringLiteral("X") : DisplayText(box->text).trimmed());
                    failure = worksheet_write_string(sheet, row, column,
                                                     texts.join(QLatin1Char(' ')).toUtf8().constData(), nullptr);
                }
            }
            ++row;
        }
    }
    const lxw_error closed = workbook_close(workbook);
    if (stopped)
        throw PreparationStopped();
    if (failure != LXW_NO_ERROR || closed != LXW_NO_ERROR)
        throw TrelvoError(QStringLiteral("Sešit nelze vytvořit: %1.")
                              .arg(QString::fromUtf8(lxw_strerror(failure != LXW_NO_ERROR ? failure : closed))));
    QFile file(folder.filePath(QStringLiteral("sestava.xlsx")));
    if (!file.open(QIODevice::ReadOnly))
        throw TrelvoError(QStringLiteral("Sešit nelze vytvořit: %1.").arg(file.errorString()));
    return file.readAll();
}

QStringList ExportDocument(const PreparedDocument &document, ExportFormat format, const QString &path,
                           const PreparationProgress &progress)
{
    switch (format) {
    case ExportFormat::Native:
        document.save(path);
        return {path};
    case ExportFormat::Pdf: writeFile(path, DocumentToPdf(document, progress)); return {path};
    case ExportFormat::RtfAdvanced:
    case ExportFormat::RtfSimple:
        writeFile(path, DocumentToRtf(document, format == ExportFormat::RtfSimple, progress));
        return {path};
    case ExportFormat::Xlsx:
        writeFile(path, DocumentToXlsx(document, progress));
        return {path};
    case ExportFormat::HtmlTable:
        writeFile(path, DocumentToHtmlTable(document, progress));
        return {path};
    case ExportFormat::HtmlAdvanced:
        writeFile(path, DocumentToHtmlAdvanced(document, progress));
        return {path};
    case ExportFormat::Bmp:
    case ExportFormat::Jpeg:
    case ExportFormat::Tiff:
    case ExportFormat::Png: {
        const char *imageFormat = format == ExportFormat::Bmp    ? "BMP"
                                  : format == ExportFormat::Jpeg ? "JPEG"
                                  : format == ExportFormat::Png  ? "PNG"
                                                                 : "TIFF";
        if (!QImageWriter::supportedImageFormats().contains(QByteArray(imageFormat).toLower()))
            throw TrelvoError(QStringLiteral("Obrázky ve formátu %1 tento počítač neumí zapsat.")
                                  .arg(QLatin1String(imageFormat)));
        const QFileInfo info(path);
        // Every picture is made before the first file is written, so that a
        // stopped or failed export leaves no part of the set behind.
        QList<QPair<QString, QByteArray>> pictures;
        for (int p = 0; p < document.pageCount(); ++p) {
            const QString file = p == 0 ? path
                                        : info.dir().filePath(QStringLiteral("%1_%2.%3")
                                                                  .arg(info.completeBaseName())
                                                                  .arg(p + 1)
                                                                  .arg(info.suffix()));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!PageToImage(document.pages.at(p)).save(&buffer, imageFormat, format == ExportFormat::Jpeg ? 90 : -1))
                throw TrelvoError(QStringLiteral("Obrázek strany %1 nelze vytvořit.").arg(p + 1));
            pictures << qMakePair(file, bytes);
            pageDrawn(progress, p + 1, document.pageCount());
        }
        QStringList written;
        for (const auto &[file, bytes] : std::as_const(pictures)) {
            writeFile(file, bytes);
            written << file;
        }
        return written;
    }
    }
    return {};
}
