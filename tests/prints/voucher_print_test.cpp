// Printing one voucher of each printable kind: the saved test, the print
// tables with their conversions, the shipped form templates, and two
// workstations printing at the same time.

#include "platform/report/report_output.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_template.h"
#include "preview_capture.h"
#include "print_fixture.h"
#include "prints/voucher_print.h"
#include "support/scripted_dialogs.h"

#include <QFileInfo>
#include <optional>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::prints;
using platform::report::Destination;
using platform::report::Document;
using platform::report::Role;

namespace {

// One voucher line as a test writes it, with the figures as decimal text that save() turns into
// Money. The code and figures are bare pointers, so the characters behind them must live until
// save() has returned. Literals do; the test with 45 lines keeps its codes in a vector of their
// own for that.
struct StoredLine {
    const char* code;
    const char* quantity;
    const char* amount;
    // The default lets a case give three values only; save() then passes a null QString for BEI.
    QString remark = QString();
};

// The steps the tests are made of: save() stores a voucher, request() builds what the window would
// hand over, preview() prints that and catches the document, and count() looks at what the print
// left behind in its tables.
class VoucherPrintTest : public test::PrintFixture {
protected:
    // The head is given nothing but the number. Party, warehouse and the other head texts a test
    // looks for on the form therefore come from request().
    void save(VoucherKind kind, const QString& number, const std::vector<StoredLine>& lines) {
        std::vector<test::Row> rows;
        for (const StoredLine& l : lines)
            rows.push_back(test::materialLine(QString::fromUtf8(l.code), Money::of(l.quantity), Money::of(l.amount),
                                              {{QStringLiteral("BEI"), l.remark}}));
        builder().voucher(kind, test::Head{.number = number}, rows);
    }

    // The head texts do not follow the saved voucher, so a form that shows them took them from the
    // request and not from the tables. The total in words says 50.00 whatever the lines add up to.
    static VoucherPrintRequest request(VoucherKind kind, const QString& number) {
        VoucherPrintRequest r;
        r.kind = kind;
        r.head.number = number;
        r.head.manualNumber = QStringLiteral("SG-7");
        r.head.date = QDate(2006, 3, 15);
        r.head.maker = QStringLiteral("张三");
        r.head.auditor = QStringLiteral("李四");
        r.head.totalText = QStringLiteral("伍拾元整      50.00");
        // Expected on the form only for the kinds that print the window's kind text. Arrival,
        // transfer and scrap are expected to print a fixed text instead, which makes a mix-up
        // visible.
        r.head.kindText = QStringLiteral("窗口的类别");
        r.head.partyName = QStringLiteral("往来方");
        r.head.warehouseName = QStringLiteral("一号库");
        r.head.contractNumber = QStringLiteral("HT-01");
        r.head.invoiceNumber = QStringLiteral("FP-02");
        return r;
    }

    // Prints to the preview and returns the document it showed.
    Document preview(const VoucherPrintRequest& r, PrintOutcome expected = PrintOutcome::Delivered) {
        // Handed over by reference before the print starts, because PrintVoucher shows its preview
        // within its own call. If nothing is shown the document stays as constructed, so the tests
        // check pageCount() before they read a page.
        Document shown;
        test::capturePreview(dialogs_, shown);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. A wrong outcome is recorded and the test goes on with whatever document was
        // caught.
        EXPECT_EQ(PrintVoucher(nullptr, session_, dbs_, r), expected);
        return shown;
    }

    // The table name is put into the SQL text because a name cannot be bound as a parameter. Pass
    // literal table names only.
    int count(const char* table) {
        return dbs_.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }

    // Messages add up over a whole test, so a test that compares the exact texts after earlier
    // dialogs calls clear() first.
    test::ScriptedDialogs dialogs_;
};

TEST_P(VoucherPrintTest, NeverSavedNumberIsRefusedAndTheTablesKeepTheLastPrint) {
    addCompany(QStringLiteral("某建设公司"));
    addMaterial(QStringLiteral("0101"), QStringLiteral("水泥"), QStringLiteral("1"));
    save(VoucherKind::StockIn, QStringLiteral("C1200603001"), {{"0101", "10", "50"}});
    // A print that succeeds comes first, so that DY_DJT and DY_DJM hold known rows. Without it the
    // last two checks could not tell tables left alone from tables that had been empty from the
    // start.
    preview(request(VoucherKind::StockIn, QStringLiteral("C1200603001")));
    dialogs_.clear();

    // Saved under another kind counts for nothing.
    save(VoucherKind::Arrival, QStringLiteral("C1200603002"), {{"0101", "1", "1"}});
    // The first number exists only as an arrival and the second under no kind, yet both are asked
    // for as stock-in. Looking up the number without its kind would let the first one through.
    for (const QString& number : {QStringLiteral("C1200603002"), QStringLiteral("C1200603009")}) {
        EXPECT_EQ(PrintVoucher(nullptr, session_, dbs_, request(VoucherKind::StockIn, number)), PrintOutcome::NotSaved);
    }
    // Two entries, one message for each refused number.
    EXPECT_EQ(dialogs_.texts(), QStringList(2, QStringLiteral("对不起，当前凭单没有保存，不得进行打印！")));
    EXPECT_EQ(dialogs_.messages()[0].icon, platform::Icon::Information);
    // The refusal comes before any preview is opened.
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());
    // Still the number of the first print: a refused print must return before it clears or fills
    // the print tables.
    EXPECT_EQ(dbs_.CommonDatabase.scalar(QStringLiteral("SELECT BH FROM DY_DJT")).toString(), QStringLiteral("C1200603001"));
    EXPECT_EQ(count("DY_DJM"), 1);
}

// Asks PrintedVoucherLines directly, so the figures are compared as Money before a form formats
// them. The quantity is multiplied by the material's factor and the amount by the exchange factor,
// and the price is the second result divided by the first. F2 with 10 for 50 at exchange factor 2
// gives 20, 100 and a price of 5.
TEST_P(VoucherPrintTest, QuantitiesTakeTheFactorAmountsTheExchangeFactor) {
    addMaterial(QStringLiteral("F2"), QStringLiteral("钢筋"), QStringLiteral("2"));
    addMaterial(QStringLiteral("F3"), QStringLiteral("木方"), QStringLiteral("0.3333"));
    addMaterial(QStringLiteral("FN"), QStringLiteral("无系数"), QString());
    addMaterial(QStringLiteral("ZZ"), QStringLiteral("只在公共库"), QStringLiteral("5"), QString(), QStringLiteral("吨"), true);
    // With the row gone from the account set's own WZLB, the lookup there finds nothing. The 5
    // given above must then have no effect: a quantity of 4 prints as 4, not as 20.
    dbs_.AccountSetDatabase.exec(QStringLiteral("DELETE FROM WZLB WHERE WZBM = ?"), {QStringLiteral("ZZ")});
    struct Case {
        const char *code, *qty, *amount, *exchange;
        const char *printedQty, *printedPrice, *printedAmount;
    };
    // The price has to be worked out from the converted figures, not the stored ones. For F3, 3 x
    // 0.3333 = 0.9999 and 10 / 0.9999 = 10.001 to four decimals, while 10 / 3 would give 3.3333.
    // The case with quantity 0 is there because the division has no result for it.
    const Case cases[] = {
        {"F2", "10", "50", "1", "20", "2.5", "50"},
        {"F2", "10", "50", "2", "20", "5", "100"},        // exchange factor doubles the amounts
        {"F2", "0", "50", "1", "0", "0", "50"},           // no quantity: price 0
        {"F2", "-10", "-50", "1", "-20", "2.5", "-50"},   // red ink: negative figures, positive price
        {"F3", "3", "10", "1", "0.9999", "10.001", "10"}, // four decimals, rounded half to even
        {"FN", "7", "14", "1", "7", "2", "14"},           // no factor stored: 1
        {"ZZ", "4", "8", "1", "4", "2", "8"},             // not in the account set's catalogue: 1
        {"F2", "1.25", "3.3333", "1.5", "2.5", "2", "5"}, // 3.3333 x 1.5 = 4.99995 -> 5.0000 (half to even)
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a number of its own, C1 to C8. They are all stock-ins in one account set,
        // so a repeated number would bring the lines of two cases together.
        const QString number = QStringLiteral("C%1").arg(++n);
        save(VoucherKind::StockIn, number, {{c.code, c.qty, c.amount}});
        const auto lines = PrintedVoucherLines(dbs_.AccountSetDatabase, VoucherKind::StockIn, number, Money::of(c.exchange));
        // Fatal on purpose of the next lines, which read lines[0] and must not do so on an empty
        // vector.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].quantity, Money::of(c.printedQty)) << c.code << " " << c.qty;
        EXPECT_EQ(lines[0].price, Money::of(c.printedPrice)) << c.code << " " << c.qty;
        EXPECT_EQ(lines[0].amount, Money::of(c.printedAmount)) << c.code << " " << c.qty;
    }
}

