#include "partners/partner_accounts.h"

#include "db/row_reader.h"
#include "prints/movement_span.h"

#include <QStringList>


namespace vurn::reports {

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

bool isVoucherSource(PartnerSource s) { return s == PartnerSource::VoucherLines || s == PartnerSource::PaidOnVouchers; }

// Adds the span's conditions; false when the part holds nothing.
bool addSpan(Where& w, const DocumentKindDef& d, const PartnerRequest& r, const SourceRule& rule) {
    if (r.part == SpanPart::Whole || rule.wholeHistory) return true;
    const ReportPeriod& p = r.period;
    const bool before = r.part == SpanPart::Before;
    MovementSpan span;
    if (p.mode == DateMode::BusinessDates) {
        span = before ? MovementSpan::beforeDate(p.from) : MovementSpan::dates(p.from, p.to);
    } else if (rule.source == PartnerSource::Openings || p.mode == DateMode::All) {
        // Opening amounts have no account period: all of them lie before the
        // period, none in it; "every voucher" leaves nothing before it.
        return rule.source == PartnerSource::Openings ? before : !before;
    } else {
        span = before ? MovementSpan::beforePeriod(p.year(), p.month()) : MovementSpan::period(p.year(), p.month());
    }
    const SpanColumns columns{d.head(d.dateColumn), d.yearColumn.isEmpty() ? QString() : d.head(d.yearColumn),
                              d.monthColumn.isEmpty() ? QString() : d.head(d.monthColumn)};
    addSpanCondition(span, columns, w.parts, w.binds);
    return true;
}

// The conditions of a source under a request; false when it selects nothing.
bool conditions(Where& w, const DocumentKindDef& d, const PartnerRequest& r, const SourceRule& rule) {
    if (rule.postedOnly && isVoucherSource(rule.source)) w.add(d.head(d.postedColumn) + QStringLiteral(" = ?"), db::Flag{true});
    if (rule.auditedOnly && rule.source == PartnerSource::Openings)
        w.add(d.head(d.auditedColumn) + QStringLiteral(" = ?"), db::Flag{true});
    if (rule.withLinesOnly && rule.source == PartnerSource::PaidOnVouchers)
        w.add(QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = %3)")
                  .arg(d.lineTable, qualified(d.lineTable, d.numberColumn), d.head(d.numberColumn)));
    if (r.paymentKind && rule.source != PartnerSource::Openings)
        w.add(d.head(d.paymentKindColumn) + QStringLiteral(" = ?"), *r.paymentKind);
    if (!addSpan(w, d, r, rule)) return false;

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

PartnerRules rules(bool posted, bool audited, bool withLines, bool openingsWhole) {
    PartnerRules r;
    r.openings.auditedOnly = audited;
    r.openings.wholeHistory = openingsWhole;
    r.voucherLines.postedOnly = posted;
    r.paidOnVouchers.postedOnly = posted;
    r.paidOnVouchers.withLinesOnly = withLines;
    return r;
}

}  // namespace

