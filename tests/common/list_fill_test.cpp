// The list fillers over fixtures on both engines: every row shows (NULLs,
// master rows that are gone), each value in its fixed position, the marks,
// pictures, IDs and keys right; failures come back instead of short lists.

#include "common/list_fill.h"
#include "common/list_queries.h"
#include "db/schema.h"
#include "platform/list_view.h"
#include "support/installation.h"
#include "support/set_builder.h"

#include <gtest/gtest.h>

#include <map>

using namespace vurn;
using namespace vurn::common;
using db::Engine;
using db::Value;
using platform::ListLine;

namespace list_fill_test {

using test::Row;
// Returns the new row's ID, which the tests of the other lists compare with the record ID and the
// "#" position; voucher heads go through SetBuilder::voucher instead.
const auto insert = test::insertRow;

// The run of blanks inside must survive trimming: fullRow adds a blank at both ends, and the lists
// are expected to show the text without those two but with the inner six.
const QString kBill = QStringLiteral("壹佰元整      100.00");

// A full head: blanks around texts, a full-width blank kept at an end, every
// flag set, partner and warehouse rows present, a payment kind whose code two
// rows share.
Row fullRow(const char* specialKind) {
    // One row serves all ten kinds of voucherCases, so it carries columns that just some lists
    // show: HTH and FPH come out in the stock-in, purchase return and arrival lists, LH and DH in
    // the stock-out and return-to-stock lists. The codes end in a blank to match the master rows
    // that SetUp writes, "G1 " for instance.
    return {
        {"BH", "X001  "},          {"WZBM", "M1 "},          {"SBH", " A12 "},       {"DBH", " D1 "},
        {"YBH", " Y1 "},           {"RQ", QDate(2003, 5, 7)}, {"GBH", "G1 "},         {"LBH", "L1 "},
        {"CBH", "W1 "},            {"CKBH", "W1 "},          {"CCBH", "W1 "},        {"RCBH", "W2"},
        {"HTH", " H1 "},           {"FPH", " F1 "},          {"LH", " 3号 "},        {"DH", " 2栋 "},
        {"ZD", " 张三　"},         {"SH", " 李四 "},         {"ZDR", " 张三　"},     {"SHR", " 李四 "},
        {"DJE", " " + kBill + " "}, {"XZ", db::Flag{true}},  {"CZ", db::Flag{true}}, {"ZG", db::Flag{true}},
        {"SHBIT", db::Flag{true}}, {"ZN", 2003},             {"ZY", 5},              {"ZL", specialKind},
        {"FKBH", "K1"},            {"FK", Money::of("1234.5")}, {"WBH", " 依据 "},   {"BEI", " 备注 "},
        {"SL", Money::of("3")},    {"JE", Money::of("12.5")},
    };
}

// A sparse head: NULL texts and flags, partner, unit, warehouse and material
// rows that are gone, an empty payment-kind code.
Row sparseRow() {
    // P9, W9 and M9 have no master row in SetUp, so the names come out empty while the codes still
    // show. The empty FKBH meets a payment kind that does have an empty code, 空码, and that name
    // must not appear. RCBH is left out, so the transfer list shows nothing for the second
    // warehouse.
    return {{"BH", "X002"}, {"WZBM", "M9"}, {"RQ", QDate(2003, 5, 8)}, {"GBH", "P9"}, {"LBH", "P9"},
            {"CBH", "W9"},  {"CKBH", "W9"}, {"CCBH", "W9"},            {"ZN", 2003},  {"ZY", 5},
            {"FKBH", ""}};
}

// The shared test installation with account set 1 entered, its period May 2003.
class ListFillTest : public test::AccountSetTest {
protected:
    // The base set-up runs first, because the lines after it write into the installation and
    // session it prepares. The year and month set here are the period that voucherListQuery takes
    // from the session: heads with ZN 2003 and ZY 5 belong to it, and a head with ZY 4 does not.
    void SetUp() override {
        test::AccountSetTest::SetUp();
        inst->session.CurYear = "2003";
        inst->session.CurMonth = "5";

        // The two rows with code K1 must not double a voucher: a head with FKBH K1 is expected
        // once, under the name 现金 of the later row, not 旧名. The row with the empty code is there
        // to catch a join that gives heads without a payment kind a name.
        const test::SetBuilder setRows(inst->dbs.AccountSetDatabase);
        setRows.supplier({"G1 ", " 华北建材 "});
        setRows.unit({"L1 ", " 一工区 "});
        setRows.warehouse({"W1 ", " 一号库　"});
        setRows.paymentKind({"K1", "旧名"});
        setRows.paymentKind({"K1", " 现金 "});
        setRows.paymentKind({"", "空码"});
        setRows.material({.code = "M1 ", .name = " 螺纹钢 ", .spec = "Φ12", .unit = "吨", .brand = "首钢", .origin = "北京",
                          .leaf = std::nullopt});
        // Transfers name their warehouses from the common database.
        const test::SetBuilder commonRows = test::SetBuilder::commonOnly(inst->dbs.CommonDatabase);
        // W2 is added here and not to the account set above, so a transfer shows 二号库 as its second
        // warehouse when the name is read from this database.
        commonRows.warehouse({"W1 ", " 一号库　"});
        commonRows.warehouse({"W2", " 二号库 "});
    }
    // A stock-in head (RKDT) holding the row's columns.
    qint64 stockIn(const Row& head) const {
        // Returns the head's ID, so that a test can compare it with the record ID of the list
        // line.
        return test::SetBuilder(inst->dbs.AccountSetDatabase).voucher(VoucherKind::StockIn, head);
    }
};

// One voucher list with the texts expected for its two heads, in column order. A column added,
// dropped or moved in the layout needs the same change in both vectors.
struct VoucherCase {
    VoucherKind kind;
    // Decides the mark of the full head: 暂估入库, 其它出库, 暂估退货 and 其它退库 each give "@" in their own
    // list, while 盘盈 gives "Y" in the stocktake list, where the sparse head's NULL gives "K".
    const char* specialKind;  // ZL of the full head
    std::vector<const char*> full;    // "#" stands for the head's ID
    std::vector<const char*> sparse;
};

// The same text as kBill, as a UTF-8 literal for the tables of expected texts. The two must be
// changed together, since fullRow and plan write kBill and the lists are compared with this one.
const char* const B = "壹佰元整      100.00";

const std::vector<VoucherCase>& voucherCases() {
    static const std::vector<VoucherCase> cases = {
        {VoucherKind::StockIn, "暂估入库",
         {"X001  ", "√", "*", "@", "D1", "A12", "2003-05-07", "华北建材", "一号库　", "H1", "F1", "张三　", "李四", B,
          "#", "G1", "W1", "2003", "5", "现金", "1234.50", "K1"},
         {"X002", "", "", "", "", "", "2003-05-08", "", "", "", "", "", "", "", "#", "P9", "W9", "2003", "5", "",
          "0.00", ""}},
        {VoucherKind::StockOut, "其它出库",
         {"X001  ", "√", "*", "@", "Y1", "A12", "2003-05-07", "一工区", "一号库　", "3号", "2栋", "张三　", "李四", B,
          "#", "L1", "W1", "2003", "5", "现金", "1234.50", "K1"},
         {"X002", "", "", "", "", "", "2003-05-08", "", "", "", "", "", "", "", "#", "P9", "W9", "2003", "5", "",
          "0.00", ""}},
        {VoucherKind::PurchaseReturn, "暂估退货",
         {"X001  ", "√", "*", "@", "", "A12", "2003-05-07", "华北建材", "一号库　", "H1", "F1", "张三　", "李四", B,
          "#", "G1", "W1", "2003", "5"},
         {"X002", "", "", "", "", "", "2003-05-08", "", "", "", "", "", "", "", "#", "P9", "W9", "2003", "5"}},
        {VoucherKind::ReturnToStock, "其它退库",
         {"X001  ", "√", "*", "@", "", "A12", "2003-05-07", "一工区", "一号库　", "3号", "2栋", "张三　", "李四", B,
          "#", "L1", "W1", "2003", "5"},
         {"X002", "", "", "", "", "", "2003-05-08", "", "", "", "", "", "", "", "#", "P9", "W9", "2003", "5"}},
        {VoucherKind::Arrival, "",
         {"X001  ", "√", "*", "A12", "2003-05-07", "华北建材", "一号库　", "H1", "F1", "张三　", "李四", B, "#", "G1",
          "W1"},
         {"X002", "", "", "", "2003-05-08", "", "", "", "", "", "", "", "#", "P9", "W9"}},
        {VoucherKind::Transfer, "",
         {"X001  ", "√", "*", "A12", "2003-05-07", "一号库　", "二号库", "张三　", "李四", B, "#", "W1", "W2", "2003",
          "5"},
         {"X002", "", "", "", "2003-05-08", "", "", "", "", "", "#", "W9", "", "2003", "5"}},
        {VoucherKind::SpecAdjust, "",
         {"X001  ", "√", "*", "A12", "2003-05-07", "一号库　", "张三　", "李四", B, "#", "W1", "2003", "5"},
         {"X002", "", "", "", "2003-05-08", "", "", "", "", "#", "W9", "2003", "5"}},
        {VoucherKind::Scrap, "",
         {"X001  ", "√", "*", "A12", "2003-05-07", "依据", "一号库　", "备注", "张三　", "李四", B, "#", "W1", "2003",
          "5"},
         {"X002", "", "", "", "2003-05-08", "", "", "", "", "", "", "#", "W9", "2003", "5"}},
        {VoucherKind::Stocktake, "盘盈",
         {"M1 ", "螺纹钢", "√", "Y", "", "2003-05-07", "一号库　", "Φ12", "吨", "首钢", "北京", "3.0000", "12.50",
          "备注", "张三　", "李四", "W1", "2003", "5", "#"},
         {"M9", "", "", "", "K", "2003-05-08", "", "", "", "", "", "", "", "", "", "", "W9", "2003", "5", "#"}},
        {VoucherKind::OpeningBalance, "",
         {"X001  ", "√", "2003-05-07", "张三　", "李四", "一号库　", B, "2003", "5"},
         {"X002", "", "2003-05-08", "", "", "", "", "2003", "5"}},
    };
    return cases;
}

// Turns a row of expected texts into what a list line holds, with the ID that is known only after
// the insert put in place of "#".
QStringList expected(const std::vector<const char*>& texts, qint64 id) {
    QStringList out;
    // The QByteArray makes this a comparison of contents; two const char* would be compared by
    // address.
    for (const char* t : texts) out << (QByteArray(t) == "#" ? QString::number(id) : QString::fromUtf8(t));
    return out;
}

// Writes three heads per kind (full, sparse and one of April) and reads the list twice: as a
// stream for the whole list, then as pages of its first rows, which must agree with the stream
// line by line. The fixed texts are then checked against the streamed lines.
TEST_P(ListFillTest, EveryVoucherListShowsEveryHeadInItsPositions) {
    for (const VoucherCase& c : voucherCases()) {
        const QString table = headTable(c.kind);
        SCOPED_TRACE(table.toStdString());
        const test::SetBuilder rows(inst->dbs.AccountSetDatabase);
        const qint64 fullId = rows.voucher(c.kind, fullRow(c.specialKind));
        const qint64 sparseId = rows.voucher(c.kind, sparseRow());
        // Another period's head stays out of the periodic lists.
        Row other = sparseRow();
        other.insert_or_assign(QStringLiteral("BH"), Value("X000"));
        other.insert_or_assign(QStringLiteral("ZY"), Value(4));
        other.insert_or_assign(QStringLiteral("RQ"), Value(QDate(2003, 4, 1)));
        rows.voucher(c.kind, other);
        // The arrival and opening lists are not narrowed to the session's period, so their April
        // head is expected in the result.
        const bool periodic = c.kind != VoucherKind::Arrival && c.kind != VoucherKind::OpeningBalance;

        const std::vector<ListLine> lines = readListLines(listOf(c.kind), inst->dbs, voucherListQuery(c.kind, inst->session));
        const size_t first = periodic ? 0 : 1;  // the arrival and opening lists show every head
        ASSERT_EQ(lines.size(), first + 2);
        // The first rows alone, chosen before their names are joined and
        // read whole as a page is, show as the streamed whole list shows
        // them, in its order.
        for (const std::size_t n : {std::size_t(1), first + 1, lines.size() + 1}) {
            // Three page sizes are tried: a single row, a page that ends on the full head, and one
            // row more than there are. With the three arrival heads these are 1, 2 and 4, and the
            // page of 4 must return 3 lines rather than fail.
            HeadSelection sel;
            sel.page.firstRows = n;
            const std::vector<ListLine> firstRows = readListLines(
                listOf(c.kind), inst->dbs, voucherListQuery(c.kind, inst->session, sel), db::Statement::Mode::Whole);
            ASSERT_EQ(firstRows.size(), std::min(n, lines.size()));
            for (std::size_t i = 0; i < firstRows.size(); ++i) {
                EXPECT_EQ(firstRows[i].texts, lines[i].texts);
                EXPECT_EQ(firstRows[i].id, lines[i].id);
                EXPECT_EQ(firstRows[i].icon, lines[i].icon);
                EXPECT_EQ(firstRows[i].data, lines[i].data);
            }
        }
        const ListLine& full = lines[first];
        const ListLine& sparse = lines[first + 1];
        const int columns = int(listColumns(listOf(c.kind)).size());
        // Compares the table of expected texts with the layout itself, so that a column without an
        // expected text shows up as a wrong count and not just as a long text difference.
        EXPECT_EQ(int(c.full.size()), columns);
        EXPECT_EQ(full.texts, expected(c.full, fullId));
        EXPECT_EQ(sparse.texts, expected(c.sparse, sparseId));
        // The picture follows the posted flag XZ: 1 where it is set, 2 where it is NULL.
        EXPECT_EQ(full.icon, 1);
        EXPECT_EQ(sparse.icon, 2);
        EXPECT_EQ(full.id, fullId);
        EXPECT_EQ(sparse.id, sparseId);
        // The role holds what the first column shows, blanks included. In the stocktake list that
        // is the material code "M1 ", not a voucher number.
        EXPECT_EQ(full.data.value(platform::NumberRole).toString(), QString::fromUtf8(c.full[0]));
        EXPECT_TRUE(full.data.value(platform::PostedRole).toBool());
        EXPECT_FALSE(sparse.data.value(platform::PostedRole).toBool());
        // The role keeps the stored code with its blank, though the list's own warehouse column
        // shows the trimmed "W1". For a transfer it is the first warehouse, W1, and not W2.
        EXPECT_EQ(full.data.value(platform::WarehouseRole).toString(), "W1 ");
        if (periodic) {
            EXPECT_EQ(full.data.value(platform::YearRole).toInt(), 2003);
            EXPECT_EQ(full.data.value(platform::MonthRole).toInt(), 5);
        }
    }
}

// Covers the stock-in columns that depend on one another: the mark in column 3 on the exact kind
// text, and the payment name, amount and code in columns 19 to 21 on the payment code.
TEST_P(ListFillTest, StockInMarksAndPaymentEdges) {
    const auto add = [&](const char* number, const char* kind, const char* payment, const char* amount) {
        // Starting from the sparse row leaves the remaining columns NULL, so the texts checked
        // below come from the values set here.
        Row r = sparseRow();
        r.insert_or_assign(QStringLiteral("BH"), Value(number));
        r.insert_or_assign(QStringLiteral("ZL"), Value(kind));
        r.insert_or_assign(QStringLiteral("FKBH"), Value(payment));
        r.insert_or_assign(QStringLiteral("FK"), Value(Money::of(amount)));
        r.insert_or_assign(QStringLiteral("XZ"), Value(db::Flag{false}));
        return stockIn(r);
    };
    add("X1", "暂估入库 ", "   ", "5");   // a blank after the kind: no mark; blanks only: no payment kind
    add("X2", "暂估入库", "K9", "-12");   // a code without a payment-kind row
    const std::vector<ListLine> lines = readListLines(ListKind::StockIn, inst->dbs, voucherListQuery(VoucherKind::StockIn, inst->session));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text(3), "");
    EXPECT_EQ(lines[0].text(19), "");
    // The stored amount is 5, but without a payment code it shows as zero. The next head shows
    // that the code decides this and not the name: K9 has no payment-kind row, so its name is
    // empty, yet its -12 comes out as "-12.00".
    EXPECT_EQ(lines[0].text(20), "0.00");
    EXPECT_EQ(lines[0].text(21), "");
    EXPECT_EQ(lines[1].text(3), "@");
    EXPECT_EQ(lines[1].text(19), "");
    EXPECT_EQ(lines[1].text(20), "-12.00");
    EXPECT_EQ(lines[1].text(21), "K9");
}

