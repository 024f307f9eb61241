#include "StaffTemplates.h"

#include <QtGlobal>

static void initStaffTemplateResources()
{
    Q_INIT_RESOURCE(staff_templates);
}

void RegisterStaffTemplates()
{
    static const bool done = (initStaffTemplateResources(), true);
    Q_UNUSED(done);
}
