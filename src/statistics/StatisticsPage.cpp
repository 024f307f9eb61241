#include "StatisticsPage.h"

#include "DrawnTabBar.h"
#include "Error.h"
#include "MessageBoxes.h"
#include "PreviewLogic.h"
#include "PreviewPane.h"
#include "StatisticChartView.h"
#include "UrazData.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include "DateEdit.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The breakdowns in the order of their radio buttons.
const QList<QPair<StatisticBreakdown, const char *>> Breakdowns{
    {StatisticBreakdown::Pohlavi, "Pohlaví (Ženy - Muži)"},
    {StatisticBreakdown::Praxe, "Délka praxe"},
    {StatisticBreakdown::Vek, "Věk zaměstnance"},
    {StatisticBreakdown::Hodina, "Hodina úrazu (1..24)"},
    {StatisticBreakdown::Tyden, "Týden (Pondělí ... Neděle)"},
    {StatisticBreakdown::Mesic, "Měsíc (Leden ... Prosinec)"},
    {StatisticBreakdown::Year, "Rok vzniku úrazu"},
    {StatisticBreakdown::Stredisko, "Střediska"},
};

const char *MinHint = "Nastaví datum podle nejstaršího záznamu";
const char *MaxHint = "Nastaví datum podle nejnovějšího záznamu";

DateEdit *DatePicker(const QString &name, QWidget *parent)
{
    auto *edit = new DateEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QPushButton *Button(const QString &caption, const QString &name, const QString &hint, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

} // namespace

StatisticsPage::StatisticsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatistikaPage"));
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(buildListingPage());
    m_stack->addWidget(buildChartPage());
    m_tabs = new DrawnTabBar(DrawnTabBar::Variant::MainPages, false, this);
    m_tabs->setObjectName(QStringLiteral("StatistikaTabs"));
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->addTab(QStringLiteral("Výpis"));
    m_tabs->addTab(QStringLiteral("Graf"));
    connect(m_tabs, &QTabBar::currentChanged, m_stack, &QStackedWidget::setCurrentIndex);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_tabs);
    showDates();
}

QWidget *StatisticsPage::buildListingPage()
{
    auto *page = new QWidget(this);
    auto *panel = new QWidget(page);
    auto *left = new QVBoxLayout(panel);

    auto *order = new QGroupBox(QStringLiteral("Třídit podle :"), panel);
    auto *orderLayout = new QVBoxLayout(order);
    m_listingOrder = new QButtonGroup(this);
    const QStringList names = TStatistic::ListingOrderNames();
    for (int key = 0; key < names.size(); ++key) {
        auto *radio = new QRadioButton(names.at(key), order);
        radio->setChecked(key == 0);
        m_listingOrder->addButton(radio, key);
        orderLayout->addWidget(radio);
    }
    left->addWidget(order);

    auto *dates = new QGridLayout();
    m_listingFrom = DatePicker(QStringLiteral("VypisOd"), panel);
    m_listingTo = DatePicker(QStringLiteral("VypisDo"), panel);
    auto *min = Button(QStringLiteral("Min"), QStringLiteral("VypisMin"), QString::fromUtf8(MinHint), panel);
    auto *max = Button(QStringLiteral("Max"), QStringLiteral("VypisMax"), QString::fromUtf8(MaxHint), panel);
    dates->addWidget(new QLabel(QStringLiteral("Od"), panel), 0, 0);
    dates->addWidget(m_listingFrom, 0, 1);
    dates->addWidget(min, 0, 2);
    dates->addWidget(new QLabel(QStringLiteral("Do"), panel), 1, 0);
    dates->addWidget(m_listingTo, 1, 1);
    dates->addWidget(max, 1, 2);
    left->addLayout(dates);
    auto *create = Button(QStringLiteral("Vytvoř"), QStringLiteral("VypisVytvor"), QString(), panel);
    left->addWidget(create);
    left->addStretch(1);

    m_preview = new TPreviewPane(page);
    m_preview->setObjectName(QStringLiteral("VypisNahled"));
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(panel);
    layout->addWidget(m_preview, 1);

    connect(min, &QPushButton::clicked, this, [this] {
        run([this] {
            readControls();
            m_logic.listingMin(connection());
        });
    });
    connect(max, &QPushButton::clicked, this, [this] {
        run([this] {
            readControls();
            m_logic.listingMax(connection());
        });
    });
    connect(create, &QPushButton::clicked, this, &StatisticsPage::createListing);
    return page;
}

