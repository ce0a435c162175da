// The query result: rows streamed from several sources into the row model
// (formats, NULLs, colours, no row limit, a failing source), the result
// window FrmWZCXJG and its print into the private DY_TJCX.
#include "common/grid_layouts.h"
#include "db/schema.h"
#include "platform/report/report_output.h"
#include "platform/report/report_template.h"
#include "queries/FrmWZCXJG.h"
#include "queries/query_result.h"
#include "reports/preview_capture.h"
#include "support/scripted_dialogs.h"
#include "support/set_builder.h"
#include "support/shared_databases.h"
#include "support/test_support.h"

#include <QHeaderView>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace vurn;
using namespace vurn::queries;
using platform::ResultCell;
using platform::ResultSource;
using platform::report::Destination;
using platform::report::Document;
using test::u8;

namespace {

// The stock-in lines of one sub-kind, with their material, warehouse and
// supplier (names of rows that are gone read as NULL).
const QString kStockInSql = QStringLiteral(
    "SELECT H.BH, H.SBH, H.RQ, L.WZBM, W.WZMC, W.WZGG, W.DW, W.PP, W.CD, %1 AS SL, L.DJ, L.JE, L.BEI, "
    "C.MC, G.MC AS GMC, H.HTH, H.FPH, H.ZN, H.ZY, H.ZL "
    "FROM RKDT H INNER JOIN RKDM L ON H.BH = L.BH LEFT JOIN WZLB W ON W.WZBM = L.WZBM "
    "LEFT JOIN CK C ON C.BH = H.CBH LEFT JOIN GYS G ON G.BH = H.GBH "
    "WHERE H.ZL = ? ORDER BY H.RQ, L.ID");

std::vector<ResultCell> stockInCells() {
    std::vector<ResultCell> c(QueryResultColumnCount);
    const std::pair<int, const char*> fields[] = {
        {VoucherNumberColumn, "BH"}, {ManualNumberColumn, "SBH"}, {DateColumn, "RQ"},     {MaterialCodeColumn, "WZBM"},
        {MaterialNameColumn, "WZMC"}, {SpecColumn, "WZGG"},       {UnitColumn, "DW"},     {BrandColumn, "PP"},
        {OriginColumn, "CD"},         {QuantityColumn, "SL"},     {PriceColumn, "DJ"},    {AmountColumn, "JE"},
        {RemarkColumn, "BEI"},        {WarehouseColumn, "MC"},    {SupplierColumn, "GMC"}, {ContractColumn, "HTH"},
        {InvoiceColumn, "FPH"},       {YearColumn, "ZN"},         {MonthColumn, "ZY"},    {KindColumn, "ZL"}};
    for (const auto& [col, name] : fields) c[size_t(col)] = ResultCell::field(QLatin1String(name));
    return c;
}

ResultSource stockInSource(const QString& kind, const QString& quantity = QStringLiteral("L.SL")) {
    return ResultSource{kStockInSql.arg(quantity), {kind}, stockInCells()};
}

class ResultWindowTest : public test::SharedDatabasesTest {
protected:

    void SetUp() override {
        platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
        platform::report::setPrinterCheck([] { return false; });
        common_ = &sharedCommon();
        dbs_.CommonDatabase = commonConnection();
        dbs_.AccountSetDatabase = sharedAccountSet().connect();
        emptyTables(dbs_.AccountSetDatabase, {"RKDT", "RKDM", "WZLB", "CK", "GYS", "GSZL"});

        session_.DbKind = GetParam() == db::Engine::Postgres ? QStringLiteral("1") : QStringLiteral("0");
        session_.CurSetName = u8("二〇〇四年材料账");
        session_.GridColor1 = QStringLiteral("&H00FAD1AF&");
        session_.GridColor2 = QStringLiteral("&H00FFF4E8&");
        session_.GridColor3 = QStringLiteral("&H00FFFFFF&");
    }

    void TearDown() override {
        platform::report::setTemplateFolder(QString());
        platform::report::setPrinterCheck(nullptr);
    }

    // A common connection with its own private print tables, as a workstation opens it.
    db::Connection commonConnection() const {
        db::Connection c = common_->connect();
        db::createPerConnectionTables(c);
        return c;
    }

