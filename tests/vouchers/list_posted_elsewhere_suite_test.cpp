// Posted elsewhere: a list still shows a voucher unposted while another
// workstation posts it. The list's delete and posting are refused from the
// stored flag, in the kind's words, and the stock moves once; the mark then
// shows the stored flag. Where the kind's case has them: a voucher cancelled
// elsewhere is not cancelled again, a posted voucher of an earlier month is
// not cancelled, and an unposted one of an earlier month still posts. Run
// over every list that posts, on both engines; each row gives its data and
// texts, and what the kind checks beyond that.

#include "vouchers/adjustment/FrmGTCXP.h"
#include "vouchers/adjustment/FrmGTGL.h"
#include "vouchers/purchasereturn/FrmTHDGL.h"
#include "vouchers/returntostock/FrmTKDGL.h"
#include "vouchers/stockin/FrmRKGL.h"
#include "vouchers/stockout/FrmLLGL.h"
#include "vouchers/transfer/FrmCKDCXP.h"
#include "vouchers/transfer/FrmCKDGL.h"

#include "ledger/posting.h"
#include "support/stock_invariant.h"
#include "transfer_scrap_fixture.h"

#include "list_suite.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace list_posted_elsewhere_suite_test {

using test::click;
using test::u8;
using test::adjustmentLine;
using test::opener;
using Lines = std::vector<Fields>;

class PostedElsewhereSuiteTest;

struct ElsewhereKind {
    const char* name;
    VoucherKind kind;
    std::function<std::unique_ptr<VoucherManagementList>(Session&, db::Databases&)> open;
    Fields head;          // the voucher's head besides its date and maker
    bool proposedNumber;  // numbered as the entry window proposes, else by the store
    bool negativeAllowed;
    Lines held;        // stock held before, received last December
    Lines voucher;     // the voucher posted elsewhere
    Lines cancelled;   // a voucher posted before, cancelled elsewhere (none: empty)
    Lines earlier;     // a posted voucher of last December (none: empty)
    Lines unposted;    // an unposted voucher of last December (none: empty)
    const char* word;  // the kind in the refusals: "入库"
    const char* postQuestion;
    const char* unpostQuestion;
    QStringList book;  // the stock book once the other workstation is done
    // Brings last December's vouchers into the list; none: the list's wider
    // selection.
    std::function<void(PostedElsewhereSuiteTest&, VoucherManagementList&)> bringIn;
    // What the kind checks beyond the shared cases, on the list at the end,
    // with the voucher's number.
    std::function<void(PostedElsewhereSuiteTest&, VoucherManagementList&, const QString&)> more;
};


Fields line(const char* code, const char* quantity, const char* price, const char* amount) {
    return test::voucherLine(code, quantity, price, amount);
}

const char* const kOtherPeriod = "对不起，取消下账只可能对当前账套年月的凭单进行，其它账套年月的凭单请进行冲账处理！";

// The suite is instantiated once per row, over both engines; a test finds
// its row by the instantiation's name.
class PostedElsewhereSuiteTest : public test_rows::StockVoucherTest {
public:
    const ElsewhereKind& row() const;
    Session& session() { return inst->session; }

    void SetUp() override {
        StockVoucherTest::SetUp();
        if (HasFatalFailure()) return;
        material("0101003", "钢板");
        partner(Master::Supplier, "01", "华北物资");
        partner(Master::Unit, "01", "一工区");
    }

    void inDecember(bool december) {
        inst->session.CurYear = december ? QStringLiteral("2025") : QStringLiteral("2026");
        inst->session.CurMonth = december ? QStringLiteral("12") : QStringLiteral("1");
    }

    // Stock received by a posted stock-in voucher of last December, so that
    // it lists under none of this month's lists.
    void receive(const Lines& lines) {
        inDecember(true);
        const QString n = save(VoucherKind::StockIn,
                               {{"ZL", u8("采购入库")}, {"GBH", QString()}, {"CBH", u8("01")},
                                {"RQ", QDate(2025, 12, 20)}, {"FKBH", QString()}, {"FK", Money()}},
                               lines);
        inDecember(false);
        ledger::StockEngine engine(set(), ledger::NegativeStock::Forbidden);
        ASSERT_TRUE(engine.post(VoucherKind::StockIn, idOf(VoucherKind::StockIn, n)).done());
    }

