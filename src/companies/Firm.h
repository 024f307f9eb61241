#pragma once

// The open company's details and settings as kept in its "Firm.ini".

#include <QList>
#include <QString>

struct TAdr
{
    QString town;         // "MESTO" / "DMesto"
    QString postcode;     // "PSC" / "DPSC"
    QString street;       // "Ulice" / "DUlice"
    QString houseNumber;  // "CP" / "DCP"

    // The street and the house number with one blank between, as an address
    // line of a document shows them; a missing part leaves no stray blank.
    QString streetLine() const;
};

// A contact person of the earlier program versions, kept in "Firm.ini" and
// written back unchanged; today's contacts live in the table KONTAKTY.
struct TContakt
{
    QString phone;     // "Tel"
    QString mobile;    // "Mobil"
    QString web;       // "WWW"
    QString email;     // "Mail"
    QString fax;       // "Fax"
    QString name;      // "Name"
    QString function;  // "Fnc"
};

// The person who usually reports injuries for the company (XIV of the
// record, IX of the report): the record copies these as its defaults.
struct TReporter
{
    QString name;   // "OznamujeJmeno"
    QString phone;  // "OznamujeTelefon"
    QString email;  // "OznamujeEmail"
    QString job;    // "OznamujeZarazeni"
};

struct TFirm
{
    QString name;
    TAdr address;          // registered address
    TAdr deliveryAddress;
    QString ico;
    QString dic;
    QString activityCode;  // "OKECNUM": OKEČ, the classification of earlier years
    QString activityName;  // "OKECNAME"
    QString naceCode;      // "CZNACENUM": the company's activity by CZ-NACE
    QString naceName;      // "CZNACENAME"
    QString insurerName;   // "Pojistovna"
    QString insurerCode;   // "PojistovnaNum"
    bool schoolInjuries = false;       // "SKUraz": the page "Školní úrazy" is shown
    bool autoPersonalNumbers = true;   // "AutoOsC"
    int personalNumberStart = 0;       // "StartNumOsC"
    int personalNumberDigits = 1;      // "CountNumOsC", 1 to 6
    QString personalNumberPrefix;      // "PrefixOsC", kept with its blanks
    TReporter reporter;
    bool unionActs = false;            // "Odbory": a trade union acts at the company
    bool safetyRepActs = false;        // "ZastupceBOZP": a safety representative acts at the company
    QString liabilityInsurer;          // "PojistovnaOdpovednost": the insurer of the employer's liability
    bool schoolInsured = false;        // "SkolaPojistena": the school is insured for its liability to pupils
    QString schoolInsurer;             // "SkolaPojistovna": that insurer
    QString schoolFounder;             // "SkolaZrizovatel": the school's founder ("zřizovatel")
    QList<TContakt> contacts;
};

inline const char *FirmIniFile = "Firm.ini";

// The most characters a company name may have: the company database keeps
// the name in a column of this size. The company setup and "Firma" both
// refuse a longer name.
inline constexpr int FirmNameSize = 255;
// Throws TrelvoError, in Czech, for a name of blanks only, one longer than
// FirmNameSize or with a character the database can not store.
void CheckFirmName(const QString &name);

// The text values of "Firma" by their key ("Name", "ICO", "PrefixOsC", ...),
// in the order of the file: where a window finds the field a box edits.
struct FirmTextField
{
    QString key;
    QString &(*field)(TFirm &);
};
QList<FirmTextField> FirmTextFields();

// Reads every key with its default; a missing file gives the defaults.
void LoadFirm(TFirm &firm, const QString &firmIniPath);
// Writes every key in the file's order and flushes; other lines of an
// existing file stay.
void SaveFirm(const TFirm &firm, const QString &firmIniPath);
// Writes the file anew with every key: the new content replaces the old file
// in one atomic step, so a failure keeps the old settings. Throws TrelvoError
// before anything is written when a value holds a character the file cannot.
void ReplaceFirm(const TFirm &firm, const QString &firmIniPath);
