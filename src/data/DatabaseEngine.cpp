/*
 * Stops Firebird through fb_shutdown, giving application-stopped as the reason.
 */
#include "DatabaseEngine.h"

#include <ibase.h>

void ShutDownDatabaseEngine()
{
    fb_shutdown(0, fb_shutrsn_app_stopped);
}
