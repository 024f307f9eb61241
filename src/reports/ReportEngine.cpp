/*
 * Lays out a ReportTemplate into a PreparedDocument, sheet by sheet. QuerySource and
 * CountedProgramSource supply rows, and ReportEngine keeps named pointers to sources it does not
 * own. prepare() runs a Preparation that walks each template page's bands: a data band prints once
 * per row, followed by its detail or subdetail bands. layout() evaluates and fits the boxes, and
 * flow() places the result at the current y, splitting it or starting a new sheet when it does not
 * fit. newPage and finishPage add the title, headers and footers and report progress. A refusal
 * throws Cancelled, which prepare() catches. When any box uses the page total, the whole run is
 * repeated with the first pass's count.
 */
#include "ReportEngine.h"

#include "BoxValues.h"
#include "Error.h"
#include "Expression.h"
#include "PageRenderer.h"
#include "SqlLiteral.h"
#include "TextFit.h"

#include <algorithm>
#include <memory>

QuerySource::QuerySource(ResultSet rows, QSet<QString> memoColumns)
    : m_rows(std::move(rows)), m_memos(std::move(memoColumns))
{
    // Keys are upper-cased so lookups ignore case; with duplicate column names the last one wins.
    for (int i = 0; i < m_rows.columns.size(); ++i)
        m_columns.insert(m_rows.columns.at(i).toUpper(), i);
}

// A nullopt answer means an unknown column, so the lookup can try other sources. An invalid
// QVariant means the column is known but there is no current row. Strings are unescaped unless
// their column is a memo.
std::optional<QVariant> QuerySource::value(const QString &column) const
{
    const QString key = column.toUpper();
    const auto found = m_columns.constFind(key);
    if (found == m_columns.constEnd())
        return std::nullopt;
    if (eof())
        return QVariant();
    const QVariant value = m_rows.rows.at(m_position).value(*found);
    if (value.typeId() == QMetaType::QString && !m_memos.contains(key))
        return QVariant(UnescapeSqlText(value.toString()));
    return value;
}

CountedProgramSource::CountedProgramSource(std::function<int()> count)
{
    onFirst = [this] { position = 0; };
    onNext = [this] { ++position; };
    onPrior = [this] { --position; };
    // count() is called on every eof check, so a changing count is followed. Any position outside
    // 0..count()-1 is the end.
    onEof = [this, count = std::move(count)] { return position < 0 || position >= count(); };
}

ReportEngine::ReportEngine(ReportTemplate report) : m_template(std::move(report)) {}

void ReportEngine::setSource(const QString &name, DataSource *source)
{
    // A second source under the same name replaces the first; the engine does not own it.
    m_sources.insert(name, source);
}

namespace {

// Thrown from finishPage so it can unwind through the nested printRows and flow calls up to
// prepare().
struct Cancelled
{
};

struct LaidItem
{
    PreparedItem item;
    bool grows = false;
    bool stretch = false;
};

struct LaidBand
{
    QList<LaidItem> items;
    double height = 0;
};

// A string is false when it is empty or "0". Any other type goes through toLongLong, so an invalid
// QVariant counts as false.
bool truthOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString)
        return !v.toString().isEmpty() && v.toString() != "0";
    return v.toLongLong() != 0;
}

class Preparation
{
public:
    // totalPages is 0 on the first pass.
    Preparation(const ReportEngine &engine, const ReportTemplate &report, const QHash<QString, DataSource *> &sources,
                int totalPages)
        : m_engine(engine), m_template(report), m_sources(sources), m_totalPages(totalPages)
    {
    }

