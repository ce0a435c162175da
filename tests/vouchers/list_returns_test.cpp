// The purchase-return and return-to-stock management lists driven through
// their controls on both engines: posting and cancelling one voucher at a
// time under the negative-stock rule, delete and browse, the pop-up menu, the
// splitter, and the menu items that open the lists. Marks gone stale under
// another workstation, a refusal ending only its voucher and vouchers whose
// master rows are gone are rows of the shared list suites.

#include "vouchers/purchasereturn/FrmTHDGL.h"
#include "vouchers/returntostock/FrmTKDGL.h"

#include "ledger/posting.h"
#include "platform/commands.h"
#include "platform/report/report_template.h"
#include "vouchers/commands.h"
#include "vouchers/purchasereturn/FrmTHD.h"
#include "vouchers/returntostock/FrmTKD.h"

#include "start/main_window_fixture.h"
#include "master_rows.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"
#include "support/stock_book.h"
#include "support/stock_invariant.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace list_returns_test {

using test::click;
using test::u8;

// Drives the purchase-return and return-to-stock lists through their own buttons and keys, and
// checks stock, posted flags, messages and captions after each command. A Kind holds what differs
// between the two: tables, partner column and wording. The fixture writes vouchers straight into
// the tables, and the stock they need is moved by vouchers of other kinds posted through the stock
// engine. A test then opens the list, selects lines, queues the answer to the coming question and
// only then clicks, since the question is asked during the click.
struct Kind {
    const char* name;
    VoucherKind kind;
    std::function<std::unique_ptr<VoucherManagementList>(Session&, db::Databases&)> make;
    const char* head;
    const char* lines;
    const char* partnerColumn;
    const char* word;  // "退货"
    const char* postQuestion;
    const char* unpostQuestion;
    const char* markedKind;  // shown "@"
};

// Posting this kind lowers stock and cancelling raises it; kBack works the other way round, which
// is why their refusals arise at opposite steps.
const Kind kReturn = {"purchase return", VoucherKind::PurchaseReturn,
                      [](Session& s, db::Databases& d) -> std::unique_ptr<VoucherManagementList> {
                          return std::make_unique<FrmTHDGL>(s, d);
                      },
                      "THDT", "THDM", "GBH", "退货", "您确认要将选中的退货凭单下账减少库存吗？",
                      "您确认要将选中的退货凭单取消下账增加库存吗？", "暂估退货"};
const Kind kBack = {"return to stock", VoucherKind::ReturnToStock,
                    [](Session& s, db::Databases& d) -> std::unique_ptr<VoucherManagementList> {
                        return std::make_unique<FrmTKDGL>(s, d);
                    },
                    "TKDT", "TKDM", "LBH", "退库", "您确认要将选中的退库凭单下账增加库存吗？",
                    "您确认要将选中的退库凭单取消下账减少库存吗？", "其它退库"};
// Pointers and not copies, so that a kind keeps one address and can be told apart by comparing
// addresses.
const Kind* const kKinds[] = {&kReturn, &kBack};

// The same text answers a refused posting and a refused cancelling, for both kinds.
const QString kNegative = QStringLiteral("对不起，您设置的当前账套的库存不允许出现负数，当前库存存在负数，请重新输入！");

// Figures are kept as decimal text and turned into Money when stored, so no binary fraction comes
// between the case and the table.
struct Line {
    const char* code;
    const char* quantity;
    const char* amount;
};

// Shared ground for the tests: the rule against negative stock, the master rows, and helpers that
// store vouchers, move stock and read both back. Each helper works on the account set of the
// installation made for the running test.
class ReturnListTest : public test_rows::VoucherWindowTest {
protected:
    void SetUp() override {
        VoucherWindowTest::SetUp();
        if (HasFatalFailure()) return;
        // The rule must stand before a list posts anything; the refusals tested below depend on
        // it.
        forbidNegativeStock(true);
        material("0101001", "螺纹钢");
        material("0101002", "水泥");
        partner(Master::Supplier, "01", "华北物资");
        partner(Master::Unit, "01", "一号工地");
        partner(Master::Warehouse, "01", "一号库");
        StoreModeValue(QStringLiteral("PurchaseReturnListMode"), u8("退货双击"));
        StoreModeValue(QStringLiteral("ReturnToStockListMode"), u8("退库双击"));
        platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
    }
    void TearDown() override {
        // The template folder is set outside the fixture's own objects, so it is emptied again
        // here and does not carry over into later tests.
        platform::report::setTemplateFolder(QString());
        VoucherWindowTest::TearDown();
    }

