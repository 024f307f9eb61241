#pragma once

// The three injury lists of the main window, as column tables.

#include "ListColumns.h"

const ListDefinition &InjuryBookList();         // "Kniha úrazů"
const ListDefinition &RegisteredInjuryList();   // "Registrované úrazy"
const ListDefinition &SchoolInjuryList();       // "Školní úrazy"
