#include "reports/payment_reports.h"

#include "base/iso_date.h"
#include "common/text.h"
#include "db/dialect.h"
#include "db/row_reader.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace vurn::reports {

namespace payment_reports_parts {

using db::DocumentKindDef;

// Opening amounts and instalments keep their amount in JE; the catalogue
// names no amount column for them.
const QString kAmount = QStringLiteral("JE");

QString qualified(const QString& table, const QString& column) { return table + u'.' + column; }

struct Partner {
    QString code, name, shortName;
};

// The partners the code box or the name box choose, as a condition on the
// partner table: a code prefix, else part of a name, else every partner
// (no condition, so a partner without a code is not dropped).
struct PartnerChoice {
    QString condition;  // empty: every partner
    std::vector<db::Value> binds;
    // Once read, a few chosen partners by their codes: the engines find
    // their rows faster by a list than through the partner table.
    std::vector<db::Value> codes;
};

PartnerChoice partnerChoice(db::Engine e, const PaymentConditions& c) {
    PartnerChoice p;
    if (!common::trimBlanks(c.partnerCode).isEmpty()) {
        p.condition = db::dialect::likeClause(e, QStringLiteral("BH"));
        p.binds.emplace_back(db::dialect::startsWithPattern(c.partnerCode));
    } else if (!common::trimBlanks(c.partnerName).isEmpty()) {
        p.condition = db::dialect::likeClause(e, QStringLiteral("MC"));
        p.binds.emplace_back(db::dialect::containsPattern(c.partnerName));
    }
    return p;
}

std::vector<Partner> choosePartners(const PaymentMember& m, const db::Connection& c, const PartnerChoice& choice) {
    QString sql = QStringLiteral("SELECT BH, MC, JC FROM ") + m.partnerTable;
    if (!choice.condition.isEmpty()) sql += QStringLiteral(" WHERE ") + choice.condition;
    sql += QStringLiteral(" ORDER BY BH");
    db::RowReader s(c, sql);
    s.exec(choice.binds);
    std::vector<Partner> out;
    while (s.next()) out.push_back({s.text(0), s.text(1), s.text(2)});
    return out;
}

// The chosen partners named by their codes when they are few; a partner
// without a code stays with the partner table's condition.
void nameChosen(PartnerChoice& choice, const std::vector<Partner>& partners) {
    constexpr std::size_t kMaxListed = 200;
    if (choice.condition.isEmpty() || partners.size() > kMaxListed) return;
    for (const Partner& p : partners)
        if (p.code.isEmpty()) return;
    for (const Partner& p : partners) choice.codes.emplace_back(p.code);
}

// A statement's conditions and their values, in order.
struct Where {
    QStringList parts;
    std::vector<db::Value> binds;

