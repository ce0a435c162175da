#include "start/master_data_copy.h"

#include "support/installation.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::db;
using namespace vurn::start;
using vurn::test::Installation;

namespace {

class MasterDataCopyTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        inst_ = std::make_unique<Installation>(GetParam(), QStringLiteral("1"));
        inst_->session.CurSetCode = QStringLiteral("1");
        accountSet_ = inst_->openSet();
        inst_->dbs.AccountSetDatabase = inst_->openSet();
    }
    const Connection& common() { return inst_->dbs.CommonDatabase; }
    void copy() { CopyMasterDataToAccountSet(inst_->session, inst_->dbs); }
    QStringList column(const QString& sql) {
        QStringList out;
        Statement st(accountSet_, sql);
        st.exec();
        while (st.next()) out << (st.isNull(0) ? QStringLiteral("<NULL>") : st.text(0));
        return out;
    }

    std::unique_ptr<Installation> inst_;
    Connection accountSet_;
};

TEST_P(MasterDataCopyTest, MaterialsAreCopiedInCodeOrderWithTheirValues) {
    const char* insert = "INSERT INTO WZLB(WZBM, WZMC, WZGG, DW, DJ, XS, JB, MJ, SF, HG, ZD, MAXSL, MINSL) "
                         "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    common().exec(insert, {"0201", "钢筋", Null{}, "吨", Money::of("3500"), Money::of("1"), 2, Flag{true}, Flag{false},
                           Null{}, Flag{true}, Null{}, Money::of("0.125")});
    common().exec(insert, {"01", "金属", "", Null{}, Null{}, Null{}, 1, Flag{false}, Null{}, Flag{true}, Null{},
                           Null{}, Null{}});
    common().exec(insert, {"0101", "O'Neil 型材", "Φ12 \"特\" %_", "根", Money::of("12.5"), Null{}, 2, Null{},
                           Flag{true}, Flag{true}, Flag{false}, Money::of("100"), Null{}});
    copy();

    EXPECT_EQ(column("SELECT WZBM FROM WZLB ORDER BY ID"), (QStringList{"01", "0101", "0201"}));
    EXPECT_EQ(column("SELECT WZMC FROM WZLB ORDER BY ID"), (QStringList{"金属", "O'Neil 型材", "钢筋"}));
    // A NULL text becomes an empty text; an empty one stays empty.
    EXPECT_EQ(column("SELECT WZGG FROM WZLB ORDER BY ID"), (QStringList{"", "Φ12 \"特\" %_", ""}));
    EXPECT_EQ(column("SELECT DW FROM WZLB ORDER BY ID"), (QStringList{"", "根", "吨"}));
    // A NULL flag becomes 0.
    EXPECT_EQ(column("SELECT MJ FROM WZLB ORDER BY ID"), (QStringList{"0", "0", "1"}));
    EXPECT_EQ(column("SELECT SF FROM WZLB ORDER BY ID"), (QStringList{"0", "1", "0"}));
    EXPECT_EQ(column("SELECT HG FROM WZLB ORDER BY ID"), (QStringList{"1", "1", "0"}));
    // A number is exact; a NULL number stays NULL.
    Statement st(accountSet_, QStringLiteral("SELECT DJ, XS, JB, MAXSL, MINSL FROM WZLB ORDER BY ID"));
    st.exec();
    ASSERT_TRUE(st.next());
    EXPECT_TRUE(st.isNull("DJ"));
    EXPECT_TRUE(st.isNull("XS"));
    EXPECT_EQ(st.integer("JB"), 1);
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.money("DJ"), Money::of("12.5"));
    EXPECT_EQ(st.money("MAXSL"), Money::of("100"));
    EXPECT_TRUE(st.isNull("MINSL"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.money("DJ"), Money::of("3500"));
    EXPECT_EQ(st.money("MINSL"), Money::of("0.125"));
    EXPECT_EQ(st.integer("JB"), 2);
}

