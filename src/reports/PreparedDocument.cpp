/*
 * Turns a prepared document into bytes and back, writes it to and reads it from files, and answers
 * lookups over its items. toBytes writes a fixed header, the title, the warnings and then each
 * page with its items in one field order, and fromBytes must read them in exactly that order. save
 * and load only wrap these two in file handling. Reading checks every count, enum and value kind
 * and rejects trailing bytes, so a damaged file ends in a TrelvoError rather than in a half-filled
 * document.
 */
#include "PreparedDocument.h"

#include "Error.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {

// "TRELVORP" then a format version. A reader refuses any other version, so an
// older program never misreads a newer file.
constexpr char Magic[] = "TRELVORP";
// fromBytes reads the band and value of each item only when the file states version 2 or more.
constexpr quint32 FormatVersion = 2;
// Version 1 had no band kinds and no typed values; it still opens.
constexpr quint32 OldestReadableVersion = 1;
// Upper bounds on the page count and on the items of one page that fromBytes accepts; any larger
// count is taken as damage.
constexpr int MaxPages = 100000;
constexpr int MaxItems = 1000000;

// Font fields go in a fixed order, and the reading operator below must keep the same order.
QDataStream &operator<<(QDataStream &out, const FontStyle &font)
{
    return out << font.family << font.size << font.bold << font.italic;
}

QDataStream &operator>>(QDataStream &in, FontStyle &font)
{
    return in >> font.family >> font.size >> font.bold >> font.italic;
}

// The kinds of value an item may carry (see PreparedItem::value).
bool isItemValue(const QVariant &value)
{
    // An invalid variant passes because items without a number or date carry none; any other type,
    // such as a string or a bool, marks the file as damaged.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QDate: return true;
    default: return false;
    }
}

// One message serves every kind of damage (wrong header, impossible count, enum out of range,
// leftover bytes) and names the file as the caller gave it.
[[noreturn]] void damaged(const QString &fileName)
{
    throw TrelvoError(QStringLiteral("Soubor „%1“ není uložený dokument tiskové sestavy tohoto programu nebo je poškozený.")
                          .arg(fileName));
}

} // namespace

QList<PreparedItem> PreparedDocument::itemsNamed(const QString &name) const
{
    // Pages are walked in order, then items in their stored order; the items are returned as
    // copies.
    QList<PreparedItem> found;
    for (const PreparedPage &page : pages)
        for (const PreparedItem &item : page.items)
            if (item.name == name)
                found << item;
    return found;
}

QString PreparedDocument::textOf(const QString &name) const
{
    // The parts are joined with nothing between them, so a text split into plain substrings comes
    // back exactly.
    QString text;
    for (const PreparedItem &item : itemsNamed(name))
        text += item.text;
    return text;
}

