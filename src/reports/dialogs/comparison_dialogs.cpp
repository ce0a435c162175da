// The three comparison dialogs on the report frame: their boxes, pickers,
// defaults and the run of a preview.

#include "reports/dialogs/FrmBBDHRK.h"
#include "reports/dialogs/FrmBBJHHZ.h"
#include "reports/dialogs/FrmBBJHSJ.h"

#include "base/iso_date.h"
#include "common/text.h"
#include "masterdata/pickers/pickers.h"
#include "masterdata/places/place_pickers.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "reports/plan_reports.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace vurn::reports {

namespace comparison_dialog_parts {

// The captions arrive as plain char literals and are decoded as UTF-8, so the compiler must keep
// them in that encoding. The standard period options are off because these dialogs lay out their
// own year, month or date boxes.
ReportDialogSetup setupOf(const char* caption, const char* conditions) {
    ReportDialogSetup s;
    s.caption = QString::fromUtf8(caption);
    s.conditionsCaption = QString::fromUtf8(conditions);
    s.periodOptions = false;
    return s;
}

// The box is returned without a parent; the layout it is put into hands it to that layout's
// widget, which then owns it.
QDateEdit* dateBox() {
    auto* d = new QDateEdit;
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 31));
    return d;
}

// A year box takes four digits, a month box two; what is still wrong the
// preview refuses.
void digitsOnly(QComboBox* box, int digits) {
    // lineEdit() is null for a combo box that is not editable, and then nothing is set. The
    // pattern starts at zero digits so that a box can be emptied and retyped: with four digits, ""
    // and "200" may stand, "20035" may not.
    if (QLineEdit* edit = box->lineEdit())
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), edit));
}

// The year (and month) as numbers, or the refusal shown.
std::optional<ReportPeriod> checkedPeriod(QWidget* parent, const QString& year, const QString& month) {
    // Builds an account period from the two texts and leaves the dates empty. The caller gets
    // either a period that refusePeriod accepted or nothing, and in the second case the message
    // has already been shown.
    const ReportPeriod p{DateMode::AccountPeriod, year, month, {}, {}};
    if (const auto refusal = refusePeriod(p)) {
        platform::information(parent, *refusal);
        return std::nullopt;
    }
    return p;
}


}  // namespace comparison_dialog_parts

namespace cdp = comparison_dialog_parts;

// --- Arrivals against stock-in.

