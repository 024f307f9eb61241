// The texts on screen are spelled as on the printed documents: no window, list
// heading, list item or printout template may bring back a wrong form the
// program once showed.

#include "TestMain.h"

#include <QDirIterator>
#include <QFile>

// Collects the program's sources once, and each data row then searches all of them for one
// misspelling.
class SpellingTest : public QObject
{
    Q_OBJECT

    // Every window layout, printout template and source file of the program.
    QHash<QString, QString> m_files;

private slots:
    void initTestCase()
    {
        // QT_TESTCASE_SOURCEDIR is this test's own source folder, and the program's sources lie
        // two levels up under src.
        const QString sources = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../src");
        QDirIterator it(sources, {"*.ui", "*.json", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Each key is the path relative to src. The extra character dropped is the slash after
            // the folder name.
            m_files.insert(it.filePath().mid(sources.size() + 1), QString::fromUtf8(file.readAll()));
        }
        // Requiring more than 100 files catches a wrong source path, which would find nothing and
        // let every row pass.
        QVERIFY(m_files.size() > 100);
    }

    void noWrongFormComesBack_data()
    {
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<QString>("right");
        const QList<std::pair<const char *, const char *>> words{
            {"Proč k ůrazu", "Proč k úrazu"},
            {"předpoládaná", "předpokládaná"},
            {"<string>Poznamka</string>", "<string>Poznámka</string>"},
            {"pravovní", "pracovní"},
            {"nabo poskytující", "nebo poskytující"},
            {"Ostaní", "Ostatní"},
            {"zákoného", "zákonného"},
            {"Jméno, a příjmení", "Jméno a příjmení"},
            {"Uraz registrovaný", "Úraz registrovaný"},
            {"Uveďte jaké", "Uveďte, jaké"},
            {"bydliště pobytu", "pobytu"},
            {"oraganizace", "organizace"},
            {"odhadnuté riziko", "vyhodnocení rizika"},
            {"mimopracovněprávní", "mimo pracovněprávní"},
            {"\"PSC\"}", "\"PSČ\"}"},
            {"PSC Obce", "PSČ obce"},
        };
        // Each row is named after the wrong form itself, so a failure names the form in the
        // output.
        for (const auto &[wrong, right] : words)
            QTest::newRow(wrong) << QString::fromUtf8(wrong) << QString::fromUtf8(right);
    }
    void noWrongFormComesBack()
    {
        QFETCH(QString, wrong);
        QFETCH(QString, right);
        QStringList found;
        // The search is a plain case-sensitive substring match, and every file holding the wrong
        // form is gathered for the message.
        for (auto file = m_files.constBegin(); file != m_files.constEnd(); ++file)
            if (file.value().contains(wrong))
                found << file.key();
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("„%1“ (správně „%2“) v: %3").arg(wrong, right, found.join(", "))));
    }
};

TRELVO_TEST(SpellingTest)
#include "SpellingTest.moc"