// Checks that the period, the posted flag, the order and a free condition of HeadSelection work on
// the same statement, by comparing the numbers a list shows and their order.
TEST_P(ListFillTest, HeadSelectionsNarrowAndOrderTheStandardStatement) {
    const auto add = [&](const char* number, bool posted, QDate date, int month) {
        Row r = sparseRow();
        r.insert_or_assign(QStringLiteral("BH"), Value(number));
        r.insert_or_assign(QStringLiteral("XZ"), Value(db::Flag{posted}));
        r.insert_or_assign(QStringLiteral("RQ"), Value(date));
        r.insert_or_assign(QStringLiteral("ZY"), Value(month));
        // The percent sign and underscore would be wildcards in a LIKE pattern. The last selection
        // compares with = and a bound value, so they must match as plain characters.
        r.insert_or_assign(QStringLiteral("ZD"), Value(QStringLiteral("王%_")));
        stockIn(r);
    };
    // The heads are written in an order that no expected result repeats, and their dates run
    // against their numbers: C3 on the 1st, C2 on the 5th, C1 on the 9th. Order by number, by date
    // and by insertion thus give different results.
    add("C3", true, QDate(2003, 5, 1), 5);
    add("C1", false, QDate(2003, 5, 9), 5);
    add("C2", true, QDate(2003, 5, 5), 5);
    add("C0", true, QDate(2003, 4, 5), 4);
    const auto numbers = [&](const HeadSelection& sel) {
        QStringList out;
        for (const ListLine& l : readListLines(ListKind::StockIn, inst->dbs, voucherListQuery(VoucherKind::StockIn, inst->session, sel)))
            out << l.text(0);
        return out;
    };
    // The default selection takes the session's period and orders by number, which leaves out C0
    // of April.
    EXPECT_EQ(numbers({}), (QStringList{"C1", "C2", "C3"}));
    HeadSelection posted;
    // The flag has three states: unset, as above, lists both kinds of heads, true just the posted
    // C2 and C3, and false just the unposted C1.
    posted.posted = true;
    EXPECT_EQ(numbers(posted), (QStringList{"C2", "C3"}));
    posted.posted = false;
    EXPECT_EQ(numbers(posted), (QStringList{"C1"}));
    HeadSelection byDate;
    byDate.order = HeadOrder::Date;
    EXPECT_EQ(numbers(byDate), (QStringList{"C3", "C2", "C1"}));
    HeadSelection all;
    // Lifting the period brings C0 back, and the condition then removes C2. The values bind to the
    // question marks in the order they are written, so the vector must follow the condition's
    // text.
    all.currentPeriod = false;
    all.condition = QStringLiteral("RKDT.BH <> ? AND RKDT.ZD = ?");
    all.values = {Value("C2"), Value(QStringLiteral("王%_"))};
    EXPECT_EQ(numbers(all), (QStringList{"C0", "C1", "C3"}));
}

