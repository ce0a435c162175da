// The keyword box of the pickers: how a box splits into five keys, and the
// searches over the catalogue and the partners on both engines.

#include "masterdata/pickers/keyword_search.h"
#include "common/list_fill.h"
#include "masterdata/pickers/material_placement.h"
#include "masterdata/pickers/partner_modes.h"
#include "picker_fixture.h"

#include <gtest/gtest.h>

namespace picker_search_test {

using namespace vurn;
using namespace vurn::masterdata;
using picker_fixture::u;

struct SplitCase {
    const char* box;
    std::array<const char*, 5> keys;  // code prefix, then the four columns
};

TEST(SearchKeys, SplitAsTheBoxReads) {
    const SplitCase cases[] = {
        {"a", {"a", "a", "a", "a", "a"}},
        {"a；b", {"a", "b", "b", "a", "b"}},
        {"a；b；c", {"a", "b", "c", "c", "a"}},
        {"a；b；c；d", {"a", "b", "c", "d", "d"}},
        {"a；b；c；d；e", {"a", "b", "c", "d", "e"}},
        {"a；b；c；d；e；f", {"a", "b", "c", "d", "e"}},  // the sixth key is ignored
        {"a；；b", {"a", "a", "b", "b", "a"}},           // an empty key takes the one before
        {"；a", {"", "a", "a", "a", "a"}},               // key 1 stays empty
        // A box already ending in "；" reads as without it; blanks belong to keys.
        {"a；b；", {"a", "b", "b", "a", "b"}},
        {" 钢 ；螺纹", {" 钢 ", "螺纹", "螺纹", " 钢 ", "螺纹"}},
        {"；", {"", "", "", "", ""}},
    };
    for (const SplitCase& c : cases) {
        const auto keys = splitSearchKeys(u(c.box));
        ASSERT_TRUE(keys) << c.box;
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ((*keys)[i], u(c.keys[i])) << c.box << " key " << i + 1;
    }
    // Nothing but blanks: no keys, the search lists everything.
    EXPECT_FALSE(splitSearchKeys(QString()));
    EXPECT_FALSE(splitSearchKeys(QStringLiteral("   ")));
    // A full-width blank is not an ordinary blank: it is a key.
    EXPECT_TRUE(splitSearchKeys(u("　")));

    EXPECT_EQ(withKeySeparator(u("a；b")), u("a；b；"));
    EXPECT_EQ(withKeySeparator(u("a；")), u("a；"));
}

class PickerSearchTest : public picker_fixture::PickerTest {
protected:
    QStringList codes(const common::BoundQuery& q) {
        QStringList out;
        for (const auto& l : readMaterialLines(common(), q)) out << l.text(0);
        return out;
    }
    QStringList partnerCodes(PartnerSide side, const common::BoundQuery& q) {
        QStringList out;
        for (const auto& l : common::readListLines(
                 side == PartnerSide::Supplier ? common::ListKind::SupplierPick : common::ListKind::UnitPick, inst->dbs,
                 q))
            out << l.text(0);
        return out;
    }
    QStringList search(const char* box) {
        return codes(materialSearchQuery(inst->engine(), splitSearchKeys(u(box))));
    }
};

TEST_P(PickerSearchTest, MaterialKeysMatchTheirColumnsLiterally) {
    category(u("01"), u("01"), u("钢材"), u("root"), 1);
    item(u("0101"), u("螺纹钢"), u("Φ12"), u("首钢"), u("北京"));
    item(u("0102"), u("圆钢"), u("100%纯"), u("鞍钢"), u("鞍山"));
    item(u("0203"), u("水泥"), u("P.O_42.5"), u("海螺"), u("芜湖"));
    item(u("0204"), u("Cement"), u("bag"), u("Conch"), u("Anhui"));
    item(u("0299"), u("钢钉"), QString(), QString(), QString(), 1);  // disabled

    // One key against all five columns; categories and disabled items never.
    EXPECT_EQ(search("钢"), QStringList({"0101", "0102"}));
    EXPECT_EQ(search("02"), QStringList({"0203", "0204"}));
    EXPECT_EQ(search("鞍山"), QStringList({"0102"}));
    // Two keys: key 1 against code and brand, key 2 against name, size, origin.
    EXPECT_EQ(search("首钢；水泥"), QStringList({"0101", "0203"}));
    EXPECT_EQ(search("北京；海螺"), QStringList());
    // Wildcards and quotes are text; case does not matter.
    EXPECT_EQ(search("x；%"), QStringList({"0102"}));
    EXPECT_EQ(search("x；_"), QStringList({"0203"}));
    EXPECT_EQ(search("x；o'"), QStringList());
    EXPECT_EQ(search("x；cement"), QStringList({"0204"}));
    // A box of blanks, or one beginning with "；", lists every enabled item.
    const QStringList all{"0101", "0102", "0203", "0204"};
    EXPECT_EQ(search("  "), all);
    EXPECT_EQ(search("；x"), all);

    // A category lists its items and those of its sub-categories.
    EXPECT_EQ(codes(categoryItemsQuery(inst->engine(), u("01"))), QStringList({"0101", "0102"}));
    EXPECT_EQ(codes(categoryItemsQuery(inst->engine(), QString())), all);
    EXPECT_EQ(codes(categoryItemsQuery(inst->engine(), u("0_"))), QStringList());
}

TEST_P(PickerSearchTest, PartnerListsHoldOnlyEnabledRowsAndUnitsBelowTheTopUnlessAsked) {
    partner("GYS", u("G01"), u("华北钢厂"), u("华钢"), u("河北"), u("张三"));
    partner("GYS", u("G02"), u("江南水泥"), u("江泥"), u("江苏"), u("李四"));
    partner("GYS", u("G03"), u("停用厂"), QString(), QString(), QString(), 1);
    partner("LLDW", u("01"), u("一分公司"), QString(), QString(), QString(), 0, 0);  // top level
    partner("LLDW", u("0101"), u("一工区"), u("一区"), u("北京"), u("王五"));
    partner("LLDW", u("0102"), u("二工区"), QString(), QString(), QString(), 1);

    const auto s = PartnerSide::Supplier;
    const auto un = PartnerSide::Unit;
    EXPECT_EQ(partnerCodes(s, partnerLoadQuery(s, false)), QStringList({"G01", "G02"}));
    EXPECT_EQ(partnerCodes(un, partnerLoadQuery(un, false)), QStringList({"0101"}));
    EXPECT_EQ(partnerCodes(un, partnerLoadQuery(un, true)), QStringList({"01", "0101"}));
    auto search = [&](PartnerSide side, const char* box) {
        return partnerCodes(side, partnerSearchQuery(side, inst->engine(), splitSearchKeys(u(box))));
    };
    // Code prefix, name, short name, region and contact.
    EXPECT_EQ(search(s, "G0"), QStringList({"G01", "G02"}));
    EXPECT_EQ(search(s, "江泥"), QStringList({"G02"}));
    EXPECT_EQ(search(s, "张三"), QStringList({"G01"}));
    EXPECT_EQ(search(s, "停用"), QStringList());
    EXPECT_EQ(search(s, "；x"), QStringList({"G01", "G02"}));
    // A unit search, empty or not, lists the top level too.
    EXPECT_EQ(search(un, ""), QStringList({"01", "0101"}));
    EXPECT_EQ(search(un, "01"), QStringList({"01", "0101"}));
    EXPECT_EQ(search(un, "王五"), QStringList({"0101"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, PickerSearchTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace picker_search_test