    // A voucher of the row's kind in this month, or last December.
    QString store(const ElsewhereKind& k, const Lines& lines, bool december = false) {
        const VoucherKindDescription& d = voucherKind(k.kind);
        Fields head = k.head;
        head[QStringLiteral("RQ")] = december ? QDate(2025, 12, 20) : QDate(2026, 1, 15);
        head[QStringLiteral("ZD")] = u8("张三");
        inDecember(december);
        const QString n = test::saveVoucher(
            set(), inst->session, d,
            test::makeVoucher(d, std::move(head), lines, k.proposedNumber ? &set() : nullptr,
                              k.proposedNumber ? &inst->session : nullptr));
        inDecember(false);
        return n;
    }

    static int lineOf(const VoucherManagementList& w, const QString& number) {
        for (int l = 1; l <= w.LVL->lineCount(); ++l)
            if (w.LVL->text(l, 0) == number) return l;
        return 0;
    }
    static void selectOnly(VoucherManagementList& w, const QString& number) {
        w.LVL->clearSelection();
        for (int l = 1; l <= w.LVL->lineCount(); ++l)
            if (w.LVL->text(l, 0) == number) w.LVL->selectLine(l);
    }
    // Runs a command on the voucher's line alone with Yes to its question;
    // the messages shown.
    QStringList run(VoucherManagementList& w, const QString& number, int command) {
        selectOnly(w, number);
        dialogs.clear();
        dialogs.answer(Answer::Yes);
        click(w.ImageButton1(command));
        return dialogs.texts();
    }
    qint64 stored(const ElsewhereKind& k, const QString& number) {
        return set()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BH = ?").arg(voucherKind(k.kind).headTable),
                    {number})
            .toLongLong();
    }
};

// Last December's vouchers brought in by the query, over its dates.
template <class Query>
void queryDecember(PostedElsewhereSuiteTest& t, VoucherManagementList& w) {
    t.dialogs.onModalWindow<Query>([](Query& d) {
        d.DTP1(0)->setDate(QDate(2025, 12, 1));
        d.DTP1(1)->setDate(QDate(2025, 12, 31));
        QTest::keyClick(&d, Qt::Key_F, Qt::ControlModifier);
    });
    click(w.ImageButton1(VoucherManagementList::Query));
    // Last December's voucher alone.
    ASSERT_EQ(w.LVL->lineCount(), 1);
}

