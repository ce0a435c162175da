#include "partners/partner_accounts.h"

#include "common/text.h"
#include "db/dialect.h"
#include "db/lock_order.h"
#include "db/row_reader.h"
#include "db/rows.h"
#include "prints/movement_span.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>


namespace vurn::partners {

namespace {

using db::DocumentKind;
using db::DocumentKindDef;

// Opening amounts and instalments keep their amount in JE; the catalogue
// names no amount column for them.
const QString kAmount = QStringLiteral("JE");

QString qualified(const QString& table, const QString& column) { return table + u'.' + column; }

// A statement's conditions and their values, in order.
struct Where {
    QStringList parts;
    std::vector<db::Value> binds;

    void add(const QString& condition) { parts << condition; }
    void add(const QString& condition, db::Value v) {
        parts << condition;
        binds.push_back(std::move(v));
    }
    QString sql() const {
        return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    }
};

// How a statement sums an amount. SQLite's SUM fails as soon as a running
// total leaves 64 bits, even where the whole total lies in range (-9e14,
// -9e14, +9e14); PostgreSQL sums exactly. Split, each amount is summed as its
// high part and its remainder, two sums far from the limit, and put together
// here in a wider type: exact however the rows fall.
enum class SumForm { Plain, Split };

const QString kSplitDivisor = QStringLiteral("4294967296");
constexpr __int128 kSplitFactor = __int128(1) << 32;

QString sumOf(const QString& value, SumForm form) {
    if (form == SumForm::Plain) return QStringLiteral("SUM(%1)").arg(value);
    return QStringLiteral("SUM((%1) / %2), SUM((%1) % %2)").arg(value, kSplitDivisor);
}

int sumWidth(SumForm form) { return form == SumForm::Plain ? 1 : 2; }

// The sum at a column as sumOf() wrote it; a total beyond 64 bits is a total
// beyond the money range.
template <typename Reader>
Money sumAt(const Reader& s, int column, SumForm form) {
    if (form == SumForm::Plain) return s.money(column);
    const __int128 total = __int128(s.integer(column)) * kSplitFactor + s.integer(column + 1);
    if (total > std::numeric_limits<std::int64_t>::max() || total < std::numeric_limits<std::int64_t>::min())
        throw MoneyOverflow();
    return Money::fromRaw(std::int64_t(total));
}

// Runs a grouped statement built in the form asked and hands the reader to
// `take`. A running total that SQLite cannot hold runs the statement again
// split; a sum beyond 64 bits is a sum beyond the money range (the reader
// refuses PostgreSQL's).
template <typename Build, typename Take>
void readSums(const db::Connection& c, db::Breadth breadth, const Build& build, const Take& take) {
    for (SumForm form : {SumForm::Plain, SumForm::Split}) {
        const PartnerStatement st = build(form);
        if (st.sql.isEmpty()) return;
        db::Rows s(c, st.sql, breadth);
        try {
            s.exec(st.binds);
        } catch (const MoneyOverflow&) {
            if (c.engine() == db::Engine::Sqlite && form == SumForm::Plain) continue;
            throw;
        }
        take(s, form);
        return;
    }
}

bool isVoucherSource(PartnerSource s) { return s == PartnerSource::VoucherLines || s == PartnerSource::PaidOnVouchers; }

// The span a part of the request covers for a source; nothing when the part
// holds no row of it.
std::optional<prints::MovementSpan> spanOfPart(const PartnerRequest& r, const SourceRule& rule, SpanPart part) {
    if (part == SpanPart::Whole || rule.wholeHistory) return prints::MovementSpan::any();
    const prints::ReportPeriod& p = r.period;
    const bool before = part == SpanPart::Before;
    if (p.mode == prints::DateMode::BusinessDates) {
        if (before) return prints::MovementSpan::beforeDate(p.from);
        // A first date after the last: everything lies before, nothing within.
        if (p.throughDate() != p.to) return std::nullopt;
        return prints::MovementSpan::dates(p.from, p.to);
    }
    if (rule.source == PartnerSource::Openings || p.mode == prints::DateMode::All) {
        // Opening amounts have no account period: all of them lie before the
        // period, none in it; "every voucher" leaves nothing before it.
        const bool holds = rule.source == PartnerSource::Openings ? before : !before;
        return holds ? std::optional(prints::MovementSpan::any()) : std::nullopt;
    }
    return before ? prints::MovementSpan::beforePeriod(p.year(), p.month()) : prints::MovementSpan::period(p.year(), p.month());
}

// The span from the first row before the request's period to its end: the
// rows of the parts before and within together, as one condition a planner
// can range over.
prints::MovementSpan upToTheEnd(const PartnerRequest& r) {
    const prints::ReportPeriod& p = r.period;
    switch (p.mode) {
    case prints::DateMode::BusinessDates: return prints::MovementSpan::upToDate(p.throughDate());
    case prints::DateMode::AccountPeriod: return prints::MovementSpan::upToPeriodEnd(p.year(), p.month());
    case prints::DateMode::All: break;
    }
    return prints::MovementSpan::any();
}

prints::SpanColumns spanColumns(const DocumentKindDef& d) {
    return {d.head(d.dateColumn), d.yearColumn.isEmpty() ? QString() : d.head(d.yearColumn),
            d.monthColumn.isEmpty() ? QString() : d.head(d.monthColumn)};
}

// Adds the span's conditions; false when the part holds nothing.
bool addSpan(Where& w, const DocumentKindDef& d, const PartnerRequest& r, const SourceRule& rule) {
    const std::optional<prints::MovementSpan> span = spanOfPart(r, rule, r.part);
    if (!span) return false;
    prints::addSpanCondition(*span, spanColumns(d), w.parts, w.binds);
    return true;
}

// The conditions of a source under a request; false when it selects nothing.
// withSpan false leaves the span to the caller.
bool conditions(Where& w, const DocumentKindDef& d, const PartnerRequest& r, const SourceRule& rule,
                bool withSpan = true) {
    if (rule.postedOnly && isVoucherSource(rule.source)) w.add(d.head(d.postedColumn) + QStringLiteral(" = ?"), db::Flag{true});
    if (rule.auditedOnly && rule.source == PartnerSource::Openings)
        w.add(d.head(d.auditedColumn) + QStringLiteral(" = ?"), db::Flag{true});
    if (rule.withLinesOnly && rule.source == PartnerSource::PaidOnVouchers)
        w.add(QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = %3)")
                  .arg(d.lineTable, qualified(d.lineTable, d.numberColumn), d.head(d.numberColumn)));
    if (r.paymentKind && rule.source != PartnerSource::Openings)
        w.add(d.head(d.paymentKindColumn) + QStringLiteral(" = ?"), *r.paymentKind);
    if (withSpan && !addSpan(w, d, r, rule)) return false;

