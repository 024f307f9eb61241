// Reading CSV text into records: delimiters, quotes, line breaks inside
// quoted values and the line each record starts on.

#include "CodeListImport.h"
#include "TestMain.h"
#include "TestSupport.h"

class CsvRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void records_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("delimiter");
        QTest::addColumn<QList<QStringList>>("records");
        QTest::addColumn<QList<int>>("lines");
        const QChar semicolon(';'), comma(',');
        QTest::newRow("semicolons, CR LF") << "a;b\r\nc;d\r\n" << semicolon
                                           << QList<QStringList>{{"a", "b"}, {"c", "d"}} << QList<int>{1, 2};
        QTest::newRow("commas, no break at the end") << "a,b\nc,d" << comma
                                                     << QList<QStringList>{{"a", "b"}, {"c", "d"}} << QList<int>{1, 2};
        QTest::newRow("lone CR ends a line") << "a;b\rc;d\r" << semicolon << QList<QStringList>{{"a", "b"}, {"c", "d"}}
                                             << QList<int>{1, 2};
        QTest::newRow("tabs") << "a\tb c\n" << QChar('\t') << QList<QStringList>{{"a", "b c"}} << QList<int>{1};
        QTest::newRow("comma inside quotes, commas between fields")
            << "01,\"Pěstování, chov\",x\n" << comma << QList<QStringList>{{"01", "Pěstování, chov", "x"}}
            << QList<int>{1};
        QTest::newRow("comma unquoted, semicolons between fields")
            << "01;Pěstování, chov\n" << semicolon << QList<QStringList>{{"01", "Pěstování, chov"}} << QList<int>{1};
        QTest::newRow("delimiter inside quotes") << "\"a;b\";c\n" << semicolon << QList<QStringList>{{"a;b", "c"}}
                                                 << QList<int>{1};
        QTest::newRow("quotes written twice") << "1;\"Řekl \"\"ahoj\"\"\";\"\"\"\"\n" << semicolon
                                              << QList<QStringList>{{"1", "Řekl \"ahoj\"", "\""}} << QList<int>{1};
        QTest::newRow("empty quoted and unquoted fields") << ";\"\";\n" << semicolon
                                                          << QList<QStringList>{{"", "", ""}} << QList<int>{1};
        QTest::newRow("quote inside an unquoted value is a character") << "1;12\" disk\n" << semicolon
                                                                        << QList<QStringList>{{"1", "12\" disk"}}
                                                                        << QList<int>{1};
        QTest::newRow("quoted line break")
            << "1;\"dva\nřádky\";x\n2;y;z\n" << semicolon << QList<QStringList>{{"1", "dva\nřádky", "x"}, {"2", "y", "z"}}
            << QList<int>{1, 3};
        QTest::newRow("quoted CR LF kept, the next records' lines counted")
            << "h;i\r\n1;\"a\r\nb\r\nc\"\r\n2;d\r\n" << semicolon
            << QList<QStringList>{{"h", "i"}, {"1", "a\r\nb\r\nc"}, {"2", "d"}} << QList<int>{1, 2, 5};
        QTest::newRow("quoted line break as the last field, no break at the end")
            << "1,\"a\n\"" << comma << QList<QStringList>{{"1", "a\n"}} << QList<int>{1};
        QTest::newRow("blank line") << "a\n\nb\n" << semicolon << QList<QStringList>{{"a"}, {""}, {"b"}}
                                    << QList<int>{1, 2, 3};
        QTest::newRow("empty text") << "" << semicolon << QList<QStringList>{} << QList<int>{};
    }

    void records()
    {
        QFETCH(QString, text);
        QFETCH(QChar, delimiter);
        QFETCH(QList<QStringList>, records);
        QFETCH(QList<int>, lines);
        QList<QStringList> fields;
        QList<int> starts;
        for (const CsvRecord &record : ReadCsvRecords(text, delimiter)) {
            fields << record.fields;
            starts << record.line;
        }
        QCOMPARE(fields, records);
        QCOMPARE(starts, lines);
    }

    void faultsNameTheLineTheRecordStartsOn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("quote never closed") << "h;i\n1;\"otevřeno\n2;x\n"
                                            << "Řádek 2: uvozovky pole nejsou uzavřeny až do konce souboru.";
        QTest::newRow("text after the closing quote") << "h;i\n1;\"a\"b\n"
                                                      << "Řádek 2: za uzavírací uvozovkou nenásleduje oddělovač.";
        QTest::newRow("text after a closing quote two lines down")
            << "h;i\n1;\"a\nb\"c;d\n" << "Řádek 2: za uzavírací uvozovkou nenásleduje oddělovač.";
        QTest::newRow("after a record of three lines") << "1;\"a\nb\nc\"\n2;\"d\"e\n"
                                                       << "Řádek 4: za uzavírací uvozovkou nenásleduje oddělovač.";
    }

    void faultsNameTheLineTheRecordStartsOn()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        const QString error = ErrorOf([&] { ReadCsvRecords(text, QChar(';')); });
        QVERIFY2(error.startsWith(message), qPrintable(error));
    }

    void delimiter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("delimiter");
        QTest::newRow("semicolons") << "KOD;NAZEV\n1,2;x\n" << QChar(';');
        QTest::newRow("commas") << "KOD,NAZEV\n1;2,x\n" << QChar(',');
        QTest::newRow("tabs") << "KOD\tNAZEV\n" << QChar('\t');
        QTest::newRow("semicolons inside quotes do not count") << "\"kód;x\",\"název;y\"\n" << QChar(',');
        QTest::newRow("first record goes on over a quoted line break")
            << "\"KOD\";\"NAZEV,\nDALSI, JINY\";\"X\"\n1,2,3,4\n" << QChar(';');
        QTest::newRow("blank lines before the header") << "\r\n  \r\nKOD,NAZEV\n" << QChar(',');
        QTest::newRow("as many of both: semicolon") << "a;b,c\n" << QChar(';');
        QTest::newRow("none") << "Seznam obcí\nPraha;1\n" << QChar();
    }

    void delimiter()
    {
        QFETCH(QString, text);
        QFETCH(QChar, delimiter);
        QCOMPARE(DetectCsvDelimiter(text), delimiter);
    }
};

TRELVO_TEST(CsvRecordsTest)
#include "CsvRecordsTest.moc"
