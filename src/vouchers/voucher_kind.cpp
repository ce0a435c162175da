#include "vouchers/voucher_kind.h"

namespace vurn::vouchers {

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// Most kinds share their texts word for word; a management list refuses the
// delete of a posted voucher in other words than its entry window.
VoucherMessages sharedMessages() {
    return {.saved = s("编号为 [%1] 的凭单保存成功！"),
            .deleted = s("编号为 [%1] 凭单删除成功！"),
            .postedNoEdit = s("对不起，编号为 [%1] 的凭单已经下账，不得修改！"),
            .postedNoDelete = s("对不起，编号为 [%1] 的凭单已经下账，不得删除！"),
            .listPostedNoDelete = s("对不起，编号为 [%1] 的凭单已经经过审核，不得删除！"),
            .notSaved = s("对不起，当前凭单没有保存，不得进行打印！"),
            .duplicateNumber = s("对不起，该凭单编码已经存在，请重新输入！"),
            .confirmSave = s("您确认要保存编号为 [%1] 的凭单吗？"),
            .confirmSaveEdit = QString(),
            .confirmDelete = s("凭单一旦删除，数据将不复存在，您确认要删除编号为 [%1] 的凭单吗？"),
            .numberEmpty = s("对不起，凭单编号不得为空，请输入凭单编号！"),
            .confirmDeleteLine = s("您确认要将名称为 [%1] 的明细物资删除吗？"),
            .gone = s("对不起，编号为 [%1] 的凭单已经不存在！"),
            .deleteNotSaved = s("对不起，当前凭单没有保存，不得删除！")};
}

// A kind's description starts from its catalogue record.
VoucherKindDescription described(VoucherKind kind) {
    const db::DocumentKindDef& k = db::documentKind(kind);
    VoucherKindDescription d;
    d.kind = kind;
    d.headTable = k.headTable;
    d.lineTable = k.lineTable;
    d.numberColumn = k.numberColumn;
    // The posted flag, or the arrival's audit mark, refuses edits and deletes.
    d.flagColumn = k.postedColumn.isEmpty() ? k.auditedColumn : k.postedColumn;
    d.reversedColumn = k.reversedColumn;
    d.kindColumn = k.kindColumn;
    d.subKinds = k.subKinds;
    d.letter = k.letter;
    d.lineCodeColumn = k.lineCodeColumn;
    d.pairedLineCodeColumn = k.pairedLineCodeColumn;
    d.periodMonthsBack = k.periodMonthsBack;
    d.grid = common::gridOf(kind);
    d.list = common::listOf(kind);
    d.messages = sharedMessages();
    if (prints::printsVoucher(kind)) {
        d.print = kind;
        const prints::VoucherKindInfo& info = prints::voucherKindInfo(kind);
        d.printTemplate = info.templateName;
        d.printTitle = info.title;
    }
    return d;
}

std::vector<VoucherKindDescription> build() {
    std::vector<VoucherKindDescription> list;

    list.push_back(described(VoucherKind::StockIn));
    list.push_back(described(VoucherKind::StockOut));
    // The return lists print on another template than their entry windows
    // (the return to stock's two names are one file, told apart by case only).
    VoucherKindDescription purchaseReturn = described(VoucherKind::PurchaseReturn);
    purchaseReturn.listPrintTemplate = s("dy_dj.rpt");
    list.push_back(purchaseReturn);
    VoucherKindDescription returnToStock = described(VoucherKind::ReturnToStock);
    returnToStock.listPrintTemplate = s("dy_djll.rpt");
    list.push_back(returnToStock);

    VoucherKindDescription arrival = described(VoucherKind::Arrival);
    arrival.messages.confirmDeleteLine = s("您确认要将编号为 [%1] 的明细物资删除吗？");
    list.push_back(arrival);
    list.push_back(described(VoucherKind::Transfer));

    VoucherKindDescription adjust = described(VoucherKind::SpecAdjust);
    adjust.messages.confirmDeleteLine = s("您确认要将名称为 [%1] 的明细规调减少物资删除吗？");
    list.push_back(adjust);

    list.push_back(described(VoucherKind::Scrap));

    // Each stocktake row is a voucher of its own, without a number: the count
    // sheet writes them and the list posts them one by one.
    VoucherKindDescription take = described(VoucherKind::Stocktake);
    take.reversedColumn.clear();
    take.printTemplate = s("dy_pd.rpt");
    // A row is named by its warehouse (%1) and material (%2).
    take.messages = VoucherMessages{};
    take.messages.listPostedNoDelete = s("对不起，仓库名称为 [%1] 物资编码为 [%2] 的盘点信息已经经过下账，不得删除！");
    take.messages.confirmDelete = s("凭单一旦删除，数据将不复存在，您确认要删除仓库名称为 [%1] 物资编码为 [%2] 的盘点信息吗？");
    take.messages.postedNoEdit = s("对不起，当前盘点信息已经下账，不得进行修改！");
    take.messages.saved = s("库存盘点过程已经保存，请进行下账，下账后库存才会发生变化！");
    take.messages.gone = s("对不起，凭单不存在，可能已被其他用户删除！");
    list.push_back(take);

    VoucherKindDescription opening = described(VoucherKind::OpeningBalance);
    opening.printTemplate = s("dy_bei.rpt");
    // Its list refuses in the entry window's words; an edit has its own question.
    opening.messages.listPostedNoDelete = opening.messages.postedNoDelete;
    opening.messages.confirmSaveEdit = s("您确认要保存对编号为 [%1] 凭单的修改吗？");
    list.push_back(opening);

    return list;
}

}  // namespace

QString VoucherKindDescription::totalLineColumn() const {
    const common::GridLayout& g = gridLayout();
    if (g.totalColumn < 0 || g.totalColumn >= g.cols()) return QString();
    return g.columns[size_t(g.totalColumn)].lineColumn;
}

QString VoucherKindDescription::letterOf(const QString& kindText) const {
    for (const SubKind& k : subKinds)
        if (k.text == kindText && !k.letter.isEmpty()) return k.letter;
    if (!letter.isEmpty()) return letter;
    return subKinds.empty() ? QString() : subKinds.front().letter;
}

QString VoucherKindDescription::defaultKindText() const { return subKinds.empty() ? QString() : subKinds.front().text; }

const std::vector<VoucherKindDescription>& voucherKinds() {
    static const std::vector<VoucherKindDescription> kinds = build();
    return kinds;
}

const VoucherKindDescription& voucherKind(VoucherKind kind) {
    for (const VoucherKindDescription& d : voucherKinds())
        if (d.kind == kind) return d;
    return voucherKinds().front();
}

QString withNumber(const QString& message, const QString& number) { return QString(message).replace(QStringLiteral("%1"), number); }

}  // namespace vurn::vouchers