const ElsewhereKind kKinds[] = {
    {"stock-in", VoucherKind::StockIn, opener<FrmRKGL>(),
     {{"ZL", u8("采购入库")}, {"GBH", u8("01")}, {"CBH", u8("01")}, {"FKBH", QString()}, {"FK", Money()}}, true,
     false, {line("0101001", "3", "5", "15")},
     {line("0101001", "10", "5", "50"), line("0101002", "4", "2.5", "10")}, {}, {}, {}, "入库",
     "您确认要将选中的入库凭单下账增加库存吗？", "您确认要将选中的入库凭单取消下账减少库存吗？",
     {u8("0101001|01|13.0000|65.0000"), u8("0101002|01|4.0000|10.0000")}, nullptr, nullptr},
    {"stock-out", VoucherKind::StockOut, opener<FrmLLGL>(),
     {{"ZL", u8("领料出库")}, {"LBH", u8("01")}, {"CBH", u8("01")}, {"FKBH", QString()}, {"FK", Money()}}, false,
     false, {line("0101001", "10", "0", "100")}, {line("0101001", "2", "10", "20")}, {},
     {line("0101001", "1", "10", "10")}, {}, "出库", "您确认要将选中的出库凭单下账减少库存吗？",
     "您确认要将选中的出库凭单取消下账增加库存吗？", {u8("0101001|01|7.0000|70.0000")}, nullptr, nullptr},
    {"transfer", VoucherKind::Transfer, opener<FrmCKDGL>(), {{"CCBH", u8("01")}, {"RCBH", u8("02")}}, true, false,
     {test_rows::stockLine("0101001", "10", "100")}, {test_rows::stockLine("0101001", "2", "20")}, {},
     {test_rows::stockLine("0101001", "1", "10")}, {}, "调库", "您确认要将选中的调库凭单下账改变库存吗？",
     "您确认要将选中的调库凭单取消下账改变库存吗？",
     {u8("0101001|01|7.0000|70.0000"), u8("0101001|02|3.0000|30.0000")}, queryDecember<FrmCKDCXP>, nullptr},
    {"adjustment", VoucherKind::SpecAdjust, opener<FrmGTGL>(), {{"CBH", u8("01")}}, false, false,
     {line("0101001", "10", "0", "100"), line("0101002", "5", "0", "50")},
     {adjustmentLine("0101001", "2", "20", "0101002", "2", "20")}, {}, {}, {}, "规调",
     "您确认要将选中的规调凭单下账改变库存吗？", "您确认要将选中的规调凭单取消下账改变库存吗？",
     {u8("0101001|01|8.0000|80.0000"), u8("0101002|01|7.0000|70.0000")}, nullptr,
     [](PostedElsewhereSuiteTest& t, VoucherManagementList& w, const QString& number) {
         // The account moves on a month: the January voucher is not cancelled.
         const QStringList book = t.bookRows();
         t.session().CurMonth = QStringLiteral("2");
         t.dialogs.clear();
         t.dialogs.onModalWindow<FrmGTCXP>([](FrmGTCXP& d) {
             d.DTP1(0)->setDate(QDate(2026, 1, 1));
             d.DTP1(1)->setDate(QDate(2026, 1, 31));
             click(d.ImageButton1(2));
         });
         click(w.ImageButton1(VoucherManagementList::Query));
         ASSERT_EQ(w.LVL->lineCount(), 1);
         EXPECT_EQ(t.run(w, number, VoucherManagementList::Unpost),
                   QStringList({u8("您确认要将选中的规调凭单取消下账改变库存吗？"), u8(kOtherPeriod)}));
         EXPECT_EQ(t.bookRows(), book);
         EXPECT_TRUE(t.posted(VoucherKind::SpecAdjust, number));
     }},
    {"purchase return", VoucherKind::PurchaseReturn, opener<FrmTHDGL>(), {{"GBH", u8("01")}, {"CBH", u8("01")}},
     false, true, {}, {line("0101001", "1", "0", "10")}, {line("0101001", "2", "0", "20")},
     {line("0101001", "4", "0", "40")}, {line("0101001", "1", "0", "10")}, "退货",
     "您确认要将选中的退货凭单下账减少库存吗？", "您确认要将选中的退货凭单取消下账增加库存吗？",
     {u8("0101001|01|-5.0000|-50.0000")}, nullptr, nullptr},
    {"return to stock", VoucherKind::ReturnToStock, opener<FrmTKDGL>(), {{"LBH", u8("01")}, {"CBH", u8("01")}},
     false, true, {}, {line("0101001", "1", "0", "10")}, {line("0101001", "2", "0", "20")},
     {line("0101001", "4", "0", "40")}, {line("0101001", "1", "0", "10")}, "退库",
     "您确认要将选中的退库凭单下账增加库存吗？", "您确认要将选中的退库凭单取消下账减少库存吗？",
     {u8("0101001|01|5.0000|50.0000")}, nullptr, nullptr},
};

const ElsewhereKind& PostedElsewhereSuiteTest::row() const { return test::suiteRow(kKinds); }

