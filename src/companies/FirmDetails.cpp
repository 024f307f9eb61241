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
    const QString number = QString(digits, QLatin1Char('0')) + QString::number(start);
    return prefix + number.right(digits) + QStringLiteral("  ");
}

void SaveFirmDetails(const TFirm &firm, const QString &firmIniPath, Connection &company)
{
    const QString street = (firm.address.street + QLatin1Char(' ') + firm.address.houseNumber).trimmed();
    company.change([&] {
        company.execute(SqlFormat(QStringLiteral("UPDATE OR INSERT INTO FIRMAINFO (ID, JMENO, ADRULICE, ADROBEC, ADRPSC) "
                                                 "VALUES (1, '%s', '%s', '%s', '%s') MATCHING (ID);"),
                                  {SqlValue::text(firm.name), SqlValue::text(street), SqlValue::text(firm.address.town),
                                   SqlValue::text(firm.address.postcode)}));
        // The file last: when it cannot be written the row is rolled back.
        ReplaceFirm(firm, firmIniPath);
    });
}