    PreparedDocument run()
    {
        m_document.title = m_template.title;
        for (int p = 0; p < m_template.pages.size(); ++p) {
            m_page = &m_template.pages.at(p);
            m_pageIndex = p;
            newPage();
            // Detail bands print after every row of the last master data band,
            // subdetail bands after every row of the last detail band; without
            // such a parent they print on their own.
            const TemplateBand *lastMaster = nullptr;
            const TemplateBand *lastDetail = nullptr;
            for (const TemplateBand &band : m_page->bands) {
                if (band.kind == BandKind::MasterData)
                    lastMaster = &band;
                else if (band.kind == BandKind::DetailData)
                    lastDetail = &band;
            }
            // Title, header and footer bands are skipped here because newPage and finishPage place
            // them.
            for (const TemplateBand &band : m_page->bands) {
                switch (band.kind) {
                case BandKind::ReportTitle:
                case BandKind::PageHeader:
                case BandKind::PageFooter:
                    break;
                case BandKind::MasterData:
                    // Only the last master band gets detail children; PageFooter serves as the "no
                    // children" marker. Detail bands print alone only when there is no master
                    // band, and subdetail bands only when there is no detail band.
                    printRows(band, &band == lastMaster ? BandKind::DetailData : BandKind::PageFooter);
                    break;
                case BandKind::DetailData:
                    if (!lastMaster)
                        printRows(band, &band == lastDetail ? BandKind::SubdetailData : BandKind::PageFooter);
                    break;
                case BandKind::SubdetailData:
                    if (!lastDetail)
                        printRows(band, BandKind::PageFooter);
                    break;
                case BandKind::MasterHeader:
                case BandKind::Child:
                case BandKind::MasterFooter:
                    // These bands print once, in template order, using the default source.
                    flow(layout(band, defaultSource()));
                    break;
                }
            }
            finishPage();
        }
        return m_document;
    }

private:
    // Prints a data band once per row of its source, each row followed by the
    // bands of kind `children` (detail under master, subdetail under detail).
    void printRows(const TemplateBand &band, BandKind children)
    {
        DataSource *source = sourceOf(band);
        const bool hasChildren = children == BandKind::DetailData || children == BandKind::SubdetailData;
        const TemplateBand *firstChild = nullptr;
        const TemplateBand *lastChild = nullptr;
        if (hasChildren)
            for (const TemplateBand &child : m_page->bands)
                if (child.kind == children) {
                    if (!firstChild)
                        firstChild = &child;
                    lastChild = &child;
                }
        // Each parent row calls first() on the child source again, so the children restart from
        // their first row under every parent row.
        for (source->first(); !source->eof(); source->next()) {
            LaidBand row = layout(band, source);
            if (firstChild && keepWithFirstRow(row, *firstChild))
                row = layout(band, source);  // on its new sheet (its page number)
            flow(row);
            if (!hasChildren)
                continue;
            for (const TemplateBand &child : m_page->bands) {
                if (child.kind != children)
                    continue;
                // Among the detail bands, only the last one gets subdetails.
                const bool hasSubdetails = children == BandKind::DetailData && &child == lastChild;
                printRows(child, hasSubdetails ? BandKind::SubdetailData : BandKind::PageFooter);
            }
        }
    }

    // Starts a new sheet when `row` would print at the foot of this one
    // without the first row of `child` under it (a heading alone); answers
    // whether it did.
    bool keepWithFirstRow(const LaidBand &row, const TemplateBand &child)
    {
        // At the top of a sheet a break would gain nothing.
        if (m_y <= m_contentTop + 0.01)
            return false;
        DataSource *childSource = sourceOf(child);
        // This moves the child source's cursor, which is harmless because printRows calls first()
        // on it again.
        childSource->first();
        if (childSource->eof())
            return false;
        const double needed = row.height + layout(child, childSource).height;
        // No break if both rows fit here, or if they would not fit even on an empty sheet. For
        // example, with bottom 280, y 250 and content top 20, needed 50 exceeds the room of 30 but
        // not 260, so a new sheet starts.
        if (needed <= m_bottom - m_y + 0.01 || needed > m_bottom - m_contentTop + 0.01)
            return false;
        newPage();
        return true;
    }

    [[noreturn]] void fail(const TemplateBand &band, const QString &problem) const
    {
        throw TrelvoError(QStringLiteral("Šablona „%1“, oddíl „%2“: %3").arg(m_template.name, band.name, problem));
    }

    DataSource *fixedCount(int count)
    {
        // m_owned keeps each fixed source alive until the Preparation ends; every call makes a new
        // one.
        m_owned.push_back(std::make_unique<FixedCountSource>(count));
        return m_owned.back().get();
    }

