// Master rows gone: a voucher whose partner, unit, warehouse or a line's
// material is no longer in the master tables is still listed (the names
// empty), its lines all shown, browsed with every line, and posted. Run over
// every list, on both engines; each row gives the kind's data, the cells it
// shows, and what the kind checks beyond that (an edit kept whole, a print,
// a query).

#include "vouchers/adjustment/FrmGTD.h"
#include "vouchers/adjustment/FrmGTGL.h"
#include "vouchers/arrival/FrmDHD.h"
#include "vouchers/arrival/FrmDHGL.h"
#include "vouchers/opening/FrmBEIFGL.h"
#include "vouchers/purchasereturn/FrmTHDGL.h"
#include "vouchers/returntostock/FrmTKDGL.h"
#include "vouchers/scrap/FrmPFCXDY.h"
#include "vouchers/scrap/FrmPFD.h"
#include "vouchers/scrap/FrmPFGL.h"
#include "vouchers/stockout/FrmLLD.h"
#include "vouchers/stockout/FrmLLGL.h"
#include "vouchers/transfer/FrmCKD.h"
#include "vouchers/transfer/FrmCKDGL.h"

#include "platform/report/report_template.h"
#include "reports/preview_capture.h"
#include "support/stock_invariant.h"
#include "transfer_scrap_fixture.h"

#include "list_suite.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace list_gone_rows_suite_test {

using test::click;
using test::u8;
using test::adjustmentLine;
using test::opener;

// Runs one scenario for eight voucher kinds: store a voucher, delete master rows it refers to,
// then list, browse and post it through the real management list. The table kKinds holds what
// differs between kinds, as data and as lambdas that receive the running test, so the test body
// needs no branch on the kind itself. The body calls a row's lambdas in a fixed order: make before
// the list is opened, inWindow while the entry window is up, more at the very end. Later steps
// find the voucher again by the number make returned. The class is declared ahead because the
// table's function types refer to it.
class GoneRowsSuiteTest;

// A list cell: line (0: the voucher's line), column, text.
struct Cell {
    // Lines count from 1, so 0 is free to mean the voucher's own line. Only the head cells are
    // read that way; cells of the line list go to the grid as they stand.
    int line;
    int column;
    const char* text;
};

// Rows fill this struct by position, so a field inserted or moved here shifts the values in all
// the rows of kKinds.
struct GoneKind {
    const char* name;
    VoucherKind kind;
    std::function<std::unique_ptr<VoucherManagementList>(Session&, db::Databases&)> open;
    // Stores the voucher, and whatever stands beside it, and removes the
    // master rows; the voucher's number.
    std::function<QString(GoneRowsSuiteTest&)> make;
    // Checked when the list opens and again after browsing. Arrival has 2 here because its make
    // stores a second voucher.
    int listed;            // lines of the list
    int at;                // the voucher's line (0: not checked)
    std::vector<Cell> head;   // in the list
    int lines;                // its lines
    std::vector<Cell> line;   // in its line list
    // ByButton clicks the list's Browse button and ByCtrlB sends Ctrl+B to the list window, so
    // both ways in are covered across the rows. With NoBrowse, inWindow is not called.
    enum Browse { NoBrowse, ByButton, ByCtrlB } browse;
    // What the kind checks in the browsed window.
    std::function<void(GoneRowsSuiteTest&, VoucherEntryWindow&, const QString&)> inWindow;
    // Must be the whole text shown while posting: any further message fails the comparison.
    const char* postQuestion;  // nullptr: the kind does not post
    // Compared with the complete stock book, so rows the voucher did not touch must be listed too.
    // Use bookHas when one row is enough.
    QStringList book;          // the stock book once posted (empty: not checked)
    const char* bookHas;       // a row the stock book holds once posted (nullptr: none)
    // What the kind checks beyond the shared cases, on the list at the end.
    std::function<void(GoneRowsSuiteTest&, VoucherManagementList&, const QString&)> more;
};


// Price and amount are given separately and need not agree: the returns use quantity 2, price 0,
// amount 20.
Fields line(const char* code, const char* quantity, const char* price, const char* amount) {
    return test::voucherLine(code, quantity, price, amount);
}

