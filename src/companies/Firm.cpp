#include "Firm.h"

#include "Error.h"
#include "ProfileFile.h"
#include "TextChecks.h"

#include <variant>

namespace {

// Where a key's value lives in the record, and so how it is read and written.
template <typename Record>
using Field = std::variant<QString &(*)(Record &), bool &(*)(Record &), int &(*)(Record &)>;

enum class KeyText
{
    Plain,
    // Written in quotes, so that leading and trailing blanks survive reading.
    Quoted,
};

template <typename Record>
struct ProfileKey
{
    const char *key;
    Field<Record> field;
    KeyText text = KeyText::Plain;
};

// The keys of one section, in the order the file is written.
template <typename Record>
struct KeyTable
{
    const char *section;
    QList<ProfileKey<Record>> keys;
};

// Fields start from the record's own defaults, which stand for missing keys.
template <typename Record>
void readKeys(const ProfileFile &ini, const QString &section, const QList<ProfileKey<Record>> &keys, Record &record)
{
    for (const ProfileKey<Record> &key : keys) {
        const QString name = QLatin1String(key.key);
        std::visit(
            [&](auto field) {
                auto &value = field(record);
                using Value = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, QString>)
                    value = ini.readString(section, name, value);
                else if constexpr (std::is_same_v<Value, bool>)
                    value = ini.readBool(section, name, value);
                else
                    value = ini.readInteger(section, name, value);
            },
            key.field);
    }
}

// The record is a copy: the fields hand out references.
template <typename Record>
void writeKeys(ProfileFile &ini, const QString &section, const QList<ProfileKey<Record>> &keys, Record record)
{
    for (const ProfileKey<Record> &key : keys) {
        const QString name = QLatin1String(key.key);
        std::visit(
            [&](auto field) {
                const auto &value = field(record);
                using Value = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, QString>) {
                    if (key.text == KeyText::Quoted)
                        ini.writeQuotedString(section, name, value);
                    else
                        ini.writeString(section, name, value);
                } else if constexpr (std::is_same_v<Value, bool>)
                    ini.writeBool(section, name, value);
                else
                    ini.writeInteger(section, name, value);
            },
            key.field);
    }
}

// Throws naming the first character of any text value that the file cannot
// hold, so that a refused value stops the save before anything is written.
template <typename Record>
void checkKeys(const QList<ProfileKey<Record>> &keys, Record record)
{
    for (const ProfileKey<Record> &key : keys)
        std::visit(
            [&](auto field) {
                const auto &value = field(record);
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>)
                    ProfileFile::CheckValue(value);
            },
            key.field);
}

const KeyTable<TFirm> FirmKeys{
    "Firma",
    {
        {"Name", [](TFirm &f) -> QString & { return f.name; }},
        {"OKECNUM", [](TFirm &f) -> QString & { return f.activityCode; }},
        {"OKECNAME", [](TFirm &f) -> QString & { return f.activityName; }},
        {"ICO", [](TFirm &f) -> QString & { return f.ico; }},
        {"DIC", [](TFirm &f) -> QString & { return f.dic; }},
        {"Pojistovna", [](TFirm &f) -> QString & { return f.insurerName; }},
        {"PojistovnaNum", [](TFirm &f) -> QString & { return f.insurerCode; }},
        {"Ulice", [](TFirm &f) -> QString & { return f.address.street; }},
        {"CP", [](TFirm &f) -> QString & { return f.address.houseNumber; }},
        {"PSC", [](TFirm &f) -> QString & { return f.address.postcode; }},
        {"MESTO", [](TFirm &f) -> QString & { return f.address.town; }},
        {"DUlice", [](TFirm &f) -> QString & { return f.deliveryAddress.street; }},
        {"DCP", [](TFirm &f) -> QString & { return f.deliveryAddress.houseNumber; }},
        {"DPSC", [](TFirm &f) -> QString & { return f.deliveryAddress.postcode; }},
        {"DMesto", [](TFirm &f) -> QString & { return f.deliveryAddress.town; }},
        {"SKUraz", [](TFirm &f) -> bool & { return f.schoolInjuries; }},
        {"AutoOsC", [](TFirm &f) -> bool & { return f.autoPersonalNumbers; }},
        {"CountNumOsC", [](TFirm &f) -> int & { return f.personalNumberDigits; }},
        {"StartNumOsC", [](TFirm &f) -> int & { return f.personalNumberStart; }},
        {"PrefixOsC", [](TFirm &f) -> QString & { return f.personalNumberPrefix; }, KeyText::Quoted},
        // Added for the rules of 2026, after the keys the file has always had.
        {"CZNACENUM", [](TFirm &f) -> QString & { return f.naceCode; }},
        {"CZNACENAME", [](TFirm &f) -> QString & { return f.naceName; }},
        {"OznamujeJmeno", [](TFirm &f) -> QString & { return f.reporter.name; }},
        {"OznamujeTelefon", [](TFirm &f) -> QString & { return f.reporter.phone; }},
        {"OznamujeEmail", [](TFirm &f) -> QString & { return f.reporter.email; }},
        {"OznamujeZarazeni", [](TFirm &f) -> QString & { return f.reporter.job; }},
        {"Odbory", [](TFirm &f) -> bool & { return f.unionActs; }},
        {"ZastupceBOZP", [](TFirm &f) -> bool & { return f.safetyRepActs; }},
        {"PojistovnaOdpovednost", [](TFirm &f) -> QString & { return f.liabilityInsurer; }},
        // Added for pupils' injuries under the school decree as amended in 2025.
        {"SkolaPojistena", [](TFirm &f) -> bool & { return f.schoolInsured; }},
        {"SkolaPojistovna", [](TFirm &f) -> QString & { return f.schoolInsurer; }},
        {"SkolaZrizovatel", [](TFirm &f) -> QString & { return f.schoolFounder; }},
    }};

