#pragma once

// Ends the work of the Firebird client library and of the embedded engine it
// runs in this process: every attachment still open is closed and the
// engine's threads end before this returns, instead of while the process
// exits. Nothing of the database may be used afterwards.
void ShutDownDatabaseEngine();
