/*
 * Turns the few words that tell the two return lists apart into the full set of list texts, by
 * filling one set of sentence patterns.
 */
#include "vouchers/purchasereturn/return_list.h"

namespace vurn::vouchers {

ManagementListTexts returnListTexts(const ReturnListWords& w) {
    const QString word = QString::fromUtf8(w.word);
    // Fills only %1. In a pattern that also has %2, that marker survives for the second arg() call
    // below.
    const auto u = [&word](const char* pattern) { return QString::fromUtf8(pattern).arg(word); };
    const auto plain = [](const char* text) { return QString::fromUtf8(text); };
    ManagementListTexts t;
    t.caption = u("%1单据管理");
    t.buttons[VoucherManagementList::Post] = u("%1下账");
    t.setLegend({plain("[成功下账]"), plain("[尚未下账]"), plain("[下账标记]"), plain("[冲账标志]"),
                 QLatin1Char('[') + plain(w.markedKind) + QLatin1Char(']')});
    const QString raise = plain("增加"), lower = plain("减少");
    // Posting and unposting move stock in opposite directions, so they take opposite words. With
    // postingRaisesStock false, posting says "减少" and unposting "增加".
    t.postQuestion = u("您确认要将选中的%1凭单下账%2库存吗？").arg(w.postingRaisesStock ? raise : lower);
    t.unpostQuestion = u("您确认要将选中的%1凭单取消下账%2库存吗？").arg(w.postingRaisesStock ? lower : raise);
    t.popupBrowse = u("浏览%1单据详细资料");
    t.popupAdd = u("新增物资%1凭单");
    t.popupDelete = u("删除物资%1凭单");
    t.popupPost = u("物资%1凭单下账");
    t.popupUnpost = u("取消物资%1凭单下账");
    t.popupQuery = u("物资%1凭单信息查询");
    t.modeName = QString::fromLatin1(w.modeName);
    t.modeValue = plain(w.modeValue);
    t.lineWidths = ManagementListTexts::oneSidedLineWidths();
    t.geometry.splitter.maxBarLeft = w.splitterMaxBarLeft;
    return t;
}

}  // namespace vurn::vouchers
