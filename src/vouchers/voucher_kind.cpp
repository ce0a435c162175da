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

// A numbered kind with heads and lines joined on BH.
VoucherKindDescription numbered(VoucherKind kind, const char* head, const char* lines, NumberedTable t,
                                common::GridKind grid) {
    VoucherKindDescription d;
    d.kind = kind;
    d.headTable = s(head);
    d.lineTable = s(lines);
    d.numberColumn = s("BH");
    d.numbered = t;
    d.flagColumn = s("XZ");
    d.reversedColumn = s("CZ");
    d.lineCodeColumn = s("WZBM");
    d.grid = grid;
    d.list = common::listOf(kind);
    d.messages = sharedMessages();
    return d;
}

void printsWith(VoucherKindDescription& d, reports::VoucherKind print) {
    d.print = print;
    const reports::VoucherKindInfo& info = reports::voucherKindInfo(print);
    d.printTemplate = info.templateName;
    d.printTitle = info.title;
}

std::vector<VoucherKindDescription> build() {
    using G = common::GridKind;
    using P = reports::VoucherKind;
    std::vector<VoucherKindDescription> list;

    // The kinds with kind options, stored in ZL; the first is the default.
    struct Choosing {
        VoucherKind kind;
        const char* head;
        const char* lines;
        NumberedTable numberedIn;
        G grid;
        P print;
        std::vector<std::pair<const char*, const char*>> choices;  // text, number letter
    };
    const Choosing choosing[] = {
        {VoucherKind::StockIn, "RKDT", "RKDM", NumberedTable::RKDT, G::StockIn, P::StockIn,
         {{"采购入库", "C"}, {"调拨入库", "D"}, {"甲方供货", "J"}, {"暂估入库", "Z"}}},
        {VoucherKind::StockOut, "LLDT", "LLDM", NumberedTable::LLDT, G::StockOut, P::StockOut,
         {{"领料出库", "L"}, {"调拨出库", "D"}, {"销售出库", "X"}, {"其它出库", "T"}}},
        {VoucherKind::PurchaseReturn, "THDT", "THDM", NumberedTable::THDT, G::PurchaseReturn, P::PurchaseReturn,
         {{"采购退货", "T"}, {"调拨退货", "T"}, {"甲方供货退货", "T"}, {"暂估退货", "T"}}},
        {VoucherKind::ReturnToStock, "TKDT", "TKDM", NumberedTable::TKDT, G::ReturnToStock, P::ReturnToStock,
         {{"领料退库", "F"}, {"调拨退库", "F"}, {"销售退库", "F"}, {"其它退库", "F"}}},
    };
    for (const Choosing& c : choosing) {
        VoucherKindDescription d = numbered(c.kind, c.head, c.lines, c.numberedIn, c.grid);
        d.kindColumn = s("ZL");
        for (const auto& [text, letter] : c.choices) d.subKinds.push_back({s(text), s(letter)});
        printsWith(d, c.print);
        list.push_back(d);
    }
    // The return lists print on another template than their entry windows
    // (the return to stock's two names are one file, told apart by case only).
    for (VoucherKindDescription& d : list) {
        if (d.kind == VoucherKind::PurchaseReturn) d.listPrintTemplate = s("dy_dj.rpt");
        if (d.kind == VoucherKind::ReturnToStock) d.listPrintTemplate = s("dy_djll.rpt");
    }

    // Arrivals are audited, not posted: the audit mark refuses edits and
    // deletes, and the head has no period and no reversal mark.
    VoucherKindDescription arrival = numbered(VoucherKind::Arrival, "DHDT", "DHDM", NumberedTable::DHDT, G::Arrival);
    arrival.flagColumn = s("SHBIT");
    arrival.reversedColumn.clear();
    arrival.letter = s("D");
    arrival.messages.confirmDeleteLine = s("您确认要将编号为 [%1] 的明细物资删除吗？");
    printsWith(arrival, P::Arrival);
    list.push_back(arrival);

    VoucherKindDescription transfer = numbered(VoucherKind::Transfer, "CKDT", "CKDM", NumberedTable::CKDT, G::Transfer);
    transfer.letter = s("K");
    printsWith(transfer, P::Transfer);
    list.push_back(transfer);

    // An adjustment line turns the material CWZBM into RWZBM.
    VoucherKindDescription adjust =
        numbered(VoucherKind::SpecAdjust, "GTDT", "GTDM", NumberedTable::GTDT, G::SpecAdjust);
    adjust.letter = s("G");
    adjust.lineCodeColumn = s("CWZBM");
    adjust.pairedLineCodeColumn = s("RWZBM");
    adjust.messages.confirmDeleteLine = s("您确认要将名称为 [%1] 的明细规调减少物资删除吗？");
    list.push_back(adjust);

    VoucherKindDescription scrap = numbered(VoucherKind::Scrap, "PFDT", "PFDM", NumberedTable::PFDT, G::Scrap);
    scrap.letter = s("P");
    printsWith(scrap, P::Scrap);
    list.push_back(scrap);

    // Each stocktake row is a voucher of its own, without a number: the count
    // sheet writes them and the list posts them one by one.
    VoucherKindDescription take;
    take.kind = VoucherKind::Stocktake;
    take.headTable = s("PYK");
    take.flagColumn = s("SHBIT");
    take.kindColumn = s("ZL");
    take.subKinds = {{s("盘盈"), {}}, {s("盘亏"), {}}};
    take.lineCodeColumn = s("WZBM");
    take.grid = G::Stocktake;
    take.list = common::listOf(VoucherKind::Stocktake);
    take.printTemplate = s("dy_pd.rpt");
    // A row is named by its warehouse (%1) and material (%2).
    take.messages.listPostedNoDelete = s("对不起，仓库名称为 [%1] 物资编码为 [%2] 的盘点信息已经经过下账，不得删除！");
    take.messages.confirmDelete = s("凭单一旦删除，数据将不复存在，您确认要删除仓库名称为 [%1] 物资编码为 [%2] 的盘点信息吗？");
    take.messages.postedNoEdit = s("对不起，当前盘点信息已经下账，不得进行修改！");
    take.messages.saved = s("库存盘点过程已经保存，请进行下账，下账后库存才会发生变化！");
    take.messages.gone = s("对不起，凭单不存在，可能已被其他用户删除！");
    list.push_back(take);

    VoucherKindDescription opening =
        numbered(VoucherKind::OpeningBalance, "QCYET", "QCYEM", NumberedTable::QCYET, G::OpeningBalance);
    opening.reversedColumn.clear();
    opening.letter = s("F");
    opening.periodMonthsBack = 1;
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
