/*
 * Runs one dialog for two reports, stock-in and stock-out, told apart only by the caption it
 * carries when the preview starts. The pickers write code and name boxes, the frame hands their
 * texts to runFor() as conditions, and runFor() returns a run whose calculation works on its own
 * copy of them. Load steps and run handler are registered before load() is called.
 */
#include "reports/dialogs/FrmBBCRKLJ.h"

#include "masterdata/pickers/pickers.h"
#include "masterdata/places/place_pickers.h"
#include "reports/dialogs/report_boxes.h"
#include "reports/stock_statistics.h"

#include <QDateEdit>
#include <QLabel>

namespace vurn::reports {

namespace {

ReportDialogSetup cumulativeSetup() {
    ReportDialogSetup s;
    s.caption = QStringLiteral("累计报表");
    s.conditionsCaption = QStringLiteral("生成报表条件");
    // The cut-off date is the only period.
    s.periodOptions = false;
    s.defaultMode = prints::DateMode::All;
    return s;
}

}  // namespace

// runFor() compares the caption with stockOutTitle() exactly and also prints these titles, so an
// opener should take its caption from here.
QString FrmBBCRKLJ::stockInTitle() { return QStringLiteral("入库物资累计汇总表"); }
QString FrmBBCRKLJ::stockOutTitle() { return QStringLiteral("出库物资累计汇总表"); }

FrmBBCRKLJ::FrmBBCRKLJ(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : ReportDialog(session, databases, cumulativeSetup(), parent, today), today_(today) {
    addHiddenBox(0);
    addBox(1, QStringLiteral("选择仓库(&A)："))->setReadOnly(true);
    addPicker(TB1(1), [this] { pickWarehouse(); });
    addBox(2, QStringLiteral("包含编码(&B)："));
    addBox(3, QStringLiteral("包含名称(&D)："));
    addPicker(TB1(3), [this] { pickCategory(); });
    auto* cutOff = DTP1.add(0, new QDateEdit);
    cutOff->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    cutOff->setCalendarPopup(true);
    addField(QStringLiteral("截止日期(&E)："), cutOff);
    addRow(new QLabel(QStringLiteral("[编码前包含,名称前后包含]")), 300);
    // Each load sets the cut-off back to the day given at construction, which is why today_ is
    // kept.
    setLoadSteps([this] { DTP1(0)->setDate(today_); });
    setRun([this](const prints::ReportConditions& c) { return runFor(c); });
    load();
}

std::optional<prints::ReportRun> FrmBBCRKLJ::runFor(const prints::ReportConditions& c) {
    // The dialog's own default caption, 累计报表, is not the stock-out title, so it yields the
    // stock-in report, printed under the stock-in title.
    const bool out = c.caption == stockOutTitle();
    CumulativeConditions cc;
    cc.kind = out ? QStringLiteral("出") : QStringLiteral("入");
    // The cut-off travels as the start of the period; the end is not read.
    cc.cutOff = c.period.from;
    cc.warehouse = c.text(0);
    // A prefix of 01 takes in 0102 but not 1001, while the name part may stand anywhere in the
    // name.
    cc.codePrefix = c.text(2);
    cc.nameContains = c.text(3);
    cc.exchangeFactor = session().ExchangeFactor;

    prints::ReportRun r;
    r.table = cumulativeInOutTable();
    r.templateName = QStringLiteral("crklj.rpt");
    const db::Connection& accountSet = databases().AccountSetDatabase;
    r.compute = [cc, &accountSet](prints::ReportRows& rows) { FillCumulativeInOut(accountSet, cc, rows); };
    r.formulas.insert(QStringLiteral("SJD"), cc.cutOff.toString(Qt::ISODate));
    r.formulas.insert(QStringLiteral("CKMC"), warehouseCaption(c.text(0), c.text(1)));
    r.formulas.insert(QStringLiteral("MC"), out ? stockOutTitle() : stockInTitle());
    return r;
}

// Code and name are set together, since the hidden code selects the figures and the name is what
// the user sees.
void FrmBBCRKLJ::pickWarehouse() {
    if (auto w = masterdata::pickWarehouse(this, session(), databases(), masterdata::WarehouseRequest::MovementTotals)) {
        TB1(0)->setText(w->code);
        TB1(1)->setText(w->name);
    }
}

void FrmBBCRKLJ::pickCategory() {
    if (auto k = masterdata::pickCategory(this, session(), databases(), masterdata::CategoryRequest::StockMovementTotals)) {
        TB1(2)->setText(k->code);
        TB1(3)->setText(k->name);
    }
}

}  // namespace vurn::reports
