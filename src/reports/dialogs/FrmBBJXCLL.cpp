/*
 * Runs a two-page wizard that turns ticked units, a warehouse, material filters and a period into
 * one report run. The constructor builds both pages and registers the load steps and the run
 * callback before it calls load(). The two pages share one rectangle, and showPage switches them,
 * their buttons and the step panel together. A preview goes through runFor, which takes the ticks
 * straight from LV1 and the other conditions from the snapshot passed in, and gives back a filled
 * ReportRun or nothing.
 */
#include "reports/dialogs/FrmBBJXCLL.h"

#include "masterdata/pickers/pickers.h"
#include "masterdata/places/place_pickers.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "reports/dialogs/report_boxes.h"
#include "reports/inventory_summary.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace vurn::reports {

namespace {

// Buttons of the wizard, by index.
constexpr int kPreview = 0;
constexpr int kNext = 1;
constexpr int kBack = 2;
constexpr int kQuit = 3;
// Slots for ticked units; only the first four are reported.
constexpr int kCollected = 6;
constexpr int kReported = 4;

ReportDialogSetup unitsSetup() {
    ReportDialogSetup s;
    s.caption = QStringLiteral("进销存明细报表（明细4个领料单位）");
    s.conditionsCaption = QStringLiteral("仓库和类别");
    s.allVouchersOption = false;
    s.defaultMode = prints::DateMode::AccountPeriod;
    s.previewButton = kPreview;
    // -1 matches none of the four button indexes: the wizard has no cancel button and is left
    // through kQuit.
    s.cancelButton = -1;
    s.quitButton = kQuit;
    s.buttonOrder = {kPreview, kNext, kBack, kQuit};
    return s;
}

}  // namespace

QString FrmBBJXCLL::noUnitText() {
    return QStringLiteral("对不起，请选择领料单位，如果超出4个领料单位，系统读取前4个领料单位的信息！");
}

