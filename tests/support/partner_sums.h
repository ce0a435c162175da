#pragma once
// One source's sums by partner code, for tests that compare a partner's
// figure with what they wrote.

#include "partners/partner_accounts.h"

#include <QString>

#include <map>

namespace vurn::test {

// The source's grouped sums by partner code, whatever grouping the request
// names. Throws as partners::sumSource() does.
inline std::map<QString, Money> sumByPartner(const db::Connection& accountSet, const partners::PartnerRequest& request,
                                             const partners::SourceRule& rule) {
    partners::PartnerRequest r = request;
    r.grouping = partners::PartnerGrouping::Partner;
    std::map<QString, Money> out;
    for (const partners::PartnerSum& s : partners::sumSource(accountSet, r, rule)) out[s.key] += s.amount;
    return out;
}

}  // namespace vurn::test
