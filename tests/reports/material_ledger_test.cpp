// The material ledger on both engines: the brought-forward balance from the
// movement totals, the range's lines in the ledger's order with converted
// figures and a running balance in Money, and the dialog FrmBBLIUS building
// the connection's private BB_LS and previewing lsz.rpt.
#include "db/schema.h"
#include "platform/report/report_output.h"
#include "preview_capture.h"
#include "print_fixture.h"
#include "report_generator.h"
#include "reports/dialogs/FrmBBLIUS.h"
#include "reports/material_ledger.h"
#include "support/scripted_dialogs.h"
#include "support/stock_book.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::reports;
using namespace vurn::prints;
using platform::report::Document;
using platform::report::Role;
using test::u8;

namespace {

// Drives WZLIUS with small hand-made vouchers and compares the lines it hands to a callback as
// plain text, then drives FrmBBLIUS with clicks and keys and compares both the captured preview
// and the rows left in BB_LS. The ledger fixture empties the tables its figures depend on and
// offers helpers that write vouchers, so an expected balance can be added up from the test body
// alone. The dialog fixture extends it with a company, a material, one receipt and scripted
// pickers. The generated-set test stands apart, with its own scratch database per engine and the
// stock book as its measure. Where a test looks at the printed document, capturePreview has to be
// called before the preview starts.
Money ledgerMoney(const char* text) { return Money::of(text); }
// A text that is not an ISO date gives an invalid QDate, not an error, so a mistyped day shows up
// only in the ledger's result.
QDate ledgerDay(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

// A ledger line as printed: date, number, kind, then the nine figures as
// quantity "0.0000", price "0.000", amount "0.00".
QString printed(const LedgerLine& l) {
    // The order in, out, balance is the order of every expected string below, so moving a field
    // here breaks them all. An empty date and number still take their places, which is why the
    // brought-forward line begins with "||".
    return QStringList{l.date,
                       l.number,
                       l.kind,
                       formatQuantity(l.inQuantity),
                       formatPrice(l.inPrice),
                       formatAmount(l.inAmount),
                       formatQuantity(l.outQuantity),
                       formatPrice(l.outPrice),
                       formatAmount(l.outAmount),
                       formatQuantity(l.quantity),
                       formatPrice(l.price),
                       formatAmount(l.amount)}
        .join(u'|');
}

// Runs once per engine through the instantiation at the end. LedgerDialogTest derives from it and
// so shares the clean tables and the voucher helpers.
class MaterialLedgerTest : public test::PrintFixture {
protected:
    // The base set-up comes first, so that whatever it may have written to these tables is gone
    // before a test writes its own rows.
    void SetUp() override {
        test::PrintFixture::SetUp();
        db::Transaction tx(a());
        // Opening balances, adjustments and stocktake rows all enter the ledger. A leftover row of
        // material 0101 in one of these tables would shift balances that the tests spell out to
        // the last digit.
        for (const char* t : {"QCYET", "QCYEM", "GTDT", "GTDM", "PYK"})
            a().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        tx.commit();
        dbs_.CommonDatabase.exec(QStringLiteral("DELETE FROM BB_LS"));
        // Most dialog tests expect the brought-forward line although all its figures are 0. With
        // false that line would be dropped from the preview.
        session_.ShowZeroRows = true;
    }

    db::Connection& a() { return dbs_.AccountSetDatabase; }

    using DK = db::DocumentKind;
    // An unposted head of March 2006 of partner 01, under the kind's columns.
    static test::Head head(const char* bh, const char* rq, const char* warehouse, const char* kind = "") {
        // Year and month are fixed and not taken from rq, so a voucher stamped with another period
        // changes them on the returned head, as the opening voucher does with month 2. The heads
        // are unposted and the tests still expect their lines: the ledger does not wait for
        // posting.
        return {.number = u8(bh), .date = ledgerDay(rq), .year = 2006, .month = 3, .partner = u8("01"),
                .warehouse = u8(warehouse), .subKind = u8(kind), .posted = false, .reversed = false};
    }
    // The quantity is the stored one, before the catalogue factor: "3" prints as 6.0000 under
    // factor 2.
    static test::Row line(const char* material, const char* qty, const char* amount) {
        return test::materialLine(u8(material), ledgerMoney(qty), ledgerMoney(amount));
    }
    // A voucher of the kind, one line per (material, qty, amount).
    void voucher(DK kind, const char* bh, const char* rq, const char* warehouse, const char* subKind,
                 std::initializer_list<std::tuple<const char*, const char*, const char*>> rows) {
        // The lines keep the order of the list. The ordering test relies on it when voucher C2
        // carries quantity 1 and then 2 of the same material.
        std::vector<test::Row> lines;
        for (const auto& [material, qty, amount] : rows) lines.push_back(line(material, qty, amount));
        builder().voucher(kind, head(bh, rq, warehouse, subKind), lines);
    }
    // The default material is the one request() asks for; another code writes a movement that the
    // ledger of 0101 must leave out.
    void stockIn(const char* bh, const char* rq, const char* warehouse, const char* kind, const char* qty,
                 const char* amount, const char* material = "0101") {
        voucher(DK::StockIn, bh, rq, warehouse, kind, {{material, qty, amount}});
    }
    void transfer(const char* bh, const char* rq, const char* from, const char* to, const char* qty, const char* amount) {
        test::Head h = head(bh, rq, from);
        // One voucher holds both warehouses, the issuing one in warehouse and the receiving one
        // here, so it can yield two ledger lines.
        h.toWarehouse = u8(to);
        builder().voucher(DK::Transfer, h, {line("0101", qty, amount)});
    }
    // The head has no number, so the ledger line prints an empty one. The text in kind decides
    // whether the row is a gain, a loss or no line at all.
    void stocktake(const char* rq, const char* warehouse, const char* kind, const char* qty, const char* amount) {
        builder().voucher(DK::Stocktake,
                          test::Head{.date = ledgerDay(rq), .year = 2006, .month = 3, .warehouse = u8(warehouse),
                                     .subKind = u8(kind), .posted = false},
                          {line("0101", qty, amount)});
    }

    // The result includes the brought-forward line, so a ledger without movements has one entry,
    // not none. The exchange factor is read at the call, so a test sets session_.ExchangeFactor
    // first.
    QStringList ledger(const LedgerRequest& r) {
        QStringList lines;
        WZLIUS(a(), session_.ExchangeFactor, r, [&](const LedgerLine& l) { lines << printed(l); });
        return lines;
    }
    // An empty warehouse asks for all warehouses together. The values fill LedgerRequest by
    // position: warehouse, material, first date, last date.
    static LedgerRequest request(const char* from, const char* to, const char* warehouse = "") {
        return {QString::fromLatin1(warehouse), QStringLiteral("0101"), ledgerDay(from), ledgerDay(to)};
    }

    // Only the dialog tests read this. It keeps the message texts and modal windows of every step
    // until clear(), so a count for one step needs a clear() before it.
    test::ScriptedDialogs dialogs_;
};

// Quantity is the stored one times the material's factor, amount the stored one times the exchange
// factor, and price is the converted amount over the converted quantity. From 3 and 30, factor 2
// and exchange 0.5 give 6 and 15, priced 2.500. Factor 0.3333 gives 0.9999, and 30 / 0.9999 rounds
// to 30.003.
TEST_P(MaterialLedgerTest, LinesAreConvertedByTheFactorsAndPricedFromTheConvertedFigures) {
    struct Case {
        const char* what;
        const char* factor;  // nullptr: no catalogue row
        const char* exchange;
        QString line;
    } const cases[] = {
        {"factor 2", "2", "1", u8("2006-03-02|C1|采购入库|6.0000|5.000|30.00|0.0000|0.000|0.00|6.0000|5.000|30.00")},
        {"exchange 0.5", "2", "0.5", u8("2006-03-02|C1|采购入库|6.0000|2.500|15.00|0.0000|0.000|0.00|6.0000|2.500|15.00")},
        {"no catalogue row: factor 0", nullptr, "1",
         u8("2006-03-02|C1|采购入库|0.0000|0.000|30.00|0.0000|0.000|0.00|0.0000|0.000|30.00")},
        {"a factor of four decimals", "0.3333", "1",
         u8("2006-03-02|C1|采购入库|0.9999|30.003|30.00|0.0000|0.000|0.00|0.9999|30.003|30.00")},
    };
    // Written once, outside the loop: the cases change only the catalogue and the exchange factor,
    // so every difference between their lines comes from conversion.
    stockIn("C1", "2006-03-02", "01", "采购入库", "3", "30");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Without this the case that has no catalogue row would still find 0101 from the case
        // before it.
        a().exec(QStringLiteral("DELETE FROM WZLB"));
        // Another material's factor is never taken.
        addMaterial(QStringLiteral("0102"), u8("钢筋"), QStringLiteral("7"), {}, u8("吨"), false);
        // With no row for 0101 the voucher still gives a line. Its quantity and price become 0,
        // while the amount depends on the exchange factor alone and stays 30.00.
        if (k.factor) addMaterial(QStringLiteral("0101"), u8("水泥"), QString::fromLatin1(k.factor), {}, u8("吨"), false);
        session_.ExchangeFactor = Money::of(k.exchange);
        const QStringList lines = ledger(request("2006-03-01", "2006-03-31"));
        // Stops the test here, because the next two checks index into the list.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], u8("||上期结转|0.0000|0.000|0.00|0.0000|0.000|0.00|0.0000|0.000|0.00"));
        EXPECT_EQ(lines[1], k.line);
    }
}

// A price is amount over quantity, and where the quantity is 0 the price is 0 while the amount
// still counts. After C1 and C2 the balance is 4 and 40 + 6 = 46, priced 46 / 4 = 11.500. L1 then
// issues 4 for 41, priced 10.250.
TEST_P(MaterialLedgerTest, AZeroQuantityOrAZeroBalanceHasPriceZero) {
    addMaterial(QStringLiteral("0101"), u8("水泥"), QStringLiteral("1"), {}, u8("吨"), false);
    stockIn("C1", "2006-03-02", "01", "采购入库", "4", "40");
    stockIn("C2", "2006-03-02", "01", "采购入库", "0", "6");  // an amount without a quantity
    voucher(DK::StockOut, "L1", "2006-03-03", "01", "领料出库", {{"0101", "4", "41"}});
    EXPECT_EQ(ledger(request("2006-03-01", "2006-03-31")),
              (QStringList{u8("||上期结转|0.0000|0.000|0.00|0.0000|0.000|0.00|0.0000|0.000|0.00"),
                           u8("2006-03-02|C1|采购入库|4.0000|10.000|40.00|0.0000|0.000|0.00|4.0000|10.000|40.00"),
                           u8("2006-03-02|C2|采购入库|0.0000|0.000|6.00|0.0000|0.000|0.00|4.0000|11.500|46.00"),
                           // Back at quantity 0 with 5 left: price 0.
                           u8("2006-03-03|L1|领料出库|0.0000|0.000|0.00|4.0000|10.250|41.00|0.0000|0.000|5.00")}));
}

TEST_P(MaterialLedgerTest, ADaysLinesComeKindByKindThenByNumberAndLine) {
    addMaterial(QStringLiteral("0101"), u8("水泥"), QStringLiteral("1"), {}, u8("吨"), false);
    addMaterial(QStringLiteral("0102"), u8("钢筋"), QStringLiteral("1"), {}, u8("吨"), false);
    // All vouchers share this date, so only kind, number and line order are left to sort them.
    const char* d = "2006-03-05";
    // Written in another order than the ledger's.
    stocktake(d, "01", "盘亏", "1", "10");
    stocktake(d, "01", "盘盈", "2", "20");
    voucher(DK::Scrap, "P1", d, "01", "", {{"0101", "1", "10"}});
    voucher(DK::ReturnToStock, "F1", d, "01", "其它退库", {{"0101", "1", "10"}});
    voucher(DK::StockOut, "L1", d, "01", "其它出库", {{"0101", "1", "10"}});
    // One adjustment row carries two movements: the C columns issue one material and the R columns
    // receive another. The ledger of a material takes only the side that names it.
    const auto adjusted = [](const char* out, const char* outQty, const char* outAmount, const char* in, const char* inQty,
                             const char* inAmount) {
        return test::Row{{u8("CWZBM"), u8(out)}, {u8("CSL"), ledgerMoney(outQty)}, {u8("CJE"), ledgerMoney(outAmount)},
                         {u8("RWZBM"), u8(in)},  {u8("RSL"), ledgerMoney(inQty)},  {u8("RJE"), ledgerMoney(inAmount)}};
    };
    // For 0101 the first row counts as an issue of 5 and the second as a receipt of 1, so the
    // balance goes 24, 19, 20. The sides of 0102, 4 and 1, must not appear.
    builder().voucher(DK::SpecAdjust, head("G1", d, "01"),
                      {adjusted("0101", "5", "50", "0102", "4", "48"), adjusted("0102", "1", "12", "0101", "1", "10")});
    transfer("K1", d, "01", "02", "3", "30");
    stockIn("D1", d, "01", "调拨入库", "1", "10");
    voucher(DK::PurchaseReturn, "T1", d, "01", "采购退货", {{"0101", "1", "10"}});
    voucher(DK::StockIn, "C2", d, "01", "采购入库", {{"0101", "1", "10"}, {"0101", "2", "20"}});
    stockIn("C1", d, "01", "采购入库", "1", "10");
    test::Head opening = head("B1", d, "01");
    // The stamp says February while the date stays d. The ledger goes by date, so the opening
    // voucher is a line of its own and the brought-forward balance stays 0.
    opening.month = 2;
    builder().voucher(DK::OpeningBalance, opening, {line("0101", "20", "200")});

    QStringList kinds, numbers, balances;
    // The range starts and ends on the same day, which works because both ends are included.
    WZLIUS(a(), session_.ExchangeFactor, request(d, d), [&](const LedgerLine& l) {
        kinds << l.kind;
        numbers << l.number;
        balances << formatQuantity(l.quantity);
    });
    // Over every warehouse the transfer is an issue and a receipt that leave the balance.
    EXPECT_EQ(kinds, (QStringList{u8("上期结转"), u8("期初余额"), u8("采购入库"), u8("采购入库"), u8("采购入库"),
                                  u8("采购退货"), u8("调拨入库"), u8("仓库调库出"), u8("仓库调库入"), u8("规调出"),
                                  u8("规调入"), u8("其它出库"), u8("其它退库"), u8("物资报废"), u8("盘盈"), u8("盘亏")}));
    // Both sides of K1 and of G1 repeat the voucher's number, and C2 appears once per line. The
    // brought-forward line and the two stocktake rows have none.
    EXPECT_EQ(numbers, (QStringList{"", "B1", "C1", "C2", "C2", "T1", "D1", "K1", "K1", "G1", "G1", "L1", "F1", "P1", "", ""}));
    // The running balance adds +20, +1, +1, +2, -1, +1, -3, +3, -5, +1, -1, +1, -1, +2 and -1 to
    // 0, ending at 20. A line with the wrong sign or place changes every figure after it.
    EXPECT_EQ(balances, (QStringList{"0.0000", "20.0000", "21.0000", "22.0000", "24.0000", "23.0000", "24.0000", "21.0000",
                                     "24.0000", "19.0000", "20.0000", "19.0000", "20.0000", "19.0000", "21.0000", "20.0000"}));

    // One warehouse: only its side of the transfer.
    QStringList from, to;
    WZLIUS(a(), session_.ExchangeFactor, request(d, d, "01"), [&](const LedgerLine& l) { from << l.kind; });
    WZLIUS(a(), session_.ExchangeFactor, request(d, d, "02"), [&](const LedgerLine& l) { to << l.kind; });
    EXPECT_TRUE(from.contains(u8("仓库调库出")));
    EXPECT_FALSE(from.contains(u8("仓库调库入")));
    // Nothing else was written for warehouse 02, so its whole ledger can be compared; for
    // warehouse 01 the two checks above look at the transfer alone.
    EXPECT_EQ(to, (QStringList{u8("上期结转"), u8("仓库调库入")}));
}

// Only "盘盈" rows are receipts and only "盘亏" rows issues: a stocktake row
// of another text (the count sheet's "无") is no line, before the first date
// nor within the range.
TEST_P(MaterialLedgerTest, AStocktakeRowOfAnotherTextIsNoLine) {
    addMaterial(QStringLiteral("0101"), u8("水泥"), QStringLiteral("1"), {}, u8("吨"), false);
    stocktake("2006-03-01", "01", "盘盈", "2", "20");
    // Were this row counted, the brought-forward line would show 9 and 90 instead of 2 and 20. The
    // one on the fifth would add a line.
    stocktake("2006-03-01", "01", "无", "7", "70");
    stocktake("2006-03-05", "01", "无", "7", "70");
    stocktake("2006-03-05", "01", "盘亏", "1", "10");
    EXPECT_EQ(ledger(request("2006-03-02", "2006-03-31")),
              (QStringList{u8("||上期结转|0.0000|0.000|0.00|0.0000|0.000|0.00|2.0000|10.000|20.00"),
                           u8("2006-03-05||盘亏|0.0000|0.000|0.00|1.0000|10.000|10.00|1.0000|10.000|10.00")}));
}

// From the tenth, C1 is brought forward as 2 and 20. C2 makes it 5 and 56, priced 11.200, and C3
// on the last date still counts: 6 and 67, priced 11.167.
TEST_P(MaterialLedgerTest, TheBroughtForwardLineEndsTheDayBeforeTheFirstDate) {
    addMaterial(QStringLiteral("0101"), u8("水泥"), QStringLiteral("1"), {}, u8("吨"), false);
    stockIn("C1", "2006-03-09", "01", "采购入库", "2", "20");
    stockIn("C2", "2006-03-10", "01", "采购入库", "3", "36");  // on the first date
    // Lies in the other warehouse, so the ledger of 02 starts from 0 although C1 came earlier.
    stockIn("C3", "2006-03-11", "02", "暂估入库", "1", "11");
    stockIn("C4", "2006-03-12", "01", "采购入库", "5", "50");  // after the last date
    struct Case {
        const char* what;
        LedgerRequest request;
        QStringList lines;
    } const cases[] = {
        {"from the tenth", request("2006-03-10", "2006-03-11"),
         {u8("||上期结转|0.0000|0.000|0.00|0.0000|0.000|0.00|2.0000|10.000|20.00"),
          u8("2006-03-10|C2|采购入库|3.0000|12.000|36.00|0.0000|0.000|0.00|5.0000|11.200|56.00"),
          u8("2006-03-11|C3|暂估入库|1.0000|11.000|11.00|0.0000|0.000|0.00|6.0000|11.167|67.00")}},
        {"one warehouse", request("2006-03-10", "2006-03-11", "02"),
         {u8("||上期结转|0.0000|0.000|0.00|0.0000|0.000|0.00|0.0000|0.000|0.00"),
          u8("2006-03-11|C3|暂估入库|1.0000|11.000|11.00|0.0000|0.000|0.00|1.0000|11.000|11.00")}},
        {"a first date after the last: the brought-forward line alone", request("2006-03-11", "2006-03-10"),
         {u8("||上期结转|0.0000|0.000|0.00|0.0000|0.000|0.00|5.0000|11.200|56.00")}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // In the reversed range the balance still takes everything before the eleventh, C1 and C2:
        // 2 + 3 = 5 and 20 + 36 = 56. The last date has no part in it.
        EXPECT_EQ(ledger(k.request), k.lines);
    }
}

// --- The generator's set: every voucher posted, every factor 1. Each
// ledger's last balance is the material's stock in the stock book, over every
// warehouse and in each, whichever first date splits it into a brought-forward
// balance and lines.

TEST(GeneratedLedger, EachLedgerEndsAtTheStockInTheBook) {
    for (const db::Engine engine : test::engines()) {
        SCOPED_TRACE(test::engineName(engine));
        // Declared before the connection, so the connection is destroyed first and the scratch
        // database after it.
        test::ScratchDatabase scratch(engine);
        db::Connection c = scratch.connect();
        db::createAccountSetSchema(c);
        // The argument true asks for every voucher posted. The ledger counts unposted vouchers and
        // the stock book does not, so a single unposted one would part the two.
        const bench::ReportSetSize size = bench::ReportSetSize::small(true);
        const bench::ReportSet set = bench::generateReportSet(c, size);

        std::map<QString, std::pair<Money, Money>> byMaterial;
        std::map<std::pair<QString, QString>, std::pair<Money, Money>> byPair;
        // The book has a row per material and warehouse. byMaterial adds these up over the
        // warehouses, while byPair takes each as it stands.
        for (const auto& [row, v] : test::stockBook(c)) {
            auto& m = byMaterial[row.material];
            m.first += v.quantity;
            m.second += v.amount;
            byPair[{row.material, row.warehouse}] = {v.quantity, v.amount};
        }
        // With an empty book the loops below would check nothing and still pass.
        ASSERT_FALSE(byPair.empty());
        const QDate last(set.currentYear, 12, 31);
        // The first date before the set's start year leaves the movements to the lines; the one in
        // mid-June of the current year moves the earlier ones into the brought-forward balance.
        // Both must end at the same stock.
        for (const QDate& first : {QDate(set.startYear - 1, 1, 1), QDate(set.currentYear, 6, 15)}) {
            for (const auto& [material, want] : byMaterial) {
                LedgerLine end;
                int lines = 0;
                WZLIUS(c, Money::fromInt(1), {QString(), material, first, last}, [&](const LedgerLine& l) {
                    // Each line overwrites the one before, so after the call this holds the last
                    // running balance.
                    end = l;
                    ++lines;
                });
                EXPECT_EQ(end.quantity, want.first) << material.toStdString();
                EXPECT_EQ(end.amount, want.second) << material.toStdString();
                // More than one line means that at least one movement follows the brought-forward
                // line.
                EXPECT_GT(lines, 1) << material.toStdString();
            }
            for (const auto& [pair, want] : byPair) {
                LedgerLine end;
                // Lines are not counted here, since a material may have no movement in one
                // warehouse after the first date, and its brought-forward line is then the last.
                WZLIUS(c, Money::fromInt(1), {pair.second, pair.first, first, last}, [&](const LedgerLine& l) { end = l; });
                EXPECT_EQ(end.quantity, want.first) << pair.first.toStdString() << "/" << pair.second.toStdString();
                EXPECT_EQ(end.amount, want.second) << pair.first.toStdString() << "/" << pair.second.toStdString();
            }
        }
    }
}

// --- The dialog.

QStringList printedKinds(const Document& d) {
    // Gathers the rows of all pages in page order, so a ledger that runs over a page break still
    // reads as one list.
    QStringList kinds;
    for (const auto& page : d.pages)
        for (int row : page.dataRows()) kinds << page.cell(row, QStringLiteral("ZL"));
    return kinds;
}

// Takes the connection because BB_LS is private to it: the second workstation's rows can be read
// only through its own.
QStringList storedKinds(const db::Connection& common) {
    QStringList kinds;
    db::Statement s(common, QStringLiteral("SELECT ZL FROM BB_LS ORDER BY ID"));
    s.exec();
    while (s.next()) kinds << s.text(0);
    return kinds;
}

// Each test starts with one receipt inside the default dates, so a plain preview holds two rows:
// brought forward and C1.
class LedgerDialogTest : public MaterialLedgerTest {
protected:
    void SetUp() override {
        // Has to run first, because it empties the tables that the lines below fill.
        MaterialLedgerTest::SetUp();
        addCompany(u8("某建设公司"));
        addMaterial(QStringLiteral("0101"), u8("水泥"), QStringLiteral("1"), QStringLiteral("P.O42.5"), u8("吨"), false);
        stockIn("C1", "2006-03-02", "01", "采购入库", "2", "20");
    }

    // The pickers the program would open, answered here.
    LedgerPickers pickers() {
        LedgerPickers p;
        // The material picker writes its choice straight into the dialog's boxes, while the
        // warehouse picker below returns a code and a name. The code narrows the ledger and the
        // name is printed in the head.
        p.material = [this](QWidget*, common::MaterialBoxesTarget& boxes) {
            ++materialPicks_;
            boxes.setMaterialBoxes(QStringLiteral("0101"), u8("水泥"), QStringLiteral("P.O42.5"), u8("吨"));
        };
        p.warehouse = [](QWidget*) -> std::optional<LedgerPickers::Warehouse> {
            return LedgerPickers::Warehouse{QStringLiteral("01"), u8("一号库")};
        };
        return p;
    }
    std::unique_ptr<FrmBBLIUS> dialog(db::Databases& dbs) {
        auto d = std::make_unique<FrmBBLIUS>(session_, dbs, pickers(), nullptr, today_);
        // Qt reports the children of a hidden window as not visible, so without this the check on
        // box 4 would pass whatever the dialog did.
        d->show();
        return d;
    }

    int materialPicks_ = 0;
    // Passed to the dialog as today, so the default range does not follow the clock: it ends here
    // and starts 30 days earlier, on 2006-02-18.
    const QDate today_{2006, 3, 20};
};

TEST_P(LedgerDialogTest, APreviewBuildsTheLedgerAndPrintsItsFields) {
    auto d = dialog(dbs_);
    EXPECT_EQ(d->windowTitle(), u8("选择明细物资生成流水账"));
    EXPECT_EQ(d->DTP1(0)->date(), QDate(2006, 2, 18));
    EXPECT_EQ(d->DTP1(1)->date(), today_);
    EXPECT_TRUE(d->TB1(0)->isReadOnly());
    EXPECT_FALSE(d->TB1(4)->isVisible());

    // No material: refused, the table untouched.
    dbs_.CommonDatabase.exec(QStringLiteral("INSERT INTO BB_LS(ZL) VALUES(?)"), {QStringLiteral("earlier")});
    // The shortcut is sent to a date field here and to a text box further down; the preview has to
    // answer from both.
    QTest::keyClick(d->DTP1(0), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogs_.lastText(), FrmBBLIUS::noMaterialText());
    EXPECT_EQ(FrmBBLIUS::noMaterialText(), u8("对不起，由于流水账必须明细到单个物资，请选择具体明细物资！"));
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());
    EXPECT_EQ(storedKinds(dbs_.CommonDatabase), QStringList{"earlier"});

    test::click(d->IB1(0));
    EXPECT_EQ(d->TB1(0)->text(), QStringLiteral("0101"));
    EXPECT_EQ(d->TB1(3)->text(), u8("吨"));
    // The order matters: once the warehouse picker has filled its box nothing in the loop empties
    // it, so the pass over every warehouse comes first.
    for (const bool oneWarehouse : {false, true}) {
        SCOPED_TRACE(oneWarehouse ? "one warehouse" : "every warehouse");
        if (oneWarehouse) test::click(d->IB1(1));
        dialogs_.clear();
        Document shown;
        // The preview opens inside the key click below, so the capture must be in place before the
        // key is sent.
        test::capturePreview(dialogs_, shown);
        QTest::keyClick(d->TB1(0), Qt::Key_P, Qt::ControlModifier);
        ASSERT_EQ(dialogs_.modalShown().size(), 1) << dialogs_.lastText().toStdString();
        EXPECT_EQ(printedKinds(shown), (QStringList{u8("上期结转"), u8("采购入库")}));
        // Two rows again on the second pass, with the marker row gone as well: each build replaces
        // the earlier rows and does not add to them.
        EXPECT_EQ(storedKinds(dbs_.CommonDatabase), (QStringList{u8("上期结转"), u8("采购入库")}));
        ASSERT_FALSE(shown.pages.empty());
        const auto& page = shown.pages.front();
        for (const QString& field : {u8("某建设公司"), QStringLiteral("0101"), u8("水泥"), QStringLiteral("P.O42.5"),
                                     oneWarehouse ? u8("一号库") : u8("全部仓库"),
                                     session_.CurSetName + QStringLiteral("  2006-02-18 至 2006-03-20")})
            EXPECT_NE(page.findText(Role::Head, field), nullptr) << field.toStdString();
    }
    // A first date after the last walks no day: the brought-forward line alone.
    d->DTP1(0)->setDate(today_.addDays(1));
    dialogs_.clear();
    QTest::keyClick(d->TB1(0), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();
    EXPECT_EQ(storedKinds(dbs_.CommonDatabase), QStringList{u8("上期结转")});
    // Restores the range and builds two rows again, so that the count of 2 after Cancel differs
    // from the single row just checked.
    d->DTP1(0)->setDate(QDate(2006, 2, 18));
    QTest::keyClick(d->TB1(0), Qt::Key_P, Qt::ControlModifier);
    // Cancel empties the boxes and leaves the table.
    QTest::keyClick(d->TB1(0), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(d->TB1(0)->text().isEmpty());
    EXPECT_TRUE(d->TB1(4)->text().isEmpty());
    EXPECT_EQ(storedKinds(dbs_.CommonDatabase).size(), 2);
}

// C1 is the first movement, so the brought-forward line has nothing but zeros and goes when zero
// rows are hidden. The receipt stays, though its three issue figures are 0, because a line goes
// only when all its figures are.
TEST_P(LedgerDialogTest, ShowZeroRowsDecidesOverTheAllZeroLinesTheBroughtForwardOneIncluded) {
    struct Case {
        bool show;
        QStringList kinds;
    } const cases[] = {{true, {u8("上期结转"), u8("采购入库")}}, {false, {u8("采购入库")}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.show);
        session_.ShowZeroRows = k.show;
        auto d = dialog(dbs_);
        test::click(d->IB1(0));
        Document shown;
        test::capturePreview(dialogs_, shown);
        EXPECT_TRUE(d->preview());
        EXPECT_EQ(printedKinds(shown), k.kinds);
    }
}

// BB_LS holds empty text where a line has none, never NULL: the
// brought-forward line's date and number, a stocktake row's number, LB.
TEST_P(LedgerDialogTest, TheTextsALineLacksAreStoredEmpty) {
    stocktake("2006-03-05", "01", "盘盈", "2", "20");
    auto d = dialog(dbs_);
    test::click(d->IB1(0));
    Document shown;
    test::capturePreview(dialogs_, shown);
    ASSERT_TRUE(d->preview());
    QStringList rows;
    // COALESCE turns a NULL into visible text, so a NULL cannot be mistaken for the empty text
    // that is expected.
    db::Statement s(dbs_.CommonDatabase,
                    QStringLiteral("SELECT COALESCE(RQ, '<null>'), COALESCE(BH, '<null>'), COALESCE(ZL, '<null>'), "
                                   "COALESCE(LB, '<null>') FROM BB_LS ORDER BY ID"));
    s.exec();
    while (s.next()) rows << QStringList{s.text(0), s.text(1), s.text(2), s.text(3)}.join(u'|');
    EXPECT_EQ(rows, (QStringList{u8("||上期结转|"), u8("2006-03-02|C1|采购入库|"), u8("2006-03-05||盘盈|")}));
}

TEST_P(LedgerDialogTest, AFailedBuildRollsBackShowsItsReasonAndTheDialogGoesOn) {
    auto d = dialog(dbs_);
    test::click(d->IB1(0));
    Document shown;
    test::capturePreview(dialogs_, shown);
    // Puts two good rows into BB_LS, which the failed build further down has to leave in place.
    ASSERT_TRUE(d->preview());
    // The receipt lines can no longer be read under their name, so the build fails inside the
    // account set database.
    a().exec(QStringLiteral("ALTER TABLE RKDM RENAME TO RKDM_GONE"));
    dialogs_.clear();
    EXPECT_FALSE(d->preview());
    // Renamed back before the checks, so that an ASSERT that ends the test leaves the schema
    // whole.
    a().exec(QStringLiteral("ALTER TABLE RKDM_GONE RENAME TO RKDM"));
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());
    EXPECT_EQ(storedKinds(dbs_.CommonDatabase), (QStringList{u8("上期结转"), u8("采购入库")}));
    // A transaction left open by the failure would swallow the next build; depth 0 shows that the
    // rollback closed it.
    EXPECT_EQ(dbs_.CommonDatabase.transactionDepth(), 0);
    EXPECT_TRUE(d->isEnabled());
    dialogs_.clear();
    test::capturePreview(dialogs_, shown);
    EXPECT_TRUE(d->preview());
}

TEST_P(LedgerDialogTest, TwoWorkstationsBuildingAtOnceEachPreviewTheirOwnRows) {
    addMaterial(QStringLiteral("0102"), u8("钢筋"), QStringLiteral("1"), {}, u8("吨"), false);
    // Another kind than the receipt of 0101, so a row that strays into the wrong workstation's
    // table shows in the list of kinds.
    stockIn("C7", "2006-03-03", "01", "暂估入库", "1", "1", "0102");
    db::Databases other;
    // The second workstation has its own connection to the common database, and with it its own
    // BB_LS, but reads the same account set.
    other.CommonDatabase = secondCommonConnection();
    other.AccountSetDatabase = setDb_->connect();
    auto first = dialog(dbs_);
    test::click(first->IB1(0));
    // The second workstation's ledger of 0102 is made whole while the first
    // is half-way through its rows, inside its open transaction (server);
    // the embedded database serves one workstation, one preview after another.
    const bool atOnce = GetParam() == db::Engine::Postgres;
    ReportConditions second;
    second.texts = {{0, QStringLiteral("0102")}, {4, QString()}};
    second.period.from = ledgerDay("2006-03-01");
    second.period.to = ledgerDay("2006-03-31");
    ReportRun secondRun;
    secondRun.table = LedgerTable();
    secondRun.templateName = QStringLiteral("lsz.rpt");
    secondRun.compute = [&](ReportRows& rows) {
        WriteLedger(other.AccountSetDatabase, Money::fromInt(1), {QString(), QStringLiteral("0102"), second.period.from, second.period.to},
                    rows);
    };
    platform::report::PreparedReport secondShown;
    // Replaces the way the dialog makes its run and keeps table and template, so that the test can
    // act in the middle of compute.
    first->setRun([&](const ReportConditions& c) {
        ReportRun r;
        r.table = LedgerTable();
        r.templateName = QStringLiteral("lsz.rpt");
        r.compute = [&](ReportRows& rows) {
            WriteLedger(dbs_.AccountSetDatabase, Money::fromInt(1), {QString(), c.text(0), c.period.from, c.period.to}, rows);
            // At this point the first workstation's rows are written but its compute has not
            // returned, so its transaction is still open while the second goes through a complete
            // build.
            if (atOnce) secondShown = FillReport(session_, other, secondRun);
        };
        return std::optional<ReportRun>(r);
    });
    Document firstShown;
    test::capturePreview(dialogs_, firstShown);
    EXPECT_TRUE(first->preview());
    if (!atOnce) secondShown = FillReport(session_, other, secondRun);
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();
    EXPECT_EQ(printedKinds(firstShown), (QStringList{u8("上期结转"), u8("采购入库")}));
    EXPECT_EQ(printedKinds(secondShown.document), (QStringList{u8("上期结转"), u8("暂估入库")}));
    EXPECT_EQ(storedKinds(other.CommonDatabase), (QStringList{u8("上期结转"), u8("暂估入库")}));
}

INSTANTIATE_TEST_SUITE_P(Engines, MaterialLedgerTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });
// googletest instantiates by fixture class, so the derived fixture needs its own line. It runs
// only the tests declared on LedgerDialogTest, not those of the base again.
INSTANTIATE_TEST_SUITE_P(Engines, LedgerDialogTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
