#pragma once
// The account set's copies of the master tables: materials and categories
// (WZLB), payment kinds (FKLB), requisitioning units (LLDW), warehouses (CK)
// and suppliers (GYS), each the common database's table with IDs of its own.
// The login rebuilds them whole; a master write brings the rows it changed.
// Either writes a copy as the common database holds the rows when the copy
// is written, and one copier at a time writes a set's copies: the copier
// that writes last has read last, so in whatever order workstations change
// the common rows, the copies end equal to them.
//
// A copied row holds the common row's values, with an empty text where the
// common row holds no text and 0 for a flag it leaves unset; a number left
// unset stays unset. The columns are the schema catalogue's.

#include "db/connection.h"

#include <QStringList>

#include <functional>

namespace vurn::common {

enum class MasterTable { Material, PaymentKind, Unit, Warehouse, Supplier };

// The table's name, as the common database and the copy both call it.
QString masterTableName(MasterTable table);
// The table's code column, likewise.
QString masterCodeColumn(MasterTable table);

// Empties the five copies and fills them from the common database, in the
// caller's transaction on the set. onRow, when given, runs before each
// copied row. Throws db::DbError.
void copyMasterTables(const db::Connection& common, const db::Connection& accountSet,
                      const std::function<void()>& onRow = {});

// Readies the set's connection for copyMasterRows, outside a transaction on
// it: on SQLite the common file is attached to it for reading, as long as
// the connection lives, so that a copy reads the common rows in the set's
// own statements; nothing on PostgreSQL. Throws db::DbError.
void readyMasterCopy(const db::Connection& common, const db::Connection& accountSet);

// The copies of the codes become the common rows of those codes as they
// stand now: changed in place (keeping their IDs), added where the copy lacks
// the code (numbered in the codes' lock order), removed where the common
// database holds no row of it. A code's copy is found by the code as the
// copy stores it, held to its column as every text is (as the login's copy
// holds it), whatever form the code is handed in; its common row is its
// first by ID among the rows holding the code as handed, else among those
// the copy stores as it. So a code another program wrote wider than its
// column, or with a character no engine stores, keeps one copy row, handed
// as the common database holds it or as the copy stores it; codes stored
// alike are one. In the caller's transaction on the set, a few statements
// whatever the number of codes: on SQLite readied as above, they read the
// common rows themselves, a text fitted to its column by the rule every
// write of the program holds it to; otherwise the common rows are read at
// once and staged in a table of the connection's own (which the bulk writer
// empties afresh once many rows have gone through it), then the copy is
// changed, added to and removed from set-wise. Only a code no common row
// holds as handed costs a pass over the common table, and its copy, when
// added, comes after the others. The set's tables are named as its own, so
// that no table of an attached file answers for one the set lacks. A null
// code is the empty code.
// Every writer of the copies holds the copy lock, so a copy's rows meet no
// other writer and take no order of their own. Gives the codes the common
// database holds no row of (none the copy would store as them), in their
// lock order. Throws db::DbError.
QStringList copyMasterRows(const db::Connection& common, const db::Connection& accountSet, MasterTable table,
                           const QStringList& codes);

}  // namespace vurn::common
