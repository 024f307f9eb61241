#pragma once

// The fixed statements of the main window's employee and department lists over the company
// database, opened each time a company is opened.

#include <QString>

namespace StaffLists {

inline const QString EmployeeOverview = QStringLiteral(
    "SELECT OSOBNICISLO, JMENO, PRIJMENI, NAROZEN, RODNECISLO, STATNIPRISLUSNOST, ADRBULICE, ADRBOBEC, ADRBPSC, "
    "NASTUP, PROPUSTEN, POJISTOVNAKOD, POJISTOVNATEXT, DATUMPORIZENI, STREDISKO, ID FROM ZAMESTNANCI;");

inline const QString Departments = QStringLiteral(
    "SELECT ID, NAME, ADRPULICE, ADRPOBEC, ADRPPSC, TELEFON, EMAIL, STRED_ID, PARENTID FROM STREDISKA;");

} // namespace StaffLists
