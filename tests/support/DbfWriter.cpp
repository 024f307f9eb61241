#include "DbfWriter.h"

#include "TestSupport.h"

namespace {

void putWord(QByteArray &bytes, int at, quint16 value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

void putDword(QByteArray &bytes, int at, quint32 value)
{
    putWord(bytes, at, quint16(value & 0xFFFF));
    putWord(bytes, at + 2, quint16(value >> 16));
}

} // namespace

DbfWriter::DbfWriter(QList<Field> fields, Memo memo, quint8 languageDriver, int blockSize)
    : m_fields(std::move(fields)), m_memo(memo), m_languageDriver(languageDriver),
      m_blockSize(memo == Memo::Dbase3 ? 512 : blockSize)
{
    if (m_memo != Memo::None) {
        m_memoBytes = QByteArray(m_blockSize, '\0');
        if (m_memo == Memo::Dbase4)
            putWord(m_memoBytes, 20, quint16(m_blockSize));
    }
}

void DbfWriter::addRow(const QList<QByteArray> &values, bool deleted)
{
    QByteArray row(1, deleted ? '*' : ' ');
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &field = m_fields.at(i);
        QByteArray value = values.value(i);
        if (field.type == 'M') {
            if (value.isEmpty()) {
                value = QByteArray(10, ' ');
            } else {
                const int block = int(m_memoBytes.size() / m_blockSize);
                QByteArray memo;
                if (m_memo == Memo::Dbase4) {
                    memo = QByteArray("\xFF\xFF\x08\x00", 4) + QByteArray(4, '\0') + value;
                    putDword(memo, 4, quint32(value.size() + 8));
                } else {
                    memo = value + "\x1A\x1A";
                }
                memo += QByteArray((m_blockSize - memo.size() % m_blockSize) % m_blockSize, '\0');
                m_memoBytes += memo;
                putDword(m_memoBytes, 0, quint32(m_memoBytes.size() / m_blockSize));
                value = QByteArray::number(block).rightJustified(10, ' ');
            }
        } else if (field.type == 'N' || field.type == 'F') {
            value = value.rightJustified(field.length, ' ', true);
        } else {
            value = value.leftJustified(field.length, ' ', true);
        }
        row += value;
    }
    m_rows << row;
}

QByteArray DbfWriter::table() const
{
    QByteArray header(32, '\0');
    header[0] = char(m_memo == Memo::Dbase4 ? 0x8B : m_memo == Memo::Dbase3 ? 0x83 : 0x03);
    header[1] = char(124);  // last update 2024-06-15
    header[2] = 6;
    header[3] = 15;
    int recordLength = 1;
    for (const Field &field : m_fields)
        recordLength += field.length;
    putDword(header, 4, quint32(m_rows.size()));
    putWord(header, 8, quint16(32 + 32 * m_fields.size() + 1));
    putWord(header, 10, quint16(recordLength));
    header[29] = char(m_languageDriver);
    for (const Field &field : m_fields) {
        QByteArray descriptor(32, '\0');
        descriptor.replace(0, field.name.size(), field.name);
        descriptor[11] = field.type;
        descriptor[16] = char(field.length);
        descriptor[17] = char(field.decimals);
        header += descriptor;
    }
    header += '\x0D';
    for (const QByteArray &row : m_rows)
        header += row;
    return header + '\x1A';
}

QByteArray DbfWriter::memoFile() const
{
    return m_memoBytes;
}

void DbfWriter::write(const QString &folder, const QString &baseName) const
{
    WriteFile(folder + QLatin1Char('/') + baseName + QStringLiteral(".dbf"), table());
    if (m_memo != Memo::None)
        WriteFile(folder + QLatin1Char('/') + baseName + QStringLiteral(".dbt"), m_memoBytes);
}
