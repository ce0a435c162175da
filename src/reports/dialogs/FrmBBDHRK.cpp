// The arrival against stock-in dialog: its boxes, pickers, defaults and the
// run of a preview.

#include "reports/dialogs/FrmBBDHRK.h"

#include "base/iso_date.h"
#include "common/text.h"
#include "masterdata/pickers/pickers.h"
#include "masterdata/places/place_pickers.h"
#include "platform/ctrl_keys.h"
#include "reports/dialogs/comparison_parts.h"
#include "reports/plan_reports.h"

#include <QFormLayout>

namespace vurn::reports {

namespace {

// Both date boxes are made here, so they share one format and one range, 1753-01-01 to 9999-12-31.
// The box has no parent yet; the form layout it is added to gives it one.
QDateEdit* arrivalDateBox() {
    auto* d = new QDateEdit;
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 31));
    return d;
}

}  // namespace

namespace cdp = comparison_parts;


FrmBBDHRK::FrmBBDHRK(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : ReportDialog(session, databases,
                   [] {
                       // The setup must be complete before the base class is constructed, hence
                       // the lambda called on the spot. Business dates are the mode because the
                       // run reads both ends of the period.
                       ReportDialogSetup s = cdp::setupOf("物资到货入库对比分析", "报表生成条件", 5250);
                       s.defaultMode = prints::DateMode::BusinessDates;
                       return s;
                   }(),
                   parent, today) {
    // Holds the warehouse code, out of sight; pickWarehouse() writes it together with the name in
    // box 1.
    addHiddenBox(0);
    // The warehouse is picked, never typed: the name always names the code.
    addBox(1, QStringLiteral("仓库名称(&A)："))->setReadOnly(true);
    addPicker(TB1(1), [this] { pickWarehouse(); });
    addBox(2, QStringLiteral("包含编码(&B)："));
    addBox(3, QStringLiteral("包含名称(&D)："));
    addPicker(TB1(3), [this] { pickCategory(); });
    // The two dates stand in a frame of their own, as tall as its two rows
    // need in the skin.
    auto* period = new QGroupBox(QStringLiteral("时间段"));
    auto* dates = new QFormLayout(period);
    const QString dateLabels[] = {QStringLiteral("开始日期(&E)："), QStringLiteral("结束日期(&F)：")};
    for (int i : {0, 1}) {
        QDateEdit* box = DTP1.add(i, arrivalDateBox());
        dates->addRow(dateLabels[i], box);
        // The form layout makes the label and its buddy itself, but the Ctrl key has to be bound
        // separately, from the same label text.
        keys().bindFocus(platform::CtrlKeys::mnemonic(dateLabels[i]), box);
    }
    addRow(period, 0);
    setRun([this](const prints::ReportConditions& c) -> std::optional<prints::ReportRun> {
        ArrivalConditions ac;
        ac.catalogue = {c.text(2), c.text(3)};
        ac.warehouse = c.text(0);
        ac.from = c.period.from;
        ac.to = c.period.to;
        ac.exchangeFactor = this->session().ExchangeFactor;
        prints::ReportRun r;
        r.table = arrivalVsStockInTable();
        r.templateName = QStringLiteral("dhrk.rpt");
        r.formulas.insert(QStringLiteral("SJD"), isoDateText(ac.from) + QStringLiteral(" 至 ") + isoDateText(ac.to));
        // With no warehouse picked, or a code of blanks only, the name box has nothing to print,
        // so the heading says that all warehouses are covered.
        r.formulas.insert(QStringLiteral("CKMC"),
                          common::trimBlanks(ac.warehouse).isEmpty() ? QStringLiteral("全部仓库") : c.text(1));
        // The conditions are copied and stay fixed for this run, but the connection is looked up
        // through the dialog when the calculation starts, so the dialog must still exist then.
        r.compute = [this, ac](prints::ReportRows& rows) {
            FillArrivalVsStockIn(this->databases().AccountSetDatabase, ac, rows);
        };
        return r;
    });
    load();
}

// Returning early on a closed picker keeps the former code and name as a matching pair.
void FrmBBDHRK::pickWarehouse() {
    const auto w = masterdata::pickWarehouse(this, session(), databases(), masterdata::WarehouseRequest::ArrivalStockIn);
    if (!w) return;
    TB1(0)->setText(w->code);
    TB1(1)->setText(w->name);
}

void FrmBBDHRK::pickCategory() {
    const auto k = masterdata::pickCategory(this, session(), databases(), masterdata::CategoryRequest::ArrivalStockIn);
    if (!k) return;
    TB1(2)->setText(k->code);
    TB1(3)->setText(k->name);
}

}  // namespace vurn::reports
