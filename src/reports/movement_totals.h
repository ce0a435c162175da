#pragma once
// Movement totals: how much of each material went through each kind of
// stock movement in a span, as exact quantities and amounts, summed by the
// database in a few grouped statements over the kind catalogue's movements
// (on SQLite one statement per source table, on PostgreSQL one for all of
// them that reads each table once for every kind it holds), never a
// statement per material, month or day. The stock reports and queries build on it; MdlCXSLJE is the old
// one-figure-per-call face over the same statements.
//
// Quantities and amounts are the stored ones unless a request asks for them
// converted: quantities by the material's factor (WZLB.XS) and amounts by the
// account set's exchange factor, each group's exact sum converted in one step
// and rounded once.

#include "base/money.h"
#include "db/connection.h"
#include "reports/movement_source.h"
#include "prints/movement_span.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace vurn::reports {

// MaterialSubKind: by material and the sub-kind text the voucher stores
// ("采购入库"); kinds without sub-kinds give an empty text. MaterialMonth: by
// material and account period.
enum class MovementGrouping {
    None,
    Material,
    MaterialWarehouse,
    Partner,
    Month,
    Day,
    PartnerMaterial,
    MaterialSubKind,
    MaterialMonth,
};

// Converted totals: each material's exact sum is multiplied by its factor
// XS (quantity) and by the exchange factor (amount) and rounded once to four
// decimals, half to even; groups that span several materials add up the
// converted sums of their materials. A material missing from WZLB, or
// without a factor, keeps its stored quantity (factor 1).
struct MovementConversion {
    bool apply = false;
    Money exchangeFactor = Money::fromInt(1);
};

struct MovementRequest {
    prints::MovementSpan span;
    // Several spans at once (an opening, a period, a year to date): when not
    // empty they take the place of span, each source table is read once for
    // all of them, and each total carries its value in every span, in this
    // order. A group comes when it moved in any of them.
    std::vector<prints::MovementSpan> spans;
    // With spans: a requisitioning unit for each span in their order (blank
    // or missing: any), as the filter's partner chooses units (the units
    // below it included). A span with a unit takes the rows of the kinds
    // with units whose unit it chooses; other kinds have none in it.
    QStringList spanUnits;
    MovementFilter filter;
    std::vector<MovementKind> kinds;  // empty: every kind
    MovementGrouping grouping = MovementGrouping::None;
    // Above 0: a grouping by material takes the code's first this many
    // characters instead (every category a code lies under begins the same
    // prefix, so categories roll up from far fewer groups). No conversion
    // then: a prefix is no material with a factor.
    int materialPrefixLength = 0;
    MovementConversion conversion;
};

// Quantity and amount added up.
struct QuantityAmount {
    Money quantity;
    Money amount;
    QuantityAmount& operator+=(const QuantityAmount& o) {
        quantity += o.quantity;
        amount += o.amount;
        return *this;
    }
    bool operator==(const QuantityAmount&) const = default;
};

// One total: a kind and the group's values (those the grouping does not
// name are empty or 0). Month groups by account period, Day by business date.
// A material prefix grouping gives the prefix as the material.
struct MovementTotal {
    MovementKind kind = MovementKind::StockIn;
    QString material;
    QString warehouse;
    QString partner;
    QString subKind;
    int year = 0;
    int month = 0;
    QDate day;
    Money quantity;
    Money amount;
    // A request of several spans: the group's value in each, in the
    // request's order (quantity and amount are then those of the first).
    std::vector<QuantityAmount> bySpan;
};

// Runs the request and hands each total to the sink as it is read; only
// groups with at least one movement come. Throws db::DbError.
void streamMovementTotals(const db::Connection& c, const MovementRequest& request,
                          const std::function<void(const MovementTotal&)>& sink);

// The statements streamMovementTotals() runs for a request without
// conversion (or one grouped by material), with their values: what a plan
// check reads. SQLite runs one per source table, PostgreSQL one for every
// table, each table read once for the kinds that share its lines.
struct MovementStatement {
    QString sql;
    std::vector<db::Value> binds;
};
std::vector<MovementStatement> movementTotalsStatements(db::Engine e, const MovementRequest& request);

// A stock figure of one material in one warehouse: the opening balance plus
// every movement that adds to stock less every one that takes from it (the
// opening-voucher receipts and issues count as neither; see addsToStock).
struct StockFigure {
    QString material;
    QString warehouse;
    QString partner;  // by partner only (empty for a kind without one)
    Money quantity;
    Money amount;
};

// The stock figures of every material and warehouse that has a movement in
// the span under the filter (a figure may be 0), summed by the database in
// one grouped statement over the movements of every kind and handed to the
// sink as read. A conversion converts each figure's exact net sum once.
// Throws db::DbError.
void streamStockFigures(const db::Connection& c, const prints::MovementSpan& span, const MovementFilter& filter,
                        const std::function<void(const StockFigure&)>& sink, const MovementConversion& conversion = {});

// A kind of movement in a net figure, added or subtracted.
struct SignedKind {
    MovementKind kind;
    bool subtracted = false;
};
// The kinds of a stock figure, each with the sign it takes.
std::vector<SignedKind> stockKinds();
// The net of the given kinds (each added or subtracted) of every material
// that has a movement of one of them in the span under the filter, summed
// over the warehouses by the database in one grouped statement (each
// kind's rows signed, all of them grouped once) and handed to the sink as
// read: one figure per material, warehouse empty, stored values. Throws
// db::DbError.
void streamMaterialNetFigures(const db::Connection& c, const prints::MovementSpan& span, const MovementFilter& filter,
                              const std::vector<SignedKind>& kinds, const std::function<void(const StockFigure&)>& sink);
