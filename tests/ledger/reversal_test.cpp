// Reversing posted vouchers of earlier months with red-ink counter-vouchers,
// every kind, on both engines: the stock moved back once, the source marked
// reversed in its own period, the counter-voucher written posted and
// reversed in the current period, and the stock book always equal to the
// posted vouchers; the refusals, failures rolled back, copied texts and
// numbering.

#include "common/capitals.h"
#include "db/column_width.h"
#include "ledger/posting.h"
#include "masterdata/pickers/partner_balances.h"
#include "reversal_fixture.h"

#include <QDate>

using namespace vurn;
using namespace vurn::ledger;

namespace reversal_test {

using vurn::test::reversalKind;
using vurn::test::SourceHead;
using vurn::test::SourceLine;

using vurn::test::u;

using Book = vurn::test::StockBook;

using vurn::test::stockBook;

// How each stock row changed between two books, rows that did not change left out.
std::map<StockKey, StockValues> changes(const Book& before, const Book& after) {
    std::map<StockKey, StockValues> out;
    for (const auto& [key, v] : after) {
        const auto was = before.find(key);
        const StockValues old = was == before.end() ? StockValues{} : was->second;
        const StockValues d{v.quantity - old.quantity, v.amount - old.amount};
        if (!d.quantity.isZero() || !d.amount.isZero()) out[key] = d;
    }
    for (const auto& [key, v] : before)
        if (!after.count(key)) out[key] = {-v.quantity, -v.amount};
    return out;
}

struct Change {
    const char* material;
    const char* warehouse;
    const char* quantity;
    const char* amount;
};

std::map<StockKey, StockValues> changeMap(const std::vector<Change>& list) {
    std::map<StockKey, StockValues> out;
    for (const Change& c : list) out[{u(c.material), u(c.warehouse)}] = {Money::of(c.quantity), Money::of(c.amount)};
    return out;
}

std::string show(const std::map<StockKey, StockValues>& m) {
    std::string s;
    for (const auto& [k, v] : m)
        s += (k.material + u("/") + k.warehouse + u(" ") + v.quantity.toPlainString() + u("/") +
              v.amount.toPlainString() + u("; "))
                 .toStdString();
    return s;
}

// A stored row as text by column (UTF-8, so a failure shows it), NULL as
// "<null>", money as its plain decimal.
using Stored = std::map<std::string, std::string>;

std::string str(const QString& s) { return s.toStdString(); }

Stored storedRow(const db::Connection& c, const QString& table, const QString& where,
                 const std::vector<db::Value>& values, int index = 0) {
    const db::TableDef* t = db::findTable(db::DatabaseKind::AccountSet, table);
    db::Statement st(c, QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY ID").arg(table, where));
    st.exec(values);
    Stored row;
    for (int i = 0; i <= index; ++i)
        if (!st.next()) return row;
    for (const db::ColumnDef& col : t->columns) {
        QString v;
        if (st.isNull(col.name)) v = QStringLiteral("<null>");
        else if (col.type == db::ColumnType::Money) v = st.money(col.name).toPlainString();
        else if (col.type == db::ColumnType::Date) v = st.date(col.name).toString(Qt::ISODate);
        else if (col.type == db::ColumnType::Flag) v = st.flag(col.name) ? QStringLiteral("1") : QStringLiteral("0");
        else v = st.text(col.name);
        row[str(col.name)] = str(v);
    }
    return row;
}

std::vector<Stored> storedLines(const db::Connection& c, const QString& table, const QString& number) {
    std::vector<Stored> lines;
    for (int i = 0;; ++i) {
        Stored row = storedRow(c, table, QStringLiteral("BH = ?"), {number}, i);
        if (row.empty()) return lines;
        lines.push_back(std::move(row));
    }
}

std::string negatedText(const std::string& plain) { return str((-Money::of(plain.c_str())).toPlainString()); }

// ---------------------------------------------------------------------------
// One voucher of each kind, of 2026-1, reversed in 2026-3 in set 12.

struct KindCase {
    const ReversalKind* kind;
    SourceHead head;
    std::vector<SourceLine> lines;
    const char* counter;      // the counter number
    const char* counterPaid;  // the counter head's FK; nullptr: the kind has none
    std::vector<Change> moved;  // how the reversal moves the stock book
};

std::vector<KindCase> kindCases() {
    // Each kind its own materials; every source has a line of 10 worth 50.00
    // at 5.000 and a line of 0 without a remark.
    return {
        {&reversalKind(VoucherKind::StockIn), {"C12202601001", "采购入库", "120"},
         {{"RK-A", "10", "5", "50", "第一行"}, {"RK-Z", "0", "0", "0"}},
         "C12202603001", "-120", {{"RK-A", "W1", "-10", "-50"}}},
        {&reversalKind(VoucherKind::StockIn, true), {"Z12202601001", "暂估入库", "100"},
         {{"ZG-A", "10", "5", "50", "第一行"}, {"ZG-Z", "0", "0", "0"}},
         "Z12202603001", "0", {{"ZG-A", "W1", "-10", "-50"}}},
        {&reversalKind(VoucherKind::StockOut), {"X12202601001", "销售出库", "120"},
         {{"LL-A", "10", "5", "50", "第一行"}, {"LL-Z", "0", "0", "0"}},
         "X12202603001", "-120", {{"LL-A", "W1", "10", "50"}}},
        {&reversalKind(VoucherKind::ReturnToStock), {"F12202601001", "领料退库"},
         {{"TK-A", "10", "5", "50", "第一行"}, {"TK-Z", "0", "0", "0"}},
         "F12202603001", nullptr, {{"TK-A", "W1", "-10", "-50"}}},
        {&reversalKind(VoucherKind::PurchaseReturn), {"T12202601001", "采购退货"},
         {{"TH-A", "10", "5", "50", "第一行"}, {"TH-Z", "0", "0", "0"}},
         "T12202603001", nullptr, {{"TH-A", "W1", "10", "50"}}},
        {&reversalKind(VoucherKind::Scrap), {.number = "P12202601001", .remark = "过期报废"},
         {{"PF-A", "10", "5", "50", "第一行"}, {"PF-Z", "0", "0", "0"}},
         "P12202603001", nullptr, {{"PF-A", "W1", "10", "50"}}},
        // W1 -> W2 of 10 / 50.00: W1 gets them back, W2 gives them up.
        {&reversalKind(VoucherKind::Transfer), {"K12202601001"},
         {{"CK-A", "10", "5", "50", "第一行"}, {"CK-Z", "0", "0", "0"}},
         "K12202603001", nullptr, {{"CK-A", "W1", "10", "50"}, {"CK-A", "W2", "-10", "-50"}}},
        // A 10 / 50.00 turned into B 5 / 50.00.
        {&reversalKind(VoucherKind::SpecAdjust), {"G12202601001"},
         {{"GT-A", "10", "5", "50", "第一行", "GT-B", "5", "10", "50"},
          {"GT-Z", "0", "0", "0", nullptr, "GT-Y", "0", "0", "0"}},
         "G12202603001", nullptr, {{"GT-A", "W1", "10", "50"}, {"GT-B", "W1", "-5", "-50"}}},
    };
}

class ReversalKindsTest : public test::ReversalTest {};

TEST_P(ReversalKindsTest, EveryKindMovesTheStockBackOnceAndWritesItsCounterVoucher) {
    const std::vector<KindCase> cases = kindCases();
    std::vector<QString> materials;
    for (const KindCase& c : cases)
        for (const SourceLine& l : c.lines) {
            materials.push_back(u(l.material));
            if (l.inMaterial) materials.push_back(u(l.inMaterial));
        }
    openStock(materials);
    const QString today = QDate::currentDate().toString(Qt::ISODate);

    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.counter);
        const ReversalKind& k = *c.kind;
        const db::DocumentKindDef& d = db::documentKind(k.kind);
        const qint64 id = addSource(k, c.head, c.lines);
        postSource(k.kind, id);
        const auto source = storedRow(set(), d.headTable, QStringLiteral("ID = ?"), {id});
        const auto sourceLines = storedLines(set(), d.lineTable, u(c.head.number));
        const Book before = stockBook(set());

        std::vector<ReversalResult> seen;
        const ReversalRun run = reverse(k, {id}, [&](const ReversalResult& r) { seen.push_back(r); });
        ASSERT_EQ(run.results.size(), 1u);
        ASSERT_EQ(seen.size(), 1u);
        const ReversalResult& r = run.results[0];
        ASSERT_EQ(r.outcome, ReversalOutcome::Reversed) << messageOf(r).toStdString();
        EXPECT_TRUE(run.completed());
        EXPECT_TRUE(messageOf(r).isEmpty());
        EXPECT_EQ(r.number, u(c.head.number));
        EXPECT_EQ(r.counterNumber, u(c.counter));

        // The stock book moved back once, by the reversal.
        EXPECT_EQ(show(changes(before, stockBook(set()))), show(changeMap(c.moved)));
        expectBookMatchesPostedVouchers();

        // The source: reversed, still posted, in its own period, nothing else changed.
        auto expectedSource = source;
        expectedSource[str(d.reversedColumn)] = "1";
        EXPECT_EQ(storedRow(set(), d.headTable, QStringLiteral("ID = ?"), {id}), expectedSource);
        EXPECT_EQ(storedLines(set(), d.lineTable, u(c.head.number)), sourceLines);

        // The counter head: copied columns as the source's, the rest set.
        auto counter = storedRow(set(), d.headTable, QStringLiteral("BH = ?"), {r.counterNumber});
        ASSERT_FALSE(counter.empty());
        for (const QString& col : k.copiedHead) EXPECT_EQ(counter[str(col)], source.at(str(col))) << str(col);
        EXPECT_EQ(counter[str(d.postedColumn)], "1");
        EXPECT_EQ(counter[str(d.reversedColumn)], "1");
        EXPECT_EQ(counter[str(d.yearColumn)], "2026");
        EXPECT_EQ(counter[str(d.monthColumn)], "3");
        EXPECT_EQ(counter[str(d.dateColumn)], str(today));
        EXPECT_EQ(counter[str(makerColumn())], "冲账员");
        // The total of the negated lines, with its capitals.
        EXPECT_EQ(counter[str(totalColumn())], str(VoucherTotalText(Money::of("-50")).text));
        EXPECT_TRUE(counter[str(totalColumn())].starts_with("负   伍拾元整")) << counter[str(totalColumn())];
        if (c.counterPaid) {
            EXPECT_EQ(counter[str(d.paidColumn)], c.counterPaid);
        } else {
            EXPECT_TRUE(d.paidColumn.isEmpty());
        }
        if (!d.remarkColumn.isEmpty()) {
            EXPECT_EQ(counter[str(d.remarkColumn)], std::string("冲账-") + c.head.remark);
        }

        // The counter lines: one per source line, quantities and amounts
        // negated (a zero stays 0), prices and materials copied, remarks prefixed.
        const auto lines = storedLines(set(), d.lineTable, r.counterNumber);
        ASSERT_EQ(lines.size(), sourceLines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto& was = sourceLines[i];
            const auto& now = lines[i];
            for (const QString& col : k.copiedLine) EXPECT_EQ(now.at(str(col)), was.at(str(col))) << str(col);
            for (const db::StockMovement& m : d.movements)
                for (const QString& col : {m.quantityColumn, m.amountColumn})
                    EXPECT_EQ(now.at(str(col)), negatedText(was.at(str(col)))) << str(col);
            const std::string& remark = was.at(str(d.lineRemarkColumn));
            EXPECT_EQ(now.at(str(d.lineRemarkColumn)), "冲账-" + (remark == "<null>" ? std::string() : remark));
        }
        EXPECT_EQ(lines.back().at(str(d.movements.front().quantityColumn)), "0");
    }
}

