#include "TestForm.h"

#include "EmployeeTransfer.h"
#include "Employees.h"

#include "Connection.h"
#include "Error.h"
#include "MessageBoxes.h"
#include "SqlLiteral.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

namespace {

// A read-only grid model whose cells are computed when they are painted, so
// that a long old table costs nothing until it is scrolled to.
class CellModel : public QAbstractTableModel
{
public:
    using Cell = std::function<QString(int row, int column)>;

    explicit CellModel(QObject *parent) : QAbstractTableModel(parent) {}

    void reset(const QStringList &headers, int rows, Cell cell)
    {
        beginResetModel();
        m_headers = headers;
        m_rows = rows;
        m_cell = std::move(cell);
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_headers.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // One line of a memo is enough in a grid.
        return m_cell(index.row(), index.column()).section(QLatin1Char('\n'), 0, 0).left(200);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return orientation == Qt::Horizontal ? QVariant(m_headers.value(section)) : QVariant(section + 1);
    }

private:
    QStringList m_headers;
    int m_rows = 0;
    Cell m_cell;
};

// The employee columns the upper grid shows: enough to recognise who is
// already in the company.
const QStringList EmployeeColumns = {
    QStringLiteral("OSOBNICISLO"), QStringLiteral("TITULPRED"), QStringLiteral("JMENO"),
    QStringLiteral("PRIJMENI"),    QStringLiteral("NAROZEN"),   QStringLiteral("NASTUP"),
};

// The grids' headings: the card's labels of the employee's columns.
QStringList EmployeeHeadings(const QStringList &columns)
{
    QStringList headings;
    for (const QString &column : columns)
        headings << EmployeeLabel(column);
    return headings;
}

QTableView *grid(const QString &name, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    return view;
}

} // namespace

TTestForm::TTestForm(Connection &company, const QString &companyFolder, QWidget *parent)
    : QDialog(parent), m_company(company), m_companyFolder(companyFolder)
{
    setObjectName(QStringLiteral("TTestForm"));
    setWindowTitle(QStringLiteral("Převod zaměstnanců z dBASE"));
    setModal(true);
    resize(900, 640);

    auto *layout = new QVBoxLayout(this);
    m_employeeGrid = grid(QStringLiteral("ZamestnanciGrid"), this);
    m_employeeModel = new CellModel(this);
    m_employeeGrid->setModel(m_employeeModel);
    layout->addWidget(m_employeeGrid, 1);

    auto *fileRow = new QHBoxLayout;
    m_fileLabel = new QLabel(QStringLiteral("Tabulka zaměstnanců z dBASE (%1) není vybrána.").arg(QLatin1String(OldEmployeeTable)), this);
    m_fileLabel->setObjectName(QStringLiteral("FileLabel"));
    auto *openButton = new QPushButton(QStringLiteral("Vybrat tabulku…"), this);
    openButton->setObjectName(QStringLiteral("OpenTableButton"));
    fileRow->addWidget(m_fileLabel, 1);
    fileRow->addWidget(openButton);
    layout->addLayout(fileRow);

    m_oldGrid = grid(QStringLiteral("DbfGrid"), this);
    m_oldModel = new CellModel(this);
    m_oldGrid->setModel(m_oldModel);
    layout->addWidget(m_oldGrid, 1);

    auto *buttons = new QHBoxLayout;
    m_transferButton = new QPushButton(QStringLiteral("Presyp do SQL"), this);
    m_transferButton->setObjectName(QStringLiteral("PresypButton"));
    m_queryButton = new QPushButton(QStringLiteral("Dotaz?"), this);
    m_queryButton->setObjectName(QStringLiteral("DotazButton"));
    buttons->addWidget(m_transferButton);
    buttons->addWidget(m_queryButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    m_queryBox = new QPlainTextEdit(this);
    m_queryBox->setObjectName(QStringLiteral("QueryMemo"));
    m_queryBox->setReadOnly(true);
    layout->addWidget(m_queryBox, 1);

    m_transferButton->setEnabled(false);
    m_queryButton->setEnabled(false);
    connect(openButton, &QPushButton::clicked, this, &TTestForm::OpenTableClick);
    connect(m_transferButton, &QPushButton::clicked, this, &TTestForm::PresypClick);
    connect(m_queryButton, &QPushButton::clicked, this, &TTestForm::DotazClick);

    try {
        refreshEmployees();
    } catch (const TrelvoError &error) {
        ShowError(this, error);
    }
}

TTestForm::~TTestForm() = default;

void TTestForm::refreshEmployees()
{
    const ResultSet rows = m_company.select(
        SqlFormat("SELECT %s FROM ZAMESTNANCI ORDER BY ID;", {SqlValue::names(EmployeeColumns)}));
    static_cast<CellModel *>(m_employeeModel)->reset(EmployeeHeadings(EmployeeColumns), rows.rowCount(), [rows](int row, int column) {
        const QVariant value = rows.rows.at(row).at(column);
        if (value.typeId() == QMetaType::QDate)
            return DisplayDate(value);
        return UnescapeSqlText(value.toString());
    });
}

void TTestForm::OpenTableClick()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Tabulka zaměstnanců z dBASE"), m_companyFolder,
                                                      QStringLiteral("Tabulky dBASE (*.dbf *.DBF)"));
    if (!path.isEmpty())
        openTable(path);
}

