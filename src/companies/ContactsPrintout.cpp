#include "ContactsPrintout.h"

static void initTemplateResources()
{
    Q_INIT_RESOURCE(company_templates);
}

void RegisterCompanyTemplates()
{
    // The templates are compiled into this static library; registering them
    // here makes sure the linker keeps them.
    static const bool done = (initTemplateResources(), true);
    Q_UNUSED(done);
}

const Printout &ContactsPrintout()
{
    static const Printout printout = [] {
        RegisterCompanyTemplates();
        Printout p;
        p.templateName = QStringLiteral("frReportKontakty");
        p.data = {{QStringLiteral("KontaktyQuery"),
                   "SELECT f.JMENO as JMENOFIRMY,\n"
                                  "f.ADRULICE as ADRULICE, \n"
                                  "f.ADROBEC as ADROBEC, \n"
                                  "f.ADRPSC as ADRPSC, \n"
                                  "k.TITULPRED as TITULPRED, \n"
                                  "k.JMENO as JMENO,\n"
                                  "k.PRIJMENI  as PRIJMENI,\n"
                                  "k.TITULZA as TITULZA,\n"
                                  "k.TELEFON as TELEFON,\n"
                                  "k.MOBIL as MOBIL,\n"
                                  "k.FAX as FAX,\n"
                                  "k.EMAIL as EMAIL,\n"
                                  "k.WWW as WWW,\n"
                                  "k.FUNKCE as FUNKCE\n"
                                  "FROM KONTAKTY as k LEFT JOIN FIRMAINFO as f ON k.IDFIRMY=f.ID;",
                   {}}};
        // Opened from the modal company window, so the preview is modal too.
        p.modal = true;
        p.strictNames = true;
        return p;
    }();
    return printout;
}

void PreviewContacts(QWidget *parent)
{
    // The statement takes no ID: every contact is printed.
    PreviewPrintout(ContactsPrintout(), 0, parent);
}
