/*
 * Turns the JSON text of a report template into a ReportTemplate, checking every key's type and
 * range and throwing TrelvoError at the first problem, with the file and the element named in the
 * message. LoadTemplate resolves a name to a path, reads the bytes and passes them to
 * ParseTemplate, which uses a throwaway TemplateReader. The reader works top-down: root, then
 * pages, then bands, then boxes. The font resolved at each level becomes the base of the next, so
 * a box inherits whatever its band and the root leave unset. Unnamed bands and boxes get generated
 * names, and each page's bands are reordered into print order.
 */
#include "ReportTemplate.h"

#include "Error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <algorithm>

namespace {

// Reads one template file; every failure names the file and the element.
class TemplateReader
{
public:
    explicit TemplateReader(const QString &fileName) : m_file(fileName) {}

    // Every reader method relies on this never returning, so code after a failing check runs only
    // when that check passed.
    [[noreturn]] void fail(const QString &element, const QString &problem) const
    {
        throw TrelvoError(QStringLiteral("Šablonu tiskové sestavy „%1“ nelze načíst: prvek %2 – %3.")
                              .arg(m_file, element, problem));
    }

    // A missing key yields the fallback unless `required`. A present key that is not a number
    // always fails, including JSON null, since only an absent key counts as undefined.
    double number(const QJsonObject &object, const char *key, const QString &element, double fallback,
                  bool required = false) const
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined()) {
            if (required)
                fail(element, QStringLiteral("chybí údaj „%1“").arg(QLatin1String(key)));
            return fallback;
        }
        if (!value.isDouble())
            fail(element, QStringLiteral("údaj „%1“ není číslo").arg(QLatin1String(key)));
        return value.toDouble();
    }

    // A missing key gives the fallback, which by default is a null string. Any present non-string
    // value, null included, fails.
    QString text(const QJsonObject &object, const char *key, const QString &element,
                 const QString &fallback = QString()) const
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return fallback;
        if (!value.isString())
            fail(element, QStringLiteral("údaj „%1“ není text").arg(QLatin1String(key)));
        return value.toString();
    }

    bool flag(const QJsonObject &object, const char *key, const QString &element, bool fallback) const
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return fallback;
        if (!value.isBool())
            fail(element, QStringLiteral("údaj „%1“ není true/false").arg(QLatin1String(key)));
        return value.toBool();
    }

    // One of the named values of `values`; anything else is refused as
    // "<unknown> „name“".
    template <typename Enum>
    Enum choice(const QJsonObject &object, const char *key, const QString &element, const QString &fallback,
                const QMap<QString, Enum> &values, const QString &unknown) const
    {
        // The fallback name goes through the same lookup. For example, band() passes an empty
        // fallback that is no key of its map, so a band without "kind" fails as an unknown kind
        // with an empty name.
        const QString name = text(object, key, element, fallback);
        const auto found = values.constFind(name);
        if (found == values.constEnd())
            fail(element, QStringLiteral("%1 „%2“").arg(unknown, name));
        return found.value();
    }

    // Each field is overridden separately: a band with only "size": 10 keeps the family, bold and
    // italic of its base. The range check runs on the merged result, so an out-of-range size is
    // caught at the level where it first appears.
    FontStyle font(const QJsonObject &object, const QString &element, const FontStyle &base) const
    {
        FontStyle font = base;
        font.family = text(object, "font", element, base.family);
        font.size = number(object, "size", element, base.size);
        font.bold = flag(object, "bold", element, base.bold);
        font.italic = flag(object, "italic", element, base.italic);
        if (font.size < 1 || font.size > 72)
            fail(element, QStringLiteral("velikost písma %1 není v rozsahu 1 až 72").arg(font.size));
        return font;
    }

    TemplateBox box(const QJsonObject &object, const QString &element, const FontStyle &baseFont) const
    {
        // Any key outside this list fails, so a misspelt key is reported rather than silently
        // ignored.
        static const QStringList validKeys = {"kind", "name", "x", "y", "w", "h", "border", "font", "size", "bold",
                                              "italic", "align", "valign", "wrap", "grow", "stretch", "text",
                                              "blank", "blankHeight", "base64", "style"};
        for (const QString &key : object.keys())
            if (!validKeys.contains(key))
                fail(element, QStringLiteral("neznámý údaj „%1“").arg(key));

        TemplateBox box;
        static const QMap<QString, BoxKind> kinds = {{"text", BoxKind::Text},
                                                     {"line", BoxKind::Line},
                                                     {"shape", BoxKind::Shape},
                                                     {"picture", BoxKind::Picture},
                                                     {"mark", BoxKind::Mark}};
        static const QMap<QString, HAlign> hAligns = {
            {"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}};
        static const QMap<QString, VAlign> vAligns = {
            {"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}};
        box.kind = choice(object, "kind", element, QStringLiteral("text"), kinds, QStringLiteral("neznámý druh"));
        box.name = text(object, "name", element);
        // All four geometry keys are required; their fallback of 0 is never used.
        box.rect = QRectF(number(object, "x", element, 0, true), number(object, "y", element, 0, true),
                          number(object, "w", element, 0, true), number(object, "h", element, 0, true));
        // Only lines may have a negative width or height.
        if (box.kind != BoxKind::Line && (box.rect.width() < 0 || box.rect.height() < 0))
            fail(element, QStringLiteral("záporný rozměr"));
        const QString borders = text(object, "border", element);
        // Each letter adds one side, so "LB" gives left and bottom and a repeated letter changes
        // nothing. Lowercase letters and characters outside Latin-1 (which toLatin1 turns into 0)
        // reach the default case and fail.
        for (const QChar c : borders) {
            switch (c.toLatin1()) {
            case 'L': box.borders |= BorderLeft; break;
            case 'T': box.borders |= BorderTop; break;
            case 'R': box.borders |= BorderRight; break;
            case 'B': box.borders |= BorderBottom; break;
            default: fail(element, QStringLiteral("neznámý okraj „%1“ (platí L, T, R, B)").arg(c));
            }
        }
        box.font = font(object, element, baseFont);
        box.hAlign =
            choice(object, "align", element, QStringLiteral("left"), hAligns, QStringLiteral("neznámé zarovnání"));
        box.vAlign = choice(object, "valign", element, QStringLiteral("top"), vAligns,
                            QStringLiteral("neznámé svislé zarovnání"));
        box.wordWrap = flag(object, "wrap", element, true);
        box.grows = flag(object, "grow", element, false);
        box.stretch = flag(object, "stretch", element, false);
        box.text = text(object, "text", element);
        // Recorded from the key's presence, so an explicit "blank": "" can be told apart from no
        // blank text at all.
        box.hasBlankText = object.contains(QStringLiteral("blank"));
        box.blankText = text(object, "blank", element);
        box.blankHeight = number(object, "blankHeight", element, 0);
        box.base64 = text(object, "base64", element);
        box.style = text(object, "style", element);
        // These cross-checks run only after every key has been read and type-checked, so a type
        // error is reported before a conflict.
        if (!box.base64.isEmpty() && box.kind != BoxKind::Picture)
            fail(element, QStringLiteral("údaj „base64“ patří jen obrázku"));
        if (!box.base64.isEmpty() && !box.text.isEmpty())
            fail(element, QStringLiteral("obrázek má zároveň soubor „text“ i hodnotu „base64“"));
        if (box.kind == BoxKind::Mark && box.text.isEmpty())
            fail(element, QStringLiteral("značka nemá podmínku"));
        if (!balancedBrackets(box.text) || !balancedBrackets(box.blankText))
            fail(element, QStringLiteral("neuzavřená hranatá závorka ve výrazu"));
        return box;
    }

    // An apostrophe toggles quoting only inside brackets, and brackets inside quotes are ignored.
    // So "[a']'b]" is balanced, "[a'b]" is not (the quote swallows the closing bracket), "a]"
    // fails as soon as depth drops below zero, and the apostrophe in "'[x]" is plain text.
    static bool balancedBrackets(const QString &text)
    {
        int depth = 0;
        bool quoted = false;
        for (const QChar c : text) {
            if (depth > 0 && c == '\'')
                quoted = !quoted;
            else if (!quoted && c == '[')
                ++depth;
            else if (!quoted && c == ']' && --depth < 0)
                return false;
        }
        return depth == 0;
    }

    TemplateBand band(const QJsonObject &object, const QString &element, const FontStyle &baseFont) const
    {
        static const QMap<QString, BandKind> kinds = {
            {"reportTitle", BandKind::ReportTitle},   {"pageHeader", BandKind::PageHeader},
            {"masterHeader", BandKind::MasterHeader}, {"masterData", BandKind::MasterData},
            {"detailData", BandKind::DetailData},     {"subdetailData", BandKind::SubdetailData},
            {"child", BandKind::Child},               {"masterFooter", BandKind::MasterFooter},
            {"pageFooter", BandKind::PageFooter}};
        TemplateBand band;
        // With no fallback kind, "kind" is effectively required for bands.
        band.kind = choice(object, "kind", element, QString(), kinds, QStringLiteral("neznámý druh oddílu"));
        band.name = text(object, "name", element);
        band.height = number(object, "height", element, 0, true);
        band.dataSource = text(object, "source", element);
        band.style = text(object, "style", element);
        // Defaults to true; only a page header may set it to false, and any other kind carrying
        // false fails.
        band.onFirstPage = flag(object, "firstPage", element, true);
        if (!band.onFirstPage && band.kind != BandKind::PageHeader)
            fail(element, QStringLiteral("údaj „firstPage“ patří jen záhlaví stránky"));
        // The band's own font keys are merged over the template-wide font. The result is the base
        // for all of this band's boxes.
        const FontStyle font = this->font(object, element, baseFont);
        const QJsonValue boxes = object.value(QStringLiteral("boxes"));
        if (!boxes.isUndefined() && !boxes.isArray())
            fail(element, QStringLiteral("„boxes“ není seznam"));
        const QJsonArray array = boxes.toArray();
        for (int i = 0; i < array.size(); ++i) {
            // Box positions in messages and generated names count from 1 in array order.
            const QString boxElement = QStringLiteral("%1, prvek %2").arg(element).arg(i + 1);
            if (!array.at(i).isObject())
                fail(boxElement, QStringLiteral("není objekt"));
            TemplateBox box = this->box(array.at(i).toObject(), boxElement, font);
            if (box.name.isEmpty())
                box.name = QStringLiteral("%1.%2").arg(band.name).arg(i + 1);
            band.boxes << box;
        }
        return band;
    }

    ReportTemplate report(const QByteArray &json) const
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        // A syntax error has no element to name, so the byte offset given by QJsonParseError
        // stands in for it.
        if (error.error != QJsonParseError::NoError)
            fail(QStringLiteral("na pozici %1").arg(error.offset), error.errorString());
        if (!document.isObject())
            fail(QStringLiteral("šablona"), QStringLiteral("soubor není objekt JSON"));
        const QJsonObject root = document.object();
        ReportTemplate result;
        result.name = text(root, "name", "šablona");
        result.title = text(root, "title", "šablona");
        result.defaultSource = text(root, "source", "šablona");
        const FontStyle font = this->font(root, QStringLiteral("šablona"), FontStyle());
        // A missing or non-array "pages" converts to an empty array and is reported as a template
        // with no page.
        const QJsonArray pages = root.value(QStringLiteral("pages")).toArray();
        if (pages.isEmpty())
            fail(QStringLiteral("šablona"), QStringLiteral("nemá žádnou stránku"));
        for (int p = 0; p < pages.size(); ++p) {
            const QString pageElement = QStringLiteral("stránka %1").arg(p + 1);
            const QJsonObject page = pages.at(p).toObject();
            TemplatePage templatePage;
            const QJsonValue margins = page.value(QStringLiteral("margins"));
            // A single number applies to all four sides. A four-element array goes to QMarginsF in
            // its left, top, right, bottom order; anything else that is present fails.
            if (margins.isDouble()) {
                const double m = margins.toDouble();
                templatePage.margins = QMarginsF(m, m, m, m);
            } else if (margins.isArray() && margins.toArray().size() == 4) {
                const QJsonArray m = margins.toArray();
                templatePage.margins = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
            } else if (!margins.isUndefined()) {
                fail(pageElement, QStringLiteral("okraje jsou číslo nebo čtyři čísla"));
            }
            const QJsonArray bands = page.value(QStringLiteral("bands")).toArray();
            for (int b = 0; b < bands.size(); ++b) {
                const QJsonObject bandObject = bands.at(b).toObject();
                QString bandElement = QStringLiteral("%1, oddíl %2").arg(pageElement).arg(b + 1);
                // Adding the band's name to the element helps find the band in messages; its value
                // is converted without a type check here, and band() checks it afterwards.
                if (bandObject.contains(QStringLiteral("name")))
                    bandElement += QStringLiteral(" („%1“)").arg(bandObject.value(QStringLiteral("name")).toString());
                TemplateBand band = this->band(bandObject, bandElement, font);
                if (band.name.isEmpty())
                    band.name = QStringLiteral("p%1b%2").arg(p + 1).arg(b + 1);
                templatePage.bands << band;
            }
            // Stable, so bands of the same kind keep their file order. For example, two master
            // data bands still print in the order written.
            std::stable_sort(templatePage.bands.begin(), templatePage.bands.end(),
                             [](const TemplateBand &a, const TemplateBand &b) {
                                 return BandOrder(a.kind) < BandOrder(b.kind);
                             });
            result.pages << templatePage;
        }
        return result;
    }

private:
    QString m_file;
};

} // namespace

int BandOrder(BandKind kind)
{
    // Print order is simply the declaration order of BandKind's enumerators.
    return int(kind);
}

ReportTemplate ParseTemplate(const QByteArray &json, const QString &fileName)
{
    return TemplateReader(fileName).report(json);
}

ReportTemplate LoadTemplate(const QString &nameOrPath)
{
    // Anything containing ':' or '/' is used as a path as it stands. A bare name such as "invoice"
    // becomes the Qt resource ":/reports/invoice.json".
    const QString path = nameOrPath.contains(':') || nameOrPath.contains('/')
                             ? nameOrPath
                             : QStringLiteral(":/reports/%1.json").arg(nameOrPath);
    QFile file(path);
    // An open failure is reported here with the resolved path and Qt's error text. Later faults
    // come from the reader, which names the same path.
    if (!file.open(QIODevice::ReadOnly))
        throw TrelvoError(QStringLiteral("Šablonu tiskové sestavy „%1“ nelze otevřít: %2.").arg(path, file.errorString()));
    return ParseTemplate(file.readAll(), path);
}