TEST_P(PostedElsewhereSuiteTest, TheStoredFlagDecidesNotTheList) {
    const ElsewhereKind& k = row();
    const auto text = [&k](const char* pattern, const QString& number) {
        return u8(pattern).replace(QStringLiteral("%1"), number).replace(QStringLiteral("%2"), u8(k.word));
    };
    test::forbidNegativeStock(common(), 1, !k.negativeAllowed);
    const ledger::NegativeStock rule =
        k.negativeAllowed ? ledger::NegativeStock::Allowed : ledger::NegativeStock::Forbidden;
    if (!k.held.empty()) receive(k.held);
    std::optional<QString> earlier, unpostedEarlier, cancelled;
    if (!k.earlier.empty()) earlier = store(k, k.earlier, true);
    if (!k.unposted.empty()) unpostedEarlier = store(k, k.unposted, true);
    const QString number = store(k, k.voucher);
    if (!k.cancelled.empty()) cancelled = store(k, k.cancelled);
    {
        ledger::StockEngine engine(set(), rule);
        if (earlier) {
            ASSERT_TRUE(engine.post(k.kind, idOf(k.kind, *earlier)).done());
        }
        if (cancelled) {
            ASSERT_TRUE(engine.post(k.kind, idOf(k.kind, *cancelled)).done());
        }
    }
    auto w = k.open(inst->session, inst->dbs);
    w->show();
    ASSERT_EQ(w->LVL->lineCount(), cancelled ? 2 : 1);
    ASSERT_EQ(w->LVL->text(lineOf(*w, number), 1), QString());
    {
        db::Connection other = inst->openSet();
        ledger::StockEngine engine(other, rule);
        ASSERT_TRUE(engine.post(k.kind, w->LVL->recordId(lineOf(*w, number))).done());
        if (cancelled) {
            ASSERT_TRUE(engine.unpost(k.kind, idOf(k.kind, *cancelled), ledger::Period{2026, 1}).done());
        }
    }
    const QStringList book = bookRows();
    EXPECT_EQ(book, k.book);

    // The delete, while the list still shows the voucher unposted: asked,
    // then refused.
    const QString deleteRefusal = text("对不起，编号为 [%1] 的凭单已经经过审核，不得删除！", number);
    EXPECT_EQ(run(*w, number, VoucherManagementList::Delete),
              QStringList({text("凭单一旦删除，数据将不复存在，您确认要删除编号为 [%1] 的凭单吗？", number),
                           deleteRefusal}));
    EXPECT_EQ(stored(k, number), 1);
    const std::optional<StoredVoucher> kept = LoadVoucher(set(), voucherKind(k.kind), number);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->lines.size(), k.voucher.size());
    EXPECT_EQ(bookRows(), book);

    // The posting: refused from the stored flag; the list then shows it.
    EXPECT_EQ(run(*w, number, VoucherManagementList::Post),
              QStringList({u8(k.postQuestion), text("对不起，编号为 [%1] 的%2凭单已经下账，不得再次下账！", number)}));
    EXPECT_EQ(bookRows(), book);
    EXPECT_TRUE(test::stockDifferences(set()).empty());
    EXPECT_EQ(w->LVL->text(lineOf(*w, number), 1), u8("√"));

    // The delete of a voucher the list shows posted: refused without a
    // question, by the button and by Ctrl+D.
    w->refresh();
    EXPECT_EQ(run(*w, number, VoucherManagementList::Delete), QStringList{deleteRefusal});
    selectOnly(*w, number);
    dialogs.clear();
    QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts(), QStringList{deleteRefusal});
    EXPECT_EQ(stored(k, number), 1);

    if (cancelled) {
        SCOPED_TRACE("cancelled elsewhere");
        EXPECT_EQ(run(*w, *cancelled, VoucherManagementList::Unpost),
                  QStringList({u8(k.unpostQuestion),
                               text("对不起，编号为 [%1] 的%2凭单没有下账，不得取消下账！", *cancelled)}));
        EXPECT_EQ(bookRows(), book);
    }
    common::HeadSelection all;
    all.currentPeriod = false;
    if (earlier) {
        SCOPED_TRACE("posted last December");
        if (k.bringIn) k.bringIn(*this, *w);
        else w->showSelection(all);
        ASSERT_GT(lineOf(*w, *earlier), 0);
        EXPECT_EQ(run(*w, *earlier, VoucherManagementList::Unpost),
                  QStringList({u8(k.unpostQuestion), u8(kOtherPeriod)}));
        EXPECT_TRUE(posted(k.kind, *earlier));
        EXPECT_EQ(bookRows(), book);
    }
    if (unpostedEarlier) {
        SCOPED_TRACE("unposted of last December");
        // Posting does not look at the period: last December's voucher posts.
        w->showSelection(all);
        EXPECT_EQ(run(*w, *unpostedEarlier, VoucherManagementList::Post), QStringList{u8(k.postQuestion)});
        EXPECT_TRUE(posted(k.kind, *unpostedEarlier));
    }
    EXPECT_TRUE(test::stockDifferences(set()).empty());
    if (k.more) k.more(*this, *w, number);
}

#define ROW(prefix)                                                                                   \
    INSTANTIATE_TEST_SUITE_P(prefix, PostedElsewhereSuiteTest, ::testing::ValuesIn(test::engines()), \
                             [](const auto& info) { return test::engineName(info.param); })
ROW(stock_in);
ROW(stock_out);
ROW(transfer);
ROW(adjustment);
ROW(purchase_return);
ROW(return_to_stock);
#undef ROW

}  // namespace list_posted_elsewhere_suite_test