    DataSource *defaultSource()
    {
        if (m_engine.blank || m_template.defaultSource.isEmpty())
            return nullptr;
        return m_sources.value(m_template.defaultSource);
    }

    // A band's own source name overrides the template default.
    DataSource *sourceOf(const TemplateBand &band)
    {
        if (m_engine.blank)
            return fixedCount(1);
        const QString name = band.dataSource.isEmpty() ? m_template.defaultSource : band.dataSource;
        if (name.isEmpty())
            return fixedCount(1);
        bool isNumber = false;
        const int count = name.toInt(&isNumber);
        // A number names a row count: "3" prints the band three times.
        if (isNumber)
            return fixedCount(count);
        DataSource *source = m_sources.value(name);
        if (!source)
            fail(band, QStringLiteral("zdroj dat „%1“ není připojen.").arg(name));
        return source;
    }

    ExpressionContext context(DataSource *source) const
    {
        ExpressionContext context;
        // This is the 1-based number of the current sheet, because newPage has already appended
        // it.
        context.page = int(m_document.pages.size());
        context.totalPages = m_totalPages;
        context.printDate = m_engine.printDate;
        context.strictNames = m_engine.strictNames;
        DataSource *fallback = m_template.defaultSource.isEmpty() ? nullptr : m_sources.value(m_template.defaultSource);
        const auto &variables = m_engine.variables;
        // The lookup tries the band's source, then the template's default source when it differs,
        // then the engine variables.
        context.lookup = [source, fallback, &variables](const QString &name) -> std::optional<QVariant> {
            if (source)
                if (auto value = source->value(name))
                    return value;
            if (fallback && fallback != source)
                if (auto value = fallback->value(name))
                    return value;
            if (variables)
                return variables(name);
            return std::nullopt;
        };
        return context;
    }

    QImage picture(const QString &path)
    {
        // Pictures are cached per path for the whole preparation; a load failure is reported by
        // layout with its band and box.
        auto found = m_pictures.constFind(path);
        if (found == m_pictures.constEnd()) {
            QImage image(path);
            if (image.isNull())
                throw TrelvoError(QStringLiteral("obrázek „%1“ nelze načíst.").arg(path));
            found = m_pictures.insert(path, image);
        }
        return *found;
    }

    void noteFont(const FontStyle &font)
    {
        // Only the first use of each family is checked, so a missing font gives one warning.
        if (m_checkedFamilies.contains(font.family))
            return;
        m_checkedFamilies.insert(font.family);
        bool substituted = false;
        const QString used = ResolveFontFamily(font.family, &substituted);
        if (substituted)
            m_document.warnings << QStringLiteral("Písmo „%1“ není v počítači nainstalováno; sestava je vytištěna "
                                                  "náhradním písmem „%2“.")
                                       .arg(font.family, used);
    }

