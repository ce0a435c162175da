#include "reports/material_ledger.h"

#include "common/text.h"
#include "db/document_kinds.h"
#include "reports/movement_totals.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace vurn::reports {

namespace {

using db::DocumentKind;
using db::DocumentKindDef;

// Where the ledger's lines of one kind are read, and where they stand in a
// day. Ranks count in steps of two, so a kind text the entry windows never
// store finds a place after its table's own kinds.
struct LineSource {
    DocumentKind kind;
    size_t movement;      // of the catalogue's movements of the kind
    QString fixedLabel;   // empty: the voucher's kind text
    int rank = 0;         // fixed rank; 0: by kind text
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
    static const std::vector<LineSource> sources{
        {DocumentKind::OpeningBalance, 0, QStringLiteral("期初余额"), kOpeningRank},
        {DocumentKind::StockIn, 0, {}, 0},
        {DocumentKind::PurchaseReturn, 0, {}, 0},
        {DocumentKind::Transfer, 0, QStringLiteral("仓库调库出"), kTransferOutRank},
        {DocumentKind::Transfer, 1, QStringLiteral("仓库调库入"), kTransferInRank},
        {DocumentKind::SpecAdjust, 0, QStringLiteral("规调出"), kAdjustmentOutRank},
        {DocumentKind::SpecAdjust, 1, QStringLiteral("规调入"), kAdjustmentInRank},
        {DocumentKind::StockOut, 0, {}, 0},
        {DocumentKind::ReturnToStock, 0, {}, 0},
        {DocumentKind::Scrap, 0, QStringLiteral("物资报废"), kScrapRank},
        {DocumentKind::Stocktake, 0, {}, 0},
    };
    return sources;
}

// The rank of a line by its kind text: stock-in kind i and its return kind i
// stand side by side (采购入库, 采购退货, 调拨入库, ...), likewise stock-out and
// returns to stock; stocktake gains before losses.
int rankOf(DocumentKind kind, const QString& kindText) {
    auto indexIn = [&](DocumentKind k) -> int {
        const auto& subs = db::documentKind(k).subKinds;
        for (size_t i = 0; i < subs.size(); ++i)
            if (subs[i].text == kindText) return int(i);
        return -1;
    };
    switch (kind) {
    case DocumentKind::StockIn:
    case DocumentKind::PurchaseReturn: {
        const int i = indexIn(kind);
        return i < 0 ? kUnknownPurchaseRank : 2 * (2 + 2 * i + (kind == DocumentKind::PurchaseReturn ? 1 : 0));
    }
    case DocumentKind::StockOut:
    case DocumentKind::ReturnToStock: {
        const int i = indexIn(kind);
        return i < 0 ? kUnknownIssueRank : 2 * (14 + 2 * i + (kind == DocumentKind::ReturnToStock ? 1 : 0));
    }
    case DocumentKind::Stocktake:
        return kindText == db::documentKind(kind).gainText ? kGainRank : kLossRank;
    default: return 0;
    }
}

bool receiptOf(const LineSource& s, const QString& kindText) {
    const DocumentKindDef& d = db::documentKind(s.kind);
    if (s.kind == DocumentKind::Stocktake) return kindText == d.gainText;
    return d.movements.at(s.movement).direction == db::Direction::In;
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
// voucher table (a ledger holds a few hundred lines: read whole).
std::vector<Item> readLines(const db::Connection& c, const LedgerRequest& r) {
    std::vector<Item> items;
    const bool oneWarehouse = !common::trimBlanks(r.warehouse).isEmpty();
    QStringList parts;
    std::vector<db::Value> values;
    for (size_t i = 0; i < lineSources().size(); ++i) {
        const LineSource& s = lineSources()[i];
        const DocumentKindDef& d = db::documentKind(s.kind);
        const db::StockMovement& m = d.movements.at(s.movement);
        const QString lines = d.hasLines() ? d.lineTable : d.headTable;
        auto head = [&](const QString& col) { return d.headTable + u'.' + col; };
        auto line = [&](const QString& col) { return lines + u'.' + col; };
        QString sql = QStringLiteral("SELECT %1 AS SRC, %2 AS D, %3 AS NO, %4 AS KT, %5 AS LID, %6 AS Q, %7 AS A FROM %8")
                          .arg(QString::number(i), head(d.dateColumn),
                               d.isNumbered() ? head(d.numberColumn) : QStringLiteral("''"),
                               d.kindColumn.isEmpty() ? QStringLiteral("''") : head(d.kindColumn), line(QStringLiteral("ID")),
                               line(m.quantityColumn), line(m.amountColumn), d.headTable);
        if (d.hasLines())
            sql += QStringLiteral(" INNER JOIN %1 ON %2 = %3").arg(d.lineTable, head(d.numberColumn), line(d.numberColumn));
        sql += QStringLiteral(" WHERE %1 >= ? AND %1 <= ? AND %2 = ?").arg(head(d.dateColumn), line(m.materialColumn));
        values.emplace_back(r.from);
        values.emplace_back(r.to);
        values.emplace_back(r.material);
        if (oneWarehouse) {
            sql += QStringLiteral(" AND %1 = ?").arg(head(m.warehouseColumn));
            values.emplace_back(r.warehouse);
        }
        parts << sql;
    }
    db::Statement s(c, parts.join(QStringLiteral(" UNION ALL ")));
    s.exec(values);
    while (s.next()) {
        Item it;
        it.source = int(s.integer(0));
        it.day = s.date(1);
        it.number = s.text(2);
        it.kindText = s.text(3);
        it.id = s.integer(4);
        it.quantity = s.money(5);
        it.amount = s.money(6);
        const LineSource& src = lineSources()[size_t(it.source)];
        it.rank = src.rank ? src.rank : rankOf(src.kind, it.kindText);
        items.push_back(std::move(it));
    }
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
    db::Statement s(accountSet, QStringLiteral("SELECT XS FROM WZLB WHERE WZBM = ? ORDER BY ID"));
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
    streamStockFigures(accountSet, MovementSpan::beforeDate(request.from), filter,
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
        if (receiptOf(src, it.kindText)) {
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

ReportTable LedgerTable() {
    return {QStringLiteral("BB_LS"),
            {QStringLiteral("RQ"), QStringLiteral("BH"), QStringLiteral("ZL"), QStringLiteral("RSL"), QStringLiteral("RDJ"),
             QStringLiteral("RJE"), QStringLiteral("LSL"), QStringLiteral("LDJ"), QStringLiteral("LJE"), QStringLiteral("JSL"),
             QStringLiteral("JDJ"), QStringLiteral("JJE"), QStringLiteral("LB")},
            {QStringLiteral("RSL"), QStringLiteral("RDJ"), QStringLiteral("RJE"), QStringLiteral("LSL"), QStringLiteral("LDJ"),
             QStringLiteral("LJE"), QStringLiteral("JSL"), QStringLiteral("JDJ"), QStringLiteral("JJE")}};
}

void WriteLedger(const db::Connection& accountSet, Money exchangeFactor, const LedgerRequest& request, ReportRows& rows) {
    int shown = 0;
    WZLIUS(
        accountSet, exchangeFactor, request,
        [&](const LedgerLine& l) {
            rows.add({l.date, l.number, l.kind, l.inQuantity, l.inPrice, l.inAmount, l.outQuantity, l.outPrice, l.outAmount,
                      l.quantity, l.price, l.amount, QString()});
        },
        [&](int value, int maximum) {
            rows.setProgressMaximum(maximum);
            if (value > shown) rows.advance(value - shown);
            shown = std::max(shown, value);
        });
}

}  // namespace vurn::reports
