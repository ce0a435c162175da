#pragma once
// Materials, suppliers and warehouses for voucher window tests, written into
// the common database and copied into the account set as the login does.
#include "support/installation.h"

namespace vurn::vouchers::test_rows {

inline void material(test::Installation& inst, const char* code, const char* name, const char* spec,
                     const char* unit) {
    const test::Row r{{"WZBM", QString::fromUtf8(code)}, {"WZMC", QString::fromUtf8(name)},
                      {"WZGG", QString::fromUtf8(spec)}, {"DW", QString::fromUtf8(unit)},
                      {"PP", QString()},                 {"CD", QString()},
                      {"MJ", 1},                         {"SF", 0}};
    test::insertRow(inst.dbs.CommonDatabase, db::DatabaseKind::Common, "WZLB", r);
    test::insertRow(inst.dbs.AccountSetDatabase, db::DatabaseKind::AccountSet, "WZLB", r);
}

// A supplier (GYS) or warehouse (CK).
inline void partner(test::Installation& inst, const char* table, const char* code, const char* name) {
    const test::Row r{{"BH", QString::fromUtf8(code)}, {"MC", QString::fromUtf8(name)}, {"SF", 0}};
    test::insertRow(inst.dbs.CommonDatabase, db::DatabaseKind::Common, QString::fromLatin1(table), r);
    test::insertRow(inst.dbs.AccountSetDatabase, db::DatabaseKind::AccountSet, QString::fromLatin1(table), r);
}

}  // namespace vurn::vouchers::test_rows
