#pragma once

// "Úprava středisek": the department editor. The tree of departments on the
// left; the shown department's fields, its parent and its employees on the
// right; "Přidat", "Upravit", "Nastav", "Odebrat" and "Zavřít". The work is
// done by DepartmentEditor; this window moves values between it and the
// widgets. A refused change keeps everything typed.

#include "DepartmentEditor.h"
#include "RecordFields.h"

#include <QDialog>

#include <functional>
#include <memory>

class Connection;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class FirmStructForm;
}

class TFirmStructForm : public QDialog
{
    Q_OBJECT

public:
    // Reads the departments. Throws TrelvoError.
    explicit TFirmStructForm(Connection &connection, QWidget *parent = nullptr);
    ~TFirmStructForm() override;

    // Opens the editor modally on the open company; a failure to read is shown.
    static void Open(QWidget *parent);

    QTreeWidget *tree() const { return m_tree; }
    QComboBox *codeBox() const { return m_code; }
    QLineEdit *idBox() const { return m_id; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *streetEdit() const { return m_street; }
    QLineEdit *postcodeEdit() const { return m_postcode; }
    QLineEdit *townEdit() const { return m_town; }
    QToolButton *townButton() const { return m_townButton; }
    QLineEdit *phoneEdit() const { return m_phone; }
    QLineEdit *emailEdit() const { return m_email; }
    QComboBox *parentBox() const { return m_parent; }
    QPlainTextEdit *noteEdit() const { return m_note; }
    QListWidget *employeeList() const { return m_employees; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *setParentButton() const { return m_setParent; }
    QPushButton *closeButton() const { return m_close; }
    const DepartmentEditor &editor() const { return m_editor; }

    // The ID of the department whose node is selected; -1 when none.
    int selectedId() const;
    // Selects the node of a department and shows it.
    void selectDepartment(int id);

    void PridatClick();
    void UpravitClick();
    void NastavClick();
    void OdebratClick();

private:
    void build();
    void refill(int selectId);
    void fillParents();
    void fillCodes();
    void showSelected();
    void showDepartment(int id);
    // No department chosen: empty fields, and the buttons that act on the
    // chosen department off.
    void showNone();
    void enableDepartmentButtons(bool enabled);
    RecordValues typed() const;
    // Runs a change; shows the refusal or the database error. True when done.
    bool run(const std::function<DepartmentChange()> &change);

    std::unique_ptr<Ui::FirmStructForm> m_ui;
    Connection &m_connection;
    DepartmentEditor m_editor;
    QTreeWidget *m_tree;
    QComboBox *m_code;
    QLineEdit *m_id;
    QLineEdit *m_name;
    QLineEdit *m_street;
    QLineEdit *m_postcode;
    QLineEdit *m_town;
    QToolButton *m_townButton;
    QLineEdit *m_phone;
    QLineEdit *m_email;
    QComboBox *m_parent;
    QPushButton *m_setParent;
    QPlainTextEdit *m_note;
    QListWidget *m_employees;
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_save;
    QPushButton *m_close;
    // The department's fields, listed once.
    RecordFields m_fields;
};
