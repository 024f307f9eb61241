#pragma once

// The company window "Firma" (TForm2) with its pages "Firma", "Kontakty" and
// "Nastavení", and the contact editor (TEditKontaktForm).
//
// "Zavřít" saves the details (FIRMAINFO and "Firm.ini", see SaveFirmDetails)
// and closes the window only when they were saved; the title-bar close box
// cancels and leaves the details as they were. Contacts are stored as soon as
// each is added, changed or deleted, whatever happens to the window.
//
// The pickers live in a layer of their own, so the window gets them as
// functions from whoever opens it.

#include "Contacts.h"
#include "Firm.h"
#include "RecordDialog.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class Connection;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QTextBrowser;
class QToolButton;

// A code (or postcode) and its name (or town).
using CodePair = std::pair<QString, QString>;

struct FirmFormPickers
{
    // Each gets the two boxes' texts and gives the chosen pair, or nothing.
    std::function<std::optional<CodePair>(QWidget *, const QString &, const QString &)> postcode;
    std::function<std::optional<CodePair>(QWidget *, const QString &, const QString &)> activity;
    std::function<std::optional<CodePair>(QWidget *, const QString &, const QString &)> nace;
    std::function<std::optional<CodePair>(QWidget *, const QString &, const QString &)> insurer;
    // The item chooser: the index of the chosen line, or nothing.
    std::function<std::optional<int>(QWidget *, const QStringList &, const QString &caption)> choose;
    // Shows the contacts printout.
    std::function<void(QWidget *)> printContacts;
};

class TEditKontaktForm : public RecordDialog
{
    Q_OBJECT

public:
    // `save` stores the contact (and throws TrelvoError when refused, which
    // keeps the editor open with what was typed).
    TEditKontaktForm(Connection &company, const QString &caption, const TKontakt &contact,
                     std::function<void(const TKontakt &)> save, QWidget *parent = nullptr);

    TKontakt contact() const;
    QLineEdit *edit(const QString &column) const;  // by KONTAKTY column

protected:
    void save() override;

private:
    std::function<void(const TKontakt &)> m_save;
    QList<std::pair<QString, QLineEdit *>> m_edits;
};

class TForm2 : public RecordDialog
{
    Q_OBJECT

public:
    TForm2(const TFirm &firm, const QString &firmIniPath, Connection &company, FirmFormPickers pickers,
           QWidget *parent = nullptr);

    // The details as the fields hold them now.
    TFirm firm() const;

    QTabWidget *pageControl() const { return m_pages; }
    QLineEdit *edit(const QString &key) const;  // by "Firm.ini" key ("Name", "PSC", "PrefixOsC", ...)
    QCheckBox *schoolBox() const { return m_school; }
    QCheckBox *autoNumberBox() const { return m_autoNumber; }
    QSpinBox *startBox() const { return m_start; }
    QLineEdit *digitsBox() const { return m_digits; }
    QToolButton *digitsUp() const { return m_up; }
    QToolButton *digitsDown() const { return m_down; }
    QLabel *preview() const { return m_preview; }
    QTextBrowser *contactView() const { return m_contactView; }
    int digitCount() const { return m_digitCount; }

public slots:
    void CopyAddressClick();
    void AddKontaktClick();
    void EditKontaktClick();
    void DeleteKontaktClick();
    void PrintKontaktClick();
    // Lists the contacts anew; a failure is shown and the list keeps what it showed.
    void ListContacts();

protected:
    void save() override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildFirmPage();
    QWidget *buildContactsPage();
    QWidget *buildSettingsPage();
    QWidget *buildInjuryPage();
    QLineEdit *addEdit(const QString &key, const QString &caption);
    void setDigitCount(int digits);
    void updatePreview();
    // The chooser over every contact; the chosen one, or nothing.
    std::optional<TKontakt> chooseContact(const QString &caption);

    TFirm m_firm;
    QString m_firmIniPath;
    Connection &m_company;
    FirmFormPickers m_pickers;
    QList<std::pair<QString, QLineEdit *>> m_edits;
    QTabWidget *m_pages = nullptr;
    QCheckBox *m_school = nullptr;
    QCheckBox *m_schoolInsured = nullptr;
    QCheckBox *m_union = nullptr;
    QCheckBox *m_safetyRep = nullptr;
    QCheckBox *m_autoNumber = nullptr;
    QSpinBox *m_start = nullptr;
    QLineEdit *m_digits = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    QLabel *m_preview = nullptr;
    QTextBrowser *m_contactView = nullptr;
    int m_digitCount = 1;
    bool m_listed = false;
};
