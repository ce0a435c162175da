/*
 * Builds the count sheet run from two independent choices: the sheet layout and whether the
 * figures come from current stock or from a period. Together they select one of four fill
 * functions, while the layout alone decides table and template. The warehouse code sits in a
 * hidden box that its picker writes; the material code and name can be typed or picked. The dialog
 * also places two hints beside the period options, which has to happen after the base class has
 * laid out the controls.
 */
#include "reports/dialogs/FrmBBKCBB.h"

#include "masterdata/pickers/pickers.h"
#include "masterdata/places/place_pickers.h"
#include "platform/text_fit.h"
#include "reports/count_sheet.h"
#include "reports/dialogs/report_boxes.h"

#include <QHBoxLayout>

#include <algorithm>

namespace vurn::reports {

namespace {

ReportDialogSetup countSheetSetup() {
    ReportDialogSetup s;
    s.caption = QStringLiteral("定额资产清点表");
    s.conditionsCaption = QStringLiteral("选择条件进行打印预览");
    // This text captions the option for DateMode::All, which is also the default. runFor reads
    // that mode as current stock, not as vouchers of all dates.
    s.allVouchersText = QStringLiteral("当前库存");
    s.defaultMode = prints::DateMode::All;
    return s;
}

// "当前库存"; "时间段 2003 年 8 月 " (a blank after 月); "时间段 2003-08-01 至 2003-08-31".
prints::PeriodWording countSheetWording() {
    return {QStringLiteral("当前库存"), QStringLiteral("时间段 "), QStringLiteral(" 月 "), QStringLiteral(" 至 ")};
}

}  // namespace

FrmBBKCBB::FrmBBKCBB(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : ReportDialog(session, databases, countSheetSetup(), parent, today) {
    addHiddenBox(0);
    // The warehouse is picked, never typed: the name always names the code.
    addBox(1, QStringLiteral("仓库名称(&A)："))->setReadOnly(true);
    addPicker(TB1(1), [this] { pickWarehouse(); });
    // Boxes 2 and 3 stay open for typing, unlike the warehouse: they are filters that need not
    // name an existing entry.
    addBox(2, QStringLiteral("物资编码(&B)："));
    addRow(new QLabel(QStringLiteral("[前包含]")), 300);
    addBox(3, QStringLiteral("物资名称(&D)："));
    addPicker(TB1(3), [this] { pickCategory(); });

    auto* layouts = new QWidget;
    auto* row = new QHBoxLayout(layouts);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Option2.add(0, new QRadioButton(QStringLiteral("标准 [A4]"), layouts)));
    row->addWidget(Option2.add(1, new QRadioButton(QStringLiteral("Tarvik专用 [A3]"), layouts)));
    row->addStretch(1);
    addRow(layouts, 390);

    // The hints are created without a position; placeHints gives them one whenever the controls
    // are placed.
    hintCurrentStock = new QLabel(QStringLiteral("[所有下账凭单]"), Frame2);
    hintDates = new QLabel(QStringLiteral("[限时库存包括没有下账的凭单]"), Frame2);

    takeDigitsOnly(*this);
    // As a load step, the standard layout is chosen again each time those steps run, whatever was
    // chosen before.
    setLoadSteps([this] { Option2(0)->setChecked(true); });
    setRun([this](const prints::ReportConditions& c) -> std::optional<prints::ReportRun> { return runFor(c); });
    load();
}

// Fixes both choices before it builds the run, so a later click in the dialog does not change what
// the compute step fills.
prints::ReportRun FrmBBKCBB::runFor(const prints::ReportConditions& c) {
    CountSheetConditions cc;
    cc.period = c.period;
    cc.warehouse = c.text(0);
    cc.catalogue.codePrefix = c.text(2);
    cc.catalogue.nameContains = c.text(3);
    cc.exchangeFactor = session().ExchangeFactor;
    const bool twoColumns = Option2(1)->isChecked();
    const bool fromStock = c.period.mode == prints::DateMode::All;

    prints::ReportRun r;
    r.table = twoColumns ? countSheetTwoColumnTable() : countSheetStandardTable();
    // Lists the count sheet tables other than the one being filled. When the two-column table is
    // chosen, for example, the standard table goes into alsoEmptied.
    for (const QString& t : countSheetTables())
        if (t != r.table.name) r.alsoEmptied << t;
    r.templateName = twoColumns ? QStringLiteral("kcbb_qe.rpt") : QStringLiteral("kcbb_bz.rpt");
    const db::Connection& accountSet = databases().AccountSetDatabase;
    const db::Connection& common = databases().CommonDatabase;
    if (twoColumns) {
        // The two-column fills take the common connection too; the standard ones work with the
        // account set alone. The flag is copied along with the conditions, as both are locals of
        // this method.
        r.compute = [cc, fromStock, &accountSet, &common](prints::ReportRows& rows) {
            if (fromStock) FillCountSheetTwoColumnFromStock(accountSet, common, cc, rows);
            else FillCountSheetTwoColumn(accountSet, common, cc, rows);
        };
    } else {
        r.compute = [cc, fromStock, &accountSet](prints::ReportRows& rows) {
            if (fromStock) FillCountSheetFromStock(accountSet, cc, rows);
            else FillCountSheet(accountSet, cc, rows);
        };
    }
    r.formulas.insert(QStringLiteral("CKMC"), warehouseCaption(c.text(0), c.text(1)));
    // The wording defined above makes the heading name the basis: current stock for DateMode::All,
    // otherwise the month or the two dates.
    r.formulas.insert(QStringLiteral("SJD"), prints::ReadReportPeriod(c.period, countSheetWording()));
    return r;
}

// The hints take their position from the option buttons, so the base class has to place those
// first.
void FrmBBKCBB::placeControls() {
    ReportDialog::placeControls();
    placeHints();
}

void FrmBBKCBB::placeHints() {
    // Each hint stands right of its option's caption, on the option's row.
    const std::pair<QRadioButton*, QLabel*> hints[] = {{Option1(0), hintCurrentStock}, {Option1(2), hintDates}};
    for (const auto& [option, hint] : hints) {
        // Narrows the button to its caption. Otherwise right() would give the end of the button's
        // old width, and the hint could stand far from the text.
        option->resize(option->sizeHint().width(), option->height());
        const int left = option->geometry().right() + 6;
        // Caps the hint at the frame's edge less 4. In a frame 400 wide with left at 180, a hint
        // that wants 250 gets 400 - 180 - 4 = 216.
        const int width = std::min(hint->sizeHint().width(), Frame2->width() - left - 4);
        hint->setGeometry(left, option->y(), width, option->height());
        hint->show();
    }
    // Comes after the loop, when both hints have their geometry and are shown.
    platform::fitControlsToTexts(this);
}

void FrmBBKCBB::pickWarehouse() {
    if (auto w = masterdata::pickWarehouse(this, session(), databases(), masterdata::WarehouseRequest::StockReport)) {
        TB1(0)->setText(w->code);
        TB1(1)->setText(w->name);
    }
}

// Fills the code and the name, and both then act as filters; either can still be edited or cleared
// by hand afterwards.
void FrmBBKCBB::pickCategory() {
    if (auto k = masterdata::pickCategory(this, session(), databases(), masterdata::CategoryRequest::StockReport)) {
        TB1(2)->setText(k->code);
        TB1(3)->setText(k->name);
    }
}

}  // namespace vurn::reports