FrmBBJXCLL::FrmBBJXCLL(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : ReportDialog(session, databases, unitsSetup(), parent, today) {
    SpecialFrame1->setObjectName(QStringLiteral("CK"));
    addBox(0, QStringLiteral("仓库编码(&A)："));
    addBox(1, QStringLiteral("仓库名称(&B)："));
    // The picker button stands at the name box, but a choice fills the code box as well.
    addPicker(TB1(1), [this] { pickWarehouse(); });
    addRow(new QLabel(QStringLiteral("[编码前包含,名称前后包含]")), 300);
    addBox(2, QStringLiteral("包含编码(&C)："));
    addBox(3, QStringLiteral("包含名称(&D)："));
    addPicker(TB1(3), [this] { pickCategory(); });
    addButton(kNext, QStringLiteral("下一步 >>"), [this] { nextPage(); });
    addButton(kBack, QStringLiteral("<< 上一步"), [this] { previousPage(); });

    LLDW = new QGroupBox(QStringLiteral("选择领料单位"), this);
    LLDW->setObjectName(QStringLiteral("LLDW"));
    auto* page = new QVBoxLayout(LLDW);
    LV1 = newTickedList(LLDW, QStringLiteral(" 领料单位编号"), 2540, QStringLiteral("       领料单位名称"), 4410);
    page->addWidget(LV1);
    Frame1 = new StepPanel({QStringLiteral("选择领料单位"), QStringLiteral("仓库和类别")}, this);
    setSidePanel(Frame1, StepPanel::kWidthTwips);

    takeDigitsOnly(*this);
    // showPage(true) sets the button states too, so whenever these steps run the wizard is back on
    // page 1 with preview disabled.
    setLoadSteps([this] {
        loadUnits();
        showPage(true);
    });
    setRun([this](const prints::ReportConditions& c) { return runFor(c); });
    load();
}

// The base class goes first, because page 1 copies the geometry of the condition frame as it
// stands after that placement.
void FrmBBJXCLL::placeControls() {
    ReportDialog::placeControls();
    // Page 1 covers page 2 exactly.
    LLDW->setGeometry(SpecialFrame1->geometry());
}

// Clearing first keeps a repeated load from doubling the lines. A database error is shown and not
// passed on, so the wizard still opens, with the lines read up to then or an empty list.
void FrmBBJXCLL::loadUnits() {
    LV1->clearLines();
    try {
        // The order by code matters beyond looks: ticks are read in list order, so it decides
        // which units are the first four.
        db::Statement s(databases().AccountSetDatabase,
                        QStringLiteral("SELECT BH, MC FROM LLDW WHERE SF = 0 AND MJ <> 0 ORDER BY BH ASC"));
        s.exec();
        while (s.next()) {
            const int line = LV1->addLine(s.text(0), 1);
            LV1->setText(line, 1, s.text(1));
        }
    } catch (const db::DbError& e) {
        platform::showError(this, e.userText());
    }
}

// isHidden() looks at the page's own flag. isVisible() would also be false while the dialog itself
// is not yet shown, and would then give the wrong page.
bool FrmBBJXCLL::onFirstPage() const { return !LLDW->isHidden(); }

// Derives all page-dependent state from one flag. With first false, LLDW is hidden, the condition
// frame appears, next is disabled, back and preview are enabled, and the panel moves to step 1.
// Preview therefore cannot be pressed before the units page has been passed.
void FrmBBJXCLL::showPage(bool first) {
    LLDW->setVisible(first);
    SpecialFrame1->setVisible(!first);
    ImageButton1(kNext)->setEnabled(first);
    ImageButton1(kBack)->setEnabled(!first);
    ImageButton1(kPreview)->setEnabled(!first);
    Frame1->showStep(first ? 0 : 1);
}

void FrmBBJXCLL::nextPage() {
    if (onFirstPage()) showPage(false);
}

void FrmBBJXCLL::previousPage() {
    if (!onFirstPage()) showPage(true);
}

// Reads the same lines with the same limit as tickedNames, so one index means the same unit in
// both lists. runFor relies on this pairing.
QStringList FrmBBJXCLL::tickedCodes() const {
    QStringList codes;
    for (const TickedLine& l : tickedLines(*LV1, kCollected)) codes << l.code;
    return codes;
}

QStringList FrmBBJXCLL::tickedNames() const {
    QStringList names;
    for (const TickedLine& l : tickedLines(*LV1, kCollected)) names << l.name;
    return names;
}

// Both lists are cut to four in the same way: with six ticks the last two are dropped without a
// message, with two ticks both stay. Returning nothing means that no report is run.
std::optional<prints::ReportRun> FrmBBJXCLL::runFor(const prints::ReportConditions& c) {
    const QStringList codes = tickedCodes().mid(0, kReported);
    const QStringList names = tickedNames().mid(0, kReported);
    // all_of is true for an empty list, so no tick at all counts as none, just like ticked lines
    // whose codes are empty or blank. A single non-blank code among the first four is enough to go
    // on.
    const bool none = std::all_of(codes.begin(), codes.end(), [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar ch) { return ch == u' '; });
    });
    if (none) {
        platform::information(this, noUnitText());
        return std::nullopt;
    }
    InventoryConditions ic;
    ic.period = c.period;
    ic.warehouse = c.text(0);
    ic.catalogue.codePrefix = c.text(2);
    ic.catalogue.nameContains = c.text(3);
    ic.exchangeFactor = session().ExchangeFactor;
    ic.units = codes;

    prints::ReportRun r;
    r.table = inventoryByUnitsTable();
    r.templateName = QStringLiteral("jxc_lldw.rpt");
    const db::Connection& accountSet = databases().AccountSetDatabase;
    // The conditions are copied into the function because they are local here. The connection is
    // held by reference and must outlive the run.
    r.compute = [ic, &accountSet](prints::ReportRows& rows) { FillInventoryByUnits(accountSet, ic, rows); };
    r.formulas.insert(QStringLiteral("CKMC"), warehouseCaption(c.text(0), c.text(1)));
    r.formulas.insert(QStringLiteral("SJD"), prints::ReadReportPeriod(c.period, prints::PeriodWording::styleB()));
    // L1 to L4 are set on every run. With two units, L1 and L2 get names and L3 and L4 get empty
    // texts; the size test keeps the index inside the list.
    for (int n = 0; n < kReported; ++n)
        r.formulas.insert(QStringLiteral("L%1").arg(n + 1), n < names.size() ? names[n] : QString());
    return r;
}

void FrmBBJXCLL::pickWarehouse() {
    if (auto w = masterdata::pickWarehouse(this, session(), databases(), masterdata::WarehouseRequest::MovementUnits)) {
        TB1(0)->setText(w->code);
        TB1(1)->setText(w->name);
    }
}

// A choice sets both the code and the name box, and runFor hands both on as filters. If nothing is
// chosen, the boxes keep their texts.
void FrmBBJXCLL::pickCategory() {
    if (auto k = masterdata::pickCategory(this, session(), databases(), masterdata::CategoryRequest::StockMovementUnits)) {
        TB1(2)->setText(k->code);
        TB1(3)->setText(k->name);
    }
}

}  // namespace vurn::reports
