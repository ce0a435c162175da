/*
 * Leads the user through six pages to a consumption summary whose columns are chosen by ticks.
 * nextStep() and previousStep() move step_, and showStep() alone turns that number into visible
 * pages and enabled buttons. Going forward from a step below 4 queries the list of the page about
 * to appear, using the category name typed in step 0. A preview then packs the ticked lines into
 * the shared slot arrays, from which runFor() takes both the codes for the calculation and the
 * names for the column headings.
 */
#include "reports/dialogs/FrmBBCLHY.h"

#include "common/text.h"
#include "masterdata/pickers/pickers.h"
#include "masterdata/places/place_pickers.h"
#include "platform/ctrl_keys.h"
#include "platform/errors.h"
#include "reports/dialogs/report_boxes.h"
#include "platform/text_boxes.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vurn::reports {

namespace {

// Buttons of the wizard, by index.
namespace consumption_buttons {
// These values index ImageButton1 and are passed to addButton(), so they must stay in step with
// the setup below. The order on screen is set apart from them, in buttonOrder, where cancel stands
// before quit although its index is higher.
constexpr int kPreview = 0;
constexpr int kNext = 1;
constexpr int kBack = 2;
constexpr int kQuit = 3;
constexpr int kCancel = 4;
}  // namespace consumption_buttons
namespace cb = consumption_buttons;

// Each category's list and the report columns its ticks fill: first slot
// (from 0) and how many.
struct SlotRange {
    int first;
    int count;
};
// Each range begins where the one before ends: 0 + 8 = 8, 8 + 2 = 10, 10 + 2 = 12, and the last
// covers slots 12 and 13. The counts must agree with the limits told to the user in the hints of
// the four list pages.
constexpr SlotRange kRanges[4] = {{0, 8}, {8, 2}, {10, 2}, {12, 2}};

ReportDialogSetup consumptionSetup() {
    ReportDialogSetup s;
    s.caption = QStringLiteral("物资汇总汇总表");
    s.conditionsCaption = QStringLiteral("选择领料单位");
    s.defaultMode = prints::DateMode::All;
    s.previewButton = cb::kPreview;
    s.cancelButton = -1;  // its own "&L 取 消" keeps the category names
    s.quitButton = cb::kQuit;
    s.buttonOrder = {cb::kPreview, cb::kNext, cb::kBack, cb::kCancel, cb::kQuit};
    return s;
}

// "时间段 2004 年 5 月 " (a blank after 月); "时间段 2004-05-01 至 2004-05-31".
prints::PeriodWording consumptionWording() {
    return {QStringLiteral("全部凭单"), QStringLiteral("时间段 "), QStringLiteral(" 月 "), QStringLiteral(" 至 ")};
}

}  // namespace

