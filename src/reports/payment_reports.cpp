#include "reports/payment_reports.h"

#include "partners/partner_accounts.h"

#include "base/iso_date.h"
#include "common/text.h"
#include "db/dialect.h"
#include "db/row_reader.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <tuple>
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
    QString sql = QStringLiteral("SELECT 0 AS T, BH, MC, JC, 0 AS I FROM ") + db::partnerTable(m.side);
    if (!choice.condition.isEmpty()) sql += QStringLiteral(" WHERE ") + choice.condition;
    if (withKinds) sql += QStringLiteral(" UNION ALL SELECT 1, BH, MC, NULL, ID FROM FKLB");
    // Partners by code, kinds by row.
    sql += QStringLiteral(" ORDER BY 1, 5, 2");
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
    if (byKind && !common::trimBlanks(c.kindCode).isEmpty()) r.paymentKind = c.kindCode;
    return r;
}

Money sumOf(const std::map<QString, Money>& sums, const QString& partner) {
    const auto it = sums.find(partner);
    return it == sums.end() ? Money() : it->second;
}

// Texts that repeat from row to row (a partner's names, the kinds' names
// and texts), each encoded as UTF-8 once: a row's texts are otherwise
// encoded again for every row written. A null text stays no value.
class RepeatedTexts {
public:
    prints::ReportValue operator()(const QString& text) {
        if (text.isNull()) return QString();
        auto it = bytes_.constFind(text);
        if (it == bytes_.cend()) it = bytes_.insert(text, text.toUtf8());
        return db::Utf8Text{it->constData(), it->size()};
    }

private:
    QHash<QString, QByteArray> bytes_;
};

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
        rows.add({QString(), p.code, p.name, p.shortName, opening, increase, decrease, opening + increase - decrease});
    }
}

namespace payment_reports_parts {

// Whether a detail row goes before another, on either engine: by partner
// (its place among the chosen), vouchers before instalments, then by number
// in the order of its characters' codes, as the embedded database orders
// them (a QString, or the UTF-8 bytes the server sent).
template <class Number>
bool detailBefore(qint64 partner, bool instalment, const Number& number, qint64 otherPartner, bool otherInstalment,
                  const Number& otherNumber) {
    return std::tie(partner, instalment, number) < std::tie(otherPartner, otherInstalment, otherNumber);
}

// The detail on a server: its rows as they print, read in one statement
// (the partners and the kinds' names joined there), and written on as the
// result holds their texts. A partner is matched by its code and a kind by
// its code's last row, a missing code as a blank one, as the rows are matched
// where they are read on their own.
void serverDetail(const PaymentMember& member, const db::Connection& accountSet, const PaymentConditions& c,
                  prints::ReportRows& rows) {
    const partners::PartnerRequest r = requestOf(member, c, partnerChoice(accountSet.engine(), c), true);
    const partners::PartnerRules& rules = partners::paymentReportRules();
    const std::vector<partners::SourceRule> sources{rules.paidOnVouchers, rules.instalments};
    const partners::PartnerStatement e = partners::entriesStatement(r, sources, partners::EntryOrder::None);
    if (e.sql.isEmpty()) return;
    // The server leaves the rows unsorted (sorting them there costs more than
    // the rest of the read) and gives each partner's place in its code order
    // (the server's collation, the row as the tie-break), which only the few
    // partners are sorted for.
    const QString sql =
        QStringLiteral("SELECT x.S, G.BH, G.MC, G.JC, x.N, x.D, K.MC, x.A, x.Y, x.M, x.Z, G.R FROM (%1) x "
                       "JOIN (SELECT BH, MC, JC, ROW_NUMBER() OVER (ORDER BY BH, ID) AS R FROM %2) G "
                       "ON COALESCE(G.BH, '') = COALESCE(x.P, '') "
                       "LEFT JOIN (SELECT COALESCE(BH, '') AS C, MC FROM FKLB WHERE ID IN "
                       "(SELECT MAX(ID) FROM FKLB GROUP BY COALESCE(BH, ''))) K ON K.C = COALESCE(x.F, '')")
            .arg(e.sql, db::partnerTable(member.side));
    db::RowReader s(accountSet, sql, db::RowReader::Plan::Serial);
    s.exec(e.binds);
    // Each row's place in the report's order (a missing number as a blank
    // one).
    struct Place {
        qint64 partner;
        bool instalment;
        std::string_view number;
        int row;
    };
    std::vector<Place> places;
    places.reserve(std::size_t(s.rows()));
    for (int i = 0; s.next(); ++i) {
        const db::Utf8Text n = s.utf8(4);
        places.push_back({s.integer(11), s.integer(0) == 1, std::string_view(n.data ? n.data : "", std::size_t(n.size)), i});
    }
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return detailBefore(a.partner, a.instalment, a.number, b.partner, b.instalment, b.number);
    });
    const QByteArray instalment = instalmentText().toUtf8();
    const db::Utf8Text instalmentBytes{instalment.constData(), instalment.size()};
    std::vector<prints::ReportValue> row(11);
    row[0] = QString();
    for (const Place& p : places) {
        s.moveTo(p.row);
        for (int i = 1; i <= 6; ++i) row[std::size_t(i)] = s.utf8(i);
        row[7] = s.money(7).times(c.exchangeFactor);
        row[8] = s.utf8(8);
        row[9] = s.utf8(9);
        row[10] = p.instalment ? instalmentBytes : s.utf8(10);
        rows.add(row);
    }
}

}  // namespace payment_reports_parts

