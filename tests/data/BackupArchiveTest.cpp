#include "BackupArchive.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>

namespace {

// Entries that cross the archive's pieces and frames (1 MiB each): nothing,
// a few bytes, bytes that do not compress and bytes that compress well.
QMap<QString, QByteArray> sampleEntries()
{
    QByteArray noise(3 * 1024 * 1024 + 12345, Qt::Uninitialized);
    QRandomGenerator generator(29);
    for (char &c : noise)
        c = char(generator.bounded(256));
    QByteArray text;
    while (text.size() < 5 * 1024 * 1024)
        text += "Jan Novák; zlomenina předloktí; pracovní neschopnost 14 dní;\r\n";
    return {{"prazdny", QByteArray()},
            {"Firm.ini", QByteArray("[Firma]\r\nName=Stavby Nov\xe1k\r\n")},
            {"sum.bin", noise},
            {"databaze.fbk", text}};
}

const BackupHeader Header = {{"Druh", "firma"}, {"Nazev", "Stavby Novák"}};

void writeArchive(const QString &path, const QString &password, const QMap<QString, QByteArray> &entries)
{
    BackupArchive::writeFile(path, Header, password, [&](BackupArchiveWriter &writer) {
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            writer.beginEntry(entry.key());
            // Written in uneven parts, as the engine sends a backup.
            for (qsizetype at = 0; at < entry.value().size(); at += 40000)
                writer.write(entry.value().constData() + at, qMin<qsizetype>(40000, entry.value().size() - at));
            writer.endEntry();
        }
    });
}

QByteArray readEntry(const BackupArchive &archive, const QString &name)
{
    QByteArray bytes;
    const auto entry = archive.open(name);
    char buffer[7000];  // reads that do not line up with the pieces either
    while (const qint64 got = entry->read(buffer, sizeof buffer))
        bytes.append(buffer, got);
    return bytes;
}

// A device that takes `room` bytes and then refuses, like a full disk.
class FullDevice : public QBuffer
{
public:
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        if (pos() + size > m_room) {
            setErrorString("No space left on device");
            return -1;
        }
        return QBuffer::writeData(data, size);
    }

private:
    qint64 m_room;
};

const QString Password = QStringLiteral("Žluťoučký kůň 🐴 úpěl");

} // namespace

class BackupArchiveTest : public QObject
{
    Q_OBJECT

    TempDataFolder m_folder;
    QString m_plain;
    QString m_encrypted;

private slots:
    void initTestCase()
    {
        m_plain = m_folder.file("plain.trz");
        m_encrypted = m_folder.file("encrypted.trz");
        writeArchive(m_plain, QString(), sampleEntries());
        writeArchive(m_encrypted, Password, sampleEntries());
    }

