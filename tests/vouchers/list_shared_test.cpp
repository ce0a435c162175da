// What every management list shares, driven over all ten lists on both
// engines: a delete deletes at most one voucher and reloads the list, each
// splitter lays its lists out by its own constants, the line lists' widths;
// and the texts in which the stocktake and opening-balance lists refuse to
// cancel an unposted voucher.

#include "vouchers/adjustment/FrmGTGL.h"
#include "vouchers/arrival/FrmDHD.h"
#include "vouchers/arrival/FrmDHGL.h"
#include "vouchers/opening/FrmBEIFGL.h"
#include "vouchers/purchasereturn/FrmTHDGL.h"
#include "vouchers/returntostock/FrmTKDGL.h"
#include "vouchers/scrap/FrmPFGL.h"
#include "vouchers/stockin/FrmRKGL.h"
#include "vouchers/stockout/FrmLLGL.h"
#include "vouchers/stocktake/FrmPYKCXP.h"
#include "vouchers/stocktake/FrmPYKGL.h"
#include "vouchers/transfer/FrmCKDCXP.h"
#include "vouchers/transfer/FrmCKDGL.h"
#include "vouchers/voucher_store.h"

#include "master_rows.h"
#include "platform/geometry.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace list_shared_test {

using test::click;
using test::u8;

using Opener = std::function<std::unique_ptr<VoucherManagementList>(Session&, db::Databases&)>;

template <class W>
Opener opener() {
    return [](Session& s, db::Databases& d) { return std::make_unique<W>(s, d); };
}

struct ListKind {
    const char* name;
    VoucherKind kind;
    Opener open;
};

const ListKind kLists[] = {
    {"stock-in", VoucherKind::StockIn, opener<FrmRKGL>()},
    {"stock-out", VoucherKind::StockOut, opener<FrmLLGL>()},
    {"arrival", VoucherKind::Arrival, opener<FrmDHGL>()},
    {"purchase return", VoucherKind::PurchaseReturn, opener<FrmTHDGL>()},
    {"return to stock", VoucherKind::ReturnToStock, opener<FrmTKDGL>()},
    {"transfer", VoucherKind::Transfer, opener<FrmCKDGL>()},
    {"adjustment", VoucherKind::SpecAdjust, opener<FrmGTGL>()},
    {"scrap", VoucherKind::Scrap, opener<FrmPFGL>()},
    {"stocktake", VoucherKind::Stocktake, opener<FrmPYKGL>()},
    {"opening balance", VoucherKind::OpeningBalance, opener<FrmBEIFGL>()},
};

class SharedListTest : public test_rows::VoucherWindowTest {
protected:
    void SetUp() override {
        VoucherWindowTest::SetUp();
        if (HasFatalFailure()) return;
        inst->session.StartYear = QStringLiteral("2026");
        inst->session.StartMonth = QStringLiteral("1");
        inst->session.CurSetCode = QStringLiteral("1");
        forbidNegativeStock();
        material("0101001", "螺纹钢");
        material("0101002", "盘圆");
        partner(Master::Warehouse, "01", "一号库");
    }

    db::Connection& set() { return inst->dbs.AccountSetDatabase; }

    std::unique_ptr<VoucherManagementList> open(const ListKind& l) {
        auto w = l.open(inst->session, inst->dbs);
        w->show();
        return w;
    }

    // An unposted voucher of the kind with one line of 0101001 in warehouse
    // 01, as the list names it: its number, or a stocktake row's material.
    QString unposted(VoucherKind kind, const char* material = "0101001") {
        const VoucherKindDescription& k = voucherKind(kind);
        if (!k.isNumbered()) {
            test::insertRow(set(), db::DatabaseKind::AccountSet, QStringLiteral("PYK"),
                            {{"WZBM", u8(material)},
                             {"CKBH", u8("01")},
                             {"SL", Money::of("1")},
                             {"JE", Money::of("10")},
                             {"ZN", 2026},
                             {"ZY", 1},
                             {"ZL", u8("盘盈")},
                             {"RQ", QDate(2026, 1, 20)},
                             {"SHBIT", db::Flag{false}}});
            return u8(material);
        }
        VoucherData v;
        v.head = {{"RQ", QDate(2026, 1, 15)}};
        if (kind == VoucherKind::OpeningBalance) v.head["CKBH"] = u8("01");
        else if (kind == VoucherKind::Transfer) v.head["CCBH"] = v.head["RCBH"] = u8("01");
        else v.head["CBH"] = u8("01");
        const Money one = Money::of("1"), ten = Money::of("10");
        if (kind == VoucherKind::SpecAdjust)
            v.lines = {{{"CWZBM", u8(material)}, {"CSL", one}, {"CJE", ten}, {"RWZBM", u8("0101002")},
                        {"RSL", one}, {"RJE", ten}}};
        else
            v.lines = {{{"WZBM", u8(material)}, {"SL", one}, {"DJ", ten}, {"JE", ten}}};
        const SaveResult r = SaveVoucher(set(), inst->session, k, v);
        EXPECT_TRUE(r) << r.message.toStdString();
        return r.number;
    }