    void masterRows() {
        const test::SetBuilder set(dbs_.AccountSetDatabase);
        set.material({.code = QStringLiteral("010101"), .name = u8("螺纹钢"), .spec = QStringLiteral("Φ25"), .unit = u8("吨"),
                      .brand = u8("首钢"), .origin = u8("唐山"), .level = 3});
        set.warehouse({.code = QStringLiteral("01"), .name = u8("一号库")});
        set.supplier({.code = QStringLiteral("001"), .name = u8("唐钢")});
        dbs_.AccountSetDatabase.exec(QStringLiteral("INSERT INTO GSZL(MC) VALUES(?)"), {u8("  某建设公司 ")});
    }

    struct Line {
        std::optional<QString> quantity, price, amount;
        std::optional<QString> remark;
        QString material = QStringLiteral("010101");
    };
    // A line with a quantity only.
    static Line qty(const char* quantity) {
        Line l;
        l.quantity = QString::fromLatin1(quantity);
        return l;
    }
    // One voucher of a sub-kind with its lines.
    void voucher(const QString& number, const QString& kind, const QDate& date, const std::vector<Line>& lines,
                 int month = 5) {
        std::vector<test::Row> rows;
        for (const Line& l : lines) {
            auto figure = [](const std::optional<QString>& t) {
                return t ? db::Value(*Money::parse(*t)) : db::Value(db::Null{});
            };
            rows.push_back({{QStringLiteral("WZBM"), l.material},
                            {QStringLiteral("SL"), figure(l.quantity)},
                            {QStringLiteral("DJ"), figure(l.price)},
                            {QStringLiteral("JE"), figure(l.amount)},
                            {QStringLiteral("BEI"), l.remark}});
        }
        test::SetBuilder(dbs_.AccountSetDatabase)
            .voucher(db::DocumentKind::StockIn,
                     test::Head{.number = number, .manualNumber = QStringLiteral("SG-") + number, .date = date,
                                .year = date.year(), .month = month, .partner = QStringLiteral("001"),
                                .warehouse = QStringLiteral("01"), .subKind = kind, .posted = true, .reversed = false,
                                .more = {{QStringLiteral("HTH"), QStringLiteral("HT1")}, {QStringLiteral("FPH"), QStringLiteral("FP1")}}},
                     rows);
    }

    // Writes `count` one-line vouchers of a kind in one transaction; line n
    // has the quantity n.
    void manyLines(const QString& kind, int count, const QString& prefix) {
        db::Connection& a = dbs_.AccountSetDatabase;
        db::Transaction tx(a);
        std::vector<test::SetBuilder::HeadAndLines> list;
        for (int n = 1; n <= count; ++n) {
            const QString number = prefix + QString::number(n);
            list.push_back(
                {test::Head{.number = number, .date = QDate(2003, 1, 1).addDays(n / 500), .year = 2003, .month = 1,
                            .partner = QStringLiteral("001"), .warehouse = QStringLiteral("01"), .subKind = kind},
                 {test::materialLine(QStringLiteral("010101"), Money::fromInt(n), Money::fromInt(n).times(Money::of("2.5")),
                                     {{QStringLiteral("DJ"), Money::of("2.5")}, {QStringLiteral("BEI"), QStringLiteral("第%1行").arg(n)}})}});
        }
        test::SetBuilder(a).vouchers(db::DocumentKind::StockIn, list);
        tx.commit();
    }

    std::optional<QColor> colour(int i) const {
        const QString* s[] = {&session_.GridColor1, &session_.GridColor2, &session_.GridColor3};
        return common::colorFromSettingText(*s[i]);
    }

    // DY_TJCX of a connection in its order, each row "BH|SL|DJ|JE|RQ|BEI|ZN|ZY|ZL".
    static QStringList printTable(const db::Connection& c) {
        QStringList out;
        db::Statement s(c, QStringLiteral("SELECT BH, SL, DJ, JE, RQ, BEI, ZN, ZY, ZL FROM DY_TJCX ORDER BY ID"));
        s.exec();
        while (s.next())
            out << QStringList{s.text(0), s.money(1).toPlainString(), s.money(2).toPlainString(), s.money(3).toPlainString(),
                               s.isNull(4) ? QStringLiteral("NULL") : s.date(4).toString(Qt::ISODate), s.text(5),
                               s.text(6), s.text(7), s.text(8)}
                       .join(u'|');
        return out;
    }

