/*
 * Collects a warehouse, a category, a period and one of three layouts, and turns them into a
 * report run. The pickers write codes into hidden boxes and names into locked ones; runFor filters
 * by the codes and uses the warehouse name for the heading. The mode and title given to the
 * constructor stay fixed for the window's life and affect the catalogue filter and the printed
 * title. The selected layout decides table, template and fill function together.
 */
#include "reports/dialogs/FrmBBJXCMX.h"

#include "masterdata/pickers/pickers.h"
#include "masterdata/places/place_pickers.h"
#include "reports/dialogs/report_boxes.h"

#include <QVBoxLayout>

namespace vurn::reports {

namespace {

ReportDialogSetup inventorySetup() {
    ReportDialogSetup s;
    s.caption = QStringLiteral("物资进销存报表 [物资单位以记账单位进行换算]");
    s.conditionsCaption = QStringLiteral("选择条件进行报表预览");
    s.allVouchersOption = false;
    s.defaultMode = prints::DateMode::AccountPeriod;
    return s;
}

}  // namespace

QString FrmBBJXCMX::summaryTitle() { return QStringLiteral("物  资  进  销  存  汇  总  表"); }
QString FrmBBJXCMX::detailTitle() { return QStringLiteral("物  资  进  销  存  明  细  表"); }

FrmBBJXCMX::FrmBBJXCMX(Session& session, db::Databases& databases, InventoryReportMode mode, const QString& title,
                       QWidget* parent, const QDate& today)
    : ReportDialog(session, databases, inventorySetup(), parent, today), mode_(mode), title_(title) {
    // Boxes 0 and 2 hold the codes unseen, boxes 1 and 3 show the names. As the visible boxes are
    // locked, a name cannot be typed that disagrees with its code.
    addHiddenBox(0);
    addBox(1, QStringLiteral("仓库名称(&A)："))->setReadOnly(true);
    addPicker(TB1(1), [this] { pickWarehouse(); });
    addHiddenBox(2);
    addBox(3, QStringLiteral("所属类别(&B)："))->setReadOnly(true);
    addPicker(TB1(3), [this] { pickCategory(); });

    // The three buttons get a parent widget of their own. Qt makes radio buttons exclusive within
    // one parent, so choosing a layout does not clear a period option.
    auto* layouts = new QWidget;
    auto* column = new QVBoxLayout(layouts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const QString captions[] = {QStringLiteral("标准格式"), QStringLiteral("不分入库出库形式 [包含累计出入库统计]"),
                                QStringLiteral("区分入库出库形式")};
    // The index i is also what runFor tests, so the order of the captions must match its branches:
    // 0 standard, 1 cumulative, 2 by kind.
    for (int i = 0; i < 3; ++i) column->addWidget(Option2.add(i, new QRadioButton(captions[i], layouts)));
    // The layout stays as chosen for the window's life; cancel leaves it.
    Option2(0)->setChecked(true);
    addRow(layouts, 3 * 300 + 90);

    takeDigitsOnly(*this);
    // The stated return type wraps the plain ReportRun in the optional that a run callback may
    // leave empty; this dialog adds no refusal of its own.
    setRun([this](const prints::ReportConditions& c) -> std::optional<prints::ReportRun> { return runFor(c); });
    load();
}

// Reads the layout buttons at the moment of the call, while the other conditions come from the
// snapshot. The fill functions keep a copy of the conditions and references to the two
// connections, which must outlive the run.
prints::ReportRun FrmBBJXCMX::runFor(const prints::ReportConditions& c) {
    InventoryConditions ic;
    ic.period = c.period;
    ic.warehouse = c.text(0);
    ic.catalogue.codePrefix = c.text(2);
    // The mode works here alone: Summary limits the catalogue to categories, Detail does not. The
    // three layouts are open to both.
    ic.catalogue.categoriesOnly = mode_ == InventoryReportMode::Summary;
    ic.exchangeFactor = session().ExchangeFactor;

    prints::ReportRun r;
    const db::Connection& accountSet = databases().AccountSetDatabase;
    const db::Connection& common = databases().CommonDatabase;
    // Table, template and fill function must change as a set, since the template prints the rows
    // that the function puts into that table. Layout 0 has no test of its own and is the last
    // branch.
    if (Option2(1)->isChecked()) {
        r.table = inventoryCumulativeTable();
        r.templateName = QStringLiteral("jxc_lj.rpt");
        r.compute = [ic, &accountSet, &common](prints::ReportRows& rows) {
            FillInventoryCumulative(accountSet, common, ic, rows);
        };
    } else if (Option2(2)->isChecked()) {
        r.table = inventoryByKindTable();
        r.templateName = QStringLiteral("jxc_all.rpt");
        r.compute = [ic, &accountSet, &common](prints::ReportRows& rows) {
            FillInventoryByKind(accountSet, common, ic, rows);
        };
    } else {
        r.table = inventoryStandardTable();
        r.templateName = QStringLiteral("jxc_bz.rpt");
        r.compute = [ic, &accountSet, &common](prints::ReportRows& rows) {
            FillInventoryStandard(accountSet, common, ic, rows);
        };
    }
    r.formulas.insert(QStringLiteral("CKMC"), warehouseCaption(c.text(0), c.text(1)));
    r.formulas.insert(QStringLiteral("SJD"), prints::ReadReportPeriod(c.period, prints::PeriodWording::styleB()));
    r.formulas.insert(QStringLiteral("MC"), title_);
    return r;
}

// Code and name are set together or not at all, so leaving the picker without a choice keeps the
// earlier warehouse.
void FrmBBJXCMX::pickWarehouse() {
    if (auto w = masterdata::pickWarehouse(this, session(), databases(), masterdata::WarehouseRequest::MovementDetail)) {
        TB1(0)->setText(w->code);
        TB1(1)->setText(w->name);
    }
}

void FrmBBJXCMX::pickCategory() {
    if (auto k = masterdata::pickCategory(this, session(), databases(), masterdata::CategoryRequest::StockMovementReport)) {
        TB1(2)->setText(k->code);
        TB1(3)->setText(k->name);
    }
}

}  // namespace vurn::reports
