/*
 * Runs the department editor dialog. The constructor creates the widgets, loads departments into
 * DepartmentEditor and shows the empty new-department state. A selection change in the tree loads
 * one department into the RecordFields binding, the parent combo and the member list. "Přidat",
 * "Upravit" and "Nastav" route their change through run(), which checks the fields, calls the
 * editor and shows a refusal notice or a database error. "Odebrat" asks for confirmation and calls
 * the editor directly, then clears the form. After a successful change the tree, and for add and
 * update also both combos, are rebuilt from the editor's list and the department is selected
 * again.
 */
#include "FirmStructForm.h"

#include "Connection.h"
#include "DepartmentTreeView.h"
#include "Error.h"
#include "MessageBoxes.h"
#include "CodeListPickers.h"
#include "UrazData.h"
#include "ui_FirmStructForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// "Nadřazené středisko": "Není" carries -1, every department its ID.
constexpr int NoParent = -1;

} // namespace

// Order matters: build() creates the widgets and bindings, reload() fills the editor, refill(-1)
// needs both, and showNone() then clears the fields and disables the department buttons.
TFirmStructForm::TFirmStructForm(Connection &connection, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::FirmStructForm>()), m_connection(connection), m_editor(connection)
{
    build();
    m_editor.reload();
    refill(-1);
    showNone();
}

TFirmStructForm::~TFirmStructForm() = default;

// The form lives on the stack for exec(). A TrelvoError from the constructor's reload or from
// exec() is caught and shown over the parent.
void TFirmStructForm::Open(QWidget *parent)
{
    try {
        TFirmStructForm form(CompanyConnection(), parent);
        form.exec();
    } catch (const TrelvoError &error) {
        ShowError(parent, error);
    }
}

void TFirmStructForm::build()
{
    m_ui->setupUi(this);
    m_tree = m_ui->StrediskaTree;
    m_code = m_ui->IDCombo;
    m_id = m_ui->IDEdit;
    m_name = m_ui->NazevEdit;
    m_street = m_ui->UliceEdit;
    m_postcode = m_ui->PSCEdit;
    m_town = m_ui->ObecEdit;
    m_townButton = m_ui->ObecButton;
    m_phone = m_ui->TelefonEdit;
    m_email = m_ui->EmailEdit;
    m_parent = m_ui->NadrazeneCombo;
    m_setParent = m_ui->NastavButton;
    m_note = m_ui->PoznamkaMemo;
    m_employees = m_ui->ZamestnanciList;
    m_add = m_ui->PridatButton;
    m_remove = m_ui->OdebratButton;
    m_save = m_ui->UpravitButton;
    m_close = m_ui->ZavritButton;

    // The texts take no more characters than their columns hold.
    m_fields.bind(m_connection, DepartmentRecord(), {
        Fields::text(m_code->lineEdit(), "STRED_ID", "ID číslo"),
        Fields::text(m_name, "NAME", "Název střediska"),
        Fields::text(m_street, "ADRPULICE", "Ulice"),
        Fields::text(m_postcode, "ADRPPSC", "PSČ"),
        Fields::text(m_town, "ADRPOBEC", "Obec"),
        Fields::picker(m_townButton, {m_postcode, m_town}, PostcodePicker()),
        Fields::text(m_phone, "TELEFON", "Telefon"),
        Fields::text(m_email, "EMAIL", "E-Mail"),
        Fields::memo(m_note, "POZNAMKA", "Poznámka ke středisku"),
    });

    // A node chosen by mouse or keyboard shows its department. What counts is
    // the selection: the tree makes its first node current, unselected, when
    // it gets the focus, and that node is not chosen.
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { showSelected(); });
    connect(m_add, &QPushButton::clicked, this, &TFirmStructForm::PridatClick);
    connect(m_save, &QPushButton::clicked, this, &TFirmStructForm::UpravitClick);
    connect(m_setParent, &QPushButton::clicked, this, &TFirmStructForm::NastavClick);
    connect(m_remove, &QPushButton::clicked, this, &TFirmStructForm::OdebratClick);
    // Closing only accepts the dialog; nothing is written at this point.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

// A current item that is not selected counts as nothing chosen. An item that maps to no department
// node gives -1. Otherwise the ID is found by going from the node to the department index to the
// list entry.
int TFirmStructForm::selectedId() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    if (!item || !item->isSelected())
        return -1;
    const int node = DepartmentTreeNodeOf(item);
    if (node < 0)
        return -1;
    return m_editor.list().at(m_editor.tree().node(node).department).id;
}

// An ID missing from the list, or a node with no tree item, leaves everything unchanged.
// showDepartment is called directly, so the fields are filled whether or not setCurrentItem emits
// a selection change.
void TFirmStructForm::selectDepartment(int id)
{
    const int index = m_editor.list().indexOf(id);
    QTreeWidgetItem *item = DepartmentTreeItem(m_tree, m_editor.tree().departmentNode(index));
    if (!item)
        return;
    m_tree->setCurrentItem(item);
    showDepartment(id);
}

// A negative selectId rebuilds without selecting anything.
void TFirmStructForm::refill(int selectId)
{
    ShowDepartmentTree(m_tree, m_editor.list(), m_editor.tree());
    fillParents();
    fillCodes();
    if (selectId >= 0)
        selectDepartment(selectId);
}

