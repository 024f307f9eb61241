#include "FirmSetup.h"

#include "Firm.h"
#include "MessageBoxes.h"
#include "OneLineEdit.h"
#include "ProfileFile.h"

#include <QDir>

FirmSetup::FirmSetup(const FirmRegistry &registry, QWidget *boxParent, const QString &openDatabasePath)
    : m_registry(registry), m_boxParent(boxParent), m_openDatabasePath(openDatabasePath)
{
}

bool FirmSetup::ask(const QString &question) const
{
    return Confirm(m_boxParent, question);
}

QString FirmSetup::pathForDisplay(const FirmEntry &entry) const
{
    return m_registry.folderPathForDisplay(entry.folder);
}

QString FirmSetup::addFirm(const QString &typedName) const
{
    const QString name = WithoutLineBreaks(typedName);
    if (name.isEmpty())
        return QString();
    CheckFirmName(name);
    ProfileFile::CheckValue(name);
    if (m_registry.ListFirms().contains(name, Qt::CaseInsensitive)
        && !ask(QStringLiteral("Firma \"%1\" už v seznamu je. Přidat další firmu se stejným názvem?").arg(name)))
        return QString();
    return m_registry.AddFirm(name, [this](const QString &question) { return ask(question); });
}

bool FirmSetup::isOpen(int position) const
{
    const auto entry = m_registry.GetFirm(position);
    return entry && m_registry.holdsDatabase(entry->folder, m_openDatabasePath);
}

bool FirmSetup::renameFirm(int position, const QString &name) const
{
    if (name.isEmpty() || !m_registry.GetFirm(position))
        return false;
    CheckFirmName(name);
    m_registry.RenameFirm(position, name);
    return true;
}

bool FirmSetup::removeFirm(int position, const QString &shownName) const
{
    if (!m_registry.GetFirm(position))
        return false;
    if (isOpen(position)) {
        // Its database is in use: removing the key alone would hide a company
        // whose files stay, with no way back to it from the program.
        Notice(m_boxParent, QStringLiteral("Firmu \"%1\" máte právě otevřenou, proto ji nelze odebrat.\r"
                                           "Nejprve otevřete jinou firmu (Soubor – Změna firmy).")
                                .arg(shownName));
        return false;
    }
    if (!ask(QStringLiteral("Opravdu odstranit firmu  \"%1\" ?").arg(shownName)))
        return false;
    const std::optional<QString> folder = m_registry.RemoveFirmKey(position);
    if (!folder)
        return false;
    if (ask(QStringLiteral("Odstranit databázové soubory ?"))) {
        QString pathInTrash;
        if (!m_registry.RemoveFirmFiles(*folder, m_openDatabasePath, &pathInTrash))
            Notice(m_boxParent, QStringLiteral("Adresář není prázdný, Nelze odstranit"));
        else
            Inform(m_boxParent, QStringLiteral("Složka firmy byla přesunuta do koše:\r%1")
                                    .arg(QDir::toNativeSeparators(pathInTrash)));
    }
    return true;
}