// Failures must be reported through FillResult and must not touch the lines already shown. That
// matters most for a list that empties itself before a refill: it may not lose its lines when the
// new ones cannot be read.
TEST_P(ListFillTest, FailuresComeBackAndLeaveTheListAsItWas) {
    // Gives the second statement below a row to return, so that filling gets as far as looking for
    // the list's columns.
    stockIn(sparseRow());
    // The cast below relies on the ListKind values running from 0 without gaps up to
    // kListKindCount.
    for (int k = 0; k < kListKindCount; ++k) {
        SCOPED_TRACE(k);
        platform::ListView list;
        layOutList(list, ListKind(k));
        list.addLine("kept");
        // A statement that cannot run.
        FillResult r = fillList(list, ListKind(k), inst->dbs, {QStringLiteral("SELECT * FROM NO_SUCH_TABLE"), {}});
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(list.lineCount(), 1);
        // A statement without the columns the list shows.
        const db::Connection& c = listConnection(ListKind(k), inst->dbs);
        // The addresses tell which database the kind reads. The statement uses RKDT, filled above
        // in the account-set database, so the check is kept to kinds that read from there; it
        // runs, but yields ID alone.
        if (&c == &inst->dbs.AccountSetDatabase) {
            r = fillList(list, ListKind(k), inst->dbs, {QStringLiteral("SELECT ID FROM RKDT"), {}});
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(list.lineCount(), 1);
            // Lines count from 1 and columns from 0, so this is the first text of the line added
            // before the fills.
            EXPECT_EQ(list.text(1, 0), "kept");
        }
    }
}