    const QString partner = d.head(d.partnerColumn);
    if (!r.partners.codes.empty()) {
        QStringList marks;
        for (std::size_t i = 0; i < r.partners.codes.size(); ++i) marks << QStringLiteral("?");
        w.add(QStringLiteral("%1 IN (%2)").arg(partner, marks.join(u',')));
        w.binds.insert(w.binds.end(), r.partners.codes.begin(), r.partners.codes.end());
    } else if (!r.partners.condition.isEmpty()) {
        w.add(QStringLiteral("%1 IN (SELECT BH FROM %2 WHERE %3)")
                  .arg(partner, db::partnerTable(r.side), r.partners.condition));
        w.binds.insert(w.binds.end(), r.partners.binds.begin(), r.partners.binds.end());
    }
    return true;
}

// The tables a source reads and the column of its amount.
QString fromOf(const DocumentKindDef& d, PartnerSource s) {
    if (s != PartnerSource::VoucherLines) return d.headTable;
    return QStringLiteral("%1 INNER JOIN %2 ON %3 = %4")
        .arg(d.headTable, d.lineTable, d.head(d.numberColumn), qualified(d.lineTable, d.numberColumn));
}

QString amountOf(const DocumentKindDef& d, PartnerSource s) {
    switch (s) {
    case PartnerSource::VoucherLines: return qualified(d.lineTable, d.movements.at(0).amountColumn);
    case PartnerSource::PaidOnVouchers: return d.head(d.paidColumn);
    case PartnerSource::Openings:
    case PartnerSource::Instalments: break;
    }
    return d.head(kAmount);
}

// What a window or report counts, by name; unnamed choices count every row.
struct Counting {
    bool postedVouchersOnly = false;    // voucher lines and paid amounts of posted heads only
    bool auditedOpeningsOnly = false;   // audited opening amounts only
    bool paidWithLinesOnly = false;     // a head pays only when it has a line
    bool openingsWholeHistory = false;  // every opening amount, whatever the span
};

PartnerRules rules(const Counting& c) {
    PartnerRules r;
    r.openings.auditedOnly = c.auditedOpeningsOnly;
    r.openings.wholeHistory = c.openingsWholeHistory;
    r.voucherLines.postedOnly = c.postedVouchersOnly;
    r.paidOnVouchers.postedOnly = c.postedVouchersOnly;
    r.paidOnVouchers.withLinesOnly = c.paidWithLinesOnly;
    return r;
}

}  // namespace

namespace {

// The rule sets side by side.
struct RuleSets {
    PartnerRules balance = rules({.postedVouchersOnly = true, .auditedOpeningsOnly = true});
    PartnerRules report = rules({.postedVouchersOnly = true, .auditedOpeningsOnly = true});
    PartnerRules ledger = rules({.paidWithLinesOnly = true});
    PartnerRules query = rules({.openingsWholeHistory = true});
    PartnerRules pie = rules({});
    PartnerRules detail = rules({});
};

const RuleSets& ruleSets() {
    static const RuleSets s;
    return s;
}

}  // namespace

const PartnerRules& instalmentBalanceRules() { return ruleSets().balance; }
const PartnerRules& paymentReportRules() { return ruleSets().report; }
const PartnerRules& paymentLedgerRules() { return ruleSets().ledger; }
const PartnerRules& paymentQueryRules() { return ruleSets().query; }
const PartnerRules& paymentPieRules() { return ruleSets().pie; }
const PartnerRules& paymentDetailRules() { return ruleSets().detail; }

