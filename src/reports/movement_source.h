#pragma once
// What the movement core reads: the fourteen kinds of stock movement, the
// fields a movement line and its head carry, the filters on them, and where
// each kind's rows are found, all taken from the kind catalogue's movements.
// The totals (movement_totals.h) sum these rows, the line reader
// (movement_lines.h) hands them over one by one; both build their
// statements from the pieces at the end of this header.

#include "db/connection.h"
#include "db/document_kinds.h"
#include "prints/movement_span.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vurn::reports {

// The fourteen kinds of stock movement a stock figure is made of.
enum class MovementKind {
    OpeningBalance,     // opening-balance lines: the balance itself (SL, JE)
    OpeningVoucherIn,   // opening-balance lines: received earlier in the year (RSL, RJE)
    OpeningVoucherOut,  // opening-balance lines: issued earlier in the year (CSL, CJE)
    StockIn,
    PurchaseReturn,
    StockOut,
    ReturnToStock,
    TransferOut,     // out of the from-warehouse
    TransferIn,      // into the to-warehouse
    AdjustmentOut,   // the material given up
    AdjustmentIn,    // the material gained
    Scrap,
    StocktakeGain,   // stocktake rows of the gain text ("盘盈")
    StocktakeLoss,   // stocktake rows of the loss text ("盘亏"); a row of any other text is neither
};
inline constexpr int kMovementKindCount = int(MovementKind::StocktakeLoss) + 1;
std::vector<MovementKind> allMovementKinds();

// Whether a kind adds to stock (true) or takes from it, as a stock figure
// counts it; the opening-voucher receipts and issues are counted as neither
// and are reported for their own columns.
bool addsToStock(MovementKind kind);
// Whether the kind's vouchers store a sub-kind text (a sub-kind filter
// restricts only those that do).
bool hasSubKinds(MovementKind kind);

// What a movement line and its head carry, by role; each kind names its own
// columns in the catalogue. A kind without such a column reads NULL.
enum class LineField {
    Number,         // the voucher number (none for stocktake rows)
    ManualNumber,   // the number written by hand
    Date,
    Year,           // the account period
    Month,
    SubKind,        // the head's kind text ("采购入库", "盘盈")
    Warehouse,      // the movement's warehouse code
    Partner,        // the supplier or unit code
    Contract,       // a supplier's voucher: contract and invoice numbers
    Invoice,
    Building,       // a unit's voucher: building and block
    Block,
    Remark,         // the line's remark (a stocktake row's own)
    LineId,         // the line's ID (a stocktake row's own)
    Material,       // the movement's material code, quantity, price and amount
    Quantity,
    Price,
    Amount,
    MaterialName,   // of the material's catalogue row
    MaterialSpec,
    MaterialUnit,
    MaterialBrand,
    MaterialOrigin,
    WarehouseName,  // of the warehouse row
    PartnerName,    // of the supplier or unit row
};
inline constexpr int kLineFieldCount = int(LineField::PartnerName) + 1;
// The field's name in a line statement's result: "BH", "SBH", "RQ", "ZN",
// "ZY", "ZL", "WZBM", "SL", "DJ", "JE", "WZMC", "MC" (warehouse), "PMC"
// (partner) ...
QString lineFieldName(LineField field);

// A material or partner code condition.
struct CodeMatch {
    enum class Type { Any, Exact, Prefix };
    Type type = Type::Any;
    QString code;

    static CodeMatch any() { return {}; }
    static CodeMatch exact(const QString& c) { return {Type::Exact, c}; }
    static CodeMatch prefix(const QString& c) { return {Type::Prefix, c}; }
};

// A text found anywhere in a field, literally ("%", "_" and quotes
// included) and whatever the case of its letters. A blank text adds no
// condition; a field the kind lacks adds none to its rows, nor does a match
// restricted to one partner side on the kinds of the other or of none.
struct TextMatch {
    LineField field = LineField::Material;
    QString text;
    db::PartnerSide side = db::PartnerSide::None;  // None: every kind
};

