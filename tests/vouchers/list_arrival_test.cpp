// The arrival management list driven through its controls on both engines:
// the audit and its cancelling with their refusals against the stored flag,
// the delete, the pop-up, browsing, the take-over into a stock-in voucher, the
// query dialog, the print and the menu item. Arrivals whose master rows are
// gone are a row of the shared list suite.

#include "vouchers/arrival/FrmDHGL.h"

#include "ledger/posting.h"
#include "platform/commands.h"
#include "platform/geometry.h"
#include "vouchers/arrival/FrmDHCX.h"
#include "vouchers/arrival/FrmDHD.h"
#include "vouchers/stockin/FrmRKD.h"

#include "arrival_fixture.h"
#include "list_command_fixture.h"
#include "support/stock_invariant.h"

#include <QMenu>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace list_arrival_test {

using arrival_rows::ArrivalHead;
using arrival_rows::line;
using test::click;
using test::u8;

enum Button { Print = 1, Query = 2, Delete = 3, Browse = 4, Audit = 7, Unaudit = 8 };

class ArrivalListTest : public arrival_rows::ArrivalTest {
protected:
    void SetUp() override {
        ArrivalTest::SetUp();
        if (HasFatalFailure()) return;
        forbidNegativeStock();
        StoreModeValue(QStringLiteral("ArrivalListMode"), u8("到货双击"));
    }

    std::unique_ptr<FrmDHGL> open(FrmRKD* stockIn = nullptr) {
        auto w = std::make_unique<FrmDHGL>(inst->session, inst->dbs, nullptr, stockIn);
        w->show();
        return w;
    }

    // The line of the list that shows the number.
    static int lineOf(const FrmDHGL& w, const QString& number) {
        for (int i = 1; i <= w.LVL->lineCount(); ++i)
            if (w.LVL->text(i, 0) == number) return i;
        return 0;
    }
    static void choose(FrmDHGL& w, const QString& number) {
        for (int i = 1; i <= w.LVL->lineCount(); ++i) w.LVL->selectLine(i, w.LVL->text(i, 0) == number);
    }
};

// Audit, cancel audit and delete refuse by the list's mark without a
// question, and by the stored flag when another workstation changed it
// after the list was filled (a stale mark); otherwise they ask and act.
TEST_P(ArrivalListTest, AuditCancelAndDeleteFollowTheStoredFlag) {
    struct Case {
        const char* name;
        bool auditedAtFill;   // the list's mark
        bool auditedStored;   // the flag when the command runs
        int button;
        bool asks;
        const char* refusal;  // empty: the command acts
        std::optional<bool> after;  // the stored flag afterwards; nothing: deleted
    };
    const char* again = "对不起，编号为 [%1] 的凭单已经经过审核，不得再次审核！";
    const char* notAudited = "对不起，编号为 [%1] 的凭单没有经过审核，不得取消审核！";
    const char* noDelete = "对不起，编号为 [%1] 的凭单已经经过审核，不得删除！";
    const Case cases[] = {
        {"audit", false, false, Audit, true, "", true},
        {"audit of an audited one", true, true, Audit, false, again, true},
        {"audit of one audited meanwhile", false, true, Audit, true, again, true},
        {"cancel", true, true, Unaudit, true, "", false},
        {"cancel of an unaudited one", false, false, Unaudit, false, notAudited, false},
        {"cancel of one cancelled meanwhile", true, false, Unaudit, true, notAudited, false},
        {"delete", false, false, Delete, true, "", std::nullopt},
        {"delete of an audited one", true, true, Delete, false, noDelete, true},
        {"delete of one audited meanwhile", false, true, Delete, true, noDelete, true},
    };
    const QString questions[] = {u8("您确认要审核编号为 [%1] 的凭单吗？"), u8("您确认要取消编号为 [%1] 的凭单的审核吗？"),
                                 u8("凭单一旦删除，数据将不复存在，您确认要删除编号为 [%1] 的凭单吗？")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = saveArrival({.audited = c.auditedAtFill});
        auto w = open();
        if (c.auditedStored != c.auditedAtFill) audit(number, c.auditedStored);
        const int at = lineOf(*w, number);
        ASSERT_GT(at, 0);
        EXPECT_EQ(w->LVL->text(at, 1), c.auditedAtFill ? u8("√") : QString());
        choose(*w, number);
        dialogs.clear();
        if (c.asks) dialogs.answer(Answer::Yes);
        click(w->ImageButton1(c.button));
        QStringList expected;
        if (c.asks) expected << questions[c.button == Audit ? 0 : c.button == Unaudit ? 1 : 2].arg(number);
        if (*c.refusal) expected << u8(c.refusal).arg(number);
        EXPECT_EQ(dialogs.texts(), expected);
        EXPECT_EQ(audited(number), c.after);
        // Lines of the arrival go with it, and only with it.
        EXPECT_EQ(count("SELECT COUNT(*) FROM DHDM WHERE BH = ?", {number}), c.after ? 2 : 0);
        // The list shows the stored state afterwards (a refused delete leaves it as filled).
        const int now = lineOf(*w, number);
        EXPECT_EQ(now > 0, c.after.has_value());
        if (now > 0 && c.button != Delete) {
            EXPECT_EQ(w->LVL->text(now, 1), *c.after ? u8("√") : QString());
        }
    }
    EXPECT_TRUE(bookRows().isEmpty());
}