FrmBBCLHY::FrmBBCLHY(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : ReportDialog(session, databases, consumptionSetup(), parent, today) {
    // Step 5: the units, the warehouse and the period.
    SpecialFrame1->setObjectName(QStringLiteral("LLDW"));
    // Boxes 0 to 3 are kept for the category names of step 0, so the conditions start at 4.
    // runFor() reads them by these same numbers through c.text().
    addBox(4, QStringLiteral("单位编码(&E)："));
    addBox(5, QStringLiteral("领料单位(&F)："));
    addPicker(TB1(5), [this] { pickUnit(); });
    addHiddenBox(6);
    addBox(7, QStringLiteral("仓库名称(&G)："))->setReadOnly(true);
    addPicker(TB1(7), [this] { pickWarehouse(); });
    addButton(cb::kNext, QStringLiteral("下一步 >>"), [this] { nextStep(); });
    addButton(cb::kBack, QStringLiteral("<< 上一步"), [this] { previousStep(); });
    addButton(cb::kCancel, QStringLiteral("&L 取 消"), [this] { cancel(); });

    // Step 0: the four category names.
    BTOP = new QGroupBox(QStringLiteral("类别名称"), this);
    BTOP->setObjectName(QStringLiteral("BTOP"));
    auto* grid = new QGridLayout(BTOP);
    grid->addWidget(new QLabel(QStringLiteral("[填写报表最上面的类别名称]"), BTOP), 0, 0, 1, 2);
    // The letters A to D go on as E to G on step 5, so no two boxes of the wizard share a Ctrl
    // key.
    const char* labels[4] = {"第一物资类别(&A)：", "第二物资类别(&B)：", "第三物资类别(&C)：", "第四物资类别(&D)："};
    for (int i = 0; i < 4; ++i) {
        auto* box = TB1.add(i, new QLineEdit(BTOP));
        auto* label = new QLabel(QString::fromUtf8(labels[i]), BTOP);
        label->setBuddy(box);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(box, i + 1, 1);
        // Ctrl + the letter focuses the box while this step shows.
        keys().bindFocus(platform::CtrlKeys::mnemonic(label->text()), box);
    }
    // Row 0 holds the hint and rows 1 to 4 the boxes; the empty row 5 takes the spare height and
    // keeps them together at the top.
    grid->setRowStretch(5, 1);

    // Steps 1 to 4: the sub-categories of each category, ticked.
    const char* captions[4] = {"第一类别包含", "第二类别包含", "第三类别包含", "第四类别包含"};
    const char* hints[4] = {"[第一类别最多可以明细8个子类别]", "[第二类别最多可以明细2个子类别]",
                            "[第三类别最多可以明细2个子类别]", "[第四类别最多可以明细2个子类别]"};
    for (int i = 0; i < 4; ++i) {
        LB[size_t(i)] = new QGroupBox(QString::fromUtf8(captions[i]), this);
        LB[size_t(i)]->setObjectName(QStringLiteral("LB%1").arg(i + 1));
        auto* page = new QVBoxLayout(LB[size_t(i)]);
        page->addWidget(new QLabel(QString::fromUtf8(hints[i]), LB[size_t(i)]));
        LV[size_t(i)] = newTickedList(LB[size_t(i)], QStringLiteral("   类别编码"), 1500, QStringLiteral("         类别名称"), 2400);
        LV[size_t(i)]->setObjectName(QStringLiteral("LV%1").arg(i + 1));
        page->addWidget(LV[size_t(i)]);
    }

    Frame1 = new StepPanel({QStringLiteral("类别名称"), QStringLiteral("第一类别包含"), QStringLiteral("第二类别包含"),
                            QStringLiteral("第三类别包含"), QStringLiteral("第四类别包含"), QStringLiteral("选择领料单位")},
                           this);
    setSidePanel(Frame1, StepPanel::kWidthTwips);

    takeDigitsOnly(*this);
    // load() runs this step, and showStep() touches BTOP, the LB pages and Frame1, so all of them
    // must exist before load() is called.
    setLoadSteps([this] { showStep(0); });
    setRun([this](const prints::ReportConditions& c) { return runFor(c); });
    load();
    // The names the report is usually made with.
    const char* names[4] = {"主要材料", "低值易耗品", "机械配件", "其他材料"};
    for (int i = 0; i < 4; ++i) TB1(i)->setText(QString::fromUtf8(names[i]));
}

// The base class has to place its controls first, because the pages copy the geometry of
// SpecialFrame1.
void FrmBBCLHY::placeControls() {
    ReportDialog::placeControls();
    // Every step's page covers the condition frame exactly.
    BTOP->setGeometry(SpecialFrame1->geometry());
    for (QGroupBox* page : LB) page->setGeometry(SpecialFrame1->geometry());
}

// Page LB[i] belongs to step i + 1. At step 2, for example, LB[1] shows, back and next are enabled
// and preview is not; at step 5 the condition frame shows, with preview enabled and next disabled.
void FrmBBCLHY::showStep(int step) {
    step_ = step;
    BTOP->setVisible(step == 0);
    for (int i = 0; i < 4; ++i) LB[size_t(i)]->setVisible(step == i + 1);
    SpecialFrame1->setVisible(step == kLastStep);
    ImageButton1(cb::kBack)->setEnabled(step > 0);
    ImageButton1(cb::kNext)->setEnabled(step < kLastStep);
    ImageButton1(cb::kPreview)->setEnabled(step == kLastStep);
    Frame1->showStep(step);
}

void FrmBBCLHY::nextStep() {
    if (step_ >= kLastStep) return;
    // A list is filled anew each time its step is entered forward.
    if (step_ < 4) fillList(step_);
    showStep(step_ + 1);
}

void FrmBBCLHY::previousStep() {
    if (step_ > 0) showStep(step_ - 1);
}

// The names are read before load() and written back after it, so the reset does not cost the user
// their headings. Lists filled earlier need no clearing here: the way from step 0 to the preview
// fills all four again.
void FrmBBCLHY::cancel() {
    QStringList names;
    for (int i = 0; i < 4; ++i) names << platform::boxText(TB1(i));
    load();
    for (int i = 0; i < 4; ++i) TB1(i)->setText(names[i]);
}

void FrmBBCLHY::fillList(int list) {
    platform::ListView* lv = LV[size_t(list)];
    lv->clearLines();
    // The direct sub-categories of every category of the typed name (as
    // typed, blanks kept), grouped by that category's code.
    try {
        // A child row stores 'J' plus its parent's code in SJL, so a parent coded 01 is joined to
        // the rows with SJL J01. If several categories bear the typed name, the children of all of
        // them are listed.
        db::Statement s(databases().AccountSetDatabase,
                        QStringLiteral("SELECT C.WZBM, C.WZMC FROM WZLB P INNER JOIN WZLB C ON C.SJL = 'J' || P.WZBM "
                                       "WHERE P.WZMC = ? AND C.MJ = 0 ORDER BY P.WZBM, C.WZBM"));
        s.exec({platform::boxText(TB1(list))});
        while (s.next()) {
            const int line = lv->addLine(s.text(0), 1);
            lv->setText(line, 1, common::trimBlanks(s.text(1)));
        }
    } catch (const db::DbError& e) {
        // After an error the list holds only the lines read so far, possibly none, and nextStep()
        // still shows its page.
        platform::showError(this, e.userText());
    }
}

// Rebuilds both arrays from the ticks, so nothing stays from an earlier preview. With three ticks
// in the first list and one in the second, slots 0, 1, 2 and 8 are filled, which are columns J1,
// J2, J3 and J9; unused slots stay empty.
void FrmBBCLHY::fillSlots() {
    slotCodes_.fill(QString());
    slotNames_.fill(QString());
    for (int list = 0; list < 4; ++list) {
        const SlotRange range = kRanges[list];
        for (const TickedLine& line : tickedLines(*LV[size_t(list)])) {
            // The first slot of the list's range still without a code; a
            // line that finds none is left out.
            for (int i = range.first; i < range.first + range.count; ++i) {
                if (!common::isBlank(slotCodes_[size_t(i)])) continue;
                slotCodes_[size_t(i)] = line.code;
                slotNames_[size_t(i)] = line.name;
                break;
            }
        }
    }
}

std::optional<prints::ReportRun> FrmBBCLHY::runFor(const prints::ReportConditions& c) {
    // Must come before the conditions and the J headings are built, since both read the slot
    // arrays.
    fillSlots();
    ConsumptionConditions k;
    k.period = c.period;
    k.unitCode = c.text(4);
    k.unitName = c.text(5);
    k.warehouse = c.text(6);
    k.categoryCodes = slotCodes_;
    k.exchangeFactor = session().ExchangeFactor;

    prints::ReportRun r;
    r.table = consumptionTable();
    r.templateName = QStringLiteral("clhy.rpt");
    const db::Connection& accountSet = databases().AccountSetDatabase;
    // The conditions are captured by value, so later changes in the dialog do not reach this run.
    // The connection is captured by reference and has to outlive it.
    r.compute = [k, &accountSet](prints::ReportRows& rows) { FillConsumptionByUnit(accountSet, k, rows); };
    r.formulas.insert(QStringLiteral("SJD"), prints::ReadReportPeriod(c.period, consumptionWording()));
    r.formulas.insert(QStringLiteral("CKMC"), warehouseCaption(c.text(6), c.text(7)));
    for (int i = 0; i < 4; ++i) r.formulas.insert(QStringLiteral("T%1").arg(i + 1), c.text(i));
    // An unused slot still gets its formula, with an empty text as the heading.
    for (int i = 0; i < kConsumptionColumns; ++i)
        r.formulas.insert(QStringLiteral("J%1").arg(i + 1), slotNames_[size_t(i)]);
    return r;
}

// A picker closed without a choice leaves both boxes as they were. Unlike the warehouse name, the
// unit's code and name can also be typed.
void FrmBBCLHY::pickUnit() {
    if (auto u = masterdata::pickUnit(this, session(), databases(), masterdata::UnitRequest::Consumption)) {
        TB1(4)->setText(u->code);
        TB1(5)->setText(u->name);
    }
}

void FrmBBCLHY::pickWarehouse() {
    if (auto w = masterdata::pickWarehouse(this, session(), databases(), masterdata::WarehouseRequest::Consumption)) {
        TB1(6)->setText(w->code);
        TB1(7)->setText(w->name);
    }
}

}  // namespace vurn::reports
