#include "common/voucher_number.h"
#include "db/schema.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::db;

namespace {

class NumberingTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<test::ScratchDatabase>(GetParam());
        c_ = scratch_->connect();
        createAccountSetSchema(c_);
        s_.CurSetCode = "1";
        s_.CurYear = "2006";
        s_.CurMonth = "3";
    }
    void add(NumberedTable t, const QString& number) {
        c_.exec(QStringLiteral("INSERT INTO %1(%2) VALUES(?)").arg(numberedTableName(t), numberColumnName(t)), {number});
    }
    QString next(const QString& letter, NumberedTable t = NumberedTable::RKDT) { return NextVoucherNumber(c_, s_, letter, t); }

    std::unique_ptr<test::ScratchDatabase> scratch_;
    Connection c_;
    Session s_;
};

TEST_P(NumberingTest, SerialFollowsTheHighestOfTheMonth) {
    EXPECT_EQ(next("C"), "C1200603001");  // empty table
    struct Step {
        const char* existing;
        const char* proposal;
    };
    const Step steps[] = {
        {"C1200603009", "C1200603010"},
        {"C1200603099", "C1200603100"},
        {"C1200603999", "C1200603100" "0"},  // four digits after 999
        {"C12006031000", "C1200603100" "1"},  // and then continues numerically
    };
    for (const auto& st : steps) {
        add(NumberedTable::RKDT, st.existing);
        EXPECT_EQ(next("C"), st.proposal) << st.existing;
        EXPECT_FALSE(VoucherNumberExists(c_, NumberedTable::RKDT, next("C")));
    }
}

TEST_P(NumberingTest, HandTypedNumbersAndOtherPeriodsAreIgnored) {
    add(NumberedTable::RKDT, "C1200603005");
    add(NumberedTable::RKDT, "C1200603ABC");  // typed by hand, serial not digits
    add(NumberedTable::RKDT, "C120060399X");
    add(NumberedTable::RKDT, "C1200602777");  // last month
    add(NumberedTable::RKDT, "c1200603900");  // lower-case letter is another prefix
    add(NumberedTable::RKDT, "C1200603%99");  // wildcards in stored text match nothing special
    EXPECT_EQ(next("C"), "C1200603006");
}

TEST_P(NumberingTest, PeriodAndSetCodeFormTheStem) {
    s_.CurMonth = "12";
    EXPECT_EQ(next("C"), "C1200612001");
    s_.CurMonth = "1";
    EXPECT_EQ(next("C"), "C1200601001");
    s_.CurSetCode = "12";
    s_.CurMonth = "3";
    add(NumberedTable::RKDT, "C12200603001");
    add(NumberedTable::RKDT, "C1200603007");  // set 1 does not count for set 12
    EXPECT_EQ(next("C"), "C12200603002");
}

TEST_P(NumberingTest, EachTableAndLetterCountsApart) {
    add(NumberedTable::RKDT, "D1200603004");
    add(NumberedTable::RKDT, "C1200603008");
    add(NumberedTable::LLDT, "T1200603002");
    add(NumberedTable::GYSFK, "H1200603011");
    EXPECT_EQ(next("D", NumberedTable::DHDT), "D1200603001");
    EXPECT_EQ(next("D", NumberedTable::RKDT), "D1200603005");
    EXPECT_EQ(next("D", NumberedTable::LLDT), "D1200603001");
    EXPECT_EQ(next("J", NumberedTable::RKDT), "J1200603001");
    EXPECT_EQ(next("Z", NumberedTable::RKDT), "Z1200603001");
    EXPECT_EQ(next("T", NumberedTable::THDT), "T1200603001");
    EXPECT_EQ(next("T", NumberedTable::LLDT), "T1200603003");
    EXPECT_EQ(next("H", NumberedTable::GYSFK), "H1200603012");
    EXPECT_EQ(next("H", NumberedTable::LLDWFK), "H1200603001");
}

TEST_P(NumberingTest, TakenInsideTheSavingTransaction) {
    {
        Transaction tx(c_);
        QString n = TakeVoucherNumber(c_, s_, "C", NumberedTable::RKDT);
        EXPECT_EQ(n, "C1200603001");
        add(NumberedTable::RKDT, n);
        tx.commit();
    }
    {
        Transaction tx(c_);
        QString n = TakeVoucherNumber(c_, s_, "C", NumberedTable::RKDT);
        EXPECT_EQ(n, "C1200603002");
        // The unique index refuses a number that is already there.
        EXPECT_THROW(add(NumberedTable::RKDT, "C1200603001"), DbError);
    }
    EXPECT_TRUE(VoucherNumberExists(c_, NumberedTable::RKDT, "C1200603001"));
    EXPECT_FALSE(VoucherNumberExists(c_, NumberedTable::RKDT, "C1200603002"));
}

INSTANTIATE_TEST_SUITE_P(Engines, NumberingTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