// Several selected: each is asked about or refused in turn, and a No still
// refills the list.
TEST_P(ArrivalListTest, AuditWalksTheSelectedArrivalsAndThePopUpFollowsTheMark) {
    const QString first = saveArrival();
    const QString second = saveArrival({.audited = true});
    const QString third = saveArrival();
    auto w = open();
    for (int i = 1; i <= 3; ++i) w->LVL->selectLine(i);
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::No);
    click(w->ImageButton1(Audit));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("您确认要审核编号为 [%1] 的凭单吗？").arg(first),
                                           u8("对不起，编号为 [%1] 的凭单已经经过审核，不得再次审核！").arg(second),
                                           u8("您确认要审核编号为 [%1] 的凭单吗？").arg(third)}));
    EXPECT_EQ(audited(first), std::optional<bool>(true));
    EXPECT_EQ(audited(third), std::optional<bool>(false));
    EXPECT_EQ(w->LVL->text(1, 1), u8("√"));
    EXPECT_EQ(w->LVL->text(3, 1), QString());

    const auto tools = [](QMenu* menu) {
        QStringList t;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) t << a->objectName() + u'=' + a->text();
        return t;
    };
    EXPECT_EQ(tools(w->DHNOSH()), QStringList({u8("WMX=浏览到货单据详细资料"), u8("JHADD=新增物资到货凭单"),
                                               u8("JHDEL=删除物资到货凭单"), u8("SFHG=物资到货凭单审核"),
                                               u8("FMX=物资到货凭单信息查询")}));
    EXPECT_TRUE(tools(w->DHSH()).contains(u8("SFHG=取消物资到货凭单审核")));
    choose(*w, first);
    EXPECT_TRUE(tools(w->popupMenu()).contains(u8("SFHG=取消物资到货凭单审核")));

    // The pop-up's tool cancels for an audited first choice.
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    w->toolClicked(QStringLiteral("SFHG"));
    EXPECT_EQ(dialogs.texts(), QStringList{u8("您确认要取消编号为 [%1] 的凭单的审核吗？").arg(first)});
    EXPECT_EQ(audited(first), std::optional<bool>(false));
}