// Two vouchers of one prefix in one run take consecutive serials; a second
// reversal of either finds it reversed; a counter-voucher is never offered again.
TEST_P(ReversalKindsTest, ConsecutiveSerialsAndNoSecondReversal) {
    const ReversalKind& k = reversalKind(VoucherKind::StockIn);
    openStock({u("A")});
    const qint64 first = addSource(k, {"C12202601001"}, {{"A", "1", "1", "1"}});
    const qint64 second = addSource(k, {"C12202602001", nullptr, nullptr, 2}, {{"A", "2", "1", "2"}});
    // A voucher numbered with no letter of the kind takes the default letter.
    const qint64 third = addSource(k, {"Q12202601009"}, {{"A", "3", "1", "3"}});
    for (qint64 id : {first, second, third}) postSource(k.kind, id);
    const ReversalRun run = reverse(reversalKind(VoucherKind::StockIn), {first, second, third, first});
    ASSERT_EQ(run.results.size(), 4u);
    EXPECT_EQ(run.results[0].counterNumber, "C12202603001");
    EXPECT_EQ(run.results[1].counterNumber, "C12202603002");
    EXPECT_EQ(run.results[2].counterNumber, "C12202603003");
    EXPECT_EQ(run.results[3].outcome, ReversalOutcome::AlreadyReversed);
    EXPECT_EQ(messageOf(run.results[3]), u("对不起，编号为 [C12202601001] 的入库凭单已经冲账，不得再次冲账！"));
    EXPECT_TRUE(run.completed());
    // The counter-voucher itself is reversed already.
    const qint64 counter =
        set().scalar(QStringLiteral("SELECT ID FROM RKDT WHERE BH = ?"), {QStringLiteral("C12202603001")}).toLongLong();
    const ReversalRun again = reverse(reversalKind(VoucherKind::StockIn), {counter});
    ASSERT_EQ(again.results.size(), 1u);
    EXPECT_EQ(again.results[0].outcome, ReversalOutcome::AlreadyReversed);
    EXPECT_EQ(stockBook(set()).at({u("A"), u("W1")}), (StockValues{Money::of("100"), Money::of("500")}));
    expectBookMatchesPostedVouchers();
}