    const test::ScratchDatabase* common_ = nullptr;
    db::Databases dbs_;
    Session session_;
    test::ScriptedDialogs dialogs_;
};

// The cells of a row as shown, columns 2 to 24 joined by "|".
QString shownRow(const platform::ResultRows& rows, int r) {
    QStringList cells;
    for (int c = VoucherNumberColumn; c < QueryResultColumnCount; ++c) cells << rows.text(r, c);
    return cells.join(u'|');
}

TEST_P(ResultWindowTest, RowsShowTheirValuesInTheColumnFormatsWithNullAsEmpty) {
    masterRows();
    voucher(QStringLiteral("C1"), u8("采购入库"), QDate(2003, 5, 6),
            {{QStringLiteral("12.5"), QStringLiteral("3"), QStringLiteral("37.5"), u8("甲\t乙")},
             {QStringLiteral("-3"), QStringLiteral("40"), QStringLiteral("-120"), std::nullopt},
             {QStringLiteral("0.0001"), QStringLiteral("0.0005"), std::nullopt, QString()},
             // A line whose material row is gone still shows, its names empty.
             {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), std::nullopt, QStringLiteral("999")}});

    FrmWZCXJG w(session_, dbs_);
    InitQueryResultGrid(w);
    ResultSource fixedKind = stockInSource(u8("采购入库"));
    fixedKind.cells[KindColumn] = ResultCell::fixed(u8("物资报废"));
    const platform::ResultFill f = w.appendRows(dbs_.AccountSetDatabase, {fixedKind});
    EXPECT_TRUE(f.complete) << f.reason.toStdString();
    ASSERT_EQ(f.rowsAdded, 4);
    const platform::ResultRows& rows = w.MFG1->rows();
    ASSERT_EQ(rows.rowCount(), 4);

