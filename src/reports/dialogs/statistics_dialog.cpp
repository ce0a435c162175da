/*
 * Runs four statistics reports from one dialog class, with the StatisticsMemberDef entry deciding
 * the boxes, the titles and the kind list. Stock-out members filter on a picked unit code,
 * stock-in members on the supplier name as text. The pickers write codes into hidden or typed
 * boxes and names into the visible ones. runFor gathers these boxes into StatisticsConditions and
 * returns a run whose callback calls FillStatistics. The caption passed with the conditions
 * decides between summary and detail, both for the rows and for the printed title.
 */
#include "reports/dialogs/statistics_dialog.h"

#include "masterdata/pickers/pickers.h"
#include "masterdata/places/place_pickers.h"
#include "reports/dialogs/report_boxes.h"

namespace vurn::reports {

namespace {

// The class names the menu knows the members by.
QString windowClassOf(StatisticsMember m) {
    switch (m) {
    case StatisticsMember::StockInBySupplier: return QStringLiteral("FrmBBRKGYS");
    case StatisticsMember::StockInByMaterial: return QStringLiteral("FrmBBRKWZ");
    case StatisticsMember::StockOutByUnit: return QStringLiteral("FrmBBLLLLDW");
    case StatisticsMember::StockOutByMaterial: return QStringLiteral("FrmBBLLLLDWWZ");
    }
    // Reached only by a value outside the four members; the object name is then empty.
    return {};
}

ReportDialogSetup statisticsSetup(const StatisticsMemberDef& m) {
    ReportDialogSetup s;
    s.caption = m.designCaption;
    s.defaultMode = prints::DateMode::All;
    // The stock-in by supplier has a design of its own size.
    if (m.member == StatisticsMember::StockInBySupplier) {
        s.width = 5415;
        s.height = 3360;
    }
    return s;
}

bool byUnit(const StatisticsMemberDef& m) { return m.kind == db::DocumentKind::StockOut; }

}  // namespace

StatisticsReportDialog::StatisticsReportDialog(Session& session, db::Databases& databases, StatisticsMember member,
                                               QWidget* parent, const QDate& today)
    : ReportDialog(session, databases, statisticsSetup(statisticsMember(member)), parent, today),
      member_(statisticsMember(member)) {
    // All four windows share this class, so the object name is what tells them apart.
    setObjectName(windowClassOf(member));
    const bool units = byUnit(member_);
    QLineEdit* partner = addBox(0, units ? QStringLiteral("领料单位(&A)：") : QStringLiteral("选择供方(&A)："));
    // A unit is filtered by the code in hidden box 5, so its name may change only through the
    // picker. A supplier is filtered by the name itself, so that box stays open for typing.
    if (units) {
        partner->setReadOnly(true);
        addHiddenBox(5);
    }
    addPicker(partner, [this] { pickPartner(); });
    addHiddenBox(1);
    addBox(2, QStringLiteral("选择仓库(&B)："))->setReadOnly(true);
    addPicker(TB1(2), [this] { pickWarehouse(); });
    if (member_.nameFilter) {
        addBox(3, QStringLiteral("包含编码(&D)："));
        addBox(4, QStringLiteral("包含名称(&F)："));
    } else {
        // Without the name filter the category code is hidden in box 3 and box 4 only displays the
        // category name. The picker below is attached to box 4 in both layouts.
        addHiddenBox(3);
        addBox(4, QStringLiteral("物资类别(&D)："))->setReadOnly(true);
    }
    addPicker(TB1(4), [this] { pickCategory(); });
    addCombo(0, QStringLiteral("所属账类(&E)："), member_.kindItems);
    // The list is emptied before it is filled, so a repeated load neither doubles the entries nor
    // keeps an earlier choice.
    setLoadSteps([this] {
        CB1(0)->clear();
        CB1(0)->addItems(member_.kindItems);
        CB1(0)->setCurrentIndex(0);
    });
    // Affects combo boxes 1 and 2 only; the kind list in CB1(0) keeps its own entries.
    takeDigitsOnly(*this);
    setRun([this](const prints::ReportConditions& c) -> std::optional<prints::ReportRun> { return runFor(c); });
    load();
}

QString StatisticsReportDialog::title(const QString& caption) const {
    // Must use the same exact comparison as sc.detail in runFor, or a detail report could print
    // under the summary title. An empty caption counts as detail unless the summary title is
    // itself empty.
    return caption == member_.summaryTitle ? member_.summaryTitle : member_.detailTitle;
}

prints::ReportRun StatisticsReportDialog::runFor(const prints::ReportConditions& c) {
    StatisticsConditions sc;
    sc.period = c.period;
    sc.partner = byUnit(member_) ? c.text(5) : c.text(0);
    sc.warehouse = c.text(1);
    sc.codePrefix = c.text(3);
    // Without the name filter box 4 holds the picked category's name, which must not act as a
    // filter on names, so nameContains stays unset.
    if (member_.nameFilter) sc.nameContains = c.text(4);
    sc.kindText = c.combo(0);
    sc.detail = c.caption != member_.summaryTitle;
    sc.exchangeFactor = session().ExchangeFactor;

    prints::ReportRun r;
    r.table = statisticsTable();
    r.templateName = member_.templateName;
    const db::Connection& accountSet = databases().AccountSetDatabase;
    const StatisticsMemberDef& m = member_;
    // The callback holds its own copy of the conditions and touches no widget. The member entry
    // and the connection are captured by reference and must outlive the run.
    r.compute = [sc, &m, &accountSet](prints::ReportRows& rows) { FillStatistics(m, accountSet, sc, rows); };
    r.formulas.insert(QStringLiteral("MC"), title(c.caption));
    r.formulas.insert(QStringLiteral("SJD"), prints::ReadReportPeriod(c.period, prints::PeriodWording::styleA()));
    return r;
}

void StatisticsReportDialog::pickPartner() {
    using namespace masterdata;
    switch (member_.member) {
    case StatisticsMember::StockInBySupplier:
    case StatisticsMember::StockInByMaterial: {
        const auto request = member_.member == StatisticsMember::StockInBySupplier ? SupplierRequest::StockInSuppliers
                                                                                   : SupplierRequest::StockInMaterials;
        // Only the name is kept, because runFor filters stock-in by the text of box 0.
        if (auto s = pickSupplier(this, session(), databases(), request)) TB1(0)->setText(s->name);
        break;
    }
    case StatisticsMember::StockOutByUnit:
    case StatisticsMember::StockOutByMaterial: {
        const auto request = member_.member == StatisticsMember::StockOutByUnit ? UnitRequest::StockOutUnits
                                                                                : UnitRequest::StockOutUnitMaterials;
        if (auto u = pickUnit(this, session(), databases(), request)) {
            TB1(5)->setText(u->code);
            TB1(0)->setText(u->name);
        }
        break;
    }
    }
}

void StatisticsReportDialog::pickWarehouse() {
    using masterdata::WarehouseRequest;
    // Indexed by the number of the member, so the entries must stay in the order of the
    // StatisticsMember values; a new member needs an entry here and in pickCategory.
    const WarehouseRequest requests[] = {WarehouseRequest::StockInSuppliers, WarehouseRequest::StockInMaterials,
                                         WarehouseRequest::StockOutUnits, WarehouseRequest::StockOutUnitMaterials};
    if (auto w = masterdata::pickWarehouse(this, session(), databases(), requests[int(member_.member)])) {
        TB1(1)->setText(w->code);
        TB1(2)->setText(w->name);
    }
}

void StatisticsReportDialog::pickCategory() {
    using masterdata::CategoryRequest;
    const CategoryRequest requests[] = {CategoryRequest::StockInSuppliers, CategoryRequest::StockInMaterials,
                                        CategoryRequest::StockOutUnits, CategoryRequest::StockOutUnitMaterials};
    if (auto k = masterdata::pickCategory(this, session(), databases(), requests[int(member_.member)])) {
        // In the by-material members these boxes are also open to typing, so a pick overwrites
        // whatever was typed there.
        TB1(3)->setText(k->code);
        TB1(4)->setText(k->name);
    }
}

}  // namespace vurn::reports
