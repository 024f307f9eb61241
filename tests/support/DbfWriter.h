#pragma once

// Writes small dBASE tables byte by byte for tests and benchmarks: a .dbf
// with its field descriptors and rows, and for memo fields a .dbt in the
// dBASE III layout (512-byte blocks, text ended by 1A 1A) or the dBASE IV
// layout (a block size of its own, each memo led by FF FF 08 00 and its length).

#include <QByteArray>
#include <QList>
#include <QString>

class DbfWriter
{
public:
    enum class Memo { None, Dbase3, Dbase4 };

    struct Field
    {
        QByteArray name;
        char type;
        int length;
        int decimals = 0;
    };

    // `languageDriver` is header byte 29 (0xC8 Windows-1250, 0x64 Latin-2, 0x68 Kamenický).
    DbfWriter(QList<Field> fields, Memo memo = Memo::None, quint8 languageDriver = 0xC8, int blockSize = 512);

    // A row of raw field contents (already in the file's code page), by field
    // in order; each is padded: texts with blanks on the right, numbers on the
    // left. Memo fields take the memo's bytes, which go to the .dbt.
    void addRow(const QList<QByteArray> &values, bool deleted = false);

    QByteArray table() const;
    QByteArray memoFile() const;
    // Writes <folder>/<baseName>.dbf and, with memos, .dbt.
    void write(const QString &folder, const QString &baseName) const;

private:
    QList<Field> m_fields;
    Memo m_memo;
    quint8 m_languageDriver;
    int m_blockSize;
    QList<QByteArray> m_rows;
    QByteArray m_memoBytes;
};
