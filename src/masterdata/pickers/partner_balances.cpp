/*
 * Turns the figures kept for one partner into the balance shown to the user.
 * readOutstandingBalance asks the partners module for the figures, copies the four sums and adds
 * the totals; outstandingBalance wraps it, so that a database error also becomes an empty result.
 */
#include "masterdata/pickers/partner_balances.h"

#include "partners/partner_accounts.h"

namespace vurn::masterdata {

std::optional<PartnerBalance> readOutstandingBalance(const db::Connection& accountSet, PartnerSide side,
                                                     const QString& code) {
    partners::PartnerRequest r;
    r.side = side;
    r.part = partners::SpanPart::Whole;
    r.partners.codes = {code};
    // An empty amount then ends in PartnerAmountMissing, caught below, instead of a balance that
    // silently left it out.
    r.refuseEmptyAmounts = true;
    try {
        const auto figures = partners::partnerFigures(accountSet, r, partners::instalmentBalanceRules());
        const auto it = figures.find(code);
        // A partner without any entries is absent from the map and gets default figures, so it
        // still has a balance and not an empty result.
        const partners::PartnerFigures f = it == figures.end() ? partners::PartnerFigures{} : it->second;
        PartnerBalance b;
        b.opening = f.openings;
        b.vouchers = f.voucherLines;
        b.instalments = f.instalments;
        b.paidOnVouchers = f.paidOnVouchers;
        const partners::PartnerTotals t = partners::totalsOf(f);
        b.owed = t.owed;
        b.paid = t.paid;
        b.outstanding = t.outstanding;
        return b;
    } catch (const MoneyOverflow&) {
        return std::nullopt;
    } catch (const partners::PartnerAmountMissing&) {
        return std::nullopt;
    }
}

std::optional<PartnerBalance> outstandingBalance(const db::Connection& accountSet, PartnerSide side,
                                                 const QString& code) {
    try {
        return readOutstandingBalance(accountSet, side, code);
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

QString noBalanceText(const QString& partnerName) {
    return QStringLiteral("对不起，无法计算 [") + partnerName + QStringLiteral("] 的未结金额！");
}

}  // namespace vurn::masterdata