void TFirmStructForm::fillParents()
{
    // Keeps the choice the user made, by ID.
    const QVariant chosen = m_parent->currentData();
    m_parent->clear();
    m_parent->addItem(QStringLiteral("Není"), NoParent);
    for (const Department &d : m_editor.list().departments())
        m_parent->addItem(d.caption(), d.id);
    // The earlier choice is found again by its ID. If it is gone, findData gives -1 and max turns
    // that into 0, "Není". If there was no choice, the invalid data keeps the index at -1.
    m_parent->setCurrentIndex(chosen.isValid() ? std::max(0, m_parent->findData(chosen)) : -1);
}

void TFirmStructForm::fillCodes()
{
    // The list changes under the typed code; the code stays as typed.
    const QString typed = m_code->currentText();
    m_code->clear();
    m_code->addItems(m_editor.codes());
    // Clearing and refilling the combo replaces its edit text, so the typed code is put back after
    // the current index is set to -1.
    m_code->setCurrentIndex(-1);
    m_code->setEditText(typed);
}

void TFirmStructForm::showSelected()
{
    const int id = selectedId();
    if (id >= 0)
        showDepartment(id);
    else
        showNone();
}

void TFirmStructForm::showNone()
{
    m_fields.show(NewDepartment(), RecordState::New);
    // A new, unsaved department shows ID "0".
    m_id->setText(QStringLiteral("0"));
    m_parent->setCurrentIndex(-1);
    m_employees->clear();
    enableDepartmentButtons(false);
}

void TFirmStructForm::enableDepartmentButtons(bool enabled)
{
    for (QPushButton *button : {m_save, m_setParent, m_remove})
        button->setEnabled(enabled);
}

// A read error is shown and the previous fields stay. A row that is gone returns silently, also
// leaving the fields as they were.
void TFirmStructForm::showDepartment(int id)
{
    std::optional<RecordValues> stored;
    try {
        stored = m_editor.read(id);
    } catch (const TrelvoError &error) {
        ShowError(this, error);
        return;
    }
    if (!stored)
        return;
    m_fields.show(*stored, RecordState::Stored);
    m_id->setText(QString::number(id));
    const int index = m_editor.list().indexOf(id);
    // The list's parent is an index into the same list, -1 for a top-level department. Both that
    // case and a parent missing from the combo show index 0, "Není".
    const int parent = index >= 0 ? m_editor.list().at(index).parent : -1;
    m_parent->setCurrentIndex(
        parent >= 0 ? std::max(0, m_parent->findData(m_editor.list().at(parent).id)) : 0);
    m_employees->clear();
    if (index >= 0)
        for (const DepartmentMember &m : m_editor.list().at(index).employees)
            m_employees->addItem(m.caption());
    enableDepartmentButtons(true);
}

RecordValues TFirmStructForm::typed() const
{
    return m_fields.take();
}

// The fields are checked before the change is tried. Nothing is shown again on a refusal or error,
// so the typed values stay in place.
bool TFirmStructForm::run(const std::function<DepartmentChange()> &change)
{
    try {
        m_fields.check();
        const DepartmentChange outcome = change();
        if (outcome == DepartmentChange::Done)
            return true;
        Notice(this, DepartmentChangeMessage(outcome));
    } catch (const TrelvoError &error) {
        ShowError(this, error);
    }
    return false;
}

void TFirmStructForm::PridatClick()
{
    // Index 0 ("Není") and -1 (no choice) both give NoParent.
    const int parent = m_parent->currentIndex() > 0 ? m_parent->currentData().toInt() : NoParent;
    int id = -1;
    // The editor writes the new department's ID through the pointer, and refill then selects it.
    if (!run([&] { return m_editor.add(typed(), parent, &id); }))
        return;
    refill(id);
}

void TFirmStructForm::UpravitClick()
{
    const int id = selectedId();
    if (id < 0)
        return;
    if (run([&] { return m_editor.update(id, typed()); }))
        refill(id);
}

// Needs a selected department and some parent choice, "Není" included. Only the tree is redrawn;
// the combos keep their items.
void TFirmStructForm::NastavClick()
{
    const int id = selectedId();
    if (id < 0 || m_parent->currentIndex() < 0)
        return;
    const int parent = m_parent->currentData().toInt();
    if (run([&] { return m_editor.setParent(id, parent); })) {
        ShowDepartmentTree(m_tree, m_editor.list(), m_editor.tree());
        selectDepartment(id);
    }
}

// Removal bypasses run(): the fields are not checked, and failure arrives only as a thrown
// TrelvoError.
void TFirmStructForm::OdebratClick()
{
    const int id = selectedId();
    if (id < 0)
        return;
    const int index = m_editor.list().indexOf(id);
    // A department not found in the list is named with an empty string in the question.
    const QString name = index >= 0 ? m_editor.list().at(index).name : QString();
    if (AskDepartmentDeletion(this, QStringLiteral("Opravdu si přejete odstranit středisko? \"%1\"").arg(name))
        != MessageAnswer::Yes)
        return;
    try {
        m_editor.remove(id);
    } catch (const TrelvoError &error) {
        ShowError(this, error);
        return;
    }
    // The department is gone: nothing of it stays in the fields, so that
    // "Přidat" can not bring it back by mistake.
    refill(-1);
    // The current item is cleared before showNone, so the tree no longer points at the removed
    // department's position.
    m_tree->setCurrentItem(nullptr);
    showNone();
}
