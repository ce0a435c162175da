// The computation of a posting without a database: the movements of each kind
// and the negative-stock check against stock rows as they stand.

#include "ledger/stock_effect.h"
#include "support/posting_rule_of_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <tuple>

using namespace vurn;
using namespace vurn::ledger;

namespace {

// Checks the stock arithmetic of voucher posting in memory. Small builders turn text literals into
// amounts, stock keys and voucher contents, and a table pairs each voucher and its starting rows
// with either the resulting rows or a refusal. For each entry the rule of the voucher's kind is
// looked up, planMovements turns the voucher into movements, and checkMovements applies them to
// the starting rows under the negative-stock setting. Two separate tests pin how far a refused
// check gets and what the rule table contains.
Money m(const char* text) { return Money::of(text); }
StockValues v(const char* q, const char* a) { return {m(q), m(a)}; }
StockKey k(const char* material, const char* warehouse) {
    return {QString::fromUtf8(material), QString::fromUtf8(warehouse)};
}

// A one-sided voucher in one warehouse: lines of material, quantity, amount.
VoucherContent oneSided(const char* warehouse, std::vector<std::tuple<const char*, const char*, const char*>> lines) {
    VoucherContent c;
    c.warehouses = {QString::fromUtf8(warehouse)};
    for (const auto& [mat, q, a] : lines) c.lines.push_back({{QString::fromUtf8(mat), m(q), m(a)}});
    return c;
}

// A two-sided voucher: per line, the outgoing and the incoming side.
struct TwoSidedLine {
    // Each side has its own quantity and amount, since an adjustment may change one and keep the
    // other: 4 of A for 40 can become 2 of B for 40.
    const char* outMaterial;
    const char* outQ;
    const char* outA;
    const char* inMaterial;
    const char* inQ;
    const char* inA;
};
VoucherContent twoSided(const char* outWarehouse, const char* inWarehouse, std::vector<TwoSidedLine> lines) {
    VoucherContent c;
    // Warehouses and the sides of each line run in the same order, outgoing at 0 and incoming at
    // 1. Swapping one list but not the other would take a transfer's goods from the receiving
    // warehouse.
    c.warehouses = {QString::fromUtf8(outWarehouse), QString::fromUtf8(inWarehouse)};
    for (const auto& l : lines)
        c.lines.push_back({{QString::fromUtf8(l.outMaterial), m(l.outQ), m(l.outA)},
                           {QString::fromUtf8(l.inMaterial), m(l.inQ), m(l.inA)}});
    return c;
}

VoucherContent stocktake(bool gain, const char* mat, const char* warehouse, const char* q, const char* a) {
    VoucherContent c = oneSided(warehouse, {{mat, q, a}});
    // The flag alone gives the direction, the quantity is positive either way: posting 2.5 as a
    // gain on no stock leaves 2.5, as a loss on 3 it leaves 0.5.
    c.gain = gain;
    return c;
}

// The values are those the row would have had after the refused movement, not those it held
// before. The position counts from zero: two lines of 6 against a stock of 10 give position 1 and
// quantity -2, because the first line still leaves 4.
struct Refusal {
    std::size_t at;
    StockKey row;
    StockValues values;
};

// The table fills these fields by position, so their order is part of every entry. A set refusal
// decides what is compared: then the expected rows stay empty and the reached rows are needed,
// otherwise it is the other way round.
struct Case {
    const char* name;
    VoucherKind kind;
    Operation op;
    NegativeStock rule;
    // A key absent here counts as zero quantity and amount, so an issue of 1 without any row ends
    // at -1.
    std::map<StockKey, StockValues> before;
    VoucherContent voucher;
    std::map<StockKey, StockValues> after;  // expected when posted
    std::optional<Refusal> refusal;
    std::set<StockKey> reached = {};        // checked when refused
};

constexpr auto Post = Operation::Post;
constexpr auto Unpost = Operation::Unpost;
constexpr auto Forbidden = NegativeStock::Forbidden;
constexpr auto Allowed = NegativeStock::Allowed;

// Under Forbidden a row is judged after each movement, by quantity and amount alike, even if the
// movement adds: 5 for 120 out of 10 for 100 fails at an amount of -20, and 3 added to -5 fails at
// -2. Within a line, taking away comes before adding, so 8 out and 10 in against 5 fails at -3
// although it would end at 7. Un-posting reverses each sign and red ink reverses it again:
// un-posting a transfer of -3 takes 3 from the sending warehouse, and 2 becomes -1.
const Case kCases[] = {
    {"new material starts from a zero row", VoucherKind::StockIn, Post, Forbidden, {},
     oneSided("1", {{"A", "5", "50.5"}}), {{k("A", "1"), v("5", "50.5")}}, {}},
    {"an issue into a new row is refused at zero", VoucherKind::StockOut, Post, Forbidden, {},
     oneSided("1", {{"A", "1", "0"}}), {}, Refusal{0, k("A", "1"), v("-1", "0")}, {k("A", "1")}},
    {"exactly zero passes", VoucherKind::StockOut, Post, Forbidden, {{k("A", "1"), v("10", "100")}},
     oneSided("1", {{"A", "10", "100"}}), {{k("A", "1"), v("0", "0")}}, {}},
    {"a quantity one beyond the stock is refused", VoucherKind::StockOut, Post, Forbidden,
     {{k("A", "1"), v("10", "100")}}, oneSided("1", {{"A", "11", "100"}}), {}, Refusal{0, k("A", "1"), v("-1", "0")},
     {k("A", "1")}},
    {"positive quantity with a negative amount is refused", VoucherKind::Scrap, Post, Forbidden,
     {{k("A", "1"), v("10", "100")}}, oneSided("1", {{"A", "5", "120"}}), {}, Refusal{0, k("A", "1"), v("5", "-20")},
     {k("A", "1")}},
    {"two lines of one material add up below zero", VoucherKind::StockOut, Post, Forbidden,
     {{k("A", "1"), v("10", "100")}, {k("B", "1"), v("1", "1")}},
     oneSided("1", {{"A", "6", "60"}, {"A", "6", "60"}, {"B", "1", "1"}}), {},
     Refusal{1, k("A", "1"), v("-2", "-20")}, {k("A", "1")}},
    {"two lines of one material within the stock pass", VoucherKind::PurchaseReturn, Post, Forbidden,
     {{k("A", "1"), v("12", "120")}}, oneSided("1", {{"A", "6", "60"}, {"A", "6", "60"}}),
     {{k("A", "1"), v("0", "0")}}, {}},
    {"adding into a row still below zero is refused", VoucherKind::ReturnToStock, Post, Forbidden,
     {{k("A", "1"), v("-5", "-50")}}, oneSided("1", {{"A", "3", "30"}}), {}, Refusal{0, k("A", "1"), v("-2", "-20")},
     {k("A", "1")}},
    {"a set that allows negative stock posts below zero", VoucherKind::StockOut, Post, Allowed,
     {{k("A", "1"), v("10", "100")}}, oneSided("1", {{"A", "6", "60"}, {"A", "6", "60"}}),
     {{k("A", "1"), v("-2", "-20")}}, {}},
    {"transfer out of an empty warehouse is refused before the target", VoucherKind::Transfer, Post, Forbidden, {},
     twoSided("1", "2", {{"A", "3", "30", "A", "3", "30"}}), {}, Refusal{0, k("A", "1"), v("-3", "-30")},
     {k("A", "1")}},
    {"transfer moves the line between warehouses", VoucherKind::Transfer, Post, Forbidden,
     {{k("A", "1"), v("5", "50")}}, twoSided("1", "2", {{"A", "3", "30", "A", "3", "30"}}),
     {{k("A", "1"), v("2", "20")}, {k("A", "2"), v("3", "30")}}, {}},
    {"transfer within one warehouse ends where it began", VoucherKind::Transfer, Post, Forbidden,
     {{k("A", "1"), v("5", "50")}}, twoSided("1", "1", {{"A", "3", "30", "A", "3", "30"}}),
     {{k("A", "1"), v("5", "50")}}, {}},
    {"adjustment with one material on both sides", VoucherKind::SpecAdjust, Post, Forbidden,
     {{k("A", "1"), v("10", "100")}}, twoSided("1", "1", {{"A", "8", "80", "A", "3", "30.0001"}}),
     {{k("A", "1"), v("5", "50.0001")}}, {}},
    {"adjustment tests the outgoing side before the incoming one", VoucherKind::SpecAdjust, Post, Forbidden,
     {{k("A", "1"), v("5", "50")}}, twoSided("1", "1", {{"A", "8", "80", "A", "10", "100"}}), {},
     Refusal{0, k("A", "1"), v("-3", "-30")}, {k("A", "1")}},
    {"adjustment turns one material into another", VoucherKind::SpecAdjust, Post, Forbidden,
     {{k("A", "1"), v("10", "100")}}, twoSided("1", "1", {{"A", "4", "40", "B", "2", "40"}}),
     {{k("A", "1"), v("6", "60")}, {k("B", "1"), v("2", "40")}}, {}},
    {"stocktake gain adds the stored values", VoucherKind::Stocktake, Post, Forbidden, {},
     stocktake(true, "A", "1", "2.5", "10.1234"), {{k("A", "1"), v("2.5", "10.1234")}}, {}},
    {"stocktake loss subtracts", VoucherKind::Stocktake, Post, Forbidden, {{k("A", "1"), v("3", "30")}},
     stocktake(false, "A", "1", "2.5", "10.1234"), {{k("A", "1"), v("0.5", "19.8766")}}, {}},
    {"stocktake loss beyond the stock is refused", VoucherKind::Stocktake, Post, Forbidden,
     {{k("A", "1"), v("2", "30")}}, stocktake(false, "A", "1", "2.5", "10"), {}, Refusal{0, k("A", "1"), v("-0.5", "20")},
     {k("A", "1")}},
    {"opening balance adds", VoucherKind::OpeningBalance, Post, Forbidden, {}, oneSided("9", {{"A", "5", "50"}}),
     {{k("A", "9"), v("5", "50")}}, {}},
    {"un-posting takes a stock-in back out", VoucherKind::StockIn, Unpost, Forbidden, {{k("A", "1"), v("5", "50")}},
     oneSided("1", {{"A", "5", "50"}}), {{k("A", "1"), v("0", "0")}}, {}},
    {"un-posting a stock-in already issued is refused", VoucherKind::StockIn, Unpost, Forbidden,
     {{k("A", "1"), v("3", "30")}}, oneSided("1", {{"A", "5", "50"}}), {}, Refusal{0, k("A", "1"), v("-2", "-20")},
     {k("A", "1")}},
    {"un-posting a stocktake loss gives it back", VoucherKind::Stocktake, Unpost, Forbidden, {},
     stocktake(false, "A", "1", "2", "20"), {{k("A", "1"), v("2", "20")}}, {}},
    {"un-posting a transfer tests the warehouse it takes from first", VoucherKind::Transfer, Unpost, Forbidden,
     {{k("A", "1"), v("-1", "-10")}, {k("A", "2"), v("1", "10")}},
     twoSided("1", "2", {{"A", "3", "30", "A", "3", "30"}}), {}, Refusal{0, k("A", "2"), v("-2", "-20")},
     {k("A", "2")}},
    // Red-ink lines: each movement is ordered by its own sign.
    {"un-posting a red-ink transfer takes from the sending warehouse first", VoucherKind::Transfer, Unpost, Forbidden,
     {{k("A", "1"), v("2", "20")}}, twoSided("1", "2", {{"A", "-3", "-30", "A", "-3", "-30"}}), {},
     Refusal{0, k("A", "1"), v("-1", "-10")}, {k("A", "1")}},
    {"un-posting a red-ink transfer with enough stock", VoucherKind::Transfer, Unpost, Forbidden,
     {{k("A", "1"), v("3", "30")}, {k("A", "2"), v("-3", "-30")}},
     twoSided("1", "2", {{"A", "-3", "-30", "A", "-3", "-30"}}),
     {{k("A", "1"), v("0", "0")}, {k("A", "2"), v("0", "0")}}, {}},
    {"a red-ink adjustment of one material takes away before it adds", VoucherKind::SpecAdjust, Post, Forbidden,
     {{k("A", "1"), v("1", "10")}}, twoSided("1", "1", {{"A", "-3", "-30", "A", "-2", "-20"}}), {},
     Refusal{0, k("A", "1"), v("-1", "-10")}, {k("A", "1")}},
    {"un-posting a red-ink stock-out takes its line back out", VoucherKind::StockOut, Unpost, Forbidden,
     {{k("A", "1"), v("1", "4")}}, oneSided("1", {{"A", "-2", "-8"}}), {}, Refusal{0, k("A", "1"), v("-1", "-4")},
     {k("A", "1")}},
};

class StockCheckTest : public ::testing::TestWithParam<Case> {};

TEST_P(StockCheckTest, MovesOrRefusesAsTheRuleSays) {
    const Case& c = GetParam();
    // The lookup gives null for a kind without a posting rule, such as Arrival, and the pointer is
    // dereferenced below, so the assertion has to stop the test first.
    const PostingRule* rule = postingRule(c.kind);
    ASSERT_NE(rule, nullptr);
    // Movements are applied in the planned order to a running value per row. Two lines of 6
    // against 12 see 12, then 6, and end at 0; they are not each tested against the starting 12.
    const StockCheck check = checkMovements(planMovements(*rule, c.voucher, c.op), c.before, c.rule);
    if (c.refusal) {
        ASSERT_TRUE(check.refused());
        EXPECT_EQ(*check.refusedAt, c.refusal->at);
        EXPECT_EQ(check.refusedRow, c.refusal->row);
        EXPECT_EQ(check.refusedValues, c.refusal->values);
        EXPECT_EQ(check.reached, c.reached);
        // A refused check hands back no rows, not even those an earlier line had changed: when the
        // second 6 of A is refused, the 4 left by the first is not reported.
        EXPECT_TRUE(check.after.empty());
    } else {
        EXPECT_FALSE(check.refused());
        // Whole maps are compared, so an extra or missing row fails as well as a wrong value. A
        // row that is used up stays in the result with zeros.
        EXPECT_EQ(check.after, c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StockCheckTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    // GoogleTest wants names of letters, digits and underscores, unique within the suite, so case
    // names must differ in more than punctuation: "exactly zero passes" becomes
    // exactly_zero_passes. The cast is needed because std::isalnum is undefined for the negative
    // values a plain char can have.
    for (const char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

// A refusal names the row it met, and only the rows up to it count as
// reached: the rows of later lines are not created for a refused voucher.
TEST(StockCheckOrderTest, RowsAfterTheRefusedLineAreNotReached) {
    // A falls from 5 to 4 and passes; B has no row, goes from 0 to -1 and ends the check before C
    // is looked at.
    const StockCheck check =
        checkMovements(planMovements(*postingRule(VoucherKind::StockOut),
                                     oneSided("1", {{"A", "1", "1"}, {"B", "1", "1"}, {"C", "1", "1"}}), Post),
                       {{k("A", "1"), v("5", "5")}}, Forbidden);
    ASSERT_TRUE(check.refused());
    EXPECT_EQ(check.refusedRow, k("B", "1"));
    EXPECT_EQ(check.reached, (std::set<StockKey>{k("A", "1"), k("B", "1")}));
}

TEST(PostingRulesTest, NineKindsEachWithItsTextAndOneAlgorithm) {
    const auto& rules = postingRules();
    ASSERT_EQ(rules.size(), 9u);
    QStringList texts;
    for (const PostingRule& r : rules) texts << r.kindText;
    // Joining the texts pins the order of the rules as well as their wording, so moving an entry
    // fails here even with all nine present.
    EXPECT_EQ(texts.join(u','), QStringLiteral("期初,入库,退货,盘点,调库,规调,领料,退库,报废"));
    EXPECT_EQ(postingRule(VoucherKind::Arrival), nullptr);
    EXPECT_EQ(test::postingRuleOfText(QStringLiteral("暂估")), nullptr);
    EXPECT_EQ(test::postingRuleOfText(QStringLiteral("规调"))->kind, VoucherKind::SpecAdjust);
    // Two-sided kinds list their outgoing side first.
    for (const PostingRule& r : rules)
        if (r.sides.size() == 2) {
            // The builder for two-sided vouchers relies on this order: its first warehouse and the
            // first side of each line are where the goods leave when posting.
            EXPECT_EQ(r.sides[0].direction, Direction::Out) << r.headTable.toStdString();
            EXPECT_EQ(r.sides[1].direction, Direction::In) << r.headTable.toStdString();
        }
}

}  // namespace