    db::Connection& set() { return inst->dbs.AccountSetDatabase; }
    db::Connection& common() { return inst->dbs.CommonDatabase; }

    void forbidNegativeStock(bool forbid) {
        test::forbidNegativeStock(common(), 1, forbid);
    }

    // A voucher of the kind stored as its entry window stores it; returns its ID.
    qint64 store(const Kind& k, const QString& number, const std::vector<Line>& lines, const QString& warehouse = "01",
                 test::Row head = {}) {
        // The number and the warehouse always replace what the caller's head holds. The other
        // columns are defaults that yield to it: a head with XZ 1 keeps that 1, and one without it
        // gets 0.
        head.insert_or_assign(QStringLiteral("BH"), number);
        for (const auto& [column, value] :
             std::initializer_list<std::pair<const char*, db::Value>>{{"XZ", 0}, {"CZ", 0}, {"ZN", 2026}, {"ZY", 1},
                                                                      {"RQ", QDate(2026, 1, 12)}})
            if (!head.count(QLatin1String(column))) head.insert_or_assign(QLatin1String(column), value);
        if (!head.count(QLatin1String(k.partnerColumn))) head.insert_or_assign(QLatin1String(k.partnerColumn), QStringLiteral("01"));
        head.insert_or_assign(QStringLiteral("CBH"), warehouse);
        const qint64 id = test::insertRow(set(), db::DatabaseKind::AccountSet, QLatin1String(k.head), head);
        // Lines are tied to their head by the voucher number, not by the ID, so a number must not
        // be used twice within a kind.
        for (const Line& l : lines)
            test::insertRow(set(), db::DatabaseKind::AccountSet, QLatin1String(k.lines),
                            {{"BH", number}, {"WZBM", u8(l.code)}, {"SL", Money::of(l.quantity)}, {"DJ", Money()},
                             {"JE", Money::of(l.amount)}, {"BEI", QString()}});
        return id;
    }

public:
    // Stock moved by a posted voucher of another kind (stock-in raises,
    // stock-out lowers), under the given rule.
    void move(VoucherKind kind, const char* code, const char* quantity, const char* amount, const QString& warehouse,
              ledger::NegativeStock rule = ledger::NegativeStock::Forbidden) {
        // The counter lives as long as the process, so each call gets a new number (M1, M2 and so
        // on) and several moves within one test cannot collide.
        static int n = 0;
        const bool in = kind == VoucherKind::StockIn;
        const QString number = QStringLiteral("M%1").arg(++n);
        const QString head = in ? QStringLiteral("RKDT") : QStringLiteral("LLDT");
        const qint64 id = test::insertRow(set(), db::DatabaseKind::AccountSet, head,
                                          {{"BH", number}, {"CBH", warehouse}, {"XZ", 0}, {"CZ", 0}, {"ZN", 2026},
                                           {"ZY", 1}, {"ZL", in ? u8("采购入库") : u8("领料出库")}});
        test::insertRow(set(), db::DatabaseKind::AccountSet, in ? QStringLiteral("RKDM") : QStringLiteral("LLDM"),
                        {{"BH", number}, {"WZBM", u8(code)}, {"SL", Money::of(quantity)}, {"JE", Money::of(amount)}});
        // The engine follows the rule passed in, not the one stored for the account set. This lets
        // a test bring stock to -3/-30 although the set forbids it.
        ledger::StockEngine engine(set(), rule);
        // A failure here ends only this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(engine.post(kind, id).done());
    }

protected:
    // The stock rows of a warehouse: material, quantity, amount.
    QStringList stock(const QString& warehouse = "01") {
        // Each row becomes text such as "0101001|10|100". Rows that stand at zero are kept, so the
        // expected lists must name them as well.
        QStringList rows;
        for (const auto& [row, v] : test::stockBook(set()))
            if (row.warehouse == warehouse)
                rows << QStringList{row.material, v.quantity.toString(0), v.amount.toString(0)}.join(u'|');
        return rows;
    }

