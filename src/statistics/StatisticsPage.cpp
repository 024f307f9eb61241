/*
 * The Statistika page: two stacked sub-pages, listing and chart, switched by a tab bar drawn below
 * them. The controls write nothing into the StatisticPageLogic until an action runs; then
 * readControls copies every control into it, the action works on it inside run, and showDates
 * writes the resulting dates back. run keeps a copy of the logic, so a TrelvoError restores it,
 * while reading and listing preparation show progress and can be stopped by the user. The chart's
 * kind, 3D, zoom and pan controls call StatisticChartView directly and never pass through the
 * logic.
 */
#include "StatisticsPage.h"

#include "ReadWithProgress.h"
#include "DrawnTabBar.h"
#include "Error.h"
#include "MessageBoxes.h"
#include "PreviewForm.h"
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
#include <QScopeGuard>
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

// Only creates and names the edit; its date is set later by showDates.
DateEdit *DatePicker(const QString &name, QWidget *parent)
{
    auto *edit = new DateEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// Refuses a period whose field does not hold a whole date, so that nothing
// is worked out from a date the user did not mean and the text stays as typed.
void RequireWholeDates(std::initializer_list<std::pair<const DateEdit *, const char *>> fields)
{
    // Throws on the first field without a valid date, quoting its caption and its text as typed;
    // inside run the error is shown and the logic restored.
    for (const auto &[field, caption] : fields)
        if (!field->date().isValid())
            throw TrelvoError(QStringLiteral("Pole „%1“ neobsahuje celé datum („%2“). Zapište je jako den.měsíc.rok, "
                                             "například 10.5.2024.")
                                  .arg(QString::fromUtf8(caption), field->text()));
}

QPushButton *Button(const QString &caption, const QString &name, const QString &hint, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // An empty hint leaves the tooltip unset.
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

} // namespace

StatisticsPage::StatisticsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatistikaPage"));
    m_stack = new QStackedWidget(this);
    // The sub-pages go into the stack in the order of the tabs, because the tab index is passed
    // straight to setCurrentIndex.
    m_stack->addWidget(buildListingPage());
    m_stack->addWidget(buildChartPage());
    m_tabs = new DrawnTabBar(DrawnTabBar::Variant::MainPages, false, this);
    m_tabs->setObjectName(QStringLiteral("StatistikaTabs"));
    // RoundedSouth draws the tabs for a bar below the pages it switches.
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->addTab(QStringLiteral("Výpis"));
    m_tabs->addTab(QStringLiteral("Graf"));
    connect(m_tabs, &QTabBar::currentChanged, m_stack, &QStackedWidget::setCurrentIndex);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_tabs);
    // Runs last, after both sub-pages have created their date edits, and fills them with the
    // logic's starting period.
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
        // The button id is the listing key, so readControls can store checkedId as it is; key 0
        // starts checked.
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
            // Reading every control first means the showDates that run performs afterwards writes
            // the other dates back unchanged and only the start moves; without it, dates typed
            // since the last action would be overwritten by the logic's older ones.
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
    // Creating the listing needs its own progress and stop handling, so it is a method rather than
    // a plain run.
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
        // The button id is the index into Breakdowns, which readControls maps back to the
        // breakdown.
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
        // Id 1 stands for days of incapacity, any other id for the number of injuries.
        radio->setChecked(i == 0);
        m_measure->addButton(radio, i);
        measureLayout->addWidget(radio);
    }
    left->addWidget(measure);

    auto *create = Button(QStringLiteral("Vytvoř graf"), QStringLiteral("VytvorGraf"), QString(), panel);
    auto *preview = Button(QStringLiteral("Náhled"), QStringLiteral("NahledGrafu"),
                           QStringLiteral("Náhled grafu tak, jak je právě zobrazen"), panel);
    auto *print = Button(QStringLiteral("Tisk"), QStringLiteral("TiskGrafu"), QString(), panel);
    auto *save = Button(QStringLiteral("Uložit"), QStringLiteral("UlozitGraf"),
                        QStringLiteral("Uložit graf jako obrázek PNG nebo dokument PDF"), panel);
    left->addWidget(create);
    // One row, so that the breakdowns keep their room at the window's
    // starting height.
    auto *output = new QHBoxLayout;
    output->addWidget(preview);
    output->addWidget(print);
    output->addWidget(save);
    left->addLayout(output);
    left->addStretch(1);

    m_chart = new StatisticChartView(page);
    m_chart->setObjectName(QStringLiteral("Graf"));
    m_chart->setMinimumSize(300, 200);

    auto *right = new QVBoxLayout();
    right->addWidget(m_chart, 1);
    // buildControlStrip connects to m_chart, so the chart view must exist before this call.
    right->addWidget(buildControlStrip());
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(panel);
    layout->addLayout(right, 1);

    connect(min, &QPushButton::clicked, this, [this] {
        run([this] {
            // As on the listing page; only chartFrom can move.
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
    connect(preview, &QPushButton::clicked, this, &StatisticsPage::previewChart);
    connect(print, &QPushButton::clicked, this, &StatisticsPage::printChart);
    connect(save, &QPushButton::clicked, this, &StatisticsPage::saveChart);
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
    // The items are in the order of ChartKind, because the index is cast to it when the selection
    // changes.
    m_kind->addItems({QStringLiteral("Sloupcový"), QStringLiteral("Koláčový"), QStringLiteral("Čárový"),
                      QStringLiteral("Plošný"), QStringLiteral("Čarový II")});
    // No kind is selected at first; the chart view keeps its own kind until one is chosen, and an
    // index of -1 is taken as bar.
    m_kind->setCurrentIndex(-1);
    layout->addWidget(m_kind);

    layout->addWidget(new QLabel(QStringLiteral("Rotace:"), strip));
    m_rotation = new QScrollBar(Qt::Horizontal, strip);
    m_rotation->setObjectName(QStringLiteral("Rotace"));
    // Rotation 270..360 and depth 1..100 are the ranges the chart view's setters accept; both bars
    // stay disabled until 3D is switched on.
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
    // Enabled only after the chart reports a changed view through viewChanged.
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
        // The init-capture copies the structured binding, which a C++17 lambda cannot capture by
        // name.
        connect(button, &QPushButton::clicked, this, [this, direction = direction] { m_chart->pan(direction); });
    }
    moves->addStretch(1);

    // The starting depth is passed on here because setValue ran before the valueChanged connection
    // below existed.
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
    // Opening and closing a company both drop the old results, in the logic and on screen.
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
    // The chart view and the preview are emptied as well, since they hold their own copies of the
    // results.
    m_chart->clearChart();
    m_preview->setDocument(PreparedDocument());
}

Connection &StatisticsPage::connection()
{
    // Without a company opened through companyOpened, the application's CompanyConnection is used.
    return m_data ? m_data->ZUserDataConnection : CompanyConnection();
}

void StatisticsPage::readControls()
{
    m_logic.listingFrom = m_listingFrom->date();
    m_logic.listingTo = m_listingTo->date();
    m_logic.chartFrom = m_chartFrom->date();
    m_logic.chartTo = m_chartTo->date();
    // With no button checked, checkedId gives -1, which falls back to key 0 and the first
    // breakdown.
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
    // On a TrelvoError the logic goes back to this copy, so nothing half-computed stays, and false
    // is returned.
    const StatisticPageLogic before = m_logic;
    try {
        {
            // The statements and the printout block the window; the cursor
            // says so until they end, however they end.
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
            // The scope guard restores the cursor before showDates or the error box, whether work
            // returns or throws.
            work();
        }
        // Skipped on an error, so the date edits keep what the user typed.
        showDates();
        return true;
    } catch (const TrelvoError &error) {
        m_logic = before;
        ShowError(this, error);
    }
    return false;
}

// A period that ends before it starts is still run; the user is told afterwards why the result
// holds nothing, and only after a finished, unstopped run.
void StatisticsPage::createListing()
{
    bool stopped = false;
    const bool done = run([this, &stopped] {
        RequireWholeDates({{m_listingFrom, "Od"}, {m_listingTo, "Do"}});
        readControls();
        // A long listing shows its progress, reading and preparing alike;
        // stopped, the preview keeps the listing it showed.
        const TStatistic settings = m_logic.listingSettings();
        QList<ListingRowGroup> rows;
        // The settings are taken before reading, and the rows are read through the Connection that
        // ReadWithProgress hands in; false means the user stopped it.
        stopped = !ReadWithProgress(this, connection().settings, QStringLiteral("Výpis úrazů"),
                                    [&](Connection &reader) { rows = settings.listingRows(reader); });
        if (stopped)
            return;
        const std::optional<PreparedDocument> listing = PrepareWithProgress(
            this, [&](const PreparationProgress &progress) { return m_logic.createListing(rows, progress); });
        stopped = !listing;
        if (listing)
            m_preview->setDocument(*listing);
    });
    // After a failed run m_logic has been restored, but the information is then skipped anyway
    // because done is false.
    const QString problem = StatisticPageLogic::PeriodProblem(m_logic.listingFrom, m_logic.listingTo);
    if (done && !stopped && !problem.isEmpty())
        Inform(this, problem);
}

void StatisticsPage::createChart()
{
    bool stopped = false;
    const bool done = run([this, &stopped] {
        RequireWholeDates({{m_chartFrom, "Od"}, {m_chartTo, "Do"}});
        readControls();
        // Computed on a copy, so that a stopped run leaves the chart and the
        // settings as they were.
        StatisticPageLogic computed = m_logic;
        stopped = !ReadWithProgress(this, connection().settings, QStringLiteral("Výpočet grafu"),
                                    [&computed](Connection &reader) { computed.createChart(reader); });
        if (stopped)
            return;
        // Only a finished computation replaces the logic and the shown chart.
        m_logic = computed;
        m_chart->showChart(m_logic.chart());
    });
    const QString problem = StatisticPageLogic::PeriodProblem(m_logic.chartFrom, m_logic.chartTo);
    if (done && !stopped && !problem.isEmpty())
        Inform(this, problem);
}

void StatisticsPage::printChart()
{
    // Without any printer the user gets a notice instead of an empty print dialog.
    if (!PrinterInstalled()) {
        Notice(this, QString::fromUtf8(NoPrinterMessage));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Landscape is only the default; the dialog can still change it.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // printTo reports only whether painting could start on the chosen printer.
    if (!m_chart->printTo(printer))
        ShowError(this, QStringLiteral("Graf nelze vytisknout: tiskárna „%1“ tisk nepřijala.").arg(printer.printerName()));
}

QList<ExportFilter> StatisticsPage::ChartFilters()
{
    // PNG comes first and is also the default passed to ChooseExportTarget.
    return {{ExportFormat::Png, QStringLiteral("Obrázek PNG"), QStringLiteral("png")},
            {ExportFormat::Pdf, QStringLiteral("Dokument PDF"), QStringLiteral("pdf")}};
}

void StatisticsPage::previewChart()
{
    // The preview shows the chart as it is drawn now, with its zoom, pan and 3D settings.
    ShowPreview(m_chart->toDocument(), true, this);
}

void StatisticsPage::saveChart()
{
    const auto target = ChooseExportTarget(this, QStringLiteral("Uložit graf"), ChartFilters(), ExportFormat::Png);
    // A cancelled choice does nothing; a failed write is shown here and goes no further.
    if (!target)
        return;
    try {
        m_chart->saveAs(target->path, target->format);
    } catch (const TrelvoError &error) {
        ShowError(this, error);
    }
}