    void everyEntryComesBackWhole_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("compressed") << "plain";
        QTest::newRow("compressed and encrypted") << "encrypted";
        QTest::newRow("format 1 of earlier versions") << "format1";
    }

    void everyEntryComesBackWhole()
    {
        QFETCH(QString, which);
        const QMap<QString, QByteArray> entries = sampleEntries();
        QString path = which == "plain" ? m_plain : m_encrypted;
        if (which == "format1") {
            path = m_folder.file("format1.trz");
            QList<std::pair<QString, QByteArray>> list;
            for (auto entry = entries.begin(); entry != entries.end(); ++entry)
                list.append({entry.key(), entry.value()});
            WriteFormat1Backup(path, Header, list);
        }
        const bool encrypted = which == "encrypted";
        QCOMPARE(BackupArchive::isEncrypted(path), encrypted);

        QList<double> progress;
        const BackupArchive archive =
            BackupArchive::read(path, encrypted ? Password : QString(), [&](double done) { progress << done; });
        QCOMPARE(archive.encrypted(), encrypted);
        QCOMPARE(archive.header(), Header);
        QCOMPARE(archive.entryNames(), entries.keys());
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        QCOMPARE(progress.last(), 1.0);
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            QVERIFY2(readEntry(archive, entry.key()) == entry.value(), qPrintable(entry.key()));
            QVERIFY(archive.bytes(entry.key()) == entry.value());
        }
    }

    void compressedFileIsSmall()
    {
        // The noise does not compress; the repeated text nearly vanishes.
        const qint64 noise = sampleEntries().value("sum.bin").size();
        QVERIFY(QFileInfo(m_plain).size() < noise + 200 * 1024);
        QVERIFY(QFileInfo(m_encrypted).size() < noise + 200 * 1024);
    }

    void badFilesAreRefused_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        const QString wrong = "není správné";
        const QString damaged = "je poškozená";
        const QString cut = "je neúplná";
        QTest::newRow("wrong password") << "encrypted" << "" << "Zlutoucky kun 🐴 upel" << wrong;
        QTest::newRow("password in another case") << "encrypted" << "" << Password.toUpper() << wrong;
        QTest::newRow("no password") << "encrypted" << "" << "" << "je zašifrovaná";
        QTest::newRow("encrypted, byte of the salt") << "encrypted" << "byte:24" << Password << "poškozená (záhlaví";
        QTest::newRow("encrypted, byte of the head's checksum") << "encrypted" << "byte:head-1" << Password << damaged;
        QTest::newRow("encrypted, first frame") << "encrypted" << "byte:head+10" << Password << damaged;
        QTest::newRow("encrypted, byte in the middle") << "encrypted" << "byte:half" << Password << damaged;
        QTest::newRow("encrypted, last byte") << "encrypted" << "byte:-1" << Password << damaged;
        QTest::newRow("encrypted, cut in the head") << "encrypted" << "cut:40" << Password << cut;
        QTest::newRow("encrypted, cut in half") << "encrypted" << "cut:half" << Password << cut;
        QTest::newRow("encrypted, last byte missing") << "encrypted" << "cut:-1" << Password << cut;
        QTest::newRow("encrypted, a byte added") << "encrypted" << "append" << Password << damaged;
        QTest::newRow("plain, byte in the middle") << "plain" << "byte:half" << "" << damaged;
        QTest::newRow("plain, last byte") << "plain" << "byte:-1" << "" << "Nelze ji obnovit";
        QTest::newRow("plain, cut in half") << "plain" << "cut:half" << "" << cut;
        QTest::newRow("plain, a byte added") << "plain" << "append" << "" << damaged;
    }

    void badFilesAreRefused()
    {
        QFETCH(QString, which);
        QFETCH(QString, damage);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QByteArray bytes = ReadFile(which == "plain" ? m_plain : m_encrypted);
        // The head: magic, version, method, costs, salt, stream header, key check, checksum.
        const int head = BackupArchive::Magic.size() + 2 + 1 + (which == "plain" ? 0 : 8 + 16 + 24 + 32) + 32;
        const QString where = damage.section(':', 1);
        const qsizetype at = where == "half"     ? bytes.size() / 2
                             : where == "-1"     ? bytes.size() - 1
                             : where == "head-1" ? head - 1
                             : where == "head+10" ? head + 10
                                                  : where.toInt();
        if (damage.startsWith("byte"))
            bytes[at] = char(bytes[at] ^ 0x01);
        else if (damage.startsWith("cut"))
            bytes.truncate(at);
        else if (damage == "append")
            bytes.append('\0');
        const QString path = m_folder.file("bad.trz");
        WriteFile(path, bytes);

        const QString error = ErrorOf([&] {
            const BackupArchive archive = BackupArchive::read(path, password);
            // Whatever the check let through, nothing of a bad file comes out whole.
            readEntry(archive, "databaze.fbk");
        });
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void passwordIsTheLettersTyped()
    {
        // The same letters typed as a letter with a separate accent (as some
        // systems do) open the backup as well.
        const QString decomposed = Password.normalized(QString::NormalizationForm_D);
        QVERIFY(decomposed != Password);
        QCOMPARE(BackupArchive::read(m_encrypted, decomposed).header(), Header);
        bool wrong = false;
        try {
            BackupArchive::read(m_encrypted, Password + " ");
        } catch (const WrongBackupPassword &) {
            wrong = true;
        }
        QVERIFY(wrong);
    }

    void fullDiskIsReported_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("missing");
        QTest::newRow("nothing fits") << "" << -1;
        QTest::newRow("the head fits") << "" << -2;
        QTest::newRow("all but the last byte") << "" << 1;
        QTest::newRow("encrypted, all but the last byte") << "heslo" << 1;
    }

    void fullDiskIsReported()
    {
        QFETCH(QString, password);
        QFETCH(int, missing);
        const QByteArray noise = sampleEntries().value("sum.bin").left(1500000);
        const auto write = [&](QIODevice &device) {
            BackupArchiveWriter writer(device, "zaloha.trz", Header, password);
            writer.beginEntry("sum.bin");
            writer.write(noise.constData(), noise.size());
            writer.endEntry();
            writer.finish();
        };
        QBuffer whole;
        whole.open(QIODevice::WriteOnly);
        write(whole);
        const qint64 room = missing == -1 ? 0 : missing == -2 ? 100 : whole.size() - missing;
        FullDevice device(room);
        const QString error = ErrorOf([&] { write(device); });
        QVERIFY2(error.contains("dost místa"), qPrintable(error));
    }

    void failedFileWriteLeavesNothing()
    {
        WriteFile(m_folder.file("a.bin"), QByteArray(1000, 'a'));
        const QString partial = m_folder.file("castecna.trz");
        const QString error = ErrorOf([&] {
            BackupArchive::writeFile(partial, Header, "heslo", [&](BackupArchiveWriter &writer) {
                writer.addFile({"a", m_folder.file("a.bin")});
                writer.addFile({"b", m_folder.file("chybi.bin")});
            });
        });
        QVERIFY2(error.contains("nelze přečíst"), qPrintable(error));
        QCOMPARE(QDir(m_folder.path()).entryList({"castecna*"}, QDir::Files | QDir::Hidden), QStringList());
    }
};

TRELVO_TEST(BackupArchiveTest)
#include "BackupArchiveTest.moc"
