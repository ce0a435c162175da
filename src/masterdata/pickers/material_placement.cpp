/*
 * Makes the material list's statements and lines, and writes the confirmed materials into the
 * window that asked for them. The request's row in materialModes steers the writing, so
 * placePickedMaterials tests the row's fields and not the request itself. The list is read from
 * the common database, while stock prices and the accounting unit come from the account set. Both
 * placing functions finish their reading before they touch the target.
 */
#include "masterdata/pickers/material_placement.h"

#include "common/text.h"
#include "common/line_arithmetic.h"
#include "db/dialect.h"

namespace vurn::masterdata {

using common::CatalogueMaterial;

const std::vector<MaterialMode>& materialModes() {
    using R = MaterialRequest;
    constexpr int kSixLines = 7;  // the heading and six lines
    static const std::vector<MaterialMode> modes = {
        {R::Supplied, "供应物资", "物资供应", 0, true, false, false},
        {R::AdjustmentOut, "规调减少", "规调减少", 0, true, false, false},
        {R::AdjustmentIn, "规调增加", "规调增加", 0, false, false, false},
        {R::Arrival, "物资到货", "物资到货", kSixLines, true, false, false},
        {R::Transfer, "仓库调库", "仓库调库", kSixLines, true, false, false},
        {R::StockIn, "物资入库", "物资入库", kSixLines, true, false, false},
        {R::StockOut, "物资出库", "物资出库", kSixLines, true, true, false},
        {R::PurchaseReturn, "物资退货", "物资退货", kSixLines, true, false, false},
        {R::Scrap, "物资报废", "物资报废", kSixLines, true, false, false},
        {R::ReturnToStock, "物资退库", "物资退库", kSixLines, true, false, false},
        {R::OpeningBalance, "期初余额", "期初余额", kSixLines, true, false, false},
        {R::WholePlan, "计划全部", "全部工程计划", 0, true, false, false},
        {R::MonthPlan, "计划月份", "月份工程计划", 0, true, false, false},
        {R::Produced, "生产物资", "物资生产", 0, true, false, false},
        {R::Ledger, "流水账", "流水账", 0, false, false, true},
    };
    return modes;
}

const MaterialMode& materialMode(MaterialRequest request) {
    // A value added to MaterialRequest needs a row in the table: without one it would get the
    // first row, that of Supplied.
    for (const MaterialMode& m : materialModes())
        if (m.request == request) return m;
    return materialModes().front();  // every request has its row
}

QString materialQuestion(MaterialRequest request) {
    return QStringLiteral("您确认要将选择的物资信息增加到[") + QString::fromUtf8(materialMode(request).questionWord) +
           QStringLiteral("]中吗？");
}

Money stockOutAveragePrice(const db::Connection& accountSet, const QString& code, const QString& warehouse) {
    const bool allWarehouses = common::trimBlanks(warehouse).isEmpty();
    db::Statement s(accountSet, allWarehouses
                                    ? QStringLiteral("SELECT KSL, KJE FROM KC WHERE WZBM = ? ORDER BY ID")
                                    : QStringLiteral("SELECT KSL, KJE FROM KC WHERE WZBM = ? AND CKBH = ? ORDER BY ID"));
    if (allWarehouses)
        s.exec({code});
    else
        s.exec({code, warehouse});
    // Totals are divided once, which weights each row by its quantity: 10 for 100 and 30 for 500
    // give 600 / 40 = 15, where the mean of the two row prices would be 13.333.
    Money quantity, amount;
    while (s.next()) {
        quantity += s.money(0);
        amount += s.money(1);
    }
    // Half to even shows on exact ties: 1 / 16 = 0.0625 becomes 0.062, not 0.063.
    const auto price = common::linePrice(amount, quantity, Rounding::HalfEven);
    if (!price) throw MoneyOverflow();
    return *price;
}

int placePickedMaterials(const db::Connection& accountSet, MaterialRequest request,
                         const std::vector<CatalogueMaterial>& picked, common::MaterialGridTarget& grid,
                         const QString& warehouse) {
    const MaterialMode& mode = materialMode(request);
    if (mode.boxes) return 0;
    // One entry per picked material, at the same index; it stays empty in modes without a
    // stock-out price.
    std::vector<std::optional<QString>> prices(picked.size());
    if (mode.stockOutPrice)
        for (size_t i = 0; i < picked.size(); ++i)
            prices[i] = formatPrice(stockOutAveragePrice(accountSet, picked[i].code, warehouse));

    const common::PlacementRule rule{mode.rowLimit, mode.advances};
    int placed = 0;
    for (size_t i = 0; i < picked.size(); ++i) {
        // Refused ends the loop uncounted, Last ends it counted: of four materials, Refused on the
        // second returns 1 and Last on the second returns 2.
        const common::Placed p = common::placeMaterialAt(grid, picked[i], prices[i], rule);
        if (p == common::Placed::Refused) break;
        ++placed;
        if (p == common::Placed::Last) break;
    }
    return placed;
}

bool placePickedInBoxes(const db::Connection& accountSet, const std::vector<CatalogueMaterial>& picked,
                        common::MaterialBoxesTarget& boxes) {
    if (picked.empty()) return false;
    // Each material would overwrite the boxes in turn: the last one stays.
    const CatalogueMaterial& m = picked.back();
    db::Statement s(accountSet, QStringLiteral("SELECT JZDW FROM WZLB WHERE WZBM = ? ORDER BY ID"));
    s.exec({m.code});
    QString unit;
    while (s.next()) unit = s.text(0);
    boxes.setMaterialBoxes(m.code, m.name, m.spec, unit);
    return true;
}

namespace {

// readMaterialLines reads these columns by number, 0 to 6, so their order is fixed. The text ends
// in WHERE, so a condition has to follow.
const QString kItemColumns = QStringLiteral("SELECT WZBM, WZMC, WZGG, DW, PP, CD, ID FROM WZLB WHERE ");
// A row with NULL in MJ or SF is left out too, as neither comparison is then true.
const QString kEnabledItems = QStringLiteral("MJ <> 0 AND SF = 0");
const QString kItemsByCode = QStringLiteral(" ORDER BY WZBM ASC");

}  // namespace

common::BoundQuery categoryItemsQuery(db::Engine e, const QString& categoryCode) {
    if (categoryCode.isEmpty()) return {kItemColumns + kEnabledItems + kItemsByCode, {}};
    // Sub-categories come in through the prefix alone: code 01 also lists an item coded 0102.
    return {kItemColumns + kEnabledItems + QStringLiteral(" AND ") + db::dialect::likeClause(e, QStringLiteral("WZBM")) +
                kItemsByCode,
            {db::dialect::startsWithPattern(categoryCode)}};
}

common::BoundQuery materialSearchQuery(db::Engine e, const std::optional<SearchKeys>& keys) {
    if (!keys) return categoryItemsQuery(e, QString());
    // Key 1 goes to WZBM, keys 2 to 5 to the others in this order. The box "01；pipe" gives the
    // keys 01, pipe, pipe, 01, pipe, so PP is searched for 01 and the other three for pipe.
    static const SearchColumns columns{"WZBM", {"WZMC", "WZGG", "PP", "CD"}};
    common::BoundQuery q;
    // keywordCondition puts its OR terms in parentheses; without them AND would bind to the last
    // term only and let disabled items through on the others.
    q.sql = kItemColumns + keywordCondition(e, columns, *keys, q.values) + QStringLiteral(" AND ") + kEnabledItems +
            kItemsByCode;
    return q;
}

std::vector<platform::ListLine> readMaterialLines(const db::Connection& common, const common::BoundQuery& query) {
    db::Statement s(common, query.sql);
    s.exec(query.values);
    std::vector<platform::ListLine> lines;
    while (s.next()) {
        platform::ListLine l;
        // The code stays untrimmed because it goes back into lookups: choose takes it from the
        // list, and the placing functions bind it to WZBM = ?.
        l.texts << s.text(0);
        for (int c = 1; c <= 5; ++c) l.texts << common::trimBlanks(s.text(c));
        l.id = s.integer(6);
        l.texts << QString::number(l.id);
        l.icon = 3;
        lines.push_back(std::move(l));
    }
    return lines;
}

}  // namespace vurn::masterdata