void FillPaymentDetail(const PaymentMember& member, const db::Connection& accountSet, const PaymentConditions& c,
                       prints::ReportRows& rows) {
    // Every read below is on the account set's connection: the rows go to
    // the common one as they are made.
    rows.sendAsAdded();
    // A round trip to a server costs more than its few thousand rows.
    if (accountSet.isPostgres()) return prp::serverDetail(member, accountSet, c, rows);
    partners::PartnerFilter choice = prp::partnerChoice(accountSet.engine(), c);
    const prp::Chosen chosen = prp::choosePartners(member, accountSet, choice, true);
    const std::vector<prp::Partner>& partners = chosen.partners;
    if (partners.empty()) return;
    prp::nameChosen(choice, partners);
    const std::map<QString, QString>& names = chosen.kindNames;

    // The chosen partners' codes, each once; a row of another partner is not
    // written.
    QHash<QString, int> codeIndex;
    codeIndex.reserve(qsizetype(partners.size()));
    for (const prp::Partner& p : partners)
        if (!codeIndex.contains(p.code)) codeIndex.insert(p.code, int(codeIndex.size()));

    // Every row is kept until the partners are written, so the period's
    // payments are read whole in one round trip, and put in order here: by
    // partner, vouchers before instalments, then by number.
    struct Item {
        int code;
        partners::PartnerEntry entry;
    };
    std::vector<Item> items;
    const partners::PartnerRequest r = prp::requestOf(member, c, choice, true);
    const partners::PartnerRules& rules = partners::paymentReportRules();
    partners::forEachEntry(
        accountSet, r, {rules.paidOnVouchers, rules.instalments}, partners::EntryOrder::None,
        [&](const partners::PartnerEntry& e) {
            const auto it = codeIndex.constFind(e.partner);
            if (it != codeIndex.constEnd()) items.push_back({it.value(), e});
        },
        db::Breadth::Many);
    // Numbers in the order of their characters' codes on both engines, as
    // the embedded database orders them: a sort by the server's collation
    // costs more than the whole read. The rows stay where they are; their
    // places are sorted.
    std::vector<std::uint32_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = std::uint32_t(i);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t i, std::uint32_t j) {
        const Item& a = items[i];
        const Item& b = items[j];
        return prp::detailBefore(qint64(a.code), a.entry.source == partners::PartnerSource::Instalments, a.entry.number,
                                 qint64(b.code), b.entry.source == partners::PartnerSource::Instalments, b.entry.number);
    });
    // Where each code's rows begin in that order.
    std::vector<std::size_t> first(std::size_t(codeIndex.size()) + 1, order.size());
    for (std::size_t i = order.size(); i-- > 0;) first[std::size_t(items[order[i]].code)] = i;
    for (std::size_t k = first.size() - 1; k-- > 0;) first[k] = std::min(first[k], first[k + 1]);

    // The few dates of a period, each written as text once.
    QHash<qint64, QString> dateTexts;
    prp::RepeatedTexts texts;
    const prints::ReportValue instalment = texts(instalmentText());
    std::vector<prints::ReportValue> row(11);
    for (const prp::Partner& p : partners) {
        const std::size_t k = std::size_t(codeIndex.value(p.code));
        row[1] = p.code;
        row[2] = texts(p.name);
        row[3] = texts(p.shortName);
        for (std::size_t i = first[k]; i < first[k + 1]; ++i) {
            const partners::PartnerEntry& x = items[order[i]].entry;
            auto date = dateTexts.find(x.date.toJulianDay());
            if (date == dateTexts.end()) date = dateTexts.insert(x.date.toJulianDay(), isoDateText(x.date));
            row[0] = QString();
            row[4] = x.number;
            row[5] = date.value();
            row[6] = texts(prp::kindName(names, x.paymentKind));
            row[7] = x.amount.times(c.exchangeFactor);
            row[8] = x.year;
            row[9] = x.month;
            row[10] = x.source == partners::PartnerSource::Instalments ? instalment : texts(x.kindText);
            rows.add(row);
        }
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