// The suite is instantiated once per row, over both engines; a test finds
// its row by the instantiation's name.
class GoneRowsSuiteTest : public test_rows::StockVoucherTest {
public:
    // Defined below kKinds: the function needs the table, and the table's lambdas need this class
    // complete.
    const GoneKind& row() const;
    Session& session() { return inst->session; }
    using VoucherWindowTest::partner;

    // Sets up what the kinds share. Material 0101003 serves the adjustment and stock-out rows, and
    // supplier 01 gives the second arrival a name that can still be shown.
    void SetUp() override {
        StockVoucherTest::SetUp();
        // A fatal failure in the base set-up returns from that function only, so it has to be
        // tested for here before the fixture is used.
        if (HasFatalFailure()) return;
        material("0101003", "钢板");
        partner(Master::Supplier, "01", "华北物资");
        partner(Master::Unit, "01", "一工区");
        // Browse opens the entry window, as each list's double-click mode
        // stored on the workstation says.
        for (const auto& [key, mode] : {std::pair{"PurchaseReturnListMode", "退货双击"},
                                        {"ReturnToStockListMode", "退库双击"}, {"ScrapListMode", "报废双击"},
                                        {"TransferListMode", "调库双击"}, {"StockOutListMode", "出库双击"},
                                        {"ArrivalListMode", "到货双击"}})
            StoreModeValue(QLatin1String(key), u8(mode));
    }

    // A voucher of the kind in this month, numbered by the store, or as the
    // entry window proposes.
    QString store(VoucherKind kind, Fields head, std::vector<Fields> lines, bool proposed = false) {
        // Saves directly, without an entry window. With proposed set, makeVoucher also receives
        // the account set and the session; otherwise it gets null for both.
        const VoucherKindDescription& d = voucherKind(kind);
        return test::saveVoucher(set(), inst->session, d,
                                 test::makeVoucher(d, std::move(head), std::move(lines), proposed ? &set() : nullptr,
                                                   proposed ? &inst->session : nullptr));
    }
    // Removes master rows from the account set, and the common database too.
    void remove(const char* table, const char* key, const char* code, bool common = true) {
        // Table and column names cannot be bound as SQL parameters, so they are put into the text;
        // the code is bound. Pass only literal names here.
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(key));
        set().exec(sql, {u8(code)});
        // The parameter hides the member function of the same name, hence this->. With common
        // false, the row stays in the common database and goes from the account set alone.
        if (common) this->common().exec(sql, {u8(code)});
    }

    // The return kinds' voucher: partner 99 and warehouse 98 unknown, a line
    // of a material never in the catalogue, no manual number.
    QString returned(VoucherKind kind, const char* partnerColumn) {
        // No stock is stored for these vouchers, yet posting the purchase return takes stock out,
        // so the ban on negative stock is lifted before the voucher is posted.
        test::forbidNegativeStock(common(), 1, false);
        // partnerColumn is GBH for the purchase return and LBH for the return to stock; the rest
        // of the head is the same. The partner and warehouse codes are unknown from the start, so
        // nothing has to be removed afterwards.
        return store(kind,
                     {{partnerColumn, u8("99")}, {"CBH", u8("98")}, {"SBH", std::monostate{}}, {"RQ", QDate(2026, 1, 12)}},
                     {line("0101001", "1", "0", "10"), line("0109999", "2", "0", "20")});
    }
    // The return kinds' print: the voucher's head and both lines.
    void expectReturnPrint(VoucherManagementList& w, const QString& number) {
        // The folder is a global setting. It is put back right after the print and before the
        // checks.
        platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
        w.LVL->selectLine(1);
        // Drops the posting question recorded earlier; otherwise the check below for no messages
        // would fail.
        dialogs.clear();
        // Has to be in place before the click, because the preview opens modally inside it.
        dialogs.onModal([](QDialog*) { return int(QDialog::Accepted); });  // the preview
        click(w.ImageButton1(VoucherManagementList::Print));
        platform::report::setTemplateFolder(QString());
        // The print leaves its data in the common database: one head row with the voucher's
        // number, and two line rows, the one for unknown material 0109999 included.
        EXPECT_EQ(common().scalar(QStringLiteral("SELECT BH FROM DY_DJT")).toString(), number);
        EXPECT_EQ(common().scalar(QStringLiteral("SELECT COUNT(*) FROM DY_DJM")).toInt(), 2);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
    }

    QStringList others;  // other vouchers a row lists beside its own
};