FrmBBDHRK::FrmBBDHRK(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : ReportDialog(session, databases,
                   [] {
                       // The lambda is called on the spot, because the base constructor needs the
                       // finished setup before this class's own body can run.
                       ReportDialogSetup s = cdp::setupOf("物资到货入库对比分析", "报表生成条件");
                       s.defaultMode = DateMode::BusinessDates;
                       return s;
                   }(),
                   parent, today) {
    // Box 0 carries the warehouse code for the filter; the picker writes it together with the name
    // in box 1.
    addHiddenBox(0);
    // The warehouse is picked, never typed: the name always names the code.
    addBox(1, QStringLiteral("仓库名称(&A)："))->setReadOnly(true);
    addPicker(TB1(1), [this] { pickWarehouse(); });
    addBox(2, QStringLiteral("包含编码(&B)："));
    addBox(3, QStringLiteral("包含名称(&D)："));
    addPicker(TB1(3), [this] { pickCategory(); });
    // The two dates stand in a frame of their own.
    auto* period = new QGroupBox(QStringLiteral("时间段"));
    auto* dates = new QFormLayout(period);
    const QString dateLabels[] = {QStringLiteral("开始日期(&E)："), QStringLiteral("结束日期(&F)：")};
    for (int i : {0, 1}) {
        QDateEdit* box = DTP1.add(i, cdp::dateBox());
        dates->addRow(dateLabels[i], box);
        // The date rows sit in a form layout of their own, so their keys are bound by hand: the
        // mnemonic in 开始日期(&E) is E, which moves the focus to the first date.
        keys().bindFocus(platform::CtrlKeys::mnemonic(dateLabels[i]), box);
    }
    addRow(period, 900);
    setRun([this](const ReportConditions& c) -> std::optional<ReportRun> {
        ArrivalConditions ac;
        // Code part first, name part second; the braces fill the fields by position, so the order
        // must follow the struct.
        ac.catalogue = {c.text(2), c.text(3)};
        ac.warehouse = c.text(0);
        ac.from = c.period.from;
        ac.to = c.period.to;
        // this-> is needed: inside the constructor the plain name session means the parameter,
        // which the lambda does not capture.
        ac.exchangeFactor = this->session().ExchangeFactor;
        ReportRun r;
        r.table = arrivalVsStockInTable();
        r.templateName = QStringLiteral("dhrk.rpt");
        r.formulas.insert(QStringLiteral("SJD"), isoDateText(ac.from) + QStringLiteral(" 至 ") + isoDateText(ac.to));
        // A blank warehouse code means no restriction, so the heading then says 全部仓库 and not the
        // content of the name box.
        r.formulas.insert(QStringLiteral("CKMC"),
                          common::trimBlanks(ac.warehouse).isEmpty() ? QStringLiteral("全部仓库") : c.text(1));
        // The conditions are copied, but the connection is fetched through this when the rows are
        // filled, so the dialog must still exist at that moment.
        r.compute = [this, ac](ReportRows& rows) {
            FillArrivalVsStockIn(this->databases().AccountSetDatabase, ac, rows);
        };
        return r;
    });
    load();
}

void FrmBBDHRK::pickWarehouse() {
    const auto w = masterdata::pickWarehouse(this, session(), databases(), masterdata::WarehouseRequest::ArrivalStockIn);
    if (!w) return;
    TB1(0)->setText(w->code);
    TB1(1)->setText(w->name);
}

// Leaving the picker without a choice returns early and keeps whatever was typed in the two boxes.
void FrmBBDHRK::pickCategory() {
    const auto k = masterdata::pickCategory(this, session(), databases(), masterdata::CategoryRequest::ArrivalStockIn);
    if (!k) return;
    TB1(2)->setText(k->code);
    TB1(3)->setText(k->name);
}

// --- Plans against actual stock-in.

FrmBBJHSJ::FrmBBJHSJ(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : ReportDialog(session, databases, cdp::setupOf("计划与实际入库对比表", "生成报表条件"), parent, today) {
    addBox(0, QStringLiteral("包含编码(&A)："));
    addBox(1, QStringLiteral("包含名称(&B)："));
    addPicker(TB1(1), [this] { pickCategory(); });
    addRow(new QLabel(QStringLiteral("[编码前包含,名称前后包含]")), 300);

    auto* period = new QGroupBox(QStringLiteral("时间段"));
    auto* grid = new QGridLayout(period);
    // Both options share the parent group box, which is what makes Qt treat them as exclusive.
    Option1.add(0, new QRadioButton(QStringLiteral("年度"), period));
    Option1.add(1, new QRadioButton(QStringLiteral("月份"), period));
    // Boxes 0 and 1 are the years of the two options with four digits, box 2 is the month with two
    // digits and a narrower width.
    for (int i : {0, 1, 2}) {
        auto* box = CB1.add(i, new QComboBox(period));
        box->setEditable(true);
        // Without this, pressing Enter would add a typed year to the drop-down list.
        box->setInsertPolicy(QComboBox::NoInsert);
        cdp::digitsOnly(box, i == 2 ? 2 : 4);
        box->setMinimumWidth(platform::twips(i == 2 ? 700 : 960));
    }
    grid->addWidget(Option1(0), 0, 0);
    grid->addWidget(CB1(0), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("年"), period), 0, 2);
    grid->addWidget(Option1(1), 1, 0);
    grid->addWidget(CB1(1), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("年"), period), 1, 2);
    grid->addWidget(CB1(2), 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("月"), period), 1, 4);
    // The empty sixth column takes up the spare width, so the boxes and their labels stay together
    // at the left.
    grid->setColumnStretch(5, 1);
    addRow(period, 1350);
    // Index 1 is the month option. Sending clicks through chooseByMonth keeps the enabled boxes in
    // step with the chosen option.
    Option1.onClicked([this](int i) { chooseByMonth(i == 1); });

    // Offers the years for the whole-year box and goes back to the year option each time the load
    // steps run.
    setLoadSteps([this] {
        fillYears(CB1(0));
        chooseByMonth(false);
    });
    setRun([this](const ReportConditions& c) -> std::optional<ReportRun> {
        const bool byMonth = Option1(1)->isChecked();
        // The two options have separate year boxes: by month the year comes with the period, for a
        // whole year it is combo 0.
        const QString yearText = byMonth ? c.period.yearText : c.combo(0);
        // A whole year has no month, so "1" stands in to let the same check serve both cases:
        // "2003" is checked as month 1 of 2003. pc.month is then 1 as well, and pc.byMonth tells
        // that it is a year report.
        const auto period = cdp::checkedPeriod(this, yearText, byMonth ? c.period.monthText : QStringLiteral("1"));
        // checkedPeriod has already told the user why, so the preview just ends here.
        if (!period) return std::nullopt;
        PlanActualConditions pc;
        pc.catalogue = {c.text(0), c.text(1)};
        pc.byMonth = byMonth;
        pc.year = period->year();
        pc.month = period->month();
        pc.exchangeFactor = this->session().ExchangeFactor;
        ReportRun r;
        r.table = planVsActualTable();
        r.templateName = QStringLiteral("jhsj.rpt");
        // The heading is built from the texts, while the query conditions use the checked numbers.
        // It reads 2003 年 8 月 for a month and 2003 年 for a year.
        r.formulas.insert(QStringLiteral("SJD"), byMonth ? yearText + QStringLiteral(" 年 ") + c.period.monthText + QStringLiteral(" 月")
                                                         : yearText + QStringLiteral(" 年"));
        r.compute = [this, pc](ReportRows& rows) {
            FillPlanVsActual(this->databases().AccountSetDatabase, pc, rows);
        };
        return r;
    });
    load();
}