QWidget *StatisticsPage::buildChartPage()
{
    auto *page = new QWidget(this);
    auto *panel = new QWidget(page);
    auto *left = new QVBoxLayout(panel);
    left->addWidget(new QLabel(QStringLiteral("Zvolte období, které má být\n zahrnuto do statistiky"), panel));

    auto *dates = new QGridLayout();
    m_chartFrom = DatePicker(QStringLiteral("GrafOd"), panel);
    m_chartTo = DatePicker(QStringLiteral("GrafDo"), panel);
    auto *min = Button(QStringLiteral("Min"), QStringLiteral("GrafMin"), QString::fromUtf8(MinHint), panel);
    auto *max = Button(QStringLiteral("Max"), QStringLiteral("GrafMax"), QString::fromUtf8(MaxHint), panel);
    dates->addWidget(new QLabel(QStringLiteral("Od"), panel), 0, 0);
    dates->addWidget(m_chartFrom, 0, 1);
    dates->addWidget(min, 0, 2);
    dates->addWidget(new QLabel(QStringLiteral("Do"), panel), 1, 0);
    dates->addWidget(m_chartTo, 1, 1);
    dates->addWidget(max, 1, 2);
    left->addLayout(dates);

    auto *breakdown = new QGroupBox(QStringLiteral("Členit na:"), panel);
    auto *breakdownLayout = new QVBoxLayout(breakdown);
    m_breakdown = new QButtonGroup(this);
    for (int i = 0; i < Breakdowns.size(); ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(Breakdowns.at(i).second), breakdown);
        radio->setChecked(i == 0);
        m_breakdown->addButton(radio, i);
        breakdownLayout->addWidget(radio);
    }
    left->addWidget(breakdown);

    auto *measure = new QGroupBox(QStringLiteral("Zobrazovat :"), panel);
    auto *measureLayout = new QVBoxLayout(measure);
    m_measure = new QButtonGroup(this);
    const QStringList measures{QStringLiteral("Počet úrazů"), QStringLiteral("Dnů pracovní neschopnosti")};
    for (int i = 0; i < measures.size(); ++i) {
        auto *radio = new QRadioButton(measures.at(i), measure);
        radio->setChecked(i == 0);
        m_measure->addButton(radio, i);
        measureLayout->addWidget(radio);
    }
    left->addWidget(measure);

    auto *create = Button(QStringLiteral("Vytvoř graf"), QStringLiteral("VytvorGraf"), QString(), panel);
    auto *print = Button(QStringLiteral("Tisk"), QStringLiteral("TiskGrafu"), QString(), panel);
    left->addWidget(create);
    left->addWidget(print);
    left->addStretch(1);

    m_chart = new StatisticChartView(page);
    m_chart->setObjectName(QStringLiteral("Graf"));
    m_chart->setMinimumSize(300, 200);

    auto *right = new QVBoxLayout();
    right->addWidget(m_chart, 1);
    right->addWidget(buildControlStrip());
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(panel);
    layout->addLayout(right, 1);

    connect(min, &QPushButton::clicked, this, [this] {
        run([this] {
            readControls();
            m_logic.chartMin(connection());
        });
    });
    connect(max, &QPushButton::clicked, this, [this] {
        run([this] {
            readControls();
            m_logic.chartMax(connection());
        });
    });
    connect(create, &QPushButton::clicked, this, &StatisticsPage::createChart);
    connect(print, &QPushButton::clicked, this, &StatisticsPage::printChart);
    return page;
}

QWidget *StatisticsPage::buildControlStrip()
{
    // Two rows, so that no caption is cut at the window's starting width:
    // the kind and the 3D view above, zoom and pan below.
    auto *strip = new QWidget(this);
    auto *rows = new QVBoxLayout(strip);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QHBoxLayout;
    auto *moves = new QHBoxLayout;
    rows->addLayout(layout);
    rows->addLayout(moves);

    layout->addWidget(new QLabel(QStringLiteral("Typ grafu"), strip));
    m_kind = new QComboBox(strip);
    m_kind->setObjectName(QStringLiteral("TypGrafu"));
    m_kind->addItems({QStringLiteral("Sloupcový"), QStringLiteral("Koláčový"), QStringLiteral("Čárový"),
                      QStringLiteral("Plošný"), QStringLiteral("Čarový II")});
    m_kind->setCurrentIndex(-1);
    layout->addWidget(m_kind);

    layout->addWidget(new QLabel(QStringLiteral("Rotace:"), strip));
    m_rotation = new QScrollBar(Qt::Horizontal, strip);
    m_rotation->setObjectName(QStringLiteral("Rotace"));
    m_rotation->setRange(270, 360);
    m_rotation->setValue(360);
    m_rotation->setMinimumWidth(80);
    layout->addWidget(m_rotation);
    layout->addWidget(new QLabel(QStringLiteral("2D"), strip));
    m_depth = new QScrollBar(Qt::Horizontal, strip);
    m_depth->setObjectName(QStringLiteral("Hloubka"));
    m_depth->setRange(1, 100);
    m_depth->setValue(15);
    m_depth->setMinimumWidth(80);
    layout->addWidget(m_depth);
    layout->addWidget(new QLabel(QStringLiteral("3D"), strip));
    m_3d = new QCheckBox(QStringLiteral("3D:"), strip);
    m_3d->setObjectName(QStringLiteral("Zobrazeni3D"));
    layout->addWidget(m_3d);
    m_rotation->setEnabled(false);
    m_depth->setEnabled(false);

    auto *zoomIn = Button(QStringLiteral("Zvětšit"), QStringLiteral("Zvetsit"), QString(), strip);
    auto *zoomOut = Button(QStringLiteral("Zmenšit"), QStringLiteral("Zmensit"), QString(), strip);
    m_reset = Button(QStringLiteral("Základní nast."), QStringLiteral("ZakladniNastaveni"), QString(), strip);
    m_reset->setEnabled(false);
    layout->addStretch(1);
    moves->addWidget(zoomIn);
    moves->addWidget(zoomOut);
    moves->addWidget(m_reset);
    const QList<std::tuple<PanDirection, const char *, const char *, const char *>> pans{
        {PanDirection::Left, "\u2190", "PosunVlevo", "Posun grafu do leva"},
        {PanDirection::Up, "\u2191", "PosunNahoru", "Posun grafu nahoru"},
        {PanDirection::Down, "\u2193", "PosunDolu", "Posun grafu dolů"},
        {PanDirection::Right, "\u2192", "PosunVpravo", "Posun grafu do prava"},
    };
    for (const auto &[direction, arrow, name, hint] : pans) {
        auto *button = Button(QString::fromUtf8(arrow), QString::fromLatin1(name), QString::fromUtf8(hint), strip);
        button->setMaximumWidth(32);
        moves->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, direction = direction] { m_chart->pan(direction); });
    }
    moves->addStretch(1);

    m_chart->setDepth(m_depth->value());
    connect(m_kind, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_chart->setKind(index < 0 ? ChartKind::Bar : ChartKind(index)); });
    connect(m_3d, &QCheckBox::toggled, this, [this](bool on) {
        m_chart->set3D(on);
        m_rotation->setEnabled(on);
        m_depth->setEnabled(on);
    });
    connect(m_rotation, &QScrollBar::valueChanged, m_chart, &StatisticChartView::setRotation);
    connect(m_depth, &QScrollBar::valueChanged, m_chart, &StatisticChartView::setDepth);
    connect(zoomIn, &QPushButton::clicked, this, [this] { m_chart->zoom(120); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { m_chart->zoom(80); });
    connect(m_reset, &QPushButton::clicked, m_chart, &StatisticChartView::resetView);
    connect(m_chart, &StatisticChartView::viewChanged, this,
            [this] { m_reset->setEnabled(m_chart->viewState().resetEnabled()); });
    return strip;
}