// Each name matches a ROW prefix at the end of the file, with spaces and hyphens written as
// underscores. A new kind needs both its entry here and its ROW line, or it is not run.
const GoneKind kKinds[] = {
    {"purchase return", VoucherKind::PurchaseReturn, opener<FrmTHDGL>(),
     [](GoneRowsSuiteTest& t) { return t.returned(VoucherKind::PurchaseReturn, "GBH"); }, 1, 1,
     {{0, 5, ""}, {0, 7, ""}, {0, 8, ""}}, 2, {{2, 0, "0109999"}, {2, 1, ""}, {1, 1, "螺纹钢"}}, GoneKind::ByButton,
     nullptr, "您确认要将选中的退货凭单下账减少库存吗？", {}, nullptr,
     [](GoneRowsSuiteTest& t, VoucherManagementList& w, const QString& n) { t.expectReturnPrint(w, n); }},
    {"return to stock", VoucherKind::ReturnToStock, opener<FrmTKDGL>(),
     [](GoneRowsSuiteTest& t) { return t.returned(VoucherKind::ReturnToStock, "LBH"); }, 1, 1,
     {{0, 5, ""}, {0, 7, ""}, {0, 8, ""}}, 2, {{2, 0, "0109999"}, {2, 1, ""}, {1, 1, "螺纹钢"}}, GoneKind::ByButton,
     nullptr, "您确认要将选中的退库凭单下账增加库存吗？", {}, nullptr,
     [](GoneRowsSuiteTest& t, VoucherManagementList& w, const QString& n) { t.expectReturnPrint(w, n); }},
    {"scrap", VoucherKind::Scrap, opener<FrmPFGL>(),
     [](GoneRowsSuiteTest& t) {
         // Order matters: the warehouse and the stock come first, then the voucher, and the master
         // rows go last, so that the voucher is made while they still exist.
         t.partner(test_rows::Master::Warehouse, "03", "三号库");
         t.stock("03", "0101001", "5", "50");
         t.stock("03", "0101002", "5", "20");
         // Leaves 5 - 1 = 4 for 50 - 10 = 40 of the first material, and 5 - 2 = 3 for 20 - 8 = 12
         // of the second, which are the two book rows expected after posting.
         const QString n = t.scrap("03", {test_rows::stockLine("0101001", "1", "10"),
                                          test_rows::stockLine("0101002", "2", "8")},
                                   "旧料");
         t.remove("CK", "BH", "03");
         t.remove("WZLB", "WZBM", "0101002");
         return n;
     },
     1, 1, {{0, 6, ""}, {0, 7, "旧料"}}, 2, {}, GoneKind::ByButton,
     [](GoneRowsSuiteTest&, VoucherEntryWindow& e, const QString&) { EXPECT_NE(qobject_cast<FrmPFD*>(&e), nullptr); },
     "您确认要将选中的报废凭单下账减少库存吗？",
     {u8("0101001|03|4.0000|40.0000"), u8("0101002|03|3.0000|12.0000")}, nullptr,
     [](GoneRowsSuiteTest& t, VoucherManagementList& w, const QString& n) {
         // Found by a query over the month.
         t.dialogs.onModalWindow<FrmPFCXDY>([](FrmPFCXDY& d) {
             // Both ends are set explicitly, so the result does not depend on the dates the query
             // window starts with.
             d.DTP1(0)->setDate(QDate(2026, 1, 1));
             d.DTP1(1)->setDate(QDate(2026, 1, 31));
             click(d.ImageButton1(3));
         });
         click(w.ImageButton1(VoucherManagementList::Query));
         ASSERT_EQ(w.LVL->lineCount(), 1);
         EXPECT_EQ(w.LVL->text(1, 0), n);
     }},
    {"transfer", VoucherKind::Transfer, opener<FrmCKDGL>(),
     [](GoneRowsSuiteTest& t) {
         t.stock("01", "0101001", "5", "50");
         t.stock("01", "0101002", "5", "20");
         const QString n = t.transfer("01", "02", {test_rows::stockLine("0101001", "1", "10"),
                                                   test_rows::stockLine("0101002", "2", "8")});
         // Removes the receiving warehouse and keeps 01, so the list shows one name and one empty
         // cell. Posting must still book 2 for 8 of material 0101002 into warehouse 02.
         t.remove("CK", "BH", "02");
         t.remove("WZLB", "WZBM", "0101002");
         return n;
     },
     1, 1, {{0, 5, "一号库"}, {0, 6, ""}}, 2, {}, GoneKind::ByCtrlB,
     [](GoneRowsSuiteTest&, VoucherEntryWindow& e, const QString&) {
         auto* w = qobject_cast<FrmCKD*>(&e);
         ASSERT_NE(w, nullptr);
         // The code and the name are joined for one comparison: the code 02 is kept and the name
         // after the slash is empty.
         EXPECT_EQ(w->TB1(7)->text() + u'/' + w->TB1(8)->text(), QStringLiteral("02/"));
     },
     "您确认要将选中的调库凭单下账改变库存吗？", {}, "0101002|02|2.0000|8.0000", nullptr},
    {"adjustment", VoucherKind::SpecAdjust, opener<FrmGTGL>(),
     [](GoneRowsSuiteTest& t) {
         t.stock("01", "0101001", "10", "100");
         t.stock("01", "0101002", "5", "50");
         const QString n = t.store(VoucherKind::SpecAdjust, {{"CBH", u8("01")}, {"RQ", QDate(2026, 1, 15)}, {"ZD", u8("张三")}},
                                   {adjustmentLine("0101001", "1", "10", "0101003", "1", "10"),
                                    adjustmentLine("0101002", "1", "10", "0101001", "1", "10")});
         // Empties the whole warehouse table of the account set, so even warehouse 01 loses its
         // name.
         t.set().exec(QStringLiteral("DELETE FROM CK"));
         t.remove("WZLB", "WZBM", "0101003", false);
         return n;
     },
     1, 1, {{0, 5, ""}}, 2, {{1, 9, "0101003"}, {1, 10, ""}}, GoneKind::ByCtrlB,
     [](GoneRowsSuiteTest&, VoucherEntryWindow& e, const QString&) {
         auto* w = qobject_cast<FrmGTD*>(&e);
         ASSERT_NE(w, nullptr);
         EXPECT_EQ(w->Label2(5)->text(), u8("[浏览状态]"));
         EXPECT_EQ(w->TB1(6)->text(), QString());
     },
     "您确认要将选中的规调凭单下账改变库存吗？", {}, nullptr, nullptr},
    {"stock-out", VoucherKind::StockOut, opener<FrmLLGL>(),
     [](GoneRowsSuiteTest& t) {
         t.stock("09", "0101002", "10", "100");
         const QString n = t.store(VoucherKind::StockOut,
                                   {{"ZL", u8("领料出库")}, {"LBH", u8("99")}, {"CBH", u8("09")}, {"RQ", QDate(2026, 1, 15)},
                                    {"ZD", u8("张三")}, {"FKBH", QString()}, {"FK", Money()}},
                                   {line("0101002", "1", "10", "10"), line("0101003", "0", "0", "0")});
         t.remove("WZLB", "WZBM", "0101002", false);
         // Done by SQL after saving, so that the list and the window read real NULLs in these
         // columns.
         t.set().exec(QStringLiteral("UPDATE LLDT SET SBH = NULL, LH = NULL, SH = NULL WHERE BH = ?"), {n});
         return n;
     },
     1, 1, {{0, 7, ""}, {0, 8, ""}}, 2, {{1, 0, "0101002"}, {1, 1, ""}}, GoneKind::ByCtrlB,
     [](GoneRowsSuiteTest& t, VoucherEntryWindow& e, const QString& n) {
         // Kept whole by an edit save.
         auto* w = qobject_cast<FrmLLD*>(&e);
         ASSERT_NE(w, nullptr);
         EXPECT_EQ(w->TB1(6)->text(), QString());
         // A column set to NULL above must come up as empty text.
         EXPECT_EQ(w->TB1(1)->text(), QString());
         EXPECT_EQ(w->CB1(0)->currentText(), QString());
         EXPECT_EQ(w->MFG1->text(1, 2), u8("0101002"));
         EXPECT_EQ(w->MFG1->text(1, 3), QString());
         click(w->ImageButton1(VoucherEntryWindow::Edit));
         t.typeCell(*w->MFG1, 2, 11, "ok");
         // The answer must be waiting before the click, since the question is asked while the
         // click is handled.
         t.dialogs.answer(Answer::Yes);
         click(w->ImageButton1(VoucherEntryWindow::Save));
         EXPECT_EQ(t.dialogs.lastText(), u8("编号为 [%1] 的凭单保存成功！").arg(n));
     },
     "您确认要将选中的出库凭单下账减少库存吗？", {}, nullptr,
     [](GoneRowsSuiteTest& t, VoucherManagementList& w, const QString& n) {
         // Counted after the edit save and the posting. Two rows in total and one of 0101002 mean
         // that no line was dropped or written twice.
         EXPECT_EQ(t.count("SELECT COUNT(*) FROM LLDM WHERE BH=?", {n}), 2);
         EXPECT_EQ(t.count("SELECT COUNT(*) FROM LLDM WHERE BH=? AND WZBM=?", {n, u8("0101002")}), 1);
         // Printed: one page of both lines.
         platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
         platform::report::Document shown;
         test::capturePreview(t.dialogs, shown);
         w.LVL->selectLine(1);
         t.dialogs.clear();
         click(w.ImageButton1(VoucherManagementList::Print));
         platform::report::setTemplateFolder(QString());
         EXPECT_TRUE(t.dialogs.texts().isEmpty()) << t.dialogs.lastText().toStdString();
         // Fatal, because pages[0] is read next.
         ASSERT_EQ(shown.pageCount(), 1);
         EXPECT_EQ(shown.pages[0].dataRows().size(), 2u);
     }},
    {"arrival", VoucherKind::Arrival, opener<FrmDHGL>(),
     [](GoneRowsSuiteTest& t) {
         // Every arrival shows, whatever its date: an ordinary provisional one
         // of 2024 beside the one whose supplier and warehouse are gone.
         const auto arrival = [&t](const char* supplier, const char* warehouse, qint64 provisional, QDate date,
                                   std::vector<Fields> lines) {
             // The last argument asks for the number the entry window would propose.
             return t.store(VoucherKind::Arrival,
                            {{"SBH", QStringLiteral("SG-1")}, {"RQ", date}, {"GBH", u8(supplier)},
                             {"CBH", u8(warehouse)}, {"ZG", provisional}, {"ZD", u8("张三")}, {"SH", QString()},
                             {"HTH", u8("HT-1")}, {"FPH", u8("FP-1")}},
                            std::move(lines), true);
         };
         t.others << arrival("01", "01", 1, QDate(2024, 6, 1),
                             {line("0101001", "10", "5", "50"), line("0101002", "4", "2.5", "10")});
         return arrival("99", "98", 0, QDate(2026, 1, 15), {line("0101001", "1", "5", "5"), line("0909", "2", "3", "6")});
     },
     2, 2, {{1, 2, "*"}, {1, 5, "华北物资"}, {0, 1, ""}, {0, 5, ""}, {0, 6, ""}, {0, 13, "99"}}, 2,
     {{2, 0, "0909"}, {2, 1, ""}, {2, 6, "2.0000"}}, GoneKind::ByButton,
     [](GoneRowsSuiteTest& t, VoucherEntryWindow& e, const QString& n) {
         // Browsed, edited and saved: the missing material's line is kept.
         auto* w = qobject_cast<FrmDHD*>(&e);
         ASSERT_NE(w, nullptr);
         EXPECT_EQ(w->state(), EntryState::Browse);
         EXPECT_TRUE(w->TB1(6)->text().isEmpty());
         EXPECT_EQ(w->MFG1->text(2, 2), QStringLiteral("0909"));
         // The line amounts are 5 and 6, so the total must be 11; leaving out the line of missing
         // material 0909 would give 5.
         EXPECT_EQ(w->TB1(5)->text(), VoucherTotalText(Money::of("11")).text);
         // Saves with no cell changed, so a line lost here is lost by the save itself.
         click(w->ImageButton1(VoucherEntryWindow::Edit));
         t.dialogs.answer(Answer::Yes);
         click(w->ImageButton1(VoucherEntryWindow::Save));
         EXPECT_EQ(t.dialogs.lastText(), u8("编号为 [%1] 的凭单保存成功！").arg(n));
     },
     nullptr, {}, nullptr,
     [](GoneRowsSuiteTest& t, VoucherManagementList& w, const QString& n) {
         EXPECT_EQ(w.windowTitle(), u8("到货单据管理"));
         EXPECT_EQ(w.LVL->text(1, 0), t.others[0]);
         // The trailing spaces belong to the heading, and the comparison is exact.
         EXPECT_EQ(w.LVR->heading(6), u8("到货数量   "));
         EXPECT_EQ(t.count("SELECT COUNT(*) FROM DHDM WHERE BH = ?", {n}), 2);
         // Searches the table without a voucher number, so a second copy of the line under another
         // number would show up too.
         EXPECT_EQ(t.count("SELECT COUNT(*) FROM DHDM WHERE WZBM = '0909'"), 1);
         EXPECT_EQ(w.LVL->lineCount(), 2);
     }},
    {"opening balance", VoucherKind::OpeningBalance, opener<FrmBEIFGL>(),
     [](GoneRowsSuiteTest& t) {
         // Warehouse 09 never in the master rows, a material the catalogue
         // does not hold.
         // The opening period the list posts in.
         t.session().StartYear = QStringLiteral("2026");
         t.session().StartMonth = QStringLiteral("1");
         t.session().CurSetCode = QStringLiteral("1");
         // Both tables are emptied first, so that 2026 and 1 are their only rows. The voucher's
         // date, 5 January 2026, lies in that period.
         t.set().exec(QStringLiteral("DELETE FROM ZN"));
         t.set().exec(QStringLiteral("DELETE FROM ZY"));
         t.set().exec(QStringLiteral("INSERT INTO ZN(N) VALUES(?)"), {QStringLiteral("2026")});
         t.set().exec(QStringLiteral("INSERT INTO ZY(Y) VALUES(?)"), {QStringLiteral("1")});
         const VoucherKindDescription& k = voucherKind(VoucherKind::OpeningBalance);
         return test::saveVoucher(
             t.set(), t.session(), k,
             test::makeVoucher(k, {{"RQ", QDate(2026, 1, 5)}, {"ZDR", u8("张三")}, {"SHR", u8("李四")}, {"CKBH", u8("09")}},
                               {{{"WZBM", u8("0109999")}, {"SL", Money::of("3")}, {"DJ", Money::of("2")},
                                 {"JE", Money::of("6")}, {"RSL", Money::of("0")}, {"RJE", Money::of("0")},
                                 {"CSL", Money::of("0")}, {"CJE", Money::of("0")}}}));
     },
     1, 1, {{0, 5, ""}}, 1, {{1, 0, "0109999"}, {1, 6, "3.0000"}}, GoneKind::NoBrowse, nullptr,
     "您确认要将选中的凭单进行下账处理增加库存吗？", {u8("0109999|09|3.0000|6.0000")}, nullptr, nullptr},
};

