#include "ledger/posting_rules.h"

namespace vurn::ledger {

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// A kind's rule from its catalogue record: its tables, number, posted flag
// and movements. Lines are taken in the order of the first movement's
// material, then in the order they were saved.
PostingRule ruleOf(VoucherKind kind, const char* text, const char* word) {
    const db::DocumentKindDef& k = db::documentKind(kind);
    PostingRule r{.kind = kind,
                  .kindText = s(text),
                  .headTable = k.headTable,
                  .lineTable = k.lineTable,
                  .numberColumn = k.numberColumn,
                  .flagColumn = k.postedColumn,
                  .sides = k.movements,
                  .voucherWord = s(word)};
    if (k.hasLines()) r.lineOrderColumn = k.movements.front().materialColumn;
    if (!k.gainText.isEmpty()) {
        r.gainColumn = k.kindColumn;
        r.gainText = k.gainText;
    }
    return r;
}

}  // namespace

const std::vector<PostingRule>& postingRules() {
    static const std::vector<PostingRule> rules = [] {
        std::vector<PostingRule> list;
        // Opening balances: only SL and JE of a line are posted; its lines
        // have no order of their own.
        PostingRule opening = ruleOf(VoucherKind::OpeningBalance, "期初", "");
        opening.lineOrderColumn.clear();
        opening.unpostInCurrentPeriodOnly = false;
        list.push_back(opening);
        list.push_back(ruleOf(VoucherKind::StockIn, "入库", "入库凭单"));
        list.push_back(ruleOf(VoucherKind::PurchaseReturn, "退货", "退货凭单"));
        // A stocktake row is its own single line.
        list.push_back(ruleOf(VoucherKind::Stocktake, "盘点", ""));
        list.push_back(ruleOf(VoucherKind::Transfer, "调库", "调库凭单"));
        list.push_back(ruleOf(VoucherKind::SpecAdjust, "规调", "规调凭单"));
        list.push_back(ruleOf(VoucherKind::StockOut, "领料", "出库凭单"));
        list.push_back(ruleOf(VoucherKind::ReturnToStock, "退库", "退库凭单"));
        list.push_back(ruleOf(VoucherKind::Scrap, "报废", "报废凭单"));
        return list;
    }();
    return rules;
}

const PostingRule* postingRule(VoucherKind kind) {
    for (const PostingRule& r : postingRules())
        if (r.kind == kind) return &r;
    return nullptr;
}

}  // namespace vurn::ledger