// The ideographic space U+3000 and the tab both count as white space for QString::trimmed(), which
// would take them off too. Here only the two plain blanks at each end go, and the name keeps its
// U+3000 in front and its tab behind.
TEST_P(VoucherPrintTest, TheCompanyNameLosesOnlyItsOrdinaryBlanks) {
    addCompany(QStringLiteral("  \u3000某建设公司\t  "));
    EXPECT_EQ(CompanyName(dbs_.AccountSetDatabase), QStringLiteral("\u3000某建设公司\t"));
}

TEST_P(VoucherPrintTest, TheFormShowsTheConvertedLineAndTheHeadAsShown) {
    addCompany(QStringLiteral("  某建设公司  "));
    addMaterial(QStringLiteral("0102"), QStringLiteral("螺纹钢"), QStringLiteral("2"), QStringLiteral("Φ12"));
    addMaterial(QStringLiteral("0101"), QStringLiteral("水泥"), QStringLiteral("1"), QStringLiteral("P.O 42.5"));
    // The line with code 0102 is saved before the one with 0101, so rows printed in code order
    // cannot owe that order to the way they were entered.
    save(VoucherKind::StockIn, QStringLiteral("C1200603001"), {{"0102", "10", "50", QStringLiteral("急用")}, {"0101", "3", "30"}});

    for (const char* exchange : {"1", "2"}) {
        // The same saved voucher is printed in both rounds and only the factor in the session
        // changes. Any difference between the two documents therefore comes from the conversion at
        // print time, not from the stored figures.
        session_.ExchangeFactor = Money::of(exchange);
        VoucherPrintRequest r = request(VoucherKind::StockIn, QStringLiteral("C1200603001"));
        r.head.kindText = QStringLiteral("采购入库");
        r.head.partyName = QStringLiteral("某供应商（未保存的修改）");
        const Document doc = preview(r);
        ASSERT_EQ(doc.pageCount(), 1) << exchange;
        const auto& p = doc.pages[0];
        // QLatin1String compares the characters; comparing the two const char pointers would
        // compare addresses.
        const bool doubled = QLatin1String(exchange) == QLatin1String("2");

        EXPECT_EQ(p.texts(Role::Title), QStringList{QStringLiteral("物 资 入 库 凭 单")});
        // Stored with two blanks on each side and printed without them.
        EXPECT_EQ(p.texts(Role::Subtitle), QStringList{QStringLiteral("某建设公司")});
        const QStringList head = p.texts(Role::Head);
        for (const char* expected : {"账套：二〇〇六年材料账", "日期：2006-03-15", "凭单号：C1200603001",
                                     "供应商：某供应商（未保存的修改）", "仓库：一号库", "类别：采购入库",
                                     "手工单号：SG-7", "合同号：HT-01", "发票号：FP-02"})
            EXPECT_TRUE(head.contains(QString::fromUtf8(expected))) << expected << " in " << head.join(u'|').toStdString();

        // Lines by material code, the names from the catalogue.
        EXPECT_EQ(p.dataRows(), (std::vector<int>{0, 1}));
        // Row 0 is the cement, although it was saved second.
        EXPECT_EQ(p.cell(0, QStringLiteral("WZBM")), QStringLiteral("0101"));
        EXPECT_EQ(p.cell(1, QStringLiteral("WZMC")), QStringLiteral("螺纹钢"));
        EXPECT_EQ(p.cell(1, QStringLiteral("WZGG")), QStringLiteral("Φ12"));
        EXPECT_EQ(p.cell(1, QStringLiteral("JZDW")), QStringLiteral("吨"));
        // The form has its own number of decimals for each column: four for quantity, three for
        // price, two for amount. The steel line's 10 with factor 2 gives 20.0000 in both rounds;
        // its amount of 50 becomes 100.00 at exchange factor 2, and 100 / 20 gives the price
        // 5.000.
        EXPECT_EQ(p.cell(1, QStringLiteral("SL")), QStringLiteral("20.0000"));
        EXPECT_EQ(p.cell(1, QStringLiteral("DJ")), doubled ? QStringLiteral("5.000") : QStringLiteral("2.500"));
        EXPECT_EQ(p.cell(1, QStringLiteral("JE")), doubled ? QStringLiteral("100.00") : QStringLiteral("50.00"));
        EXPECT_EQ(p.cell(1, QStringLiteral("BEI")), QStringLiteral("急用"));
        // The totals add converted figures: 20 + 3 = 23 for the quantity, and 50 + 30 = 80 for the
        // amount, or 160 when doubled. The price column has no total.
        EXPECT_EQ(p.texts(Role::Total),
                  (QStringList{QStringLiteral("合        计"), QStringLiteral("23.0000"),
                               doubled ? QStringLiteral("160.00") : QStringLiteral("80.00")}));
        // The total in words prints as the window shows it, whatever the factor.
        EXPECT_TRUE(p.texts(Role::Footer).contains(QStringLiteral("金额合计（大写）：伍拾元整      50.00")));
        EXPECT_TRUE(p.texts(Role::Footer).contains(QStringLiteral("制单人：张三")));
        EXPECT_TRUE(p.texts(Role::Footer).contains(QStringLiteral("审核人：李四")));
        EXPECT_EQ(p.texts(Role::PageNumber), QStringList{QStringLiteral("第 1 页 共 1 页")});
    }
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_P(VoucherPrintTest, EveryKindPrintsItsOwnLinesOnItsOwnForm) {
    addCompany(QStringLiteral("某建设公司"));
    addMaterial(QStringLiteral("0101"), QStringLiteral("水泥"), QStringLiteral("1"));
    addMaterial(QStringLiteral("0102"), QStringLiteral("砂"), QStringLiteral("1"));
    struct Case {
        VoucherKind kind;
        const char* title;
        const char* kindPrinted;
        std::vector<const char*> headTexts;
        // True when DY_DJT must hold values in HTH and FPH, false when both must be NULL. It
        // speaks of the table and not of the form: an arrival has it true, yet no invoice text is
        // looked for in its head.
        bool contractAndInvoice;
    };
    // One and the same request serves all the kinds, and the form decides how a field is labelled.
    // The party name prints as the supplier, the receiving unit, the warehouse a transfer leaves
    // or the scrap note; contract and invoice number print as building and block for stock-out and
    // return to stock.
    const Case cases[] = {
        {VoucherKind::StockIn, "物 资 入 库 凭 单", "窗口的类别", {"供应商：往来方", "合同号：HT-01", "发票号：FP-02"}, true},
        {VoucherKind::Arrival, "物 资 到 货 凭 单", "物资到货", {"供应商：往来方", "合同号：HT-01"}, true},
        {VoucherKind::StockOut, "物 资 出 库 凭 单", "窗口的类别", {"领料单位：往来方", "楼号：HT-01", "栋号：FP-02"}, true},
        {VoucherKind::PurchaseReturn, "物 资 退 货 凭 单", "窗口的类别", {"供应商：往来方", "合同号：HT-01", "发票号：FP-02"}, true},
        {VoucherKind::ReturnToStock, "物 资 退 库 凭 单", "窗口的类别", {"领料单位：往来方", "楼号：HT-01", "栋号：FP-02"}, true},
        {VoucherKind::Transfer, "物 资 调 库 凭 单", "仓库调库", {"调出仓库：往来方", "调入仓库：一号库"}, false},
        {VoucherKind::Scrap, "物 资 报 废 凭 单", "物资报废", {"仓库：一号库", "报废说明：往来方"}, false},
    };
    const QString number = QStringLiteral("X1200603001");
    // The same number in every kind's tables, each with a line of its own.
    int i = 0;
    // Values in braces are evaluated from left to right, so the code uses i before the increment
    // and the amount uses it after: the first kind gets 0101 with amount 1, the second 0102 with
    // amount 2. The temporary QByteArray lives until the end of the whole statement, which covers
    // the call to save().
    for (const Case& c : cases) save(c.kind, number, {{i++ % 2 ? "0102" : "0101", "1", QByteArray::number(i).constData()}});

    // Counted again from the start so that i matches the amount saved for the same kind.
    i = 0;
    for (const Case& c : cases) {
        ++i;
        const Document doc = preview(request(c.kind, number));
        ASSERT_EQ(doc.pageCount(), 1);
        const auto& p = doc.pages[0];
        EXPECT_EQ(p.texts(Role::Title), QStringList{QString::fromUtf8(c.title)});
        const QStringList head = p.texts(Role::Head);
        EXPECT_TRUE(head.contains(QStringLiteral("类别：") + QString::fromUtf8(c.kindPrinted))) << c.title;
        for (const char* t : c.headTexts)
            EXPECT_TRUE(head.contains(QString::fromUtf8(t))) << c.title << ": " << t << " in " << head.join(u'|').toStdString();
        ASSERT_EQ(p.dataRows().size(), 1u) << c.title;
        // The amount tells the kinds apart, since they share one number. Lines read from another
        // kind's tables would show a different figure here.
        EXPECT_EQ(p.cell(0, QStringLiteral("JE")), QStringLiteral("%1.00").arg(i)) << c.title;

        db::Statement t(dbs_.CommonDatabase, QStringLiteral("SELECT ZL, HTH, FPH FROM DY_DJT"));
        t.exec();
        ASSERT_TRUE(t.next());
        EXPECT_EQ(t.text(0), QString::fromUtf8(c.kindPrinted));
        // NULL is asked for, not an empty text, where the kind has no contract and invoice.
        EXPECT_EQ(t.isNull(1), !c.contractAndInvoice) << c.title;
        EXPECT_EQ(t.isNull(2), !c.contractAndInvoice) << c.title;
        // Exactly one head row, and one line row below: each print replaces what the kind before
        // it left in the print tables.
        EXPECT_FALSE(t.next());
        EXPECT_EQ(count("DY_DJM"), 1);
    }
    EXPECT_TRUE(dialogs_.messages().empty());
}

// Postgres refuses a text longer than a length-limited column, so the cut has to be made before
// the insert. The party name goes in with 250 characters and must come out with 200, without any
// message on the way.
TEST_P(VoucherPrintTest, LongTextsAreCutToThePrintColumns) {
    addMaterial(QStringLiteral("0101"), QStringLiteral("水泥"), QStringLiteral("1"));
    const QString remark = QString(200, QChar(u'备'));
    save(VoucherKind::StockIn, QStringLiteral("C1"), {{"0101", "1", "1", remark}});
    VoucherPrintRequest r = request(VoucherKind::StockIn, QStringLiteral("C1"));
    r.head.partyName = QString(250, QChar(u'名'));  // longer than any name: cut to the column
    // 64 characters in all. The test asks only that such a total does not stop the print, not
    // where it ends on paper.
    r.head.totalText = QStringLiteral("负   ") + QString(60, QChar(u'玖'));
    const Document doc = preview(r);
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();
    EXPECT_EQ(dbs_.CommonDatabase.scalar(QStringLiteral("SELECT GLMC FROM DY_DJT")).toString(), QString(200, QChar(u'名')));
    // A remark fits its print column whole.
    EXPECT_EQ(dbs_.CommonDatabase.scalar(QStringLiteral("SELECT BEI FROM DY_DJM")).toString(), remark);
    ASSERT_EQ(doc.pageCount(), 1);
    // The cell wraps the long remark and holds the line breaks, so they are taken out before the
    // comparison.
    EXPECT_EQ(doc.pages[0].cell(0, QStringLiteral("BEI")).remove(u'\n'), remark);
}

TEST_P(VoucherPrintTest, ManyLinesBreakOverPagesWithTheHeadOnEach) {
    addCompany(QStringLiteral("某建设公司"));
    std::vector<StoredLine> lines;
    // Owns the characters that the code pointers in lines refer to. It is filled completely before
    // the first pointer is taken and must outlive the call to save().
    std::vector<QByteArray> codes;
    // Codes 1000 to 1044 all have four digits, so their order as text is also their order as
    // numbers, and printed row i must be code 1000 + i.
    for (int i = 0; i < 45; ++i) codes.push_back(QByteArray::number(1000 + i));
    {
        // One transaction on each database spans all the materials and the voucher, so the many
        // inserts do not each need a commit. Both are committed before the print begins.
        db::Transaction common(dbs_.CommonDatabase), set(dbs_.AccountSetDatabase);
        for (int i = 0; i < 45; ++i) {
            addMaterial(QString::fromLatin1(codes[size_t(i)]), QStringLiteral("材料%1").arg(i), QStringLiteral("1"));
            lines.push_back({codes[size_t(i)].constData(), "1", "2"});
        }
        save(VoucherKind::StockOut, QStringLiteral("L1200603001"), lines);
        set.commit();
        common.commit();
    }
    const Document doc = preview(request(VoucherKind::StockOut, QStringLiteral("L1200603001")));
    // How many lines fit on a page is the template's affair, so the test asks only for a break and
    // then checks the page numbers against the count it finds.
    ASSERT_GE(doc.pageCount(), 2);
    std::vector<int> printed;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const auto& page = doc.pages[size_t(p)];
        EXPECT_EQ(page.texts(Role::Title), QStringList{QStringLiteral("物 资 出 库 凭 单")}) << p;
        EXPECT_TRUE(page.texts(Role::Head).contains(QStringLiteral("凭单号：L1200603001"))) << p;
        // The column headings must be repeated on each page, eight of them as on the first.
        EXPECT_EQ(page.texts(Role::Heading).size(), 8) << p;
        EXPECT_EQ(page.texts(Role::PageNumber), QStringList{QStringLiteral("第 %1 页 共 %2 页").arg(p + 1).arg(doc.pageCount())});
        for (int r : page.dataRows()) printed.push_back(r);
    }
    // Together with the loop below this shows that the page breaks neither drop a line nor print
    // one twice: the row numbers run from 0 to 44 across the pages.
    ASSERT_EQ(printed.size(), 45u);
    for (int i = 0; i < 45; ++i) EXPECT_EQ(printed[size_t(i)], i);
    // Rows are addressed by their number in the whole report and not on the page, hence 44 on the
    // last page.
    EXPECT_EQ(doc.pages.back().cell(44, QStringLiteral("WZBM")), QStringLiteral("1044"));
    // The total covers the whole voucher and not the last page alone: 45 x 1 and 45 x 2.
    EXPECT_EQ(doc.pages.back().texts(Role::Total), (QStringList{QStringLiteral("合        计"), "45.0000", "90.00"}));
}