    const char* const want[] = {
        "C1|SG-C1|2003-05-06|010101|螺纹钢|Φ25|吨|首钢|唐山|12.5000|3.000|37.50|甲\t乙|一号库|唐钢||HT1|FP1|||2003|5|物资报废",
        "C1|SG-C1|2003-05-06|010101|螺纹钢|Φ25|吨|首钢|唐山|-3.0000|40.000|-120.00||一号库|唐钢||HT1|FP1|||2003|5|物资报废",
        "C1|SG-C1|2003-05-06|010101|螺纹钢|Φ25|吨|首钢|唐山|0.0001|0.001|||一号库|唐钢||HT1|FP1|||2003|5|物资报废",
        "C1|SG-C1|2003-05-06|999||||||1.0000|1.000|1.00||一号库|唐钢||HT1|FP1|||2003|5|物资报废",
    };
    for (int r = 0; r < 4; ++r) EXPECT_EQ(shownRow(rows, r).toStdString(), want[r]) << r;
    // The remark's tab stays inside its one cell; the columns after it keep their places.
    EXPECT_EQ(rows.text(0, RemarkColumn), u8("甲\t乙"));
    EXPECT_EQ(rows.text(0, WarehouseColumn), u8("一号库"));
    // A NULL amount is empty, not 0.00; hidden columns hold nothing.
    EXPECT_TRUE(rows.isNull(2, AmountColumn));
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(rows.text(r, 0), QString());
        EXPECT_EQ(rows.text(r, 1), QString());
    }
    // The view shows the same texts and aligns the figures right.
    const QModelIndex amount = w.MFG1->model()->index(1, AmountColumn);
    EXPECT_EQ(amount.data().toString(), QStringLiteral("-120.00"));
    EXPECT_EQ(Qt::Alignment(amount.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// Whole numbers in text columns read as their digits, and date columns
// take the day of a text that holds one, whatever marks divide its parts;
// any other text is no date.
TEST_P(ResultWindowTest, NumbersInTextColumnsAndDateTextsReadAsShown) {
    using platform::CellFormat;
    struct Case {
        const char* expression;
        CellFormat format;
        const char* shown;  // nullptr: NULL
    };
    const Case cases[] = {
        {"-42", CellFormat::Text, "-42"},
        {"9000000000", CellFormat::Text, "9000000000"},
        {"0", CellFormat::Text, "0"},
        {"'2026-05-06'", CellFormat::Date, "2026-05-06"},
        {"'2026-05-06 12:30:00'", CellFormat::Date, "2026-05-06"},
        {"'2026-02-30'", CellFormat::Date, nullptr},
        {"'2026/05/06'", CellFormat::Date, "2026-05-06"},
        {"'2026-5-6'", CellFormat::Date, nullptr},
        {"'20260506xx'", CellFormat::Date, nullptr},
        // A figure summed on the server as a decimal shows its whole ten-thousandths.
        {"CAST(120000 AS NUMERIC(20,4))", CellFormat::Quantity, "12.0000"},
        {"CAST(-35000 AS NUMERIC(20,4))", CellFormat::Amount, "-3.50"},
        // Texts keep every character; an empty text is no NULL.
        {"'钢材Φ25 甲\t乙'", CellFormat::Text, "钢材Φ25 甲\t乙"},
        {"''", CellFormat::Text, ""},
        {"NULL", CellFormat::Text, nullptr},
    };
    std::vector<platform::ResultColumn> columns;
    std::vector<ResultCell> cells;
    QStringList select;
    for (const Case& c : cases) {
        columns.push_back({QStringLiteral("c"), 1300, Qt::AlignLeft, c.format});
        cells.push_back(ResultCell::field(QStringLiteral("C%1").arg(select.size())));
        select << QStringLiteral("%1 AS C%2").arg(QString::fromUtf8(c.expression)).arg(select.size());
    }
    platform::ResultRows rows;
    rows.setColumns(columns);
    // Twice, so that a cell's text kept from the row before is written over.
    const ResultSource source{QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
                                  QStringLiteral(" UNION ALL SELECT ") + select.join(QStringLiteral(", ")),
                              {}, cells};
    ASSERT_EQ(rows.appendSource(dbs_.AccountSetDatabase, source), 2);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < int(std::size(cases)); ++i) {
            SCOPED_TRACE(cases[i].expression);
            EXPECT_EQ(rows.isNull(r, i), cases[i].shown == nullptr);
            EXPECT_EQ(rows.text(r, i), cases[i].shown ? QString::fromUtf8(cases[i].shown) : QString());
        }
}

// A fill inside the caller's transaction reads what it wrote and leaves it
// open and usable, its rollback still undoing the writes; a fill outside any
// leaves none open behind it, whether it ended well or failed.
TEST_P(ResultWindowTest, AFillLeavesTheCallersTransactionAsItFoundIt) {
    masterRows();
    db::Connection& c = dbs_.AccountSetDatabase;
    platform::ResultRows rows;
    rows.setColumns(queries::queryResultColumns());
    {
        db::Transaction tx(c);
        voucher(QStringLiteral("T1"), u8("采购入库"), QDate(2003, 5, 6), {qty("1"), qty("2")});
        EXPECT_EQ(rows.appendSource(c, stockInSource(u8("采购入库"))), 2);
        // The transaction goes on: more rows, then the same read again.
        voucher(QStringLiteral("T2"), u8("采购入库"), QDate(2003, 5, 7), {qty("3")});
        EXPECT_EQ(rows.appendSource(c, stockInSource(u8("采购入库"))), 3);
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RKDT")).toInt(), 0) << "rolled back with the transaction";

    voucher(QStringLiteral("T3"), u8("采购入库"), QDate(2003, 5, 8), {qty("4")});
    rows.clear();
    EXPECT_EQ(rows.appendSource(c, stockInSource(u8("采购入库"))), 1);
    ResultSource missing = stockInSource(u8("采购入库"));
    missing.cells[SupplierColumn] = ResultCell::field(QStringLiteral("Expr1"));
    EXPECT_THROW(rows.appendSource(c, missing), db::DbError);
    ResultSource failing = stockInSource(u8("采购入库"), GetParam() == db::Engine::Postgres
                                                          ? QStringLiteral("L.SL / 0")
                                                          : QStringLiteral("abs(L.SL - L.SL - 9223372036854775807 - 1)"));
    // SQLite's failing row is its overflow, the money range's own failure.
    if (GetParam() == db::Engine::Postgres) EXPECT_THROW(rows.appendSource(c, failing), db::DbError);
    else EXPECT_THROW(rows.appendSource(c, failing), MoneyOverflow);
    // Nothing left open: a transaction begins afresh and its rollback undoes its write.
    {
        db::Transaction tx(c);
        c.exec(QStringLiteral("DELETE FROM RKDT"));
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RKDT")).toInt(), 1);
    rows.clear();
    EXPECT_EQ(rows.appendSource(c, stockInSource(u8("采购入库"))), 1);
    EXPECT_EQ(rows.text(0, QuantityColumn), QStringLiteral("4.0000"));
}

TEST_P(ResultWindowTest, ColoursCycleByRowNumberAcrossSourcesAndRestartWithTheNextQuery) {
    masterRows();
    voucher(QStringLiteral("C1"), u8("采购入库"), QDate(2003, 5, 6), {qty("1"), qty("2")});
    voucher(QStringLiteral("C2"), u8("调拨入库"), QDate(2003, 5, 7), {qty("3"), qty("4")});

    FrmWZCXJG w(session_, dbs_);
    for (int query = 0; query < 2; ++query) {
        InitQueryResultGrid(w);
        // Two sources of two rows, then one that finds nothing.
        const platform::ResultFill f = w.appendRows(
            dbs_.AccountSetDatabase,
            {stockInSource(u8("采购入库")), stockInSource(u8("调拨入库")), stockInSource(u8("甲方供货"))});
        ASSERT_TRUE(f.complete);
        ASSERT_EQ(w.MFG1->rows().rowCount(), 4) << "the next query starts from the heading row alone";
        QAbstractItemModel* m = w.MFG1->model();
        const int cycle[] = {0, 1, 2, 0};
        for (int r = 0; r < 4; ++r) {
            for (int c : {2, 13, 24})
                EXPECT_EQ(m->index(r, c).data(Qt::BackgroundRole).value<QColor>(), *colour(cycle[r])) << r << " " << c;
            for (int c : {0, 1}) EXPECT_FALSE(m->index(r, c).data(Qt::BackgroundRole).isValid());
        }
        EXPECT_EQ(w.MFG1->rows().text(3, QuantityColumn), QStringLiteral("4.0000"));
    }
}

TEST_P(ResultWindowTest, InitQueryResultGridGivesTheTwentyFiveColumns) {
    FrmWZCXJG w(session_, dbs_);
    // Another layout first (a payment detail's), then the query's replaces it.
    w.MFG1->rows().setColumns({{QStringLiteral("x"), 1300, Qt::AlignLeft, platform::CellFormat::Text}});
    InitQueryResultGrid(w);
    QAbstractItemModel* m = w.MFG1->model();
    ASSERT_EQ(m->columnCount(), 25);
    EXPECT_EQ(m->rowCount(), 0);
    const char* const headings[] = {"",          "",          "   凭单编号", "   手工编号", "业务日期",    "   物资编码",
                                    "   物资名称", "   物资规格", "单位",      "    物资品牌", "   物资产地",  "数量     ",
                                    "单价     ",  "金额     ",  "   备    注", "   仓库名称", "   供方名称", "   领料单位",
                                    "   合同编号", "   发票编号", "     楼号",   "     栋号",   "    账套年",  "    账套月",
                                    "   所属账类"};
    for (int c = 0; c < 25; ++c) {
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(headings[c])) << c;
        const int width = c <= 1 ? 0 : c == UnitColumn ? 800 : 1300;
        EXPECT_EQ(w.MFG1->colWidthTwips(c), width) << c;
        EXPECT_EQ(w.MFG1->isColumnHidden(c), c <= 1) << c;
        const Qt::Alignment a = Qt::Alignment(m->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        const Qt::Alignment want = c == DateColumn || c == UnitColumn              ? Qt::AlignHCenter
                                   : c >= QuantityColumn && c <= AmountColumn ? Qt::AlignRight
                                                                                : Qt::AlignLeft;
        if (c >= 2) {
            EXPECT_EQ(a & Qt::AlignHorizontal_Mask, want) << c;
        }
    }
}

TEST_P(ResultWindowTest, FortyThousandRowsAreAllShownInLittleMemory) {
    masterRows();
    manyLines(u8("采购入库"), 40000, QStringLiteral("C"));
    FrmWZCXJG w(session_, dbs_);
    InitQueryResultGrid(w);
    const platform::ResultFill f = w.appendRows(dbs_.AccountSetDatabase, {stockInSource(u8("采购入库"))});
    ASSERT_TRUE(f.complete) << f.reason.toStdString();
    EXPECT_EQ(f.rowsAdded, 40000);
    const platform::ResultRows& rows = w.MFG1->rows();
    ASSERT_EQ(w.MFG1->model()->rowCount(), 40000);
    for (int n : {1, 32767, 32768, 40000}) {
        EXPECT_EQ(rows.text(n - 1, QuantityColumn), QString::number(n) + QStringLiteral(".0000")) << n;
        EXPECT_EQ(rows.text(n - 1, RemarkColumn), QStringLiteral("第%1行").arg(n));
    }
    // Row 40,000 takes the colour its number gives (40000 % 3 == 1).
    EXPECT_EQ(w.MFG1->model()->index(39999, 5).data(Qt::BackgroundRole).value<QColor>(), *colour(0));
    EXPECT_EQ(w.statusText(), QStringLiteral("共 40000 行"));
    const platform::ResultRows::MemoryUse use = rows.memoryUse();
    EXPECT_LE(use.recordBytes / 40000, 300) << use.recordBytes;
}

TEST_P(ResultWindowTest, AFailingSourceKeepsTheRowsReadAndMarksTheResultIncomplete) {
    masterRows();
    const char* const kinds[] = {"采购入库", "调拨入库", "甲方供货", "暂估入库", "采购退货", "调拨退货"};
    for (int k = 0; k < 6; ++k)
        voucher(QStringLiteral("K%1").arg(k), QString::fromUtf8(kinds[k]), QDate(2003, 5, 1 + k),
                {qty("1"), qty("2"), qty("3"), qty("4")});
    // The fifth source fails on its third row.
    const QString failing = GetParam() == db::Engine::Postgres
                                ? QStringLiteral("CASE WHEN L.SL > 20000 THEN L.SL / 0 ELSE L.SL END")
                                : QStringLiteral("CASE WHEN L.SL > 20000 THEN abs(L.SL - L.SL - 9223372036854775807 - 1) ELSE L.SL END");
    std::vector<ResultSource> sources;
    for (int k = 0; k < 6; ++k) sources.push_back(stockInSource(QString::fromUtf8(kinds[k]), k == 4 ? failing : QStringLiteral("L.SL")));
    // Unsorted, so that SQLite hands out the rows before the failing one.
    sources[4].sql.remove(QStringLiteral(" ORDER BY H.RQ, L.ID"));

    FrmWZCXJG w(session_, dbs_);
    InitQueryResultGrid(w);
    const platform::ResultFill f = w.appendRows(dbs_.AccountSetDatabase, sources);
    EXPECT_FALSE(f.complete);
    EXPECT_EQ(f.failedSource, 4);
    EXPECT_FALSE(f.reason.isEmpty());
    const platform::ResultRows& rows = w.MFG1->rows();
    // The four sources before it whole, in order; of the failing one at most
    // the rows before the failure (SQLite reads row by row, the server a
    // batch at a time); nothing of the sixth.
    const int kept = rows.rowCount() - 16;
    ASSERT_GE(kept, 0);
    EXPECT_LE(kept, 2);
    if (GetParam() == db::Engine::Sqlite) {
        EXPECT_EQ(kept, 2);
    }
    EXPECT_EQ(f.rowsAdded, rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        EXPECT_EQ(rows.text(r, VoucherNumberColumn), QStringLiteral("K%1").arg(r / 4)) << r;
        EXPECT_EQ(rows.text(r, QuantityColumn), QStringLiteral("%1.0000").arg(r % 4 + 1)) << r;
    }
    // The user sees it: in the caption and, with the reason, under the grid.
    EXPECT_FALSE(rows.isComplete());
    w.show();
    EXPECT_EQ(w.windowTitle(), u8("物资查询结果（结果不完整）"));
    EXPECT_TRUE(w.statusText().contains(f.reason)) << w.statusText().toStdString();
    EXPECT_TRUE(w.statusText().contains(QString::number(rows.rowCount()))) << w.statusText().toStdString();
    EXPECT_TRUE(w.findChild<QLabel*>(QStringLiteral("Status"))->isVisible());

    // A statement naming a field its result lacks fails the same way, before
    // any row: a fault of the program, told as the unforeseen failure.
    InitQueryResultGrid(w);
    ResultSource missing = stockInSource(u8("采购入库"));
    missing.cells[SupplierColumn] = ResultCell::field(QStringLiteral("Expr1"));
    const platform::ResultFill g = w.appendRows(dbs_.AccountSetDatabase, {stockInSource(u8("调拨入库")), missing});
    EXPECT_EQ(g.failedSource, 1);
    EXPECT_EQ(w.MFG1->rows().rowCount(), 4);
    EXPECT_EQ(g.reason, db::unforeseenFailureText());
    // A new query is complete again.
    InitQueryResultGrid(w);
    EXPECT_EQ(w.windowTitle(), u8("物资查询结果"));
}

TEST_P(ResultWindowTest, CaptionAndPrintButtonAreSetByTheCallerAndCtrlQCloses) {
    FrmWZCXJG w(session_, dbs_);
    EXPECT_EQ(w.windowTitle(), u8("物资查询结果"));
    EXPECT_EQ(w.ImageButton1(0)->text(), u8("&Q 退 出"));
    EXPECT_EQ(w.ImageButton1(1)->text(), u8("结果打印"));
    // A payment detail: its own caption and layout, no print.
    w.setCaption(u8("付款明细查询结果"));
    w.ImageButton1(1)->hide();
    w.MFG1->rows().setColumns({{QString(), 0}, {QString(), 0}, {u8("付款金额   "), 1300, Qt::AlignRight, platform::CellFormat::Amount}});
    w.show();
    EXPECT_EQ(w.windowTitle(), u8("付款明细查询结果"));
    EXPECT_FALSE(w.ImageButton1(1)->isVisible());
    EXPECT_FALSE(w.printResult()) << "only the query's own layout prints";
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), int(QDialog::Rejected));
}

TEST_P(ResultWindowTest, ThePrintHoldsTheRowsAsShownInTheirOrder) {
    masterRows();
    voucher(QStringLiteral("C2"), u8("采购入库"), QDate(2004, 3, 9),
            {{QStringLiteral("12.5"), std::nullopt, QStringLiteral("37.5"), u8("甲\t乙")},
             {QStringLiteral("-3"), QStringLiteral("40.0004"), QStringLiteral("-120.005"), QStringLiteral("it's")}},
            3);
    voucher(QStringLiteral("C1"), u8("采购入库"), QDate(2004, 3, 10), {qty("1")}, 3);
    // Rows of an earlier print on this connection are gone.
    dbs_.CommonDatabase.exec(QStringLiteral("INSERT INTO DY_TJCX(BH) VALUES(?)"), {QStringLiteral("OLD")});

    FrmWZCXJG w(session_, dbs_);
    InitQueryResultGrid(w);
    ASSERT_TRUE(w.appendRows(dbs_.AccountSetDatabase, {stockInSource(u8("采购入库"))}).complete);
    const platform::ResultRows& rows = w.MFG1->rows();
    ASSERT_EQ(rows.rowCount(), 3);

    Document doc;
    test::capturePreview(dialogs_, doc);
    test::click(w.ImageButton1(1));
    ASSERT_EQ(dialogs_.modalShown().size(), 1);
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();

    // The table holds the shown figures (a price shown as 40.000 is 40; an
    // empty one 0; an amount shown as -120.01 is that), in the shown order.
    EXPECT_EQ(printTable(dbs_.CommonDatabase),
              (QStringList{u8("C2|12.5|0|37.5|2004-03-09|甲\t乙|2004|3|采购入库"),
                           u8("C2|-3|40|-120.01|2004-03-09|it's|2004|3|采购入库"),
                           u8("C1|1|0|0|2004-03-10||2004|3|采购入库")}));

    ASSERT_GE(doc.pageCount(), 1);
    EXPECT_EQ(doc.paper, platform::report::Paper::A3);
    EXPECT_EQ(doc.orientation, platform::report::Orientation::Landscape);
    const platform::report::Page& page = doc.pages.front();
    EXPECT_NE(page.findText(platform::report::Role::Head, u8("某建设公司")), nullptr);
    EXPECT_NE(page.findText(platform::report::Role::Head, u8("二〇〇四年材料账")), nullptr);
    ASSERT_EQ(page.dataRows(), (std::vector<int>{0, 1, 2}));
    const std::pair<const char*, int> printed[] = {{"BH", VoucherNumberColumn}, {"RQ", DateColumn},
                                                   {"WZMC", MaterialNameColumn},  {"SL", QuantityColumn},
                                                   {"JE", AmountColumn},          {"BEI", RemarkColumn},
                                                   {"CMC", WarehouseColumn},      {"GYS", SupplierColumn},
                                                   {"ZN", YearColumn},            {"ZL", KindColumn}};
    for (int r = 0; r < 3; ++r)
        for (const auto& [field, col] : printed)
            if (!rows.text(r, col).isEmpty() || col != AmountColumn) {
                EXPECT_EQ(page.cell(r, QLatin1String(field)), rows.text(r, col)) << r << " " << field;
            }
    EXPECT_EQ(page.cell(1, QStringLiteral("DJ")), QStringLiteral("40.000"));
    // An empty figure prints as the 0 the table holds.
    EXPECT_EQ(page.cell(0, QStringLiteral("DJ")), QStringLiteral("0.000"));
    EXPECT_EQ(page.cell(2, QStringLiteral("JE")), QStringLiteral("0.00"));
}

TEST_P(ResultWindowTest, AnEmptyResultPrintsAnEmptyTable) {
    dbs_.CommonDatabase.exec(QStringLiteral("INSERT INTO DY_TJCX(BH) VALUES(?)"), {QStringLiteral("OLD")});
    FrmWZCXJG w(session_, dbs_);
    InitQueryResultGrid(w);
    Document doc;
    test::capturePreview(dialogs_, doc);
    EXPECT_TRUE(w.printResult());
    EXPECT_TRUE(printTable(dbs_.CommonDatabase).isEmpty());
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.pages.front().dataRows().empty());
}

