/*
 * Turns the choices of the payment and receipt queries into rows, columns and captions. The
 * summary runs at once: partners are read first, then their figures are joined on by partner code
 * and formatted as text. The detail runs nothing here; it returns statements with their binds and
 * a map from result fields to grid columns, for the result window to run. Both halves rely on
 * fixed column positions, so a heading list and the cells that fill it have to change together.
 * The period check stands apart and works on the typed texts before a run.
 */
#include "queries/payment_queries.h"

#include "common/text.h"
#include "db/dialect.h"
#include "partners/partner_accounts.h"
#include "platform/chart_data.h"
#include "queries/material_query.h"

#include <QHash>

#include <map>
#include <optional>

namespace vurn::queries {

using platform::CellFormat;
using platform::ResultCell;
using platform::ResultColumn;
using platform::ResultSource;
using prints::DateMode;

namespace {

// The leading space lets the result follow a table name directly, and an empty list gives an empty
// string, so the statement stays valid when every box is blank.
QString where(const QStringList& conditions) {
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

}  // namespace

QString yearOutOfRangeText() { return QStringLiteral("对不起，账套年份必须是1至9999之间的数字，请重新输入！"); }

QString monthOutOfRangeText() { return QStringLiteral("对不起，账套月份必须是1至12之间的数字，请重新输入！"); }

// Returns the message to show, or nothing when the period may run. prints::refusePeriod alone
// decides whether to refuse; the rest just picks a more exact message. Year "0" with month "5"
// gives the year message, year "2024" with month "13" the month message, and with both out of
// range the year is named first.
std::optional<QString> refuseYearMonth(const prints::ReportPeriod& period) {
    if (period.mode != DateMode::AccountPeriod) return std::nullopt;
    const std::optional<QString> refusal = prints::refusePeriod(period);
    if (!refusal) return std::nullopt;
    // A number that names no year or month is told so, not that it is no number.
    const std::optional<AccountPeriod> numbers = accountPeriod(period.yearText, period.monthText);
    // At least one text is no number, so the general message fits and stays.
    if (!numbers) return refusal;
    if (numbers->year < 1 || numbers->year > 9999) return yearOutOfRangeText();
    if (numbers->month < 1 || numbers->month > 12) return monthOutOfRangeText();
    // Both numbers are in range here, yet the period was refused, so the reason given by
    // refusePeriod is passed on unchanged.
    return refusal;
}

// Adds the clause and its bound value as a pair, so the nth placeholder keeps matching the nth
// value. A blank text returns before either list is touched; adding one without the other would
// shift every later bind.
void addContains(QStringList& where, std::vector<db::Value>& values, db::Engine engine, const QString& column,
                 const QString& text) {
    if (common::isBlank(text)) return;
    where << db::dialect::likeClause(engine, column);
    values.emplace_back(db::dialect::containsPattern(text));
}

// --- Summary.

QString PaymentSummaryRow::percentText() const {
    const Money t = total();
    // Guards the division below. The total can be 0 without the partner being idle, for example an
    // opening of 50 and vouchers of -50. Otherwise an opening of 100, vouchers of 300 and payments
    // of 100 give 100 / 400, shown as "25.000%".
    if (t.isZero()) return QStringLiteral("0.00%");
    return platform::percentText(paid(), t, 3);
}

// Works in two steps on one connection: the matching partners become rows with zero figures, then
// the sums are looked up by code. The box texts narrow the first step alone.
std::vector<PaymentSummaryRow> PaymentSummary(const db::Connection& c, PartnerSide side,
                                              const PaymentSummaryConditions& k) {
    const db::Engine e = c.engine();
    std::vector<PaymentSummaryRow> rows;
    {
        // The inner block ends the streaming statement before partnerFigures uses the same
        // connection. The order of the three calls fixes the order of the binds in v.
        QStringList w;
        std::vector<db::Value> v;
        addContains(w, v, e, QStringLiteral("BH"), k.code);
        addContains(w, v, e, QStringLiteral("MC"), k.name);
        addContains(w, v, e, QStringLiteral("JC"), k.shortName);
        db::Statement s(c, QStringLiteral("SELECT BH, MC, JC FROM ") + db::partnerTable(side) + where(w) +
                               QStringLiteral(" ORDER BY BH, ID"),
                        db::Statement::Mode::Streaming);
        // The four empty braces leave opening, vouchers, paidOnVouchers and instalments at zero,
        // which is what a partner without movements keeps.
        s.exec(v);
        while (s.next()) rows.push_back({s.text(0), s.text(1), s.text(2), {}, {}, {}, {}});
    }
    // With no partner to show, the figures need not be gathered at all.
    if (rows.empty()) return rows;

    // Every partner's sums: the partners are most of the table.
    partners::PartnerRequest request;
    // The request names the side and the period but no partner, so the map may hold codes that are
    // not among the rows; those are simply never looked up.
    request.side = side;
    request.period = k.period;
    const std::map<QString, partners::PartnerFigures> figures =
        partners::partnerFigures(c, request, partners::paymentQueryRules());
    // Rows drive the join, so their order by code is kept and a partner missing from the map is
    // still listed. Rows sharing a code would each receive the same figures.
    for (PaymentSummaryRow& r : rows) {
        const auto it = figures.find(r.code);
        if (it == figures.end()) continue;
        r.opening = it->second.openings;
        r.vouchers = it->second.voucherLines;
        r.paidOnVouchers = it->second.paidOnVouchers;
        r.instalments = it->second.instalments;
    }
    return rows;
}

// Two zero-width columns come first, then seven visible ones. Every format is Text because
// paymentSummaryCells has already formatted the amounts and the percentage; the order here must
// equal the order there.
std::vector<ResultColumn> paymentSummaryColumns(PartnerSide side) {
    const bool s = side == PartnerSide::Supplier;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QString(), 0, Qt::AlignLeft, CellFormat::Text},
        {QString(), 0, Qt::AlignLeft, CellFormat::Text},
        {s ? QStringLiteral("   供方编码") : QStringLiteral("   单位编码"), 1300, left, CellFormat::Text},
        {s ? QStringLiteral("      供方名称") : QStringLiteral("      单位名称"), 1900, left, CellFormat::Text},
        {s ? QStringLiteral("   供方简称") : QStringLiteral("   单位简称"), 1300, left, CellFormat::Text},
        {QStringLiteral("总金额    "), 1300, right, CellFormat::Text},
        {s ? QStringLiteral("付款金额   ") : QStringLiteral("收款金额   "), 1300, right, CellFormat::Text},
        {s ? QStringLiteral("未付金额   ") : QStringLiteral("未收金额   "), 1300, right, CellFormat::Text},
        {s ? QStringLiteral("付款百分比 ") : QStringLiteral("收款百分比 "), 1200, right, CellFormat::Text},
    };
}