    LaidBand layout(const TemplateBand &band, DataSource *source)
    {
        const ExpressionContext context = this->context(source);
        LaidBand laid;
        laid.height = band.height;
        RowStyle bandStyle;
        // The band style is evaluated once per band; blank mode evaluates no expression at all.
        if (!m_engine.blank) {
            try {
                bandStyle = EvaluateRowStyle(band.style, context);
            } catch (const TrelvoError &error) {
                fail(band, error.message());
            }
        }
        for (const TemplateBox &box : band.boxes) {
            LaidItem li;
            PreparedItem &item = li.item;
            item.kind = box.kind;
            item.name = box.name;
            item.rect = box.rect;
            item.borders = box.borders;
            item.font = box.font;
            item.hAlign = box.hAlign;
            item.vAlign = box.vAlign;
            item.wordWrap = box.wordWrap;
            item.band = band.kind;
            li.grows = box.grows;
            li.stretch = box.stretch;
            try {
                if (!m_engine.blank) {
                    ApplyRowStyle(bandStyle, item.font, item.hAlign);
                    // Applied after the band style, so the box style overrides it.
                    ApplyRowStyle(EvaluateRowStyle(box.style, context), item.font, item.hAlign);
                }
                if (m_engine.blank) {
                    if (box.kind == BoxKind::Text)
                        item.text = box.hasBlankText ? box.blankText : ExpandPageNumbersOnly(box.text, context);
                } else if (box.kind == BoxKind::Mark) {
                    item.checked = truthOf(EvaluateExpression(box.text, context));
                } else if (box.kind == BoxKind::Text) {
                    // A box of one value keeps the value itself beside its text.
                    if (const auto sole = FindSoleExpression(box.text)) {
                        const QVariant value = EvaluateExpression(sole->expression, context);
                        item.text = sole->before + FormatValue(value) + sole->after;
                        // The typed value is kept as well as the formatted text.
                        item.value = NumberOrDate(value);
                    } else {
                        item.text = ExpandText(box.text, context);
                    }
                } else if (box.kind == BoxKind::Picture && !box.base64.isEmpty()) {
                    item.picture = PictureForBox(EvaluateExpression(box.base64, context), box.rect.size());
                } else if (box.kind == BoxKind::Picture && !box.text.isEmpty()) {
                    // A fixed picture: the text names its file or resource.
                    item.picture = picture(box.text);
                }
            } catch (const TrelvoError &error) {
                fail(band, QStringLiteral("prvek „%1“: %2").arg(box.name, error.message()));
            }
            if (box.kind == BoxKind::Text)
                noteFont(box.font);
            // item is a reference into li, so whatever beforePrint changes, including text and
            // font, is what gets fitted below.
            if (m_engine.beforePrint)
                m_engine.beforePrint(item);
            laid.items << li;
        }

        // Every text keeps to its box: a fixed box first shrinks its font, and
        // what still does not fit makes the box taller, as a growing box does;
        // then everything below a taller box moves down. On a blank form some
        // boxes are taller, for handwriting.
        QList<ArrangedBox> arranged;
        for (int i = 0; i < laid.items.size(); ++i) {
            // laid.items holds one item per box in the same order, so the index pairs them.
            const TemplateBox &box = band.boxes.at(i);
            LaidItem &li = laid.items[i];
            ArrangedBox a;
            a.kind = box.kind;
            a.rect = box.rect;
            a.stretch = box.stretch;
            a.height = box.rect.height();
            if (m_engine.blank && box.blankHeight > a.height)
                a.height = box.blankHeight;
            if (box.kind == BoxKind::Text) {
                const FittedText fitted =
                    FitText(li.item.text, li.item.font, QSizeF(box.rect.width(), a.height), box.wordWrap, box.grows);
                li.item.font = fitted.font;
                li.item.wordWrap = fitted.wordWrap;
                a.height = fitted.height;
                // A fixed box that had to grow may continue on the next sheet
                // like a growing one.
                li.grows = box.grows || fitted.grew;
            }
            arranged << a;
        }
        // ArrangeBoxes gives the band's final height and moves the boxes. A box it marks as
        // followed is then split like a stretching one.
        laid.height = ArrangeBoxes(arranged, band.height);
        for (int i = 0; i < laid.items.size(); ++i) {
            laid.items[i].item.rect = arranged.at(i).rect;
            laid.items[i].stretch = laid.items[i].stretch || arranged.at(i).followed;
        }
        return laid;
    }

    void place(const LaidBand &band)
    {
        PreparedPage &page = m_document.pages.last();
        for (const LaidItem &li : band.items) {
            PreparedItem item = li.item;
            // Band coordinates become sheet coordinates; m_y then advances by the band height.
            item.rect.translate(m_page->margins.left(), m_y);
            page.items << item;
        }
        m_y += band.height;
    }

