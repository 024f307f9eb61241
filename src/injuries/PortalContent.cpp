#include "PortalContent.h"

#include "BookEntry.h"
#include "Connection.h"
#include "Firm.h"
#include "InjuryCategory.h"
#include "InjuryRules.h"
#include "Employees.h"
#include "Error.h"
#include "RegisteredRecord.h"
#include "SendingLog.h"
#include "SqlLiteral.h"

#include <QDataStream>
#include <QIODevice>

namespace {

QString day(const std::optional<QDate> &date)
{
    return date && date->isValid() && date->year() > 1 ? date->toString(QStringLiteral("d.M.yyyy")) : QString();
}

QString joined(const QStringList &parts, const QString &separator = QStringLiteral(", "))
{
    QStringList kept;
    for (const QString &part : parts)
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    return kept.join(separator);
}

// "Dlouhá 5, 110 00 Praha 1"
QString address(const QString &street, const QString &postcode, const QString &town)
{
    return joined({street, joined({postcode, town}, QStringLiteral(" "))});
}

QString yesNo(bool yes)
{
    return yes ? QStringLiteral("ano") : QStringLiteral("ne");
}

// The code of annex 1 before the name; the name alone when the list has no code for it.
QString coded(const QHash<QString, QString> &codes, const QString &name)
{
    const QString code = codes.value(name.trimmed());
    return code.isEmpty() ? name.trimmed() : code + QLatin1Char(' ') + name.trimmed();
}

QString checked(const QStringList &items, int bits)
{
    QStringList names;
    for (int k = 0; k < items.size(); ++k)
        if (bits & (1 << k))
            names << items.at(k);
    return names.join(QStringLiteral("; "));
}

QString personName(const QString &first, const QString &last)
{
    return joined({first, last}, QStringLiteral(" "));
}

// Builds the lines of one annex section after section.
class Lines
{
public:
    void section(const QString &number, const QString &heading)
    {
        m_section = number;
        m_heading = heading;
    }
    void add(const QString &letter, const QString &caption, const QString &value, bool required = true)
    {
        m_lines << ContentLine{m_section, letter, m_heading, caption, value, required};
    }
    // A section without letters.
    void whole(const QString &value, bool required = true) { add(QString(), QString(), value, required); }
    QList<ContentLine> lines() const { return m_lines; }

private:
    QString m_section;
    QString m_heading;
    QList<ContentLine> m_lines;
};

const QString EmployerHeading = QStringLiteral("Údaje o zaměstnavateli úrazem postiženého zaměstnance");
const QString EmployeeHeading = QStringLiteral("Údaje o úrazem postiženém zaměstnanci");
const QString InjuryHeading = QStringLiteral("Údaje o pracovním úrazu");
const QString ReporterHeading = QStringLiteral("Údaje o osobě oznamující pracovní úraz za zaměstnavatele");

QString relationText(int relation)
{
    const QStringList &relations = EmploymentRelations2026();
    return relation >= 1 && relation <= relations.size() ? relations.at(relation - 1) : QString();
}

QString durationOfIncapacity(const RecordValues &record)
{
    const std::optional<QDate> from = record.optionalDate(QStringLiteral("PNOD"));
    const std::optional<QDate> to = record.optionalDate(QStringLiteral("PNDO"));
    if (day(from).isEmpty())
        return QString();
    if (day(to).isEmpty())
        return QStringLiteral("od %1, dosud trvá").arg(day(from));
    const std::optional<int> days = IncapacityDays(from, to);
    return QStringLiteral("od %1 do %2 (%3 kalendářních dnů)").arg(day(from), day(to)).arg(days.value_or(0));
}

QString checkResult(bool checkedFor, const QString &result)
{
    if (!checkedFor)
        return QStringLiteral("ne");
    return result.trimmed().isEmpty() ? QStringLiteral("ano") : QStringLiteral("ano, výsledek: ") + result.trimmed();
}

} // namespace

QString ContentLine::label() const
{
    return letter.isEmpty() ? section : section + QLatin1Char(' ') + letter + QLatin1Char(')');
}