// The two empty texts fill the zero-width columns. The outstanding amount may be negative: a total
// of 100 with 120 paid shows -20.
std::vector<QString> paymentSummaryCells(const PaymentSummaryRow& r) {
    return {QString(),           QString(),           r.code,
            r.name,              r.shortName,         formatAmount(r.total()),
            formatAmount(r.paid()), formatAmount(r.outstanding()), r.percentText()};
}

QString paymentSummaryCaption(PartnerSide side, const PaymentSummaryConditions& k) {
    const bool s = side == PartnerSide::Supplier;
    QString partner;
    // One filled box is enough to print all three, with the blank ones as empty brackets: a name
    // of "钢" alone gives "编码=[] 名称=[钢] 简称=[]".
    if (common::isBlank(k.code) && common::isBlank(k.name) && common::isBlank(k.shortName))
        partner = s ? QStringLiteral("全部供方") : QStringLiteral("全部领料单位");
    else
        partner = QStringLiteral("编码=[") + k.code + QStringLiteral("] 名称=[") + k.name + QStringLiteral("] 简称=[") +
                  k.shortName + u']';
    QString period;
    switch (k.period.mode) {
    case DateMode::All: period = QStringLiteral("全部凭单"); break;
    case DateMode::AccountPeriod:
        // Year and month appear as typed, not as parsed numbers.
        period = QStringLiteral("账套年月为 [") + k.period.yearText + QStringLiteral("] 年 [") + k.period.monthText +
                 QStringLiteral("] 月");
        break;
    case DateMode::BusinessDates:
        period = QStringLiteral("时间段为 [") + k.period.from.toString(QStringLiteral("yyyy-MM-dd")) +
                 QStringLiteral("] 至 [") + k.period.to.toString(QStringLiteral("yyyy-MM-dd")) + u']';
        break;
    }
    return partner + QStringLiteral("   ") + period +
           (s ? QStringLiteral("   付款情况汇总") : QStringLiteral("   收款情况汇总"));
}

