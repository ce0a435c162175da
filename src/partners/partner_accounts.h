#pragma once
// The partner-account core: what is owed between the business and its
// partners, a supplier (what the business owes it) or a requisitioning unit
// (what it owes the business), from four sources: the opening amounts, the
// line amounts of the side's vouchers (stock-in or stock-out), the amounts
// paid or received on those voucher heads, and the instalments.
//
// A request names the side, the span, the partners, a payment kind and a
// grouping; each source comes with its rule as data (posted vouchers only,
// audited opening amounts only ...). The windows and reports that show a
// balance differ only in their rules, so each keeps its rule set here, side
// by side:
//
//     PartnerRequest r;
//     r.side = db::PartnerSide::Supplier;
//     r.part = SpanPart::Whole;
//     r.partners.codes = {code};
//     auto figures = partnerFigures(accountSet, r, instalmentBalanceRules());
//
// Sums are grouped statements summed exactly; a sum beyond the money range
// throws MoneyOverflow, never reads as another figure. Every value is bound;
// tables and columns come from the kind catalogue.

#include "base/money.h"
#include "db/connection.h"
#include "db/document_kinds.h"
#include "db/rows.h"
#include "prints/report_period.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vurn::partners {

enum class PartnerSource { Openings, VoucherLines, PaidOnVouchers, Instalments };

// Which rows of a source count.
struct SourceRule {
    PartnerSource source = PartnerSource::VoucherLines;
    bool postedOnly = false;     // vouchers: posted heads only
    bool auditedOnly = false;    // opening amounts: audited rows only
    bool withLinesOnly = false;  // paid on vouchers: heads with at least one line
    bool wholeHistory = false;   // the span does not apply: every row counts
};

// One rule per source: how one window or report counts a balance.
struct PartnerRules {
    SourceRule openings{PartnerSource::Openings};
    SourceRule voucherLines{PartnerSource::VoucherLines};
    SourceRule paidOnVouchers{PartnerSource::PaidOnVouchers};
    SourceRule instalments{PartnerSource::Instalments};
};

// The balance shown when an instalment is entered or opened: audited opening
// amounts, posted vouchers of any period (reversed ones and their
// counter-vouchers too), every instalment.
const PartnerRules& instalmentBalanceRules();
// The payment and receipt reports' summary and detail: audited opening
// amounts, posted vouchers, every instalment.
const PartnerRules& paymentReportRules();
// The payment and receipt ledger: opening amounts audited or not, vouchers
// posted or not; a voucher pays only when it has a line.
const PartnerRules& paymentLedgerRules();
// The outstanding-amounts query: every opening amount of the partner whatever
// the span, every voucher head whatever its marks, the instalments.
const PartnerRules& paymentQueryRules();
// The payment pies: the line amounts of every voucher whatever its marks.
const PartnerRules& paymentPieRules();
// The payment and receipt detail query's listing: every voucher line whatever
// its marks, every instalment of the period.
const PartnerRules& paymentDetailRules();

// The part of the request's period a sum covers. Opening amounts have no
// account period: before the span they are every one (by business dates:
// those dated before the first date), within it none (by business dates:
// those dated in the span).
enum class SpanPart {
    Whole,   // every row, whatever the period
    Before,  // rows before the period ("全部凭单": none, openings: all)
    Within,  // rows of the period ("全部凭单": all)
};

// Which partners: every one, the ones a condition on the partner table
// chooses (columns of the partner table, its values in binds), or exactly
// the partners whose codes are listed.
struct PartnerFilter {
    QString condition;  // empty: no condition
    std::vector<db::Value> binds;
    std::vector<db::Value> codes;  // non-empty: these codes only

    bool all() const { return condition.isEmpty() && codes.empty(); }
};

enum class PartnerGrouping {
    Partner,                // by partner code
    PartnerAndKindText,     // by partner code and the voucher's kind text
    PaymentKindAndKindText, // by payment-kind code and the voucher's kind text
};

struct PartnerRequest {
    db::PartnerSide side = db::PartnerSide::Supplier;
    prints::ReportPeriod period;  // mode All: no period condition
    SpanPart part = SpanPart::Within;
    PartnerFilter partners;
    // A payment-kind code the vouchers and instalments must carry exactly
    // (opening amounts carry none); nothing: every kind.
    std::optional<QString> paymentKind;
    PartnerGrouping grouping = PartnerGrouping::Partner;
    // An amount that is empty (NULL) makes the sum fail (PartnerAmountMissing)
    // instead of counting 0.
    bool refuseEmptyAmounts = false;
};

// An empty amount in a request that refuses them.
class PartnerAmountMissing : public std::runtime_error {
public:
    PartnerAmountMissing() : std::runtime_error("an amount is empty") {}
};

