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
    return EmptyRecord(SchoolRecordTable(), now.date(), QTime(now.time().hour(), now.time().minute()));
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
    return {firm.name, firm.address.streetLine(), firm.address.postcode, firm.address.town, firm.ico, firm.dic};
}
