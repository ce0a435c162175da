// The texts the callers show for each kind's refusals.

#include "ledger/posting.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::ledger;

namespace {

// One voucher kind with the full wording messageOf must give for its two refusals: posting twice,
// and un-posting what is not posted. The texts are compared whole, down to the punctuation.
struct KindTexts {
    VoucherKind kind;
    const char* alreadyPosted;
    const char* notPosted;
};

// The loop below tests just the kinds listed here, so a new kind needs a row of its own. The
// opening balance texts quote nothing, the stocktake texts a warehouse and a material, the others
// a number.
const KindTexts kTexts[] = {
    {VoucherKind::OpeningBalance, "对不起，凭单已经下账，不得重复下账！", "对不起，凭单没有下账，不得取消下账！"},
    {VoucherKind::StockIn, "对不起，编号为 [X1] 的入库凭单已经下账，不得再次下账！",
     "对不起，编号为 [X1] 的入库凭单没有下账，不得取消下账！"},
    {VoucherKind::PurchaseReturn, "对不起，编号为 [X1] 的退货凭单已经下账，不得再次下账！",
     "对不起，编号为 [X1] 的退货凭单没有下账，不得取消下账！"},
    {VoucherKind::Stocktake, "对不起，仓库名称为 [一号库] 物资编码为 [X1] 的盘点信息已经经过下账，不得再次下账！",
     "对不起，仓库名称为 [一号库] 物资编码为 [X1] 的盘点信息没有下账，不得取消下账！"},
    {VoucherKind::Transfer, "对不起，编号为 [X1] 的调库凭单已经下账，不得再次下账！",
     "对不起，编号为 [X1] 的调库凭单没有下账，不得取消下账！"},
    {VoucherKind::SpecAdjust, "对不起，编号为 [X1] 的规调凭单已经下账，不得再次下账！",
     "对不起，编号为 [X1] 的规调凭单没有下账，不得取消下账！"},
    {VoucherKind::StockOut, "对不起，编号为 [X1] 的出库凭单已经下账，不得再次下账！",
     "对不起，编号为 [X1] 的出库凭单没有下账，不得取消下账！"},
    {VoucherKind::ReturnToStock, "对不起，编号为 [X1] 的退库凭单已经下账，不得再次下账！",
     "对不起，编号为 [X1] 的退库凭单没有下账，不得取消下账！"},
    {VoucherKind::Scrap, "对不起，编号为 [X1] 的报废凭单已经下账，不得再次下账！",
     "对不起，编号为 [X1] 的报废凭单没有下账，不得取消下账！"},
};

TEST(PostingMessagesTest, EachKindRefusesInItsOwnWords) {
    for (const KindTexts& t : kTexts) {
        PostingResult r;
        r.kind = t.kind;
        // X1 fills the voucher number, and in the stocktake texts the material code; the warehouse
        // name set next shows in the stocktake texts alone.
        r.number = QStringLiteral("X1");
        r.warehouseName = QStringLiteral("一号库");
        r.outcome = PostingOutcome::AlreadyPosted;
        EXPECT_EQ(messageOf(r), QString::fromUtf8(t.alreadyPosted));
        r.outcome = PostingOutcome::NotPosted;
        EXPECT_EQ(messageOf(r), QString::fromUtf8(t.notPosted));
        // The negative-stock text is one for every kind; a success has none.
        r.outcome = PostingOutcome::NegativeStock;
        EXPECT_EQ(messageOf(r), QStringLiteral("对不起，您设置的当前账套的库存不允许出现负数，当前库存存在负数，请重新输入！"));
        r.outcome = PostingOutcome::Posted;
        EXPECT_TRUE(messageOf(r).isEmpty());
    }
}

}  // namespace
