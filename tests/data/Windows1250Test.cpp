#include "TestMain.h"
#include "Windows1250.h"

class Windows1250Test : public QObject
{
    Q_OBJECT

private slots:
    void firstCharacterOutside_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("outside");
        QTest::newRow("Czech letters fit") << QString::fromUtf8("Žluťoučký kůň „úpěl“ – €") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("emoji is one character") << QString::fromUtf8("Ano 😀 ne") << QString::fromUtf8("😀");
        QTest::newRow("Chinese") << QString::fromUtf8("Firma 中国") << QString::fromUtf8("中");
        QTest::newRow("first of several") << QString::fromUtf8("aÆ😀") << QString::fromUtf8("Æ");
    }

    void firstCharacterOutside()
    {
        QFETCH(QString, text);
        QTEST(FirstCharacterOutsideWindows1250(text), "outside");
    }
};

TRELVO_TEST(Windows1250Test)
#include "Windows1250Test.moc"