// The kind of a source on a side: its tables and columns.
const db::DocumentKindDef& sourceKind(db::PartnerSide side, PartnerSource source);

struct PartnerSum {
    QString key;       // partner code, or payment-kind code
    QString kindText;  // the voucher's kind text when grouped by it
    Money amount;
};

// One grouped statement over one source. Throws db::DbError, MoneyOverflow
// and PartnerAmountMissing.
std::vector<PartnerSum> sumSource(const db::Connection& accountSet, const PartnerRequest& request,
                                  const SourceRule& rule);

// The four sums of one partner.
struct PartnerFigures {
    Money openings;
    Money voucherLines;
    Money paidOnVouchers;
    Money instalments;
};
// The four sources by partner code; a partner without rows has none.
std::map<QString, PartnerFigures> partnerFigures(const db::Connection& accountSet, const PartnerRequest& request,
                                                 const PartnerRules& rules);
// The same for several parts of the request's span (its own part plays no
// part), out[i] for parts[i], read in one scan of each source; a partner with
// rows in any part is in every map.
std::vector<std::map<QString, PartnerFigures>> partnerFiguresByPart(const db::Connection& accountSet,
                                                                     const PartnerRequest& request,
                                                                     const PartnerRules& rules,
                                                                     const std::vector<SpanPart>& parts);

// The totals a balance shows: what is owed (opening amounts and voucher
// lines), what is paid (instalments and paid on vouchers) and what is still
// outstanding (owed less paid). Throws MoneyOverflow when one leaves the
// money range.
struct PartnerTotals {
    Money owed;
    Money paid;
    Money outstanding;
};
PartnerTotals totalsOf(const PartnerFigures& figures);

// The partners whose figures a write changes, locked: writes that change
// one partner's figures run one after the other from here to the end of the
// transaction. A write locks all its partners at once, in code order, and
// locks nothing after them, so two writes that share partners never wait
// for each other in opposite orders.
struct LockedPartners {
    db::PartnerSide side = db::PartnerSide::Supplier;
    std::vector<QString> codes;  // sorted, each once
};
LockedPartners lockPartnerFigures(const db::Connection& accountSet, db::PartnerSide side, std::vector<QString> codes);

// Whether every figure of the locked partners -- each source and the owed,
// paid and outstanding totals, over the whole history, counted by the
// instalment balance's rules and by those that count every opening amount
// and voucher whatever its marks -- lies in the money range as the rows
// stand. The check of a write that only takes amounts away or changes what
// counts (a deletion, an audit). Throws db::DbError.
bool figuresInRange(const db::Connection& accountSet, const LockedPartners& partners);

// Whether each locked partner's amounts, taken by the way they move what is
// owed, stay in the money range on their own: those that add to it (opening
// amounts and voucher lines above zero, instalments and payments on vouchers
// below zero) together, and those that take from it together, every row
// counted whatever its marks. Then no sum of some of them -- a balance with
// some vouchers posted, unposted or reversed, some opening amounts audited,
// a span's part -- can leave the range. The check of every write that adds
// amounts (a voucher, an opening amount, an instalment, a counter-voucher).
// Throws db::DbError.
bool amountsInReach(const db::Connection& accountSet, const LockedPartners& partners);

// The checks above for a write that has not locked its partners yet: they
// lock them, then check. Run inside the write's transaction after it has
// written; when false the write rolls back and shows moneyOutOfRangeText().
bool partnerFiguresInRange(const db::Connection& accountSet, db::PartnerSide side, std::vector<QString> codes);
bool partnerAmountsInReach(const db::Connection& accountSet, db::PartnerSide side, std::vector<QString> codes);

// One row of a source: a voucher line, a voucher head's payment, an
// instalment or an opening amount.
struct PartnerEntry {
    PartnerSource source = PartnerSource::VoucherLines;
    QString partner;
    QDate date;
    QString number;       // voucher or instalment number; empty for opening amounts
    QString kindText;     // the voucher's kind text; empty for the others
    QString paymentKind;  // payment-kind code; empty for opening amounts
    Money amount;         // line amount, paid amount, instalment or opening amount
    QString year, month;  // the account period as stored; empty when none
    qint64 row = 0;       // a line's or an opening amount's own row; 0 for the others
};

enum class EntryOrder {
    ByNumber,  // partner, source, number
    ByDate,    // partner, date, source, number, row
    None,      // as the database finds them, for a caller that orders them itself
};

// The rows of one source under the request (its grouping plays no part), in
// the order asked. Throws db::DbError.
void forEachEntry(const db::Connection& accountSet, const PartnerRequest& request, const SourceRule& rule,
                  EntryOrder order, const std::function<void(const PartnerEntry&)>& take);
