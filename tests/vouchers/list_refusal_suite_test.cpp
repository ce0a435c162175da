// A refusal ends only that voucher: several vouchers selected on a list and
// posted together, one of them refused (by the negative-stock rule, or as
// posted meanwhile by another workstation). The refused one keeps its flag,
// the others are posted, the refusal shows once after the one question, the
// list is filled once at the end and shows the stored marks. Run over every
// list that posts, on both engines; each row gives its data and texts, and
// what the kind checks beyond that.

#include "vouchers/purchasereturn/FrmTHDGL.h"
#include "vouchers/scrap/FrmPFGL.h"
#include "vouchers/stockin/FrmRKGL.h"
#include "vouchers/stockout/FrmLLGL.h"

#include "ledger/posting.h"
#include "support/stock_invariant.h"
#include "transfer_scrap_fixture.h"

#include "list_suite.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <cctype>
#include <string>
#include <vector>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace list_refusal_suite_test {

using test::click;
using test::u8;
using test::opener;

class RefusalSuiteTest;

struct Line {
    const char* code;
    const char* quantity;
    const char* price;
    const char* amount;
};

enum class Cause { NegativeStock, PostedElsewhere };

struct RefusalKind {
    const char* name;
    VoucherKind kind;
    std::function<std::unique_ptr<VoucherManagementList>(Session&, db::Databases&)> open;
    Fields head;                // the voucher's head besides its date and maker
    bool proposedNumber;        // numbered as the entry window proposes, else by the store
    Line held;                  // stock held before, received last December
    std::vector<Line> vouchers;  // one line each, selected together
    int refused;                // index of the refused voucher
    Cause cause;
    const char* question;
    const char* refusal;        // %1 the refused voucher's number
    QStringList book;           // the stock book after the run
    // What the kind checks beyond the shared cases, on the list after the
    // run, with the vouchers' numbers.
    std::function<void(RefusalSuiteTest&, VoucherManagementList&, const QStringList&)> more;
};


const char* const kNegative = "对不起，您设置的当前账套的库存不允许出现负数，当前库存存在负数，请重新输入！";

// The suite is instantiated once per row, over both engines; a test finds
// its row by the instantiation's name.
class RefusalSuiteTest : public test_rows::StockVoucherTest {
public:
    const RefusalKind& row() const;

    // Stock received by a posted stock-in voucher of last December, so that
    // it lists under none of this month's lists.
    void receive(const Line& l) {
        inst->session.CurYear = QStringLiteral("2025");
        inst->session.CurMonth = QStringLiteral("12");
        const QString n =
            save(VoucherKind::StockIn,
                 {{"ZL", u8("采购入库")}, {"GBH", QString()}, {"CBH", u8("01")}, {"RQ", QDate(2025, 12, 20)},
                  {"FKBH", QString()}, {"FK", Money()}},
                 {test::voucherLine(l.code, l.quantity, l.price, l.amount)});
        inst->session.CurYear = QStringLiteral("2026");
        inst->session.CurMonth = QStringLiteral("1");
        ledger::StockEngine engine(set(), ledger::NegativeStock::Forbidden);
        ASSERT_TRUE(engine.post(VoucherKind::StockIn, idOf(VoucherKind::StockIn, n)).done());
    }

    QString store(const RefusalKind& k, const Line& l) {
        const VoucherKindDescription& d = voucherKind(k.kind);
        Fields head = k.head;
        head[QStringLiteral("RQ")] = QDate(2026, 1, 15);
        head[QStringLiteral("ZD")] = u8("张三");
        return test::saveVoucher(set(), inst->session, d,
                                 test::makeVoucher(d, std::move(head),
                                                   {test::voucherLine(l.code, l.quantity, l.price, l.amount)},
                                                   k.proposedNumber ? &set() : nullptr,
                                                   k.proposedNumber ? &inst->session : nullptr));
    }

    static QStringList numbers(const VoucherManagementList& w) {
        QStringList n;
        for (int l = 1; l <= w.LVL->lineCount(); ++l) n << w.LVL->text(l, 0);
        return n;
    }
    static int lineOf(const VoucherManagementList& w, const QString& number) {
        return int(numbers(w).indexOf(number)) + 1;
    }
};

