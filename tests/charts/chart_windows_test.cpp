// The chart and payment query windows driven through the dialog seam: their
// refusals, the progress window, the result windows and what they draw.
#include "chart_fixture.h"

#include "charts/FrmCRKBT.h"
#include "charts/commands.h"
#include "charts/FrmFKBT.h"
#include "charts/FrmJHSJBT.h"
#include "charts/FrmJHSJBTBT.h"
#include "charts/pie_result_window.h"
#include "platform/progress_window.h"
#include "queries/FrmWZCXFK.h"
#include "queries/FrmWZCXFKHZ.h"
#include "queries/FrmWZCXJG.h"
#include "queries/payment_query_commands.h"
#include "support/layout_check.h"
#include "support/scripted_dialogs.h"
#include "support/set_builder.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QTest>

using namespace vurn;
using namespace vurn::charts;
using queries::PartnerSide;
using test::u8;

namespace {

// Lets a progress window run its computation and close.
int showAndWait(QDialog* d) {
    // The spy is attached before the dialog is shown so that an early finish is not missed. After
    // ten seconds without a finish the result is -1, which is neither Accepted nor Rejected.
    QSignalSpy finished(d, &QDialog::finished);
    d->show();
    if (!finished.wait(10000)) return -1;
    return d->result();
}

// The delay is a static setting of the progress window and outlasts any one test. Tying it to an
// object's lifetime puts it back to 0 even when a test returns early on a failed assertion.
class ShortDelay {
public:
    ShortDelay() { platform::TimedProgressWindow::setDelay(5); }
    ~ShortDelay() { platform::TimedProgressWindow::setDelay(0); }
};

// Pixels of exactly this colour in the window as drawn.
int pixelsOf(QWidget& w, const QColor& colour) {
    // Pending layout and paint events are handled first, so the grab shows the window's current
    // state. The comparison is exact, so smoothed edge pixels of a slice or curve are not counted;
    // the tests ask for a minimum and not for an exact area.
    QApplication::processEvents();
    const QImage image = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == colour) ++n;
    return n;
}

class ChartWindowTest : public test::ChartTest {
protected:
    // The base set-up comes first because it opens the connections that the windows receive
    // through dbs.
    void SetUp() override {
        test::ChartTest::SetUp();
        // This month, and not the month of the date given to a window, is what the month box is
        // expected to start with.
        session.CurMonth = QStringLiteral("3");
        // These texts hold the colour with blue first. &H00FAD1AF& is red AF, green D1, blue FA,
        // which the plan table test checks on a grid cell.
        session.GridColor1 = QStringLiteral("&H00FAD1AF&");
        session.GridColor2 = QStringLiteral("&H00FFF4E8&");
        session.GridColor3 = QStringLiteral("&H00FFFFFF&");
    }
    Session session;
    // Stands in for the user. A handler has to be registered before the call that opens its
    // dialog: first the one for the progress window, then the one for the result window.
    test::ScriptedDialogs dialogs;
    ShortDelay delay;
};

TEST_P(ChartWindowTest, PaymentPieDialogRefusesWithoutAChoiceAndShowsThePies) {
    supplier("001", "唐钢");
    supplier("002", "首钢", "", true);
    paymentKind("01", "现金");
    voucher("RKDT", "RKDM", {.number = "C1", .partner = "001"}, {{"0101", "100"}});
    a.exec(QStringLiteral("INSERT INTO YY(YY) VALUES(?)"), {QStringLiteral("2004")});

    // The date is passed in, so the defaults do not depend on the day of the run. The year 2005
    // comes from it and the start date is 30 days earlier, 2 May; the month 3 comes from the
    // session.
    FrmFKBT w(session, dbs, nullptr, QDate(2005, 6, 1));
    // Two choices are made at once: options 0 to 2 set the date mode, options 3 and 4 the style.
    // Style 3 needs a supplier, style 4 a payment kind, and each refusal below names the one that
    // is missing.
    EXPECT_TRUE(w.Option1(3)->isChecked());
    EXPECT_TRUE(w.Option1(0)->isChecked());
    EXPECT_FALSE(w.CB1(1)->isEnabled());
    EXPECT_FALSE(w.DTP1(0)->isEnabled());
    EXPECT_TRUE(w.IB1(0)->isEnabled());
    EXPECT_FALSE(w.IB1(1)->isEnabled());
    EXPECT_EQ(w.CB1(1)->currentText(), QStringLiteral("2005"));
    EXPECT_EQ(w.CB1(2)->currentText(), QStringLiteral("3"));
    EXPECT_EQ(w.DTP1(0)->date(), QDate(2005, 5, 2));

    EXPECT_FALSE(w.generate());
    EXPECT_EQ(dialogs.lastText(), u8("对不起，请选择供方名称！"));
    test::click(w.Option1(4));
    EXPECT_FALSE(w.generate());
    EXPECT_EQ(dialogs.lastText(), u8("对不起，请选择付款形式！"));

    // A year that is no number is refused before anything runs.
    w.TB1(2)->setText(QStringLiteral("01"));
    w.TB1(3)->setText(u8("现金"));
    // The year and month are examined only when the account period is chosen. That is why the
    // option is selected for this refusal and set back to all vouchers afterwards.
    test::click(w.Option1(1));
    w.CB1(1)->setEditText(QStringLiteral("20x5"));
    EXPECT_FALSE(w.generate());
    EXPECT_EQ(dialogs.lastText(), u8("对不起，账套年月必须是数字，请重新输入！"));
    test::click(w.Option1(0));

    // The bar steps by 20 as each of the five pies is written.
    QList<int> steps;
    // The handler connects to the bar before it shows the dialog. Connected later, it could miss
    // the first step of 20.
    dialogs.onModal([&steps](QDialog* d) {
        if (auto* bar = d->findChild<QProgressBar*>())
            QObject::connect(bar, &QProgressBar::valueChanged, [&steps](int v) { steps << v; });
        return showAndWait(d);
    });
    // The expectations on the result window sit inside a handler that runs only if the window
    // opens. The flag makes a window that never opens fail the test instead of passing unnoticed.
    bool shown = false;
    dialogs.onModalWindow<PieResultWindow>([&](PieResultWindow& r) {
        shown = true;
        // The result window opens after the computation has ended, so the list of steps is
        // complete by now: five pies at 20 each reach 100.
        EXPECT_EQ(steps, (QList<int>{20, 40, 60, 80, 100}));
        EXPECT_EQ(r.objectName(), QStringLiteral("FrmFKBTJG"));
        EXPECT_EQ(r.windowTitle(), u8("饼图分析"));
        EXPECT_EQ(r.SpecialFrame1->title(), u8("名称为 [现金] 的付款形式 全部凭单 不同供方 饼图分析"));
        EXPECT_EQ(r.shownPie(), 0);
        // The disabled supplier has a column at zero in the data but no slice in the layout, so
        // the two counts differ: two labels, one slice.
        EXPECT_EQ(r.MSCBT(0)->data().columnLabels(), (std::vector<QString>{u8("唐钢"), u8("首钢")}));
        EXPECT_EQ(r.MSCBT(0)->pieLayout().slices.size(), 1u) << "the supplier at 0 is not drawn";
        EXPECT_GT(pixelsOf(r, platform::chartColour(0)), 500) << "the slice is drawn";
        // Choosing a pie hides the others, and the last choice wins. Pie 2 is not the one shown,
        // yet its note can be read, because all the pies are filled when the window opens.
        test::click(r.Option1(3));
        test::click(r.Option1(1));
        EXPECT_EQ(r.shownPie(), 1);
        EXPECT_TRUE(r.MSCBT(0)->isHidden());
        EXPECT_TRUE(r.MSCBT(3)->isHidden());
        EXPECT_EQ(r.MSCBT(2)->noteText(), u8("无数据")) << "nothing of 调拨入库";
    });
    EXPECT_TRUE(w.generate());
    EXPECT_TRUE(shown);
    // The progress window and the result. The earlier refusals opened neither, since a condition
    // is checked before any work starts.
    EXPECT_EQ(dialogs.modalShown().size(), 2);

    // Switching the style empties both choices.
    test::click(w.Option1(3));
    EXPECT_TRUE(w.TB1(2)->text().isEmpty());
    EXPECT_TRUE(w.TB1(3)->text().isEmpty());
}

