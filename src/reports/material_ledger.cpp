#include "reports/material_ledger.h"

#include "db/row_reader.h"
#include "reports/movement_lines.h"
#include "reports/movement_totals.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace vurn::reports {

namespace {

using db::DocumentKind;

// Where the ledger's lines of one kind are read, and where they stand in a
// day. Ranks count in steps of two, so a kind text the entry windows never
// store finds a place after its table's own kinds.
struct LineSource {
    MovementKind kind;
    QString fixedLabel;  // empty: the voucher's kind text
    int rank = 0;        // fixed rank; 0: by kind text
};

constexpr int kOpeningRank = 2;
constexpr int kUnknownPurchaseRank = 19;  // after 暂估退货
constexpr int kTransferOutRank = 20;
constexpr int kTransferInRank = 22;
constexpr int kAdjustmentOutRank = 24;
constexpr int kAdjustmentInRank = 26;
constexpr int kUnknownIssueRank = 43;  // after 其它退库
constexpr int kScrapRank = 44;
constexpr int kGainRank = 46;
constexpr int kLossRank = 48;

const std::vector<LineSource>& lineSources() {
    using K = MovementKind;
    static const std::vector<LineSource> sources{
        {K::OpeningBalance, QStringLiteral("期初余额"), kOpeningRank},
        {K::StockIn, {}, 0},
        {K::PurchaseReturn, {}, 0},
        {K::TransferOut, QStringLiteral("仓库调库出"), kTransferOutRank},
        {K::TransferIn, QStringLiteral("仓库调库入"), kTransferInRank},
        {K::AdjustmentOut, QStringLiteral("规调出"), kAdjustmentOutRank},
        {K::AdjustmentIn, QStringLiteral("规调入"), kAdjustmentInRank},
        {K::StockOut, {}, 0},
        {K::ReturnToStock, {}, 0},
        {K::Scrap, QStringLiteral("物资报废"), kScrapRank},
        {K::StocktakeGain, {}, kGainRank},
        {K::StocktakeLoss, {}, kLossRank},
    };
    return sources;
}

// The rank of a line by its kind text: stock-in kind i and its return kind i
// stand side by side (采购入库, 采购退货, 调拨入库, ...), likewise stock-out and
// returns to stock.
int rankOf(MovementKind kind, const QString& kindText) {
    auto indexIn = [&](const std::vector<db::SubKind>& subs) -> int {
        for (size_t i = 0; i < subs.size(); ++i)
            if (subs[i].text == kindText) return int(i);
        return -1;
    };
    const int i = indexIn(MovementSource::of(kind).def->subKinds);
    switch (kind) {
    case MovementKind::StockIn:
    case MovementKind::PurchaseReturn:
        return i < 0 ? kUnknownPurchaseRank : 2 * (2 + 2 * i + (kind == MovementKind::PurchaseReturn ? 1 : 0));
    case MovementKind::StockOut:
    case MovementKind::ReturnToStock:
        return i < 0 ? kUnknownIssueRank : 2 * (14 + 2 * i + (kind == MovementKind::ReturnToStock ? 1 : 0));
    default: return 0;
    }
}

struct Item {
    QDate day;
    int rank = 0;
    QString number;
    qint64 id = 0;
    int source = 0;
    QString kindText;
    Money quantity;
    Money amount;
};

// The range's lines of the material, read by one statement over every
// voucher table: a few hundred lines found through the material index.
std::vector<Item> readLines(const db::Connection& c, const LedgerRequest& r) {
    using F = LineField;
    LineRequest request;
    for (const LineSource& s : lineSources()) request.sources.push_back(MovementSource::of(s.kind));
    request.span = prints::MovementSpan::dates(r.from, r.to);
    request.filter.warehouse = r.warehouse;
    request.filter.material = CodeMatch::exact(r.material);
    request.fields = {F::Date, F::Number, F::SubKind, F::LineId, F::Quantity, F::Amount};
    std::vector<Item> items;
    streamMovementLines(
        c, request,
        [&](const MovementLine& l) {
            Item it;
            it.source = l.source();
            it.day = l.date(F::Date);
            it.number = l.text(F::Number);
            it.kindText = l.text(F::SubKind);
            it.id = l.integer(F::LineId);
            it.quantity = l.money(F::Quantity);
            it.amount = l.money(F::Amount);
            const LineSource& src = lineSources()[size_t(it.source)];
            it.rank = src.rank ? src.rank : rankOf(src.kind, it.kindText);
            items.push_back(std::move(it));
        },
        db::Breadth::Few);
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.day != b.day) return a.day < b.day;
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.number != b.number) return a.number < b.number;
        return a.id < b.id;
    });
    return items;
}

