#pragma once
// The tests name a kind by its posting text ("入库", "规调"). Header only: the
// helper processes include it too.

#include "ledger/posting_rules.h"

#include <QString>

namespace vurn::test {

inline const ledger::PostingRule* postingRuleOfText(const QString& kindText) {
    for (const ledger::PostingRule& r : ledger::postingRules())
        if (r.kindText == kindText) return &r;
    return nullptr;
}

}  // namespace vurn::test
