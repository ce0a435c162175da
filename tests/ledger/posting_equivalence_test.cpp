// The server's one-round-trip try commits only what the careful way would
// write: random vouchers of every kind are posted and un-posted the careful
// way inside an outer transaction that rolls back, then through the try, and
// both must end alike: the outcome, the refused row, the flag and the whole
// stock book. The seed is printed on failure; VURNMAT_POSTING_SEED replays one.

#include "ledger_fixture.h"

#include "db/document_kinds.h"

#include <algorithm>
#include <random>

using namespace vurn;
using namespace vurn::ledger;
using vurn::test::addVoucher;
using vurn::test::isPosted;
using vurn::test::LineSpec;

namespace {

class PostingEquivalenceTest : public test::LedgerTest {};

struct Placed {
    VoucherKind kind;
    qint64 id;
};

// What one voucher's transaction left behind.
struct Ending {
    PostingResult result;
    bool posted = false;
    QStringList book;
};

// The stock book row by row: a line without a material makes a row of none
// (NULL) at each posting, which a book by material and warehouse would fold.
QStringList wholeBook(const db::Connection& c) {
    db::Statement s(c, QStringLiteral("SELECT WZBM, CKBH, KSL, KJE FROM KC ORDER BY WZBM, CKBH, KSL, KJE"));
    s.exec();
    QStringList rows;
    while (s.next())
        rows << (s.isNull(0) ? QStringLiteral("(none)") : s.text(0)) + u'|' + s.text(1) + u'|' +
                    s.money(2).toPlainString() + u'|' + s.money(3).toPlainString();
    return rows;
}

void expectAlike(const Ending& careful, const Ending& tried) {
    EXPECT_EQ(tried.result.outcome, careful.result.outcome) << tried.result.error.toStdString();
    EXPECT_EQ(tried.result.number, careful.result.number);
    EXPECT_EQ(tried.result.refusedRow.has_value(), careful.result.refusedRow.has_value());
    if (tried.result.refusedRow && careful.result.refusedRow) {
        EXPECT_EQ(tried.result.refusedRow->material, careful.result.refusedRow->material);
        EXPECT_EQ(tried.result.refusedRow->warehouse, careful.result.refusedRow->warehouse);
    }
    EXPECT_EQ(tried.result.refusedValues, careful.result.refusedValues);
    EXPECT_EQ(tried.posted, careful.posted);
    EXPECT_EQ(tried.book.join(u'\n').toStdString(), careful.book.join(u'\n').toStdString());
}

class RandomVouchers {
public:
    explicit RandomVouchers(unsigned seed) : random_(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(int percent) { return below(100) < percent; }

    // A figure of a line: mostly small, sometimes zero, now and then red ink.
    std::string figure() {
        if (chance(10)) return "0";
        const int whole = below(20) + 1;
        return (chance(8) ? "-" : "") + std::to_string(whole) + (chance(30) ? ".25" : "");
    }

    // A material: a few shared ones, so vouchers meet on rows; "?" becomes NULL.
    const char* material() {
        static const char* const materials[] = {"A", "B", "C", "D", "E", "?"};
        return chance(5) ? materials[5] : materials[below(5)];
    }
    const char* warehouse() { return chance(70) ? "1" : "2"; }

    Placed add(const db::Connection& c, int serial) {
        static const VoucherKind kinds[] = {VoucherKind::OpeningBalance, VoucherKind::StockIn,   VoucherKind::PurchaseReturn,
                                            VoucherKind::Transfer,       VoucherKind::SpecAdjust, VoucherKind::StockOut,
                                            VoucherKind::ReturnToStock,  VoucherKind::Scrap,     VoucherKind::Stocktake};
        const VoucherKind kind = kinds[below(int(std::size(kinds)))];
        texts_.clear();
        std::vector<LineSpec> lines;
        const int count = kind == VoucherKind::Stocktake ? 1 : below(4);  // a voucher without lines too
        texts_.reserve(size_t(4 * count + 4));
        for (int i = 0; i < count; ++i) {
            LineSpec l{material(), keep(figure()), keep(figure())};
            if (kind == VoucherKind::SpecAdjust) {
                l.inMaterial = material();
                l.inQuantity = keep(figure());
                l.inAmount = keep(figure());
            }
            lines.push_back(l);
        }
        // A voucher of another month now and then; a transfer sometimes into
        // its own warehouse.
        const int month = chance(15) ? 11 : 12;
        const QString from = QString::fromLatin1(warehouse());
        const QString to = chance(30) ? from : QString::fromLatin1(warehouse());
        const qint64 id = addVoucher(c, kind, QStringLiteral("R%1").arg(serial), from, lines, 2026, month, to, chance(50));
        withoutMaterials(c, kind);
        return {kind, id};
    }

private:
    const char* keep(std::string s) { return texts_.emplace_back(std::move(s)).c_str(); }

    static void withoutMaterials(const db::Connection& c, VoucherKind kind) {
        const PostingRule& rule = *postingRule(kind);
        const QString table = rule.hasLines() ? rule.lineTable : rule.headTable;
        for (const StockSide& s : rule.sides)
            c.exec(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %2 = '?'").arg(table, s.materialColumn));
    }

    std::mt19937 random_;
    std::vector<std::string> texts_;
};

unsigned seedOf() {
    const QByteArray given = qgetenv("VURNMAT_POSTING_SEED");
    if (!given.isEmpty()) return unsigned(given.toULong());
    return std::random_device{}();
}

TEST_P(PostingEquivalenceTest, TheTryEndsEveryVoucherAsTheCarefulWayDoes) {
    if (!inst->server()) GTEST_SKIP() << "the embedded engine has no try";
    const unsigned seed = seedOf();
    SCOPED_TRACE("VURNMAT_POSTING_SEED=" + std::to_string(seed));
    RandomVouchers random(seed);
    const Period now{2026, 12};
    // Each rule, for a workstation in the set's month, one whose month was
    // closed elsewhere, and one that does not say.
    std::vector<std::unique_ptr<StockEngine>> engines;
    for (NegativeStock rule : {NegativeStock::Forbidden, NegativeStock::Allowed})
        for (std::optional<Period> working : {std::optional<Period>(now), std::optional<Period>(Period{2026, 11}),
                                              std::optional<Period>()})
            engines.push_back(std::make_unique<StockEngine>(set(), rule, working));

    std::vector<Placed> placed;
    int tries = 0;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        if (placed.empty() || random.chance(55)) placed.push_back(random.add(set(), step));
        const Placed v = placed[size_t(random.below(int(placed.size())))];
        // A posted voucher is marked reversed now and then, as a reversal marks its source.
        const QString reversed = db::documentKind(v.kind).reversedColumn;
        if (!reversed.isEmpty() && random.chance(5))
            set().exec(QStringLiteral("UPDATE %1 SET %2 = 1 WHERE ID = ?").arg(postingRule(v.kind)->headTable, reversed), {v.id});
        const int engineIndex = random.chance(80) ? random.below(2) * 3 : random.below(int(engines.size()));
        StockEngine& engine = *engines[size_t(engineIndex)];
        const bool unposting = isPosted(set(), v.kind, v.id) ? random.chance(85) : random.chance(10);
        const std::optional<Period> current = random.chance(90) ? std::optional<Period>(now) : std::nullopt;
        SCOPED_TRACE(QStringLiteral("kind %1 id %2 %3, engine %4, current %5")
                         .arg(int(v.kind)).arg(v.id).arg(unposting ? QStringLiteral("un-posted") : QStringLiteral("posted"))
                         .arg(engineIndex).arg(current ? 1 : 0)
                         .toStdString());
        auto once = [&] {
            Ending e;
            e.result = unposting ? engine.unpost(v.kind, v.id, current) : engine.post(v.kind, v.id);
            e.posted = isPosted(set(), v.kind, v.id);
            e.book = wholeBook(set());
            return e;
        };
        Ending careful;
        {
            // Inside a transaction the engine takes the careful way only.
            db::Transaction outer(set());
            careful = once();
        }
        const int before = engine.optimisticCommits();
        const Ending tried = once();
        tries += engine.optimisticCommits() - before;
        SCOPED_TRACE(QStringLiteral("outcome %1, tried %2").arg(int(careful.result.outcome)).arg(engine.optimisticCommits() - before).toStdString());
        expectAlike(careful, tried);
        if (HasFailure()) break;
    }
    // The try itself was what was compared, most of the time.
    EXPECT_GT(tries, 50);
}

INSTANTIATE_TEST_SUITE_P(Engines, PostingEquivalenceTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