TEST_P(ResultWindowTest, TwoConnectionsPrintingDifferentResultsEachGetTheirOwn) {
    masterRows();
    voucher(QStringLiteral("A1"), u8("采购入库"), QDate(2004, 3, 1), {qty("1"), qty("2")});
    voucher(QStringLiteral("B1"), u8("调拨入库"), QDate(2004, 3, 2), {qty("7")});
    platform::ResultRows a, b;
    a.setColumns(queryResultColumns());
    b.setColumns(queryResultColumns());
    ASSERT_TRUE(a.append(dbs_.AccountSetDatabase, {stockInSource(u8("采购入库"))}).complete);
    ASSERT_TRUE(b.append(dbs_.AccountSetDatabase, {stockInSource(u8("调拨入库"))}).complete);

    db::Connection first = commonConnection();
    db::Connection second = commonConnection();
    const platform::report::ReportRequest request = QueryResultReportRequest(session_, dbs_.AccountSetDatabase);
    auto printedNumbers = [](const platform::report::PreparedReport& p) {
        QStringList out;
        for (const platform::report::Page& page : p.document.pages)
            for (int r : page.dataRows()) out << page.cell(r, QStringLiteral("BH"));
        return out;
    };
    if (GetParam() == db::Engine::Postgres) {
        // Both fill and read inside their open transactions at the same time.
        db::Transaction t1(first);
        FillQueryResultPrint(first, a);
        db::Transaction t2(second);
        FillQueryResultPrint(second, b);
        EXPECT_EQ(printedNumbers(platform::report::prepareReport(second, request)), QStringList{QStringLiteral("B1")});
        EXPECT_EQ(printedNumbers(platform::report::prepareReport(first, request)),
                  (QStringList{QStringLiteral("A1"), QStringLiteral("A1")}));
        t2.commit();
        t1.commit();
    } else {
        // One file takes one writer at a time: one print after the other.
        for (auto [c, rows] : {std::pair{&first, &a}, std::pair{&second, &b}}) {
            db::Transaction t(*c);
            FillQueryResultPrint(*c, *rows);
            t.commit();
        }
    }
    // Each connection keeps its own rows after the other's print.
    EXPECT_EQ(printTable(first).size(), 2);
    EXPECT_EQ(printTable(second), QStringList{u8("B1|7|0|0|2004-03-02||2004|5|调拨入库")});
    EXPECT_TRUE(printTable(first).front().startsWith(QStringLiteral("A1|1|")));
}

INSTANTIATE_TEST_SUITE_P(Engines, ResultWindowTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