// --- Detail.

QString allPaymentKindsText() { return QStringLiteral("全部付款形式"); }

namespace {

// Length of the cell list in both detail sources; it has to equal the number of columns
// paymentDetailColumns returns, since cells are placed by column index.
constexpr int kDetailColumns = 23;

}  // namespace

// The positions are shared by voucher lines and instalments, whose field maps refer to them by
// number. Inserting a column means renumbering both maps and raising kDetailColumns.
std::vector<ResultColumn> paymentDetailColumns(PartnerSide side) {
    const bool s = side == PartnerSide::Supplier;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    auto col = [](const QString& h, int w, Qt::Alignment a, CellFormat f = CellFormat::Text) {
        return ResultColumn{h, w, a, f};
    };
    return {
        col(QString(), 0, Qt::AlignLeft),
        col(QString(), 0, Qt::AlignLeft),
        col(QStringLiteral("   凭单编号"), 1300, left),
        col(QStringLiteral("   手工编号"), 1300, left),
        col(QStringLiteral("业务日期"), 1300, centre, CellFormat::Date),
        col(QStringLiteral("   仓库名称"), 1300, left),
        col(s ? QStringLiteral("   供方名称") : QStringLiteral("   领料单位"), 1300, left),
        col(QStringLiteral("   付款形式"), 1300, left),
        col(s ? QStringLiteral("付款金额   ") : QStringLiteral("收款金额   "), 1300, right, CellFormat::Amount),
        col(QStringLiteral("   物资编码"), 1300, left),
        col(QStringLiteral("   物资名称"), 1300, left),
        col(QStringLiteral("   物资规格"), 1300, left),
        col(QStringLiteral("单位"), 800, centre),
        col(QStringLiteral("   物资品牌"), 1300, left),
        col(QStringLiteral("   物资产地"), 1300, left),
        col(QStringLiteral("数量     "), 1300, right, CellFormat::Quantity),
        col(QStringLiteral("单价     "), 1300, right, CellFormat::Price),
        col(QStringLiteral("金额     "), 1300, right, CellFormat::Amount),
        col(s ? QStringLiteral("   合同编号") : QStringLiteral("       楼号"), 1300, left),
        col(s ? QStringLiteral("   发票编号") : QStringLiteral("       栋号"), 1300, left),
        col(QStringLiteral("    账套年"), 1300, left),
        col(QStringLiteral("    账套月"), 1300, left),
        col(QStringLiteral("   所属账类"), 1300, left),
    };
}

namespace {

// The request of a detail listing: the side's rows of the period, whatever
// their marks.
partners::PartnerRequest detailRequest(PartnerSide side, const PaymentDetailConditions& k) {
    partners::PartnerRequest r;
    r.side = side;
    r.period = k.period;
    return r;
}

// "全部付款形式" asks for every kind, as a blank box does.
QString paymentKindText(const QString& text) { return text == allPaymentKindsText() ? QString() : text; }

// Binds the pieces of one listing together: the rule selects what is gathered, the texts narrow
// it, and the cells say which result field goes to which column. SQL and binds come from the same
// statement and must travel together.
ResultSource sourceOf(db::Engine e, PartnerSide side, const partners::SourceRule& rule, const PaymentDetailConditions& k,
                      const std::vector<partners::ListingText>& texts, std::vector<ResultCell> cells) {
    partners::PartnerStatement s = partners::listingStatement(e, detailRequest(side, k), rule, texts);
    return ResultSource{std::move(s.sql), std::move(s.binds), std::move(cells)};
}

}  // namespace

