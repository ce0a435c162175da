#pragma once
// What the two return lists say: the purchase-return list and the
// return-to-stock list are one list with their own word ("退货", "退库"),
// the kind the fifth legend marks, the direction their posting moves stock,
// their list mode and where their splitter snaps back.

#include "vouchers/management_list.h"

namespace vurn::vouchers {

struct ReturnListWords {
    const char* word;         // "退货"
    const char* markedKind;   // "暂估退货": the legend of the "@" column
    bool postingRaisesStock;  // a return to stock's posting adds stock
    const char* modeName;     // "PurchaseReturnListMode"
    const char* modeValue;    // "退货双击"
    int splitterMaxBarLeft;
};

ManagementListTexts returnListTexts(const ReturnListWords& w);

}  // namespace vurn::vouchers