// From the menu's list each selected arrival opens in turn in the entry
// window, audited ones with their mark; another mode does nothing.
TEST_P(ArrivalListTest, BrowseOpensEachSelectedArrival) {
    const QString first = saveArrival({.audited = true});
    const QString second = saveArrival({.provisional = true});
    auto w = open();
    QStringList seen;
    const auto record = [&](FrmDHD& d) {
        seen << d.storedNumber() + (d.Check1(0)->isChecked() ? u8("√") : QString()) +
                    (d.Check1(1)->isChecked() ? u8("*") : QString());
        EXPECT_EQ(d.Label2(5)->text(), u8("[浏览状态]"));
        EXPECT_FALSE(d.TB1(9)->isEnabled());
    };
    dialogs.onModalWindow<FrmDHD>(record);
    dialogs.onModalWindow<FrmDHD>(record);
    w->LVL->selectLine(1);
    w->LVL->selectLine(2);
    QTest::keyClick(w.get(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(seen, QStringList({first + u8("√"), second + u8("*")}));

    StoreModeValue(QStringLiteral("ArrivalListMode"), QStringLiteral("x"));
    click(w->ImageButton1(Browse));
    EXPECT_EQ(dialogs.modalShown().size(), 2);
}

// The stock-in window's arrival button opens the list to choose from: an
// unaudited arrival (by its mark or its stored flag) is refused and changes
// nothing, no choice does nothing, an audited one fills the stock-in voucher
// and closes the list. The saved stock-in names the arrival and posts its
// lines into stock.
TEST_P(ArrivalListTest, AnAuditedArrivalIsTakenOverIntoStockIn) {
    const QString unaudited = saveArrival();
    const QString ordinary = saveArrival({.audited = true});
    const QString provisional = saveArrival({.provisional = true, .audited = true},
                                            {line("0101002", "8", "2", "16")});
    const QString cancelled = saveArrival({.audited = true});
    const QString refusal = u8("对不起，入库选择的到货单据必须经过审核！");

    FrmRKD in(inst->session, inst->dbs);
    in.show();
    const QString numberBefore = in.TB1(0)->text();
    struct Case {
        const char* name;
        QString choice;  // empty: nothing chosen
        bool closes;
        QString message;
    };
    const Case refused[] = {
        {"unaudited", unaudited, false, refusal},
        {"cancelled after the list was filled", cancelled, false, refusal},
        {"nothing chosen", QString(), false, QString()},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        dialogs.onModalWindow<FrmDHGL>([&](FrmDHGL& list) {
            EXPECT_EQ(ModeValue(QStringLiteral("ArrivalListMode")), u8("入库选择"));
            if (c.choice == cancelled) audit(cancelled, false);
            choose(list, c.choice);
            click(list.ImageButton1(Browse));
            EXPECT_TRUE(list.isVisible());
        });
        click(in.ImageButton1(7));
        EXPECT_EQ(dialogs.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_TRUE(in.TB1(11)->text().isEmpty());
        EXPECT_TRUE(in.TB1(2)->text().isEmpty());
        EXPECT_EQ(in.TB1(0)->text(), numberBefore);
        EXPECT_EQ(in.MFG1->rows(), 2);
    }

    // A provisional arrival allows only 暂估入库; then an ordinary one replaces it.
    for (const QString& number : {provisional, ordinary}) {
        const bool prov = number == provisional;
        SCOPED_TRACE(prov ? "provisional" : "ordinary");
        bool closed = false;
        dialogs.onModalWindow<FrmDHGL>([&](FrmDHGL& list) {
            choose(list, number);
            QTest::keyClick(&list, Qt::Key_B, Qt::ControlModifier);
            closed = !list.isVisible() && list.result() == QDialog::Accepted;
        });
        click(in.ImageButton1(7));
        EXPECT_TRUE(closed);
        EXPECT_EQ(in.TB1(11)->text(), number);
        EXPECT_EQ(in.TB1(2)->text(), QStringLiteral("01"));
        EXPECT_EQ(in.TB1(6)->text(), u8("华北物资"));
        EXPECT_EQ(in.TB1(7)->text(), QStringLiteral("01"));
        EXPECT_EQ(in.TB1(8)->text(), u8("一号库"));
        EXPECT_EQ(in.TB1(9)->text(), QStringLiteral("HT-1"));
        EXPECT_EQ(in.TB1(10)->text(), QStringLiteral("FP-1"));
        EXPECT_EQ(in.Check1(1)->isChecked(), prov);
        EXPECT_EQ(in.StockInKind, prov ? u8("暂估入库") : u8("采购入库"));
        EXPECT_EQ(in.TB1(0)->text(), prov ? QStringLiteral("Z1202601001") : QStringLiteral("C1202601001"));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(in.Option1(i)->isEnabled(), prov ? i == 3 : i != 3) << i;
        ASSERT_EQ(in.MFG1->rows(), prov ? 2 : 3);
        EXPECT_EQ(in.MFG1->text(1, 2), prov ? QStringLiteral("0101002") : QStringLiteral("0101001"));
        EXPECT_EQ(in.TB1(5)->text(), VoucherTotalText(Money::of(prov ? "16" : "60")).text);
    }

    // Saved (the arrival is there, so only the confirmation) and posted.
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(in.ImageButton1(VoucherEntryWindow::Save));
    EXPECT_EQ(dialogs.lastText(), u8("编号为 [C1202601001] 的凭单保存成功！"));
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT DBH FROM RKDT WHERE BH = 'C1202601001'")).toString(), ordinary);
    const qint64 id = set().scalar(QStringLiteral("SELECT ID FROM RKDT WHERE BH = 'C1202601001'")).toLongLong();
    {
        ledger::StockEngine engine(set(), ledger::NegativeStock::Forbidden);
        ASSERT_TRUE(engine.post(VoucherKind::StockIn, id).done());
    }
    EXPECT_EQ(bookRows(), QStringList({u8("0101001|01|10.0000|50.00"), u8("0101002|01|4.0000|10.00")}));
    EXPECT_TRUE(test::stockDifferences(set()).empty());
    // Taking over changed nothing of the arrival, which can still lose its audit.
    EXPECT_EQ(audited(ordinary), std::optional<bool>(true));
    audit(ordinary, false);
}

// The query dialog finds arrivals of the date range by any box, an empty box
// dropping nothing (NULL columns included), "%" and "_" matched literally.
TEST_P(ArrivalListTest, QueryFindsByEachBoxInTheRange) {
    const QString plain = saveArrival({.contract = "HT-1", .invoice = "FP-1"});
    const QString percent = saveArrival({.contract = "50%", .invoice = "A_B"});
    const QString old = saveArrival({.date = QDate(2025, 1, 1)});
    set().exec(QStringLiteral("UPDATE DHDT SET SBH = NULL, HTH = NULL, FPH = NULL WHERE BH = ?"), {plain});
    const QString orphan = saveArrival({.supplier = "99", .warehouse = "98"});
    const QDate today(2026, 1, 31);

    struct Case {
        const char* name;
        int box;  // -1: all empty
        const char* text;
        QDate from;
        QStringList found;
    };
    const QDate monthAgo = today.addDays(-30);
    const Case cases[] = {
        {"all empty", -1, "", monthAgo, {plain, percent, orphan}},
        {"all empty, wider range", -1, "", QDate(2024, 1, 1), {plain, percent, old, orphan}},
        {"number", 0, "002", monthAgo, {percent}},
        {"supplier name", 2, "华北", monthAgo, {plain, percent}},
        {"warehouse name", 3, "一号", monthAgo, {plain, percent}},
        {"percent literal", 4, "%", monthAgo, {percent}},
        {"underscore literal", 5, "_", monthAgo, {percent}},
        {"manual number", 1, "SG", QDate(2024, 1, 1), {percent, old, orphan}},
    };
    auto w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog as the list opens it, with a fixed today.
        FrmDHCX q(inst->session, inst->dbs, w.get(), today);
        QObject::connect(&q, &QueryDialog::queried, w.get(), &FrmDHGL::showSelection);
        if (c.box >= 0) q.TB1(c.box)->setText(u8(c.text));
        q.DTP1(0)->setDate(c.from);
        click(q.ImageButton1(2));
        QStringList found;
        for (int i = 1; i <= w->LVL->lineCount(); ++i) found << w->LVL->text(i, 0);
        EXPECT_EQ(found, c.found);
    }

    // Opened from the list: its caption, three buttons, and a query refills the list.
    dialogs.onModalWindow<FrmDHCX>([&](FrmDHCX& d) {
        EXPECT_EQ(d.windowTitle(), u8("到货单据查询"));
        EXPECT_TRUE(d.ImageButton1(2)->isVisible());
        EXPECT_EQ(d.ImageButton1(2)->text(), u8("&F 查 询"));
        EXPECT_FALSE(d.ImageButton1.contains(3));
        d.DTP1(0)->setDate(QDate(2026, 1, 1));
        d.DTP1(1)->setDate(QDate(2026, 1, 31));
        d.TB1(4)->setText(QStringLiteral("50"));
        QTest::keyClick(&d, Qt::Key_F, Qt::ControlModifier);
        d.TB1(4)->setText(QStringLiteral("x"));
        QTest::keyClick(&d, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(d.TB1(4)->text().isEmpty());
    });
    click(w->ImageButton1(Query));
    ASSERT_EQ(w->LVL->lineCount(), 1);
    EXPECT_EQ(w->LVL->text(1, 0), percent);
}

// The list prints the chosen arrival on the arrival form with the list's
// head; one whose supplier and warehouse are gone prints with empty names.
TEST_P(ArrivalListTest, PrintShowsTheArrivalForm) {
    const QString number = saveArrival();
    const QString orphan = saveArrival({.supplier = "99", .warehouse = "98"}, {line("0909", "1", "1", "1")});
    auto w = open();
    choose(*w, number);
    expectArrivalForm([&] { QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier); },
                      {u8("凭单号：") + number, u8("供应商：华北物资"), u8("仓库：一号库"), u8("类别：物资到货"),
                       u8("合同号：HT-1"), u8("发票号：FP-1")},
                      2);
    choose(*w, orphan);
    expectArrivalForm([&] { click(w->ImageButton1(Print)); }, {u8("凭单号：") + orphan, u8("类别：物资到货")}, 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArrivalListTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace list_arrival_test
