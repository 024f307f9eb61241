#include "StatisticChartView.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

Q_DECLARE_METATYPE(AxisRange)

namespace {

StatisticChart Departments()
{
    return {QStringLiteral("Počet úrazů v období od 1.1.2024 do 31.12.2024"), QStringLiteral("Seřazeno podle Středisek"),
            {{QStringLiteral("01  Dílna"), 4, QColor(0xFF0000)},
             {QStringLiteral("02  Sklad"), 7, QColor(0x0000FF)},
             {QStringLiteral("03  Kancelář"), 1, QColor(0x008000)}}};
}

// The breakdown with the longest labels: 60 departments, the first with
// 12,937 days of incapacity.
StatisticChart ManyDepartments()
{
    StatisticChart chart{QStringLiteral("Dnů pracovní neschopnosti v období od 1.1.2020 do 31.12.2022"),
                         QStringLiteral("Seřazeno podle Středisek"),
                         {}};
    const QStringList names{"Dílna mechanické údržby",
                            "Sklad hotových výrobků",
                            "Kancelář ředitele",
                            "Lisovna",
                            "Svařovna a montáž ocelových konstrukcí",
                            "Expedice"};
    for (int i = 0; i < 60; ++i)
        chart.points << ChartPoint{QStringLiteral("%1  %2").arg(i + 1, 3, 10, QLatin1Char('0')).arg(names.at(i % 6)),
                                   i == 0 ? 12937.0 : double((i * 7919) % 11000), CycleColor(i)};
    return chart;
}

// The breakdown with the most points: years of practice "<=0" to "≥50".
StatisticChart PracticeYears()
{
    StatisticChart chart{QStringLiteral("Dnů pracovní neschopnosti v období od 1.1.2020 do 31.12.2022"),
                         QStringLiteral("Seřazeno podle praxe postiženého (v letech)"),
                         {}};
    chart.points << ChartPoint{QStringLiteral("<=0"), 12937, CycleColor(5)};
    for (int n = 1; n <= 50; ++n)
        chart.points << ChartPoint{n == 50 ? QStringLiteral("≥50") : QString::number(n), double(12000 - n * 230),
                                   CycleColor(n)};
    return chart;
}

StatisticChart FixtureChart(int which)
{
    return which == 0 ? ManyDepartments() : which == 1 ? PracticeYears() : Departments();
}

double TextLength(const ChartText &text)
{
    QFont font;
    font.setPixelSize(int(text.fontPixels));
    return QFontMetricsF(font).horizontalAdvance(text.text);
}

QList<double> XValues(QAbstractSeries *series)
{
    QList<double> values;
    for (const QPointF &point : static_cast<QXYSeries *>(series)->points())
        values << point.y();
    return values;
}

// The pixels of `image` in exactly `color`.
int CountColor(const QImage &image, const QColor &color)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (color.rgb() & 0xFFFFFF))
                ++count;
    }
    return count;
}

int DifferentPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            if (x.pixel(col, row) != y.pixel(col, row))
                ++count;
    return count;
}

} // namespace