// A provisional-price voucher of 500.00 with 100.00 paid on it, settled, then
// stock-in at the agreed 520.00: the supplier owes 520.00, has been paid
// 100.00 (once: the counter-voucher pays nothing back) and is owed 420.00.
TEST_P(ReversalKindsTest, SettlementKeepsThePaymentCountedOnceInTheSuppliersBalance) {
    openStock({u("A")});
    const ReversalKind& provisional = reversalKind(VoucherKind::StockIn, true);
    const ReversalKind& stockIn = reversalKind(VoucherKind::StockIn);
    const qint64 z = addSource(provisional, {.number = "Z12202601001", .subKind = "暂估入库", .paid = "100", .partner = "S1"},
                               {{"A", "100", "5", "500"}});
    postSource(provisional.kind, z);
    const ReversalRun run = reverse(reversalKind(VoucherKind::StockIn, true), {z});
    ASSERT_EQ(run.results.size(), 1u);
    ASSERT_EQ(run.results[0].outcome, ReversalOutcome::Reversed);
    EXPECT_EQ(run.results[0].counterNumber, "Z12202603001");
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT FK FROM RKDT WHERE BH = ?"), {run.results[0].counterNumber}).toLongLong(), 0);
    const qint64 c = addSource(stockIn, {.number = "C12202603001", .subKind = "采购入库", .paid = "0", .month = 3, .partner = "S1"},
                               {{"A", "104", "5", "520"}});
    postSource(stockIn.kind, c);

    const auto balance = masterdata::outstandingBalance(set(), db::PartnerSide::Supplier, u("S1"));
    ASSERT_TRUE(balance.has_value());
    EXPECT_EQ(balance->owed, Money::of("520"));
    EXPECT_EQ(balance->paid, Money::of("100"));
    EXPECT_EQ(balance->outstanding, Money::of("420"));
    expectBookMatchesPostedVouchers();
}

