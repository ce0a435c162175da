#include "start/first_run.h"

#include "db/databases.h"
#include "start/data_source.h"

#include <QDir>

#include <stdexcept>

namespace vurn::start {

using db::Connection;
using db::Flag;

void WriteFirstRun(Session& s, DatabaseMode mode) {
    if (mode == DatabaseMode::FirstRun) throw std::invalid_argument("WriteFirstRun needs a database mode");
    const bool server = mode == DatabaseMode::Server;
    if (!server) CreateAccessDsn(db::SystemFilePath(), kDataSourceName);

    const common::SystemSettings defaults = common::DefaultSystemSettings();
    const QString backup = defaults.backupPath;
    Connection c = Connection::openSqlite(db::SystemFilePath());
    db::Transaction tx(c);
    common::InsertSystemSettings(c, defaults);
    // The new choice replaces one whose server set-up was never finished.
    c.exec(QStringLiteral("DELETE FROM DBSQL"));
    c.exec(QStringLiteral("INSERT INTO DBSQL(ASQL) VALUES(?)"), {Flag{server}});
    tx.commit();

    // The default backup folder, so that the first backup finds it. A folder
    // that cannot be made is reported by the backup that needs it.
    QDir().mkpath(backup);

    s.BackupPath = backup;
    s.ShowZeroRows = false;
    s.GridColor1 = kDefaultGridColor1;
    s.GridColor2 = kDefaultGridColor2;
    s.GridColor3 = kDefaultGridColor3;
}

}  // namespace vurn::start
