#pragma once
// The search of a voucher kind's query dialog as the list's head selection:
// each box of the dialog compares one column, and the business date lies in
// a range with both ends included. A box holding nothing but blanks adds no
// condition, so a voucher whose column is empty or NULL is not dropped by it.
// The query is not held to the current account period; the range limits it.

#include "common/list_queries.h"
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace vurn::vouchers {

enum class QueryMatch {
    Contains,  // the column holds the text anywhere, literally and ignoring case
    Equals,    // the column is the text (a kind chosen from the kind box)
};

struct QueryCondition {
    // A column of the kind's list statement (the head's number), or the joined
    // common::partnerNameColumn() / common::warehouseNameColumn().
    QString column;
    QueryMatch match = QueryMatch::Contains;
};

// The boxes' texts in the order of the conditions, as typed (blanks kept),
// and the date range.
struct QueryInput {
    QStringList texts;
    QDate from;
    QDate to;
};

// The heads of the kind that match every filled box and the date range, in
// number order. Every typed text travels as a bound value.
common::HeadSelection querySelection(db::Engine engine, common::VoucherKind kind,
                                     const std::vector<QueryCondition>& conditions, const QueryInput& input);

}  // namespace vurn::vouchers