TEST_P(VoucherPrintTest, TwoWorkstationsPrintingAtOnceSeeOnlyTheirOwnRows) {
    addMaterial(QStringLiteral("0101"), QStringLiteral("水泥"), QStringLiteral("1"));
    addMaterial(QStringLiteral("0102"), QStringLiteral("砂"), QStringLiteral("1"));
    // The two vouchers have the same total quantity, 1 + 2 and 3, but different amounts, 11 + 12 =
    // 23 and 21. If the rows ran together, both forms would show 6 and 44.
    save(VoucherKind::StockIn, QStringLiteral("C1"), {{"0101", "1", "11"}, {"0102", "2", "12"}});
    save(VoucherKind::StockIn, QStringLiteral("C2"), {{"0101", "3", "21"}});
    db::Connection other = secondCommonConnection();

    // On the server both fill before either reads or commits. An embedded file
    // takes one writer at a time, so there the two prints follow each other.
    const bool atOnce = GetParam() == db::Engine::Postgres;
    std::optional<db::Transaction> a(std::in_place, dbs_.CommonDatabase);
    // Calls the filling step itself instead of PrintVoucher, so that the second fill can be placed
    // between the first fill and its reading.
    FillVoucherPrintTables(dbs_.CommonDatabase, dbs_.AccountSetDatabase, session_, request(VoucherKind::StockIn, QStringLiteral("C1")));
    if (!atOnce) a->commit();
    std::optional<db::Transaction> b(std::in_place, other);
    FillVoucherPrintTables(other, dbs_.AccountSetDatabase, session_, request(VoucherKind::StockIn, QStringLiteral("C2")));
    if (!atOnce) b->commit();

    // Lays out the report from the print tables as the given connection sees them. The session and
    // the account set are the same for both, so a difference can come only from the connection.
    const auto readBack = [&](const db::Connection& c, const QString& number) {
        const auto r = VoucherReportRequest(session_, dbs_.AccountSetDatabase, request(VoucherKind::StockIn, number));
        return platform::report::prepareReport(c, r);
    };
    const auto mine = readBack(dbs_.CommonDatabase, QStringLiteral("C1"));
    const auto theirs = readBack(other, QStringLiteral("C2"));
    ASSERT_EQ(mine.status, platform::report::PreparedReport::Status::Ready);
    EXPECT_EQ(mine.document.pages[0].texts(Role::Total), (QStringList{QStringLiteral("合        计"), "3.0000", "23.00"}));
    EXPECT_EQ(theirs.document.pages[0].texts(Role::Total), (QStringList{QStringLiteral("合        计"), "3.0000", "21.00"}));
    // Not even the other number is visible on either connection.
    EXPECT_EQ(dbs_.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_DJM")).toInt(), 2);
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_DJM")).toInt(), 1);
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_DJT WHERE BH = ?"), {QStringLiteral("C1")}).toInt(), 0);
    b->commit();
    a->commit();
    // Looked at again once both sides have committed: the other workstation's commit neither adds
    // rows here nor takes them away.
    EXPECT_EQ(dbs_.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_DJM")).toInt(), 2);
}

TEST_P(VoucherPrintTest, MissingTemplateAndMissingPrinter) {
    addMaterial(QStringLiteral("0101"), QStringLiteral("水泥"), QStringLiteral("1"));
    save(VoucherKind::Transfer, QStringLiteral("D1"), {{"0101", "1", "1"}});

    // No printer: paper refused with its message, the PDF written all the same.
    EXPECT_EQ(PrintVoucher(nullptr, session_, dbs_, request(VoucherKind::Transfer, QStringLiteral("D1")), Destination::Printer),
              PrintOutcome::Failed);
    EXPECT_EQ(dialogs_.texts(), QStringList{platform::report::noPrinterText()});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("d1.pdf"));
    EXPECT_EQ(PrintVoucher(nullptr, session_, dbs_, request(VoucherKind::Transfer, QStringLiteral("D1")), Destination::Pdf, pdf),
              PrintOutcome::Delivered);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // The page count is checked only when readPdfInfo returns something; otherwise the file size
    // above is the only evidence that the PDF was written.
    if (auto info = test::readPdfInfo(pdf)) {
        EXPECT_EQ(info->pages, 1);
    }

    dialogs_.clear();
    // The folder exists but holds no template, while the voucher and both databases are as before,
    // so the failure below has a single cause.
    QTemporaryDir empty;
    platform::report::setTemplateFolder(empty.path());
    EXPECT_EQ(PrintVoucher(nullptr, session_, dbs_, request(VoucherKind::Transfer, QStringLiteral("D1"))), PrintOutcome::Failed);
    EXPECT_EQ(dialogs_.texts(), QStringList{QStringLiteral("对不起，打印模板不存在，请与软件提供人联系！")});
    EXPECT_EQ(dialogs_.messages()[0].icon, platform::Icon::Information);
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());
    EXPECT_EQ(count("DY_DJT"), 1);  // the print tables keep the rows written
}

