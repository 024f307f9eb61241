/*
 * Computes the personal-number preview and the digit counter's limits, and writes the company's
 * name and address into row 1 of FIRMAINFO. HeadingOf gives the four values in the table's column
 * order. WriteHeading turns them into one UPDATE OR INSERT that matches ID 1. Both SaveFirmDetails
 * and StoreFirmHeading run WriteHeading inside company.change: the first together with rewriting
 * "Firm.ini", the second only after it finds the stored row different from the record.
 */
#include "FirmDetails.h"

#include "Connection.h"
#include "SqlLiteral.h"

#include <QtGlobal>

int ClampPersonalNumberDigits(int digits)
{
    return qBound(FewestPersonalNumberDigits, digits, MostPersonalNumberDigits);
}

QString PersonalNumberPreview(const QString &prefix, qint64 start, int digits)
{
    // Zeros are put in front and the last `digits` characters kept: ("Z", 1, 4) gives "00001",
    // then "0001"; start 123456 with 4 digits gives "0000123456", then "3456".
    const QString number = QString(digits, QLatin1Char('0')) + QString::number(start);
    return prefix + number.right(digits) + QStringLiteral("  ");
}

namespace {

// The heading's values in the column order of FIRMAINFO: JMENO, ADRULICE,
// ADROBEC, ADRPSC.
QStringList HeadingOf(const TFirm &firm)
{
    return {firm.name, firm.address.streetLine(), firm.address.town, firm.address.postcode};
}

void WriteHeading(const TFirm &firm, Connection &company)
{
    const QStringList heading = HeadingOf(firm);
    const QString table = QStringLiteral("FIRMAINFO");
    const auto text = [&](int index, const char *column) {
        // Each value is prepared by SqlValue for its own FIRMAINFO column before it goes between
        // the quotes of the statement.
        return SqlValue::text(heading.at(index)).into(table, QLatin1String(column));
    };
    company.execute(SqlFormat("UPDATE OR INSERT INTO FIRMAINFO (ID, JMENO, ADRULICE, ADROBEC, ADRPSC) "
                              "VALUES (1, '%s', '%s', '%s', '%s') MATCHING (ID);",
                              {text(0, "JMENO"), text(1, "ADRULICE"), text(2, "ADROBEC"), text(3, "ADRPSC")}));
}

}  // namespace

void SaveFirmDetails(const TFirm &firm, const QString &firmIniPath, Connection &company)
{
    company.change([&] {
        WriteHeading(firm, company);
        // The file last: when it cannot be written the row is rolled back.
        ReplaceFirm(firm, firmIniPath);
    });
}

bool StoreFirmHeading(const TFirm &firm, Connection &company)
{
    const ResultSet stored = company.select(
        "SELECT JMENO, ADRULICE, ADROBEC, ADRPSC FROM FIRMAINFO WHERE ID=1;");
    if (!stored.isEmpty()) {
        QStringList current;
        // Stored texts are unescaped so they compare with the plain texts of the record.
        for (const char *column : {"JMENO", "ADRULICE", "ADROBEC", "ADRPSC"})
            current << UnescapeSqlText(stored.text(0, QLatin1String(column)));
        // An equal row means nothing is written. When there is no row 1, the code goes on to the
        // write, which inserts it.
        if (current == HeadingOf(firm))
            return false;
    }
    company.change([&] { WriteHeading(firm, company); });
    return true;
}