    bool posted(const Kind& k, const QString& number) {
        return set().scalar(QStringLiteral("SELECT XZ FROM %1 WHERE BH = ?").arg(QLatin1String(k.head)), {number}).toInt() != 0;
    }

    std::unique_ptr<VoucherManagementList> open(const Kind& k) {
        auto w = k.make(inst->session, inst->dbs);
        w->show();
        return w;
    }

    static int lineOf(VoucherManagementList& w, const QString& number) {
        for (int i = 1; i <= w.LVL->lineCount(); ++i)
            if (w.LVL->text(i, 0) == number) return i;
        return 0;
    }
    // Sets every line one way or the other, so an earlier selection is removed too, and an empty
    // list of numbers leaves nothing selected.
    static void selectOnly(VoucherManagementList& w, const QStringList& numbers) {
        for (int i = 1; i <= w.LVL->lineCount(); ++i) w.LVL->selectLine(i, numbers.contains(w.LVL->text(i, 0)));
    }

    test::ScriptedDialogs dialogs;
};

// A purchase return of 10/100 from stock 10/100 empties the row; a return to
// stock of 4/40 into a warehouse without a row makes one; cancelling gives
// both rows their former figures back.
TEST_P(ReturnListTest, PostingAndCancellingMoveStockEachItsWay) {
    // The cases run on one stock: the second begins with the 10/100 that cancelling the first has
    // given back, so their order matters.
    struct Case {
        const Kind* kind;
        Line line;
        QStringList before, after;
    };
    move(VoucherKind::StockIn, "0101001", "10", "100", "01");
    const Case cases[] = {
        {&kReturn, {"0101001", "10", "100"}, {"0101001|10|100"}, {"0101001|0|0"}},
        {&kBack, {"0101002", "4", "40"}, {"0101001|10|100"}, {"0101001|10|100", "0101002|4|40"}},
    };
    for (const Case& c : cases) {
        const Kind& k = *c.kind;
        SCOPED_TRACE(k.name);
        // Both kinds can use the number V1 because their heads are in different tables, and each
        // list therefore shows one line.
        store(k, QStringLiteral("V1"), {c.line});
        ASSERT_EQ(stock(), c.before);
        dialogs.clear();
        auto w = open(k);
        ASSERT_EQ(w->LVL->lineCount(), 1);
        EXPECT_EQ(w->LVL->text(1, 1), QString());
        w->LVL->selectLine(1);
        dialogs.answer(Answer::Yes);
        click(w->ImageButton1(VoucherManagementList::Post));
        // Comparing the whole list of texts also proves that no refusal or other message followed
        // the question.
        EXPECT_EQ(dialogs.texts(), QStringList{u8(k.postQuestion)});
        EXPECT_EQ(stock(), c.after);
        EXPECT_EQ(w->LVL->text(1, 1), u8("√"));
        EXPECT_TRUE(test::stockDifferences(set()).empty());

        dialogs.clear();
        // The command acts on the selected lines, so the voucher is selected again before its
        // posting is cancelled.
        w->LVL->selectLine(1);
        dialogs.answer(Answer::Yes);
        click(w->ImageButton1(VoucherManagementList::Unpost));
        EXPECT_EQ(dialogs.texts(), QStringList{u8(k.unpostQuestion)});
        // For the purchase return the figures go from 10/100 to 0/0 and back to 10/100, so the
        // stock before is the stock expected after.
        QStringList restored = c.before;
        if (&k == &kBack) restored << QStringLiteral("0101002|0|0");  // the row the posting made stays
        EXPECT_EQ(stock(), restored);
        EXPECT_EQ(w->LVL->text(1, 1), QString());
        EXPECT_TRUE(test::stockDifferences(set()).empty());
    }
}

