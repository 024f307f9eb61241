#include "TestSupport.h"

#include "DatabaseEngine.h"
#include "Error.h"
#include "FieldRefusal.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtTest>

TempDataFolder::TempDataFolder() : m_previous(qgetenv("TRELVO_DATA_DIR"))
{
    if (!m_dir.isValid())
        qFatal("cannot create a temporary folder");
    qputenv("TRELVO_DATA_DIR", m_dir.path().toUtf8());
}

TempDataFolder::~TempDataFolder()
{
    if (m_previous.isNull())
        qunsetenv("TRELVO_DATA_DIR");
    else
        qputenv("TRELVO_DATA_DIR", m_previous);
}

QString TempDataFolder::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

OpenCompany::OpenCompany()
{
    data = std::make_unique<TUrazData>();
    QDir().mkpath(folder.path() + QStringLiteral("Firm1"));
    data->CreateCompanyDatabase(QStringLiteral("Firm1\\"));
    data->ConnectDatabases(QStringLiteral("Firm1\\"));
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void WriteFormat1Backup(const QString &path, const QMap<QString, QString> &header,
                        const QList<std::pair<QString, QByteArray>> &entries)
{
    QByteArray bytes = QByteArrayLiteral("TRELVO-ZALOHA\r\n\x1a");
    QDataStream stream(&bytes, QIODevice::Append);
    stream.setVersion(QDataStream::Qt_6_0);
    stream.setByteOrder(QDataStream::BigEndian);
    stream << quint16(1);
    QByteArray headerBytes;
    {
        QDataStream headerStream(&headerBytes, QIODevice::WriteOnly);
        headerStream.setVersion(QDataStream::Qt_6_0);
        headerStream << header;
    }
    stream << headerBytes << QCryptographicHash::hash(headerBytes, QCryptographicHash::Sha256);
    for (const auto &[name, contents] : entries) {
        stream << quint8(1) << name << qint64(contents.size());
        stream.writeRawData(contents.constData(), int(contents.size()));
        stream << QCryptographicHash::hash(contents, QCryptographicHash::Sha256);
    }
    stream << quint8(0) << quint32(entries.size());
    WriteFile(path, bytes);
}

QString ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const TrelvoError &error) {
        return error.message();
    }
    return QString();
}