// A legacy contact k lives in the section "Contact" followed by k.
const KeyTable<TContakt> ContactKeys{
    "Contact",
    {
        {"Name", [](TContakt &c) -> QString & { return c.name; }},
        {"Fnc", [](TContakt &c) -> QString & { return c.function; }},
        {"Tel", [](TContakt &c) -> QString & { return c.phone; }},
        {"Fax", [](TContakt &c) -> QString & { return c.fax; }},
        {"Mobil", [](TContakt &c) -> QString & { return c.mobile; }},
        {"WWW", [](TContakt &c) -> QString & { return c.web; }},
        {"Mail", [](TContakt &c) -> QString & { return c.email; }},
    }};

const QString Contacts = QStringLiteral("Contacts");
const QString ContactCount = QStringLiteral("Count");

QString contactSection(int k)
{
    return QLatin1String(ContactKeys.section) + QString::number(k);
}

} // namespace

void CheckFirmName(const QString &name)
{
    const QString caption = QStringLiteral("Název firmy");
    if (name.trimmed().isEmpty())
        throw TrelvoError(QStringLiteral("Název firmy nesmí být prázdný ani jen z mezer. Napište ho a zkuste to znovu."));
    CheckTextStorable(caption, name);
    CheckTextFits(caption, name, FirmNameSize);
}

QList<FirmTextField> FirmTextFields()
{
    QList<FirmTextField> fields;
    for (const ProfileKey<TFirm> &key : FirmKeys.keys)
        if (const auto *text = std::get_if<QString &(*)(TFirm &)>(&key.field))
            fields.append({QLatin1String(key.key), *text});
    return fields;
}

void LoadFirm(TFirm &firm, const QString &firmIniPath)
{
    const ProfileFile ini(firmIniPath);
    firm = TFirm();
    readKeys(ini, QLatin1String(FirmKeys.section), FirmKeys.keys, firm);

    const int count = ini.readInteger(Contacts, ContactCount, 0);
    for (int k = 1; k <= count; ++k) {
        TContakt contact;
        readKeys(ini, contactSection(k), ContactKeys.keys, contact);
        firm.contacts << contact;
    }
}

namespace {

void writeFirm(const TFirm &firm, ProfileFile &ini)
{
    checkKeys(FirmKeys.keys, firm);
    for (const TContakt &contact : firm.contacts)
        checkKeys(ContactKeys.keys, contact);
    writeKeys(ini, QLatin1String(FirmKeys.section), FirmKeys.keys, firm);
    ini.writeInteger(Contacts, ContactCount, int(firm.contacts.size()));
    for (int k = 1; k <= firm.contacts.size(); ++k)
        writeKeys(ini, contactSection(k), ContactKeys.keys, firm.contacts.at(k - 1));
    ini.flush();
}

} // namespace

void SaveFirm(const TFirm &firm, const QString &firmIniPath)
{
    ProfileFile ini(firmIniPath);
    writeFirm(firm, ini);
}

void ReplaceFirm(const TFirm &firm, const QString &firmIniPath)
{
    ProfileFile ini(firmIniPath, ProfileFile::Start::Anew);
    writeFirm(firm, ini);
}

QString TAdr::streetLine() const
{
    return street.isEmpty() || houseNumber.isEmpty() ? street + houseNumber : street + QLatin1Char(' ') + houseNumber;
}