// The account set forbids negative stock: each voucher below is refused with
// the one message, its flag and the stock as they were (a row the refusal
// made stays at zero).
TEST_P(ReturnListTest, NegativeStockIsRefusedWithStockAndFlagUnchanged) {
    struct Case {
        const char* name;
        const Kind* kind;
        // Each case has a warehouse of its own, so the stock left by one case does not enter the
        // figures of the next.
        const char* warehouse;
        // Left empty where a case needs no stock beforehand; it is tested before the call, as
        // calling an empty std::function throws.
        std::function<void(ReturnListTest&, const QString&)> before;  // the stock, and what else happened
        std::vector<Line> lines;
        bool cancel;  // the voucher is posted first, then its posting cancelled
        QStringList stockAfter;
    };
    // The texts are captured by value because the returned function outlives this call. These
    // functions reach move through a ReturnListTest reference from inside a derived test class,
    // which C++ allows only while move is public.
    const auto held = [](const char* quantity, const char* amount) {
        return [=](ReturnListTest& t, const QString& wh) { t.move(VoucherKind::StockIn, "0101001", quantity, amount, wh); };
    };
    // In the second case the first line of 6 would leave 4 and the second would give -2, so the
    // whole voucher is refused and 10/100 stays. A return of 2 into -3 would still leave -1, so it
    // is refused although it raises the stock. In the last case 4 were put back and 2 issued;
    // cancelling would take 4 from the remaining 2.
    const Case cases[] = {
        {"returning 12 from 10", &kReturn, "A1", held("10", "100"), {{"0101001", "12", "120"}}, false,
         {"0101001|10|100"}},
        {"two lines of 6 from 10", &kReturn, "A2", held("10", "100"), {{"0101001", "6", "60"}, {"0101001", "6", "60"}},
         false, {"0101001|10|100"}},
        {"a material never held", &kReturn, "A3", held("10", "100"), {{"0101002", "1", "10"}}, false,
         {"0101001|10|100", "0101002|0|0"}},
        {"a return of 2/20 into -3/-30", &kBack, "A4",
         [](ReturnListTest& t, const QString& wh) {
             t.move(VoucherKind::StockOut, "0101001", "3", "30", wh, ledger::NegativeStock::Allowed);
         },
         {{"0101001", "2", "20"}}, false, {"0101001|-3|-30"}},
        {"cancelling 4/40 after 2/20 were issued", &kBack, "A5", {}, {{"0101001", "4", "40"}}, true,
         {"0101001|2|20"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const Kind& k = *c.kind;
        SCOPED_TRACE(c.name);
        const QString wh = QString::fromLatin1(c.warehouse);
        const QString number = QStringLiteral("N%1").arg(++n);
        if (c.before) c.before(*this, wh);
        const qint64 id = store(k, number, c.lines, wh);
        // The posting has to come first: it makes the stock of 4/40 from which the 2/20 are then
        // issued, and that issue is itself made under the rule against negative stock.
        if (c.cancel) {
            ledger::StockEngine engine(set(), ledger::NegativeStock::Forbidden);
            ASSERT_TRUE(engine.post(k.kind, id).done());
            move(VoucherKind::StockOut, "0101001", "2", "20", wh);
        }
        // Opened after the preparations, so that the list reads the voucher with the flag it has
        // by then.
        auto w = open(k);
        // Vouchers refused in earlier cases are still stored and listed, so only the one under
        // test may be selected.
        selectOnly(*w, {number});
        dialogs.clear();
        dialogs.answer(Answer::Yes);
        click(w->ImageButton1(c.cancel ? VoucherManagementList::Unpost : VoucherManagementList::Post));
        // Exactly two texts in this order: the question, answered with Yes, and then the refusal.
        EXPECT_EQ(dialogs.texts(), QStringList({u8(c.cancel ? k.unpostQuestion : k.postQuestion), kNegative}));
        EXPECT_EQ(stock(wh), c.stockAfter);
        // The flag stays as it was before the command: 0 after a refused posting, 1 after a
        // refused cancelling.
        EXPECT_EQ(posted(k, number), c.cancel);
        EXPECT_TRUE(test::stockDifferences(set()).empty());
    }

    // The return of 3/30 lifts -3/-30 to zero and is posted.
    store(kBack, QStringLiteral("N9"), {{"0101001", "3", "30"}}, QStringLiteral("A4"));
    auto w = open(kBack);
    // N4, refused above for the same warehouse, is still in this list; posting it too would change
    // the result.
    selectOnly(*w, {QStringLiteral("N9")});
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherManagementList::Post));
    EXPECT_EQ(dialogs.texts(), QStringList{u8(kBack.postQuestion)});
    // -3 and 3 make exactly zero, which the rule accepts; only a result below zero is refused.
    EXPECT_EQ(stock(QStringLiteral("A4")), QStringList{QStringLiteral("0101001|0|0")});
}