const GoneKind& GoneRowsSuiteTest::row() const { return test::suiteRow(kKinds); }

// The checks build on one another on a single open list, so their order cannot be changed freely:
// browsing may save an edit, and posting then works on the saved voucher.
TEST_P(GoneRowsSuiteTest, VoucherWhoseMasterRowsAreGoneStaysWhole) {
    const GoneKind& k = row();
    const QString number = k.make(*this);
    // A fatal failure inside make does not end this test by itself; without this stop the list
    // would be opened on incomplete data.
    ASSERT_FALSE(HasFatalFailure());
    auto w = k.open(inst->session, inst->dbs);
    w->show();
    ASSERT_EQ(w->LVL->lineCount(), k.listed);
    // Looks the voucher up by its number in column 0 at every call, so a list refreshed or
    // reordered by a browse or a post cannot leave a stale line behind.
    const auto at = [&] {
        for (int l = 1; l <= w->LVL->lineCount(); ++l)
            if (w->LVL->text(l, 0) == number) return l;
        // No such line; the voucher is not listed.
        return 0;
    };
    ASSERT_GT(at(), 0);
    if (k.at) {
        EXPECT_EQ(at(), k.at);
    }
    for (const Cell& c : k.head) {
        SCOPED_TRACE(testing::Message() << "list " << c.line << "," << c.column);
        EXPECT_EQ(w->LVL->text(c.line ? c.line : at(), c.column), u8(c.text));
    }
    const auto selectIt = [&] {
        // Cleared first so that the voucher is the only selected line when the next command acts
        // on the selection.
        w->LVL->clearSelection();
        w->LVL->selectLine(at());
    };
    selectIt();
    w->showLines();
    ASSERT_EQ(w->LVR->lineCount(), k.lines);
    for (const Cell& c : k.line) {
        SCOPED_TRACE(testing::Message() << "lines " << c.line << "," << c.column);
        EXPECT_EQ(w->LVR->text(c.line, c.column), u8(c.text));
    }

    if (k.browse != GoneKind::NoBrowse) {
        SCOPED_TRACE("browsed");
        // These stay empty and 0 when no window opens, so the comparisons after the click also
        // catch a browse that did nothing.
        QString shown;
        int gridLines = 0;
        dialogs.clear();
        // The kind's own entry window, shown, driven, and closed when the
        // drive leaves it open.
        dialogs.onModal([&](QDialog* d) {
            auto* e = dynamic_cast<VoucherEntryWindow*>(d);
            EXPECT_NE(e, nullptr) << d->metaObject()->className();
            // The lambda returns a value, so a fatal assertion cannot be used in it; the check
            // reports the failure and this line leaves.
            if (!e) return int(QDialog::Rejected);
            e->show();
            // Number and line count are read before inWindow, which may edit, save or close the
            // window.
            shown = e->storedNumber();
            // The grid's rows include its heading row.
            gridLines = e->MFG1->rows() - 1;
            if (k.inWindow) k.inWindow(*this, *e, number);
            // A save in inWindow may already have closed the window; it is rejected only if it is
            // still showing, so the result of that save is kept.
            if (e->isVisible()) e->reject();
            return e->result();
        });
        if (k.browse == GoneKind::ByCtrlB) QTest::keyClick(w.get(), Qt::Key_B, Qt::ControlModifier);
        else click(w->ImageButton1(VoucherManagementList::Browse));
        EXPECT_EQ(shown, number);
        EXPECT_EQ(gridLines, k.lines);
        ASSERT_EQ(w->LVL->lineCount(), k.listed);
    }

    if (k.postQuestion) {
        SCOPED_TRACE("posted");
        // The line is found and selected anew, since browsing may have refreshed the list.
        selectIt();
        dialogs.clear();
        dialogs.answer(Answer::Yes);
        click(w->ImageButton1(VoucherManagementList::Post));
        EXPECT_EQ(dialogs.texts(), QStringList{u8(k.postQuestion)});
        // Checked in the stored data and, below, by the mark in the list, so a list that was not
        // refreshed after posting fails too.
        EXPECT_TRUE(posted(k.kind, number));
        EXPECT_EQ(w->LVL->text(at(), 1), u8("√"));
        if (!k.book.isEmpty()) {
            EXPECT_EQ(bookRows(), k.book);
        }
        if (k.bookHas) {
            EXPECT_TRUE(bookRows().contains(u8(k.bookHas))) << bookRows().join(u' ').toStdString();
        }
        // Runs for every kind that posts, including those that give no book rows.
        expectStockConsistent();
    }
    // Comes last because it may change what the list shows, as the scrap query does, and because
    // the counts in it are meant to see the voucher after editing and posting.
    if (k.more) k.more(*this, *w, number);
}

// Each use makes one instance of the suite per engine, and the engine's name ends the test name.
// The prefix is what row() uses to pick the entry, so it must not be renamed on its own.
#define ROW(prefix)                                                                            \
    INSTANTIATE_TEST_SUITE_P(prefix, GoneRowsSuiteTest, ::testing::ValuesIn(test::engines()), \
                             [](const auto& info) { return test::engineName(info.param); })
ROW(purchase_return);
ROW(return_to_stock);
ROW(scrap);
ROW(transfer);
ROW(adjustment);
ROW(stock_out);
ROW(arrival);
ROW(opening_balance);
#undef ROW

}  // namespace list_gone_rows_suite_test