void StatisticsPage::companyOpened(TUrazData &dataModule, const TFirm &)
{
    m_data = &dataModule;
    clearResults();
}

void StatisticsPage::companyClosed()
{
    m_data = nullptr;
    clearResults();
}

void StatisticsPage::clearResults()
{
    m_logic.clear();
    m_chart->clearChart();
    m_preview->setDocument(PreparedDocument());
}

Connection &StatisticsPage::connection()
{
    return m_data ? m_data->ZUserDataConnection : CompanyConnection();
}

void StatisticsPage::readControls()
{
    m_logic.listingFrom = m_listingFrom->date();
    m_logic.listingTo = m_listingTo->date();
    m_logic.chartFrom = m_chartFrom->date();
    m_logic.chartTo = m_chartTo->date();
    m_logic.listingKey = std::max(0, m_listingOrder->checkedId());
    m_logic.breakdown = Breakdowns.value(std::max(0, m_breakdown->checkedId())).first;
    m_logic.measure = m_measure->checkedId() == 1 ? StatisticMeasure::DnuNeschopnosti : StatisticMeasure::PocetUrazu;
}

void StatisticsPage::showDates()
{
    m_listingFrom->setDate(m_logic.listingFrom);
    m_listingTo->setDate(m_logic.listingTo);
    m_chartFrom->setDate(m_logic.chartFrom);
    m_chartTo->setDate(m_logic.chartTo);
}

bool StatisticsPage::run(const std::function<void()> &work)
{
    const StatisticPageLogic before = m_logic;
    // The statements and the printout block the window; the cursor says so.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        work();
        QGuiApplication::restoreOverrideCursor();
        showDates();
        return true;
    } catch (const TrelvoError &error) {
        QGuiApplication::restoreOverrideCursor();
        m_logic = before;
        ShowError(this, error);
    }
    return false;
}

void StatisticsPage::createListing()
{
    const bool done = run([this] {
        readControls();
        m_preview->setDocument(m_logic.createListing(connection()));
    });
    const QString problem = StatisticPageLogic::PeriodProblem(m_logic.listingFrom, m_logic.listingTo);
    if (done && !problem.isEmpty())
        Inform(this, problem);
}

void StatisticsPage::createChart()
{
    const bool done = run([this] {
        readControls();
        m_chart->showChart(m_logic.createChart(connection()));
    });
    const QString problem = StatisticPageLogic::PeriodProblem(m_logic.chartFrom, m_logic.chartTo);
    if (done && !problem.isEmpty())
        Inform(this, problem);
}

void StatisticsPage::printChart()
{
    if (!PrinterInstalled()) {
        Notice(this, QString::fromUtf8(NoPrinterMessage));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!m_chart->printTo(printer))
        ShowError(this, QStringLiteral("Graf nelze vytisknout: tiskárna „%1“ tisk nepřijala.").arg(printer.printerName()));
}