    // Cuts a band at `room`: what lies above goes on this page, the rest (with
    // the remaining lines of cut texts) onto the next. `progress` is false when
    // nothing useful fits here.
    void split(const LaidBand &band, double room, LaidBand &head, LaidBand &tail, bool &progress)
    {
        progress = false;
        bool orphan = false;
        struct Extra
        {
            double from;
            double amount;
        };
        QList<Extra> extras;
        // The cut never goes through a box that cannot be divided (a mark, a
        // picture, a fixed text): it moves up above such a box, which then
        // starts the next sheet together with everything beside and below it.
        for (bool moved = true; moved;) {
            moved = false;
            for (const LaidItem &li : band.items) {
                const QRectF r = li.item.rect;
                if (r.top() < room - 0.01 && r.bottom() > room + 0.01 && !divisible(li)) {
                    room = r.top();
                    moved = true;
                }
            }
        }
        for (const LaidItem &li : band.items) {
            const QRectF r = li.item.rect;
            if (r.bottom() <= room + 0.01) {
                head.items << li;
                progress = true;
            } else if (r.top() >= room - 0.01) {
                LaidItem moved = li;
                moved.item.rect.translate(0, -room);
                tail.items << moved;
            } else if (li.item.kind == BoxKind::Text && li.grows) {
                const int fitted =
                    FittingCharacters(li.item.text, li.item.font, r.width(), room - r.top(), li.item.wordWrap);
                // If a cut text fits no character here, the whole split counts as no progress, so
                // the band moves on rather than leave an empty piece.
                if (fitted == 0)
                    orphan = true;
                else
                    progress = true;
                // Boxes framed on both sides get a closing border at the cut on each part.
                const bool framed = (li.item.borders & BorderLeft) && (li.item.borders & BorderRight);
                LaidItem first = li;
                first.item.text = li.item.text.left(fitted);
                first.item.rect.setBottom(room);
                if (framed)
                    first.item.borders |= BorderBottom;
                head.items << first;
                LaidItem rest = li;
                rest.item.text = li.item.text.mid(fitted);
                const double restHeight =
                    MeasureTextHeight(rest.item.text, rest.item.font, r.width(), rest.item.wordWrap);
                const double leftOver = r.bottom() - room;
                rest.item.rect = QRectF(r.left(), 0, r.width(), qMax(leftOver, restHeight));
                if (framed)
                    rest.item.borders |= BorderTop;
                // This records where a continued text needs more height than its box had left.
                if (restHeight > leftOver)
                    extras << Extra{leftOver, restHeight - leftOver};
                tail.items << rest;
            } else if (li.stretch || li.item.kind == BoxKind::Shape || li.item.kind == BoxKind::Line) {
                // A frame continues on the next sheet.
                LaidItem first = li;
                first.item.rect.setBottom(room);
                head.items << first;
                LaidItem rest = li;
                rest.item.rect = QRectF(r.left(), 0, r.width(), r.bottom() - room);
                // A text (a caption beside a grown box) stays on the first part
                // when it fits there; the frame alone continues.
                if (li.item.kind == BoxKind::Text
                    && TextFitsBox(li.item.text, li.item.font, first.item.rect.size(), li.item.wordWrap))
                    rest.item.text.clear();
                else
                    first.item.text.clear();
                tail.items << rest;
            } else {
                LaidItem moved = li;
                moved.item.rect.moveTop(0);
                tail.items << moved;
            }
        }
        if (orphan)
            progress = false;
        head.height = room;
        tail.height = band.height - room;
        double extraTotal = 0;
        for (const Extra &extra : extras)
            extraTotal = qMax(extraTotal, extra.amount);
        // Everything at or below the earliest grown point moves down by the largest growth, and
        // stretching boxes reach the new bottom. For example, with a tail height of 30 and a text
        // with 10 left that needs 25, items at 9.5 or lower shift by 15 and the tail becomes 45.
        if (extraTotal > 0) {
            double from = tail.height;
            for (const Extra &extra : extras)
                from = qMin(from, extra.from);
            for (LaidItem &li : tail.items) {
                if (li.item.rect.top() >= from - 0.5)
                    li.item.rect.translate(0, extraTotal);
                else if (li.stretch)  // down to the new bottom, a grown text not beyond it
                    li.item.rect.setBottom(qMax(li.item.rect.bottom(), tail.height + extraTotal));
            }
            tail.height += extraTotal;
        }
    }

    // Whether a box may be cut between two sheets: a growing text (its lines
    // continue), a frame that follows its band, a shape or a line.
    static bool divisible(const LaidItem &li)
    {
        if (li.item.kind == BoxKind::Text)
            return li.grows || li.stretch;
        return li.stretch || li.item.kind == BoxKind::Shape || li.item.kind == BoxKind::Line;
    }

