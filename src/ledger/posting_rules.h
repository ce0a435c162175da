#pragma once
// How each kind of voucher that touches stock moves the stock book KC: its
// tables, its number and its stock sides (the kind catalogue's movements),
// with what posting adds: the posting manager's kind text, the refusals'
// words and the order lines are taken in. One algorithm posts, un-posts and
// checks every kind from it.

#include "common/list_queries.h"
#include "db/document_kinds.h"

#include <QString>

#include <vector>

namespace vurn::ledger {

using common::VoucherKind;

// A stock side of a line is one of its kind's movements in the catalogue.
using db::Direction;
using StockSide = db::StockMovement;

struct PostingRule {
    VoucherKind kind = VoucherKind::StockIn;
    QString kindText = {};     // "入库": the posting manager's kind text
    QString headTable = {};    // the stocktake rows' own table for stocktake
    QString lineTable = {};    // empty when the head row is its only line (stocktake)
    QString numberColumn = {};  // "BH", joining head and lines; empty for stocktake rows
    QString flagColumn = {};   // "XZ"; "SHBIT" for stocktake rows
    // Lines are taken in this column's order, then in the order they were saved.
    QString lineOrderColumn = {};
    // Two-sided kinds list the outgoing side first.
    std::vector<StockSide> sides = {};
    // Stocktake rows: a row whose gainColumn holds gainText is a gain (the
    // side moves In); any other row is a loss (Out).
    QString gainColumn = {};
    QString gainText = {};
    // The words of the refusals ("入库凭单"); empty where the kind's refusals
    // name no number.
    QString voucherWord = {};
    // Un-posting is bound to the current period, but for opening balances.
    bool unpostInCurrentPeriodOnly = true;

    bool hasLines() const { return !lineTable.isEmpty(); }
    bool isStocktake() const { return !gainColumn.isEmpty(); }
};

// The nine kinds that touch stock, in the posting manager's order:
// 期初, 入库, 退货, 盘点, 调库, 规调, 领料, 退库, 报废.
const std::vector<PostingRule>& postingRules();
// The rule of a kind; nullptr for arrivals, which never touch stock.
const PostingRule* postingRule(VoucherKind kind);

}  // namespace vurn::ledger