QStringList PreparedDocument::pageTexts(int page) const
{
    // Only non-empty text boxes take part, and pointers avoid copying items while sorting. page
    // must be a valid 0-based index because at() is used.
    QList<const PreparedItem *> items;
    for (const PreparedItem &item : pages.at(page).items)
        if (item.kind == BoxKind::Text && !item.text.isEmpty())
            items << &item;
    std::stable_sort(items.begin(), items.end(), [](const PreparedItem *a, const PreparedItem *b) {
        // Tops within half a unit count as one line, and then left decides: tops 10.0 and 10.3
        // sort by left, tops 10 and 11 by top. stable_sort keeps the stored order for boxes at the
        // same place.
        if (qAbs(a->rect.top() - b->rect.top()) > 0.5)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList texts;
    for (const PreparedItem *item : items)
        texts << item->text;
    return texts;
}

QByteArray PreparedDocument::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version is pinned so that Qt's encoding of strings, rects, images and variants
    // stays the same whichever Qt the program is built with.
    out.setVersion(QDataStream::Qt_6_4);
    // Eight raw bytes are written, without the terminating zero of the literal.
    out.writeRawData(Magic, 8);
    // Counts are written as qint32 so that fromBytes can check them before it reads any entries.
    out << FormatVersion << title << qint32(warnings.size());
    for (const QString &warning : warnings)
        out << warning;
    out << qint32(pages.size());
    for (const PreparedPage &page : pages) {
        out << page.size << qint32(page.items.size());
        for (const PreparedItem &item : page.items) {
            // Enums go as plain integers and borders as an unsigned word. The band and value come
            // last because version 1 items end before them.
            out << qint32(item.kind) << item.name << item.rect << quint32(item.borders) << item.font
                << qint32(item.hAlign) << qint32(item.vAlign) << item.wordWrap << item.text << item.checked
                << item.picture << qint32(item.band) << item.value;
        }
    }
    return bytes;
}

PreparedDocument PreparedDocument::fromBytes(const QByteArray &bytes, const QString &fileName)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    char magic[8];
    // A short or foreign header is reported as damage, not as a version problem.
    if (in.readRawData(magic, 8) != 8 || memcmp(magic, Magic, 8) != 0)
        damaged(fileName);
    quint32 version = 0;
    in >> version;
    // Version 1 files are accepted. Anything newer than FormatVersion is refused, with its number
    // in the message.
    if (version < OldestReadableVersion || version > FormatVersion)
        throw TrelvoError(QStringLiteral("Soubor „%1“ je dokument tiskové sestavy verze %2, kterou tento program neumí otevřít.")
                              .arg(fileName)
                              .arg(version));
    PreparedDocument document;
    // Counts are read and checked one by one: a damaged count must not make the
    // reader reserve room for billions of entries.
    qint32 warningCount = 0;
    in >> document.title >> warningCount;
    // The status is checked right after the count, so a stream that ran out is reported as damage
    // rather than read as a zero count.
    if (in.status() != QDataStream::Ok || warningCount < 0 || warningCount > 1000)
        damaged(fileName);
    for (qint32 i = 0; i < warningCount; ++i) {
        QString warning;
        in >> warning;
        document.warnings << warning;
    }
    qint32 pageCount = 0;
    in >> pageCount;
    if (in.status() != QDataStream::Ok || pageCount < 0 || pageCount > MaxPages)
        damaged(fileName);
    for (qint32 p = 0; p < pageCount; ++p) {
        PreparedPage page;
        qint32 itemCount = 0;
        in >> page.size >> itemCount;
        if (in.status() != QDataStream::Ok || itemCount < 0 || itemCount > MaxItems)
            damaged(fileName);
        for (qint32 i = 0; i < itemCount; ++i) {
            PreparedItem item;
            qint32 kind = 0, hAlign = 0, vAlign = 0;
            quint32 borders = 0;
            // Version 1 items keep MasterData and an invalid value, and isItemValue accepts the
            // invalid value.
            qint32 band = qint32(BandKind::MasterData);
            in >> kind >> item.name >> item.rect >> borders >> item.font >> hAlign >> vAlign >> item.wordWrap
                >> item.text >> item.checked >> item.picture;
            if (version >= 2)
                in >> band >> item.value;
            // Each enum is range-checked against its last enumerator before the casts below.
            // Borders above 15 are refused, so only the low four bits may be set.
            if (in.status() != QDataStream::Ok || kind < 0 || kind > int(BoxKind::Mark) || hAlign < 0
                || hAlign > int(HAlign::Right) || vAlign < 0 || vAlign > int(VAlign::Bottom) || borders > 15 || band < 0
                || band > int(BandKind::PageFooter) || !isItemValue(item.value))
                damaged(fileName);
            item.band = BandKind(band);
            item.kind = BoxKind(kind);
            item.hAlign = HAlign(hAlign);
            item.vAlign = VAlign(vAlign);
            item.borders = borders;
            page.items << item;
        }
        document.pages << page;
    }
    // Bytes left after the last page mean the counts disagree with the content, so the file counts
    // as damaged.
    if (!in.atEnd())
        damaged(fileName);
    return document;
}

void PreparedDocument::save(const QString &path) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file untouched; errorString names the failing step.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toBytes()) < 0 || !file.commit())
        throw TrelvoError(QStringLiteral("Dokument nelze uložit do souboru „%1“: %2.").arg(path, file.errorString()));
}

PreparedDocument PreparedDocument::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TrelvoError(QStringLiteral("Soubor „%1“ nelze otevřít: %2.").arg(path, file.errorString()));
    // The path also serves as the file name in the messages of fromBytes.
    return fromBytes(file.readAll(), path);
}