const DocumentKindDef& sourceKind(db::PartnerSide side, PartnerSource source) {
    const bool supplier = side == db::PartnerSide::Supplier;
    switch (source) {
    case PartnerSource::Openings:
        return db::documentKind(supplier ? DocumentKind::OpeningPayable : DocumentKind::OpeningReceivable);
    case PartnerSource::Instalments:
        return db::documentKind(supplier ? DocumentKind::SupplierInstalment : DocumentKind::UnitInstalment);
    case PartnerSource::VoucherLines:
    case PartnerSource::PaidOnVouchers: break;
    }
    return db::documentKind(supplier ? DocumentKind::StockIn : DocumentKind::StockOut);
}

std::vector<PartnerSum> sumSource(const db::Connection& c, const PartnerRequest& r, const SourceRule& rule) {
    const DocumentKindDef& d = sourceKind(r.side, rule.source);
    Where w;
    if (!conditions(w, d, r, rule)) return {};
    QStringList keys;
    switch (r.grouping) {
    case PartnerGrouping::Partner: keys << d.head(d.partnerColumn); break;
    case PartnerGrouping::PartnerAndKindText: keys << d.head(d.partnerColumn) << d.head(d.kindColumn); break;
    case PartnerGrouping::PaymentKindAndKindText: keys << d.head(d.paymentKindColumn) << d.head(d.kindColumn); break;
    }
    const QString amount = amountOf(d, rule.source);
    // Not grouped in the order of the heads' partner index.
    QStringList groups;
    for (const QString& k : keys) groups << db::dialect::withoutIndexOrder(c.engine(), k);
    auto build = [&](SumForm form) {
        QString select = keys.join(QStringLiteral(", ")) + QStringLiteral(", ") + sumOf(amount, form);
        if (r.refuseEmptyAmounts) select += QStringLiteral(", SUM(CASE WHEN %1 IS NULL THEN 1 ELSE 0 END)").arg(amount);
        return PartnerStatement{QStringLiteral("SELECT %1 FROM %2%3 GROUP BY %4")
                                    .arg(select, fromOf(d, rule.source), w.sql(), groups.join(QStringLiteral(", "))),
                                w.binds};
    };
    const int n = int(keys.size());
    std::vector<PartnerSum> out;
    readSums(c, db::Breadth::Many, build, [&](db::Rows& s, SumForm form) {
        while (s.next()) {
            if (r.refuseEmptyAmounts && s.integer(n + sumWidth(form)) != 0) throw PartnerAmountMissing();
            out.push_back({s.text(0), n > 1 ? s.text(1) : QString(), sumAt(s, n, form)});
        }
    });
    return out;
}

namespace {

// The tag of a sum's row in a statement that also reads entries: past
// every entry source's.
constexpr int kFiguresTag = 100;

const std::array<PartnerSource, 4> kSources{PartnerSource::Openings, PartnerSource::VoucherLines,
                                            PartnerSource::PaidOnVouchers, PartnerSource::Instalments};

const SourceRule& ruleOf(const PartnerRules& rules, PartnerSource s) {
    switch (s) {
    case PartnerSource::Openings: return rules.openings;
    case PartnerSource::VoucherLines: return rules.voucherLines;
    case PartnerSource::PaidOnVouchers: return rules.paidOnVouchers;
    case PartnerSource::Instalments: break;
    }
    return rules.instalments;
}

Money& figureOf(PartnerFigures& f, PartnerSource s) {
    switch (s) {
    case PartnerSource::Openings: return f.openings;
    case PartnerSource::VoucherLines: return f.voucherLines;
    case PartnerSource::PaidOnVouchers: return f.paidOnVouchers;
    case PartnerSource::Instalments: break;
    }
    return f.instalments;
}

}  // namespace