TEST_P(ChartWindowTest, AFailedComputationClosesTheProgressWindowAndShowsWhy) {
    // An account set whose tables cannot be read.
    test::ScratchDatabase empty(GetParam());
    // The connection is replaced before the window is built because the window reads its year list
    // while it is constructed. The scratch database has no tables, so that read fails at once and
    // gives the first message.
    dbs.AccountSetDatabase = empty.connect();
    FrmFKBT w(session, dbs, nullptr, QDate(2005, 6, 1));
    ASSERT_EQ(dialogs.messages().size(), 1u) << "the year list could not be read";
    // The year box falls back to the year of the given date, so the window can still be used.
    EXPECT_EQ(w.CB1(1)->currentText(), QStringLiteral("2005"));
    w.TB1(0)->setText(QStringLiteral("001"));
    // The computation fails inside the progress window, which then closes by itself. The reason
    // arrives as the second message, and generate() returns false.
    dialogs.onModal(showAndWait);
    EXPECT_FALSE(w.generate());
    EXPECT_EQ(dialogs.modalShown().size(), 1) << "the progress window alone, no result";
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_FALSE(dialogs.lastText().isEmpty());
}

TEST_P(ChartWindowTest, MaterialPiesOfStockOutWithTheStoredOtherKindAndNoLines) {
    unit("01", "一工区");
    material("0101", "螺纹钢");
    voucher("LLDT", "LLDM", {.number = "L1", .partner = "01", .kind = "其它出库"}, {{"0101", "12"}});
    supplier("001", "唐钢");
    voucher("RKDT", "RKDM", {.number = "C1"}, {{"0101", "30"}});
    FrmCRKBT w(session, dbs, nullptr, QDate(2005, 6, 1));
    EXPECT_TRUE(w.RK->isVisibleTo(&w));
    dialogs.onModal(showAndWait);
    dialogs.onModalWindow<PieResultWindow>([&](PieResultWindow& r) {
        EXPECT_EQ(r.objectName(), QStringLiteral("FrmCRKBTRKJG"));
        EXPECT_EQ(r.MSCBT(0)->data().columnLabels(), (std::vector<QString>{u8("0101  螺纹钢")}));
        EXPECT_GT(pixelsOf(r, platform::chartColour(0)), 500) << "the slice is drawn";
    });
    EXPECT_TRUE(w.generate());
    // This text stays in a stock-in box while the other side is used. The brackets for the unit in
    // the title below stay empty, so the hidden frame's boxes do not reach the stock-out query.
    w.TB1(0)->setText(u8("唐"));
    test::click(w.Option2(1));
    EXPECT_FALSE(w.RK->isVisibleTo(&w));
    EXPECT_TRUE(w.LL->isVisibleTo(&w));
    w.TB1(4)->setText(QStringLiteral("01"));
    dialogs.onModal(showAndWait);
    dialogs.onModalWindow<PieResultWindow>([&](PieResultWindow& r) {
        EXPECT_EQ(r.objectName(), QStringLiteral("FrmCRKBTLLJG"));
        EXPECT_EQ(r.Option1(4)->text(), u8("其他出库"));
        EXPECT_EQ(r.SpecialFrame1->title(), u8("名称为 [] 的领料单位 全部凭单 物资编码包含 [01] 物资名称包含 [] 饼图分析"));
        // The voucher is stored as 其它出库, and the option next to this pie reads 其他出库. One slice
        // here means the pie searched for the stored spelling.
        EXPECT_EQ(r.MSCBT(4)->pieLayout().slices.size(), 1u);
        EXPECT_EQ(r.MSCBT(4)->data().columnLabel(0), u8("0101  螺纹钢"));
        // Only the chosen pie is drawn, and the window opens on the first. Without this call the
        // pixel count would be that of pie 0, which holds the same 12.
        r.choose(4);
        EXPECT_GT(pixelsOf(r, platform::chartColour(0)), 500) << "the fifth pie is drawn";
    });
    EXPECT_TRUE(w.generate());
    // Cancel empties only the stock-out boxes.
    test::click(w.ImageButton1(1));
    EXPECT_TRUE(w.TB1(4)->text().isEmpty());
    EXPECT_EQ(w.TB1(0)->text(), u8("唐"));

    w.TB1(4)->setText(QStringLiteral("9"));
    dialogs.onModal(showAndWait);
    dialogs.onModalWindow<PieResultWindow>([&](PieResultWindow& r) {
        EXPECT_EQ(r.MSCBT(0)->data().columnCount(), 0);
        EXPECT_EQ(r.MSCBT(0)->noteText(), u8("无数据"));
        // No pixel at all has the slice colour. This also shows that the frame and the controls of
        // this window do not use it, so the counts above come from the pie.
        EXPECT_EQ(pixelsOf(r, platform::chartColour(0)), 0);
    });
    EXPECT_TRUE(w.generate());
}