InjuryCodes ReadInjuryCodes(Connection &common)
{
    InjuryCodes codes;
    for (auto [table, map] : {std::pair{QStringLiteral("ZRANENI"), &codes.kinds},
                              std::pair{QStringLiteral("CASTITELA"), &codes.parts}}) {
        const ResultSet rows = common.select(SqlFormat("SELECT KOD, NAZEV FROM %s WHERE KOD IS NOT NULL;", {SqlValue::name(table)}));
        for (int row = 0; row < rows.rowCount(); ++row)
            map->insert(UnescapeSqlText(rows.text(row, QStringLiteral("NAZEV"))).trimmed(),
                        rows.text(row, QStringLiteral("KOD")));
    }
    return codes;
}

const QStringList &EmploymentRelations2026()
{
    static const QStringList relations{
        QStringLiteral("v pracovním poměru"),
        QStringLiteral("ve služebním poměru"),
        QStringLiteral("v právním vztahu založeném dohodou o pracích konaných mimo pracovní poměr"),
        QStringLiteral("osobou vykonávající činnosti nebo poskytující služby mimo pracovněprávní vztah "
                       "(§ 12 zákona č. 309/2006 Sb.)"),
        QStringLiteral("ostatní"),
    };
    return relations;
}

QList<ContentLine> RecordContent(const RecordValues &r, const InjuryCodes &codes,
                                 const EmployerRepresentatives &representatives)
{
    const auto t = [&](const char *column) { return r.text(QLatin1String(column)).trimmed(); };
    const bool fatal = r.flag(QStringLiteral("SMRTELNY")) || r.integer(QStringLiteral("KATEGORIE")) == 1;
    const int relation = r.integer(QStringLiteral("VZTAHZAMESTNANCE"));
    const bool elsewhere = !t("ENAZEV").isEmpty();

    Lines lines;
    lines.section(QStringLiteral("I"), EmployerHeading);
    lines.add(QStringLiteral("a"), QStringLiteral("jméno"), t("ZAMEST"));
    lines.add(QStringLiteral("b"), QStringLiteral("IČO nebo datum narození, pokud nemá osoba přidělené IČO"), t("ICO"));
    lines.add(QStringLiteral("c"), QStringLiteral("adresa sídla, odštěpného závodu nebo adresa místa pobytu"),
              address(t("ZADRULICE"), t("ZADRPSC"), t("ZADROBEC")));
    lines.add(QStringLiteral("d"),
              QStringLiteral("ekonomická činnost zaměstnavatele podle Klasifikace ekonomických činností (CZ-NACE), "
                             "v jejímž rámci k pracovnímu úrazu došlo"),
              joined({t("KODCZNACE"), t("TEXTCZNACE")}, QStringLiteral(" ")));

    lines.section(QStringLiteral("II"), QStringLiteral("Pokud se úraz nestal na pracovišti zaměstnavatele úrazem "
                                                       "postiženého zaměstnance, údaje o subjektu, na jehož pracovišti "
                                                       "k pracovnímu úrazu došlo"));
    lines.add(QStringLiteral("a"), QStringLiteral("jméno"), t("ENAZEV"), elsewhere);
    lines.add(QStringLiteral("b"), QStringLiteral("IČO nebo datum narození, pokud nemá osoba přidělené IČO"), t("EICO"),
              elsewhere);
    lines.add(QStringLiteral("c"), QStringLiteral("adresa sídla, odštěpného závodu nebo adresa místa pobytu"),
              address(t("EADRULICE"), t("EADRPSC"), t("EADROBEC")), elsewhere);
    lines.add(QStringLiteral("d"),
              QStringLiteral("ekonomická činnost podle Klasifikace ekonomických činností (CZ-NACE), v jejímž rámci "
                             "k pracovnímu úrazu došlo"),
              joined({t("EKODCZNACE"), t("ETEXTCZNACE")}, QStringLiteral(" ")), elsewhere);

    lines.section(QStringLiteral("III"), EmployeeHeading);
    lines.add(QStringLiteral("a"), QStringLiteral("jméno"), personName(t("JMENO"), t("PRIJMENI")));
    lines.add(QStringLiteral("b"), QStringLiteral("datum narození"), day(r.optionalDate(QStringLiteral("NAROZEN"))));
    lines.add(QStringLiteral("c"), QStringLiteral("pohlaví"),
              r.flag(QStringLiteral("ZENA")) ? QStringLiteral("žena") : QStringLiteral("muž"));
    lines.add(QStringLiteral("d"), QStringLiteral("státní občanství"), t("STATNIPRISLUSNOST"));
    const QString home = address(t("ADRBULICE"), t("ADRBPSC"), t("ADRBOBEC"));
    const QString post = address(t("ADRPULICE"), t("ADRPPSC"), t("ADRPOBEC"));
    lines.add(QStringLiteral("e"), QStringLiteral("adresa místa pobytu a adresa pro doručování, pokud je odlišná"),
              post.isEmpty() || post == home ? home : home + QStringLiteral("; pro doručování: ") + post);
    lines.add(QStringLiteral("f"), QStringLiteral("vztah zaměstnance k zaměstnavateli"), relationText(relation));
    lines.add(QStringLiteral("g"), QStringLiteral("den vzniku právního vztahu podle části III. písm. f) bodů 1 až 3"),
              day(r.optionalDate(QStringLiteral("VZNIKVZTAHU"))), relation >= 1 && relation <= 3);
    lines.add(QStringLiteral("h"),
              QStringLiteral("informace o druhu vykonávané práce zaměstnance, a to podle skupin Klasifikace "
                             "zaměstnání (CZ-ISCO)"),
              joined({t("KODKZAM"), t("TEXTKZAM")}, QStringLiteral(" ")));
    lines.add(QStringLiteral("i"), QStringLiteral("doba trvání dočasné pracovní neschopnosti následkem úrazu"),
              durationOfIncapacity(r), !fatal);

    lines.section(QStringLiteral("IV"), QStringLiteral("Činnost, při které k pracovnímu úrazu došlo"));
    lines.whole(t("CINNOST"));
    lines.section(QStringLiteral("V"), QStringLiteral("Adresa pracoviště nebo jiného místa, kde k pracovnímu úrazu došlo"));
    lines.whole(address(t("MISTOULICE"), t("MISTOPSC"), t("MISTOOBEC")));
    lines.section(QStringLiteral("VI"),
                  QStringLiteral("Charakteristika pracoviště nebo jiného místa, kde k pracovnímu úrazu došlo"));
    lines.whole(joined({t("CHARAKTERPRACOVISTE"), t("MISTOURAZU")}, QStringLiteral("; ")));

    lines.section(QStringLiteral("VII"), InjuryHeading);
    const int category = r.integer(QStringLiteral("KATEGORIE"));
    lines.add(QStringLiteral("a"), QStringLiteral("druh pracovního úrazu podle členění podle § 2"),
              category >= 1 && category <= 3 ? CategoryCaption(InjuryCategory(category - 1)) : QString());
    lines.add(QStringLiteral("b"), QStringLiteral("datum a čas pracovního úrazu"),
              joined({day(r.optionalDate(QStringLiteral("DATUMURAZ"))),
                      r.time(QStringLiteral("CASURAZ")).isValid() ? r.time(QStringLiteral("CASURAZ")).toString(QStringLiteral("hh:mm"))
                                                                   : QString()},
                     QStringLiteral(" ")));
    lines.add(QStringLiteral("c"),
              QStringLiteral("v případě smrtelného pracovního úrazu datum úmrtí úrazem postiženého zaměstnance"),
              fatal ? day(r.optionalDate(QStringLiteral("DATUMUMRTI"))) : QString(), fatal);
    lines.add(QStringLiteral("d"), QStringLiteral("druh zranění podle přílohy č. 1 k tomuto nařízení"),
              coded(codes.kinds, t("DRUHZRANENI")));
    lines.add(QStringLiteral("e"), QStringLiteral("zraněná část těla podle přílohy č. 1 k tomuto nařízení"),
              coded(codes.parts, t("CASTTELA")));
    const int injured = r.integer(QStringLiteral("ZRANENOOSOB"));
    lines.add(QStringLiteral("f"), QStringLiteral("počet zraněných osob celkem"),
              injured > 0 ? QString::number(injured) : QString());
    lines.add(QStringLiteral("g"), QStringLiteral("zdroj pracovního úrazu"),
              checked(RegisteredSources(), r.integer(QStringLiteral("ZDROJURAZU"))));
    lines.add(QStringLiteral("h"), QStringLiteral("příčina pracovního úrazu"),
              checked(RegisteredCauses(), r.integer(QStringLiteral("PRICINAURAZU"))));
    lines.add(QStringLiteral("i"), QStringLiteral("informace o tom, zda se jedná o hromadný pracovní úraz"),
              yesNo(r.flag(QStringLiteral("HROMADNY"))));

    lines.section(QStringLiteral("VIII"), QStringLiteral("Popis úrazového děje, místa, příčin a okolností, za nichž "
                                                         "k pracovnímu úrazu došlo"));
    lines.whole(r.text(QStringLiteral("POPISDEJE")).trimmed());
    lines.section(QStringLiteral("IX"), QStringLiteral("Informace o tom, zda byla provedena kontrola přítomnosti "
                                                       "alkoholu u úrazem postiženého zaměstnance a popřípadě výsledek "
                                                       "této kontroly"));
    lines.whole(checkResult(r.flag(QStringLiteral("ALKOHOLKONTROLA")), t("ALKOHOLVYSLEDEK")));
    lines.section(QStringLiteral("X"), QStringLiteral("Informace o tom, zda byla provedena kontrola přítomnosti jiných "
                                                      "návykových látek u úrazem postiženého zaměstnance a popřípadě "
                                                      "výsledek této kontroly"));
    lines.whole(checkResult(r.flag(QStringLiteral("LATKYKONTROLA")), t("LATKYVYSLEDEK")));
    lines.section(QStringLiteral("XI"),
                  QStringLiteral("Předpisy, které byly v souvislosti s pracovním úrazem porušeny, a kým byly porušeny"));
    lines.whole(r.text(QStringLiteral("PORUSENO")).trimmed());
    lines.section(QStringLiteral("XII"), QStringLiteral("Opatření přijatá k zabránění opakování pracovního úrazu"));
    lines.whole(r.text(QStringLiteral("OPATRENI")).trimmed());
    lines.section(QStringLiteral("XIII"),
                  QStringLiteral("Vyjádření úrazem postiženého zaměstnance, svědků pracovního úrazu a zástupce "
                                 "zaměstnanců pro bezpečnost a ochranu zdraví při práci a zástupce odborové "
                                 "organizace, pokud u zaměstnavatele působí"));
    lines.whole(joined({r.text(QStringLiteral("VYJADRENIZAMESTNANCE")).trimmed(),
                        t("SVEDEK").isEmpty() ? QString() : QStringLiteral("Svědci: ") + t("SVEDEK")},
                       QStringLiteral("\n")));

    lines.section(QStringLiteral("XIV"), ReporterHeading);
    lines.add(QStringLiteral("a"), QStringLiteral("jméno"), t("OZNAMJMENO"));
    lines.add(QStringLiteral("b"), QStringLiteral("telefonní číslo a e-mailová adresa"),
              joined({t("OZNAMTELEFON"), t("OZNAMEMAIL")}));
    lines.add(QStringLiteral("c"), QStringLiteral("pracovní zařazení nebo vztah k zaměstnavateli"), t("OZNAMZARAZENI"));

    lines.section(QStringLiteral("XV"), QStringLiteral("Datum vyhotovení záznamu o pracovním úrazu a jméno osob, "
                                                       "které záznam podepíší"));
    lines.add(QString(), QStringLiteral("datum vyhotovení záznamu"), day(r.optionalDate(QStringLiteral("DATUMZAPISU"))));
    lines.add(QStringLiteral("a"), QStringLiteral("úrazem postiženého zaměstnance"),
              fatal ? QString() : personName(t("JMENO"), t("PRIJMENI")), !fatal);
    lines.add(QStringLiteral("b"),
              QStringLiteral("zástupce zaměstnanců pro bezpečnost a ochranu zdraví při práci, pokud u zaměstnavatele působí"),
              t("ZASTBOZP"), representatives.safetyRepActs);
    lines.add(QStringLiteral("c"), QStringLiteral("zástupce odborové organizace, pokud u zaměstnavatele působí"),
              t("ZASTODBOR"), representatives.unionActs);
    lines.add(QStringLiteral("d"), QStringLiteral("zaměstnavatele úrazem postiženého zaměstnance"),
              joined({t("ZAMJMENO"), t("ZAMFUNKCE")}));
    return lines.lines();
}