    void add(const QString& condition) { parts << condition; }
    void add(const QString& condition, db::Value v) {
        parts << condition;
        binds.push_back(std::move(v));
    }
    // Only the chosen partners' rows.
    void partners(const PaymentMember& m, const QString& column, const PartnerChoice& choice) {
        if (choice.condition.isEmpty()) return;
        if (!choice.codes.empty()) {
            QStringList marks;
            for (std::size_t i = 0; i < choice.codes.size(); ++i) marks << QStringLiteral("?");
            parts << QStringLiteral("%1 IN (%2)").arg(column, marks.join(u','));
            binds.insert(binds.end(), choice.codes.begin(), choice.codes.end());
            return;
        }
        parts << QStringLiteral("%1 IN (SELECT BH FROM %2 WHERE %3)").arg(column, m.partnerTable, choice.condition);
        binds.insert(binds.end(), choice.binds.begin(), choice.binds.end());
    }
    QString sql() const { return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND ")); }
};

// The span of a sum by a document's own date or account period.
enum class Part { Before, Within };

// Adds the span's conditions; false when the span holds nothing to sum
// (before "every voucher").
bool addSpan(Where& w, const DocumentKindDef& d, const ReportPeriod& p, Part part) {
    const QString date = d.head(d.dateColumn);
    switch (p.mode) {
    case DateMode::All: return part == Part::Within;
    case DateMode::AccountPeriod: {
        const QString year = d.head(d.yearColumn), month = d.head(d.monthColumn);
        if (part == Part::Before) {
            w.parts << QStringLiteral("(%1 < ? OR (%1 = ? AND %2 < ?))").arg(year, month);
            w.binds.emplace_back(p.year());
            w.binds.emplace_back(p.year());
            w.binds.emplace_back(p.month());
        } else {
            w.add(year + QStringLiteral(" = ?"), p.year());
            w.add(month + QStringLiteral(" = ?"), p.month());
        }
        return true;
    }
    case DateMode::BusinessDates:
        if (part == Part::Before) {
            w.add(date + QStringLiteral(" < ?"), p.from);
        } else {
            w.add(date + QStringLiteral(" >= ?"), p.from);
            w.add(date + QStringLiteral(" <= ?"), p.to);
        }
        return true;
    }
    return false;
}

void addKind(Where& w, const DocumentKindDef& d, const PaymentConditions& c) {
    if (!common::trimBlanks(c.kindCode).isEmpty()) w.add(d.head(d.paymentKindColumn) + QStringLiteral(" = ?"), c.kindCode);
}

void addPosted(Where& w, const DocumentKindDef& d) { w.add(d.head(d.postedColumn) + QStringLiteral(" = ?"), db::Flag{true}); }

void addAudited(Where& w, const DocumentKindDef& d) { w.add(d.head(d.auditedColumn) + QStringLiteral(" = ?"), db::Flag{true}); }

// SELECT partner, SUM(amount) FROM ... WHERE ... GROUP BY partner.
using Sums = std::map<QString, Money>;

Sums sumByPartner(const db::Connection& c, const QString& partnerColumn, const QString& amount, const QString& from,
                  const Where& w) {
    db::RowReader s(c, QStringLiteral("SELECT %1, SUM(%2) FROM %3%4 GROUP BY %1").arg(partnerColumn, amount, from, w.sql()));
    s.exec(w.binds);
    Sums out;
    while (s.next()) out[s.text(0)] = s.money(1);
    return out;
}

Money sumOf(const Sums& sums, const QString& partner) {
    const auto it = sums.find(partner);
    return it == sums.end() ? Money() : it->second;
}

// The voucher heads joined to their lines.
QString voucherLines(const DocumentKindDef& v) {
    return QStringLiteral("%1 INNER JOIN %2 ON %3 = %4")
        .arg(v.headTable, v.lineTable, v.head(v.numberColumn), qualified(v.lineTable, v.numberColumn));
}

QString lineAmount(const DocumentKindDef& v) { return qualified(v.lineTable, v.movements.at(0).amountColumn); }

// Voucher heads that have at least one line: what a ledger counts as paid.
QString hasLines(const DocumentKindDef& v) {
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = %3)")
        .arg(v.lineTable, qualified(v.lineTable, v.numberColumn), v.head(v.numberColumn));
}

// The account set's payment kinds by code, read once per run.
std::map<QString, QString> kindNames(const db::Connection& c) {
    std::map<QString, QString> names;
    db::RowReader s(c, QStringLiteral("SELECT BH, MC FROM FKLB ORDER BY ID"));
    s.exec();
    while (s.next()) names[s.text(0)] = s.text(1);
    return names;
}

QString kindName(const std::map<QString, QString>& names, const QString& code) {
    const auto it = names.find(code);
    return it == names.end() ? QString() : it->second;
}


}  // namespace payment_reports_parts

namespace prp = payment_reports_parts;