bool TTestForm::openTable(const QString &path)
{
    try {
        DbfTable table = DbfTable::open(path);
        EmployeeTransfer check(table);
        m_table = std::move(table);
    } catch (const TrelvoError &error) {
        ShowError(this, error);
        return false;
    }
    const DbfTable *table = &*m_table;
    // An old field is headed by the label of the column it fills; a field
    // the transfer does not read keeps its own name.
    QStringList headers;
    for (const DbfField &field : table->fields()) {
        const QString column = EmployeeColumnOfOldField(field.name);
        headers << (column.isEmpty() ? field.name : EmployeeLabel(column));
    }
    static_cast<CellModel *>(m_oldModel)->reset(headers, table->rowCount(), [table](int row, int column) {
        return table->displayText(row, column);
    });
    QString label = QStringLiteral("%1: %2 zaměstnanců").arg(QDir::toNativeSeparators(path)).arg(table->rowCount());
    if (table->deletedCount() > 0)
        label += QStringLiteral(" (%1 smazaných řádků se nepřevádí)").arg(table->deletedCount());
    m_fileLabel->setText(label);
    m_queryBox->clear();
    m_transferButton->setEnabled(table->rowCount() > 0);
    m_queryButton->setEnabled(table->rowCount() > 0);
    if (table->rowCount() > 0)
        m_oldGrid->selectRow(0);
    return true;
}

void TTestForm::DotazClick()
{
    if (!m_table || m_table->rowCount() == 0)
        return;
    const int row = qMax(0, m_oldGrid->currentIndex().row());
    try {
        m_queryBox->setPlainText(EmployeeTransfer(*m_table).statementFor(row, QDate::currentDate()).sql.text());
    } catch (const TrelvoError &error) {
        ShowError(this, error);
    }
}

void TTestForm::PresypClick()
{
    if (!m_table || m_table->rowCount() == 0)
        return;
    try {
        const EmployeeTransfer transfer(*m_table);
        const int existing = transfer.countExisting(m_company);
        if (existing > 0
            && !AskWarning(this, QStringLiteral("%1 zaměstnanců této tabulky už ve firmě je (stejné osobní číslo, jméno "
                                                "a příjmení). Převod by je přidal podruhé.\rChcete přesto pokračovat?")
                                     .arg(existing)))
            return;

        QProgressDialog progress(QStringLiteral("Převádím zaměstnance…"), QString(), 0, m_table->rowCount(), this);
        progress.setWindowTitle(windowTitle());
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(500);
        const TransferResult result = transfer.run(m_company, QDate::currentDate(), [&progress](int done, int total) {
            if (done % 50 == 0 || done == total)
                progress.setValue(done);
        });
        progress.reset();
        m_added += result.added;
        refreshEmployees();
        QString text = QStringLiteral("Převedeno zaměstnanců: %1.").arg(result.added);
        if (!result.pictureProblems.isEmpty())
            text += QLatin1Char('\r') + result.pictureProblems.join(QLatin1Char('\r'));
        Inform(this, text);
    } catch (const TrelvoError &error) {
        ShowError(this, error);
    }
}