namespace {

PartnerStatement figuresStatementIn(SumForm form, db::Engine engine, const PartnerRequest& r,
                                    const PartnerRules& rules, const std::vector<SpanPart>& parts) {
    const QString none = form == SumForm::Plain ? QStringLiteral("0") : QStringLiteral("0, 0");
    QStringList branches;
    std::vector<db::Value> binds;
    for (std::size_t tag = 0; tag < kSources.size(); ++tag) {
        const SourceRule& rule = ruleOf(rules, kSources[tag]);
        const DocumentKindDef& d = sourceKind(r.side, rule.source);
        const QString amount = amountOf(d, rule.source);
        // One sum column per part: the part's span as a CASE, so one scan
        // reads every part; the rows are those of any part.
        QStringList sums;
        std::vector<db::Value> sumBinds;
        std::vector<prints::MovementSpan> spans;
        bool anyRow = false, everyRow = false;
        for (SpanPart part : parts) {
            const std::optional<prints::MovementSpan> span = spanOfPart(r, rule, part);
            if (!span) {
                sums << none;
                continue;
            }
            anyRow = true;
            const prints::SqlCondition in = prints::spanCondition(*span, spanColumns(d));
            if (in.holdsAlways()) {
                everyRow = true;
                sums << sumOf(amount, form);
                continue;
            }
            spans.push_back(*span);
            sums << sumOf(QStringLiteral("CASE WHEN %1 THEN %2 END").arg(in.sql, amount), form);
            for (int k = 0; k < sumWidth(form); ++k) sumBinds.insert(sumBinds.end(), in.values.begin(), in.values.end());
        }
        if (!anyRow) continue;
        if (r.refuseEmptyAmounts) sums << QStringLiteral("SUM(CASE WHEN %1 IS NULL THEN 1 ELSE 0 END)").arg(amount);
        else sums << QStringLiteral("0");
        Where w;
        if (!conditions(w, d, r, rule, false)) continue;
        if (!everyRow) {
            // Before and within together are every row up to the span's end.
            const bool beforeAndWithin = spans.size() == 2 &&
                                         std::find(parts.begin(), parts.end(), SpanPart::Before) != parts.end() &&
                                         std::find(parts.begin(), parts.end(), SpanPart::Within) != parts.end();
            if (beforeAndWithin || spans.size() == 1) {
                prints::addSpanCondition(beforeAndWithin ? upToTheEnd(r) : spans.front(), spanColumns(d), w.parts, w.binds);
            } else {
                QStringList any;
                for (const prints::MovementSpan& sp : spans) {
                    const prints::SqlCondition c = prints::spanCondition(sp, spanColumns(d));
                    any << QStringLiteral("(%1)").arg(c.sql);
                    w.binds.insert(w.binds.end(), c.values.begin(), c.values.end());
                }
                w.add(QStringLiteral("(%1)").arg(any.join(QStringLiteral(" OR "))));
            }
        }
        const QString partner = d.head(d.partnerColumn);
        // SQLite over every row of every partner: looking each head's lines
        // up through the number index, in partner order or in the heads'
        // order, reads the lines at random, which costs more per line as the
        // table outgrows the cache. The lines are summed by voucher first,
        // in the index's order (the order they were written in), and each
        // head then finds its one sum; each group reads its rows in their
        // stored order too (not in the partner index's).
        // (A voucher's own sum could overflow there too: the split form
        // reads the lines themselves.)
        const bool wholeTables = engine == db::Engine::Sqlite && everyRow && r.partners.all() &&
                                 !r.refuseEmptyAmounts && form == SumForm::Plain;
        QString from = fromOf(d, rule.source);
        if (wholeTables && rule.source == PartnerSource::VoucherLines) {
            const QString number = qualified(d.lineTable, d.numberColumn);
            const QString lineAmount = qualified(d.lineTable, d.movements.at(0).amountColumn);
            // Named as the line table, so the amount reads as a line's would.
            from = QStringLiteral("%1 CROSS JOIN (SELECT %2 AS %3, SUM(%4) AS %5 FROM %6 GROUP BY %2) %6 ON %7 = %8")
                       .arg(d.headTable, number, d.numberColumn, lineAmount, d.movements.at(0).amountColumn,
                            d.lineTable, number, d.head(d.numberColumn));
        }
        branches << QStringLiteral("SELECT %1 AS S, %2 AS P, %3 FROM %4%5 GROUP BY %6")
                        .arg(QString::number(tag), partner, sums.join(QStringLiteral(", ")), from, w.sql(),
                             wholeTables ? db::dialect::withoutIndexOrder(engine, partner) : partner);
        binds.insert(binds.end(), sumBinds.begin(), sumBinds.end());
        binds.insert(binds.end(), w.binds.begin(), w.binds.end());
    }
    return {branches.join(QStringLiteral(" UNION ALL ")), std::move(binds)};
}

}  // namespace

PartnerStatement figuresStatement(db::Engine engine, const PartnerRequest& r, const PartnerRules& rules,
                                  const std::vector<SpanPart>& parts) {
    return figuresStatementIn(SumForm::Plain, engine, r, rules, parts);
}

std::vector<std::map<QString, PartnerFigures>> partnerFiguresByPart(const db::Connection& c,
                                                                     const PartnerRequest& request,
                                                                     const PartnerRules& rules,
                                                                     const std::vector<SpanPart>& parts) {
    std::vector<std::map<QString, PartnerFigures>> out(parts.size());
    const int n = int(parts.size());
    // A few partners' rows are found through the partner index.
    const db::Breadth breadth = request.partners.codes.empty() ? db::Breadth::Many : db::Breadth::Few;
    readSums(
        c, breadth, [&](SumForm form) { return figuresStatementIn(form, c.engine(), request, rules, parts); },
        [&](db::Rows& s, SumForm form) {
            const int w = sumWidth(form);
            while (s.next()) {
                if (request.refuseEmptyAmounts && s.integer(2 + n * w) != 0) throw PartnerAmountMissing();
                const PartnerSource source = kSources.at(std::size_t(s.integer(0)));
                const QString partner = s.text(1);
                for (int i = 0; i < n; ++i)
                    figureOf(out[std::size_t(i)][partner], source) += sumAt(s, 2 + i * w, form);
            }
        });
    return out;
}