const RefusalKind kKinds[] = {
    {"purchase return", VoucherKind::PurchaseReturn, opener<FrmTHDGL>(), {{"GBH", u8("01")}, {"CBH", u8("01")}}, false,
     {"0101001", "10", "10", "100"},
     {{"0101001", "2", "0", "20"}, {"0101001", "20", "0", "200"}, {"0101001", "3", "0", "30"}}, 1,
     Cause::NegativeStock, "您确认要将选中的退货凭单下账减少库存吗？", kNegative,
     {u8("0101001|01|5.0000|50.0000")}, nullptr},
    {"stock-out", VoucherKind::StockOut, opener<FrmLLGL>(),
     {{"ZL", u8("领料出库")}, {"LBH", u8("01")}, {"CBH", u8("01")}, {"FKBH", QString()}, {"FK", Money()}}, false,
     {"0101001", "10", "0", "100"},
     {{"0101001", "2", "10", "20"}, {"0101001", "50", "10", "500"}, {"0101001", "3", "10", "30"}}, 1,
     Cause::NegativeStock, "您确认要将选中的出库凭单下账减少库存吗？", kNegative,
     {u8("0101001|01|5.0000|50.0000")},
     [](RefusalSuiteTest& t, VoucherManagementList& list, const QStringList& n) {
         // The named operations post and cancel one line's voucher alone.
         auto& w = dynamic_cast<FrmLLGL&>(list);
         w.LLDJQXXZ(t.lineOf(w, n[0]));
         EXPECT_FALSE(t.posted(VoucherKind::StockOut, n[0]));
         t.dialogs.clear();
         w.LLDJXZ(t.lineOf(w, n[1]));
         EXPECT_EQ(t.dialogs.texts(), QStringList{u8(kNegative)});
         EXPECT_EQ(t.bookRows(), QStringList{u8("0101001|01|7.0000|70.0000")});
         t.expectStockConsistent();
     }},
    {"scrap", VoucherKind::Scrap, opener<FrmPFGL>(), {{"CBH", u8("01")}, {"WBH", QString()}, {"BEI", QString()}},
     true, {"0101001", "10", "10", "100"},
     {{"0101001", "2", "10", "20"}, {"0101001", "20", "10", "200"}, {"0101001", "3", "10", "30"}}, 1,
     Cause::NegativeStock, "您确认要将选中的报废凭单下账减少库存吗？", kNegative,
     {u8("0101001|01|5.0000|50.0000")},
     [](RefusalSuiteTest& t, VoucherManagementList& w, const QStringList& n) {
         EXPECT_EQ(w.windowTitle(), u8("报废单据管理"));
         EXPECT_EQ(w.ImageButton1(VoucherManagementList::Post)->text(), u8("报废下账"));
         EXPECT_FALSE(w.Label1.contains(4));  // a legend of four
         // Ctrl+R fills the list as often as the posting run did: once.
         int refills = 0;
         QObject::connect(w.LVL->model(), &QAbstractItemModel::modelReset, [&refills] { ++refills; });
         QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
         EXPECT_EQ(refills, 1);

         // Cancelling all three: the unposted one is refused by its stored flag.
         for (int l = 1; l <= 3; ++l) w.LVL->selectLine(l);
         t.dialogs.clear();
         t.dialogs.answer(Answer::Yes);
         click(w.ImageButton1(VoucherManagementList::Unpost));
         EXPECT_EQ(t.dialogs.texts(),
                   QStringList({u8("您确认要将选中的报废凭单取消下账增加库存吗？"),
                                u8("对不起，编号为 [%1] 的报废凭单没有下账，不得取消下账！").arg(n[1])}));
         EXPECT_EQ(t.bookRows(), QStringList({u8("0101001|01|10.0000|100.0000")}));
         t.expectStockConsistent();
     }},
    // The first of two posted meanwhile by another workstation; the second
    // is still posted.
    {"stock-in", VoucherKind::StockIn, opener<FrmRKGL>(),
     {{"ZL", u8("采购入库")}, {"GBH", u8("01")}, {"CBH", u8("01")}, {"FKBH", QString()}, {"FK", Money()}}, true,
     {"0101001", "3", "5", "15"}, {{"0101001", "1", "5", "5"}, {"0101002", "2", "1", "2"}}, 0,
     Cause::PostedElsewhere, "您确认要将选中的入库凭单下账增加库存吗？",
     "对不起，编号为 [%1] 的入库凭单已经下账，不得再次下账！",
     {u8("0101001|01|4.0000|20.0000"), u8("0101002|01|2.0000|2.0000")}, nullptr},
};

const RefusalKind& RefusalSuiteTest::row() const { return test::suiteRow(kKinds); }

TEST_P(RefusalSuiteTest, ARefusalEndsOnlyThatVoucher) {
    const RefusalKind& k = row();
    partner(Master::Supplier, "01", "华北物资");
    partner(Master::Unit, "01", "一工区");
    receive(k.held);
    QStringList n;
    for (const Line& l : k.vouchers) n << store(k, l);
    auto w = k.open(inst->session, inst->dbs);
    w->show();
    ASSERT_EQ(numbers(*w), n);
    if (k.cause == Cause::PostedElsewhere) {
        db::Connection other = inst->openSet();
        ledger::StockEngine engine(other, ledger::NegativeStock::Forbidden);
        ASSERT_TRUE(engine.post(k.kind, idOf(k.kind, n[k.refused])).done());
    }
    int fills = 0;
    QObject::connect(w->LVL->model(), &QAbstractItemModel::modelReset, [&fills] { ++fills; });
    for (int l = 1; l <= w->LVL->lineCount(); ++l) w->LVL->selectLine(l);
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherManagementList::Post));
    EXPECT_EQ(dialogs.texts(),
              QStringList({u8(k.question), u8(k.refusal).replace(QStringLiteral("%1"), n[k.refused])}));
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(bookRows(), k.book);
    expectStockConsistent();
    ASSERT_EQ(numbers(*w), n);
    for (int i = 0; i < n.size(); ++i) {
        SCOPED_TRACE(n[i].toStdString());
        const bool done = i != k.refused || k.cause == Cause::PostedElsewhere;
        EXPECT_EQ(posted(k.kind, n[i]), done);
        EXPECT_EQ(w->LVL->text(lineOf(*w, n[i]), 1), done ? u8("√") : QString());
    }
    if (k.more) k.more(*this, *w, n);
}

#define ROW(prefix)                                                                  \
    INSTANTIATE_TEST_SUITE_P(prefix, RefusalSuiteTest, ::testing::ValuesIn(test::engines()), \
                             [](const auto& info) { return test::engineName(info.param); })
ROW(purchase_return);
ROW(stock_out);
ROW(scrap);
ROW(stock_in);
#undef ROW

}  // namespace list_refusal_suite_test
