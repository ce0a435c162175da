// Two workstations move figures between the same two partners at the same
// moment, in opposite directions, round after round: an instalment, an
// opening amount and a voucher (stock-in for a supplier, stock-out for a
// unit) moved against each other and against one another of their own kind.
// Every write locks both partners together in one order, so none waits for
// the other in a cycle and every save goes through. PostgreSQL only: an
// embedded file has one writer at a time.

#include "accounts/instalment_store.h"
#include "accounts/opening_store.h"
#include "accounts_fixture.h"
#include "support/voucher_builder.h"
#include "vouchers/voucher_store.h"

#include <barrier>
#include <functional>
#include <string>
#include <thread>

using namespace vurn;
using namespace vurn::accounts;

namespace partner_locks_test {

using test::u;

class PartnerLocksTest : public test::AccountsTest {
protected:
    // Moves one record of a kind to the partner on a connection; says why
    // when it did not.
    using Move = std::function<std::optional<std::string>(db::Connection& c, const QString& partner)>;

    Move instalment(const QString& number) {
        return [this, number](db::Connection& c, const QString& partner) -> std::optional<std::string> {
            const InstalmentResult r = saveInstalment(c, inst->session, sideKind(),
                                                      {number, partner, QDate(2026, 12, 5), QStringLiteral("01"), Money::of("10")},
                                                      number, QString());
            if (r.outcome == InstalmentOutcome::Saved) return std::nullopt;
            return "instalment outcome " + std::to_string(int(r.outcome));
        };
    }
    Move opening(qint64& id) {
        return [this, &id](db::Connection& c, const QString& partner) -> std::optional<std::string> {
            const OpeningWrite w = changeOpening(c, sideKind(), id, {partner, QDate(2026, 12, 1), Money::of("20"), u("张三")});
            if (w.outcome != OpeningOutcome::Done) return "opening outcome " + std::to_string(int(w.outcome));
            id = w.id;
            return std::nullopt;
        };
    }
    Move voucher(const QString& number) {
        return [this, number](db::Connection& c, const QString& partner) -> std::optional<std::string> {
            const vouchers::VoucherKindDescription& k =
                vouchers::voucherKind(supplier() ? vouchers::VoucherKind::StockIn : vouchers::VoucherKind::StockOut);
            vouchers::VoucherData v = test::makeVoucher(
                k,
                {{"ZL", supplier() ? u("采购入库") : u("领料出库")}, {supplier() ? "GBH" : "LBH", partner},
                 {"CBH", QStringLiteral("1")}, {"RQ", QDate(2026, 12, 10)}, {"ZD", u("张三")}, {"FKBH", QString()},
                 {"FK", Money()}},
                {test::voucherLine("0101", "1", "30", "30")});
            v.number = number;
            v.numberTyped = true;
            const vouchers::SaveResult r = vouchers::SaveVoucher(c, inst->session, k, v, number);
            if (r) return std::nullopt;
            return "voucher: " + r.message.toStdString();
        };
    }

    // Rounds of the two moves at once from two connections, the first
    // record going from P01 to P02 while the second goes from P02 to P01,
    // then back; the saves that did not go through, with why.
    std::vector<std::string> race(const Move& first, const Move& second, int rounds) {
        const QString a = QStringLiteral("P01"), b = QStringLiteral("P02");
        EXPECT_FALSE(first(set(), a));
        EXPECT_FALSE(second(set(), b));
        std::barrier together(2);
        std::vector<std::string> failures[2];
        auto run = [&](int which, const Move& move) {
            try {
                db::Connection c = inst->openSet();
                for (int round = 0; round < rounds; ++round) {
                    const bool out = round % 2 == 0;
                    together.arrive_and_wait();
                    const QString to = (which == 0) == out ? b : a;
                    try {
                        if (const auto why = move(c, to)) failures[which].push_back(*why);
                    } catch (const std::exception& e) {
                        failures[which].push_back(e.what());
                    }
                }
            } catch (const std::exception& e) {
                failures[which].push_back(std::string("connection: ") + e.what());
                together.arrive_and_drop();
            }
        };
        std::thread one(run, 0, std::cref(first));
        std::thread two(run, 1, std::cref(second));
        one.join();
        two.join();
        failures[0].insert(failures[0].end(), failures[1].begin(), failures[1].end());
        return failures[0];
    }
};

TEST_P(PartnerLocksTest, SavesMovingFiguresBetweenTwoPartnersNeverDeadlock) {
    if (engine() != db::Engine::Postgres) GTEST_SKIP() << "one writer at a time";
    // Enough owed to both partners for every instalment.
    addOpening(QStringLiteral("P01"), "1000000", true);
    addOpening(QStringLiteral("P02"), "1000000", true);
    addInstalment(QStringLiteral("H1"), QStringLiteral("P01"), "10");
    addInstalment(QStringLiteral("H2"), QStringLiteral("P02"), "10");
    qint64 first = addOpening(QStringLiteral("P01"), "20", false);
    qint64 second = addOpening(QStringLiteral("P02"), "20", false);
    const QString v1 = QStringLiteral("V1"), v2 = QStringLiteral("V2");
    for (const QString& n : {v1, v2}) addVoucher(n, QStringLiteral("P01"), "30", "0", false);

    struct Pair {
        const char* what;
        Move first, second;
    };
    const Pair pairs[] = {
        {"instalment against voucher", instalment(QStringLiteral("H1")), voucher(v1)},
        {"opening against instalment", opening(first), instalment(QStringLiteral("H2"))},
        {"voucher against opening", voucher(v2), opening(second)},
        {"instalment against instalment", instalment(QStringLiteral("H1")), instalment(QStringLiteral("H2"))},
        {"opening against opening", opening(first), opening(second)},
        {"voucher against voucher", voucher(v1), voucher(v2)},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.what);
        const std::vector<std::string> failed = race(p.first, p.second, 60);
        EXPECT_TRUE(failed.empty()) << failed.size() << " failed, the first: " << failed.front();
    }
    // Everything moved is where its last round left it, nothing lost.
    EXPECT_EQ(rows(side().instalmentTable()), 2);
    EXPECT_EQ(rows(side().openingTable()), 4);
}

INSTANTIATE_TEST_SUITE_P(Engines, PartnerLocksTest, ::testing::ValuesIn(test::accountsCases()), test::accountsCaseName);

}  // namespace partner_locks_test
