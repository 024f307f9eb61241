// Saving the company's details (FIRMAINFO and "Firm.ini" together, the file
// replaced in one step) and the personal-number preview and counter.

#include "FirmDetails.h"
#include "ProfileFile.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "Connection.h"

namespace {

TFirm sampleFirm()
{
    TFirm firm;
    firm.name = QStringLiteral("Stavby \\ Mosty s.r.o.");
    firm.address = {QStringLiteral("Brno"), QStringLiteral("602 00"), QStringLiteral("Údolní"), QStringLiteral("53")};
    firm.personalNumberPrefix = QStringLiteral("Z-  ");
    firm.personalNumberDigits = 4;
    firm.personalNumberStart = 17;
    firm.schoolInjuries = true;
    return firm;
}

QStringList firmInfo(Connection &company)
{
    const ResultSet row = company.select("SELECT JMENO, ADRULICE, ADROBEC, ADRPSC FROM FIRMAINFO WHERE ID=1;");
    return {row.text(0, QStringLiteral("JMENO")), row.text(0, QStringLiteral("ADRULICE")),
            row.text(0, QStringLiteral("ADROBEC")), row.text(0, QStringLiteral("ADRPSC"))};
}

} // namespace

class FirmDetailsTest : public QObject
{
    Q_OBJECT

private slots:
    void preview_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("preview");
        QTest::newRow("four digits") << "Z" << qint64(1) << 4 << "Z0001  ";
        QTest::newRow("number longer than the digits") << "Z" << qint64(123456) << 3 << "Z456  ";
        QTest::newRow("number as long as the digits") << "" << qint64(999999) << 6 << "999999  ";
        QTest::newRow("prefix blanks kept") << " A " << qint64(7) << 1 << " A 7  ";
        QTest::newRow("largest start") << "X" << qint64(2147483647) << 6 << "X483647  ";
    }
    void preview()
    {
        QFETCH(QString, prefix);
        QFETCH(qint64, start);
        QFETCH(int, digits);
        QFETCH(QString, preview);
        QCOMPARE(PersonalNumberPreview(prefix, start, digits), preview);
    }

    void digitCounterStaysBetweenOneAndSix()
    {
        QCOMPARE(ClampPersonalNumberDigits(0), 1);
        QCOMPARE(ClampPersonalNumberDigits(-3), 1);
        QCOMPARE(ClampPersonalNumberDigits(4), 4);
        QCOMPARE(ClampPersonalNumberDigits(7), 6);
    }

    void savingWritesTheFileAnewAndTheHeadingRow()
    {
        OpenCompany company;
        const QString ini = company.folder.file(QStringLiteral("Firm1/Firm.ini"));
        WriteFile(ini, "[Firma]\r\nName=Stará\r\nUnknownKey=zbytek\r\n[Jine]\r\nA=1\r\n");

        const TFirm firm = sampleFirm();
        SaveFirmDetails(firm, ini, company.company());

        TFirm read;
        LoadFirm(read, ini);
        QCOMPARE(read.name, firm.name);  // a backslash as typed
        QCOMPARE(read.personalNumberPrefix, firm.personalNumberPrefix);  // trailing blanks kept
        QCOMPARE(read.personalNumberDigits, 4);
        QVERIFY(read.schoolInjuries);
        // Written anew: nothing of the old file stays.
        QVERIFY(!ProfileFile(ini).keyExists(QStringLiteral("Firma"), QStringLiteral("UnknownKey")));
        QVERIFY(ProfileFile(ini).sectionKeys(QStringLiteral("Jine")).isEmpty());
        QCOMPARE(firmInfo(company.company()),
                 (QStringList{QStringLiteral("Stavby \\\\ Mosty s.r.o."), QStringLiteral("Údolní 53"),
                              QStringLiteral("Brno"), QStringLiteral("602 00")}));
    }

    void aRefusedSaveKeepsTheOldFileAndRow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fileWritable");
        QTest::newRow("emoji in the name") << QStringLiteral("Firma 😀") << true;
        QTest::newRow("file cannot be written") << QStringLiteral("Nová") << false;
    }
    void aRefusedSaveKeepsTheOldFileAndRow()
    {
        QFETCH(QString, name);
        QFETCH(bool, fileWritable);
        OpenCompany company;
        const QString ini = company.folder.file(QStringLiteral("Firm1/Firm.ini"));
        SaveFirmDetails(sampleFirm(), ini, company.company());
        const QByteArray before = ReadFile(ini);
        const QStringList rowBefore = firmInfo(company.company());

        TFirm changed = sampleFirm();
        changed.name = name;
        // A folder that does not exist stands for a file that cannot be written.
        const QString target = fileWritable ? ini : company.folder.file(QStringLiteral("Chybi/Firm.ini"));
        const QString error = ErrorOf([&] { SaveFirmDetails(changed, target, company.company()); });
        QVERIFY(!error.isEmpty());
        if (name.contains(QStringLiteral("😀")))
            QVERIFY2(error.contains(QStringLiteral("😀")), qPrintable(error));
        QCOMPARE(ReadFile(ini), before);
        company.company().commit();
        QCOMPARE(firmInfo(company.company()), rowBefore);
    }
};

TRELVO_TEST(FirmDetailsTest)
#include "FirmDetailsTest.moc"
