#include "SchoolRecord.h"

#include "Connection.h"
#include "Firm.h"
#include "SqlLiteral.h"

#include <QStringList>

const RecordTable &SchoolRecordTable()
{
    using K = ColumnKind;
    static const RecordTable table{
        QStringLiteral("URAZZAKA"),
        {
            {"ID", K::Integer}, {"IDZAM", K::Integer},
            {"EVIDCISLO"}, {"VYKONAVA"},
            {"ZADRULICE"}, {"ZADROBEC"}, {"ZADRPSC"},
            {"ICO"}, {"DIC"}, {"SKOLA"},
            {"POJISTK"}, {"POJISTN"}, {"ZADOST", K::Flag},
            {"JMENO"}, {"PRIJMENI"}, {"NAROZEN", K::Date},
            {"ADRPULICE"}, {"ADRPOBEC"}, {"ADRPPSC"},
            {"TRIDA"}, {"ZJMENO"}, {"ZPRIJMENI"},
            {"ADRZULICE"}, {"ADRZOBEC"}, {"ADRZPSC"},
            {"VYROZUM"}, {"DATUMURAZ", K::Date}, {"CASURAZ", K::Time},
            {"MISTOURAZU"}, {"CASTTELA"}, {"ZDRZARIZ"},
            {"SMRTELNY", K::Flag}, {"DATUMUMRT", K::OptionalDate}, {"POPISDEJE", K::Memo, "PopisDeje"},
            {"CINNOST"}, {"PRICINA"}, {"PREVENTIV"},
            {"DOZOR"}, {"JINAOSOBA", K::Memo, "DruhaOsoba"}, {"DATUMZAPIS", K::Date},
            {"SVEDEK"}, {"ZAMJMENO"}, {"DALSI", K::Memo, "Dalsi"},
        },
    };
    return table;
}

RecordValues NewSchoolRecord(const QDateTime &now)
{
    const QDate today = now.date();
    const QTime time(now.time().hour(), now.time().minute());
    RecordValues values;
    for (const RecordColumn &column : SchoolRecordTable().columns) {
        switch (column.kind) {
        case ColumnKind::Text:
        case ColumnKind::Memo: values.setText(column.name, QString()); break;
        case ColumnKind::Date: values.setDate(column.name, today); break;
        case ColumnKind::OptionalDate: values.setOptionalDate(column.name, std::nullopt); break;
        case ColumnKind::Time: values.setTime(column.name, time); break;
        case ColumnKind::Flag: values.setFlag(column.name, false); break;
        case ColumnKind::Integer: values.setInteger(column.name, 0); break;
        }
    }
    return values;
}

int SaveSchoolRecord(Connection &connection, RecordValues values, std::optional<int> id)
{
    int stored = 0;
    values.setInteger(QStringLiteral("IDZAM"), 0);
    connection.change([&] {
        stored = id ? *id : connection.nextId(QStringLiteral("URAZZAKA"));
        values.setInteger(QStringLiteral("ID"), stored);
        if (id)
            UpdateRecord(connection, SchoolRecordTable(), values, stored);
        else
            InsertRecord(connection, SchoolRecordTable(), values);
    });
    return stored;
}

std::optional<RecordValues> ReadSchoolRecord(Connection &connection, int id)
{
    return ReadRecord(connection, SchoolRecordTable(), id);
}

void DeleteSchoolRecord(Connection &connection, int id)
{
    connection.change([&] {
        connection.execute(SqlFormat(QStringLiteral("DELETE FROM URAZZAKA WHERE ID=%d;"), {SqlValue::integer(id)}));
    });
}

SchoolOperator SchoolOperatorOf(const TFirm &firm)
{
    // Street and house number with one space between; a missing part leaves
    // no stray blank behind.
    QStringList street;
    for (const QString &part : {firm.address.street, firm.address.houseNumber})
        if (!part.isEmpty())
            street << part;
    return {firm.name, street.join(QLatin1Char(' ')), firm.address.postcode, firm.address.town, firm.ico, firm.dic};
}
