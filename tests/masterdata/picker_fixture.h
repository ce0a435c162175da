/*
 * Gives picker tests short helpers that write rows through one of two connections. Categories,
 * items and partners go in through the common database, stock through the account set's. No helper
 * copies rows from one to the other, so a test that needs a material in the set's own catalogue
 * must add it there itself.
 */
#pragma once
// An installation with account set 1 entered, and rows of the catalogue,
// the partners and the stock book for the picker tests.

#include "support/installation.h"
#include "support/set_builder.h"

namespace picker_fixture {

using namespace vurn;

class PickerTest : public test::AccountSetTest {
protected:
    const db::Connection& common() { return inst->dbs.CommonDatabase; }
    const db::Connection& set() { return inst->dbs.AccountSetDatabase; }

    // The code is stored twice, as the material's code and as FLM, while BH takes its own value;
    // leaf is false, which sets a category apart from an item.
    void category(const QString& code, const QString& bh, const QString& name, const QString& parent, int level,
                  int disabled = 0) {
        test::SetBuilder::commonOnly(common()).material({.code = code, .name = name, .leaf = false, .level = level,
                                                         .disabled = disabled != 0,
                                                         .more = {{"FLM", code}, {"BH", bh}, {"SJL", parent}}});
    }
    void item(const QString& code, const QString& name, const QString& spec = {}, const QString& brand = {},
              const QString& origin = {}, int disabled = 0, const QString& unit = QStringLiteral("吨")) {
        test::SetBuilder::commonOnly(common()).material({.code = code, .name = name, .spec = spec, .unit = unit,
                                                         .brand = brand, .origin = origin, .disabled = disabled != 0});
    }
    // The amount is the row's total, not a unit price: 10 for 100 and 30 for 200 average 300 / 40
    // = 7.500.
    void stock(const QString& code, const QString& warehouse, const char* quantity, const char* amount) {
        test::SetBuilder(set()).stock(code, warehouse, Money::of(quantity), Money::of(amount));
    }
    void partner(const char* table, const QString& code, const QString& name, const QString& shortName = {},
                 const QString& region = {}, const QString& contact = {}, int disabled = 0, int leaf = 1) {
        test::Row r{{"BH", code}, {"MC", name}, {"JC", shortName}, {"DQ", region}, {"LXR", contact},
                    {"DZ", QStringLiteral("地址")}, {"DH", QStringLiteral("电话")}, {"SF", disabled}};
        // Only LLDW rows get MJ; for another table the leaf argument is ignored.
        if (QString::fromLatin1(table) == QLatin1String("LLDW")) r.insert({"MJ", leaf});
        test::SetBuilder::commonOnly(common()).master(QString::fromLatin1(table), r);
    }
};

using vurn::test::u;

}  // namespace picker_fixture