std::map<QString, PartnerFigures> partnerFigures(const db::Connection& c, const PartnerRequest& request,
                                                 const PartnerRules& rules) {
    return std::move(partnerFiguresByPart(c, request, rules, {request.part}).front());
}

PartnerTotals totalsOf(const PartnerFigures& f) {
    PartnerTotals t;
    t.owed = f.openings + f.voucherLines;
    t.paid = f.instalments + f.paidOnVouchers;
    // Owed less paid at once: each in range, no step between can overflow
    // where the outstanding amount does not.
    t.outstanding = t.owed - t.paid;
    return t;
}

LockedPartners lockPartnerFigures(const db::Connection& c, db::PartnerSide side, std::vector<QString> codes) {
    codes = db::inLockOrder(std::move(codes));
    const QString table = sourceKind(side, PartnerSource::Instalments).headTable;
    for (const QString& code : codes) db::dialect::lockName(c, QStringLiteral("balance of ") + table + u' ' + code);
    return {side, std::move(codes)};
}

bool figuresInRange(const db::Connection& c, const LockedPartners& partners) {
    if (partners.codes.empty()) return true;
    PartnerRequest r;
    r.side = partners.side;
    r.part = SpanPart::Whole;
    r.partners.codes.assign(partners.codes.begin(), partners.codes.end());
    try {
        // Every way a balance is counted: the instalment balance (audited,
        // posted), the ledger's and the outstanding-amounts query's (every
        // opening amount and voucher, whatever its marks).
        for (const PartnerRules* rules : {&instalmentBalanceRules(), &paymentLedgerRules(), &paymentQueryRules()})
            for (const auto& [code, figures] : partnerFigures(c, r, *rules)) (void)totalsOf(figures);
        return true;
    } catch (const MoneyOverflow&) {
        return false;
    }
}

namespace {

// Each source's amounts above and below zero by partner, every row whatever
// its marks.
PartnerStatement reachStatement(const LockedPartners& partners) {
    PartnerRequest r;
    r.side = partners.side;
    r.part = SpanPart::Whole;
    r.partners.codes.assign(partners.codes.begin(), partners.codes.end());
    QStringList branches;
    std::vector<db::Value> binds;
    for (std::size_t tag = 0; tag < kSources.size(); ++tag) {
        const SourceRule rule{kSources[tag]};
        const DocumentKindDef& d = sourceKind(r.side, rule.source);
        Where w;
        if (!conditions(w, d, r, rule)) continue;
        const QString amount = amountOf(d, rule.source);
        branches << QStringLiteral("SELECT %1 AS S, %2 AS P, SUM(CASE WHEN %3 > 0 THEN %3 ELSE 0 END), "
                                   "SUM(CASE WHEN %3 < 0 THEN %3 ELSE 0 END) FROM %4%5 GROUP BY %2")
                        .arg(QString::number(tag), d.head(d.partnerColumn), amount, fromOf(d, rule.source), w.sql());
        binds.insert(binds.end(), w.binds.begin(), w.binds.end());
    }
    return {branches.join(QStringLiteral(" UNION ALL ")), std::move(binds)};
}

}  // namespace

bool amountsInReach(const db::Connection& c, const LockedPartners& partners) {
    if (partners.codes.empty()) return true;
    const PartnerStatement st = reachStatement(partners);
    // What each partner's amounts can add to what is owed, and take from it.
    std::map<QString, std::pair<Money, Money>> reach;
    try {
        db::Rows s(c, st.sql, db::Breadth::Few);
        s.exec(st.binds);
        while (s.next()) {
            const PartnerSource source = kSources.at(std::size_t(s.integer(0)));
            auto& [adds, takes] = reach[s.text(1)];
            const Money above = s.money(2), below = s.money(3);
            if (source == PartnerSource::Openings || source == PartnerSource::VoucherLines) {
                adds += above;
                takes += below;
            } else {
                // Paid: an amount above zero takes from what is owed.
                adds -= below;
                takes -= above;
            }
        }
        return true;
    } catch (const MoneyOverflow&) {
        // A sum of amounts of one sign leaves 64 bits only beyond the range.
        return false;
    }
}

bool partnerFiguresInRange(const db::Connection& c, db::PartnerSide side, std::vector<QString> codes) {
    return figuresInRange(c, lockPartnerFigures(c, side, std::move(codes)));
}

bool partnerAmountsInReach(const db::Connection& c, db::PartnerSide side, std::vector<QString> codes) {
    return amountsInReach(c, lockPartnerFigures(c, side, std::move(codes)));
}