    static bool hasTextCrossing(const LaidBand &band, double room)
    {
        for (const LaidItem &li : band.items)
            if (li.grows && li.item.kind == BoxKind::Text && li.item.rect.top() + 40 < room
                && li.item.rect.bottom() > room)
                return true;
        return false;
    }

    void flow(LaidBand band)
    {
        // The guard bounds the loop.
        for (int guard = 0; guard < 100000; ++guard) {
            const double room = m_bottom - m_y;
            const bool atTop = m_y <= m_contentTop + 0.01;
            if (band.height <= room + 0.01) {
                place(band);
                return;
            }
            // A section that fits on a fresh sheet moves there whole, unless a
            // long text of it could fill a good part of the room left here.
            if (!atTop && band.height <= m_bottom - m_contentTop
                && (room < (m_bottom - m_contentTop) / 4 || !hasTextCrossing(band, room))) {
                newPage();
                continue;
            }
            LaidBand head, tail;
            bool progress = false;
            split(band, room, head, tail, progress);
            if (!progress) {
                // An empty sheet is the last resort: the band is placed whole even if it
                // overflows.
                if (!atTop) {
                    newPage();
                    continue;
                }
                // Not even one line fits on an empty page: print it as it is
                // rather than loop for ever.
                place(band);
                return;
            }
            place(head);
            newPage();
            band = tail;
        }
    }

    void newPage()
    {
        if (m_pageOpen)
            finishPage();
        m_document.pages << PreparedPage();
        m_pageOpen = true;
        // m_bottom reserves the height of every page footer above the bottom margin.
        m_y = m_page->margins.top();
        double footer = 0;
        for (const TemplateBand &band : m_page->bands)
            if (band.kind == BandKind::PageFooter)
                footer += band.height;
        m_bottom = A4Height - m_page->margins.bottom() - footer;
        // The title prints only on the first sheet of the whole document, not on each template
        // page.
        if (m_document.pages.size() == 1)
            for (const TemplateBand &band : m_page->bands)
                if (band.kind == BandKind::ReportTitle)
                    place(layout(band, defaultSource()));
        for (const TemplateBand &band : m_page->bands)
            if (band.kind == BandKind::PageHeader && (band.onFirstPage || m_document.pages.size() > 1))
                place(layout(band, defaultSource()));
        // The content starts below the title and headers; keepWithFirstRow and flow use this as
        // "at top".
        m_contentTop = m_y;
    }

    void finishPage()
    {
        if (!m_pageOpen)
            return;
        // Footers start at m_bottom, so they sit at the foot of the sheet whatever the content
        // height.
        m_y = m_bottom;
        for (const TemplateBand &band : m_page->bands)
            if (band.kind == BandKind::PageFooter)
                place(layout(band, defaultSource()));
        m_pageOpen = false;
        // On the first pass the total passed is 0.
        if (m_engine.progress && !m_engine.progress(int(m_document.pages.size()), m_totalPages))
            throw Cancelled();
    }

    const ReportEngine &m_engine;
    const ReportTemplate &m_template;
    const QHash<QString, DataSource *> &m_sources;
    int m_totalPages;
    PreparedDocument m_document;
    const TemplatePage *m_page = nullptr;
    int m_pageIndex = 0;
    bool m_pageOpen = false;
    double m_y = 0;
    double m_bottom = 0;
    double m_contentTop = 0;
    QSet<QString> m_checkedFamilies;
    QHash<QString, QImage> m_pictures;
    std::vector<std::unique_ptr<DataSource>> m_owned;
};

bool templateUsesTotalPages(const ReportTemplate &report)
{
    for (const TemplatePage &page : report.pages)
        for (const TemplateBand &band : page.bands)
            for (const TemplateBox &box : band.boxes)
                if (UsesTotalPages(box.text))
                    return true;
    return false;
}

} // namespace

std::optional<PreparedDocument> ReportEngine::prepare()
{
    try {
        // A Cancelled thrown in either pass answers nothing.
        PreparedDocument document = Preparation(*this, m_template, m_sources, 0).run();
        // The page total is known only after a first pass.
        if (templateUsesTotalPages(m_template))
            document = Preparation(*this, m_template, m_sources, document.pageCount()).run();
        return document;
    } catch (const Cancelled &) {
        return std::nullopt;
    }
}
