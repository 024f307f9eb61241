// The dBASE reader over tables written byte by byte: both memo layouts, the
// field types, deleted rows, the code pages and the files it must refuse.

#include "DbfTable.h"
#include "DbfWriter.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "Error.h"

#include <QLocale>
#include <QTemporaryDir>

namespace {

const QString Czech = QStringLiteral("Příliš žluťoučký kůň");
const QByteArray CzechIn1250 = "\x50\xF8\xED\x6C\x69\x9A\x20\x9E\x6C\x75\x9D\x6F\x75\xE8\x6B\xFD\x20\x6B\xF9\xF2";
const QByteArray CzechIn852 = "\x50\xFD\xA1\x6C\x69\xE7\x20\xA7\x6C\x75\x9C\x6F\x75\x9F\x6B\xEC\x20\x6B\x85\xE5";
const QByteArray CzechInKamenicky = "\x50\xA9\xA1\x6C\x69\xA8\x20\x91\x6C\x75\x9F\x6F\x75\x87\x6B\x98\x20\x6B\x96\xA4";

QList<DbfWriter::Field> sampleFields()
{
    return {{"NAME", 'C', 30}, {"AMOUNT", 'N', 8, 2}, {"RATE", 'F', 10, 3}, {"ACTIVE", 'L', 1},
            {"BORN", 'D', 8}, {"NOTE", 'M', 10}};
}

// Three rows, the second marked deleted.
DbfWriter sampleTable(DbfWriter::Memo memo, int blockSize = 512)
{
    DbfWriter writer(sampleFields(), memo, 0xC8, blockSize);
    writer.addRow({CzechIn1250, "12.50", "-0.125", "T", "19800229", "Pozn\xE1mka: \"prvn\xED\" \x9A\xE1" "dek\r\ndruh\xFD \xF8\xE1" "dek"});
    writer.addRow({"smazan\xFD", "1", "1", "F", "20000101", "pry\xE8"}, true);
    writer.addRow({"", "", "", "?", "", ""});
    return writer;
}

} // namespace

class DbfTableTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Numbers must read with a decimal point even where the locale writes a comma.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    }

    void readsEveryFieldType_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("blockSize");
        QTest::newRow("dBASE III, 512-byte blocks") << int(DbfWriter::Memo::Dbase3) << 512;
        QTest::newRow("dBASE IV, 64-byte blocks") << int(DbfWriter::Memo::Dbase4) << 64;
        QTest::newRow("dBASE IV, 512-byte blocks") << int(DbfWriter::Memo::Dbase4) << 512;
    }
    void readsEveryFieldType()
    {
        QFETCH(int, layout);
        QFETCH(int, blockSize);
        QTemporaryDir dir;
        sampleTable(DbfWriter::Memo(layout), blockSize).write(dir.path(), QStringLiteral("Zamest"));
        const DbfTable table = DbfTable::open(dir.filePath(QStringLiteral("Zamest.dbf")));

        QCOMPARE(table.rowCount(), 2);
        QCOMPARE(table.deletedCount(), 1);
        QCOMPARE(table.recordNumber(1), 3);
        QCOMPARE(table.fieldIndex(QStringLiteral("note")), 5);

        QCOMPARE(table.value(0, QStringLiteral("NAME")), QVariant(Czech));
        QCOMPARE(table.value(0, QStringLiteral("AMOUNT")).toDouble(), 12.5);
        QCOMPARE(table.value(0, QStringLiteral("RATE")).toDouble(), -0.125);
        QCOMPARE(table.value(0, QStringLiteral("ACTIVE")), QVariant(true));
        QCOMPARE(table.value(0, QStringLiteral("BORN")), QVariant(QDate(1980, 2, 29)));
        // A memo longer than one 64-byte block, its line break kept.
        QCOMPARE(table.value(0, QStringLiteral("NOTE")).toString(),
                 QStringLiteral("Poznámka: \"první\" šádek\r\ndruhý řádek"));
        QCOMPARE(table.displayText(0, 1), QStringLiteral("12.50"));
        QCOMPARE(table.displayText(0, 4), QStringLiteral("29.2.1980"));

        // Empty fields are null, whatever their type ("?" is an unknown logical).
        for (int field = 0; field < table.fields().size(); ++field) {
            if (table.fields().at(field).type == 'C')
                QCOMPARE(table.value(1, field).toString(), QString());
            else
                QVERIFY2(table.value(1, field).isNull(), qPrintable(table.fields().at(field).name));
        }
    }

    void decodesTheCodePageOfTheFile_data()
    {
        QTest::addColumn<int>("languageDriver");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Windows-1250") << 0xC8 << CzechIn1250;
        QTest::newRow("Latin-2 (852)") << 0x64 << CzechIn852;
        QTest::newRow("Czech OEM (852)") << 0x1F << CzechIn852;
        QTest::newRow("Kamenický") << 0x68 << CzechInKamenicky;
        QTest::newRow("unknown: Windows-1250") << 0x00 << CzechIn1250;
    }
    void decodesTheCodePageOfTheFile()
    {
        QFETCH(int, languageDriver);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        DbfWriter writer({{"NAME", 'C', 25}}, DbfWriter::Memo::None, quint8(languageDriver));
        writer.addRow({bytes});
        writer.write(dir.path(), QStringLiteral("t"));
        QCOMPARE(DbfTable::open(dir.filePath(QStringLiteral("t.dbf"))).value(0, 0).toString(), Czech);
    }

    void refusesBrokenFiles_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a dBASE file") << "text" << "není tabulka dBASE";
        QTest::newRow("unknown version byte") << "version" << "není tabulka dBASE";
        QTest::newRow("record length not the fields' sum") << "length" << "není tabulka dBASE";
        QTest::newRow("cut short") << "truncate" << "zkrácený";
        QTest::newRow("memo file missing") << "nodbt" << "soubor poznámek „Zamest.dbt“";
        QTest::newRow("memo block past the end") << "block" << "blok 99";
        QTest::newRow("number field with letters") << "number" << "pole AMOUNT neobsahuje číslo, ale „1x5“";
        QTest::newRow("impossible date") << "date" << "pole BORN neobsahuje datum";
        QTest::newRow("empty file") << "empty" << "není tabulka dBASE";
    }
    void refusesBrokenFiles()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Zamest.dbf"));
        DbfWriter writer = sampleTable(DbfWriter::Memo::Dbase3);
        if (damage == QLatin1String("number"))
            writer.addRow({"x", "1x5"});
        if (damage == QLatin1String("date"))
            writer.addRow({"x", "", "", "", "20230231"});
        writer.write(dir.path(), QStringLiteral("Zamest"));
        QByteArray bytes = writer.table();
        if (damage == QLatin1String("text"))
            bytes = "Jméno;Příjmení\r\nJan;Novák\r\n";
        else if (damage == QLatin1String("version"))
            bytes[0] = char(0x30);
        else if (damage == QLatin1String("length"))
            bytes[10] = char(bytes[10] + 1);
        else if (damage == QLatin1String("truncate"))
            bytes.chop(20);
        else if (damage == QLatin1String("nodbt"))
            QVERIFY(QFile::remove(dir.filePath(QStringLiteral("Zamest.dbt"))));
        else if (damage == QLatin1String("block")) {
            // The memo field of the first row: after the header and the other fields.
            const int at = 32 + 32 * 6 + 1 + 1 + 30 + 8 + 10 + 1 + 8;
            QCOMPARE(bytes.mid(at, 10), QByteArray("         1"));
            bytes.replace(at, 10, "        99");
        } else if (damage == QLatin1String("empty"))
            bytes.clear();
        WriteFile(path, bytes);

        const QString error = ErrorOf([&] { DbfTable::open(path); });
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("Zamest.db")), qPrintable(error));
    }

    void findsTheMemoFileInAnyLetterCase()
    {
        QTemporaryDir dir;
        const DbfWriter writer = sampleTable(DbfWriter::Memo::Dbase3);
        WriteFile(dir.filePath(QStringLiteral("ZAMEST.DBF")), writer.table());
        WriteFile(dir.filePath(QStringLiteral("ZAMEST.DBT")), writer.memoFile());
        const DbfTable table = DbfTable::open(dir.filePath(QStringLiteral("ZAMEST.DBF")));
        QVERIFY(table.value(0, QStringLiteral("NOTE")).toString().startsWith(QStringLiteral("Poznámka")));
    }
};

TRELVO_TEST(DbfTableTest)
#include "DbfTableTest.moc"
