#pragma once
// The first run of an installation: the chosen database mode and the default
// run-time settings go into the system file.

#include "base/session.h"
#include "start/system_file.h"

#include <QString>

namespace vurn::start {

// Writes, in one transaction on the system file, a default SYSINI row (rows
// already there stay) and the DBSQL row of the mode (Embedded or Server), and
// sets the session's BackupPath, ShowZeroRows and grid colours to their
// defaults; the default backup folder is created, and a DBSQL row left by a
// server set-up that was never finished is replaced. In the embedded mode it
// first registers the data source "Vurnmat" on the system file; a refusal
// there does not stop the first run (only printing needs it). Throws db::DbError when the file cannot be written.
void WriteFirstRun(Session& s, DatabaseMode mode);

}  // namespace vurn::start