int CountRows(Connection &connection, const QString &table)
{
    return connection.select(SqlFormat("SELECT COUNT(*) AS N FROM %s", {SqlValue::name(table)})).integer(0, QStringLiteral("N"));
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// ------------------------------------------------------------ test registry

#include "TestMain.h"

#include <vector>

QList<TestFactory> &RegisteredTests()
{
    static QList<TestFactory> tests;
    return tests;
}

QByteArray MissingProgram(const QString &program, const QString &package)
{
    return QStringLiteral("%1 is not installed: install the package %2 (scripts/setup --test installs every program "
                          "the tests need).")
        .arg(program, package)
        .toLocal8Bit();
}

int RunRegisteredTests(int argc, char *argv[])
{
    // Files a test moves to the trash go to a trash of its own, in the same
    // temporary area as the data folders, never into the user's trash or the
    // folder the test was started from.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    // The print system is pointed at a server that is not there, so that every
    // machine has no printer and the tests of that case always run.
    qputenv("CUPS_SERVER", QByteArray(home.path().toUtf8() + "/no-print-server"));
    // A first argument that names a test class runs that class alone, with
    // the remaining arguments ("test_injuries SchoolRecordTest save").
    QString only;
    if (argc > 1)
        for (const TestFactory &factory : RegisteredTests())
            if (QString::fromLatin1(factory()->metaObject()->className()) == QString::fromLocal8Bit(argv[1]))
                only = QString::fromLocal8Bit(argv[1]);
    std::vector<char *> arguments(argv, argv + argc);
    if (!only.isEmpty())
        arguments.erase(arguments.begin() + 1);
    int failed = 0;
    for (const TestFactory &factory : RegisteredTests()) {
        std::unique_ptr<QObject> test = factory();
        if (!only.isEmpty() && QString::fromLatin1(test->metaObject()->className()) != only)
            continue;
        failed += QTest::qExec(test.get(), int(arguments.size()), arguments.data());
    }
    // The embedded engine's threads end here, not while the process exits,
    // where they would race the leak check of a sanitizer build.
    ShutDownDatabaseEngine();
    return failed == 0 ? 0 : 1;
}

namespace {

QByteArray UnzipMember(const QString &unzip, const QString &path, const QString &member)
{
    QProcess process;
    process.start(unzip, {"-p", path, member});
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// "C12" as (11, 2).
QPair<int, int> CellPosition(const QString &reference)
{
    int column = 0, i = 0;
    while (i < reference.size() && reference.at(i).isLetter())
        column = column * 26 + (reference.at(i++).unicode() - 'A' + 1);
    return {reference.mid(i).toInt() - 1, column - 1};
}

} // namespace

int Workbook::rowCount() const
{
    int rows = 0;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        rows = qMax(rows, it.key().first + 1);
    return rows;
}

QStringList Workbook::rowTexts(int row) const
{
    QStringList texts;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        if (it.key().first == row && !it.value().text.isEmpty())
            texts << it.value().text;
    return texts;
}

Workbook ReadWorkbook(const QString &path)
{
    Workbook workbook;
    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty())
        return workbook;
    workbook.available = true;

    QStringList shared;
    QXmlStreamReader strings(UnzipMember(unzip, path, "xl/sharedStrings.xml"));
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == QLatin1String("si"))
            shared << strings.readElementText(QXmlStreamReader::IncludeChildElements);

    // The styles whose number format shows a date.
    QHash<int, QString> formats;
    QList<int> styleFormats;
    QXmlStreamReader styles(UnzipMember(unzip, path, "xl/styles.xml"));
    bool inCellStyles = false;
    while (!styles.atEnd()) {
        const auto token = styles.readNext();
        if (token == QXmlStreamReader::StartElement && styles.name() == QLatin1String("numFmt"))
            formats.insert(styles.attributes().value("numFmtId").toInt(),
                           styles.attributes().value("formatCode").toString());
        else if (token == QXmlStreamReader::StartElement && styles.name() == QLatin1String("cellXfs"))
            inCellStyles = true;
        else if (token == QXmlStreamReader::EndElement && styles.name() == QLatin1String("cellXfs"))
            inCellStyles = false;
        else if (token == QXmlStreamReader::StartElement && inCellStyles && styles.name() == QLatin1String("xf"))
            styleFormats << styles.attributes().value("numFmtId").toInt();
    }

    QXmlStreamReader sheet(UnzipMember(unzip, path, "xl/worksheets/sheet1.xml"));
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement || sheet.name() != QLatin1String("c"))
            continue;
        const auto attributes = sheet.attributes();
        const QPair<int, int> position = CellPosition(attributes.value("r").toString());
        const QString type = attributes.value("t").toString();
        const int style = attributes.value("s").toInt();
        QString value;
        while (!(sheet.isEndElement() && sheet.name() == QLatin1String("c")) && !sheet.atEnd()) {
            sheet.readNext();
            if (sheet.isStartElement() && sheet.name() == QLatin1String("v"))
                value = sheet.readElementText();
        }
        WorkbookCell cell;
        if (type == QLatin1String("s")) {
            cell.text = shared.value(value.toInt());
        } else {
            cell.isNumber = true;
            cell.number = value.toDouble();
            cell.text = value;
            const QString format = formats.value(styleFormats.value(style));
            cell.isDate = format.contains('d') && format.contains('y');
            if (cell.isDate)
                workbook.dateFormat = format;
        }
        workbook.cells.insert(position, cell);
    }
    return workbook;
}

bool ShowsLengthLimit(QLineEdit *edit, int size)
{
    const QString before = edit->text();
    const QString tooLong(size + 1, QLatin1Char('x'));
    edit->setText(tooLong);
    const bool kept = edit->text() == tooLong;
    const QString reason = RefusalOf(edit);
    edit->setText(QString(size, QLatin1Char('x')));
    const bool fits = RefusalOf(edit).isEmpty();
    edit->setText(before);
    if (!kept || !reason.contains(QString::number(size)) || !fits)
        qWarning("ShowsLengthLimit(%d): kept %d, reason \"%s\", fits %d", size, kept, qPrintable(reason), fits);
    return kept && reason.contains(QString::number(size)) && fits;
}