ResultSource voucherPaymentSource(db::Engine e, PartnerSide side, const QString& kindText,
                                  const PaymentDetailConditions& k) {
    using F = partners::ListingField;
    // Pairs each box with the field it searches. The kind text is one more such pair, so a single
    // voucher kind uses the same path as all of them.
    const std::vector<partners::ListingText> texts{
        {F::PaymentKindName, paymentKindText(k.paymentKind)}, {F::Number, k.voucherNumber},
        {F::ManualNumber, k.manualNumber},  {F::PartnerName, k.partnerName},
        {F::WarehouseName, k.warehouseName}, {F::Material, k.materialCode},
        {F::MaterialName, k.materialName},   {F::Size, k.size},
        {F::Brand, k.brand},                 {F::KindText, kindText}};
    std::vector<ResultCell> cells(kDetailColumns);
    // Grid column to field name, covering columns 2 to 22; 0 and 1 are the zero-width columns. FK,
    // the paid amount, goes to column 8 and JE, the line amount, to column 17.
    const std::pair<int, const char*> fields[] = {
        {2, "BH"},    {3, "SBH"},  {4, "RQ"},   {5, "CKMC"}, {6, "PMC"}, {7, "FKMC"}, {8, "FK"},
        {9, "WZBM"},  {10, "WZMC"}, {11, "WZGG"}, {12, "DW"},  {13, "PP"}, {14, "CD"},   {15, "SL"},
        {16, "DJ"},   {17, "JE"},   {18, "F1"},   {19, "F2"},  {20, "ZN"}, {21, "ZY"},   {22, "ZL"}};
    for (const auto& [col, name] : fields) cells[size_t(col)] = ResultCell::field(QLatin1String(name));
    return sourceOf(e, side, partners::paymentDetailRules().voucherLines, k, texts, std::move(cells));
}

// Besides the period, the payment kind and the partner name are the conditions applied here; text
// in the voucher, warehouse or material boxes does not narrow the instalments.
ResultSource instalmentSource(db::Engine e, PartnerSide side, const PaymentDetailConditions& k) {
    using F = partners::ListingField;
    const std::vector<partners::ListingText> texts{{F::PaymentKindName, paymentKindText(k.paymentKind)},
                                                  {F::PartnerName, k.partnerName}};
    std::vector<ResultCell> cells(kDetailColumns);
    // JE goes to column 8 here, the payment column, and column 17 stays unmapped, so an instalment
    // is not shown as a line amount. The material and warehouse columns are unmapped too.
    const std::pair<int, const char*> fields[] = {{2, "RBH"}, {4, "RQ"}, {6, "PMC"}, {7, "FKMC"},
                                                  {8, "JE"},  {20, "ZN"}, {21, "ZY"}};
    for (const auto& [col, name] : fields) cells[size_t(col)] = ResultCell::field(QLatin1String(name));
    cells[22] = ResultCell::fixed(side == PartnerSide::Supplier ? QStringLiteral("分期付款") : QStringLiteral("分期收款"));
    return sourceOf(e, side, partners::paymentDetailRules().instalments, k, texts, std::move(cells));
}

// The order is a contract with paymentDetailSources, which picks by index: 0 everything, 1 all
// voucher kinds, 2 to 5 single kinds, 6 instalments. Both sides must keep this layout.
QStringList paymentDetailKinds(PartnerSide side) {
    if (side == PartnerSide::Supplier)
        return {QStringLiteral("全部账类"), QStringLiteral("**全部入库**"), QStringLiteral("采购入库"),
                QStringLiteral("调拨入库"), QStringLiteral("甲方供货"),     QStringLiteral("暂估入库"),
                QStringLiteral("**全部付款**")};
    return {QStringLiteral("全部账类"), QStringLiteral("**全部出库**"), QStringLiteral("领料出库"),
            QStringLiteral("调拨出库"), QStringLiteral("销售出库"),     QStringLiteral("其它出库"),
            QStringLiteral("**全部付款**")};
}

std::vector<ResultSource> paymentDetailSources(db::Engine e, PartnerSide side, const QString& kindBox,
                                               const PaymentDetailConditions& k) {
    const QStringList kinds = paymentDetailKinds(side);
    // The order of the two sources is the order of their rows in the result: voucher lines first,
    // instalments after them.
    if (kindBox.isEmpty() || kindBox == kinds[0])
        return {voucherPaymentSource(e, side, QString(), k), instalmentSource(e, side, k)};
    if (kindBox == kinds[1]) return {voucherPaymentSource(e, side, QString(), k)};
    if (kindBox == kinds[6]) return {instalmentSource(e, side, k)};
    // The chosen text itself becomes the kind condition, so these entries have to match the
    // wording stored as the voucher kind.
    for (int i = 2; i <= 5; ++i)
        if (kindBox == kinds[i]) return {voucherPaymentSource(e, side, kindBox, k)};
    // A text outside this side's list, such as "采购入库" on the receiving side, gives no source and
    // so no rows.
    return {};
}

}  // namespace vurn::queries
