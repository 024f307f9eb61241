#include "DbfTable.h"

#include "Error.h"
#include "Windows1250.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// Bytes 0x80 to 0xFF of the two DOS code pages.
const char16_t Latin2High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,
};

const char16_t KamenickyHigh[128] = {
    0x010C, 0x00FC, 0x00E9, 0x010F, 0x00E4, 0x010E, 0x0164, 0x010D,
    0x011B, 0x011A, 0x0139, 0x00CD, 0x013E, 0x013A, 0x00C4, 0x00C1,
    0x00C9, 0x017E, 0x017D, 0x00F4, 0x00F6, 0x00D3, 0x016F, 0x00DA,
    0x00FD, 0x00D6, 0x00DC, 0x0160, 0x013D, 0x00DD, 0x0158, 0x0165,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0148, 0x0147, 0x016E, 0x00D4,
    0x0161, 0x0159, 0x0155, 0x0154, 0x00BC, 0x00A7, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

QString decodeDos(const QByteArray &bytes, const char16_t *high)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        text += code < 0x80 ? QChar(code) : QChar(high[code - 0x80]);
    }
    return text;
}

quint16 word(const QByteArray &bytes, int at)
{
    return quint16(quint8(bytes[at])) | quint16(quint8(bytes[at + 1])) << 8;
}

quint32 dword(const QByteArray &bytes, int at)
{
    return quint32(word(bytes, at)) | quint32(word(bytes, at + 2)) << 16;
}

constexpr int HeaderSize = 32;
constexpr int DescriptorSize = 32;
constexpr char DescriptorEnd = 0x0D;
constexpr char DeletedMark = '*';
constexpr int Dbase3BlockSize = 512;

// The version bytes of dBASE III and IV tables, with and without memo.
bool knownVersion(quint8 version)
{
    switch (version) {
    case 0x03: // dBASE III, dBASE IV without memo
    case 0x83: // dBASE III with memo
    case 0x04: // dBASE IV
    case 0x8B: // dBASE IV with memo
    case 0x7B: // dBASE IV with memo (SQL table)
    case 0xCB: // dBASE IV with memo (SQL system table)
        return true;
    default:
        return false;
    }
}

[[noreturn]] void refuse(const QString &path, const QString &reason)
{
    throw TrelvoError(QStringLiteral("Soubor „%1“ nelze načíst: %2").arg(QDir::toNativeSeparators(path), reason));
}

QString findMemoFile(const QString &tablePath)
{
    const QFileInfo table(tablePath);
    const QString wanted = table.completeBaseName() + QStringLiteral(".dbt");
    const QDir folder = table.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    return QString();
}

// The memo file: its blocks, read on demand from the bytes in memory.
class MemoFile
{
public:
    MemoFile(const QString &path, const QByteArray &bytes) : m_path(path), m_bytes(bytes)
    {
        const QString broken = QStringLiteral("soubor poznámek je zkrácený nebo to není soubor poznámek dBASE.");
        if (m_bytes.size() < 24)
            refuse(m_path, broken);
        // dBASE IV keeps its block size at byte 20; dBASE III always uses 512.
        const int size = word(m_bytes, 20);
        m_blockSize = size >= 64 && size % 64 == 0 ? size : Dbase3BlockSize;
        if (m_bytes.size() < m_blockSize)
            refuse(m_path, broken);
    }