TEST_P(ChartWindowTest, PlanAgainstActualShowsTheTableOrTheCurves) {
    material("01", "钢材", false);
    material("0101", "螺纹钢");
    voucher("RKDT", "RKDM", {.number = "C1", .year = 2024, .month = 2}, {{"0101", "90"}});
    // The year box takes its start value from this date. The voucher lies in February of the same
    // year, so nothing has to be typed for it to be found.
    FrmJHSJBT w(session, dbs, nullptr, QDate(2024, 6, 1));
    EXPECT_EQ(w.CB1(0)->currentText(), QStringLiteral("2024"));
    w.TB1(0)->setText(QStringLiteral("01"));
    w.TB1(1)->setText(u8("钢材"));
    dialogs.onModal(showAndWait);
    dialogs.onModalWindow<FrmJHSJBTBT>([&](FrmJHSJBTBT& r) {
        EXPECT_TRUE(r.BG->isVisibleTo(&r));
        EXPECT_FALSE(r.QX->isVisibleTo(&r));
        EXPECT_EQ(r.BG->title(), u8("表格汇总分析   物资类别为 [钢材] 于 [2024] 年"));
        // Row 0 of the grid is the heading, so two catalogue rows make three. The category is in
        // row 1 and its material in row 2.
        ASSERT_EQ(r.MFG1->rows(), 3);
        // The heading ends in three blanks that are part of its text, and a comparison without
        // them fails.
        EXPECT_EQ(r.MFG1->text(0, 9), u8("计划金额   "));
        EXPECT_EQ(r.MFG1->text(1, 2), QStringLiteral("01"));
        // A category row leaves the quantity empty, as its materials may be measured in different
        // units. Its amounts are still shown.
        EXPECT_EQ(r.MFG1->text(1, 8), QString());
        EXPECT_EQ(r.MFG1->text(2, 11), QStringLiteral("90.00"));
        EXPECT_EQ(r.MFG1->cellBackground(1, 2), QColor(0xAF, 0xD1, 0xFA));
    });
    EXPECT_TRUE(w.generate());

    test::click(w.Option1(1));
    dialogs.onModal(showAndWait);
    dialogs.onModalWindow<FrmJHSJBTBT>([&](FrmJHSJBTBT& r) {
        EXPECT_TRUE(r.QX->isVisibleTo(&r));
        EXPECT_FALSE(r.BG->isVisibleTo(&r));
        EXPECT_EQ(r.QX->title(), u8("曲线分析   物资类别为 [钢材] 于 [2024] 年"));
        // Row 1 is February, counted from 0, and column 1 is the actual amount; column 0 is the
        // plan.
        EXPECT_EQ(formatAmount(r.MC1->data().value(1, 1)), QStringLiteral("90.00"));
        // A curve covers far fewer pixels than a slice, hence the lower limit of 50.
        EXPECT_GT(pixelsOf(r, platform::chartColour(1)), 50) << "the actual curve is drawn";
    });
    EXPECT_TRUE(w.generate());

    test::click(w.ImageButton1(1));
    EXPECT_TRUE(w.TB1(0)->text().isEmpty());
    EXPECT_TRUE(w.TB1(1)->text().isEmpty());
    // The box is editable, so any text can stand in it. It is checked only when the result is
    // asked for, and then nothing is opened.
    w.CB1(0)->setEditText(QStringLiteral("two"));
    EXPECT_FALSE(w.generate());
    EXPECT_EQ(dialogs.lastText(), u8("对不起，账套年月必须是数字，请重新输入！"));
}

