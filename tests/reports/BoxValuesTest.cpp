#include "Base64.h"
#include "Error.h"
#include "Exporters.h"
#include "ReportEngine.h"
#include "TestMain.h"

#include <QBuffer>
#include <QImage>

namespace {

// A card per row: a wide picture box filled from the row's FOTOGRAFIE and a
// caption below it.
const QByteArray PictureTemplate = R"({"name":"fotky","pages":[{"margins":36,"bands":[
  {"kind":"masterData","name":"karta","height":60,"source":"lide","boxes":[
     {"kind":"picture","name":"foto","x":0,"y":0,"w":80,"h":40,"base64":"FOTOGRAFIE","border":"LTRB"},
     {"name":"jmeno","x":0,"y":42,"w":200,"h":16,"text":"[JMENO]"}]}]}]})";

QString encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return EncodeBase64(bytes);
}

QImage redSquare()
{
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    return picture;
}

// One card per value: FOTOGRAFIE a column of the rows, stored as it is (a
// memo), or a variable of the program.
PreparedDocument prepareCards(const QStringList &photos, bool fromVariable = false)
{
    ResultSet rows;
    rows.columns = {"JMENO"};
    if (!fromVariable)
        rows.columns << "FOTOGRAFIE";
    for (int i = 0; i < photos.size(); ++i) {
        rows.rows << QVariantList{QString("Karta %1").arg(i + 1)};
        if (!fromVariable)
            rows.rows.last() << photos.at(i);
    }
    QuerySource source(rows, {"FOTOGRAFIE"});
    ReportEngine engine(ParseTemplate(PictureTemplate, "fotky.json"));
    engine.setSource("lide", &source);
    int row = 0;
    engine.variables = [&](const QString &name) -> std::optional<QVariant> {
        if (name == "FOTOGRAFIE")
            return photos.value(row++);
        return std::nullopt;
    };
    return *engine.prepare();
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 70 && qBlue(pixel) < 70;
}

bool isWhite(QRgb pixel)
{
    return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240;
}

// Two rows of one band, a department and an employee, told apart by WORKER.
const QByteArray StyleTemplate = R"json({"name":"strediska","pages":[{"margins":0,"bands":[
  {"kind":"masterData","name":"radek","height":20,"source":"polozky","style":"IF(WORKER, 'italic', '')","boxes":[
     {"name":"id","x":12,"y":0,"w":64,"h":20,"text":"[ID]","style":"IF(WORKER, 'right', 'center')"},
     {"name":"nazev","x":76,"y":0,"w":152,"h":20,"text":"[NAME]","bold":true,"style":"IF(WORKER, 'regular', '')"},
     {"name":"adresa","x":228,"y":0,"w":184,"h":20,"text":"[ADRESA]"}]}]}]})json";

struct Item
{
    bool worker;
    QString id, name;
};

PreparedDocument prepareItems(const QByteArray &json, const QList<Item> &items)
{
    ReportEngine engine(ParseTemplate(json, "strediska.json"));
    CountedProgramSource source([&] { return int(items.size()); });
    engine.setSource("polozky", &source);
    engine.variables = [&](const QString &name) -> std::optional<QVariant> {
        const Item &item = items.at(source.position);
        if (name == "WORKER")
            return item.worker;
        if (name == "ID")
            return item.id;
        if (name == "NAME")
            return item.name;
        if (name == "ADRESA")
            return QString("Hlavní 1");
        return std::nullopt;
    };
    return *engine.prepare();
}

} // namespace

class PictureBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void base64PicturePrintsInItsBoxKeepingItsProportions_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("fromVariable");
        QTest::newRow("PNG") << encoded(redSquare(), "PNG") << false;
        QTest::newRow("JPEG") << encoded(redSquare(), "JPEG") << false;
        QTest::newRow("BMP as the employee photo is kept") << BitmapToBase64(redSquare()) << false;
        QString broken = encoded(redSquare(), "PNG");
        for (int at = 76; at < broken.size(); at += 78)
            broken.insert(at, "\r\n");
        QTest::newRow("PNG broken into lines of 76") << broken << false;
        QTest::newRow("PNG from a variable") << encoded(redSquare(), "PNG") << true;
    }

    void base64PicturePrintsInItsBoxKeepingItsProportions()
    {
        QFETCH(QString, value);
        QFETCH(bool, fromVariable);
        const PreparedDocument document = prepareCards({value}, fromVariable);
        const QImage page = PageToImage(document.pages.first(), 96);  // one pixel per layout unit
        // The square picture fills the height of the 80 x 40 box, centred:
        // red in the middle, the page's white at both ends of the box.
        const QRectF box = document.itemsNamed("foto").first().rect;
        QCOMPARE(box, QRectF(36, 36, 80, 40));
        const int middle = int(box.center().y());
        QVERIFY(isRed(page.pixel(int(box.center().x()), middle)));
        QVERIFY(isRed(page.pixel(int(box.left()) + 24, middle)));
        QVERIFY(isRed(page.pixel(int(box.right()) - 24, middle)));
        QVERIFY(isWhite(page.pixel(int(box.left()) + 10, middle)));
        QVERIFY(isWhite(page.pixel(int(box.right()) - 10, middle)));
    }

    void valueThatIsNoPictureLeavesTheBoxEmpty_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << QString();
        QTest::newRow("length not a multiple of 4") << QString("abc");
        QTest::newRow("only padding") << QString("====");
        QTest::newRow("text, not Base64") << QString("Žádná fotka!");
        QTest::newRow("Base64 of no picture") << EncodeBase64("BM this is not a bitmap");
        QTest::newRow("picture cut short") << encoded(redSquare(), "PNG").left(40);
    }

    void valueThatIsNoPictureLeavesTheBoxEmpty()
    {
        QFETCH(QString, value);
        // Between two good cards, so that nothing of theirs leaks into it.
        const QString good = encoded(redSquare(), "PNG");
        PreparedDocument document;
        try {
            document = prepareCards({good, value, good});
        } catch (const TrelvoError &error) {
            QFAIL(qPrintable(error.message()));
        }
        const QList<PreparedItem> photos = document.itemsNamed("foto");
        QCOMPARE(photos.size(), 3);
        QVERIFY(!photos.at(0).picture.isNull());
        QVERIFY(photos.at(1).picture.isNull());
        QVERIFY(!photos.at(2).picture.isNull());
        QCOMPARE(document.textOf("jmeno"), QString("Karta 1Karta 2Karta 3"));
        const QImage page = PageToImage(document.pages.first(), 96);
        QVERIFY(isWhite(page.pixel(photos.at(1).rect.center().toPoint())));
    }
};

class RowStyleTest : public QObject
{
    Q_OBJECT

private slots:
    void departmentAndEmployeeRowsOfOneBandLookDifferent()
    {
        const PreparedDocument document =
            prepareItems(StyleTemplate, {{false, "12", "Výroba"}, {true, "0042", "Novák Jan"}});
        const QList<PreparedItem> ids = document.itemsNamed("id");
        const QList<PreparedItem> names = document.itemsNamed("nazev");
        const QList<PreparedItem> addresses = document.itemsNamed("adresa");
        QCOMPARE(ids.size(), 2);
        // The department: upright, number centred, name bold as the box has it.
        QCOMPARE(ids.at(0).hAlign, HAlign::Center);
        QVERIFY(!ids.at(0).font.italic);
        QVERIFY(names.at(0).font.bold && !names.at(0).font.italic);
        QVERIFY(!addresses.at(0).font.italic);
        // The employee: italic from the band, number on the right; the name's
        // own "regular" comes after the band's italic.
        QCOMPARE(ids.at(1).hAlign, HAlign::Right);
        QVERIFY(ids.at(1).font.italic);
        QVERIFY(!names.at(1).font.bold && !names.at(1).font.italic);
        QVERIFY(addresses.at(1).font.italic);
        QCOMPARE(addresses.at(1).hAlign, HAlign::Left);
        // The rest of the font is the template's.
        QCOMPARE(ids.at(1).font.family, ids.at(0).font.family);
        QCOMPARE(ids.at(1).font.size, ids.at(0).font.size);
    }

    void blankFormIgnoresTheStyle()
    {
        ReportEngine engine(ParseTemplate(StyleTemplate, "strediska.json"));
        engine.blank = true;
        const PreparedDocument document = *engine.prepare();
        QCOMPARE(document.itemsNamed("id").first().hAlign, HAlign::Left);
        QVERIFY(document.itemsNamed("nazev").first().font.bold);
    }

    void unknownStyleWordNamesTheBox()
    {
        QByteArray json = StyleTemplate;
        json.replace("'right'", "'rigth'");
        try {
            prepareItems(json, {{true, "1", "Novák"}});
            QFAIL("no error");
        } catch (const TrelvoError &error) {
            QVERIFY2(error.message().contains("„id“") && error.message().contains("„rigth“"),
                     qPrintable(error.message()));
        }
    }
};

TRELVO_TEST(PictureBoxTest)
TRELVO_TEST(RowStyleTest)

#include "BoxValuesTest.moc"