INSTANTIATE_TEST_SUITE_P(Engines, ReversalKindsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });


// Every column of a counter-voucher's head and lines is either copied, set,
// negated or prefixed, and nothing twice: a column added to a kind's tables
// must be given its place here.
TEST(ReversalKindDescriptions, EveryColumnOfTheCounterVoucherHasItsRule) {
    ASSERT_EQ(reversalKinds().size(), 8u);
    for (const ReversalKind& k : reversalKinds()) {
        SCOPED_TRACE(str(k.listName));
        EXPECT_EQ(reversalKindOf(k.kind, k.provisional), &k);
        const db::DocumentKindDef& d = db::documentKind(k.kind);
        QStringList head = k.copiedHead;
        head << d.numberColumn << d.dateColumn << makerColumn() << d.postedColumn << d.reversedColumn << d.yearColumn
             << d.monthColumn << totalColumn();
        if (k.paid != PaidOnReversal::None) head << d.paidColumn;
        if (!d.remarkColumn.isEmpty()) head << d.remarkColumn;
        EXPECT_EQ(k.paid == PaidOnReversal::None, d.paidColumn.isEmpty());
        QStringList lines = k.copiedLine;
        lines << d.numberColumn << d.lineRemarkColumn;
        // A transfer's two sides are one line's SL and JE.
        for (const db::StockMovement& m : d.movements)
            for (const QString& c : {m.quantityColumn, m.amountColumn})
                if (!lines.contains(c)) lines << c;
        for (const auto& [table, covered] : {std::pair{d.headTable, head}, std::pair{d.lineTable, lines}}) {
            QStringList stored;
            for (const db::ColumnDef& c : db::findTable(db::DatabaseKind::AccountSet, table)->columns)
                if (c.type != db::ColumnType::Identity) stored << c.name;
            QStringList sorted = covered;
            sorted.sort();
            stored.sort();
            EXPECT_EQ(str(sorted.join(u',')), str(stored.join(u','))) << str(table);
        }
        // The total sums the incoming amount (the only one of one-sided kinds).
        EXPECT_EQ(k.totalLineColumn, d.movements.back().amountColumn);
    }
}

