#include "queries/stock_status.h"

#include "common/text.h"
#include "db/column_width.h"
#include "db/dialect.h"
#include "db/row_reader.h"
#include "reports/movement_totals.h"
#include "prints/report_run.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vurn::queries {

namespace {

// The boxes as they are searched: without the characters the store never
// keeps (a NUL typed or picked), so both engines answer as for the text
// without them and a box left blank by it adds no condition.
StockStatusFilter searched(const StockStatusFilter& f) {
    return {db::withoutUnstoredCharacters(f.warehouse), db::withoutUnstoredCharacters(f.materialCode),
            db::withoutUnstoredCharacters(f.materialName)};
}

// A whole number: digits only after the blanks around it.
std::optional<int> wholeNumber(const QString& text, int maxDigits) {
    const QString t = common::trimBlanks(text);
    if (t.isEmpty() || t.size() > maxDigits) return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    return t.toInt();
}

// The stock-book rows with the catalogue's and the warehouse list's columns;
// LEFT JOINs, so a row whose material or warehouse is gone stays.
QString stockBookSql(db::Engine e, const StockStatusFilter& f, std::vector<db::Value>& values) {
    QString sql = QStringLiteral(
        "SELECT KC.WZBM, KC.CKBH, KC.KSL, KC.KJE, W.WZMC, W.WZGG, W.CD, W.PP, W.DW, W.XS, C.MC, KC.ID AS KCID "
        "FROM KC LEFT JOIN WZLB W ON W.WZBM = KC.WZBM LEFT JOIN CK C ON C.BH = KC.CKBH");
    QStringList where;
    if (!common::isBlank(f.warehouse)) {
        where << QStringLiteral("KC.CKBH = ?");
        values.emplace_back(f.warehouse);
    }
    if (!common::isBlank(f.materialCode)) {
        where << db::dialect::likeClause(e, QStringLiteral("KC.WZBM"));
        values.emplace_back(db::dialect::startsWithPattern(f.materialCode));
    }
    if (!common::isBlank(f.materialName)) {
        where << db::dialect::likeClause(e, QStringLiteral("W.WZMC"));
        values.emplace_back(db::dialect::containsPattern(f.materialName));
    }
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // One row per pair; a catalogue that holds a code twice: the last row.
    sql += QStringLiteral(" ORDER BY KC.WZBM, KC.CKBH, KC.ID, W.ID, C.ID");
    return sql;
}

Money priceOf(Money amount, Money quantity) {
    return quantity.isZero() ? Money() : amount.dividedBy(quantity).value_or(Money());
}

// A row of stockBookSql() as read by a streamed statement or a whole read.
template <class Reader>
StockStatusRow rowOf(const Reader& s) {
    StockStatusRow r;
    r.material = s.text(0);
    r.warehouse = s.text(1);
    r.name = s.text(4);
    r.spec = s.text(5);
    r.origin = s.text(6);
    r.brand = s.text(7);
    r.unit = s.text(8);
    r.warehouseName = s.text(10);
    return r;
}

}  // namespace

int KCDQ(const db::Connection& accountSet, const StockStatusFilter& boxes, const StockStatusSink& sink,
         const StockStatusProgress& progress) {
    std::vector<db::Value> values;
    const QString sql = stockBookSql(accountSet.engine(), searched(boxes), values);
    // The rows to come, for the bar's maximum: it steps by one per row.
    int expected = 0;
    if (progress) {
        db::Statement count(accountSet, QStringLiteral("SELECT COUNT(DISTINCT Q.KCID) FROM (") + sql +
                                            QStringLiteral(") Q"));
        count.exec(values);
        if (count.next()) expected = int(count.integer(0));
        progress(0, std::max(expected, 1));
    }
    db::Statement s(accountSet, sql, db::Statement::Mode::Streaming);
    s.exec(values);
    int rows = 0;
    std::optional<StockStatusRow> pending;
    qint64 pendingId = 0;
    auto flush = [&] {
        if (!pending) return;
        sink(*pending);
        ++rows;
        if (progress) progress(rows, std::max({expected, rows, 1}));
        pending.reset();
    };
    while (s.next()) {
        // A catalogue holding a code twice gives a stock row twice: its last.
        StockStatusRow r = rowOf(s);
        const qint64 id = s.integer(11);
        if (pending && pendingId != id) flush();
        pendingId = id;
        r.quantity = s.money(2);
        r.amount = s.money(3);
        r.price = priceOf(r.amount, r.quantity);
        pending = std::move(r);
    }
    flush();
    return rows;
}