class ChartTest : public QObject
{
    Q_OBJECT

private slots:
    // Sequences of zooms and pans on the automatic ranges of ten points and
    // a largest value of 10 (horizontal -0.5..9.5, vertical 0..12).
    void zoomAndPan_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<AxisRange>("horizontal");
        QTest::addColumn<bool>("resetEnabled");
        QTest::newRow("automatic") << "" << AxisRange{-0.5, 9.5} << false;
        QTest::newRow("zoom in") << "+" << AxisRange{1.5, 7.5} << true;
        QTest::newRow("zoom out") << "-" << AxisRange{-2.5, 11.5} << true;
        // Both act on the current ranges, so they do not cancel out.
        QTest::newRow("in then out") << "+-" << AxisRange{0.3, 8.7} << true;
        QTest::newRow("left") << "L" << AxisRange{0.5, 10.5} << true;
        QTest::newRow("right") << "R" << AxisRange{-1.5, 8.5} << true;
        QTest::newRow("up and down keep horizontal") << "UD" << AxisRange{-0.5, 9.5} << true;
        QTest::newRow("reset") << "+LL0" << AxisRange{-0.5, 9.5} << false;
    }
    void zoomAndPan()
    {
        QFETCH(QString, steps);
        QFETCH(AxisRange, horizontal);
        ChartViewState state;
        state.setPoints(10, 10);
        for (QChar step : steps) {
            switch (step.toLatin1()) {
            case '+': state.zoom(120); break;
            case '-': state.zoom(80); break;
            case 'L': state.pan(PanDirection::Left); break;
            case 'R': state.pan(PanDirection::Right); break;
            case 'U': state.pan(PanDirection::Up); break;
            case 'D': state.pan(PanDirection::Down); break;
            case '0': state.reset(); break;
            }
        }
        QVERIFY2(qAbs(state.horizontal().min - horizontal.min) < 1e-9, qPrintable(QString::number(state.horizontal().min)));
        QVERIFY2(qAbs(state.horizontal().max - horizontal.max) < 1e-9, qPrintable(QString::number(state.horizontal().max)));
        QTEST(state.resetEnabled(), "resetEnabled");
    }

    void verticalPanAndAutomaticTop()
    {
        ChartViewState state;
        state.setPoints(3, 8);
        QCOMPARE(state.vertical(), (AxisRange{0, 10}));
        state.pan(PanDirection::Up);  // the range moves down
        QCOMPARE(state.vertical(), (AxisRange{-1, 9}));
        state.pan(PanDirection::Down);
        state.pan(PanDirection::Down);
        QCOMPARE(state.vertical(), (AxisRange{1, 11}));
        // A fixed view stays when the points change; an automatic one follows.
        state.setPoints(30, 500);
        QCOMPARE(state.vertical(), (AxisRange{1, 11}));
        state.reset();
        QCOMPARE(state.vertical(), (AxisRange{0, 600}));
    }

    // The value axis ends at the first of its steps at least 5 % above the
    // largest value: room for the marks, never twice the largest value.
    void valueAxisEndsALittleAboveTheLargest_data()
    {
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("step");
        QTest::newRow("empty") << 0.0 << 1.0 << 0.2;
        QTest::newRow("one") << 1.0 << 1.2 << 0.2;
        QTest::newRow("seven") << 7.0 << 8.0 << 2.0;
        QTest::newRow("ten") << 10.0 << 12.0 << 2.0;
        QTest::newRow("a round step") << 95.0 << 100.0 << 20.0;
        QTest::newRow("days of incapacity") << 12937.0 << 15000.0 << 2500.0;
        QTest::newRow("just below a step") << 12400.0 << 15000.0 << 2500.0;
    }
    void valueAxisEndsALittleAboveTheLargest()
    {
        QFETCH(double, largest);
        QFETCH(double, top);
        QFETCH(double, step);
        const AxisRange range = ChartViewState::AutomaticVertical(largest);
        QCOMPARE(range.min, 0.0);
        QCOMPARE(range.max, top);
        QVERIFY(range.max >= largest * 1.05);
        QCOMPARE(ChartViewState::ValueStep(range.span()), step);
    }

    // Every series holds the same points in the same order; the title and
    // the foot text are the chart's.
    void everySeriesGetsThePoints()
    {
        StatisticChartView view;
        view.showChart(Departments());
        QCOMPARE(view.titleText(), Departments().title);
        QCOMPARE(view.footText(), QString("Seřazeno podle Středisek"));
        const QList<double> values{4, 7, 1};
        auto *bars = static_cast<QBarSeries *>(view.series(ChartKind::Bar));
        QCOMPARE(bars->barSets().size(), 1);
        QList<double> barValues;
        for (int i = 0; i < bars->barSets().first()->count(); ++i)
            barValues << bars->barSets().first()->at(i);
        QCOMPARE(barValues, values);
        QCOMPARE(XValues(view.series(ChartKind::Line)), values);
        QCOMPARE(XValues(view.series(ChartKind::FastLine)), values);
        QCOMPARE(XValues(static_cast<QAreaSeries *>(view.series(ChartKind::Area))->upperSeries()), values);
        auto *pie = static_cast<QPieSeries *>(view.series(ChartKind::Pie));
        QCOMPARE(pie->count(), 3);
        QCOMPARE(pie->slices().at(1)->label(), QString("02  Sklad 7"));
        QCOMPARE(pie->slices().at(1)->value(), 7.0);

        // A new chart replaces the points instead of adding to them.
        view.showChart(Departments());
        QCOMPARE(pie->count(), 3);
        QCOMPARE(XValues(view.series(ChartKind::Line)).size(), 3);
        view.clearChart();
        QCOMPARE(pie->count(), 0);
        QVERIFY(view.titleText().isEmpty());
        QVERIFY(view.footText().isEmpty());
    }

    void oneSeriesVisibleAndNoneInTheLegend()
    {
        StatisticChartView view;
        view.showChart(Departments());
        for (int kind = 0; kind < ChartKindCount; ++kind) {
            view.setKind(ChartKind(kind));
            for (int other = 0; other < ChartKindCount; ++other)
                QCOMPARE(view.series(ChartKind(other))->isVisible(), other == kind);
            for (QLegendMarker *marker : view.chart()->legend()->markers())
                QVERIFY(!marker->isVisible());
        }
        QCOMPARE(view.chart()->legend()->alignment(), Qt::AlignTop);
        // Value marks on the bars, the lines and the area; the pie's labels
        // carry the label and the value.
        view.resize(640, 420);
        for (ChartKind kind : {ChartKind::Bar, ChartKind::Line, ChartKind::Area, ChartKind::FastLine}) {
            view.setKind(kind);
            QStringList marks;
            for (const ChartText &mark : view.texts().valueMarks)
                marks << mark.text;
            QCOMPARE(marks, (QStringList{"4", "7", "1"}));
        }
        view.setKind(ChartKind::Pie);
        QStringList pieLabels;
        for (const ChartText &label : view.texts().pieLabels)
            pieLabels << label.text;
        pieLabels.sort();
        QCOMPARE(pieLabels, (QStringList{"01  Dílna 4", "02  Sklad 7", "03  Kancelář 1"}));
        // The 3D view is drawn by the overlay alone.
        view.set3D(true);
        for (int other = 0; other < ChartKindCount; ++other)
            QVERIFY(!view.series(ChartKind(other))->isVisible());
    }

    // Every category label and value mark of the dense breakdowns, laid out
    // on the chart itself: no text covers another or leaves the chart, a
    // mark shows the whole number inside the plot, a shortened label keeps
    // its beginning and gives its whole text on the mouse.
    void textsKeepApartAndWhole_data()
    {
        QTest::addColumn<int>("fixture");
        QTest::addColumn<ChartKind>("kind");
        QTest::addColumn<bool>("deep");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("zoomsIn");
        QTest::addColumn<bool>("everyOne");
        const QSize wide(1200, 700), starting(600, 330);
        QTest::newRow("60 departments, bars") << 0 << ChartKind::Bar << false << wide << 0 << true;
        QTest::newRow("51 years of practice, bars") << 1 << ChartKind::Bar << false << wide << 0 << true;
        QTest::newRow("51 years of practice, line") << 1 << ChartKind::Line << false << wide << 0 << true;
        QTest::newRow("60 departments, area") << 0 << ChartKind::Area << false << wide << 0 << true;
        QTest::newRow("60 departments, 3D bars") << 0 << ChartKind::Bar << true << wide << 0 << false;
        QTest::newRow("60 departments, starting size") << 0 << ChartKind::Bar << false << starting << 0 << false;
        QTest::newRow("60 departments, starting size, zoomed in")
            << 0 << ChartKind::Bar << false << starting << 3 << true;
        QTest::newRow("three departments") << 2 << ChartKind::Bar << false << starting << 0 << true;
    }
    void textsKeepApartAndWhole()
    {
        QFETCH(int, fixture);
        QFETCH(ChartKind, kind);
        QFETCH(bool, deep);
        QFETCH(QSize, size);
        QFETCH(int, zoomsIn);
        QFETCH(bool, everyOne);
        const StatisticChart chart = FixtureChart(fixture);
        StatisticChartView view;
        view.resize(size);
        view.show();
        view.showChart(chart);
        view.setKind(kind);
        view.set3D(deep);
        for (int i = 0; i < zoomsIn; ++i)
            view.zoom(120);
        const ChartTexts texts = view.texts();
        const QRectF whole = view.chart()->rect();
        const QRectF plot = view.chart()->plotArea();
        const AxisRange shown = view.viewState().horizontal();
        int visible = 0;
        for (int i = 0; i < chart.points.size(); ++i)
            visible += i >= shown.min && i <= shown.max;

        for (const QList<ChartText> *list : {&texts.categoryLabels, &texts.valueMarks})
            for (int a = 0; a < list->size(); ++a)
                for (int b = a + 1; b < list->size(); ++b)
                    QVERIFY2(!list->at(a).rect.intersects(list->at(b).rect),
                             qPrintable(list->at(a).text + " / " + list->at(b).text));

        for (const ChartText &label : texts.categoryLabels) {
            const QString full = chart.points.at(label.point).label;
            QCOMPARE(label.whole, full);
            QVERIFY2(whole.contains(label.rect), qPrintable(label.text));
            QVERIFY(label.fontPixels >= SmallestChartFontPixels);
            QVERIFY2(TextLength(label) <= (label.upright ? label.rect.height() : label.rect.width()) + 0.5,
                     qPrintable(label.text));
            // Shortened only at the end, the department's code and a good
            // part of its name kept.
            if (label.text != full) {
                QVERIFY2(label.text.endsWith(QChar(0x2026)) && full.startsWith(label.text.chopped(1))
                             && label.text.size() >= 12,
                         qPrintable(label.text));
            }
            QVERIFY2(view.toolTipAt(label.rect.center()).startsWith(full + ": "), qPrintable(full));
        }
        for (const ChartText &mark : texts.valueMarks) {
            QCOMPARE(mark.text, ChartNumber(chart.points.at(mark.point).value));
            QVERIFY2((deep ? whole : plot).adjusted(-0.5, -0.5, 0.5, 0.5).contains(mark.rect), qPrintable(mark.text));
            QVERIFY2(TextLength(mark) <= (mark.upright ? mark.rect.height() : mark.rect.width()),
                     qPrintable(mark.text));
        }
        if (everyOne) {
            QCOMPARE(texts.categoryLabels.size(), visible);
            QCOMPARE(texts.valueMarks.size(), visible);
        } else {
            QVERIFY(texts.categoryLabels.size() >= visible / 3);
        }
        // A bar's whole label and value are on the mouse anywhere over its slot.
        if (!deep && kind == ChartKind::Bar) {
            const AxisRange values = view.viewState().vertical();
            const QPointF inSlot = view.chart()->mapToPosition(
                QPointF(texts.categoryLabels.first().point + 0.4, (values.min + values.max) / 2));
            QCOMPARE(view.toolTipAt(inSlot),
                     chart.points.at(texts.categoryLabels.first().point).label + ": "
                         + ChartNumber(chart.points.at(texts.categoryLabels.first().point).value));
        }
    }

    void numbersAreCzech()
    {
        QCOMPARE(ChartNumber(12937), QString("12\u00A0937"));
        QCOMPARE(ChartNumber(7), QString("7"));
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), MissingProgram("pdftotext", "poppler-utils"));
        // The empty chart's axis counts in tenths with a decimal comma.
        QTemporaryDir folder;
        StatisticChartView view;
        view.resize(640, 420);
        view.show();
        view.clearChart();
        view.saveAs(folder.filePath("prazdny.pdf"), ExportFormat::Pdf);
        QProcess text;
        text.start("pdftotext", {folder.filePath("prazdny.pdf"), "-"});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains("0,2") && !printed.contains("0.2"), qPrintable(printed.toUtf8().toHex(' ')));
    }

    // Slice labels that find no room go to the legend: every slice is named
    // once, nothing covers anything else, the legend stays off the pie.
    void pieLabelsFitOrGoToTheLegend_data()
    {
        QTest::addColumn<int>("fixture");
        QTest::addColumn<bool>("deep");
        QTest::addColumn<bool>("legend");
        QTest::newRow("60 departments") << 0 << false << true;
        QTest::newRow("60 departments, 3D") << 0 << true << true;
        QTest::newRow("three departments") << 2 << false << false;
        QTest::newRow("three departments, 3D") << 2 << true << false;
    }
    void pieLabelsFitOrGoToTheLegend()
    {
        QFETCH(int, fixture);
        QFETCH(bool, deep);
        QFETCH(bool, legend);
        const StatisticChart chart = FixtureChart(fixture);
        StatisticChartView view;
        view.resize(1000, 650);
        view.show();
        view.showChart(chart);
        view.setKind(ChartKind::Pie);
        view.set3D(deep);
        const ChartTexts texts = view.texts();
        const PieLayout pie = view.pieLayout();
        QCOMPARE(!texts.legend.isEmpty(), legend);
        QList<ChartText> all = texts.pieLabels + texts.legend;
        QList<int> named;
        for (const ChartText &text : all) {
            named << text.point;
            QVERIFY2(view.chart()->rect().contains(text.rect), qPrintable(text.text));
            QCOMPARE(text.whole,
                     chart.points.at(text.point).label + " " + ChartNumber(chart.points.at(text.point).value));
        }
        std::sort(named.begin(), named.end());
        QList<int> slices;
        for (int i = 0; i < chart.points.size(); ++i)
            if (chart.points.at(i).value > 0)
                slices << i;
        QCOMPARE(named, slices);
        for (int a = 0; a < all.size(); ++a)
            for (int b = a + 1; b < all.size(); ++b)
                QVERIFY2(!all.at(a).rect.intersects(all.at(b).rect),
                         qPrintable(all.at(a).text + " / " + all.at(b).text));
        if (legend)
            QVERIFY(!pie.legendArea.intersects(pie.ellipse));
    }

    // The 2D and the 3D pie both run clockwise from twelve o'clock: the first
    // slice (a third of the whole) covers two o'clock, the second ten o'clock.
    void piesRunTheSameWay()
    {
        StatisticChartView view;
        view.resize(640, 420);
        view.show();
        view.showChart(Departments());
        view.setKind(ChartKind::Pie);
        for (bool deep : {false, true}) {
            view.set3D(deep);
            const PieLayout pie = view.pieLayout();
            const QImage image = view.renderImage();
            const QPointF centre = pie.ellipse.center();
            auto colourAt = [&](double clockHour) {
                const double angle = (90 - clockHour * 30) * M_PI / 180;
                const QPointF at(centre.x() + std::cos(angle) * pie.ellipse.width() / 4,
                                 centre.y() - std::sin(angle) * pie.ellipse.height() / 4);
                const QPoint pixel = view.mapFromScene(view.chart()->mapToScene(at));
                return image.pixelColor(pixel).rgb() & 0xFFFFFF;
            };
            QCOMPARE(colourAt(2), QColor(0xFF0000).rgb() & 0xFFFFFF);
            QCOMPARE(colourAt(10), QColor(0x0000FF).rgb() & 0xFFFFFF);
        }
    }

    // Kind, zoom, position and 3D stay when a new chart is shown.
    void viewSurvivesNewChart()
    {
        StatisticChartView view;
        view.showChart(Departments());
        view.setKind(ChartKind::Line);
        view.set3D(true);
        view.setRotation(300);
        view.zoom(120);
        view.pan(PanDirection::Left);
        const ChartViewState before = view.viewState();
        StatisticChart other = Departments();
        other.points.append({QStringLiteral("04  Garáž"), 40, QColor(0xFFFF00)});
        view.showChart(other);
        QCOMPARE(view.viewState().kind, ChartKind::Line);
        QVERIFY(view.viewState().view3D);
        QCOMPARE(view.viewState().rotation, 300);
        QCOMPARE(view.viewState().horizontal(), before.horizontal());
        QCOMPARE(view.viewState().vertical(), before.vertical());
        view.resetView();
        QCOMPARE(view.viewState().horizontal(), ChartViewState::AutomaticHorizontal(4));
    }

    // The flat bars carry their point colours; the 3D view is drawn and
    // differs from the flat one, for bars and for the pie.
    void renderedImages_data()
    {
        QTest::addColumn<ChartKind>("kind");
        QTest::newRow("bar") << ChartKind::Bar;
        QTest::newRow("pie") << ChartKind::Pie;
        QTest::newRow("line") << ChartKind::Line;
        QTest::newRow("area") << ChartKind::Area;
    }
    void renderedImages()
    {
        QFETCH(ChartKind, kind);
        StatisticChartView view;
        view.resize(640, 420);
        view.show();
        view.showChart(Departments());
        view.setKind(kind);
        const QImage flat = view.renderImage();
        QCOMPARE(flat.size(), QSize(640, 420));
        if (kind == ChartKind::Bar || kind == ChartKind::Pie)
            for (const ChartPoint &point : Departments().points)
                QVERIFY2(CountColor(flat, point.color) > 50, qPrintable(point.label));
        view.set3D(true);
        const QImage deep = view.renderImage();
        QVERIFY(CountColor(deep, Qt::white) < deep.width() * deep.height());
        QVERIFY(DifferentPixels(flat, deep) > 1000);
        view.setRotation(300);
        QVERIFY(DifferentPixels(deep, view.renderImage()) > 500);
        view.setDepth(80);
        QVERIFY(DifferentPixels(deep, view.renderImage()) > 500);
    }

    // One page with the current view, the foot text included.
    void printsOnePage()
    {
        QVERIFY2(!QStandardPaths::findExecutable("pdfinfo").isEmpty(), MissingProgram("pdfinfo", "poppler-utils"));
        QTemporaryDir folder;
        StatisticChartView view;
        view.resize(640, 420);
        view.show();
        view.showChart(Departments());
        view.set3D(true);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath("graf.pdf"));
        QVERIFY(view.printTo(printer));
        QProcess info;
        info.start("pdfinfo", {folder.filePath("graf.pdf")});
        QVERIFY(info.waitForFinished());
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")));
        QProcess text;
        text.start("pdftotext", {folder.filePath("graf.pdf"), "-"});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains("Seřazeno podle Středisek"), qPrintable(printed));
        QVERIFY(printed.contains("Počet úrazů v období"));
    }
};

TRELVO_TEST(ChartTest)
#include "ChartTest.moc"