    qint64 heads(VoucherKind kind) {
        return set().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + voucherKind(kind).headTable).toLongLong();
    }

    test::ScriptedDialogs dialogs;
};

// The delete question of a list line in its kind's words.
QString question(VoucherKind kind, const QString& name) {
    const QString& q = voucherKind(kind).messages.confirmDelete;
    if (voucherKind(kind).isNumbered()) return withNumber(q, name);
    return QString(q).replace(QStringLiteral("%1"), u8("一号库")).replace(QStringLiteral("%2"), name);
}

// Two unposted vouchers selected: the first one the user confirms is
// deleted, the list is reloaded with nothing selected and no lines shown,
// and the command asks about nothing after it.
TEST_P(SharedListTest, DeleteDeletesAtMostOneVoucherAndReloadsTheList) {
    struct Answers {
        const char* name;
        std::vector<Answer> answers;
        int deleted;  // 0 the first, 1 the second
    };
    const Answers cases[] = {{"Yes to the first", {Answer::Yes}, 0}, {"No, then Yes", {Answer::No, Answer::Yes}, 1}};
    for (const ListKind& l : kLists) {
        for (const Answers& c : cases) {
            SCOPED_TRACE(std::string(l.name) + ": " + c.name);
            const VoucherKindDescription& k = voucherKind(l.kind);
            set().exec(QStringLiteral("DELETE FROM ") + k.headTable);
            if (k.hasLines()) set().exec(QStringLiteral("DELETE FROM ") + k.lineTable);
            const QString names[2] = {unposted(l.kind, "0101001"), unposted(l.kind, "0101002")};
            auto w = open(l);
            ASSERT_EQ(w->LVL->lineCount(), 2);
            w->LVL->selectLine(1);
            w->LVL->selectLine(2);
            w->showLines();
            if (k.hasLines()) {
                EXPECT_EQ(w->LVR->lineCount(), 2);
            }
            dialogs.clear();
            for (Answer a : c.answers) dialogs.answer(a);
            click(w->ImageButton1(VoucherManagementList::Delete));

            QStringList asked;
            for (int i = 0; i <= c.deleted; ++i) asked << question(l.kind, names[i]);
            EXPECT_EQ(dialogs.texts(), asked);
            EXPECT_EQ(heads(l.kind), 1);
            ASSERT_EQ(w->LVL->lineCount(), 1);
            EXPECT_EQ(w->LVL->text(1, 0), names[1 - c.deleted]);
            EXPECT_TRUE(w->LVL->selectedLines().isEmpty());
            EXPECT_EQ(w->LVR->lineCount(), 0);
        }
    }
}