// The statement it runs, with its values: what a plan check reads.
MovementStatement materialNetFiguresStatement(db::Engine e, const prints::MovementSpan& span, const MovementFilter& filter,
                                              const std::vector<SignedKind>& kinds);
// What a net figure sums: a report that prints no quantity asks for the
// amounts alone (its figures' quantities are 0), as summing a quantity
// costs as much as the amount.
enum class NetValues { QuantityAndAmount, AmountOnly };
// The same by partner and material, the material being the code's first
// `materialPrefixLength` characters when that is above 0.
void streamPartnerNetFigures(const db::Connection& c, const prints::MovementSpan& span, const MovementFilter& filter,
                             const std::vector<SignedKind>& kinds, int materialPrefixLength,
                             const std::function<void(const StockFigure&)>& sink,
                             NetValues values = NetValues::QuantityAndAmount);


// A quantity and amount converted in one step each: quantity × factor and
// amount × exchange factor, rounded once (half to even). Throws MoneyOverflow
// when a result is beyond the money range.
QuantityAmount converted(const QuantityAmount& stored, Money materialFactor, Money exchangeFactor);

// The price of a stored quantity and amount after conversion, from the exact
// stored values in one step: amount × exchange factor ÷ (quantity × factor),
// rounded once to four decimals (half to even); 0 when the converted
// quantity is 0.
Money convertedPrice(const QuantityAmount& stored, Money materialFactor, Money exchangeFactor);

// Every material's factor XS, read in one statement (materials without one
// are left out).
std::map<QString, Money> materialFactors(const db::Connection& c);

// The one-call-per-figure sums: each call fills the "before" pair (mode "Q")
// or the "within" pair (mode "Z") of its kind and leaves the other pair as it
// was. A mode other than "Q" or "Z" changes nothing. byPeriod 1 takes the
// span from year and month, any other value from the two dates. Blank
// warehouse, supplier, unit or kind: any. prefixMatch not 0 takes the
// material as a code prefix.
//
// "Q" by period with a month below 13 covers every period before that month
// of that year (months 1 to m-1 of the year and every earlier year); with
// month 13 it covers every period up to the end of the year.
struct PriorPeriodTotals {
    Money priorQty;
    Money priorAmount;
    Money periodQty;
    Money periodAmount;
};

class MdlCXSLJE {
public:
    explicit MdlCXSLJE(const db::Connection& c) : c_(c) {}

    void SumStockIn(const QString& mode, int byPeriod, const QString& warehouse, const QString& material,
                    const QString& year, const QString& month, const QDate& dateFrom, const QDate& dateTo,
                    const QString& supplier, const QString& kind, int prefixMatch);
    void SumPurchaseReturn(const QString& mode, int byPeriod, const QString& warehouse, const QString& material,
                           const QString& year, const QString& month, const QDate& dateFrom, const QDate& dateTo,
                           const QString& supplier, const QString& kind, int prefixMatch);
    void SumStockOut(const QString& mode, int byPeriod, const QString& warehouse, const QString& material,
                     const QString& year, const QString& month, const QDate& dateFrom, const QDate& dateTo,
                     const QString& unit, const QString& kind, int prefixMatch);
    void SumReturnToStock(const QString& mode, int byPeriod, const QString& warehouse, const QString& material,
                          const QString& year, const QString& month, const QDate& dateFrom, const QDate& dateTo,
                          const QString& unit, const QString& kind, int prefixMatch);
    void SumStocktakeGain(const QString& mode, int byPeriod, const QString& warehouse, const QString& material,
                          const QString& year, const QString& month, const QDate& dateFrom, const QDate& dateTo,
                          const QString& kind, int prefixMatch);
    void SumStocktakeLoss(const QString& mode, int byPeriod, const QString& warehouse, const QString& material,
                          const QString& year, const QString& month, const QDate& dateFrom, const QDate& dateTo,
                          const QString& kind, int prefixMatch);

#define VURN_SHORT_SUM(name)                                                                                        \
    void name(const QString& mode, int byPeriod, const QString& warehouse, const QString& material,                 \
              const QString& year, const QString& month, const QDate& dateFrom, const QDate& dateTo, int prefixMatch)
    VURN_SHORT_SUM(SumScrap);
    VURN_SHORT_SUM(SumAdjustmentOut);
    VURN_SHORT_SUM(SumAdjustmentIn);
    VURN_SHORT_SUM(SumTransferOut);
    VURN_SHORT_SUM(SumTransferIn);
    VURN_SHORT_SUM(SumOpeningBalance);
    VURN_SHORT_SUM(SumOpeningVoucherIn);
    VURN_SHORT_SUM(SumOpeningVoucherOut);
#undef VURN_SHORT_SUM

    // The four totals of a kind: StockInPriorQty is totals(StockIn).priorQty.
    const PriorPeriodTotals& totals(MovementKind kind) const { return totals_[size_t(kind)]; }

private:
    void sum(MovementKind kind, const QString& mode, int byPeriod, const QString& warehouse, const QString& material,
             const QString& year, const QString& month, const QDate& dateFrom, const QDate& dateTo,
             const QString& partner, const QString& subKind, int prefixMatch);

    const db::Connection& c_;
    PriorPeriodTotals totals_[kMovementKindCount];
};

}  // namespace vurn::reports