QList<ContentLine> ReportContent(const RecordValues &e, const std::optional<RecordValues> &employee, const TFirm &firm,
                                 const InjuryCodes &codes)
{
    const auto t = [&](const char *column) { return e.text(QLatin1String(column)).trimmed(); };
    const auto card = [&](const char *column) {
        return employee ? employee->text(QLatin1String(column)).trimmed() : QString();
    };
    const bool fatal = e.integer(QStringLiteral("DRUHURAZU")) == 1;

    Lines lines;
    lines.section(QStringLiteral("I"), EmployerHeading);
    lines.add(QStringLiteral("a"), QStringLiteral("jméno"), firm.name.trimmed());
    lines.add(QStringLiteral("b"), QStringLiteral("IČO nebo datum narození, pokud nemá osoba přidělené IČO"),
              firm.ico.trimmed());
    lines.add(QStringLiteral("c"), QStringLiteral("adresa sídla, odštěpného závodu nebo adresa místa pobytu"),
              address(firm.address.streetLine(), firm.address.postcode, firm.address.town));

    lines.section(QStringLiteral("II"), EmployeeHeading);
    lines.add(QStringLiteral("a"), QStringLiteral("jméno"), personName(t("JMENO"), t("PRIJMENI")));
    lines.add(QStringLiteral("b"), QStringLiteral("datum narození"), day(e.optionalDate(QStringLiteral("NAROZEN"))));
    lines.add(QStringLiteral("c"), QStringLiteral("pohlaví"),
              !employee ? QString()
              : employee->flag(QStringLiteral("ZENA")) ? QStringLiteral("žena")
                                                       : QStringLiteral("muž"));
    lines.add(QStringLiteral("d"), QStringLiteral("státní občanství"), card("STATNIPRISLUSNOST"));
    lines.add(QStringLiteral("e"), QStringLiteral("adresa místa pobytu a adresa pro doručování, pokud je odlišná"),
              address(t("ADRBULICE"), t("ADRBPSC"), t("ADRBOBEC")));
    lines.add(QStringLiteral("f"), QStringLiteral("vztah zaměstnance k zaměstnavateli"),
              employee && employee->integer(QStringLiteral("EXTERNI")) == 0 ? EmploymentRelations2026().first() : QString());
    lines.add(QStringLiteral("g"), QStringLiteral("den vzniku právního vztahu podle části II. písm. f) bodů 1 až 3"),
              employee ? day(employee->optionalDate(QStringLiteral("NASTUP"))) : QString());

    lines.section(QStringLiteral("III"), QStringLiteral("Adresa pracoviště nebo jiného místa, kde k pracovnímu úrazu "
                                                        "došlo, pokud je odlišná od sídla zaměstnavatele"));
    lines.whole(QString(), false);
    lines.section(QStringLiteral("IV"),
                  QStringLiteral("Charakteristika pracoviště nebo jiného místa, kde k pracovnímu úrazu došlo"));
    lines.whole(t("MISTOURAZU"));
    lines.section(QStringLiteral("V"), QStringLiteral("Činnost, při které k pracovnímu úrazu došlo"));
    lines.whole(e.text(QStringLiteral("UKON")).trimmed());
    lines.section(QStringLiteral("VI"), QStringLiteral("Druh zaměstnancem vykonávané práce podle skupin Klasifikace "
                                                       "zaměstnání (CZ-ISCO)"));
    lines.whole(joined({card("KODKZAM"), card("TEXTKZAM").isEmpty() ? t("DRUHPRACE") : card("TEXTKZAM")},
                       QStringLiteral(" ")));

    lines.section(QStringLiteral("VII"), InjuryHeading);
    lines.add(QStringLiteral("a"), QStringLiteral("datum a čas pracovního úrazu"),
              joined({day(e.optionalDate(QStringLiteral("DATUMURAZ"))),
                      e.time(QStringLiteral("CASURAZ")).isValid() ? e.time(QStringLiteral("CASURAZ")).toString(QStringLiteral("hh:mm"))
                                                                   : QString()},
                     QStringLiteral(" ")));
    lines.add(QStringLiteral("b"), QStringLiteral("v případě smrtelného pracovního úrazu datum úmrtí"), QString(), fatal);
    lines.add(QStringLiteral("c"), QStringLiteral("druh zranění označený podle přílohy č. 1 k tomuto nařízení"),
              coded(codes.kinds, t("DRUHZRANENI")));
    lines.add(QStringLiteral("d"), QStringLiteral("zraněná část těla označená podle přílohy č. 1 k tomuto nařízení"),
              coded(codes.parts, t("CASTTELA")));
    const int injured = e.integer(QStringLiteral("ZRANENOOSOB"));
    lines.add(QStringLiteral("e"), QStringLiteral("počet zraněných osob celkem"),
              injured > 0 ? QString::number(injured) : QString());
    lines.add(QStringLiteral("f"), QStringLiteral("informace o tom, zda se jedná o hromadný pracovní úraz"),
              injured > 1 ? QString() : yesNo(false));

    lines.section(QStringLiteral("VIII"), QStringLiteral("Popis úrazového děje, místa, příčin a okolností, za nichž "
                                                         "k pracovnímu úrazu došlo"));
    lines.whole(e.text(QStringLiteral("POPISDEJE")).trimmed());

    lines.section(QStringLiteral("IX"), ReporterHeading);
    lines.add(QStringLiteral("a"), QStringLiteral("jméno"), firm.reporter.name.trimmed());
    lines.add(QStringLiteral("b"), QStringLiteral("telefonní číslo a e-mailová adresa"),
              joined({firm.reporter.phone, firm.reporter.email}));
    lines.add(QStringLiteral("c"), QStringLiteral("pracovní zařazení nebo vztah k zaměstnavateli"),
              firm.reporter.job.trimmed());
    return lines.lines();
}

