#include "ledger/posting_rules.h"

namespace vurn::ledger {

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

StockSide side(Direction d, const char* warehouse, const char* material, const char* quantity, const char* amount) {
    return {d, s(warehouse), s(material), s(quantity), s(amount)};
}

// A voucher kind with heads and lines joined on BH.
PostingRule voucherRule(VoucherKind kind, const char* text, const char* head, const char* lines, const char* order,
                        std::vector<StockSide> sides, const char* word) {
    return {.kind = kind,
            .kindText = s(text),
            .headTable = s(head),
            .lineTable = s(lines),
            .numberColumn = s("BH"),
            .flagColumn = s("XZ"),
            .lineOrderColumn = s(order),
            .sides = std::move(sides),
            .voucherWord = s(word)};
}

// A kind whose lines move stock in the head's one warehouse, in one direction.
PostingRule oneSided(VoucherKind kind, const char* text, const char* head, const char* lines, const char* warehouse,
                     Direction d, const char* word) {
    return voucherRule(kind, text, head, lines, "WZBM", {side(d, warehouse, "WZBM", "SL", "JE")}, word);
}

}  // namespace

const std::vector<PostingRule>& postingRules() {
    static const std::vector<PostingRule> rules = [] {
        std::vector<PostingRule> list;
        // Opening balances: only SL and JE of a line are posted; its lines
        // have no order of their own.
        PostingRule opening = oneSided(VoucherKind::OpeningBalance, "期初", "QCYET", "QCYEM", "CKBH", Direction::In, "");
        opening.lineOrderColumn.clear();
        opening.unpostInCurrentPeriodOnly = false;
        list.push_back(opening);
        list.push_back(oneSided(VoucherKind::StockIn, "入库", "RKDT", "RKDM", "CBH", Direction::In, "入库凭单"));
        list.push_back(oneSided(VoucherKind::PurchaseReturn, "退货", "THDT", "THDM", "CBH", Direction::Out, "退货凭单"));
        // A stocktake row is its own single line.
        list.push_back({.kind = VoucherKind::Stocktake,
                        .kindText = s("盘点"),
                        .headTable = s("PYK"),
                        .flagColumn = s("SHBIT"),
                        .sides = {side(Direction::In, "CKBH", "WZBM", "SL", "JE")},
                        .gainColumn = s("ZL"),
                        .gainText = s("盘盈")});
        // Transfers take a line out of one warehouse and put it into the other.
        list.push_back(voucherRule(VoucherKind::Transfer, "调库", "CKDT", "CKDM", "WZBM",
                                   {side(Direction::Out, "CCBH", "WZBM", "SL", "JE"),
                                    side(Direction::In, "RCBH", "WZBM", "SL", "JE")},
                                   "调库凭单"));
        // Adjustments turn one material into another in the head's warehouse.
        list.push_back(voucherRule(VoucherKind::SpecAdjust, "规调", "GTDT", "GTDM", "CWZBM",
                                   {side(Direction::Out, "CBH", "CWZBM", "CSL", "CJE"),
                                    side(Direction::In, "CBH", "RWZBM", "RSL", "RJE")},
                                   "规调凭单"));
        list.push_back(oneSided(VoucherKind::StockOut, "领料", "LLDT", "LLDM", "CBH", Direction::Out, "出库凭单"));
        list.push_back(oneSided(VoucherKind::ReturnToStock, "退库", "TKDT", "TKDM", "CBH", Direction::In, "退库凭单"));
        list.push_back(oneSided(VoucherKind::Scrap, "报废", "PFDT", "PFDM", "CBH", Direction::Out, "报废凭单"));
        return list;
    }();
    return rules;
}

const PostingRule* postingRule(VoucherKind kind) {
    for (const PostingRule& r : postingRules())
        if (r.kind == kind) return &r;
    return nullptr;
}

const PostingRule* postingRuleOfText(const QString& kindText) {
    for (const PostingRule& r : postingRules())
        if (r.kindText == kindText) return &r;
    return nullptr;
}

}  // namespace vurn::ledger
