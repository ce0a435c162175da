/*
 * Proposes voucher numbers against a scratch database on each engine and checks that the serial is
 * one above the highest in the same table under the same stem of letter, set code, year and
 * two-digit month. Rows go straight into a kind's head table through add(), and next() then reads
 * them under the session's period, so the session has to be set before a proposal is asked for. A
 * proposal stores nothing; a number counts as used once a row holds it.
 */
#include "common/voucher_number.h"
#include "db/schema.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vurn;
using namespace vurn::db;

namespace {

class NumberingTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<test::ScratchDatabase>(GetParam());
        c_ = scratch_->connect();
        createAccountSetSchema(c_);
        // With letter C these three values make the stem C1 2006 03: the month is padded to two
        // digits, the set code is not.
        s_.CurSetCode = "1";
        s_.CurYear = "2006";
        s_.CurMonth = "3";
    }
    void add(DocumentKind t, const QString& number) {
        // Only the number column is filled. Table and column names cannot be bound, so they are
        // put into the statement's text, while the number is bound.
        c_.exec(QStringLiteral("INSERT INTO %1(%2) VALUES(?)").arg(documentKind(t).headTable, documentKind(t).numberColumn), {number});
    }
    QString next(const QString& letter, DocumentKind t = DocumentKind::StockIn) { return NextVoucherNumber(c_, s_, letter, t); }

    // Stands before the connection because members are destroyed in reverse order: the connection
    // goes first, then the database it came from.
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
    // The rows pile up from step to step, so each existing number must be higher than those before
    // it. In the last step 1000 has to beat 999, which sorts after it as text.
    for (const auto& st : steps) {
        add(DocumentKind::StockIn, st.existing);
        EXPECT_EQ(next("C"), st.proposal) << st.existing;
        EXPECT_FALSE(VoucherNumberExists(c_, DocumentKind::StockIn, next("C")));
    }
}

TEST_P(NumberingTest, HandTypedNumbersAndOtherPeriodsAreIgnored) {
    add(DocumentKind::StockIn, "C1200603005");
    add(DocumentKind::StockIn, "C1200603ABC");  // typed by hand, serial not digits
    add(DocumentKind::StockIn, "C120060399X");
    add(DocumentKind::StockIn, "C1200602777");  // last month
    add(DocumentKind::StockIn, "c1200603900");  // lower-case letter is another prefix
    add(DocumentKind::StockIn, "C1200603%99");  // wildcards in stored text match nothing special
    // Only 005 counts, so 006 follows. Counting last month's row would give 778, and ignoring the
    // letter's case would give 901.
    EXPECT_EQ(next("C"), "C1200603006");
}

TEST_P(NumberingTest, PeriodAndSetCodeFormTheStem) {
    s_.CurMonth = "12";
    EXPECT_EQ(next("C"), "C1200612001");
    s_.CurMonth = "1";
    EXPECT_EQ(next("C"), "C1200601001");
    s_.CurSetCode = "12";
    s_.CurMonth = "3";
    add(DocumentKind::StockIn, "C12200603001");
    add(DocumentKind::StockIn, "C1200603007");  // set 1 does not count for set 12
    // Both numbers begin with C12, and only the year's place tells them apart: C12 2006 03 001
    // against C1 2006 03 007. Counting the second would propose 008.
    EXPECT_EQ(next("C"), "C12200603002");
}

// The period's numbers are read as a range beside the neighbouring periods'
// and set codes: a month ending in 9 and the last month carry into the next.
TEST_P(NumberingTest, NeighbouringStemsDoNotCount) {
    struct Case {
        const char* month;
        std::vector<const char*> existing;
        const char* proposal;
    };
    // In the second case the two-digit serial 99 still counts by its value, hence 100. In the
    // last, 9999 belongs to month 10 and leads to 10000, while 999 belongs to month 09.
    const Case cases[] = {
        {"9", {"C1200609004", "C1200610900", "C1200608950", "C12006091"}, "C1200609005"},
        {"9", {"C120060999", "C1200609"}, "C1200609100"},  // a bare stem has no serial
        {"12", {"C1200612003", "C1200613500", "C12200612700", "C1200612X99"}, "C1200612004"},
        {"10", {"C1200610009", "C1200611001", "C12006109999", "C1200609999"}, "C1200610" "10000"},
    };
    for (const Case& cs : cases) {
        c_.exec(QStringLiteral("DELETE FROM RKDT"));
        s_.CurMonth = cs.month;
        for (const char* n : cs.existing) add(DocumentKind::StockIn, n);
        EXPECT_EQ(next("C"), cs.proposal) << cs.month;
    }
}

TEST_P(NumberingTest, EachTableAndLetterCountsApart) {
    add(DocumentKind::StockIn, "D1200603004");
    add(DocumentKind::StockIn, "C1200603008");
    add(DocumentKind::StockOut, "T1200603002");
    add(DocumentKind::SupplierInstalment, "H1200603011");
    // Stock-in already holds D1200603004, but arrivals have a table of their own and start at 001.
    EXPECT_EQ(next("D", DocumentKind::Arrival), "D1200603001");
    EXPECT_EQ(next("D", DocumentKind::StockIn), "D1200603005");
    EXPECT_EQ(next("D", DocumentKind::StockOut), "D1200603001");
    EXPECT_EQ(next("J", DocumentKind::StockIn), "J1200603001");
    EXPECT_EQ(next("Z", DocumentKind::StockIn), "Z1200603001");
    EXPECT_EQ(next("T", DocumentKind::PurchaseReturn), "T1200603001");
    EXPECT_EQ(next("T", DocumentKind::StockOut), "T1200603003");
    EXPECT_EQ(next("H", DocumentKind::SupplierInstalment), "H1200603012");
    EXPECT_EQ(next("H", DocumentKind::UnitInstalment), "H1200603001");
}

TEST_P(NumberingTest, TakenInsideTheSavingTransaction) {
    {
        Transaction tx(c_);
        QString n = TakeVoucherNumber(c_, s_, "C", DocumentKind::StockIn);
        EXPECT_EQ(n, "C1200603001");
        // Taking a number writes no voucher row; storing the row before the commit is what makes
        // the next transaction get 002.
        add(DocumentKind::StockIn, n);
        tx.commit();
    }
    {
        Transaction tx(c_);
        QString n = TakeVoucherNumber(c_, s_, "C", DocumentKind::StockIn);
        EXPECT_EQ(n, "C1200603002");
        // The unique index refuses a number that is already there.
        EXPECT_THROW(add(DocumentKind::StockIn, "C1200603001"), DbError);
    }
    EXPECT_TRUE(VoucherNumberExists(c_, DocumentKind::StockIn, "C1200603001"));
    // The second transaction took 002 but added no row with it and was not committed, so the
    // number is still free.
    EXPECT_FALSE(VoucherNumberExists(c_, DocumentKind::StockIn, "C1200603002"));
}

INSTANTIATE_TEST_SUITE_P(Engines, NumberingTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