struct MovementFilter {
    QString warehouse;   // exact warehouse code; blank: every warehouse
    CodeMatch material;  // on the movement's own material column
    // The partner code, blank for any. A supplier matches exactly, a
    // requisitioning unit as a code prefix (a unit covers the units below
    // it). Kinds without a partner are not restricted by it.
    QString partner;
    // Sub-kind texts as the entry windows store them ("采购入库"); empty: any.
    // Kinds without sub-kinds are not restricted by them.
    QStringList subKinds;
    bool postedOnly = false;  // false: posted and unposted alike
    std::vector<TextMatch> contains;  // each must hold
    // The spans cover a small part of the table (a period, not everything up
    // to a date): on the server their heads lead and the lines come by the
    // line table's number index rather than a read of every line.
    bool fewHeads = false;
    // The partner's vouchers are few (a unit's and those below it): on the
    // server a unit's code is compared with the first characters of each
    // voucher's unit code rather than matched to a pattern, as the planner
    // takes such a test to keep few heads and fetches their lines through
    // the line table's number index instead of reading every line.
    bool fewPartnerHeads = false;
};

// Where the rows of one kind of movement are read: a kind of the catalogue,
// one of its movements (the columns unqualified), and the kind text its rows
// must hold.
struct MovementSource {
    const db::DocumentKindDef* def = nullptr;
    QString warehouseColumn;  // of the head
    QString materialColumn;   // of the line (of the head when there are no lines)
    QString quantityColumn;
    QString amountColumn;
    QString priceColumn;      // empty: none
    QString kindText;         // empty: any

    // A kind of movement as the totals count it: every name from the
    // catalogue, but for the opening-balance lines' receipts and issues of
    // the year before the start, which move no stock and so are no movement
    // of the catalogue.
    static const MovementSource& of(MovementKind kind);
    // Every row of one movement of a catalogue kind: the side of a two-sided
    // kind by its direction; stocktake rows of any text.
    static MovementSource rowsOf(db::DocumentKind kind, db::Direction side);
};

// The pieces of the core's statements. Tables go by aliases: H the head, L
// the lines (the head itself for a kind without lines), W the material's
// catalogue row, C the warehouse, P the partner; master rows are joined
// with LEFT JOIN, and only when a field or a match needs them.
namespace movement_sql {

// The field's expression for the source; empty when the kind has none.
QString field(const MovementSource& s, LineField f);
// The FROM and WHERE of the source's rows in the span under the filter,
// joining what the fields need; its values appended to binds.
QString fromWhere(db::Engine e, const MovementSource& s, const prints::MovementSpan& span, const MovementFilter& filter,
                  const std::vector<LineField>& fields, std::vector<db::Value>& binds);
// The same for the rows that lie in any of several spans: one span that
// holds all the others when there is one (the opening before a period and
// the period make every period up to its end), else the spans' conditions
// joined by OR.
QString fromWhere(db::Engine e, const MovementSource& s, const std::vector<prints::MovementSpan>& spans,
                  const MovementFilter& filter, const std::vector<LineField>& fields, std::vector<db::Value>& binds);
// The condition that one of the source's rows lies in the span.
prints::SqlCondition spanCondition(const MovementSource& s, const prints::MovementSpan& span);
// The condition that one of the source's rows is of the partner, as a
// filter's partner chooses them (a unit with the units below it); it holds
// always for a blank code or a kind without a partner.
prints::SqlCondition partnerCondition(db::Engine e, const MovementSource& s, const QString& partner);
// Of several spans read together by fromWhere, the other span j whose rows
// with those of span i are exactly the rows read, the two apart (the
// opening before a period and the period, before a date and the dates from
// it): a sum over span i is then the sum over every row read less the sum
// over span j. nullopt when there is none.
std::optional<size_t> remainderOf(const std::vector<prints::MovementSpan>& spans, size_t i);

}  // namespace movement_sql

}  // namespace vurn::reports
