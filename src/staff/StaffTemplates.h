#pragma once

// The printout templates of the employees and departments (employee card,
// department list, contact cards), compiled into this library. Registering
// them makes sure the linker keeps them; safe to call more than once.
void RegisterStaffTemplates();
