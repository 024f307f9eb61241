#include "StartUp.h"

#include "FirmRegistry.h"
#include "MessageBoxes.h"
#include "UrazForm.h"

namespace {

QString firmNameOf(const FirmRegistry &registry, const QString &folder)
{
    for (const FirmEntry &firm : registry.Firms())
        if (firm.folder.compare(folder, Qt::CaseInsensitive) == 0)
            return firm.name;
    return folder;
}

} // namespace

StartChoice StartChoiceFor(const FirmRegistry &registry)
{
    const QString failed = registry.failedFirmPath();
    if (failed.isEmpty() || failed.compare(registry.lastFirmPath(), Qt::CaseInsensitive) != 0)
        return StartChoice::OpenLast;
    return registry.ListFirms().size() > 1 ? StartChoice::ChooseCompany : StartChoice::Setup;
}

QString StartChoiceNotice(const FirmRegistry &registry)
{
    const StartChoice choice = StartChoiceFor(registry);
    if (choice == StartChoice::OpenLast)
        return QString();
    const QString text = QStringLiteral("Firmu \"%1\" se minule nepodařilo otevřít. Její databázi obnovíte ze zálohy "
                                        "v nabídce Soubor → Obnovit firmu ze zálohy… (volba obnovit na místo této "
                                        "firmy).")
                             .arg(firmNameOf(registry, registry.failedFirmPath()));
    return text + (choice == StartChoice::ChooseCompany
                       ? QStringLiteral(" Nyní vyberte firmu, se kterou chcete pracovat.")
                       : QStringLiteral(" V okně Nastavení firem můžete také přidat jinou firmu."));
}

void OpenAtStart(TUrazForm &window, const QStringList &notes)
{
    for (const QString &note : notes)
        Notice(&window, note);
    FirmRegistry &registry = window.opener().registry();
    const StartChoice choice = StartChoiceFor(registry);
    if (choice == StartChoice::OpenLast) {
        window.FormShow();
        return;
    }
    Notice(&window, StartChoiceNotice(registry));
    if (choice == StartChoice::ChooseCompany)
        window.ChangeFirmExecute();
    else
        window.SetupActionExecute();
}