// The list's own words, its "@" mark, delete refusing a posted voucher, and
// browse with nothing selected opening a new voucher.
TEST_P(ReturnListTest, WordsMarksDeleteAndBrowse) {
    for (const Kind* kp : kKinds) {
        const Kind& k = *kp;
        SCOPED_TRACE(k.name);
        // W1 gets its posted flag straight from the head row, with no stock moved. That is enough
        // for the menu and the delete, but the stock book does not follow it, so this test
        // compares no stock.
        store(k, QStringLiteral("W1"), {{"0101001", "1", "10"}}, QStringLiteral("01"), {{"ZL", u8(k.markedKind)}, {"XZ", 1}});
        store(k, QStringLiteral("W2"), {{"0101001", "1", "10"}});
        auto w = open(k);
        const QString word = u8(k.word);
        EXPECT_EQ(w->windowTitle(), word + u8("单据管理"));
        EXPECT_EQ(w->ImageButton1(7)->text(), word + u8("下账"));
        // The caption names the kind whose vouchers carry the mark. W1 is of that kind, while W2
        // has no kind at all and its mark column stays empty.
        EXPECT_EQ(w->Label1(4)->text(), QLatin1Char('[') + u8(k.markedKind) + QLatin1Char(']'));
        ASSERT_EQ(w->LVL->lineCount(), 2);
        EXPECT_EQ(w->LVL->text(1, 3), QStringLiteral("@"));
        EXPECT_EQ(w->LVL->text(2, 3), QString());

        selectOnly(*w, {QStringLiteral("W1")});
        QStringList tools;
        // Object names are compared along with the texts, in menu order. With the posted W1
        // selected, the SFHG entry must offer to cancel the posting.
        for (QAction* a : w->popupMenu()->actions())
            if (!a->isSeparator()) tools << a->objectName() + u'=' + a->text();
        EXPECT_EQ(tools, QStringList({u8("WMX=浏览%1单据详细资料").arg(word), u8("JHADD=新增物资%1凭单").arg(word),
                                      u8("JHDEL=删除物资%1凭单").arg(word), u8("SFHG=取消物资%1凭单下账").arg(word),
                                      u8("FMX=物资%1凭单信息查询").arg(word)}));

        dialogs.clear();
        QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier);
        // No answer is queued, because a posted voucher must be refused without the question
        // whether to delete it.
        EXPECT_EQ(dialogs.texts(), QStringList{u8("对不起，编号为 [W1] 的凭单已经经过审核，不得删除！")});
        EXPECT_EQ(w->LVL->lineCount(), 2);

        // Nothing selected: browse opens a new voucher.
        selectOnly(*w, {});
        // Begins as Browse, so the check for Add below fails if no window ever opens.
        EntryState state = EntryState::Browse;
        QString number;
        // Set before the key press, since the window is modal and holds up the test until it
        // closes. State and number are copied out while it is open, and Rejected closes it again.
        dialogs.onModal([&](QDialog* d) {
            auto* e = static_cast<VoucherEntryWindow*>(d);
            state = e->state();
            number = e->TB1(0)->text();
            return int(QDialog::Rejected);
        });
        QTest::keyClick(w.get(), Qt::Key_B, Qt::ControlModifier);
        EXPECT_EQ(state, EntryState::Add);
        // Only the ending is compared, so one expectation holds for both kinds whatever their
        // numbers begin with.
        EXPECT_TRUE(number.endsWith(QStringLiteral("1202601001"))) << number.toStdString();
    }
}

// Gives every test above one run per engine, with the engine's name in the test's name so that a
// failure shows where it happened.
INSTANTIATE_TEST_SUITE_P(Engines, ReturnListTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace list_returns_test