    QByteArray memo(quint32 block, const QString &where) const
    {
        const qint64 start = qint64(block) * m_blockSize;
        if (block == 0 || start >= m_bytes.size())
            refuse(m_path, QStringLiteral("%1 odkazuje na blok %2, který v souboru poznámek není.").arg(where).arg(block));
        // dBASE IV blocks start with FF FF 08 00 and the length including these 8 bytes.
        if (start + 8 <= m_bytes.size() && quint8(m_bytes[start]) == 0xFF && quint8(m_bytes[start + 1]) == 0xFF
            && m_bytes[start + 2] == 0x08 && m_bytes[start + 3] == 0x00) {
            const qint64 length = dword(m_bytes, int(start + 4));
            if (length < 8 || start + length > m_bytes.size())
                refuse(m_path, QStringLiteral("%1: poznámka v bloku %2 přesahuje konec souboru poznámek.").arg(where).arg(block));
            return m_bytes.mid(start + 8, length - 8);
        }
        // dBASE III: the text runs to the end-of-text mark 0x1A.
        const qsizetype end = m_bytes.indexOf('\x1A', start);
        return m_bytes.mid(start, (end < 0 ? m_bytes.size() : end) - start);
    }

private:
    QString m_path;
    QByteArray m_bytes;
    int m_blockSize = Dbase3BlockSize;
};

} // namespace

DbfCodePage DbfCodePageOf(quint8 languageDriver)
{
    switch (languageDriver) {
    case 0x1F: // Czech OEM
    case 0x22: // Hungarian OEM
    case 0x23: // Polish OEM
    case 0x40: // Romanian OEM
    case 0x64: // Eastern European MS-DOS
        return DbfCodePage::Latin2;
    case 0x68: // Kamenický (Czech) MS-DOS
        return DbfCodePage::Kamenicky;
    default: // 0xC8 Eastern European Windows, 0x57 ANSI, 0 unknown
        return DbfCodePage::Windows1250;
    }
}

QString DecodeDbfText(const QByteArray &bytes, DbfCodePage codePage)
{
    switch (codePage) {
    case DbfCodePage::Latin2:
        return decodeDos(bytes, Latin2High);
    case DbfCodePage::Kamenicky:
        return decodeDos(bytes, KamenickyHigh);
    case DbfCodePage::Windows1250:
        break;
    }
    return FromWindows1250(bytes);
}

