/*
 * Turns the conditions of the two query dialogs into bound statements. Both builders fill a
 * PartnerRequest for one side and let the partners functions write the SQL; only the text and its
 * bound values are passed back. The year and month parsers share one digit check and return
 * nothing for unusable text.
 */
#include "accounts/account_queries.h"

#include "common/text.h"
#include "partners/partner_accounts.h"

namespace vurn::accounts {

namespace {

bool emptyBox(const QString& text) { return common::trimBlanks(text).isEmpty(); }

std::optional<int> wholeNumber(const QString& text) {
    const QString t = common::trimBlanks(text);
    // Nine digits hold at most 999999999, which fits a 32-bit int, so toInt below cannot overflow.
    if (t.isEmpty() || t.size() > 9) return std::nullopt;
    for (QChar ch : t)
        if (ch < u'0' || ch > u'9') return std::nullopt;
    return t.toInt();
}

}  // namespace

common::BoundQuery openingQuery(PartnerSide side, db::Engine e, const OpeningConditions& c) {
    partners::PartnerRequest r;
    r.side = side;
    r.period = {prints::DateMode::BusinessDates, {}, {}, c.from, c.to};
    r.part = partners::SpanPart::Within;
    const partners::PartnerStatement st =
        partners::openingRowsStatement(e, r, c.audited,
                                      {{partners::ListingField::PartnerCode, c.code},
                                       {partners::ListingField::PartnerName, c.name}});
    return {st.sql, st.binds};
}

common::BoundQuery instalmentQuery(PartnerSide side, db::Engine e, const InstalmentConditions& c) {
    partners::PartnerRequest r;
    r.side = side;
    r.period = {c.rule, QString::number(c.year), QString::number(c.month), c.from, c.to};
    r.part = partners::SpanPart::Within;
    // Trimming only decides whether the condition exists; the code itself goes on untrimmed.
    if (!emptyBox(c.partnerCode)) r.partners.codes = {c.partnerCode};
    if (!emptyBox(c.kindCode)) r.paymentKind = c.kindCode;
    const partners::PartnerStatement st =
        partners::instalmentRowsStatement(e, r, {{partners::ListingField::Number, c.number}});
    return {st.sql, st.binds};
}

std::optional<int> wholeYear(const QString& text) { return wholeNumber(text); }

std::optional<int> wholeMonth(const QString& text) {
    const std::optional<int> m = wholeNumber(text);
    // The empty case is tested first because *m needs a value; "08" gives 8, "13" nothing.
    if (!m || *m < 1 || *m > 12) return std::nullopt;
    return m;
}

}  // namespace vurn::accounts
