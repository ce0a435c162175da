// The plan against actual stock-in dialog: its boxes, the year or month
// option, the picker, defaults and the run of a preview.

#include "reports/dialogs/FrmBBJHSJ.h"

#include "masterdata/pickers/pickers.h"
#include "platform/geometry.h"
#include "reports/dialogs/comparison_parts.h"
#include "reports/plan_reports.h"

#include <QLabel>

namespace vurn::reports {

namespace cdp = comparison_parts;


FrmBBJHSJ::FrmBBJHSJ(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : ReportDialog(session, databases, cdp::setupOf("计划与实际入库对比表", "生成报表条件", 4860, 2550), parent, today) {
    addBox(0, QStringLiteral("包含编码(&A)："));
    addBox(1, QStringLiteral("包含名称(&B)："));
    addPicker(TB1(1), [this] { pickCategory(); });
    addRow(new QLabel(QStringLiteral("[编码前包含,名称前后包含]")), 300);

    // The year option with its year, the month option with its year and
    // month, one under the other.
    auto* period = new QGroupBox(QStringLiteral("时间段"));
    Option1.add(0, new QRadioButton(QStringLiteral("年度"), period));
    Option1.add(1, new QRadioButton(QStringLiteral("月份"), period));
    // CB1(0) is the year of the year option; CB1(1) and CB1(2) are the year and month of the month
    // option, hence two digits for the last. Years can be typed freely, and NoInsert keeps typed
    // values out of the lists.
    for (int i : {0, 1, 2}) {
        auto* box = CB1.add(i, new QComboBox(period));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        cdp::digitsOnly(box, i == 2 ? 2 : 4);
    }
    const auto unit = [period](const char* text, int left, int top) {
        auto* l = new QLabel(QString::fromUtf8(text), period);
        l->setAlignment(Qt::AlignCenter);
        platform::placeTwips(l, left, top, 240, 255);
    };
    for (int i : {0, 1}) {
        // The rows start at 240 and 570, and the combos sit 15 higher, at 225 and 555. The month
        // box and its unit label below repeat 555 and 570 to line up with the second row.
        const int top = 240 + 330 * i;
        platform::placeTwips(Option1(i), 120, top, 750, 255);
        platform::placeTwips(CB1(i), 900, top - 15, 960, 300);
        unit("年", 1875, top);
    }
    platform::placeTwips(CB1(2), 2130, 555, 700, 300);
    unit("月", 2850, 570);
    addRow(period, 945);
    Option1.onClicked([this](int i) { chooseByMonth(i == 1); });

    // Each load returns to the year option, which also disables the month option's two boxes.
    setLoadSteps([this] {
        fillYears(CB1(0));
        chooseByMonth(false);
    });
    setRun([this](const prints::ReportConditions& c) -> std::optional<prints::ReportRun> {
        // The chosen option decides which boxes count. By year, CB1(0) is checked with month 1, so
        // 2004 gives year 2004 and month 1; by month, 2004 and 5 give month 5. The month has
        // meaning only when byMonth is true, so both are passed on.
        const bool byMonth = Option1(1)->isChecked();
        const QString yearText = byMonth ? c.period.yearText : c.combo(0);
        const auto period = cdp::checkedPeriod(this, yearText, byMonth ? c.period.monthText : QStringLiteral("1"));
        if (!period) return std::nullopt;
        PlanActualConditions pc;
        pc.catalogue = {c.text(0), c.text(1)};
        pc.byMonth = byMonth;
        pc.year = period->year();
        pc.month = period->month();
        pc.exchangeFactor = this->session().ExchangeFactor;
        prints::ReportRun r;
        r.table = planVsActualTable();
        r.templateName = QStringLiteral("jhsj.rpt");
        // Built from the typed texts, giving "2004 年 5 月" by month and "2004 年" by year.
        r.formulas.insert(QStringLiteral("SJD"), byMonth ? yearText + QStringLiteral(" 年 ") + c.period.monthText + QStringLiteral(" 月")
                                                         : yearText + QStringLiteral(" 年"));
        r.compute = [this, pc](prints::ReportRows& rows) {
            FillPlanVsActual(this->databases().AccountSetDatabase, pc, rows);
        };
        return r;
    });
    load();
}

// The two radio buttons share a parent, so checking one unchecks the other. Called both on a click
// and on load, this keeps the enabled boxes in agreement with the option that the run reads.
void FrmBBJHSJ::chooseByMonth(bool byMonth) {
    Option1(byMonth ? 1 : 0)->setChecked(true);
    CB1(0)->setEnabled(!byMonth);
    CB1(1)->setEnabled(byMonth);
    CB1(2)->setEnabled(byMonth);
}

// The code and name boxes change together or, without a choice, not at all.
void FrmBBJHSJ::pickCategory() {
    const auto k = masterdata::pickCategory(this, session(), databases(), masterdata::CategoryRequest::PlanActualReport);
    if (!k) return;
    TB1(0)->setText(k->code);
    TB1(1)->setText(k->name);
}

}  // namespace vurn::reports