PartnerStatement entriesStatement(const PartnerRequest& r, const std::vector<SourceRule>& rules, EntryOrder order) {
    QStringList branches;
    std::vector<db::Value> binds;
    const QString none = QStringLiteral("NULL");
    for (std::size_t tag = 0; tag < rules.size(); ++tag) {
        const SourceRule& rule = rules[tag];
        const DocumentKindDef& d = sourceKind(r.side, rule.source);
        Where w;
        if (!conditions(w, d, r, rule)) continue;
        const bool opening = rule.source == PartnerSource::Openings;
        const bool voucher = isVoucherSource(rule.source) && !d.kindColumn.isEmpty();
        // The row within a day: a line's or an opening amount's own row.
        QString row = QStringLiteral("0");
        if (rule.source == PartnerSource::VoucherLines) row = qualified(d.lineTable, QStringLiteral("ID"));
        else if (opening) row = d.head(QStringLiteral("ID"));
        const QStringList columns{
            QString::number(tag) + QStringLiteral(" AS S"),
            d.head(d.partnerColumn) + QStringLiteral(" AS P"),
            d.head(d.dateColumn) + QStringLiteral(" AS D"),
            amountOf(d, rule.source) + QStringLiteral(" AS A"),
            (opening ? none : d.head(d.numberColumn)) + QStringLiteral(" AS N"),
            (opening ? none : d.head(d.paymentKindColumn)) + QStringLiteral(" AS F"),
            (opening ? none : d.head(d.yearColumn)) + QStringLiteral(" AS Y"),
            (opening ? none : d.head(d.monthColumn)) + QStringLiteral(" AS M"),
            (voucher ? d.head(d.kindColumn) : none) + QStringLiteral(" AS Z"),
            row + QStringLiteral(" AS K")};
        branches << QStringLiteral("SELECT %1 FROM %2%3")
                        .arg(columns.join(QStringLiteral(", ")), fromOf(d, rule.source), w.sql());
        binds.insert(binds.end(), w.binds.begin(), w.binds.end());
    }
    if (branches.isEmpty()) return {};
    QString orderBy;
    switch (order) {
    case EntryOrder::ByNumber: orderBy = QStringLiteral(" ORDER BY P, S, N"); break;
    case EntryOrder::ByDate: orderBy = QStringLiteral(" ORDER BY P, D, S, N, K"); break;
    case EntryOrder::None: break;
    }
    return {branches.join(QStringLiteral(" UNION ALL ")) + orderBy, std::move(binds)};
}

namespace {

// The rows of entriesStatement() as entries, one at a time; the years and
// months of a span repeat, and each is written as text once.
class EntryRows {
public:
    explicit EntryRows(const std::vector<SourceRule>& rules) : rules_(rules) {}

    template <typename Reader>
    PartnerEntry operator()(const Reader& s) {
        PartnerEntry e;
        e.source = rules_.at(std::size_t(s.integer(0))).source;
        e.partner = s.text(1);
        e.date = s.date(2);
        e.amount = s.money(3);
        e.number = s.text(4);
        e.paymentKind = s.text(5);
        e.year = periodText(s, 6);
        e.month = periodText(s, 7);
        e.kindText = s.text(8);
        e.row = s.integer(9);
        return e;
    }

private:
    template <typename Reader>
    QString periodText(const Reader& s, int column) {
        if (s.isNull(column)) return QString();
        const qint64 n = s.integer(column);
        auto it = texts_.find(n);
        if (it == texts_.end()) it = texts_.insert(n, QString::number(n));
        return it.value();
    }

    const std::vector<SourceRule>& rules_;
    QHash<qint64, QString> texts_;
};

}  // namespace

void forEachEntry(const db::Connection& c, const PartnerRequest& r, const std::vector<SourceRule>& rules,
                  EntryOrder order, const std::function<void(const PartnerEntry&)>& take, db::Breadth unlisted) {
    const PartnerStatement st = entriesStatement(r, rules, order);
    if (st.sql.isEmpty()) return;
    // A few partners' rows are found through the partner index.
    db::Rows s(c, st.sql, r.partners.codes.empty() ? unlisted : db::Breadth::Few);
    s.exec(st.binds);
    EntryRows entry(rules);
    while (s.next()) take(entry(s));
}

PartnerStatement figuresAndEntriesStatement(const PartnerRequest& r, const PartnerRules& figureRules,
                                            SpanPart figurePart, const std::vector<SourceRule>& entryRules) {
    const PartnerStatement f = figuresStatement(db::Engine::Postgres, r, figureRules, {figurePart});
    const PartnerStatement e = entriesStatement(r, entryRules, EntryOrder::None);
    QStringList branches;
    std::vector<db::Value> binds;
    // The entries first: their columns' types come from them.
    if (!e.sql.isEmpty()) {
        branches << e.sql;
        binds = e.binds;
    }
    if (!f.sql.isEmpty()) {
        // The sums in the entries' columns, each source's tag past theirs.
        branches << QStringLiteral("SELECT %1 + S AS S, P, NULL AS D, A, NULL AS N, NULL AS F, NULL AS Y, NULL AS M, "
                                   "NULL AS Z, 0 AS K FROM (%2) B(S, P, A, X)")
                        .arg(kFiguresTag)
                        .arg(f.sql);
        binds.insert(binds.end(), f.binds.begin(), f.binds.end());
    }
    return {branches.join(QStringLiteral(" UNION ALL ")), std::move(binds)};
}

