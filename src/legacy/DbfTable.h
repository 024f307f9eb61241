#pragma once

// Our own reader of dBASE III and IV tables (.dbf) with their memo files
// (.dbt), as the earlier program versions left them in a company's folder.
//
// The whole table is read into memory when it is opened: the old employee
// table is small, and a file that is broken anywhere is refused before any
// of it is used. Rows marked deleted are skipped. Texts are decoded from the
// file's code page (the language-driver byte of the header): Windows-1250,
// Latin-2 (852) or Kamenický (895); Windows-1250 when the byte names none
// of them. Numbers are read with a decimal point whatever the locale.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// The code pages the reader decodes.
enum class DbfCodePage { Windows1250, Latin2, Kamenicky };

// The code page named by the language-driver byte; Windows-1250 when the byte
// names none the reader knows.
DbfCodePage DbfCodePageOf(quint8 languageDriver);
QString DecodeDbfText(const QByteArray &bytes, DbfCodePage codePage);

struct DbfField
{
    QString name;      // upper case, as in the file
    char type = 'C';   // C, N, F, L, D or M
    int length = 0;
    int decimals = 0;
    int offset = 0;    // within the row, after the deletion mark
};

class DbfTable
{
public:
    // Reads the table and, when it has memo fields, the memo file beside it
    // (same name ending in .dbt, in any letter case). Throws TrelvoError with
    // a Czech sentence naming the file when it is no dBASE table, is cut
    // short, lacks its memo file or holds a value its field type cannot hold.
    static DbfTable open(const QString &path);

    QString path() const { return m_path; }
    DbfCodePage codePage() const { return m_codePage; }
    const QList<DbfField> &fields() const { return m_fields; }
    // The field's position, the name compared without regard to case; -1 when missing.
    int fieldIndex(const QString &name) const;

    // Rows not marked deleted, in table order.
    int rowCount() const { return int(m_rows.size()); }
    // The number of rows marked deleted that were skipped.
    int deletedCount() const { return m_deleted; }
    // The row's position in the file, counting deleted rows, from 1 (for messages).
    int recordNumber(int row) const { return m_recordNumbers.at(row); }

    // The value of a field: a QString for C and M (trailing blanks of C
    // removed), a double for N and F, a bool for L and a QDate for D. An
    // empty field (blanks, "?" for a logical field) gives a null QVariant.
    QVariant value(int row, int field) const { return m_rows.at(row).at(field); }
    QVariant value(int row, const QString &field) const;
    // The value as the grid shows it: dates d.M.yyyy, logicals "T"/"F", empty for null.
    QString displayText(int row, int field) const;

private:
    QString m_path;
    DbfCodePage m_codePage = DbfCodePage::Windows1250;
    QList<DbfField> m_fields;
    QList<QVariantList> m_rows;
    QList<int> m_recordNumbers;
    int m_deleted = 0;
};
