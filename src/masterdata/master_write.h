#pragma once
// Master records (materials, categories, suppliers, units, warehouses,
// payment kinds) live in the common database with a copy in the account
// set. A change is written to the common database first, in one
// transaction, then the same change to the copy, in one transaction. When
// the copy fails the common database keeps the change and the next login's
// master-data copy makes the copy equal again.

#include "db/databases.h"
#include "db/schema.h"

#include <functional>

namespace vurn::masterdata {

// The copy could not be written after the common database was.
class CopyWriteError : public db::DbError {
public:
    explicit CopyWriteError(const db::DbError& e) : db::DbError(e) {}
};

// What a window shows for a failed copy.
QString copyFailureText(const db::DbError& e);

// The write runs once per database with that database's kind. Throws the
// common database's db::DbError when nothing was written, CopyWriteError when
// only the common database holds the change.
using MasterWrite = std::function<void(const db::Connection& c, db::DatabaseKind kind)>;
void writeMaster(db::Databases& dbs, const MasterWrite& write);

}  // namespace vurn::masterdata
