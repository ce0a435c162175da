#include "reports/payment_reports.h"

#include "partners/partner_accounts.h"

#include "base/iso_date.h"
#include "common/text.h"
#include "db/column_width.h"
#include "db/dialect.h"
#include "db/row_reader.h"

#include <algorithm>
#include <map>
#include <vector>

namespace vurn::reports {

namespace payment_reports_parts {

struct Partner {
    QString code, name, shortName;
};

// The partners the code box or the name box choose, as a condition on the
// partner table: a code prefix, else part of a name, else every partner
// (no condition, so a partner without a code is not dropped).
partners::PartnerFilter partnerChoice(db::Engine e, const PaymentConditions& c) {
    partners::PartnerFilter p;
    if (!common::trimBlanks(c.partnerCode).isEmpty()) {
        p.condition = db::dialect::likeClause(e, QStringLiteral("BH"));
        p.binds.emplace_back(db::dialect::startsWithPattern(c.partnerCode));
    } else if (!common::trimBlanks(c.partnerName).isEmpty()) {
        p.condition = db::dialect::likeClause(e, QStringLiteral("MC"));
        p.binds.emplace_back(db::dialect::containsPattern(c.partnerName));
    }
    return p;
}

// The chosen partners in code order and, when asked, the account set's
// payment kinds by code (a code stored twice names its last row's kind), in
// one read.
struct Chosen {
    std::vector<Partner> partners;
    std::map<QString, QString> kindNames;
};

Chosen choosePartners(const PaymentMember& m, const db::Connection& c, const partners::PartnerFilter& choice,
                      bool withKinds) {
    // Codes in the order of their characters' codes, as the detail orders
    // them; a code stored twice by row.
    QString sql = QStringLiteral("SELECT 0 AS T, %1 AS BH, MC, JC, ID FROM %2")
                      .arg(db::dialect::inByteOrder(c.engine(), QStringLiteral("BH")), db::partnerTable(m.side));
    if (!choice.condition.isEmpty()) sql += QStringLiteral(" WHERE ") + choice.condition;
    if (withKinds) sql += QStringLiteral(" UNION ALL SELECT 1, BH, MC, NULL, ID FROM FKLB");
    // Partners, then kinds.
    sql += QStringLiteral(" ORDER BY 1, 2, 5");
    db::RowReader s(c, sql);
    s.exec(choice.binds);
    Chosen out;
    while (s.next()) {
        if (s.integer(0) == 0) out.partners.push_back({s.text(1), s.text(2), s.text(3)});
        else out.kindNames[s.text(1)] = s.text(2);
    }
    return out;
}

// The chosen partners named by their codes when they are few: the engines
// find their rows faster by a list than through the partner table. A
// partner without a code stays with the partner table's condition.
void nameChosen(partners::PartnerFilter& choice, const std::vector<Partner>& partners) {
    constexpr std::size_t kMaxListed = 200;
    if (choice.condition.isEmpty() || partners.size() > kMaxListed) return;
    for (const Partner& p : partners)
        if (p.code.isEmpty()) return;
    for (const Partner& p : partners) choice.codes.emplace_back(p.code);
}

// The request of a run: the side, the period, the chosen partners and kind.
partners::PartnerRequest requestOf(const PaymentMember& m, const PaymentConditions& c, const partners::PartnerFilter& partners,
                         bool byKind) {
    partners::PartnerRequest r;
    r.side = m.side;
    r.period = c.period;
    r.partners = partners;
    // A box holding nothing the store keeps is blank, as in the other reports.
    if (const QString kind = db::withoutUnstoredCharacters(c.kindCode); byKind && !common::trimBlanks(kind).isEmpty())
        r.paymentKind = kind;
    return r;
}

// Empty text, where a report's column holds no value: never NULL.
QString emptyText() { return QStringLiteral(""); }
// A text as the report writes it: a missing one as empty text.
QString textOf(const QString& text) { return text.isNull() ? emptyText() : text; }

QString kindName(const std::map<QString, QString>& names, const QString& code) {
    const auto it = names.find(code);
    return it == names.end() ? QString() : it->second;
}

}  // namespace payment_reports_parts

namespace prp = payment_reports_parts;

const PaymentMember& paymentMember(db::PartnerSide side) {
    static const PaymentMember supplier{db::PartnerSide::Supplier,
                                        QStringLiteral("供方付款情况报表分析"),
                                        QStringLiteral("fkgys"),
                                        QStringLiteral("付款流水报表"),
                                        QStringLiteral("对不起，生成付款流水账报表必须选择一个供方，请选择供方名称！")};
    static const PaymentMember unit{db::PartnerSide::Unit,
                                    QStringLiteral("领料单位收款情况报表分析"),
                                    QStringLiteral("fklldw"),
                                    QStringLiteral("收款流水报表"),
                                    QStringLiteral("对不起，生成收款流水账报表必须选择一个领料单位，请选择领料单位！")};
    return side == db::PartnerSide::Unit ? unit : supplier;
}

QString instalmentText() { return QStringLiteral("分期付款"); }
QString broughtForwardText() { return QStringLiteral("上期结转"); }
QString openingEntryText() { return QStringLiteral("期初余额"); }

prints::ReportTable paymentSummaryTable() {
    return {QStringLiteral("BB_FKHZ"),
            {"LB", "BH", "MC", "JC", "CJE", "RJE", "LJE", "JJE"},
            {"CJE", "RJE", "LJE", "JJE"}};
}

prints::ReportTable paymentDetailTable() {
    return {QStringLiteral("BB_FKMX"), {"LB", "BH", "MC", "JC", "DJH", "RQ", "FK", "JE", "ZN", "ZY", "ZL"}, {"JE"}};
}

prints::ReportTable paymentLedgerTable() {
    return {QStringLiteral("BB_FKLS"), {"RQ", "BH", "ZL", "RJE", "LJE", "JJE", "FK", "LB"}, {"RJE", "LJE", "JJE"}};
}


void FillPaymentSummary(const PaymentMember& member, const db::Connection& accountSet, const PaymentConditions& c,
                        prints::ReportRows& rows) {
    // Every read below is on the account set's connection: the rows go to
    // the common one as they are made.
    rows.sendAsAdded();
    partners::PartnerFilter choice = prp::partnerChoice(accountSet.engine(), c);
    const std::vector<prp::Partner> partners = prp::choosePartners(member, accountSet, choice, false).partners;
    if (partners.empty()) return;
    prp::nameChosen(choice, partners);

    // Before the period and within it, each source by its rule, in one scan.
    const partners::PartnerRequest r = prp::requestOf(member, c, choice, false);
    const auto parts = partners::partnerFiguresByPart(accountSet, r, partners::paymentReportRules(), {partners::SpanPart::Before, partners::SpanPart::Within});
    const auto& before = parts[0];
    const auto& within = parts[1];

    const Money f = c.exchangeFactor;
    auto of = [](const std::map<QString, partners::PartnerFigures>& m, const QString& code) {
        const auto it = m.find(code);
        return it == m.end() ? partners::PartnerFigures{} : it->second;
    };
    for (const prp::Partner& p : partners) {
        const partners::PartnerFigures b = of(before, p.code), w = of(within, p.code);
        const Money opening = (b.openings + b.voucherLines - b.paidOnVouchers - b.instalments).times(f);
        // An opening amount dated within the span is an increase of the span.
        const Money increase = (w.voucherLines + w.openings).times(f);
        const Money decrease = (w.paidOnVouchers + w.instalments).times(f);
        rows.add({prp::emptyText(), prp::textOf(p.code), prp::textOf(p.name), prp::textOf(p.shortName), opening,
                  increase, decrease, opening + increase - decrease});
    }
}

namespace payment_reports_parts {

// The detail's one statement: the chosen partners' payments of the period
// with their partner's names and their kind's name, and what orders them
// (detailOrder). A chosen partner matches the payments of its code and a
// payment is named by its kind code's last row (a payment or partner
// without a code matches nothing); a partner the boxes do not choose prints
// nothing, whatever its code. Empty text when the period has no source.
partners::PartnerStatement detailStatement(const PaymentMember& m, db::Engine e, const PaymentConditions& c) {
    const partners::PartnerFilter choice = partnerChoice(e, c);
    const partners::PartnerRules& rules = partners::paymentReportRules();
    partners::PartnerStatement st = partners::entriesStatement(
        requestOf(m, c, choice, true), {rules.paidOnVouchers, rules.instalments}, partners::EntryOrder::None);
    if (st.sql.isEmpty()) return st;
    const QString chosen = choice.condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + choice.condition;
    // A CROSS JOIN keeps the written order on the embedded database (the
    // period's payments, each finding its partner by code; left to itself it
    // scans the partners and searches the payments for each); the server
    // plans it as the inner join it is.
    st.sql = QStringLiteral("SELECT G.BH, G.MC, G.JC, x.N, x.D, K.MC, x.A, x.Y, x.M, x.Z, x.S, G.ID FROM (%1) x "
                            "CROSS JOIN (SELECT ID, BH, MC, JC FROM %2%3) G "
                            "LEFT JOIN (SELECT BH, MC FROM FKLB WHERE ID IN (SELECT MAX(ID) FROM FKLB GROUP BY BH)) K "
                            "ON K.BH = x.F WHERE G.BH = x.P")
                 .arg(st.sql, db::partnerTable(m.side), chosen);
    st.binds.insert(st.binds.end(), choice.binds.begin(), choice.binds.end());
    return st;
}

// The report's order of the statement's rows: partners by code, a code
// stored twice each of its rows in turn by row, vouchers before
// instalments, then by number (a missing one as empty text, as it prints);
// codes and numbers in the order of their characters' codes on both
// engines. Sorted here: a month's payments are a few thousand rows, which
// the program orders for less than the server sorts them with all their
// texts.
std::vector<db::RowReader::OrderKey> detailOrder() {
    using As = db::RowReader::OrderKey::As;
    return {{0, As::Bytes}, {11, As::Integer}, {10, As::Integer}, {3, As::Bytes}};
}

}  // namespace payment_reports_parts

void FillPaymentDetail(const PaymentMember& member, const db::Connection& accountSet, const PaymentConditions& c,
                       prints::ReportRows& rows) {
    // Every read below is on the account set's connection: the rows go to
    // the common one as they are made.
    rows.sendAsAdded();
    const partners::PartnerStatement st = prp::detailStatement(member, accountSet.engine(), c);
    if (st.sql.isEmpty()) return;
    // A few thousand rows found through the period: no parallel workers.
    db::RowReader s(accountSet, st.sql, db::RowReader::Plan::Serial);
    s.exec(st.binds);
    s.orderRows(prp::detailOrder());
    // Each text as the result holds it, a missing one as empty text.
    const db::Utf8Text empty{"", 0};
    auto text = [&](int i) {
        const db::Utf8Text t = s.utf8(i);
        return t.isNull() ? empty : t;
    };
    const QByteArray instalment = instalmentText().toUtf8();
    const db::Utf8Text instalmentBytes{instalment.constData(), instalment.size()};
    const int instalmentTag = 1;  // the second source of the statement
    std::vector<prints::ReportValue> row(11);
    row[0] = empty;
    while (s.next()) {
        for (int i = 0; i < 6; ++i) row[std::size_t(i) + 1] = text(i);
        row[7] = s.money(6).times(c.exchangeFactor);
        row[8] = text(7);
        row[9] = text(8);
        row[10] = s.integer(10) == instalmentTag ? instalmentBytes : text(9);
        rows.add(row);
    }
}

void FillPaymentLedger(const PaymentMember& member, const db::Connection& accountSet, const PaymentConditions& c,
                       prints::ReportRows& rows) {
    // Every read below is on the account set's connection: the rows go to
    // the common one as they are made.
    rows.sendAsAdded();
    partners::PartnerFilter choice = prp::partnerChoice(accountSet.engine(), c);
    const prp::Chosen chosen = prp::choosePartners(member, accountSet, choice, true);
    const std::vector<prp::Partner>& partners = chosen.partners;
    if (partners.empty()) return;
    prp::nameChosen(choice, partners);
    const std::map<QString, QString>& names = chosen.kindNames;
    const QDate from = c.period.from, to = c.period.to;
    const qint64 days = from.isValid() && to.isValid() && from <= to ? from.daysTo(to) + 1 : 0;

    // The ledger always runs over the business dates.
    PaymentConditions dates = c;
    dates.period.mode = prints::DateMode::BusinessDates;
    partners::PartnerRequest r = prp::requestOf(member, dates, choice, true);
    const partners::PartnerRules& rules = partners::paymentLedgerRules();

    // Brought forward (everything dated before the first date) and the
    // days (the four sources), read together; a day's rows in the order of
    // the sources.
    enum Order { Opening = 0, Line = 1, Paid = 2, Instalment = 3 };
    struct Event {
        QDate date;
        int order;
        QString number, kindText, kindCode;
        Money increase, decrease;
        qint64 row;
    };
    std::map<QString, std::vector<Event>> events;  // by partner
    std::vector<partners::SourceRule> sources;
    if (days > 0) sources = {rules.openings, rules.voucherLines, rules.paidOnVouchers, rules.instalments};
    r.part = partners::SpanPart::Within;
    const std::map<QString, partners::PartnerFigures> broughtForward = partners::figuresAndEntries(
        accountSet, r, rules, partners::SpanPart::Before, sources, [&](const partners::PartnerEntry& e) {
            std::vector<Event>& list = events[e.partner];
            switch (e.source) {
            case partners::PartnerSource::Openings:
                list.push_back(
                    {e.date, Opening, QString(), openingEntryText(), QString(), e.amount, Money(), e.row});
                break;
            case partners::PartnerSource::VoucherLines:
                list.push_back({e.date, Line, e.number, e.kindText, QString(), e.amount, Money(), e.row});
                break;
            case partners::PartnerSource::PaidOnVouchers:
                // A voucher pays on its day when it names a kind or
                // pays something: the same payments the
                // brought-forward counts.
                if (common::trimBlanks(e.paymentKind).isEmpty() && e.amount.isZero()) return;
                list.push_back(
                    {e.date, Paid, e.number, e.kindText, e.paymentKind, Money(), e.amount, e.row});
                break;
            case partners::PartnerSource::Instalments:
                list.push_back({e.date, Instalment, e.number, instalmentText(), e.paymentKind, Money(),
                                e.amount, e.row});
                break;
            }
        });
    // Each partner's days in order: within a day by source, then by
    // number (in the order of the characters' codes, as the detail
    // orders them) and row.
    for (auto& [partner, list] : events)
        std::stable_sort(list.begin(), list.end(), [](const Event& a, const Event& b) {
            if (a.date != b.date) return a.date < b.date;
            if (a.order != b.order) return a.order < b.order;
            if (a.number != b.number) return a.number < b.number;
            return a.row < b.row;
        });

    const Money f = c.exchangeFactor;
    rows.setProgressMaximum(int(std::min<qint64>(days * qint64(partners.size()), 1 << 30)));
    for (const prp::Partner& p : partners) {
        const auto bf = broughtForward.find(p.code);
        const partners::PartnerFigures b = bf == broughtForward.end() ? partners::PartnerFigures{} : bf->second;
        Money balance = (b.openings + b.voucherLines - b.paidOnVouchers - b.instalments).times(f);
        const QString none = prp::emptyText(), partner = prp::textOf(p.code);
        rows.add({none, none, broughtForwardText(), Money(), Money(), balance, none, partner});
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
                rows.add({isoDateText(e.date), prp::textOf(e.number), prp::textOf(e.kindText), in, out, balance,
                          prp::textOf(kind), partner});
            }
        }
        if (days > walked) rows.advance(int(days - walked));
    }
}

}  // namespace vurn::reports