// Each side of the opening amounts names its own partner and amount.
TEST(ListLayout, OpeningAmountsHeadTheirSide) {
    // Needs no database, as it looks at the layout alone. The blanks in the headings are part of
    // the text and are compared exactly, so a change to the padding shows here too.
    const struct {
        ListKind kind;
        const char* code;
        const char* name;
        const char* amount;
    } sides[] = {{ListKind::OpeningPayable, "  供应商编号", "  供应商名称", "应付金额   "},
                 {ListKind::OpeningReceivable, " 领料单位编号", " 领料单位名称", "应收金额   "}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.amount);
        platform::ListView list;
        layOutList(list, side.kind);
        ASSERT_EQ(list.columnCount(), 7);
        EXPECT_EQ(list.heading(0), QString::fromUtf8(side.code));
        EXPECT_EQ(list.heading(1), QString::fromUtf8(side.name));
        EXPECT_EQ(list.heading(4), QString::fromUtf8(side.amount));
        EXPECT_EQ(list.columnAlignment(4), Qt::AlignRight);
    }
}

// Follows one stock-in voucher from the statement into the list control, where the layout, texts,
// picture, record ID and roles are read back by line and column.
TEST_P(ListFillTest, FillAppendsToTheListWithPicturesIdsAndLayout) {
    const qint64 id = stockIn(fullRow("暂估入库"));
    platform::ListView list;
    layOutList(list, ListKind::StockIn);
    ASSERT_EQ(list.columnCount(), 22);
    EXPECT_EQ(list.heading(0), "   入库单号");
    EXPECT_EQ(list.heading(20), "付款金额   ");
    EXPECT_EQ(list.columnAlignment(20), Qt::AlignRight);
    EXPECT_EQ(list.columnAlignment(6), Qt::AlignHCenter);
    // Column and picture numbers cross here: column 2, which holds the "*" marks, has picture 3,
    // and column 3, which holds the "@" marks, has picture 2.
    EXPECT_EQ(list.headerPicture(2), 3);
    EXPECT_EQ(list.headerPicture(3), 2);
    // A twip is 1/1440 inch, so the posted column is 25 points wide.
    EXPECT_EQ(list.columnWidthTwips(1), 500);
    // The hidden columns hold keys: the ID, partner code, warehouse code, year, month and, at 21,
    // the payment-kind code. The payment name and amount at 19 and 20 lie between them and stay
    // visible, so the hidden range cannot simply run from 14 to the end.
    for (int hiddenColumn : {14, 15, 16, 17, 18, 21}) EXPECT_TRUE(list.isColumnHidden(hiddenColumn));
    const FillResult r = fillList(list, ListKind::StockIn, inst->dbs, voucherListQuery(VoucherKind::StockIn, inst->session));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.lines, 1);
    ASSERT_EQ(list.lineCount(), 1);
    EXPECT_EQ(list.text(1, 19), "现金");
    EXPECT_EQ(list.recordId(1), id);
    EXPECT_EQ(list.smallIcon(1), 1);
    // The role gives the stored code "G1 " with its blank, whereas the hidden column 15 shows the
    // trimmed "G1".
    EXPECT_EQ(list.lineData(1, platform::PartnerRole).toString(), "G1 ");
}