// The plan chart's bar. The table: its maximum becomes the number of
// catalogue rows before the first is written (1 when none matches) and it
// steps by one as each row stands in the grid. The curves: 10 a month up to
// the design maximum of 120.
TEST_P(ChartWindowTest, PlanAgainstActualStepsTheBarOncePerRowOrTenPerMonth) {
    // Four catalogue rows, three of them at or under 01. The runs below therefore expect 4 steps
    // without a category and 3 with it.
    material("01", "钢材", false);
    material("0101", "螺纹钢");
    material("0102", "线材");
    material("02", "水泥", false);
    voucher("RKDT", "RKDM", {.number = "C1", .year = 2024, .month = 2}, {{"0101", "90"}});
    FrmJHSJBT w(session, dbs, nullptr, QDate(2024, 6, 1));
    struct Step {
        int value, maximum, gridRows;  // the grid's rows when the bar showed the value
        bool operator==(const Step&) const = default;
    };
    // lastMaximum stays at -1 if the work never reports its end, a value that no run expects.
    struct Seen {
        QList<Step> steps;
        int lastMaximum = -1;
    };
    // Runs the dialog once and records what the bar showed.
    auto run = [&](const QString& code) {
        Seen seen;
        w.TB1(0)->setText(code);
        // The connections hold references to local variables. That works because both dialogs open
        // and close inside generate(), before this lambda returns.
        dialogs.onModal([&](QDialog* d) {
            auto* p = qobject_cast<platform::ProgressWindow*>(d);
            auto* bar = d->findChild<QProgressBar*>();
            EXPECT_TRUE(p && bar);
            if (p && bar) {
                QObject::connect(bar, &QProgressBar::valueChanged, [&seen, &w, bar](int v) {
                    // The result window is looked up while the progress window is still running.
                    // It has to exist by then as a child of the dialog, because the rows are
                    // written straight into its grid; -1 records that it was not there.
                    const auto* r = w.findChild<FrmJHSJBTBT*>();
                    seen.steps.append({v, bar->maximum(), r ? r->MFG1->rows() : -1});
                });
                // A run without rows never changes the bar's value, so valueChanged would not
                // reveal its maximum. It is read when the work ends instead.
                QObject::connect(p, &platform::ProgressWindow::workFinished,
                                 [&seen, bar](bool) { seen.lastMaximum = bar->maximum(); });
            }
            return showAndWait(d);
        });
        dialogs.onModalWindow<FrmJHSJBTBT>([](FrmJHSJBTBT&) {});
        EXPECT_TRUE(w.generate());
        return seen;
    };

    const Seen all = run(QString());
    // After the first row the bar shows 1 of 4 and the grid has two rows, the heading and that
    // row. At step 4 the grid has five. A bar that moved before its row was written would show one
    // grid row less at each step.
    EXPECT_EQ(all.steps, (QList<Step>{{1, 4, 2}, {2, 4, 3}, {3, 4, 4}, {4, 4, 5}}));
    const Seen steel = run(QStringLiteral("01"));
    EXPECT_EQ(steel.steps, (QList<Step>{{1, 3, 2}, {2, 3, 3}, {3, 3, 4}}));
    const Seen none = run(QStringLiteral("9"));
    // With no row to write the maximum becomes 1 and not 0. In Qt a progress bar whose minimum and
    // maximum are both 0 shows a busy indicator instead of progress.
    EXPECT_TRUE(none.steps.isEmpty());
    EXPECT_EQ(none.lastMaximum, 1);

    test::click(w.Option1(1));
    const Seen curves = run(QStringLiteral("01"));
    QList<int> values;
    for (const Step& s : curves.steps) {
        values << s.value;
        EXPECT_EQ(s.maximum, 120);
    }
    EXPECT_EQ(values, (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
}

TEST_P(ChartWindowTest, PaymentQuerySummaryAndDetailBySide) {
    supplier("001", "唐钢", "TG");
    unit("01", "一工区", "YG");
    paymentKind("01", "现金");
    material("0101", "螺纹钢");
    // An opening amount of 60 for the supplier. With the voucher's two lines of 20 the total due
    // is 100.00. The 10 paid on the voucher and the instalment of 15 make 25, which is the 25.000%
    // expected in the summary.
    row("GYSYF", {{"GYSBH", u8("001")}, {"JE", Money::of("60")}});
    voucher("RKDT", "RKDM", {.number = "C1", .paid = "10"}, {{"0101", "20"}, {"0101", "20"}});
    row("GYSFK", {{"GYSBH", u8("001")}, {"RBH", u8("H1")}, {"FKBH", u8("01")}, {"JE", Money::of("15")},
                  {"RQ", QDate(2005, 3, 1)}, {"ZN", 2005}, {"ZY", 3}});

    // The same window class serves suppliers and units. The unit has no vouchers here but still
    // gets its row in the summary, and that pass checks mainly the titles and headings of its
    // side.
    for (const PartnerSide side : {PartnerSide::Supplier, PartnerSide::Unit}) {
        queries::FrmWZCXFK w(session, dbs, side, nullptr, QDate(2005, 6, 1));
        const bool s = side == PartnerSide::Supplier;
        EXPECT_EQ(w.windowTitle(), s ? u8("付款情况查询 [汇总/明细]") : u8("收款情况查询 [汇总/明细]"));
        EXPECT_EQ(w.CB1(0)->currentText(), u8("全部账类"));
        EXPECT_EQ(w.CB1(5)->currentText(), u8("全部付款形式"));
        // One payment kind plus the entry for all of them.
        EXPECT_EQ(w.CB1(5)->count(), 2);
        dialogs.onModalWindow<queries::FrmWZCXFKHZ>([&](queries::FrmWZCXFKHZ& r) {
            EXPECT_EQ(r.windowTitle(), u8("付款情况汇总查询结果"));
            // The window caption above is the same for both sides; the frame's title tells them
            // apart.
            EXPECT_EQ(r.SpecialFrame1->title(), s ? u8("全部供方   全部凭单   付款情况汇总")
                                                  : u8("全部领料单位   全部凭单   收款情况汇总"));
            ASSERT_EQ(r.MFG1->rows(), 2);
            if (s) {
                EXPECT_EQ(r.MFG1->text(1, 5), QStringLiteral("100.00"));
                EXPECT_EQ(r.MFG1->text(1, 8), QStringLiteral("25.000%"));
            } else {
                EXPECT_EQ(r.MFG1->text(0, 2), u8("   单位编码"));
            }
            EXPECT_FALSE(r.ImageButton1(1)->isVisible());
        });
        EXPECT_TRUE(w.query());

        // The detail: the supplier's three-line... here two lines and the instalment.
        test::click(w.Option1(1));
        EXPECT_TRUE(w.MX->isVisibleTo(&w));
        w.TB1(0)->setText(QStringLiteral("kept"));
        dialogs.onModalWindow<queries::FrmWZCXJG>([&](queries::FrmWZCXJG& r) {
            EXPECT_EQ(r.windowTitle(), s ? u8("付款明细查询结果") : u8("收款明细查询结果"));
            EXPECT_FALSE(r.ImageButton1(1)->isVisible());
            EXPECT_EQ(r.MFG1->rows().columnCount(), 23);
            if (s) {
                // Unlike the summary grid, this count leaves out the heading: two voucher lines
                // and one instalment. The instalment comes last and is marked in column 22, the
                // last of the 23.
                ASSERT_EQ(r.MFG1->rows().rowCount(), 3);
                EXPECT_EQ(r.MFG1->rows().text(1, 8), QStringLiteral("10.00"));
                EXPECT_EQ(r.MFG1->rows().text(2, 22), u8("分期付款"));
            }
        });
        EXPECT_TRUE(w.query());
        // Cancel on the detail frame leaves the summary's boxes.
        w.TB1(3)->setText(QStringLiteral("C"));
        // Cancel clears the boxes of the frame in view and no others. The "kept" text was put into
        // a summary box beforehand to prove that.
        test::click(w.ImageButton1(1));
        EXPECT_TRUE(w.TB1(3)->text().isEmpty());
        EXPECT_EQ(w.TB1(0)->text(), QStringLiteral("kept"));
        // Ctrl+A belongs to the summary frame: nothing while the detail shows.
        w.show();
        // The key goes to a box of the detail frame, and the summary's first box must not take the
        // focus. The window is shown for this because a hidden one cannot hold the focus.
        w.TB1(4)->setFocus();
        QTest::keyClick(w.TB1(4), Qt::Key_A, Qt::ControlModifier);
        EXPECT_FALSE(w.TB1(0)->hasFocus());
        w.hide();
        // A year that is no number is refused.
        test::click(w.Option1(6));
        w.CB1(3)->setEditText(QStringLiteral("x"));
        EXPECT_FALSE(w.query());
        EXPECT_EQ(dialogs.lastText(), u8("对不起，账套年月必须是数字，请重新输入！"));
    }
}

// Names holding a tab or a line break stay in their cells: every figure
// keeps its heading in the payment summary and in the plan table.
TEST_P(ChartWindowTest, NamesWithTabsAndLineBreaksKeepEveryFigureUnderItsHeading) {
    // The short name has a tab as well, so two neighbouring cells could shift the figures. If the
    // grid were filled from tab-separated text, the 40.00 would end up further to the right.
    supplier("001", "唐\t钢\n一厂", "T\tG");
    paymentKind("01", "现金");
    material("01", "钢\t材", false);
    material("0101", "螺\t纹\n钢");
    voucher("RKDT", "RKDM", {.number = "C1", .paid = "10", .year = 2024, .month = 2}, {{"0101", "20"}, {"0101", "20"}});

    queries::FrmWZCXFK w(session, dbs, PartnerSide::Supplier, nullptr, QDate(2024, 6, 1));
    bool shown = false;
    dialogs.onModalWindow<queries::FrmWZCXFKHZ>([&](queries::FrmWZCXFKHZ& r) {
        shown = true;
        ASSERT_EQ(r.MFG1->rows(), 2);
        // The first two columns are empty. Two lines of 20 give 40.00 due, 10.00 is paid, 30.00 is
        // left, and 10 of 40 is 25.000%.
        const QStringList want = {"", "", "001", u8("唐\t钢\n一厂"), "T\tG", "40.00", "10.00", "30.00", "25.000%"};
        for (int c = 0; c < 9; ++c) EXPECT_EQ(r.MFG1->text(1, c), want[c]) << r.MFG1->text(0, c).toStdString();
    });
    EXPECT_TRUE(w.query());
    EXPECT_TRUE(shown);

    FrmJHSJBT plan(session, dbs, nullptr, QDate(2024, 6, 1));
    plan.TB1(0)->setText(QStringLiteral("01"));
    plan.TB1(1)->setText(u8("钢\t材"));
    dialogs.onModal(showAndWait);
    // The flag is reused for the second window. Without the reset it would still be true from the
    // first, and a plan window that never opened would go unnoticed.
    shown = false;
    dialogs.onModalWindow<FrmJHSJBTBT>([&](FrmJHSJBTBT& r) {
        shown = true;
        ASSERT_EQ(r.MFG1->rows(), 3);
        EXPECT_EQ(r.MFG1->text(1, 3), u8("钢\t材"));
        EXPECT_EQ(r.MFG1->text(1, 9), QStringLiteral("0.00"));
        EXPECT_EQ(r.MFG1->text(1, 11), QStringLiteral("40.00"));
        EXPECT_EQ(r.MFG1->text(2, 2), QStringLiteral("0101"));
        EXPECT_EQ(r.MFG1->text(2, 3), u8("螺\t纹\n钢"));
        EXPECT_EQ(r.MFG1->text(2, 5), u8("吨"));
        EXPECT_EQ(r.MFG1->text(2, 8), QStringLiteral("0.0000"));
        // Two lines of quantity 1, times the material's factor 1. No plan was written, so the
        // planned cells read zero with the decimals of their column and are not left empty.
        EXPECT_EQ(r.MFG1->text(2, 10), QStringLiteral("2.0000"));
        EXPECT_EQ(r.MFG1->text(2, 11), QStringLiteral("40.00"));
    });
    EXPECT_TRUE(plan.generate());
    EXPECT_TRUE(shown);
}

// Text typed into an editable combo and confirmed with Enter is used as it
// stands and never joins the combo's list.
TEST_P(ChartWindowTest, TypedComboTextsNeverJoinTheLists) {
    paymentKind("01", "现金");
    a.exec(QStringLiteral("INSERT INTO YY(YY) VALUES(?)"), {QStringLiteral("2004")});
    // A QComboBox that is editable adds the typed text to its list on Enter unless its insert
    // policy forbids it. The count taken before and after shows whether that happened.
    auto typeAndEnter = [](QComboBox* box) {
        SCOPED_TRACE(box->objectName().toStdString());
        const int before = box->count();
        // Some boxes are disabled until their date mode is chosen, and a disabled box ignores
        // typed keys. Selecting its text next makes the typing replace the old value and not
        // extend it.
        box->setEnabled(true);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), QStringLiteral("1999x"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(box->count(), before);
        EXPECT_EQ(box->currentText(), QStringLiteral("1999x"));
    };
    queries::FrmWZCXFK w(session, dbs, PartnerSide::Supplier, nullptr, QDate(2005, 6, 1));
    w.show();
    for (int i = 0; i <= 5; ++i) typeAndEnter(w.CB1(i));
    FrmFKBT pies(session, dbs, nullptr, QDate(2005, 6, 1));
    pies.show();
    for (int i : {1, 2}) typeAndEnter(pies.CB1(i));
    FrmCRKBT materialPies(session, dbs, nullptr, QDate(2005, 6, 1));
    materialPies.show();
    for (int i : {1, 2}) typeAndEnter(materialPies.CB1(i));
    FrmJHSJBT plan(session, dbs, nullptr, QDate(2005, 6, 1));
    plan.show();
    typeAndEnter(plan.CB1(0));
    // "1999x" is no year, yet nothing complains. Typing and Enter alone do not check the text;
    // that is left to the query itself.
    EXPECT_TRUE(dialogs.messages().empty());
}

// Month 13 or 0 is a number, but of no month: the payment queries and the
// pies say what range the year and month must lie in.
TEST_P(ChartWindowTest, AYearOrMonthOutOfItsRangeIsRefusedWithTheRange) {
    const QString notANumber = u8("对不起，账套年月必须是数字，请重新输入！");
    const QString month = u8("对不起，账套月份必须是1至12之间的数字，请重新输入！");
    const QString year = u8("对不起，账套年份必须是1至9999之间的数字，请重新输入！");
    EXPECT_EQ(queries::monthOutOfRangeText(), month);
    EXPECT_EQ(queries::yearOutOfRangeText(), year);
    struct Case {
        const char* year;
        const char* month;
        QString message;
    };
    // The cases also fix the order of the checks. A text that is no number comes before any range,
    // so "x" with 13 gives the number message. The year comes before the month, so 0 with 13 names
    // the year. " 00 " is read without its blanks and counts as month 0, and an empty month is no
    // number.
    const Case cases[] = {{"2005", "13", month}, {"2005", "0", month},  {"2005", " 00 ", month}, {"0", "3", year},
                          {"20051", "3", year},  {"0", "13", year},     {"2005", "1x", notANumber},
                          {"2005", "", notANumber}, {"x", "13", notANumber}};
    supplier("001", "唐钢");
    queries::FrmWZCXFK w(session, dbs, PartnerSide::Supplier, nullptr, QDate(2005, 6, 1));
    FrmFKBT pies(session, dbs, nullptr, QDate(2005, 6, 1));
    // The payment pies refuse a missing supplier too, and that message would hide the one tested
    // here. The material pies need no such choice.
    pies.TB1(0)->setText(QStringLiteral("001"));
    pies.TB1(1)->setText(u8("唐钢"));
    test::click(pies.Option1(1));
    FrmCRKBT materialPies(session, dbs, nullptr, QDate(2005, 6, 1));
    test::click(materialPies.Option1(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + "-" + c.month);
        // The summary, the detail, the payment pies and the material pies.
        for (int frame : {0, 1}) {
            test::click(w.Option1(frame));
            // Each frame has its own option for the account period, 3 in the summary and 6 in the
            // detail. The year and month are checked only after it is selected.
            test::click(w.Option1(frame == 0 ? 3 : 6));
            w.CB1(frame == 0 ? 1 : 3)->setEditText(QString::fromUtf8(c.year));
            w.CB1(frame == 0 ? 2 : 4)->setEditText(QString::fromUtf8(c.month));
            EXPECT_FALSE(w.query());
            EXPECT_EQ(dialogs.lastText(), c.message);
        }
        // The two windows have no common type with generate() or CB1, so they are held as plain
        // widgets and told apart by address.
        for (auto* window : {static_cast<QWidget*>(&pies), static_cast<QWidget*>(&materialPies)}) {
            auto& combos = window == &pies ? pies.CB1 : materialPies.CB1;
            combos(1)->setEditText(QString::fromUtf8(c.year));
            combos(2)->setEditText(QString::fromUtf8(c.month));
            EXPECT_FALSE(window == &pies ? pies.generate() : materialPies.generate());
            EXPECT_EQ(dialogs.lastText(), c.message);
        }
    }
    EXPECT_TRUE(dialogs.modalShown().empty()) << "nothing ran";
}

// A condition box holding only what the store never keeps (a pasted NUL,
// half of a surrogate pair, a noncharacter) adds no condition: the payment
// query lists what it lists with the box empty, rows whose column is empty
// (no warehouse, no size, no brand) included.
TEST_P(ChartWindowTest, APaymentQueryBoxOfUnstoredCharactersAddsNoCondition) {
    supplier("001", "唐钢", "TG");
    paymentKind("01", "现金");
    material("0101", "螺纹钢");
    voucher("RKDT", "RKDM", {.number = "C1", .paid = "10"}, {{"0101", "20"}, {"0101", "20"}});
    row("GYSFK", {{"GYSBH", u8("001")}, {"RBH", u8("H1")}, {"FKBH", u8("01")}, {"JE", Money::of("15")},
                  {"RQ", QDate(2005, 3, 1)}, {"ZN", 2005}, {"ZY", 3}});
    queries::FrmWZCXFK w(session, dbs, PartnerSide::Supplier, nullptr, QDate(2005, 6, 1));
    // The rows of the summary (boxes 0-2) or of the detail (boxes 3-10).
    const auto rows = [&](bool detail) {
        // Stays at -1 when no result window opens, so a refused query cannot pass for an empty
        // result.
        int n = -1;
        test::click(w.Option1(detail ? 1 : 0));
        if (detail) {
            dialogs.onModalWindow<queries::FrmWZCXJG>([&](queries::FrmWZCXJG& r) { n = r.MFG1->rows().rowCount(); });
        } else {
            dialogs.onModalWindow<queries::FrmWZCXFKHZ>([&](queries::FrmWZCXFKHZ& r) { n = r.MFG1->rows(); });
        }
        EXPECT_TRUE(w.query());
        return n;
    };
    // The counts with all boxes empty are the measure for every later run. The summary's includes
    // the heading row, the detail's does not.
    const int summary = rows(false);
    const int detail = rows(true);
    EXPECT_EQ(detail, 3);
    const QChar nul(u'\0');
    // A NUL alone, a NUL between blanks, the first half of a surrogate pair without its second,
    // and U+FFFF. The second case shows that trimming the blanks alone does not leave an empty
    // condition.
    const QString unstored[] = {QString(nul), QStringLiteral(" ") + nul + QStringLiteral(" "), QString(QChar(0xD83D)),
                                QString(QChar(0xFFFF))};
    // Boxes 0 to 2 belong to the summary and 3 to 10 to the detail, so the index decides which
    // query is run.
    for (int i = 0; i <= 10; ++i) {
        for (const QString& t : unstored) {
            SCOPED_TRACE(std::to_string(i) + " U+" + QString::number(t.trimmed().at(0).unicode(), 16).toStdString());
            w.TB1(i)->setText(t);
            EXPECT_EQ(rows(i >= 3), i >= 3 ? detail : summary);
            // Emptied again so that the next box is tried alone. A box that did add a condition
            // would otherwise distort the counts of those after it.
            w.TB1(i)->clear();
        }
    }
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastText().toStdString();
}

TEST_P(ChartWindowTest, AFailedQueryIsNeverShownAsComplete) {
    // An account set whose instalments cannot be read: the detail shows the
    // voucher lines read before, marked incomplete; the summary shows nothing.
    test::ScratchDatabase broken(GetParam());
    dbs.AccountSetDatabase = broken.connect();
    db::createAccountSetSchema(dbs.AccountSetDatabase);
    // Dropped after the schema is complete, so the voucher lines can be read and the failure comes
    // only at the instalments that follow them.
    dbs.AccountSetDatabase.exec(QStringLiteral("DROP TABLE GYSFK"));
    // The fixture's helpers write to connection a, the shared account set. This test reads another
    // database and needs a builder of its own.
    const test::SetBuilder rows(dbs.AccountSetDatabase);
    rows.paymentKind({u8("01"), u8("现金")});
    rows.supplier({u8("001"), u8("唐钢")});
    // The qualified name matters: inside this test a plain Head would be the fixture's nested
    // struct of C strings, not the builder's type.
    rows.voucher(db::DocumentKind::StockIn,
                 test::Head{.number = u8("C1"), .subKind = u8("采购入库"), .paymentKind = u8("01"), .paid = Money::of("5")},
                 {test::Row{{"WZBM", u8("0101")}, {"JE", Money::of("5")}}});
    queries::FrmWZCXFK w(session, dbs, PartnerSide::Supplier, nullptr, QDate(2005, 6, 1));
    test::click(w.Option1(1));
    dialogs.onModalWindow<queries::FrmWZCXJG>([&](queries::FrmWZCXJG& r) {
        EXPECT_EQ(r.MFG1->rows().rowCount(), 1);
        EXPECT_FALSE(r.MFG1->rows().isComplete());
        EXPECT_NE(r.windowTitle(), u8("付款明细查询结果")) << "the caption says the result is incomplete";
    });
    // The detail counts as answered although it is incomplete, because the lines read so far are
    // shown and marked. The summary below is refused instead: a total without the instalments
    // would be a wrong figure, not a shorter list.
    EXPECT_TRUE(w.query());

    test::click(w.Option1(0));
    const size_t before = dialogs.messages().size();
    EXPECT_FALSE(w.query()) << "no summary window";
    EXPECT_EQ(dialogs.messages().size(), before + 1);
}

// Long supplier names and many slices in the fixed pie window: every slice's
// name and share shows whole beside the pie, in a light and a dark skin.
TEST(PieWindowLayout, EverySliceIsNamedWholeWithItsShare) {
    // Points the program folder at the source tree while the test runs, so that the two skins
    // named below are found. No database is involved; the pies are filled by hand.
    test::ProgramFolderOverride home{QStringLiteral(VURN_SOURCE_DIR)};
    test::ScriptedDialogs dialogs;
    const char* const names[] = {"鞍山钢铁贸易有限公司", "唐山钢铁集团建材销售有限公司第二分公司",
                                 "首钢", "华北第三建筑工程公司材料供应站", "河北敬业钢铁有限公司",
                                 "天津钢管集团股份有限公司", "本溪钢铁（集团）有限责任公司建材分公司",
                                 "包头钢铁", "马鞍山钢铁股份有限公司", "日照钢铁控股集团有限公司",
                                 "沙钢集团", "江苏永钢集团有限公司华北销售公司"};
    const int slices = int(std::size(names));
    PieSet set;
    set.title = u8("付款形式为 [现金] 的供方 全部凭单 饼图分析");
    for (platform::ChartData& pie : set.pies) {
        pie.setColumnCount(slices);
        pie.setRowCount(1);
        for (int c = 0; c < slices; ++c) {
            pie.setColumnLabel(c, u8(names[c]));
            // The amounts run from 1000 to 12000 and add up to 78000, so each slice has a share of
            // its own and none is left out as zero.
            pie.setValue(0, c, Money::fromInt(1000 * (c + 1)));
        }
    }
    for (const char* skin : {"green.vzk", "galaxy.vzk"}) {
        SCOPED_TRACE(skin);
        Session session;
        session.SkinFile = QString::fromLatin1(skin);
        PieResultWindow w(session, PieWindow::FrmFKBTJG);
        w.setPies(set);
        w.show();
        // The layout is settled only after the pending events have run. Positions measured before
        // that would not be those the user sees.
        QCoreApplication::processEvents();
        const QStringList faults = test::layoutFaults(&w);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

        const platform::PieChartView* pie = w.MSCBT(0);
        const QTreeWidget* legend = pie->legend();
        ASSERT_TRUE(legend->isVisible());
        ASSERT_EQ(legend->topLevelItemCount(), slices);
        // The legend is nested inside other widgets, so its rectangle is first moved into the
        // window's coordinates. Only then can it be compared with the window's own area.
        const QRect inWindow(legend->mapTo(&w, QPoint()), legend->size());
        EXPECT_TRUE(w.rect().contains(inWindow));
        // 12 of 78 thousand is "15.38%".
        EXPECT_EQ(legend->topLevelItem(11)->text(0), "15.38%");
        // Nothing lies beside the visible width: the legend does not scroll sideways.
        EXPECT_EQ(legend->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The width actually visible, without the frame or a vertical scroll bar. Both columns are
        // measured against it.
        const int visible = legend->viewport()->width();
        for (int c = 0; c < slices; ++c) {
            const QTreeWidgetItem* line = legend->topLevelItem(c);
            EXPECT_TRUE(line->text(0).endsWith(u'%'));
            // The name is stored unbroken in the item's data, while the text on display has line
            // breaks put in. With the breaks removed the two must agree, so wrapping neither drops
            // nor adds a character.
            EXPECT_EQ(line->data(1, Qt::UserRole).toString(), u8(names[c]));
            EXPECT_EQ(line->text(1).remove(u'\n'), u8(names[c])) << "wrapped, nothing left out";
            // Whole in sight: each line of the share and the name ends inside the viewport,
            // and the row is as tall as its lines.
            for (int col = 0; col < 2; ++col) {
                const QRect cell = legend->visualItemRect(line);
                // The start of the column within the viewport. Adding the width of each line of
                // text gives its right end, which is what must not pass the edge.
                const int left = legend->header()->sectionViewportPosition(col);
                const QStringList lines = line->text(col).split(u'\n');
                for (const QString& l : lines)
                    EXPECT_LE(left + legend->fontMetrics().horizontalAdvance(l), visible) << c << " " << l.toStdString();
                EXPECT_GE(cell.height(), legend->fontMetrics().height() * int(lines.size())) << c;
            }
        }
        EXPECT_EQ(legend->textElideMode(), Qt::ElideNone);
        // The pie keeps the room the legend leaves.
        EXPECT_GE(pie->width() - legend->width(), pie->width() * 2 / 5);
    }
}

// The frame's caption of a supplier of a 29-character name goes on under
// the frame's title, broken at a blank, with nothing left out; a caption
// the frame holds stays its title alone.
TEST(PieWindowLayout, ALongCaptionShowsWholeOnTwoLines) {
    test::ProgramFolderOverride home{QStringLiteral(VURN_SOURCE_DIR)};
    test::ScriptedDialogs dialogs;
    const QString name = u8("中建材华北区域建筑材料供应链管理集团股份有限公司天津分公司");
    // Guards the premise of the cases below. A shorter name might fit the frame, and the captions
    // expected on two lines would then need only one.
    ASSERT_EQ(name.size(), 29);
    struct Case {
        QString caption;
        int lines;
    };
    const Case cases[] = {
        {u8("名称为 [") + name + u8("] 的供方 全部凭单 不同付款形式 饼图分析"), 2},
        {u8("名称为 [") + name + u8("] 的供方 [ 2026-01-01至2026-12-31 ] 不同付款形式 饼图分析"), 2},
        {u8("名称为 [现金] 的付款形式 全部凭单 不同供方 饼图分析"), 1},
    };
    for (const char* skin : {"green.vzk", "galaxy.vzk"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(skin) + " " + c.caption.toStdString());
            Session session;
            session.SkinFile = QString::fromLatin1(skin);
            PieResultWindow w(session, PieWindow::FrmFKBTJG);
            PieSet set;
            set.title = c.caption;
            w.setPies(set);
            w.show();
            QCoreApplication::processEvents();
            // The second line is a label that is present even for a short caption and merely
            // hidden then. A missing label is therefore a failure in all the cases.
            auto* rest = w.SpecialFrame1->findChild<QLabel*>(QStringLiteral("FrameCaptionLine"));
            ASSERT_NE(rest, nullptr);
            EXPECT_EQ(rest->isVisible(), c.lines > 1);
            const QString title = w.SpecialFrame1->title();
            // The caption is broken at a blank, and that blank belongs to neither part. Putting
            // one back between them must give the original text.
            const QString shown = c.lines > 1 ? title + u' ' + rest->text() : title;
            EXPECT_EQ(shown, c.caption);
            if (c.lines > 1) {
                EXPECT_TRUE(c.caption.startsWith(w.SpecialFrame1->title() + u' '));
                // There is also a blank after the opening bracket of a date range. A break there
                // would leave the bracket alone at the end of the title.
                EXPECT_FALSE(w.SpecialFrame1->title().endsWith(u'['));
                // The title takes the first line and the label begins with the second without a
                // break. Two lines therefore mean 2 - 2 = 0 line breaks in the label.
                EXPECT_EQ(rest->text().count(u'\n'), c.lines - 2);
                // The options lie under the caption's lines.
                EXPECT_GT(w.Option1(0)->y(), rest->geometry().bottom());
            }
            const QStringList faults = test::layoutFaults(&w);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        }
    }
}

TEST(ChartCommands, TheMenuItemsOpenTheirWindows) {
    CommandRegistry r;
    queries::RegisterPaymentQueryCommands(r);
    charts::RegisterChartCommands(r);
    test::ScratchDatabase scratch(db::Engine::Sqlite);
    Program p;
    p.dbs.AccountSetDatabase = scratch.connect();
    // The windows read lists, such as the years, while they are built. Without the tables each
    // failed read would give a message, and the last expectation allows none.
    db::createAccountSetSchema(p.dbs.AccountSetDatabase);
    test::ScriptedDialogs dialogs;
    const std::pair<const char*, const char*> windows[] = {{"FrmWZCXFK", "付款情况查询 [汇总/明细]"},
                                                           {"FrmWZCXSK", "收款情况查询 [汇总/明细]"},
                                                           {"FrmFKBT", "付款饼图分析 [多样式]"},
                                                           {"FrmCRKBT", "出入库物资所占比重饼图分析"},
                                                           {"FrmJHSJBT", "计划与实际入库比较分析 [12个月]"}};
    for (const auto& [name, caption] : windows) {
        QString shown;
        // The window is closed as rejected without being shown, after its title has been noted.
        // open() still returns true, so its result says that the command was found and not how the
        // dialog ended.
        dialogs.onModal([&shown](QDialog* d) {
            shown = d->windowTitle();
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(r.open(QString::fromLatin1(name), p, nullptr)) << name;
        EXPECT_EQ(shown, u8(caption)) << name;
    }
    EXPECT_TRUE(dialogs.messages().empty());
}

// Applies to the TEST_P cases of the window fixture. The layout and command tests are plain TESTs
// and run once, independently of the list of engines.
INSTANTIATE_TEST_SUITE_P(Engines, ChartWindowTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& i) { return test::engineName(i.param); });

}  // namespace
