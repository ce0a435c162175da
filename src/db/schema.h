#pragma once
// The schema catalogue: every table and view of the system file, the common
// database and an account-set database, as data. The DDL of both engines is
// generated from it, so the creation tool, account-set creation and the
// embedded files all build the same tables, columns in the same order.

#include "db/connection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vurn::db {

enum class ColumnType {
    Identity,   // the row number ID, first column, the primary key
    Text,       // varchar(width)
    Money,      // quantities, prices, amounts, factors: ten-thousandths in a 64-bit integer
    Flag,       // yes/no as SMALLINT 0/1
    Int,        // counts, levels, years, months, codes
    Date,       // business date
    Timestamp,  // date and time of an action
};

struct ColumnDef {
    QString name;
    ColumnType type;
    int width = 0;  // Text only
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    // Print and report tables: private to each connection of the common database.
    bool perConnection = false;
};

struct ViewDef {
    QString name;
    QString select;  // the view's SELECT, in the subset both engines share
};

struct IndexDef {
    QString name;
    QString table;
    QStringList columns;
    bool unique = true;
};

enum class DatabaseKind {
    System,      // DBSQL, DBINI, SYSINI
    Common,      // operators, account sets, master tables, print and report tables
    AccountSet,  // vouchers, stock book, plans, accounts, copies of the master tables
};

// Tables in creation order.
const std::vector<TableDef>& systemTables();
const std::vector<TableDef>& commonTables();
const std::vector<TableDef>& accountSetTables();
const std::vector<ViewDef>& commonViews();
const std::vector<IndexDef>& commonIndexes();
const std::vector<IndexDef>& accountSetIndexes();

const std::vector<TableDef>& tablesOf(DatabaseKind kind);
const TableDef* findTable(DatabaseKind kind, const QString& name);  // case-insensitive

// DDL for one table; temporary for the per-connection copies; ifMissing
// leaves a table of the name that exists as it is.
QString createTableSql(Engine e, const TableDef& t, bool temporary = false, bool ifMissing = false);
QString createViewSql(const ViewDef& v, bool temporary = false);
QString createIndexSql(const IndexDef& i);

// Each runs in one transaction: a failure leaves no table behind.
// An account-set database: its 40 tables and indexes; afterEachTable runs
// after each table (the creation window advances its bar).
void createAccountSetSchema(Connection& c, const std::function<void()>& afterEachTable = {});
// The system file (always SQLite): the system tables and, since in embedded
// mode the same file is the common database, the common tables too.
void createSystemFileSchema(Connection& c);

// The non-unique indexes of an account set that the set lacks: a set made
// before an index joined the catalogue gets it after a login
// (start/index_builds.h). Unique indexes are left alone: existing rows could
// refuse one. Runs outside any transaction (inside one it does nothing) and
// never fails: an index is only a help to the planner. On PostgreSQL each is
// built concurrently, so other workstations write on meanwhile, and one
// workstation builds a database's indexes at a time: a call that finds
// another's builds running waits for its turn, holding nothing meanwhile,
// until they end or stopRequested says so, then builds what is still
// missing (without stopRequested it returns at once and leaves the work to
// them). An index whose table the login does not own, or whose build waits
// longer than lockWaitMs for another workstation, is left to a later
// opening, and so are the rest once stopRequested says so; one that an
// interrupted build left unusable is dropped and made again, while one that
// a session is still building is left to it. Returns how many it built.
int ensureAccountSetIndexes(const Connection& c, int lockWaitMs = kDefaultLockWaitMs,
                            const std::function<bool()>& stopRequested = {});

// True when the set lacks one of those indexes altogether (a look at the
// catalogue only).
bool lacksAccountSetIndexes(const Connection& c);

// Keeps the planner's statistics of an account set current after the data
// changed in bulk (a new set, a login's master-data copy, month-end). Without
// them SQLite serves a grouping over a whole line table from its material
// index, walking every line in material order and finding each head at
// random. The analysis reads a bounded sample of each index, so it stays
// cheap on a large set. PostgreSQL's own autovacuum keeps its statistics;
// this adds an ANALYZE of the set's tables. The connection is an account
// set's, with all its tables.
void refreshAccountSetStatistics(const Connection& c);
// The same for the common database's tables, on a connection to it; the
// print and report tables are each connection's own and left out.
void refreshCommonStatistics(const Connection& c);

// Creates the print and report tables and the print views as temporary
// objects of this connection, so that two workstations printing at once
// never see each other's rows. Called whenever a common database opens.
void createPerConnectionTables(Connection& c);

}  // namespace vurn::db