const PaymentMember& paymentMember(PaymentSide side) {
    static const PaymentMember supplier{PaymentSide::Supplier,
                                        db::DocumentKind::StockIn,
                                        db::DocumentKind::SupplierInstalment,
                                        db::DocumentKind::OpeningPayable,
                                        QStringLiteral("GYS"),
                                        QStringLiteral("供方付款情况报表分析"),
                                        QStringLiteral("fkgys"),
                                        QStringLiteral("付款流水报表"),
                                        QStringLiteral("对不起，生成付款流水账报表必须选择一个供方，请选择供方名称！")};
    static const PaymentMember unit{PaymentSide::Unit,
                                    db::DocumentKind::StockOut,
                                    db::DocumentKind::UnitInstalment,
                                    db::DocumentKind::OpeningReceivable,
                                    QStringLiteral("LLDW"),
                                    QStringLiteral("领料单位收款情况报表分析"),
                                    QStringLiteral("fklldw"),
                                    QStringLiteral("收款流水报表"),
                                    QStringLiteral("对不起，生成收款流水账报表必须选择一个领料单位，请选择领料单位！")};
    return side == PaymentSide::Supplier ? supplier : unit;
}

QString instalmentText() { return QStringLiteral("分期付款"); }
QString broughtForwardText() { return QStringLiteral("上期结转"); }
QString openingEntryText() { return QStringLiteral("期初余额"); }

ReportTable paymentSummaryTable() {
    return {QStringLiteral("BB_FKHZ"),
            {"LB", "BH", "MC", "JC", "CJE", "RJE", "LJE", "JJE"},
            {"CJE", "RJE", "LJE", "JJE"}};
}

ReportTable paymentDetailTable() {
    return {QStringLiteral("BB_FKMX"), {"LB", "BH", "MC", "JC", "DJH", "RQ", "FK", "JE", "ZN", "ZY", "ZL"}, {"JE"}};
}

ReportTable paymentLedgerTable() {
    return {QStringLiteral("BB_FKLS"), {"RQ", "BH", "ZL", "RJE", "LJE", "JJE", "FK", "LB"}, {"RJE", "LJE", "JJE"}};
}

void FillPaymentSummary(const PaymentMember& member, const db::Connection& accountSet, const PaymentConditions& c,
                        ReportRows& rows) {
    using prp::Part;
    using prp::Where;
    const db::DocumentKindDef& v = db::documentKind(member.voucher);
    const db::DocumentKindDef& inst = db::documentKind(member.instalment);
    const db::DocumentKindDef& open = db::documentKind(member.opening);
    prp::PartnerChoice choice = prp::partnerChoice(accountSet.engine(), c);
    const std::vector<prp::Partner> partners = prp::choosePartners(member, accountSet, choice);
    if (partners.empty()) return;
    prp::nameChosen(choice, partners);

    struct Source {
        prp::Sums before, within;
    };
    // Each source: one grouped statement for each part of the span.
    auto sums = [&](const db::DocumentKindDef& d, const QString& from, const QString& amount,
                    const std::function<void(Where&)>& conditions) {
        Source s;
        for (Part part : {Part::Before, Part::Within}) {
            Where w;
            conditions(w);
            if (!prp::addSpan(w, d, c.period, part)) continue;
            w.partners(member, d.head(d.partnerColumn), choice);
            (part == Part::Before ? s.before : s.within) =
                prp::sumByPartner(accountSet, d.head(d.partnerColumn), amount, from, w);
        }
        return s;
    };
    const Source lines = sums(v, prp::voucherLines(v), prp::lineAmount(v), [&](Where& w) { prp::addPosted(w, v); });
    const Source paid = sums(v, v.headTable, v.head(v.paidColumn), [&](Where& w) { prp::addPosted(w, v); });
    const Source instalments = sums(inst, inst.headTable, inst.head(prp::kAmount), [](Where&) {});

    // Opening amounts have no account period: every audited one opens the
    // report, but by business dates those of the span are its increase.
    prp::Sums openingBefore, openingWithin;
    {
        Where w;
        prp::addAudited(w, open);
        if (c.period.mode == DateMode::BusinessDates) w.add(open.head(open.dateColumn) + QStringLiteral(" < ?"), c.period.from);
        w.partners(member, open.head(open.partnerColumn), choice);
        openingBefore = prp::sumByPartner(accountSet, open.head(open.partnerColumn), open.head(prp::kAmount), open.headTable, w);
    }
    if (c.period.mode == DateMode::BusinessDates) {
        Where w;
        prp::addAudited(w, open);
        w.add(open.head(open.dateColumn) + QStringLiteral(" >= ?"), c.period.from);
        w.add(open.head(open.dateColumn) + QStringLiteral(" <= ?"), c.period.to);
        w.partners(member, open.head(open.partnerColumn), choice);
        openingWithin = prp::sumByPartner(accountSet, open.head(open.partnerColumn), open.head(prp::kAmount), open.headTable, w);
    }

    const Money f = c.exchangeFactor;
    for (const prp::Partner& p : partners) {
        using prp::sumOf;
        const Money opening = (sumOf(openingBefore, p.code) + sumOf(lines.before, p.code) - sumOf(paid.before, p.code) -
                               sumOf(instalments.before, p.code))
                                  .times(f);
        const Money increase = (sumOf(lines.within, p.code) + sumOf(openingWithin, p.code)).times(f);
        const Money decrease = (sumOf(paid.within, p.code) + sumOf(instalments.within, p.code)).times(f);
        rows.add({QString(), p.code, p.name, p.shortName, opening, increase, decrease, opening + increase - decrease});
    }
}