Money priceOf(Money amount, Money quantity) {
    return quantity.isZero() ? Money() : amount.dividedBy(quantity).value_or(Money());
}

}  // namespace

Money LedgerFactor(const db::Connection& accountSet, const QString& material) {
    // One round trip: the driver's prepared statement takes three.
    db::RowReader s(accountSet, QStringLiteral("SELECT XS FROM WZLB WHERE WZBM = ? ORDER BY ID"));
    s.exec({material});
    Money factor;  // no catalogue row: 0, never another material's
    while (s.next()) factor = s.money(0);
    return factor;
}

void WZLIUS(const db::Connection& accountSet, Money exchangeFactor, const LedgerRequest& request,
            const std::function<void(const LedgerLine&)>& sink, const std::function<void(int, int)>& progress) {
    const Money factor = LedgerFactor(accountSet, request.material);
    const int days = request.from <= request.to ? int(request.from.daysTo(request.to)) + 1 : 0;
    if (progress) progress(0, std::max(days, 1));

    // Brought forward: the stock figure of everything dated before the first date.
    MovementFilter filter;
    filter.warehouse = request.warehouse;
    filter.material = CodeMatch::exact(request.material);
    QuantityAmount net;
    streamStockFigures(accountSet, prints::MovementSpan::beforeDate(request.from), filter,
                       [&](const StockFigure& f) { net += QuantityAmount{f.quantity, f.amount}; });
    LedgerLine balance;
    balance.kind = QStringLiteral("上期结转");
    balance.quantity = net.quantity.times(factor);
    balance.amount = net.amount.times(exchangeFactor);
    balance.price = priceOf(balance.amount, balance.quantity);
    sink(balance);
    if (days == 0) return;

    int dayDone = 0;
    for (const Item& it : readLines(accountSet, request)) {
        const int dayIndex = int(request.from.daysTo(it.day));
        if (progress && dayIndex > dayDone) {
            dayDone = dayIndex;
            progress(dayDone, days);
        }
        const LineSource& src = lineSources()[size_t(it.source)];
        LedgerLine l;
        l.date = it.day.toString(QStringLiteral("yyyy-MM-dd"));
        l.number = it.number;
        l.kind = src.fixedLabel.isEmpty() ? it.kindText : src.fixedLabel;
        const Money q = it.quantity.times(factor);
        const Money a = it.amount.times(exchangeFactor);
        const Money p = priceOf(a, q);
        if (addsToStock(src.kind)) {
            l.inQuantity = q;
            l.inPrice = p;
            l.inAmount = a;
            balance.quantity += q;
            balance.amount += a;
        } else {
            l.outQuantity = q;
            l.outPrice = p;
            l.outAmount = a;
            balance.quantity -= q;
            balance.amount -= a;
        }
        balance.price = priceOf(balance.amount, balance.quantity);
        l.quantity = balance.quantity;
        l.price = balance.price;
        l.amount = balance.amount;
        sink(l);
    }
    if (progress) progress(days, days);
}

prints::ReportTable LedgerTable() {
    return {QStringLiteral("BB_LS"),
            {QStringLiteral("RQ"), QStringLiteral("BH"), QStringLiteral("ZL"), QStringLiteral("RSL"), QStringLiteral("RDJ"),
             QStringLiteral("RJE"), QStringLiteral("LSL"), QStringLiteral("LDJ"), QStringLiteral("LJE"), QStringLiteral("JSL"),
             QStringLiteral("JDJ"), QStringLiteral("JJE"), QStringLiteral("LB")},
            {QStringLiteral("RSL"), QStringLiteral("RDJ"), QStringLiteral("RJE"), QStringLiteral("LSL"), QStringLiteral("LDJ"),
             QStringLiteral("LJE"), QStringLiteral("JSL"), QStringLiteral("JDJ"), QStringLiteral("JJE")}};
}

void WriteLedger(const db::Connection& accountSet, Money exchangeFactor, const LedgerRequest& request, prints::ReportRows& rows) {
    // A text the line lacks (the brought-forward line's date and number, a
    // stocktake row's number, LB) is stored as empty text, never as NULL.
    const QString empty = QStringLiteral("");
    const auto text = [&](const QString& t) { return t.isNull() ? empty : t; };
    int shown = 0;
    WZLIUS(
        accountSet, exchangeFactor, request,
        [&](const LedgerLine& l) {
            rows.add({text(l.date), text(l.number), text(l.kind), l.inQuantity, l.inPrice, l.inAmount, l.outQuantity,
                      l.outPrice, l.outAmount, l.quantity, l.price, l.amount, empty});
        },
        [&](int value, int maximum) {
            rows.setProgressMaximum(maximum);
            if (value > shown) rows.advance(value - shown);
            shown = std::max(shown, value);
        });
}

}  // namespace vurn::reports
