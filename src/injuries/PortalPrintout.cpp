/*
 * Turns the portal content lines into data for the report engine's template frPodkladPortal. The
 * lines are grouped into sections, and two counted sources, Oddily for the sections and Radky for
 * the lines of the current section, are walked by the engine. Named variables are answered from
 * the current positions of both sources, so each value is looked up when the template asks for it
 * rather than copied into tables.
 */
#include "PortalPrintout.h"

#include "InjuryDocuments.h"
#include "ReportEngine.h"

namespace {

struct Section
{
    QString heading;
    QList<ContentLine> lines;  // a section without letters keeps its one line here too
};

// Groups neighbouring lines by section; a section that came back after another would form a second
// group. A group is never empty, because a line is appended right after each new group, so
// lines.last() is always valid. The heading is built from the group's first line, e.g. "III. "
// followed by its wording.
QList<Section> sectionsOf(const QList<ContentLine> &lines)
{
    QList<Section> sections;
    for (const ContentLine &line : lines) {
        if (sections.isEmpty() || sections.last().lines.last().section != line.section)
            sections.append({line.section + QStringLiteral(". ") + line.heading, {}});
        sections.last().lines << line;
    }
    return sections;
}

} // namespace

const Printout &PortalContentPrintout()
{
    // Built once, on first use; the injury templates are registered before the printout names its
    // template.
    static const Printout printout = [] {
        RegisterInjuryTemplates();
        Printout p;
        p.templateName = QStringLiteral("frPodkladPortal");
        p.modal = true;
        p.pageSetupAllowed = true;
        return p;
    }();
    return printout;
}

PreparedDocument PreparePortalContent(const QString &title, const QString &subtitle, const QList<ContentLine> &lines)
{
    const QList<Section> sections = sectionsOf(lines);
    const QStringList missing = MissingLines(lines);
    // The line source counts the lines of whatever section the section source stands on, so as the
    // engine moves to another section, Radky counts that section's lines, and 0 when no section is
    // current.
    CountedProgramSource sectionSource([&sections] { return int(sections.size()); });
    const auto section = [&]() -> const Section * {
        const int s = sectionSource.position;
        // A position out of range, such as before the first section or after the last, gives
        // nullptr, and every variable that needs a section then returns empty.
        return s >= 0 && s < sections.size() ? &sections.at(s) : nullptr;
    };
    CountedProgramSource lineSource([&] { return section() ? int(section()->lines.size()) : 0; });
    const auto line = [&]() -> const ContentLine * {
        const Section *current = section();
        const int l = lineSource.position;
        return current && l >= 0 && l < current->lines.size() ? &current->lines.at(l) : nullptr;
    };

    const PrintoutBinding bind = [&](ReportEngine &engine) {
        engine.setSource(QStringLiteral("Oddily"), &sectionSource);
        engine.setSource(QStringLiteral("Radky"), &lineSource);
        // Names are compared upper-cased, so the template may write them in any case; an unknown
        // name returns nullopt.
        engine.variables = [&](const QString &variable) -> std::optional<QVariant> {
            const QString name = variable.toUpper();
            if (name == QLatin1String("NADPIS"))
                return title;
            if (name == QLatin1String("PODNADPIS"))
                return subtitle;
            if (name == QLatin1String("CHYBI"))
                return missing.isEmpty() ? QString() : QStringLiteral("Chybí: ") + missing.join(QStringLiteral(", "));
            if (name == QLatin1String("ODDIL"))
                return section() ? section()->heading : QString();
            const ContentLine *current = line();
            if (name == QLatin1String("OZNACENI"))
                return current && !current->letter.isEmpty() ? current->letter + QLatin1Char(')') : QString();
            if (name == QLatin1String("POPIS"))
                return current ? current->caption : QString();
            if (name == QLatin1String("HODNOTA"))
                return current ? (current->missing() ? QStringLiteral("(chybí)") : current->value) : QString();
            if (name == QLatin1String("CHYBI_RADEK"))
                return current && current->missing();
            return std::nullopt;
        };
    };
    // The binding, the sources and the lambdas refer to this function's locals by reference, so
    // they are valid only during this call.
    return PreparePrintout(PortalContentPrintout(), {}, bind);
}