// Runs the suite once per engine and names the runs after it. GoogleTest also applies this to the
// TEST_P bodies that follow further down, so they need no second instantiation, which would run
// the tests twice.
INSTANTIATE_TEST_SUITE_P(Engines, ListFillTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace list_fill_test

namespace list_fill_test {

// The plan, payment and master-data lists: a full row and a sparse one each.
struct ListCase {
    ListKind kind;
    // Chooses the connection for the insert and also whether the table is emptied first, which
    // happens for the common database alone.
    db::DatabaseKind where;
    const char* table;
    Row full;
    Row sparse;
    std::vector<const char*> fullTexts;  // "#" stands for the row's ID
    std::vector<const char*> sparseTexts;
    // Given per row because not every list tells its rows apart by picture: payments, receipts and
    // the pick lists use 1 for both rows, and the offers use 9 at the top and 7 at the bottom.
    int fullIcon;
    int sparseIcon;
};

using K = db::DatabaseKind;

// One row shape for suppliers, units, warehouses and payment kinds. ZD is a flag here, while in
// voucher heads and opening amounts it holds a text. The supplier list shows the marks "I" and "E"
// rather than the web and mail addresses themselves.
Row party(const char* code) {
    return {{"BH", code},       {"MC", " 华北建材 "}, {"JC", " 华北 "},  {"DQ", " 河北　"},       {"LXR", " 王五 "},
            {"DZ", " 北京路 "}, {"DH", " 123 "},      {"UIL", " www.x.cn "}, {"EMAIL", " a@b.cn "}, {"RY", " 赵六 "},
            {"BEI", " 备注 "},  {"SF", db::Flag{false}}, {"HG", db::Flag{true}}, {"ZD", db::Flag{true}}};
}
// A disabled record with nothing else but blanks in its web address.
Row bare(const char* code) { return {{"BH", code}, {"UIL", "   "}, {"SF", db::Flag{true}}}; }

Row plan(bool full) {
    if (!full) return {{"BH", "J2"}, {"RQ", QDate(2006, 3, 1)}};
    return {{"BH", "J1  "}, {"SH", db::Flag{true}}, {"MC", " 一号楼 "}, {"RQ", QDate(2006, 3, 3)}, {"ZDR", " 张三　"},
            {"SHR", " 李四 "}, {"DJE", " " + kBill + " "}, {"ZN", 2006}, {"ZY", 3}};
}

// The partner column is a parameter because supplier payments name it GYSBH and unit receipts LBH;
// the rest is the same.
Row instalment(const char* partnerColumn, const char* partner) {
    return {{"RBH", "R1  "}, {partnerColumn, partner}, {"RQ", QDate(2003, 5, 7)}, {"FKBH", "K1"},
            {"JE", Money::of("1234.5")}, {"ZN", 2003}, {"ZY", 5}};
}
Row sparseInstalment(const char* partnerColumn) {
    // Year and month stay even in the sparse row so that it falls into the session's period, which
    // instalmentListQuery is given. Date and amount are NULL and must show as empty texts, not as
    // "0.00".
    return {{"RBH", "R2"}, {partnerColumn, "P9"}, {"FKBH", ""}, {"ZN", 2003}, {"ZY", 5}};
}

// Serves both opening lists. The partner code stands in the first column there and keeps its
// blank, "G1 ", whereas the instalment lists show it trimmed in their second column.
Row opening(const char* partnerColumn, const char* partner) {
    return {{partnerColumn, partner}, {"RQ", QDate(2003, 1, 2)}, {"JE", Money::of("1234.5")}, {"ZD", " 张三　"},
            {"SH", db::Flag{true}}};
}

// The flag GS sends an offer to the bottom list when set and to the top list when not. A price of
// 12.5 shows with three decimals, "12.500", and a quantity of 3 with four, "3.0000".
Row offer(const char* material, bool produced, bool full) {
    Row r = {{"BH", "S1  "}, {"WZBM", material}, {"GS", db::Flag{produced}}};
    if (full) {
        r.insert_or_assign(QStringLiteral("DJ"), Value(Money::of("12.5")));
        r.insert_or_assign(QStringLiteral("SL"), Value(Money::of("3")));
        r.insert_or_assign(QStringLiteral("YS"), Value(" 汽运 "));
        r.insert_or_assign(QStringLiteral("BEI"), Value(" 备注 "));
    }
    return r;
}

const std::vector<ListCase>& listCases() {
    // The two offer cases share GYS_WZ, which is not emptied in between. When the bottom case
    // runs, the top case's rows are still there, so its count of two lines also proves that the
    // lists keep apart.
    static const std::vector<ListCase> cases = {
        {ListKind::MonthPlan, K::AccountSet, "GCJHT_M", plan(true), plan(false),
         {"J1  ", "√", "一号楼", "2006-03-03", "张三　", "李四", B, "2006", "3", "#"},
         {"J2", "", "", "2006-03-01", "", "", "", "", "", "#"}, 1, 2},
        {ListKind::ProjectPlan, K::AccountSet, "GCJHT_ALL", plan(true), plan(false),
         {"J1  ", "√", "一号楼", "2006-03-03", "张三　", "李四", B, "#"}, {"J2", "", "", "2006-03-01", "", "", "", "#"}, 1, 2},
        {ListKind::SupplierPayment, K::AccountSet, "GYSFK", instalment("GYSBH", "G1 "), sparseInstalment("GYSBH"),
         {"R1  ", "G1", "华北建材", "2003-05-07", "现金", "1234.50", "2003", "5", "K1", "#"},
         {"R2", "P9", "", "", "", "", "2003", "5", "", "#"}, 1, 1},
        {ListKind::UnitReceipt, K::AccountSet, "LLDWFK", instalment("LBH", "L1 "), sparseInstalment("LBH"),
         {"R1  ", "L1", "一工区", "2003-05-07", "现金", "1234.50", "2003", "5", "K1", "#"},
         {"R2", "P9", "", "", "", "", "2003", "5", "", "#"}, 1, 1},
        {ListKind::OpeningPayable, K::AccountSet, "GYSYF", opening("GYSBH", "G1 "),
         {{"GYSBH", "P9"}, {"RQ", QDate(2003, 1, 3)}},
         {"G1 ", "华北建材", "√", "2003-01-02", "1234.50", "张三　", "#"}, {"P9", "", "", "2003-01-03", "", "", "#"}, 1, 2},
        {ListKind::OpeningReceivable, K::AccountSet, "LLDWYF", opening("LBH", "L1 "),
         {{"LBH", "P9"}, {"RQ", QDate(2003, 1, 3)}},
         {"L1 ", "一工区", "√", "2003-01-02", "1234.50", "张三　", "#"}, {"P9", "", "", "2003-01-03", "", "", "#"}, 1, 2},
        {ListKind::Supplier, K::Common, "GYS", party("S1  "), bare("S2"),
         {"S1  ", "√", "*", "华北建材", "华北", "河北　", "王五", "123", "I", "E", "#"},
         {"S2", "", "", "", "", "", "", "", "", "", "#"}, 1, 2},
        {ListKind::SupplierOffersTop, K::AccountSet, "GYS_WZ", offer("M1 ", false, true), offer("M9", false, false),
         {"M1 ", "螺纹钢", "Φ12", "吨", "北京", "首钢", "12.500", "3.0000", "汽运", "备注"},
         {"M9", "", "", "", "", "", "", "", "", ""}, 9, 9},
        {ListKind::SupplierOffersBottom, K::AccountSet, "GYS_WZ", offer("M1 ", true, true), offer("M9", true, false),
         {"M1 ", "螺纹钢", "Φ12", "吨", "北京", "首钢", "12.500", "3.0000", "汽运", "备注"},
         {"M9", "", "", "", "", "", "", "", "", ""}, 7, 7},
        {ListKind::SupplierPick, K::Common, "GYS", party("S1  "), bare("S2"),
         {"S1  ", "华北建材", "华北", "河北　", "王五", "北京路", "123"}, {"S2", "", "", "", "", "", ""}, 1, 1},
        {ListKind::UnitPick, K::Common, "LLDW", party("U1  "), bare("U2"),
         {"U1  ", "华北建材", "华北", "河北　", "王五", "北京路", "123"}, {"U2", "", "", "", "", "", ""}, 1, 1},
        {ListKind::Warehouse, K::Common, "CK", party("W3 "), bare("W4"), {"W3 ", "华北建材", "赵六", "备注", "#"},
         {"W4", "", "", "", "#"}, 1, 2},
        {ListKind::Unit, K::Common, "LLDW", party("U1  "), bare("U2"),
         {"U1  ", "华北建材", "华北", "河北　", "北京路", "王五", "123", "#"}, {"U2", "", "", "", "", "", "", "#"}, 1, 2},
        {ListKind::PaymentKind, K::Common, "FKLB", party("K5"), bare("K6"), {"K5", "华北建材", "备注", "#"},
         {"K6", "", "", "#"}, 1, 2},
    };
    return cases;
}

// The statement each list's window opens with.
BoundQuery queryFor(ListKind kind, const Session& s) {
    switch (kind) {
    case ListKind::MonthPlan: return planListQuery(true);
    case ListKind::ProjectPlan: return planListQuery(false);
    case ListKind::SupplierPayment: return instalmentListQuery(true, s);
    case ListKind::UnitReceipt: return instalmentListQuery(false, s);
    case ListKind::OpeningPayable: return openingAmountListQuery(true);
    case ListKind::OpeningReceivable: return openingAmountListQuery(false);
    // The supplier code is written with the same two blanks as in offer(), so the comparison does
    // not depend on how an engine treats trailing blanks.
    case ListKind::SupplierOffersTop: return supplierOffersQuery("S1  ", false);
    case ListKind::SupplierOffersBottom: return supplierOffersQuery("S1  ", true);
    case ListKind::Supplier:
    case ListKind::SupplierPick: return {"SELECT * FROM GYS ORDER BY BH ASC", {}};
    case ListKind::UnitPick:
    case ListKind::Unit: return {"SELECT * FROM LLDW ORDER BY BH ASC", {}};
    case ListKind::Warehouse: return {"SELECT * FROM CK ORDER BY ID ASC", {}};
    case ListKind::PaymentKind: return paymentKindListQuery();
    // Kinds that listCases does not hold end here, the voucher lists among them; a case added
    // there needs its statement above.
    default: return {};
    }
}

// Writes a full and a sparse row per list, fills the list with the statement from queryFor and
// checks both lines. The sparse rows lack names, figures or master rows and must still be listed.
TEST_P(ListFillTest, EveryOtherListShowsEveryRowInItsPositions) {
    for (const ListCase& c : listCases()) {
        SCOPED_TRACE(c.table);
        const db::Connection& conn = c.where == K::Common ? inst->dbs.CommonDatabase : inst->dbs.AccountSetDatabase;
        // Start from the fixture's master rows only where the list lists them.
        if (c.where == K::Common) conn.exec(QStringLiteral("DELETE FROM %1").arg(c.table));
        const qint64 fullId = insert(conn, c.where, c.table, c.full);
        const qint64 sparseId = insert(conn, c.where, c.table, c.sparse);

        platform::ListView list;
        layOutList(list, c.kind);
        const FillResult r = fillList(list, c.kind, inst->dbs, queryFor(c.kind, inst->session));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_EQ(list.lineCount(), 2);
        EXPECT_EQ(list.columnCount(), int(c.fullTexts.size()));
        // Each statement's order puts the full row first (plans: newest first).
        const int f = 1, s = 2;
        EXPECT_EQ(list.line(f).texts, expected(c.fullTexts, fullId));
        EXPECT_EQ(list.line(s).texts, expected(c.sparseTexts, sparseId));
        EXPECT_EQ(list.smallIcon(f), c.fullIcon);
        EXPECT_EQ(list.smallIcon(s), c.sparseIcon);
        // The offer and pick lists have no "#" among their texts, so for them this is where the
        // row's ID is checked.
        EXPECT_EQ(list.recordId(f), fullId);
        EXPECT_EQ(list.lineData(f, platform::NumberRole).toString(), QString::fromUtf8(c.fullTexts[0]));
    }
}

// Fills the same list twice over a line left by the caller, which tells a list that starts afresh
// from one that appends.
TEST_P(ListFillTest, UnitAndPaymentKindListsEmptyThemselvesOthersAppend) {
    const test::SetBuilder commonRows = test::SetBuilder::commonOnly(inst->dbs.CommonDatabase);
    commonRows.paymentKind({"K1", "现金"});
    commonRows.paymentKind({"K2", "支票"});
    for (ListKind k : {ListKind::PaymentKind, ListKind::Warehouse}) {
        platform::ListView list;
        layOutList(list, k);
        list.addLine("old");
        BoundQuery q = k == ListKind::PaymentKind ? paymentKindListQuery()
                                                  : BoundQuery{"SELECT * FROM CK ORDER BY ID ASC", {}};
        ASSERT_TRUE(fillList(list, k, inst->dbs, q).ok);
        ASSERT_TRUE(fillList(list, k, inst->dbs, q).ok);
        // Counted from the table rather than written as a number, so rows that the installation
        // brings along do not matter. With two warehouses the appending list ends at 1 + 2 * 2 = 5
        // lines, "old" included; with two payment kinds the other ends at 2, without it.
        const int rows = int(inst->dbs.CommonDatabase
                                 .scalar(k == ListKind::PaymentKind ? "SELECT COUNT(*) FROM FKLB" : "SELECT COUNT(*) FROM CK")
                                 .toLongLong());
        // Twice in a row: each payment kind once; the warehouse list keeps what the caller left.
        EXPECT_EQ(list.lineCount(), k == ListKind::PaymentKind ? rows : 1 + 2 * rows);
    }
}

}  // namespace list_fill_test
