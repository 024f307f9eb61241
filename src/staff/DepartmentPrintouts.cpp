#include "DepartmentPrintouts.h"

#include "Firm.h"
#include "ReportEngine.h"
#include "StaffTemplates.h"

#include <optional>


namespace {

Printout printoutOf(const char *templateName)
{
    Printout printout;
    printout.templateName = QLatin1String(templateName);
    // Shown in the page's own preview pane; no data set of its own: the items
    // come through the program-driven source.
    printout.modal = false;
    printout.pageSetupAllowed = true;
    printout.strictNames = true;
    return printout;
}

// The parts of an address that hold something, joined by `separator`: a
// missing street or postcode leaves no stray comma.
QString joined(const QStringList &parts, const QString &separator = QStringLiteral(", "))
{
    QStringList present;
    for (const QString &part : parts)
        if (!part.trimmed().isEmpty())
            present << part;
    return present.join(separator);
}

} // namespace

const Printout &DepartmentPrintout(DepartmentPrintoutKind kind)
{
    RegisterStaffTemplates();
    static const Printout list = printoutOf("frStrediskaSeznam");
    static const Printout cards = printoutOf("frStrediskaVizitkar");
    return kind == DepartmentPrintoutKind::Cards ? cards : list;
}

QList<DepartmentPrintoutItem> DepartmentPrintoutItems(const DepartmentTree &tree, int node)
{
    QList<DepartmentPrintoutItem> items;
    if (node < 0 || node >= tree.size())
        return items;
    for (int n : tree.preOrder(node))
        items << DepartmentPrintoutItem{tree.node(n).department, tree.node(n).employee};
    return items;
}

QVariant DepartmentPrintoutValue(const DepartmentList &list, const TFirm &firm, const DepartmentPrintoutItem &item,
                                 const QString &name)
{
    if (name == QLatin1String("FIRMA"))
        return firm.name;
    if (name == QLatin1String("ADRESAFIRMA"))
        return joined(
            {firm.address.streetLine(), joined({firm.address.postcode, firm.address.town}, QStringLiteral(" "))});
    if (name == QLatin1String("FAX") || name == QLatin1String("MOBIL") || name == QLatin1String("WWW"))
        return QString();
    const bool worker = item.employee >= 0;
    if (name == QLatin1String("WORKER"))
        return worker;
    static const QStringList itemNames = {"ID", "NAME", "ADRESA", "TELEFON", "EMAIL", "FNC", "PARENTSTREDISKO"};
    if (!itemNames.contains(name))
        return QVariant();
    // An item whose department is gone prints empty cells.
    if (item.department < 0 || item.department >= list.size())
        return QString();
    const Department &d = list.at(item.department);
    if (!worker) {
        if (name == QLatin1String("ID"))
            return d.code;
        if (name == QLatin1String("NAME"))
            return d.name;
        if (name == QLatin1String("ADRESA"))
            return joined({d.street, d.postcode, d.town});
        if (name == QLatin1String("TELEFON"))
            return d.phone;
        if (name == QLatin1String("EMAIL"))
            return d.email;
        if (name == QLatin1String("PARENTSTREDISKO"))
            return list.captionOf(d.parentId);
        return QString();  // FNC
    }
    if (item.employee >= d.employees.size())
        return QString();
    const DepartmentMember &m = d.employees.at(item.employee);
    if (name == QLatin1String("ID"))
        return m.personalNumber;
    if (name == QLatin1String("NAME"))
        return m.firstName + QLatin1Char(' ') + m.surname;
    if (name == QLatin1String("ADRESA"))
        return joined({m.street, m.postcode, m.town});
    if (name == QLatin1String("TELEFON"))
        return m.phone;
    if (name == QLatin1String("EMAIL"))
        return m.email;
    if (name == QLatin1String("FNC")) {
        const int own = list.indexOf(m.department);
        return QStringLiteral("Středisko : ") + (own >= 0 ? list.at(own).name : QString());
    }
    return list.captionOf(m.department);  // PARENTSTREDISKO
}

PreparedDocument PrepareDepartmentPrintout(DepartmentPrintoutKind kind, const DepartmentList &list,
                                           const QList<DepartmentPrintoutItem> &items, const TFirm &firm,
                                           const PreparationProgress &progress)
{
    CountedProgramSource source([&items] { return int(items.size()); });
    return PreparePrintout(
        DepartmentPrintout(kind), {},
        [&](ReportEngine &engine) {
            engine.setSource(QLatin1String(DepartmentPrintoutSource), &source);
            engine.variables = [&](const QString &name) -> std::optional<QVariant> {
                if (source.position < 0 || source.position >= items.size())
                    return QString();
                const QVariant value = DepartmentPrintoutValue(list, firm, items.at(source.position), name);
                if (!value.isValid())
                    return std::nullopt;
                return value;
            };
        },
        progress);
}