std::map<QString, PartnerFigures> figuresAndEntries(const db::Connection& c, const PartnerRequest& r,
                                                    const PartnerRules& figureRules, SpanPart figurePart,
                                                    const std::vector<SourceRule>& entryRules,
                                                    const std::function<void(const PartnerEntry&)>& take,
                                                    db::Breadth unlisted) {
    if (!c.isPostgres()) {
        // No round trip to save: each read as it stands, the sums able to
        // take their split form.
        PartnerRequest before = r;
        before.part = figurePart;
        std::map<QString, PartnerFigures> out = partnerFigures(c, before, figureRules);
        forEachEntry(c, r, entryRules, EntryOrder::None, take, unlisted);
        return out;
    }
    std::map<QString, PartnerFigures> out;
    const PartnerStatement st = figuresAndEntriesStatement(r, figureRules, figurePart, entryRules);
    if (st.sql.isEmpty()) return out;
    db::Rows s(c, st.sql, r.partners.codes.empty() ? unlisted : db::Breadth::Few);
    s.exec(st.binds);
    EntryRows entry(entryRules);
    while (s.next()) {
        const qint64 tag = s.integer(0);
        if (tag >= kFiguresTag) figureOf(out[s.text(1)], kSources.at(std::size_t(tag - kFiguresTag))) += s.money(3);
        else take(entry(s));
    }
    return out;
}

void forEachEntry(const db::Connection& c, const PartnerRequest& r, const SourceRule& rule, EntryOrder order,
                  const std::function<void(const PartnerEntry&)>& take) {
    forEachEntry(c, r, std::vector<SourceRule>{rule}, order, take);
}

namespace {

// The master tables a listing names, as it joins them.
const QString kKinds = QStringLiteral("FKLB");
const QString kWarehouses = QStringLiteral("CK");
const QString kMaterials = QStringLiteral("WZLB");

// The column a listing's text is matched against; empty when the source has
// no such field.
QString listingColumn(const DocumentKindDef& d, PartnerSource s, db::PartnerSide side, ListingField f) {
    const bool lines = s == PartnerSource::VoucherLines;
    switch (f) {
    case ListingField::Number: return d.numberColumn.isEmpty() ? QString() : d.head(d.numberColumn);
    case ListingField::PartnerCode: return d.head(d.partnerColumn);
    case ListingField::PartnerName: return qualified(db::partnerTable(side), QStringLiteral("MC"));
    case ListingField::PaymentKindName: return qualified(kKinds, QStringLiteral("MC"));
    case ListingField::ManualNumber: return lines ? d.head(d.manualNumberColumn) : QString();
    case ListingField::WarehouseName: return lines ? qualified(kWarehouses, QStringLiteral("MC")) : QString();
    case ListingField::Material: return lines ? qualified(d.lineTable, d.lineCodeColumn) : QString();
    case ListingField::MaterialName: return lines ? qualified(kMaterials, QStringLiteral("WZMC")) : QString();
    case ListingField::Size: return lines ? qualified(kMaterials, QStringLiteral("WZGG")) : QString();
    case ListingField::Brand: return lines ? qualified(kMaterials, QStringLiteral("PP")) : QString();
    case ListingField::KindText: return lines ? d.head(d.kindColumn) : QString();
    }
    return {};
}

// Adds the listing texts' conditions; throws for a field the source has not.
void addTexts(Where& w, db::Engine engine, const DocumentKindDef& d, const PartnerRequest& r, PartnerSource source,
              const std::vector<ListingText>& texts) {
    for (const ListingText& t : texts) {
        if (common::isBlank(t.text)) continue;
        const QString column = listingColumn(d, source, r.side, t.field);
        if (column.isEmpty()) throw db::DbError::fault(QStringLiteral("A listing text on a field the rows have not"));
        w.add(db::dialect::likeClause(engine, column), db::dialect::containsPattern(t.text));
    }
}

}  // namespace

PartnerStatement instalmentRowsStatement(db::Engine engine, const PartnerRequest& request,
                                         const std::vector<ListingText>& texts) {
    const SourceRule rule{PartnerSource::Instalments};
    const DocumentKindDef& d = sourceKind(request.side, rule.source);
    Where w;
    if (!conditions(w, d, request, rule)) w.add(QStringLiteral("1 = 0"));
    addTexts(w, engine, d, request, rule.source, texts);
    return {QStringLiteral("SELECT * FROM %1%2 ORDER BY %3, %4")
                .arg(d.headTable, w.sql(), d.head(d.numberColumn), d.head(QStringLiteral("ID"))),
            std::move(w.binds)};
}