void FillPaymentDetail(const PaymentMember& member, const db::Connection& accountSet, const PaymentConditions& c,
                       ReportRows& rows) {
    using prp::Where;
    const db::DocumentKindDef& v = db::documentKind(member.voucher);
    const db::DocumentKindDef& inst = db::documentKind(member.instalment);
    prp::PartnerChoice choice = prp::partnerChoice(accountSet.engine(), c);
    const std::vector<prp::Partner> partners = prp::choosePartners(member, accountSet, choice);
    if (partners.empty()) return;
    prp::nameChosen(choice, partners);
    const std::map<QString, QString> names = prp::kindNames(accountSet);

    struct Payment {
        QString number, date, kind, year, month, kindText;
        Money amount;
    };
    std::map<QString, std::vector<Payment>> vouchers, instalments;

    // Every row is kept until the partners are written, so each source is
    // read whole in one round trip rather than through a cursor.
    auto read = [&](const db::DocumentKindDef& d, const QString& amount, bool posted,
                    std::map<QString, std::vector<Payment>>& out) {
        Where w;
        if (posted) prp::addPosted(w, d);
        prp::addSpan(w, d, c.period, prp::Part::Within);
        prp::addKind(w, d, c);
        w.partners(member, d.head(d.partnerColumn), choice);
        const QString kindText = d.kindColumn.isEmpty() ? QStringLiteral("''") : d.head(d.kindColumn);
        db::RowReader s(accountSet, QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8 FROM %9 ORDER BY %1, %2")
                                        .arg(d.head(d.partnerColumn), d.head(d.numberColumn), d.head(d.dateColumn),
                                             d.head(d.paymentKindColumn), amount, d.head(d.yearColumn),
                                             d.head(d.monthColumn), kindText, d.headTable + w.sql()));
        s.exec(w.binds);
        while (s.next())
            out[s.text(0)].push_back({s.text(1), isoDateText(s.date(2)), s.text(3),
                                      s.isNull(5) ? QString() : s.text(5), s.isNull(6) ? QString() : s.text(6),
                                      d.kindColumn.isEmpty() ? instalmentText() : s.text(7), s.money(4)});
    };
    read(v, v.head(v.paidColumn), true, vouchers);
    read(inst, inst.head(prp::kAmount), false, instalments);

    for (const prp::Partner& p : partners)
        for (const auto* list : {&vouchers, &instalments}) {
            const auto it = list->find(p.code);
            if (it == list->end()) continue;
            for (const Payment& x : it->second)
                rows.add({QString(), p.code, p.name, p.shortName, x.number, x.date, prp::kindName(names, x.kind),
                          x.amount.times(c.exchangeFactor), x.year, x.month, x.kindText});
        }
}