// A connection lost before the print (the account set's, read for the
// voucher, or the common one, which the print tables are on) reads as the
// lost connection, at the first try and at the next, never the engine's words
// or an empty box.
TEST_P(VoucherPrintTest, ALostConnectionReadsAsTheLostConnectionAtEveryTry) {
    addMaterial(QStringLiteral("0101"), QStringLiteral("水泥"), QStringLiteral("1"));
    save(VoucherKind::StockIn, QStringLiteral("C1"), {{"0101", "1", "1"}});
    // The pointers refer to the members of dbs_, not to the connections these hold at the moment,
    // so they stay good when new connections are assigned inside the loop.
    for (db::Connection* lost : {&dbs_.AccountSetDatabase, &dbs_.CommonDatabase}) {
        SCOPED_TRACE(lost == &dbs_.CommonDatabase ? "the common database" : "the account set");
        // Both connections are opened afresh in each round, because the round before has lost one
        // of them. Otherwise the second round would start with both lost and could not show how
        // losing the common one alone reads.
        dbs_.CommonDatabase = secondCommonConnection();
        dbs_.AccountSetDatabase = setDb_->connect();
        test::loseConnection(*lost);
        dialogs_.clear();
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(PrintVoucher(nullptr, session_, dbs_, request(VoucherKind::StockIn, QStringLiteral("C1"))),
                      PrintOutcome::Failed);
        // One message for each of the two attempts in this round, with the same text.
        EXPECT_EQ(dialogs_.texts(), QStringList(2, db::connectionLostText()));
        EXPECT_TRUE(dialogs_.modalShown().isEmpty());
    }
}

// Runs each TEST_P of the fixture once for every engine that test::engines() returns, and names
// the runs after the engine instead of by index.
INSTANTIATE_TEST_SUITE_P(Engines, VoucherPrintTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
