// The category tree: company root, categories under the node their SJL
// names, in level and code order, disabled ones too, each node naming its
// common row by ID.

#include "masterdata/category_tree.h"

#include "db/schema.h"
#include "support/installation.h"
#include "support/set_builder.h"

#include <gtest/gtest.h>

using namespace vurn;

namespace category_tree_test {

class CategoryTreeTest : public test::AccountSetTest {
protected:
    void category(const char* code, const char* bh, const char* name, const char* parent, int level, int disabled = 0) {
        test::SetBuilder::commonOnly(inst->dbs.CommonDatabase)
            .material({.code = test::u(code), .name = test::u(name), .leaf = false, .level = level, .disabled = disabled != 0,
                       .more = {{"FLM", test::u(code)}, {"BH", test::u(bh)}, {"SJL", test::u(parent)}}});
    }
};

TEST_P(CategoryTreeTest, RootCarriesTheCompanyAndCategoriesHangUnderTheirParents) {
    test::insertRow(inst->dbs.AccountSetDatabase, db::DatabaseKind::AccountSet, "GSZL", {{"MC", " 华北建工 "}});
    // Inserted children first: the tree orders by level, then code.
    category("01001", "001", "圆钢", "J01", 2);
    category("02", "02", "水泥", "root", 1, 1);
    category("01", "01", "钢材", "root", 1);
    category("01002", "002", "螺纹钢", "J01", 2);
    category("03001", "001", "孤儿", "J03", 2);
    test::SetBuilder::commonOnly(inst->dbs.CommonDatabase).material({.code = test::u("01001001"), .name = test::u("Φ12")});

    platform::TreeView tree;
    EXPECT_EQ(masterdata::fillCategoryTree(tree, inst->dbs), "华北建工");
    EXPECT_EQ(tree.nodeCount(), 5);  // root, 01, 02 (disabled), 01001, 01002; no orphan, no item
    EXPECT_EQ(tree.node("root")->text(0), "物资分类-华北建工");
    ASSERT_EQ(tree.node("root")->childCount(), 2);
    EXPECT_EQ(platform::TreeView::keyOf(tree.node("root")->child(0)), "J01");
    EXPECT_EQ(platform::TreeView::keyOf(tree.node("root")->child(1)), "J02");
    ASSERT_EQ(tree.node("J01")->childCount(), 2);
    EXPECT_EQ(tree.node("J01")->child(0)->text(0), "001 圆钢");
    EXPECT_EQ(tree.node("J01")->child(1)->text(0), "002 螺纹钢");
    EXPECT_TRUE(tree.node("root")->isExpanded());
    EXPECT_EQ(masterdata::categoryCodeOfKey("J01002"), "01002");
    EXPECT_EQ(masterdata::categoryCodeOfKey("root"), "");

    // A refill starts over.
    masterdata::fillCategoryTree(tree, inst->dbs);
    EXPECT_EQ(tree.nodeCount(), 5);

    // Each category node names its common row by ID, also one added after
    // the fill: the commands find the row by it, whatever its code reads as.
    category("01003", "003", "扁钢", "J01", 2);
    masterdata::addCategoryNodes(tree, inst->dbs.CommonDatabase);
    EXPECT_EQ(tree.nodeCount(), 6);
    EXPECT_EQ(tree.node("J01")->child(2)->text(0), "003 扁钢");
    for (const char* code : {"01", "02", "01001", "01002", "01003"}) {
        const qint64 id = inst->dbs.CommonDatabase.scalar("SELECT ID FROM WZLB WHERE WZBM = ?", {code}).toLongLong();
        EXPECT_EQ(masterdata::categoryIdOfNode(tree, masterdata::categoryKey(code)), id) << code;
    }
    EXPECT_EQ(masterdata::categoryIdOfNode(tree, "root"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, CategoryTreeTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace category_tree_test
