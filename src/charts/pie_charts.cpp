#include "charts/pie_charts.h"

#include "base/iso_date.h"
#include "db/dialect.h"
#include "db/document_kinds.h"
#include "queries/payment_queries.h"
#include "reports/movement_totals.h"
#include "partners/partner_accounts.h"

#include <QHash>

#include <map>
#include <vector>

namespace vurn::charts {

using prints::DateMode;

namespace {


// The period as the titles write it: "全部凭单", "[ 2024-3 ]", "[ 2024-03-01至2024-03-31 ]".
QString periodPiece(const prints::ReportPeriod& p) {
    switch (p.mode) {
    case DateMode::All: return QStringLiteral("全部凭单");
    case DateMode::AccountPeriod: return QStringLiteral("[ ") + p.yearText + u'-' + p.monthText + QStringLiteral(" ]");
    case DateMode::BusinessDates:
        return QStringLiteral("[ ") + isoDateText(p.from) + QStringLiteral("至") + isoDateText(p.to) + QStringLiteral(" ]");
    }
    return {};
}

// The five pies with their kind labels and the same column labels.
PieSet emptyPies(const QStringList& labels, const std::vector<QString>& columns) {
    PieSet set;
    for (int k = 0; k < kPieCount; ++k) {
        platform::ChartData& d = set.pies[size_t(k)];
        d.setColumnCount(int(columns.size()));
        d.setRowCount(1);
        d.setRowLabel(0, labels[k]);
        for (int c = 0; c < int(columns.size()); ++c) d.setColumnLabel(c, columns[size_t(c)]);
    }
    return set;
}

// Which of the five pies an amount of a voucher kind goes to: the first
// always, another when the kind text contains its kind.
template <typename Add>
void classify(const QString& zl, const QStringList& kinds, Add add) {
    add(0);
    for (int k = 1; k < kPieCount; ++k)
        if (zl.contains(kinds[k])) add(k);
}

}  // namespace

QStringList stockInPieLabels() {
    return {QStringLiteral("全部入库"), QStringLiteral("采购入库"), QStringLiteral("调拨入库"),
            QStringLiteral("甲方供货"), QStringLiteral("暂估入库")};
}

QStringList stockOutPieLabels() {
    return {QStringLiteral("全部出库"), QStringLiteral("领料出库"), QStringLiteral("调拨出库"),
            QStringLiteral("销售出库"), QStringLiteral("其他出库")};
}

QStringList stockOutPieKinds() {
    return {QString(), QStringLiteral("领料出库"), QStringLiteral("调拨出库"), QStringLiteral("销售出库"),
            QStringLiteral("其它出库")};
}

namespace {
QStringList stockInPieKinds() {
    QStringList k = stockInPieLabels();
    k[0].clear();
    return k;
}
}  // namespace

QString paymentPieTitle(const PaymentPieConditions& c) {
    if (c.style == PaymentPieStyle::SuppliersOfKind)
        return QStringLiteral("名称为 [") + c.kindName + QStringLiteral("] 的付款形式 ") + periodPiece(c.period) +
               QStringLiteral(" 不同供方 饼图分析");
    return QStringLiteral("名称为 [") + c.supplierName + QStringLiteral("] 的供方 ") + periodPiece(c.period) +
           QStringLiteral(" 不同付款形式 饼图分析");
}

PieSet PaymentPies(const db::Connection& c, const PaymentPieConditions& k) {
    const bool bySupplier = k.style == PaymentPieStyle::SuppliersOfKind;
    // The slices: every row of the master table, in code order.
    std::vector<QString> codes, names;
    {
        db::Statement s(c, bySupplier ? QStringLiteral("SELECT BH, MC FROM GYS ORDER BY BH, ID")
                                      : QStringLiteral("SELECT BH, MC FROM FKLB ORDER BY BH, ID"),
                        db::Statement::Mode::Streaming);
        s.exec();
        while (s.next()) {
            codes.push_back(s.text(0));
            names.push_back(s.text(1));
        }
    }
    PieSet set = emptyPies(stockInPieLabels(), names);
    set.title = paymentPieTitle(k);

    // The amounts by slice code and voucher kind, of the one supplier or
    // the one payment kind chosen.
    partners::PartnerRequest r;
    r.side = db::PartnerSide::Supplier;
    r.period = k.period;
    if (bySupplier) {
        r.paymentKind = k.kindCode;
        r.grouping = partners::PartnerGrouping::PartnerAndKindText;
    } else {
        r.partners.codes = {k.supplierCode};
        r.grouping = partners::PartnerGrouping::PaymentKindAndKindText;
    }
    std::map<QString, std::array<Money, kPieCount>> sums;
    const QStringList kinds = stockInPieKinds();
    for (const partners::PartnerSum& sum : partners::sumSource(c, r, partners::paymentPieRules().voucherLines)) {
        auto& slot = sums[sum.key];
        classify(sum.kindText, kinds, [&](int pie) { slot[size_t(pie)] += sum.amount; });
    }
    for (int col = 0; col < int(codes.size()); ++col) {
        auto it = sums.find(codes[size_t(col)]);
        if (it == sums.end()) continue;
        for (int p = 0; p < kPieCount; ++p) set.pies[size_t(p)].setValue(0, col, it->second[size_t(p)]);
    }
    return set;
}

QString materialPieTitle(const MaterialPieConditions& c) {
    const bool in = c.direction == PieDirection::StockIn;
    return QStringLiteral("名称为 [") + c.partnerName +
           (in ? QStringLiteral("] 的供方 ") : QStringLiteral("] 的领料单位 ")) + periodPiece(c.period) +
           QStringLiteral(" 物资编码包含 [") + c.materialCode + QStringLiteral("] 物资名称包含 [") + c.materialName +
           QStringLiteral("] 饼图分析");
}

PieSet MaterialPies(const db::Connection& c, const MaterialPieConditions& k) {
    const bool in = k.direction == PieDirection::StockIn;
    // The amounts by material and voucher kind. Partners and materials are
    // joined only when a condition asks for their names, and then LEFT: with
    // no condition on them, a line whose partner or catalogue row is gone
    // still counts.
    reports::MovementRequest r;
    r.kinds = {in ? reports::MovementKind::StockIn : reports::MovementKind::StockOut};
    r.span = prints::spanOf(k.period);
    r.grouping = reports::MovementGrouping::MaterialSubKind;
    if (!k.partnerName.trimmed().isEmpty())
        r.filter.contains.push_back({reports::LineField::PartnerName, k.partnerName, db::PartnerSide::None});
    if (!k.materialCode.trimmed().isEmpty()) r.filter.material = reports::CodeMatch::prefix(k.materialCode);
    if (!k.materialName.trimmed().isEmpty())
        r.filter.contains.push_back({reports::LineField::MaterialName, k.materialName, db::PartnerSide::None});
    std::map<QString, std::array<Money, kPieCount>> sums;  // in code order
    const QStringList kinds = in ? stockInPieKinds() : stockOutPieKinds();
    reports::streamMovementTotals(c, r, [&](const reports::MovementTotal& t) {
        auto& slot = sums[t.material];
        classify(t.subKind, kinds, [&](int pie) { slot[size_t(pie)] += t.amount; });
    });
    // The catalogue names of the listed materials (the first row of a code).
    QHash<QString, QString> names;
    if (!sums.empty()) {
        db::Statement s(c, QStringLiteral("SELECT WZBM, WZMC FROM WZLB ORDER BY ID"), db::Statement::Mode::Streaming);
        s.exec();
        while (s.next()) {
            const QString code = s.text(0);
            if (sums.count(code) && !names.contains(code)) names.insert(code, s.text(1));
        }
    }
    std::vector<QString> labels;
    for (const auto& [code, slot] : sums) labels.push_back(code + QStringLiteral("  ") + names.value(code));
    PieSet set = emptyPies(in ? stockInPieLabels() : stockOutPieLabels(), labels);
    set.title = materialPieTitle(k);
    int col = 0;
    for (const auto& [code, slot] : sums) {
        for (int p = 0; p < kPieCount; ++p) set.pies[size_t(p)].setValue(0, col, slot[size_t(p)]);
        ++col;
    }
    return set;
}

}  // namespace vurn::charts