PartnerStatement openingRowsStatement(db::Engine engine, const PartnerRequest& request, std::optional<bool> audited,
                                      const std::vector<ListingText>& texts) {
    const SourceRule rule{PartnerSource::Openings};
    const DocumentKindDef& d = sourceKind(request.side, rule.source);
    Where w;
    if (!conditions(w, d, request, rule)) w.add(QStringLiteral("1 = 0"));
    if (audited)
        w.add(d.head(d.auditedColumn) + (*audited ? QStringLiteral(" <> 0") : QStringLiteral(" = 0")));
    addTexts(w, engine, d, request, rule.source, texts);
    const QString partners = db::partnerTable(request.side);
    const QString partner = d.head(d.partnerColumn);
    const QStringList columns{partner + QStringLiteral(" AS BH"), qualified(partners, QStringLiteral("MC")),
                              d.head(QStringLiteral("ID")),      d.head(d.dateColumn),
                              d.head(kAmount),                   d.head(QStringLiteral("ZD")),
                              d.head(d.auditedColumn)};
    // A row whose code two partners share shows once for each, by their rows.
    return {QStringLiteral("SELECT %1 FROM %2 LEFT JOIN %3 ON %4 = %5%6 ORDER BY %7, %8, %9")
                .arg(columns.join(QStringLiteral(", ")), d.headTable, partners,
                     qualified(partners, QStringLiteral("BH")), partner, w.sql(), d.head(d.dateColumn),
                     d.head(QStringLiteral("ID")), qualified(partners, QStringLiteral("ID"))),
            std::move(w.binds)};
}

PartnerStatement listingStatement(db::Engine engine, const PartnerRequest& request, const SourceRule& rule,
                                  const std::vector<ListingText>& texts) {
    if (rule.source != PartnerSource::VoucherLines && rule.source != PartnerSource::Instalments)
        throw db::DbError::fault(QStringLiteral("Only voucher lines and instalments are listed"));
    const DocumentKindDef& d = sourceKind(request.side, rule.source);
    // The payment kind is matched by name below, not by code.
    PartnerRequest r = request;
    r.paymentKind.reset();
    Where w;
    if (!conditions(w, d, r, rule)) w.add(QStringLiteral("1 = 0"));
    addTexts(w, engine, d, r, rule.source, texts);

    const QString partners = db::partnerTable(r.side);
    const QString kindName = qualified(kKinds, QStringLiteral("MC")) + QStringLiteral(" AS FKMC");
    const QString partnerName = qualified(partners, QStringLiteral("MC")) + QStringLiteral(" AS PMC");
    QStringList columns;
    QString from = QStringLiteral("%1 INNER JOIN %2 ON %3 = %4")
                       .arg(kKinds, d.headTable, d.head(d.paymentKindColumn), qualified(kKinds, QStringLiteral("BH")));
    QStringList order{qualified(kKinds, QStringLiteral("BH")), qualified(kKinds, QStringLiteral("ID"))};
    if (rule.source == PartnerSource::VoucherLines) {
        const bool supplier = r.side == db::PartnerSide::Supplier;
        const QString line = d.lineTable;
        const db::StockMovement& m = d.movements.at(0);
        columns << d.head(d.numberColumn) << d.head(d.manualNumberColumn) << d.head(d.dateColumn)
                << qualified(kWarehouses, QStringLiteral("MC")) + QStringLiteral(" AS CKMC") << partnerName << kindName
                << d.head(d.paidColumn) + QStringLiteral(" AS FK") << qualified(line, m.materialColumn)
                << qualified(kMaterials, QStringLiteral("WZMC")) << qualified(kMaterials, QStringLiteral("WZGG"))
                << qualified(kMaterials, QStringLiteral("DW")) << qualified(kMaterials, QStringLiteral("PP"))
                << qualified(kMaterials, QStringLiteral("CD")) << qualified(line, m.quantityColumn)
                << qualified(line, m.priceColumn) << qualified(line, m.amountColumn)
                << d.head(supplier ? d.contractColumn : d.buildingColumn) + QStringLiteral(" AS F1")
                << d.head(supplier ? d.invoiceColumn : d.blockColumn) + QStringLiteral(" AS F2")
                << d.head(d.yearColumn) << d.head(d.monthColumn) << d.head(d.kindColumn);
        from += QStringLiteral(" INNER JOIN %1 ON %2 = %3 LEFT JOIN %4 ON %5 = %6 LEFT JOIN %7 ON %8 = %9")
                    .arg(line, qualified(line, d.numberColumn), d.head(d.numberColumn), partners,
                         qualified(partners, QStringLiteral("BH")), d.head(d.partnerColumn), kWarehouses,
                         qualified(kWarehouses, QStringLiteral("BH")), d.head(m.warehouseColumn)) +
                QStringLiteral(" LEFT JOIN %1 ON %2 = %3")
                    .arg(kMaterials, qualified(kMaterials, QStringLiteral("WZBM")), qualified(line, m.materialColumn));
        order << d.head(d.numberColumn) << qualified(line, QStringLiteral("ID"));
    } else {
        columns << d.head(d.numberColumn) << d.head(d.dateColumn) << partnerName << kindName << d.head(kAmount)
                << d.head(d.yearColumn) << d.head(d.monthColumn);
        from += QStringLiteral(" LEFT JOIN %1 ON %2 = %3")
                    .arg(partners, qualified(partners, QStringLiteral("BH")), d.head(d.partnerColumn));
        order << d.head(d.partnerColumn) << d.head(QStringLiteral("ID"));
    }
    // A row whose code two partners share lists once for each, by their rows.
    order << qualified(partners, QStringLiteral("ID"));
    return {QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                .arg(columns.join(QStringLiteral(", ")), from, w.sql(), order.join(QStringLiteral(", "))),
            std::move(w.binds)};
}

}  // namespace vurn::partners
