// The stock a report computes from the movement totals of the posted
// vouchers, and the stock figures, equal the stock book the engine wrote
// while posting them, for vouchers of every kind that moves stock.

#include "ledger_fixture.h"

#include "reports/movement_totals.h"
#include "support/movement_reads.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace vurn;
using ledger::VoucherKind;
using reports::MovementKind;

class MovementStockTest : public test::LedgerTest {};

TEST_P(MovementStockTest, StockFromThePostedMovementsEqualsTheStockBook) {
    setNegativeStockFlag(true);
    // A failed ASSERT leaves only this lambda, so the test still goes on to the later vouchers and
    // the comparisons.
    auto postOne = [&](VoucherKind kind, qint64 id) {
        const ledger::RunResult r = post(kind, {id});
        ASSERT_EQ(r.results.size(), 1u);
        ASSERT_EQ(r.results[0].outcome, ledger::PostingOutcome::Posted);
    };
    using K = VoucherKind;
    postOne(K::OpeningBalance, test::addVoucher(set(), K::OpeningBalance, "Q1", "1", {{"A", "10", "100"}, {"B", "6", "66"}}, 2026, 11));
    // K1 moves all of this C, 2 for 20, on to warehouse 2. C at warehouse 1 thus ends at zero, and
    // the map comparisons need that key on both sides or on neither.
    postOne(K::StockIn, test::addVoucher(set(), K::StockIn, "C1", "1", {{"A", "5", "55"}, {"C", "2", "20"}}));
    postOne(K::PurchaseReturn, test::addVoucher(set(), K::PurchaseReturn, "T1", "1", {{"A", "1", "11"}}));
    postOne(K::Transfer, test::addVoucher(set(), K::Transfer, "K1", "1", {{"A", "3", "30"}, {"C", "2", "20"}}, 2026, 12, "2"));
    // One line moves two materials: 5 of B go out and 4 of D come in, of which P1 then scraps 1.
    postOne(K::SpecAdjust, test::addVoucher(set(), K::SpecAdjust, "G1", "1", {{"B", "5", "55", "D", "4", "50"}}));
    postOne(K::StockOut, test::addVoucher(set(), K::StockOut, "L1", "2", {{"A", "2", "20"}}));
    postOne(K::ReturnToStock, test::addVoucher(set(), K::ReturnToStock, "F1", "2", {{"A", "0.5", "5"}}));
    postOne(K::Scrap, test::addVoucher(set(), K::Scrap, "P1", "1", {{"D", "1", "12.5"}}));
    postOne(K::Stocktake, test::addVoucher(set(), K::Stocktake, "", "1", {{"B", "0.25", "2.75"}}, 2026, 12, {}, true));
    postOne(K::Stocktake, test::addVoucher(set(), K::Stocktake, "", "2", {{"A", "0.5", "5"}}, 2026, 12, {}, false));
    // Unposted vouchers are not in the book.
    test::addVoucher(set(), K::StockIn, "C2", "1", {{"A", "100", "1000"}});
    test::addVoucher(set(), K::Stocktake, "", "1", {{"A", "7", "70"}}, 2026, 12, {}, true);

    reports::MovementRequest r;
    r.span = prints::MovementSpan::upToPeriodEnd(2026, 12);
    r.filter.postedOnly = true;
    r.grouping = reports::MovementGrouping::MaterialWarehouse;
    // With these two kinds left out, the 10 of A from Q1 must arrive through one of the remaining
    // kinds, or the last check would find 1 instead of 11.
    for (MovementKind k : reports::allMovementKinds())
        if (k != MovementKind::OpeningVoucherIn && k != MovementKind::OpeningVoucherOut) r.kinds.push_back(k);
    std::map<ledger::StockKey, ledger::StockValues> stock;
    for (const auto& t : test::movementTotals(set(), r)) {
        ledger::StockValues& v = stock[{t.material, t.warehouse}];
        // The sign comes from the kind, so a key's totals can be summed in any order: K1 takes 3
        // of A from warehouse 1 and adds 3 to warehouse 2.
        const bool adds = reports::addsToStock(t.kind);
        v.quantity += adds ? t.quantity : -t.quantity;
        v.amount += adds ? t.amount : -t.amount;
    }
    const auto book = test::stockBook(set());
    // Two empty maps would compare equal and prove nothing.
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(stock, book);
    // The stock figures' one statement gives the same.
    std::map<ledger::StockKey, ledger::StockValues> figures;
    reports::streamStockFigures(set(), r.span, r.filter, [&](const reports::StockFigure& f) {
        // Assigned, not summed: each material and warehouse must come as one finished figure,
        // since a second would overwrite the first.
        figures[{f.material, f.warehouse}] = {f.quantity, f.amount};
    });
    EXPECT_EQ(figures, book);
    // Worked by hand for A at warehouse 1: quantity 10 + 5 - 1 - 3 = 11, amount 100 + 55 - 11 - 30
    // = 114. This catches an error that the report and the book share.
    EXPECT_EQ(stock.at({QStringLiteral("A"), QStringLiteral("1")}), test::values("11", "114"));
}

INSTANTIATE_TEST_SUITE_P(Engines, MovementStockTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