std::optional<QString> refuseStockPeriod(const StockPeriod& period) {
    if (period.mode != StockPeriod::Mode::AccountPeriod) return std::nullopt;
    const auto y = wholeNumber(period.yearText, 4);
    if (!y || *y < 1 || !wholeNumber(period.monthText, 4)) return prints::periodNotNumberText();
    return std::nullopt;
}

int KCSJD(const db::Connection& accountSet, Money exchangeFactor, const StockPeriod& period,
          const StockStatusFilter& boxes, const StockStatusSink& sink, const StockStatusProgress& progress) {
    if (refuseStockPeriod(period)) throw std::invalid_argument("the account year and month must be whole numbers");
    const StockStatusFilter filter = searched(boxes);

    // The pairs of the stock book, whole, for the progress bar's maximum.
    struct Pair {
        StockStatusRow row;
        Money factor;
    };
    std::vector<Pair> pairs;
    {
        // At most a row per material and warehouse: read whole through the
        // engine's own interface, several times cheaper a row than the driver.
        std::vector<db::Value> values;
        db::RowReader s(accountSet, stockBookSql(accountSet.engine(), filter, values));
        s.exec(values);
        while (s.next()) {
            Pair p{rowOf(s), s.money(9)};
            if (!pairs.empty() && pairs.back().row.material == p.row.material &&
                pairs.back().row.warehouse == p.row.warehouse)
                pairs.back() = std::move(p);
            else
                pairs.push_back(std::move(p));
        }
    }
    if (progress) progress(0, std::max<int>(int(pairs.size()), 1));

    // Every movement up to the period's end, netted per pair by the database.
    prints::MovementSpan span;
    if (period.mode == StockPeriod::Mode::AccountPeriod) {
        const int year = *wholeNumber(period.yearText, 4);
        const int month = std::min(*wholeNumber(period.monthText, 4), 13);  // above 12: the year's end
        span = prints::MovementSpan::upToPeriodEnd(year, month);
    } else if (period.from.isValid() && period.to.isValid() && period.from > period.to) {
        span = prints::MovementSpan::beforeDate(period.from);
    } else {
        span = prints::MovementSpan::upToDate(period.to);
    }
    reports::MovementFilter f;
    if (!common::isBlank(filter.warehouse)) f.warehouse = filter.warehouse;
    if (!common::isBlank(filter.materialCode)) f.material = reports::CodeMatch::prefix(filter.materialCode);

    // Each pair by its material, then among the material's few warehouses.
    QHash<QString, std::vector<std::size_t>> byMaterial;
    byMaterial.reserve(qsizetype(pairs.size()));
    for (std::size_t i = 0; i < pairs.size(); ++i) byMaterial[pairs[i].row.material].push_back(i);
    std::vector<reports::QuantityAmount> net(pairs.size());
    reports::streamStockFigures(accountSet, span, f, [&](const reports::StockFigure& s) {
        // Pairs come only from the stock book.
        const auto it = byMaterial.constFind(s.material);
        if (it == byMaterial.cend()) return;
        for (std::size_t i : *it)
            if (pairs[i].row.warehouse == s.warehouse) {
                net[i] = {s.quantity, s.amount};
                break;
            }
    });

    int rows = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        Pair& p = pairs[i];
        const reports::QuantityAmount& n = net[i];
        p.row.quantity = n.quantity.times(p.factor);
        p.row.amount = n.amount.times(exchangeFactor);
        p.row.price = priceOf(p.row.amount, p.row.quantity);
        sink(p.row);
        ++rows;
        if (progress) progress(rows, std::max<int>(int(pairs.size()), 1));
    }
    return rows;
}

}  // namespace vurn::queries