DbfTable DbfTable::open(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuse(path, file.errorString());
    const QByteArray bytes = file.readAll();
    const QString notDbase = QStringLiteral("to není tabulka dBASE III ani dBASE IV.");
    if (bytes.size() < HeaderSize + 1 || !knownVersion(quint8(bytes[0])))
        refuse(path, notDbase);

    DbfTable table;
    table.m_path = path;
    table.m_codePage = DbfCodePageOf(quint8(bytes[29]));
    const quint32 recordCount = dword(bytes, 4);
    const int headerLength = word(bytes, 8);
    const int recordLength = word(bytes, 10);
    if (headerLength < HeaderSize + 1 || recordLength < 1 || headerLength > bytes.size())
        refuse(path, notDbase);

    int offset = 1;
    bool hasMemo = false;
    int at = HeaderSize;
    for (; at + DescriptorSize <= headerLength && bytes[at] != DescriptorEnd; at += DescriptorSize) {
        DbfField field;
        const QByteArray name = bytes.mid(at, 11);
        field.name = QString::fromLatin1(name.left(name.indexOf('\0') < 0 ? 11 : name.indexOf('\0'))).trimmed().toUpper();
        field.type = char(QChar::toUpper(uint(quint8(bytes[at + 11]))));
        field.length = quint8(bytes[at + 16]);
        field.decimals = quint8(bytes[at + 17]);
        field.offset = offset;
        if (field.name.isEmpty() || !QByteArrayView("CNFLDM").contains(field.type) || field.length == 0)
            refuse(path, notDbase);
        hasMemo = hasMemo || field.type == 'M';
        offset += field.length;
        table.m_fields << field;
    }
    if (table.m_fields.isEmpty() || at >= headerLength || bytes[at] != DescriptorEnd || offset != recordLength)
        refuse(path, notDbase);
    if (qint64(headerLength) + qint64(recordCount) * recordLength > bytes.size())
        refuse(path, QStringLiteral("soubor je zkrácený: hlavička ohlašuje %1 řádků, ale soubor končí dříve.").arg(recordCount));

    std::optional<MemoFile> memo;
    if (hasMemo) {
        const QString memoPath = findMemoFile(path);
        QFile memoFile(memoPath);
        if (memoPath.isEmpty() || !memoFile.open(QIODevice::ReadOnly))
            refuse(path, QStringLiteral("tabulka má pole poznámek, ale soubor poznámek „%1.dbt“ vedle ní chybí.")
                             .arg(QFileInfo(path).completeBaseName()));
        memo.emplace(memoPath, memoFile.readAll());
    }

    for (quint32 record = 0; record < recordCount; ++record) {
        const qint64 start = qint64(headerLength) + qint64(record) * recordLength;
        if (bytes[start] == DeletedMark) {
            ++table.m_deleted;
            continue;
        }
        const int number = int(record) + 1;
        QVariantList row;
        row.reserve(table.m_fields.size());
        for (const DbfField &field : std::as_const(table.m_fields)) {
            const QByteArray raw = bytes.mid(start + field.offset, field.length);
            const QByteArray trimmed = raw.trimmed();
            const QString where = QStringLiteral("řádek %1, pole %2").arg(number).arg(field.name);
            const auto invalid = [&](const QString &what) {
                refuse(path, QStringLiteral("%1 neobsahuje %2, ale „%3“.").arg(where, what, DecodeDbfText(trimmed, table.m_codePage)));
            };
            QVariant value;
            switch (field.type) {
            case 'C': {
                qsizetype end = raw.size();
                while (end > 0 && (raw[end - 1] == ' ' || raw[end - 1] == '\0'))
                    --end;
                value = DecodeDbfText(raw.left(end), table.m_codePage);
                break;
            }
            case 'N':
            case 'F':
                if (!trimmed.isEmpty()) {
                    bool ok = false;
                    // toDouble reads a decimal point in any locale; some writers use a comma.
                    const double parsed = QString::fromLatin1(trimmed).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
                    if (!ok)
                        invalid(QStringLiteral("číslo"));
                    value = parsed;
                }
                break;
            case 'L':
                if (trimmed.isEmpty() || trimmed == "?")
                    break;
                if (QByteArrayView("TtYy").contains(trimmed[0]))
                    value = true;
                else if (QByteArrayView("FfNn").contains(trimmed[0]))
                    value = false;
                else
                    invalid(QStringLiteral("logickou hodnotu"));
                break;
            case 'D':
                if (!trimmed.isEmpty() && trimmed.count('0') != trimmed.size()) {
                    const QDate date = QDate::fromString(QString::fromLatin1(trimmed), QStringLiteral("yyyyMMdd"));
                    if (!date.isValid())
                        invalid(QStringLiteral("datum"));
                    value = date;
                }
                break;
            case 'M':
                if (!trimmed.isEmpty()) {
                    bool ok = false;
                    const quint32 block = QString::fromLatin1(trimmed).toUInt(&ok);
                    if (!ok)
                        invalid(QStringLiteral("číslo bloku poznámky"));
                    if (block != 0)
                        value = DecodeDbfText(memo->memo(block, where), table.m_codePage);
                }
                break;
            }
            row << value;
        }
        table.m_rows << row;
        table.m_recordNumbers << number;
    }
    return table;
}

int DbfTable::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant DbfTable::value(int row, const QString &field) const
{
    const int index = fieldIndex(field);
    return index < 0 ? QVariant() : value(row, index);
}

QString DbfTable::displayText(int row, int field) const
{
    const QVariant v = value(row, field);
    if (v.isNull())
        return QString();
    switch (m_fields.at(field).type) {
    case 'D':
        return v.toDate().toString(QStringLiteral("d.M.yyyy"));
    case 'L':
        return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    case 'N':
    case 'F':
        return QString::number(v.toDouble(), 'f', m_fields.at(field).decimals);
    default:
        return v.toString();
    }
}