// Sets the option and the boxes from one flag, so it serves clicks and loading alike. setChecked()
// does not emit clicked(), so the call from the click handler does not come round again. Disabling
// the other option's boxes shows which year counts.
void FrmBBJHSJ::chooseByMonth(bool byMonth) {
    Option1(byMonth ? 1 : 0)->setChecked(true);
    CB1(0)->setEnabled(!byMonth);
    CB1(1)->setEnabled(byMonth);
    CB1(2)->setEnabled(byMonth);
}

// Here the code is box 0 and the name box 1, as the dialog has no warehouse boxes before them.
void FrmBBJHSJ::pickCategory() {
    const auto k = masterdata::pickCategory(this, session(), databases(), masterdata::CategoryRequest::PlanActualReport);
    if (!k) return;
    TB1(0)->setText(k->code);
    TB1(1)->setText(k->name);
}

// --- The plan summary.

FrmBBJHHZ::FrmBBJHHZ(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : ReportDialog(session, databases, cdp::setupOf("物资计划汇总表", "报表生成条件"), parent, today) {
    // The combo starts with an empty list; the load step below fills in the years. The four-digit
    // limit applies to typed text.
    cdp::digitsOnly(addCombo(0, QStringLiteral("计划年度(&A)："), {}), 4);
    addBox(0, QStringLiteral("包含编码(&B)："));
    addBox(1, QStringLiteral("包含名称(&D)："));
    addPicker(TB1(1), [this] { pickCategory(); });
    setLoadSteps([this] { fillYears(CB1(0)); });
    setRun([this](const ReportConditions& c) -> std::optional<ReportRun> {
        const QString yearText = c.combo(0);
        // The plan summary covers a year, so the month is a fixed "1" that serves the check and is
        // not used further.
        const auto period = cdp::checkedPeriod(this, yearText, QStringLiteral("1"));
        if (!period) return std::nullopt;
        const CatalogueChoice choice{c.text(0), c.text(1)};
        // Copied out as a plain number because the checked period ends with this call, while the
        // compute function runs later.
        const int year = period->year();
        ReportRun r;
        r.table = planSummaryTable();
        r.templateName = QStringLiteral("jhhz.rpt");
        // The heading shows the year as text from the combo box; the fill function gets the
        // checked number.
        r.formulas.insert(QStringLiteral("ZN"), yearText);
        r.compute = [this, choice, year](ReportRows& rows) {
            FillPlanSummary(this->databases().AccountSetDatabase, choice, year, rows);
        };
        return r;
    });
    load();
}

// Replaces code and name together, and both filter the next preview; with no choice made, the
// boxes stay as they were.
void FrmBBJHHZ::pickCategory() {
    const auto k = masterdata::pickCategory(this, session(), databases(), masterdata::CategoryRequest::PlanSummary);
    if (!k) return;
    TB1(0)->setText(k->code);
    TB1(1)->setText(k->name);
}

}  // namespace vurn::reports