void FillPaymentLedger(const PaymentMember& member, const db::Connection& accountSet, const PaymentConditions& c,
                       ReportRows& rows) {
    using prp::Where;
    const db::DocumentKindDef& v = db::documentKind(member.voucher);
    const db::DocumentKindDef& inst = db::documentKind(member.instalment);
    const db::DocumentKindDef& open = db::documentKind(member.opening);
    prp::PartnerChoice choice = prp::partnerChoice(accountSet.engine(), c);
    const std::vector<prp::Partner> partners = prp::choosePartners(member, accountSet, choice);
    if (partners.empty()) return;
    prp::nameChosen(choice, partners);
    const std::map<QString, QString> names = prp::kindNames(accountSet);
    const QDate from = c.period.from, to = c.period.to;
    const qint64 days = from.isValid() && to.isValid() && from <= to ? from.daysTo(to) + 1 : 0;

    // Brought forward: everything dated before the first date.
    auto before = [&](Where& w, const db::DocumentKindDef& d) {
        w.add(d.head(d.dateColumn) + QStringLiteral(" < ?"), from);
        w.partners(member, d.head(d.partnerColumn), choice);
    };
    prp::Sums openingBf, linesBf, paidBf, instalmentsBf;
    {
        Where w;
        before(w, open);
        openingBf = prp::sumByPartner(accountSet, open.head(open.partnerColumn), open.head(prp::kAmount), open.headTable, w);
    }
    {
        Where w;
        prp::addKind(w, v, c);
        before(w, v);
        linesBf = prp::sumByPartner(accountSet, v.head(v.partnerColumn), prp::lineAmount(v), prp::voucherLines(v), w);
    }
    {
        Where w;
        w.add(prp::hasLines(v));
        prp::addKind(w, v, c);
        before(w, v);
        paidBf = prp::sumByPartner(accountSet, v.head(v.partnerColumn), v.head(v.paidColumn), v.headTable, w);
    }
    {
        Where w;
        prp::addKind(w, inst, c);
        before(w, inst);
        instalmentsBf =
            prp::sumByPartner(accountSet, inst.head(inst.partnerColumn), inst.head(prp::kAmount), inst.headTable, w);
    }

    // The days: each source once over the span, in the order of a day's rows.
    enum Order { Opening = 0, Line = 1, Paid = 2, Instalment = 3 };
    struct Event {
        QString partner;
        QDate date;
        int order;
        QString number, kindText, kindCode;
        Money increase, decrease;
    };
    std::map<QString, std::vector<Event>> events;  // by partner
    auto within = [&](Where& w, const db::DocumentKindDef& d) {
        w.add(d.head(d.dateColumn) + QStringLiteral(" >= ?"), from);
        w.add(d.head(d.dateColumn) + QStringLiteral(" <= ?"), to);
        w.partners(member, d.head(d.partnerColumn), choice);
    };
    auto read = [&](const QString& sql, const Where& w, const std::function<void(db::Statement&)>& take) {
        db::Statement s(accountSet, sql, db::Statement::Mode::Streaming);
        s.exec(w.binds);
        while (s.next()) take(s);
    };
    if (days > 0) {
        {
            Where w;
            within(w, open);
            read(QStringLiteral("SELECT %1, %2, %3 FROM %4%5 ORDER BY %1, %2, %6")
                     .arg(open.head(open.partnerColumn), open.head(open.dateColumn), open.head(prp::kAmount),
                          open.headTable, w.sql(), open.head(QStringLiteral("ID"))),
                 w, [&](db::Statement& s) {
                     events[s.text(0)].push_back({s.text(0), s.date(1), Opening, QString(), openingEntryText(), QString(),
                                       s.money(2), Money()});
                 });
        }
        {
            Where w;
            prp::addKind(w, v, c);
            within(w, v);
            read(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6%7 ORDER BY %1, %2, %3, %8")
                     .arg(v.head(v.partnerColumn), v.head(v.dateColumn), v.head(v.numberColumn), v.head(v.kindColumn),
                          prp::lineAmount(v), prp::voucherLines(v), w.sql(), prp::qualified(v.lineTable, QStringLiteral("ID"))),
                 w, [&](db::Statement& s) {
                     events[s.text(0)].push_back({s.text(0), s.date(1), Line, s.text(2), s.text(3), QString(), s.money(4), Money()});
                 });
        }
        {
            Where w;
            w.add(prp::hasLines(v));
            prp::addKind(w, v, c);
            within(w, v);
            read(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7%8 ORDER BY %1, %2, %3")
                     .arg(v.head(v.partnerColumn), v.head(v.dateColumn), v.head(v.numberColumn), v.head(v.kindColumn),
                          v.head(v.paymentKindColumn), v.head(v.paidColumn), v.headTable, w.sql()),
                 w, [&](db::Statement& s) {
                     const Money paid = s.money(5);
                     // A voucher pays on its day when it names a kind or pays
                     // something: the same payments the brought-forward counts.
                     if (common::trimBlanks(s.text(4)).isEmpty() && paid.isZero()) return;
                     events[s.text(0)].push_back({s.text(0), s.date(1), Paid, s.text(2), s.text(3), s.text(4), Money(), paid});
                 });
        }
        {
            Where w;
            prp::addKind(w, inst, c);
            within(w, inst);
            read(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6%7 ORDER BY %1, %2, %3")
                     .arg(inst.head(inst.partnerColumn), inst.head(inst.dateColumn), inst.head(inst.numberColumn),
                          inst.head(inst.paymentKindColumn), inst.head(prp::kAmount), inst.headTable, w.sql()),
                 w, [&](db::Statement& s) {
                     events[s.text(0)].push_back({s.text(0), s.date(1), Instalment, s.text(2), instalmentText(), s.text(3), Money(),
                                       s.money(4)});
                 });
        }
    }
    // Each source came ordered by date; a stable sort keeps each source's
    // own order within a day.
    for (auto& [partner, list] : events)
        std::stable_sort(list.begin(), list.end(), [](const Event& a, const Event& b) {
            return a.date != b.date ? a.date < b.date : a.order < b.order;
        });

    const Money f = c.exchangeFactor;
    rows.setProgressMaximum(int(std::min<qint64>(days * qint64(partners.size()), 1 << 30)));
    for (const prp::Partner& p : partners) {
        using prp::sumOf;
        Money balance = (sumOf(openingBf, p.code) + sumOf(linesBf, p.code) - sumOf(paidBf, p.code) -
                         sumOf(instalmentsBf, p.code))
                            .times(f);
        rows.add({QString(), QString(), broughtForwardText(), Money(), Money(), balance, QString(), p.code});
        qint64 walked = 0;
        if (const auto it = events.find(p.code); it != events.end()) {
            for (const Event& e : it->second) {
                const qint64 day = from.daysTo(e.date) + 1;  // the days walked with this one
                if (day > walked) {
                    rows.advance(int(day - walked));
                    walked = day;
                }
                const Money in = e.increase.times(f), out = e.decrease.times(f);
                balance += in - out;
                const QString kind =
                    e.order == Paid || e.order == Instalment ? prp::kindName(names, e.kindCode) : QString();
                rows.add({isoDateText(e.date), e.number, e.kindText, in, out, balance, kind, p.code});
            }
        }
        if (days > walked) rows.advance(int(days - walked));
    }
}

}  // namespace vurn::reports