QStringList MissingLines(const QList<ContentLine> &lines)
{
    QStringList missing;
    for (const ContentLine &line : lines)
        if (line.missing())
            missing << line.label() + QLatin1Char(' ') + (line.caption.isEmpty() ? line.heading : line.caption);
    return missing;
}

QString ContentAsText(const QList<ContentLine> &lines)
{
    QStringList text;
    QString section;
    for (const ContentLine &line : lines) {
        if (line.section != section) {
            section = line.section;
            text << section + QStringLiteral(". ") + line.heading + (line.caption.isEmpty() ? QStringLiteral(": ") + line.value
                                                                                            : QString());
            if (line.caption.isEmpty())
                continue;
        }
        text << (line.letter.isEmpty() ? QString() : line.letter + QStringLiteral(") ")) + line.caption
                    + QStringLiteral(": ") + line.value;
    }
    return text.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString ContentSnapshot(const QList<ContentLine> &lines)
{
    // Label and caption identify a line; both and the value travel as one
    // list in a stable, printable form.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    QStringList flat;
    for (const ContentLine &line : lines)
        flat << line.label() << line.caption << line.value;
    out << flat;
    return QString::fromLatin1(bytes.toBase64());
}

QList<ContentChange> ContentChanges(const QString &snapshot, const QList<ContentLine> &lines)
{
    QStringList flat;
    QDataStream in(QByteArray::fromBase64(snapshot.toLatin1()));
    in.setVersion(QDataStream::Qt_6_0);
    in >> flat;
    QHash<QString, QString> before;
    for (qsizetype i = 0; i + 2 < flat.size(); i += 3)
        before.insert(flat.at(i) + QLatin1Char('\n') + flat.at(i + 1), flat.at(i + 2));
    QList<ContentChange> changes;
    for (const ContentLine &line : lines) {
        const QString key = line.label() + QLatin1Char('\n') + line.caption;
        const QString old = before.value(key);
        if (old != line.value)
            changes << ContentChange{line.label(), line.caption.isEmpty() ? line.heading : line.caption, old, line.value};
    }
    return changes;
}

QString InjurySubtitle(const RecordValues &values)
{
    const QString date = day(values.optionalDate(QStringLiteral("DATUMURAZ")));
    return joined({personName(values.text(QStringLiteral("JMENO")), values.text(QStringLiteral("PRIJMENI"))),
                   date.isEmpty() ? QString() : QStringLiteral("úraz dne ") + date},
                  QStringLiteral(", "));
}

PortalView RecordPortalView(Connection &company, Connection &common, const TFirm &firm, int recordId)
{
    const std::optional<RecordValues> record = ReadRegisteredRecord(company, recordId);
    if (!record)
        throw TrelvoError(QStringLiteral("Registrovaný záznam o úrazu již v databázi není; byl zřejmě mezitím smazán."));
    PortalView view;
    view.title = QStringLiteral("Podklad pro portál SÚIP – záznam o pracovním úrazu");
    view.subtitle = InjurySubtitle(*record);
    view.lines = RecordContent(*record, ReadInjuryCodes(common), {firm.safetyRepActs, firm.unionActs});
    // The last content that went to the portal, the record or an update.
    std::optional<SentItem> last;
    for (const SentItem &item : ReadSendingLog(company, SendingSubject::Record, recordId))
        if ((item.recipient == RecordToInspectorate || item.recipient == RecordUpdateToInspectorate)
            && !item.content.isEmpty())
            last = item;
    if (last) {
        view.sentOn = last->sent;
        view.changes = ContentChanges(last->content, view.lines);
    }
    return view;
}

PortalView ReportPortalView(Connection &company, Connection &common, const TFirm &firm, int bookId)
{
    const std::optional<RecordValues> entry = ReadBookEntry(company, bookId);
    if (!entry)
        throw TrelvoError(QStringLiteral("Záznam v knize úrazů již v databázi není; byl zřejmě mezitím smazán."));
    const int employeeId = entry->integer(QStringLiteral("IDZAMESTNANCE"));
    const std::optional<RecordValues> employee =
        employeeId == NoEmployeeId ? std::nullopt : ReadEmployee(company, employeeId);
    PortalView view;
    view.title = QStringLiteral("Ohlášení pracovního úrazu");
    view.subtitle = InjurySubtitle(*entry);
    view.lines = ReportContent(*entry, employee, firm, ReadInjuryCodes(common));
    return view;
}

QString ChangesSinceSentText(const PortalView &view)
{
    QStringList lines;
    lines << QStringLiteral("Změněno od odeslání (%1):").arg(view.sentOn ? view.sentOn->toString(QStringLiteral("d.M.yyyy")) : QString());
    for (const ContentChange &change : view.changes)
        lines << QStringLiteral("%1 %2: %3 → %4")
                     .arg(change.label, change.caption,
                          change.before.isEmpty() ? QStringLiteral("(prázdné)") : change.before,
                          change.after.isEmpty() ? QStringLiteral("(prázdné)") : change.after);
    return lines.join(QLatin1Char('\n'));
}

QString RecordUpdateText(const PortalView &view)
{
    if (!view.sentOn)
        return QStringLiteral("Záznam dosud nebyl odeslán do portálu SÚIP. U úrazu od 1. 1. 2026 se hlášení změn "
                              "nepodává: odeslaný záznam se při změně údajů aktualizuje v portálu (§ 9).");
    if (view.changes.isEmpty())
        return QStringLiteral("Záznam byl odeslán do portálu SÚIP dne %1; od té doby se nezměnil.")
            .arg(view.sentOn->toString(QStringLiteral("d.M.yyyy")));
    return ChangesSinceSentText(view)
           + QStringLiteral("\nAktualizujte záznam v portálu SÚIP a odeslání aktualizace označte v okně "
                            "„Odeslání záznamu“.");
}
