/*
 * Lets the user choose a category, a year and a form of output, then computes the comparison of
 * plan and actual receipts. The constructor builds the controls, fills the year list from the
 * account set and sets the defaults. generate() checks the year, creates the result window, fills
 * it inside the progress window's compute() and shows it only when that succeeds. The table or
 * curve choice is read once, before the computation starts.
 */
#include "charts/FrmJHSJBT.h"

#include "charts/FrmJHSJBTBT.h"
#include "charts/plan_actual.h"
#include "common/account_period.h"
#include "masterdata/pickers/pickers.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/geometry.h"
#include "platform/progress_window.h"
#include "prints/report_run.h"
#include "platform/text_boxes.h"

#include <QGroupBox>

#include <algorithm>

namespace vurn::charts {

using platform::placeTwips;

FrmJHSJBT::FrmJHSJBT(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setObjectName(QStringLiteral("FrmJHSJBT"));
    setWindowTitle(QStringLiteral("计划与实际入库比较分析 [12个月]"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(4140, 2070);
    auto* frame = new QGroupBox(QStringLiteral("选择比较分析条件"), this);
    placeTwips(frame, 120, 60, 3900, 1365);
    Label1.add(0, new QLabel(QStringLiteral("选择物资类别(&A)："), frame));
    placeTwips(Label1(0), 120, 300, 1650, 255);
    // The code goes to the query and the name to the caption, so the picker and the cancel button
    // change both boxes together.
    TB1.add(0, new QLineEdit(frame))->setVisible(false);
    TB1.add(1, new QLineEdit(frame))->setReadOnly(true);
    placeTwips(TB1(1), 1770, 270, 1560, 300);
    Label1(0)->setBuddy(TB1(1));
    IB1 = new QPushButton(QStringLiteral("…"), frame);
    placeTwips(IB1, 3390, 270, 375, 300);
    IB1->setAutoDefault(false);
    Label1.add(1, new QLabel(QStringLiteral("选择比较年度(&B)："), frame));
    placeTwips(Label1(1), 120, 690, 1650, 255);
    // Editable, so that a year missing from the list can still be typed.
    CB1.add(0, new QComboBox(frame))->setEditable(true);
    CB1(0)->setInsertPolicy(QComboBox::NoInsert);  // a typed year never joins the list
    placeTwips(CB1(0), 1770, 660, 1000, 300);
    Label1(1)->setBuddy(CB1(0));
    Label1.add(2, new QLabel(QStringLiteral("年"), frame));
    placeTwips(Label1(2), 2820, 690, 240, 255);
    Option1.add(0, new QRadioButton(QStringLiteral("表格分析"), frame));
    placeTwips(Option1(0), 360, 1020, 1300, 255);
    Option1.add(1, new QRadioButton(QStringLiteral("曲线分析"), frame));
    placeTwips(Option1(1), 2040, 1020, 1300, 255);
    auto button = [this](int i, const QString& caption, int left) {
        auto* b = ImageButton1.add(i, new QPushButton(caption, this));
        placeTwips(b, left, 1500, 1155, 465);
        b->setAutoDefault(false);
    };
    button(2, QStringLiteral("&S 生 成"), 240);
    button(1, QStringLiteral("&C 取 消"), 1500);
    button(0, QStringLiteral("&Q 退 出"), 2760);
    ImageButton1.onClicked([this](int i) {
        if (i == 0) reject();
        else if (i == 1) {
            // Only the category is emptied; the year and the table or curve choice stay as they
            // are.
            TB1(0)->clear();
            TB1(1)->clear();
        } else if (i == 2) generate();
    });
    connect(IB1, &QPushButton::clicked, this, [this] {
        if (auto c = masterdata::pickCategory(this, session_, dbs_, masterdata::CategoryRequest::PlanActualChart)) {
            TB1(0)->setText(c->code);
            TB1(1)->setText(c->name);
        }
    });
    keys().bindFocus(u'A', TB1(1));
    keys().bindFocus(u'B', CB1(0));

    applySkin(session_.SkinFile);
    // A failed read of the years shows the error and leaves the dialog open, since the year can
    // still be typed.
    try {
        CB1(0)->addItems(common::accountYears(dbs_.AccountSetDatabase));
    } catch (const db::DbError& e) {
        platform::showError(this, e.userText());
    }
    // Has to follow addItems: filling an empty combo box makes its first item current, and this
    // replaces that text with today's year.
    CB1(0)->setEditText(QString::number(today.year()));
    Option1(0)->setChecked(true);
}

// Returns false when the year is refused or compute() reports failure, and true after the result
// window has been shown.
bool FrmJHSJBT::generate() {
    const QString yearText = platform::boxText(CB1(0));
    prints::ReportPeriod check;
    check.mode = prints::DateMode::AccountPeriod;
    check.yearText = yearText;
    // The dialog asks for no month, so a fixed valid one lets refusePeriod judge the year alone.
    check.monthText = QStringLiteral("1");
    if (const auto refusal = prints::refusePeriod(check)) {
        platform::information(this, *refusal);
        return false;
    }
    const int year = check.year();
    const QString code = platform::boxText(TB1(0));
    const QString name = platform::boxText(TB1(1));
    const bool table = Option1(0)->isChecked();
    // The result window is filled while the bar shows. The table: the bar's
    // maximum is the number of catalogue rows (1 when there is none) and it
    // steps by one as each row is written; the curves: 10 per month up to 120.
    FrmJHSJBTBT result(session_, this);
    platform::TimedProgressWindow progress(this);
    if (!progress.compute([&](platform::ProgressWindow& p) {
            // Twelve months at 10 each make 120 for the curves; for the table this stands only
            // until the row count is known.
            p.setMaximum(120);
            if (table) {
                const std::vector<PlanActualRow> rows =
                    PlanActualTable(dbs_.AccountSetDatabase, code, year, session_.ExchangeFactor);
                // Set before showTable, which advances the bar once per row: 37 rows give a
                // maximum of 37, no rows give 1.
                p.setMaximum(std::max(int(rows.size()), 1));
                result.showTable(rows, planActualTableCaption(name, yearText), [&p] { p.advance(); });
            } else {
                const platform::ChartData curves =
                    PlanActualCurves(dbs_.AccountSetDatabase, code, year, [&p] { p.advance(10); });
                result.showCurves(curves, planActualCurveCaption(name, yearText));
            }
        }))
        return false;
    // The result window is a local object, so it must be shown and closed before this function
    // returns.
    platform::showModal(&result);
    return true;
}

}  // namespace vurn::charts