namespace {

// The rule sets side by side: posted vouchers only, audited openings only,
// paid only with a line, openings whatever the span.
struct RuleSets {
    PartnerRules balance = rules(true, true, false, false);
    PartnerRules report = rules(true, true, false, false);
    PartnerRules ledger = rules(false, false, true, false);
    PartnerRules query = rules(false, false, false, true);
    PartnerRules pie = rules(false, false, false, false);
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
    QString select = keys.join(QStringLiteral(", ")) + QStringLiteral(", SUM(%1)").arg(amount);
    if (r.refuseEmptyAmounts) select += QStringLiteral(", SUM(CASE WHEN %1 IS NULL THEN 1 ELSE 0 END)").arg(amount);
    db::RowReader s(c, QStringLiteral("SELECT %1 FROM %2%3 GROUP BY %4")
                           .arg(select, fromOf(d, rule.source), w.sql(), keys.join(QStringLiteral(", "))));
    try {
        s.exec(w.binds);
    } catch (const db::DbError& e) {
        // SQLite's SUM refuses a total beyond 64 bits; the reader refuses
        // PostgreSQL's. Both are a sum beyond the money range.
        if (c.engine() == db::Engine::Sqlite && e.message().contains(QStringLiteral("integer overflow")))
            throw MoneyOverflow();
        throw;
    }
    const int n = int(keys.size());
    std::vector<PartnerSum> out;
    while (s.next()) {
        if (r.refuseEmptyAmounts && s.integer(n + 1) != 0) throw PartnerAmountMissing();
        out.push_back({s.text(0), n > 1 ? s.text(1) : QString(), s.money(n)});
    }
    return out;
}

std::map<QString, Money> sumByPartner(const db::Connection& c, const PartnerRequest& request, const SourceRule& rule) {
    PartnerRequest r = request;
    r.grouping = PartnerGrouping::Partner;
    std::map<QString, Money> out;
    for (const PartnerSum& s : sumSource(c, r, rule)) out[s.key] += s.amount;
    return out;
}

std::map<QString, PartnerFigures> partnerFigures(const db::Connection& c, const PartnerRequest& request,
                                                 const PartnerRules& rules) {
    std::map<QString, PartnerFigures> out;
    for (const auto& [code, m] : sumByPartner(c, request, rules.openings)) out[code].openings += m;
    for (const auto& [code, m] : sumByPartner(c, request, rules.voucherLines)) out[code].voucherLines += m;
    for (const auto& [code, m] : sumByPartner(c, request, rules.paidOnVouchers)) out[code].paidOnVouchers += m;
    for (const auto& [code, m] : sumByPartner(c, request, rules.instalments)) out[code].instalments += m;
    return out;
}

namespace {

template <typename Reader>
void readEntries(Reader& s, const DocumentKindDef& d, PartnerSource source,
                 const std::function<void(const PartnerEntry&)>& take) {
    const bool voucher = isVoucherSource(source);
    const bool opening = source == PartnerSource::Openings;
    while (s.next()) {
        PartnerEntry e;
        e.partner = s.text(0);
        e.date = s.date(1);
        e.amount = s.money(2);
        if (!opening) {
            e.number = s.text(3);
            e.paymentKind = s.text(4);
            e.year = s.isNull(5) ? QString() : s.text(5);
            e.month = s.isNull(6) ? QString() : s.text(6);
            if (voucher && !d.kindColumn.isEmpty()) e.kindText = s.text(7);
        }
        take(e);
    }
}

}  // namespace

void forEachEntry(const db::Connection& c, const PartnerRequest& r, const SourceRule& rule, EntryOrder order,
                  const std::function<void(const PartnerEntry&)>& take) {
    const DocumentKindDef& d = sourceKind(r.side, rule.source);
    Where w;
    if (!conditions(w, d, r, rule)) return;
    QStringList columns{d.head(d.partnerColumn), d.head(d.dateColumn), amountOf(d, rule.source)};
    QStringList orderBy{d.head(d.partnerColumn)};
    if (order == EntryOrder::ByDate) orderBy << d.head(d.dateColumn);
    if (rule.source != PartnerSource::Openings) {
        columns << d.head(d.numberColumn) << d.head(d.paymentKindColumn) << d.head(d.yearColumn)
                << d.head(d.monthColumn);
        if (isVoucherSource(rule.source) && !d.kindColumn.isEmpty()) columns << d.head(d.kindColumn);
        orderBy << d.head(d.numberColumn);
    }
    if (order == EntryOrder::ByDate) {
        if (rule.source == PartnerSource::VoucherLines)
            orderBy << qualified(d.lineTable, QStringLiteral("ID"));
        else if (rule.source == PartnerSource::Openings)
            orderBy << d.head(QStringLiteral("ID"));
    }
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                            .arg(columns.join(QStringLiteral(", ")), fromOf(d, rule.source), w.sql(),
                                 orderBy.join(QStringLiteral(", ")));
    if (order == EntryOrder::ByNumber) {
        // A period's few payments: read whole in one round trip.
        db::RowReader s(c, sql);
        s.exec(w.binds);
        readEntries(s, d, rule.source, take);
    } else {
        // A ledger's days may be many: streamed.
        db::Statement s(c, sql, db::Statement::Mode::Streaming);
        s.exec(w.binds);
        readEntries(s, d, rule.source, take);
    }
}

}  // namespace vurn::reports