TEST_P(MasterDataCopyTest, SuppliersUnitsWarehousesAndPaymentKinds) {
    common().exec("INSERT INTO GYS(BH, MC, JC, ZJ, HG, ZD, XYDJ, SF, EMAIL) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {"G1", "宏达", Null{}, Null{}, Null{}, Flag{true}, 3, Flag{false}, "a@b.cn"});
    common().exec("INSERT INTO LLDW(BH, MC, SF, MJ, JB, TBH) VALUES(?, ?, ?, ?, ?, ?)",
                  {"L1", "一队", Null{}, Flag{true}, Null{}, Null{}});
    common().exec("INSERT INTO FKLB(BH, MC, SF) VALUES(?, ?, ?)", {"F1", "现金", Flag{true}});
    common().exec("INSERT INTO CK(BH, MC) VALUES(?, ?)", {"K2", "新库"});
    accountSet_.exec("INSERT INTO CK(BH, MC) VALUES(?, ?)", {"K1", "已删除的库"});
    accountSet_.exec("INSERT INTO FKLB(BH, MC) VALUES(?, ?)", {"F0", "旧"});
    copy();

    Statement g(accountSet_, QStringLiteral("SELECT JC, ZJ, HG, ZD, XYDJ, SF, EMAIL, BEI FROM GYS"));
    g.exec();
    ASSERT_TRUE(g.next());
    EXPECT_FALSE(g.isNull("JC"));
    EXPECT_EQ(g.text("JC"), "");
    EXPECT_TRUE(g.isNull("ZJ"));
    EXPECT_FALSE(g.isNull("HG"));
    EXPECT_EQ(g.integer("HG"), 0);
    EXPECT_EQ(g.integer("ZD"), 1);
    EXPECT_EQ(g.integer("XYDJ"), 3);
    EXPECT_EQ(g.text("EMAIL"), "a@b.cn");
    EXPECT_EQ(g.text("BEI"), "");
    EXPECT_FALSE(g.next());

    Statement l(accountSet_, QStringLiteral("SELECT SF, MJ, JB, TBH FROM LLDW"));
    l.exec();
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.integer("SF"), 0);
    EXPECT_EQ(l.integer("MJ"), 1);
    EXPECT_TRUE(l.isNull("JB"));
    EXPECT_EQ(l.text("TBH"), "");

    EXPECT_EQ(column("SELECT BH FROM CK"), QStringList{"K2"});  // a warehouse gone from the common list is gone here
    EXPECT_EQ(column("SELECT BH FROM FKLB"), QStringList{"F1"});
}

TEST_P(MasterDataCopyTest, CurrencyAndFactorOfTheSet) {
    common().exec("INSERT INTO ZT(BH, MC, MON, XS) VALUES(?, ?, ?, ?)", {1, "一号", "港币", Money::of("0.8512")});
    common().exec("INSERT INTO ZT(BH, MC, MON, XS) VALUES(?, ?, ?, ?)", {11, "十一号", "美元", Money::of("7")});
    copy();
    EXPECT_EQ(inst_->session.BaseCurrency, "港币");
    EXPECT_EQ(inst_->session.ExchangeFactor, Money::of("0.8512"));

    // A set without a ZT row keeps the values of the login before.
    inst_->session.CurSetCode = QStringLiteral("2");
    copy();
    EXPECT_EQ(inst_->session.BaseCurrency, "港币");
    EXPECT_EQ(inst_->session.ExchangeFactor, Money::of("0.8512"));
}

TEST_P(MasterDataCopyTest, AFailureLeavesThePreviousCopiesWhole) {
    common().exec("INSERT INTO WZLB(WZBM, WZMC) VALUES(?, ?)", {"01", "新"});
    accountSet_.exec("INSERT INTO WZLB(WZBM, WZMC) VALUES(?, ?)", {"09", "上次登录的"});
    common().exec("INSERT INTO GYS(BH, MC) VALUES(?, ?)", {"G1", "宏达"});
    // The last table cannot be written.
    accountSet_.exec("ALTER TABLE GYS RENAME TO GYS_GONE");
    EXPECT_THROW(copy(), DbError);
    EXPECT_EQ(column("SELECT WZBM FROM WZLB"), QStringList{"09"});
}

INSTANTIATE_TEST_SUITE_P(Engines, MasterDataCopyTest, ::testing::ValuesIn(vurn::test::engines()),
                         [](const auto& info) { return vurn::test::engineName(info.param); });

}  // namespace