// A list longer than a page shows its first heads at once; the rest come in
// on later turns of the event loop, and the list ends as one statement would
// list it: every head once, in number order, or sorted as the user sorted it.
TEST_P(SharedListTest, ALongListComesInPageByPageInItsOrder) {
    const int n = 1250;
    const auto number = [](int i) { return QStringLiteral("D%1").arg(i, 5, 10, QChar(u'0')); };
    // Stored in the reverse of their order, so the order is the list's own.
    for (int i = n - 1; i >= 0; --i)
        test::insertRow(set(), db::DatabaseKind::AccountSet, QStringLiteral("DHDT"),
                        {{"BH", number(i)}, {"RQ", QDate(2026, 1, 15)}, {"CBH", u8("01")}, {"SHBIT", db::Flag{false}}});
    const ListKind& arrivals = kLists[2];
    ASSERT_EQ(arrivals.kind, VoucherKind::Arrival);
    auto w = open(arrivals);
    EXPECT_GT(w->LVL->lineCount(), 0);
    EXPECT_TRUE(w->headsPending());
    for (QElapsedTimer t; w->headsPending() && (!t.isValid() || t.elapsed() < 60000);) {
        if (!t.isValid()) t.start();
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(w->headsPending());
    ASSERT_EQ(w->LVL->lineCount(), n);
    for (int line = 1; line <= n; ++line) ASSERT_EQ(w->LVL->text(line, 0), number(line - 1)) << line;
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // Sorted by number the other way, a refill sorts every page in.
    w->LVL->sortByText(0, Qt::DescendingOrder);
    w->refresh();
    w->finishHeads();
    ASSERT_EQ(w->LVL->lineCount(), n);
    for (int line = 1; line <= n; ++line) ASSERT_EQ(w->LVL->text(line, 0), number(n - line)) << line;
}

// The stocktake and opening-balance lists refuse to cancel an unposted
// voucher in their own words (the posting manager keeps its texts).
TEST_P(SharedListTest, CancellingAnUnpostedVoucherIsRefusedInTheListsWords) {
    struct Case {
        const ListKind* list;
        const char* question;
        const char* refusal;  // %1 the voucher's name
    };
    const Case cases[] = {
        {&kLists[8], "您确认要将选中的盘点信息取消下账改变库存吗？",
         "对不起，仓库名称为 [一号库] 物资编码为 [%1] 的盘点信息没有经过下账，不得取消下账！"},
        {&kLists[9], "您确认要将选中的凭单进行取消下账处理减少库存吗？", "对不起，凭单已经取消下账，不得重复取消下账！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list->name);
        const QString name = unposted(c.list->kind);
        auto w = open(*c.list);
        ASSERT_EQ(w->LVL->lineCount(), 1);
        w->LVL->selectLine(1);
        dialogs.clear();
        dialogs.answer(Answer::Yes);
        click(w->ImageButton1(VoucherManagementList::Unpost));
        EXPECT_EQ(dialogs.texts(), QStringList({u8(c.question), u8(c.refusal).replace(QStringLiteral("%1"), name)}));
        EXPECT_EQ(set().scalar(QStringLiteral("SELECT COUNT(*) FROM KC")).toLongLong(), 0);
    }
}

// Each list's splitter by its own constants: the design layout on opening,
// and where the bar is let go just past its limit, at its limit and left of
// 300 twips.
TEST_P(SharedListTest, EachSplitterLaysItsListsOutByItsOwnConstants) {
    struct Case {
        const ListKind* list;
        platform::SplitterLayout design;
        int limit;
        int frameWidth;
        int leftExtra;
        int rightMargin;
        int windowWidth;  // 0: not checked
        // Further drops: where, and whether the bar snaps back to the design.
        std::vector<std::pair<int, bool>> drops;
    };
    const Case cases[] = {
        {&kLists[0], {6675, 6720, 6810, 2145}, 8700, 9045, 50, 150, 0, {}},
        {&kLists[1], {7515, 7545, 7635, 2145}, 9300, 9855, 50, 130, 11370, {}},
        {&kLists[2], {7845, 7890, 7980, 2145}, 9000, 10215, 50, 150, 11715, {}},
        {&kLists[3], {6675, 6720, 6810, 2145}, 8700, 9045, 50, 150, 0, {{8500, false}, {8200, false}}},
        {&kLists[4], {6675, 6720, 6810, 2145}, 8300, 9045, 50, 150, 0, {{8500, true}, {8200, false}}},
        {&kLists[5], {7845, 7860, 7950, 2145}, 9000, 10185, 70, 100, 0, {}},
        {&kLists[6], {6255, 6270, 6360, 2145}, 8000, 8595, 80, 80, 0, {}},
        {&kLists[7], {7125, 7170, 7260, 2145}, 9000, 9495, 50, 110, 0, {}},
        {&kLists[9], {7845, 7875, 7965, 1395}, 9000, 9435, 50, 130, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list->name);
        auto w = open(*c.list);
        const auto same = [](const platform::SplitterLayout& a, const platform::SplitterLayout& b) {
            EXPECT_EQ(a.leftWidth, b.leftWidth);
            EXPECT_EQ(a.barLeft, b.barLeft);
            EXPECT_EQ(a.rightLeft, b.rightLeft);
            EXPECT_EQ(a.rightWidth, b.rightWidth);
        };
        same(w->splitter().layout(), c.design);
        EXPECT_EQ(w->SpecialFrame1->width(), platform::twips(c.frameWidth));
        EXPECT_EQ(w->LVL->width(), platform::twips(c.design.leftWidth));
        EXPECT_EQ(w->LVR->x(), platform::twips(c.design.rightLeft));
        // The line list ends inside the frame, the buttons beside it.
        EXPECT_LT(w->LVR->geometry().right(), w->SpecialFrame1->width());
        EXPECT_GT(w->ImageButton1(0)->x(), w->SpecialFrame1->geometry().right());
        EXPECT_LE(w->ImageButton1(0)->geometry().right(), w->width());
        if (c.windowWidth) {
            EXPECT_EQ(w->width(), platform::twips(c.windowWidth));
        }

        const auto dropAt = [&](int barLeft) {
            w->splitter().reset();
            QTest::mousePress(w->PS1, Qt::LeftButton, {}, QPoint(0, 10));
            // The release reports the pointer in twips within the bar.
            w->splitter().release(barLeft - c.design.barLeft);
            EXPECT_EQ(w->splitter().dragX(), platform::SplitterDrag::kNoDrag);
            EXPECT_EQ(w->LVL->width(), platform::twips(w->splitter().layout().leftWidth));
            return w->splitter().layout();
        };
        const auto byRule = [&](int barLeft) {
            const int left = barLeft - 105 + c.leftExtra;
            return platform::SplitterLayout{left, barLeft, barLeft + 105, c.frameWidth - left - 105 - c.rightMargin};
        };
        same(dropAt(c.limit + 1), c.design);
        same(dropAt(c.limit), byRule(c.limit));
        same(dropAt(299), byRule(2520));
        same(dropAt(300), byRule(300));
        EXPECT_EQ(w->LVL->width(), platform::twips(300 - 105 + c.leftExtra));
        for (const auto& [barLeft, design] : c.drops) {
            SCOPED_TRACE(barLeft);
            same(dropAt(barLeft), design ? c.design : byRule(barLeft));
        }
    }
}

// The line lists take their own widths: code, name and size 1440, unit
// 1000, brand and origin 900 (the adjustment's two sides 1000), figures and
// remark 1440.
TEST_P(SharedListTest, LineListsTakeTheirOwnWidths) {
    const QList<int> oneSided = {1440, 1440, 1440, 1000, 900, 900, 1440, 1440, 1440, 1440, 0};
    const QList<int> paired = {1440, 1440, 1440, 1000, 1000, 1000, 1440, 1440, 1440, 1440,
                               1440, 1440, 1000, 1000, 1000, 1440, 1440, 1440, 1440};
    for (const ListKind& l : kLists) {
        if (l.kind == VoucherKind::Stocktake || l.kind == VoucherKind::OpeningBalance) continue;
        SCOPED_TRACE(l.name);
        auto w = open(l);
        QList<int> widths;
        for (int c = 0; c < w->LVR->columnCount(); ++c) widths << w->LVR->columnWidthTwips(c);
        EXPECT_EQ(widths, l.kind == VoucherKind::SpecAdjust ? paired : oneSided);
    }
}

// Texts and captions in the kinds' own words: the arrival's delete-line
// question, the transfer query's caption, the stocktake query's remark box
// under its dates.
TEST_P(SharedListTest, KindsOwnTextsAndCaptions) {
    {
        SCOPED_TRACE("arrival delete line");
        const QString number = unposted(VoucherKind::Arrival);
        FrmDHD w(inst->session, inst->dbs);
        w.show();
        w.openStored(number);
        click(w.ImageButton1(VoucherEntryWindow::Edit));
        w.MFG1->setCurrent(1, 3);
        dialogs.clear();
        dialogs.answer(Answer::No);
        click(w.ImageButton1(VoucherEntryWindow::DeleteLine));
        EXPECT_EQ(dialogs.texts(), QStringList{u8("您确认要将编号为 [螺纹钢] 的明细物资删除吗？")});
    }
    {
        FrmCKDCXP d(inst->session, inst->dbs, nullptr, QDate(2026, 1, 31));
        EXPECT_EQ(d.windowTitle(), u8("调库单据查询"));
    }
    {
        SCOPED_TRACE("stocktake query");
        FrmPYKCXP d(inst->session, inst->dbs, nullptr, QDate(2026, 1, 31));
        // Top to bottom: the seven boxes, the kind box, the dates, the remark.
        std::vector<std::pair<QString, QWidget*>> rows;
        for (int i = 0; i < 7; ++i) rows.emplace_back(QStringLiteral("TB1(%1)").arg(i), d.TB1(i));
        rows.emplace_back(QStringLiteral("CB1"), d.CB1);
        rows.emplace_back(QStringLiteral("DTP1(0)"), d.DTP1(0));
        rows.emplace_back(QStringLiteral("TB1(7)"), d.TB1(7));
        for (std::size_t i = 1; i < rows.size(); ++i)
            EXPECT_GT(rows[i].second->y(), rows[i - 1].second->y()) << rows[i].first.toStdString();
        // The last day stands beside the first, or under it where the two
        // cannot show whole side by side; the remark comes after both.
        EXPECT_GE(d.DTP1(1)->y(), d.DTP1(0)->y());
        EXPECT_GT(d.TB1(7)->y(), d.DTP1(1)->y());
        EXPECT_EQ(d.Label1(8)->text(), u8("备注(&J)："));
        EXPECT_EQ(d.Label1(8)->buddy(), d.TB1(7));
        EXPECT_LE(d.TB1(7)->geometry().bottom(), d.CX->height());
    }
}

// Acting on a row far down a long list (past the rows listed at once) reads
// the list anew with the rows around it where they stood and nothing
// selected: a refresh, a posting and its cancelling keep the row itself in
// its place as the current line; a delete keeps the rows above where they
// stood and puts the row after it on its line, as the current line. The
// rest of the list still comes in after.
// The lists that post through the stock engine, set their flag themselves,
// and list rows without a number.
TEST_P(SharedListTest, ActingOnARowKeepsTheReadersPlace) {
    const int n = 300, acted = 185;
    for (const ListKind* l : {&kLists[0], &kLists[2], &kLists[8]}) {
        SCOPED_TRACE(l->name);
        const VoucherKindDescription& k = voucherKind(l->kind);
        for (int i = 0; i < n; ++i) unposted(l->kind);
        auto w = open(*l);
        platform::ListView& v = *w->LVL;
        w->finishHeads();
        ASSERT_EQ(v.lineCount(), n);
        v.scrollTo(v.model()->index(acted - 1, 0), QAbstractItemView::PositionAtCenter);
        QCoreApplication::processEvents();
        const qint64 id = v.recordId(acted), before = v.recordId(acted - 1), after = v.recordId(acted + 1);
        const auto rectOf = [&v](qint64 record) {
            const int line = v.lineOfId(record);
            return line ? v.visualRect(v.model()->index(line - 1, 0)) : QRect();
        };
        const auto top = [&v] { return v.recordId(v.lineAt(QPoint(1, 1))); };
        const QRect actedAt = rectOf(id), beforeAt = rectOf(before), afterAt = rectOf(after);
        ASSERT_TRUE(v.viewport()->rect().contains(actedAt));
        const qint64 topId = top();
        const auto flag = [&] {
            return set().scalar(QStringLiteral("SELECT ") + k.flagColumn + QStringLiteral(" FROM ") + k.headTable +
                                QStringLiteral(" WHERE ID = ?"), {id});
        };

        struct Step {
            const char* name;
            VoucherManagementList::Command command;
            int flag;  // the stored flag after it; -1: the voucher is gone
        };
        const Step steps[] = {{"refresh", VoucherManagementList::Refresh, 0},
                              {"post", VoucherManagementList::Post, 1},
                              {"cancel posting", VoucherManagementList::Unpost, 0},
                              {"delete", VoucherManagementList::Delete, -1}};
        for (const Step& s : steps) {
            SCOPED_TRACE(s.name);
            v.clearSelection();
            v.selectLine(v.lineOfId(id));
            dialogs.clear();
            if (s.command != VoucherManagementList::Refresh) dialogs.answer(Answer::Yes);
            click(w->ImageButton1(s.command));
            EXPECT_TRUE(v.selectedLines().isEmpty());
            if (s.flag < 0) {
                EXPECT_FALSE(flag().isValid());
                EXPECT_EQ(v.lineOfId(id), 0);
                EXPECT_EQ(top(), topId);
                EXPECT_EQ(rectOf(before), beforeAt);
                EXPECT_EQ(rectOf(after), actedAt);
                EXPECT_EQ(v.currentIndex().row() + 1, v.lineOfId(after));
            } else {
                EXPECT_EQ(flag().toInt(), s.flag);
                const int markColumn = l->kind == VoucherKind::Stocktake ? int(FrmPYKGL::PostedMark) : w->kPostedColumn;
                EXPECT_EQ(v.text(v.lineOfId(id), markColumn).trimmed().isEmpty(), s.flag == 0);
                EXPECT_EQ(top(), topId);
                EXPECT_EQ(rectOf(id), actedAt);
                EXPECT_EQ(rectOf(before), beforeAt);
                EXPECT_EQ(rectOf(after), afterAt);
                EXPECT_EQ(v.currentIndex().row() + 1, v.lineOfId(id));
            }
            w->finishHeads();
            EXPECT_EQ(v.lineCount(), s.flag < 0 ? n - 1 : n);
            EXPECT_EQ(rectOf(after), s.flag < 0 ? actedAt : afterAt);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SharedListTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace list_shared_test