// The counter number keeps the source's letter where the kind has it, and
// takes the kind's default otherwise.
TEST(ReversalKindDescriptions, CounterLetters) {
    using K = VoucherKind;
    struct Case {
        const ReversalKind& kind;
        std::vector<std::pair<const char*, const char*>> letters;  // source number, counter letter
    };
    const Case cases[] = {
        {reversalKind(K::StockIn), {{"C1", "C"}, {"D1", "D"}, {"J1", "J"}, {"Z1", "Z"}, {"X1", "C"}, {"", "C"}, {"c1", "C"}}},
        {reversalKind(K::StockIn, true), {{"Z1", "Z"}, {"C1", "C"}, {"J1", "J"}, {"Q1", "Z"}}},
        {reversalKind(K::StockOut), {{"L1", "L"}, {"D1", "D"}, {"X1", "X"}, {"T1", "T"}, {"C1", "L"}}},
        {reversalKind(K::ReturnToStock), {{"L1", "F"}, {"F1", "F"}}},
        {reversalKind(K::PurchaseReturn), {{"C1", "T"}}},
        {reversalKind(K::Scrap), {{"T1", "P"}}},
        {reversalKind(K::Transfer), {{"C1", "K"}}},
        {reversalKind(K::SpecAdjust), {{"K1", "G"}}},
    };
    for (const Case& c : cases)
        for (const auto& [source, letter] : c.letters)
            EXPECT_EQ(str(counterLetter(c.kind, u(source))), letter) << str(c.kind.listName) << " " << source;
}

// Only the eight are reversed: every other kind has no reversal, and only
// stock-in a provisional-price settlement.
TEST(ReversalKindDescriptions, KindsWithoutAReversal) {
    using K = VoucherKind;
    for (K kind : {K::OpeningBalance, K::Stocktake, K::Arrival, K::MonthPlan, K::SupplierInstalment}) {
        EXPECT_EQ(reversalKindOf(kind), nullptr) << int(kind);
        EXPECT_EQ(reversalKindOf(kind, true), nullptr) << int(kind);
    }
    for (K kind : {K::StockOut, K::PurchaseReturn, K::ReturnToStock, K::Transfer, K::SpecAdjust, K::Scrap})
        EXPECT_EQ(reversalKindOf(kind, true), nullptr) << int(kind);
    EXPECT_NE(reversalKindOf(K::StockIn), reversalKindOf(K::StockIn, true));
}

}  // namespace reversal_test