// The rows of several sources in one statement, in the order asked; sources
// rank in the order listed. The rows of partners listed by code are few;
// those of every partner are read as `unlisted` says: whole (a period's
// payments) or streamed (the days of a long span).
void forEachEntry(const db::Connection& accountSet, const PartnerRequest& request, const std::vector<SourceRule>& rules,
                  EntryOrder order, const std::function<void(const PartnerEntry&)>& take,
                  db::Breadth unlisted = db::Breadth::Unbounded);

// The figures of `figurePart` of the request's span by `figureRules`, as
// partnerFigures() reads them, and the rows of `entryRules` under the request
// (its own part), as forEachEntry() hands them over (in no order), read
// together: on PostgreSQL in one statement, so one round trip.
std::map<QString, PartnerFigures> figuresAndEntries(const db::Connection& accountSet, const PartnerRequest& request,
                                                    const PartnerRules& figureRules, SpanPart figurePart,
                                                    const std::vector<SourceRule>& entryRules,
                                                    const std::function<void(const PartnerEntry&)>& take,
                                                    db::Breadth unlisted = db::Breadth::Unbounded);

// The statements the reads above run, for a reader of their plans: the
// figures of several span parts as partnerFiguresByPart() first runs them
// and figuresAndEntriesStatement() joins them to the rows (empty text:
// nothing to read), and the rows of several sources.
struct PartnerStatement {
    QString sql;
    std::vector<db::Value> binds;
};
PartnerStatement figuresStatement(db::Engine engine, const PartnerRequest& request, const PartnerRules& rules,
                                  const std::vector<SpanPart>& parts);
PartnerStatement entriesStatement(const PartnerRequest& request, const std::vector<SourceRule>& rules, EntryOrder order);
// The one statement of figuresAndEntries() on PostgreSQL.
PartnerStatement figuresAndEntriesStatement(const PartnerRequest& request, const PartnerRules& figureRules,
                                            SpanPart figurePart, const std::vector<SourceRule>& entryRules);

// --- Listings: the rows of a source with the names of what they refer to,
// read as one statement that a result grid streams.

// A text a listing's field must contain, as typed (LIKE, escaped); a blank
// text adds no condition.
enum class ListingField {
    Number,           // voucher or instalment number
    PartnerCode,      // the partner's code as the row stores it
    ManualNumber,     // voucher lines: the head's manual number
    PartnerName,      // the partner's name
    PaymentKindName,  // the payment kind's name
    WarehouseName,    // voucher lines: the head's warehouse name
    Material,         // voucher lines: the line's material code
    MaterialName,     // voucher lines: the material's name, size and brand
    Size,
    Brand,
    KindText,         // voucher lines: the head's kind text
};
struct ListingText {
    ListingField field;
    QString text;
};

// The listing of voucher lines or instalments under the request (its partners
// and span; its payment kind and grouping play no part) and the rule, with
// the texts asked. A row is listed only under a payment kind of FKLB; the
// rows come in blocks by payment-kind code, then by voucher number and line,
// or by partner and row (a row whose code two partners share once for each,
// by their rows). The partner, warehouse and material are joined LEFT,
// so a row whose master row is gone still shows (empty name) unless a text
// asks for it. Fields by name:
//   voucher lines: BH, SBH, RQ, CKMC, PMC, FKMC, FK (paid on the voucher),
//     WZBM, WZMC, WZGG, DW, PP, CD, SL, DJ, JE, F1, F2 (contract and invoice
//     number, or building and block), ZN, ZY, ZL;
//   instalments: RBH, RQ, PMC, FKMC, JE, ZN, ZY.
// Throws db::DbError for another source or a text on a field the source has not.
PartnerStatement listingStatement(db::Engine engine, const PartnerRequest& request, const SourceRule& rule,
                                  const std::vector<ListingText>& texts);

// The instalment query's rows: every column of the stored instalments under
// the request (its partners, span and payment kind), with the texts asked,
// by number and row. Throws db::DbError for a text on a field they have not.
PartnerStatement instalmentRowsStatement(db::Engine engine, const PartnerRequest& request,
                                         const std::vector<ListingText>& texts);

// The opening amounts query's rows, as the opening list reads them: the
// partner's code as BH, its name MC (joined LEFT: a row whose partner is gone
// still shows), ID, RQ, JE, ZD and SH; under the request's partners and span,
// audited, unaudited or either (nothing), with the texts asked (the partner's
// code or name), by date and row (a row whose code two partners share once
// for each, by their rows). Throws db::DbError for another field.
PartnerStatement openingRowsStatement(db::Engine engine, const PartnerRequest& request, std::optional<bool> audited,
                                      const std::vector<ListingText>& texts);

}  // namespace vurn::partners
