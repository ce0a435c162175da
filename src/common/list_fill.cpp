/*
 * Turns the rows of a query into the lines of a ListView. A definition for each list kind names
 * its columns, its row picture, its database, the names to look up and the columns behind each
 * line's data roles; the query's columns are matched to it at the first row, and each row then
 * becomes one ListLine. fillList reads a list whole and appends it. PagedListFill lists the first
 * rows at once, then reads the ids of the heads in their order and appends the rest page by page
 * from a timer, so the window stays usable meanwhile. A Hold stops that timer while line numbers
 * are in use, and a failed read ends the fill with the rows so far still listed.
 */
#include "common/list_fill.h"

#include "db/row_reader.h"

#include "common/text.h"
#include "platform/list_view.h"

#include <QApplication>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <array>

namespace vurn::common {

using platform::ListLine;

namespace {

// What a column shows of its row.
enum class Show {
    Nothing,        // stays empty
    Key,            // the text as stored (the line's text)
    Text,           // trimmed text
    Date,           // "YYYY-MM-DD"
    Integer,        // decimal text
    Amount,         // "0.00"
    Quantity,       // "0.0000"
    Price,          // "0.000"
    Mark,           // the mark when the flag is set
    MarkIfEquals,   // the mark when the text equals the literal exactly
    // // The counterpart of MarkIfEquals: a null or any text other than the literal gets the mark.
    MarkUnlessEquals,
    MarkIfNotBlank,     // the mark when the trimmed text is not empty
    PaymentKindName,    // looked up by the code; empty when none
    PartnerName,        // looked up by the code (instalments)
    CommonWarehouseName,
    // The three payment columns depend on the row's payment kind and not on their own cell alone,
    // so mapRow fills them and cellText does not.
    PaymentName,    // stock-in/out: payment-kind name, empty without a payment kind
    PaymentAmount,  // stock-in/out: "0.00" without a payment kind
    PaymentCode,    // stock-in/out: trimmed code, empty without a payment kind
};

// One column of a list: how it looks and which result column feeds it. Widths are in twips, and a
// width of 0 keeps the value in the line without showing it. A column with a header picture has an
// empty heading.
struct Col {
    const char* heading;
    int width;
    char align;  // 'L', 'C', 'R'
    int picture;
    Show show;
    // Null only with Show::Nothing; resolve demands every other column from the query and throws
    // when it is missing.
    const char* column = nullptr;
    const char* mark = nullptr;
    const char* literal = nullptr;
};

// ByFlag gives picture 1 to a set flag and 2 to a clear one, ByDisabled the reverse; Fixed gives
// every row the definition's fixedIcon.
enum class Icon { ByFlag, ByDisabled, Fixed };
enum class Db { AccountSet, Common };
enum class Lookup { None, PaymentKinds, Suppliers, Units, CommonWarehouses, SuppliersAndPaymentKinds, UnitsAndPaymentKinds };

// The result columns whose values go into a line's data roles. A null name, or one the query does
// not return, leaves that role out of the line, so these columns are optional where the shown ones
// are not.
struct Keys {
    const char* number = nullptr;
    const char* posted = nullptr;
    const char* year = nullptr;
    const char* month = nullptr;
    const char* partner = nullptr;
    const char* warehouse = nullptr;
    const char* secondWarehouse = nullptr;
};

struct ListDef {
    std::vector<Col> cols;
    Icon icon;
    const char* iconColumn;  // ByFlag / ByDisabled
    int fixedIcon;
    Db db;
    Lookup lookup;
    Keys keys;
    // When set, fillList empties the list before it appends; otherwise the new lines go after
    // those already listed and clearing is left to the caller.
    bool clearsItself = false;
};

// Shorthands for the column tables.
Col key(const char* h, int w, const char* c) { return {h, w, 'L', 0, Show::Key, c}; }
Col left(const char* h, int w, const char* c) { return {h, w, 'L', 0, Show::Text, c}; }
Col centre(const char* h, int w, const char* c) { return {h, w, 'C', 0, Show::Text, c}; }
// The value still takes its place in the line's texts, so the positions of hidden columns count
// like those of visible ones.
Col hidden(const char* h, const char* c, Show s = Show::Text) { return {h, 0, 'L', 0, s, c}; }
Col date(const char* h, int w, const char* c = "RQ") { return {h, w, 'C', 0, Show::Date, c}; }
// The last two arguments change places on the way into Col: the flag is the result column, m the
// sign shown when it is set.
Col mark(int picture, int w, const char* m, const char* flag) { return {"", w, 'C', picture, Show::Mark, flag, m}; }
// As with mark, the sign goes to Col::mark and c to Col::column; the comparison with the literal
// is exact, blanks included.
Col markIf(int picture, const char* m, const char* c, const char* literal) {
    return {"", 500, 'C', picture, Show::MarkIfEquals, c, m, literal};
}
Col right(const char* h, int w, Show s, const char* c) { return {h, w, 'R', 0, s, c}; }
Col integer(const char* h, int w, char a, const char* c) { return {h, w, a, 0, Show::Integer, c}; }

const char* const kBill = "   大写金额";
const char* const kMaker = "    制单人";
const char* const kAuditor = "    审核人";
const char* const kManual = "   手工编号";
const char* const kWarehouse = "   仓库名称";

// The roles shared by the vouchers that carry a year and a month of their own. A kind without a
// partner passes nullptr, and the second warehouse stays out, since Transfer alone names one and
// writes its keys itself.
Keys voucherKeys(const char* partner, const char* warehouse, const char* posted = "XZ") {
    return {"BH", posted, "ZN", "ZY", partner, warehouse, nullptr};
}

// Stock-in and stock-out share everything but their special sub-kind and a
// few columns.
ListDef stockInOut(bool in) {
    // FKBH feeds two columns, the looked-up name and the hidden code. The name must stand before
    // the amount and the code: mapRow finds out at the name whether the row has a payment kind and
    // applies the answer to the two after it.
    return {{key(in ? "   入库单号" : "   出库单号", 1440, "BH"), mark(1, 500, "√", "XZ"), mark(3, 500, "*", "CZ"),
             markIf(2, "@", "ZL", in ? "暂估入库" : "其它出库"),
             left(in ? "   到货单号" : "   预算编号", 1440, in ? "DBH" : "YBH"), left(kManual, 1440, "SBH"),
             date("日期", 1440), left(in ? "   供方名称" : "   领料单位", 1440, "PARTNERMC"),
             left(kWarehouse, 1440, "WAREHOUSEMC"), left(in ? "   合同编号" : "     楼号 ", 1440, in ? "HTH" : "LH"),
             left(in ? "   发票编号" : "     栋号 ", 1440, in ? "FPH" : "DH"), left(kMaker, 1440, "ZD"),
             left(kAuditor, 1440, "SH"), left(kBill, 1440, "DJE"), hidden("ID", "ID", Show::Integer),
             hidden(in ? "GBH" : "LBH", in ? "GBH" : "LBH"), hidden("CBH", "CBH"), hidden("ZN", "ZN", Show::Integer),
             hidden("ZY", "ZY", Show::Integer), {"   付款形式", 1440, 'L', 0, Show::PaymentName, "FKBH"},
             {"付款金额   ", 1440, 'R', 0, Show::PaymentAmount, "FK"}, hidden("FKBH", "FKBH", Show::PaymentCode)},
            Icon::ByFlag, "XZ", 0, Db::AccountSet, Lookup::PaymentKinds,
            voucherKeys(in ? "GBH" : "LBH", "CBH")};
}

// The columns of stockInOut without the three for payment. The empty fifth column fills the place
// that the arrival or budget number has there, so every later column keeps the same position in
// both definitions.
ListDef returns(bool purchase) {
    return {{key(purchase ? "   退货单号" : "   退库单号", 1440, "BH"), mark(1, 500, "√", "XZ"),
             mark(3, 500, "*", "CZ"), markIf(2, "@", "ZL", purchase ? "暂估退货" : "其它退库"),
             {"   ", 0, 'L', 0, Show::Nothing}, left(kManual, 1440, "SBH"), date("日期", 1440),
             left(purchase ? "   供方名称" : "   领料单位", 1440, "PARTNERMC"), left(kWarehouse, 1440, "WAREHOUSEMC"),
             left(purchase ? "   合同编号" : "     楼号", 1440, purchase ? "HTH" : "LH"),
             left(purchase ? "   发票编号" : "     栋号", 1440, purchase ? "FPH" : "DH"), left(kMaker, 1440, "ZD"),
             left(kAuditor, 1440, "SH"), left(kBill, 1440, "DJE"), hidden("ID", "ID", Show::Integer),
             hidden(purchase ? "GBH" : "LBH", purchase ? "GBH" : "LBH"), hidden("CBH", "CBH"),
             hidden("ZN", "ZN", Show::Integer), hidden("ZY", "ZY", Show::Integer)},
            Icon::ByFlag, "XZ", 0, Db::AccountSet, Lookup::None,
            voucherKeys(purchase ? "GBH" : "LBH", "CBH")};
}

// The year and month go in before the id, so the id is the tenth column of a month plan but the
// eighth of a project plan. SH serves three times: for the mark, for the row picture and for the
// posted role.
ListDef planList(bool monthly) {
    std::vector<Col> cols = {key("   计划编号", 1440, "BH"), mark(1, 400, "√", "SH"), left("      工程名称", 2200, "MC"),
                             date("填报日期", 1440), left("    填报人", 1440, "ZDR"), left("    审核人", 1440, "SHR"),
                             left(kBill, 1440, "DJE")};
    if (monthly) {
        cols.push_back(integer("年份", 1000, 'C', "ZN"));
        cols.push_back(integer("月份", 1000, 'C', "ZY"));
    }
    cols.push_back(hidden("ID", "ID", Show::Integer));
    return {cols, Icon::ByFlag, "SH", 0, Db::AccountSet, Lookup::None,
            {"BH", "SH", monthly ? "ZN" : nullptr, monthly ? "ZY" : nullptr, nullptr, nullptr, nullptr}};
}

// The partner's code is read once as text and once to look up the name, so the query need not join
// the partner table. With no posted column named, these lines carry no posted role.
ListDef instalments(bool supplier) {
    const char* partner = supplier ? "GYSBH" : "LBH";
    return {{key("   凭单编号", 1440, "RBH"), left(supplier ? "   供方编码" : " 领料单位编码", 1440, partner),
             {supplier ? "   供方名称" : " 领料单位名称", 1440, 'L', 0, Show::PartnerName, partner},
             date("日期", 1200), {"付款形式", 1000, 'C', 0, Show::PaymentKindName, "FKBH"},
             right("付款金额   ", 1440, Show::Amount, "JE"), hidden("ZN", "ZN", Show::Integer),
             hidden("ZY", "ZY", Show::Integer), hidden("FKBH", "FKBH"), hidden("ID", "ID", Show::Integer)},
            Icon::Fixed, nullptr, 1, Db::AccountSet,
            supplier ? Lookup::SuppliersAndPaymentKinds : Lookup::UnitsAndPaymentKinds,
            {"RBH", nullptr, "ZN", "ZY", partner, nullptr, nullptr}};
}

// BH is both the number and the partner here: a line stands for one partner's opening amount, and
// both roles hold the same code.
ListDef openingAmounts(bool supplier) {
    return {{key(supplier ? "  供应商编号" : " 领料单位编号", 1440, "BH"),
             left(supplier ? "  供应商名称" : " 领料单位名称", 1440, "MC"), mark(3, 500, "√", "SH"),
             date("填写日期", 1440), right(supplier ? "应付金额   " : "应收金额   ", 1440, Show::Amount, "JE"), left("      制单", 1440, "ZD"),
             hidden("ID", "ID", Show::Integer)},
            Icon::ByFlag, "SH", 0, Db::AccountSet, Lookup::None,
            {"BH", "SH", nullptr, nullptr, "BH", nullptr, nullptr}};
}

// Both lists read the same columns and differ in headings and row picture. No ID column is shown,
// yet resolve still takes the line's id from the query if it returns one.
ListDef offers(bool top) {
    return {{key("   物资编码", 1440, "WZBM"), left("   物资名称", 1440, "WZMC"), left("   物资规格", 1440, "WZGG"),
             centre("单位", 1000, "DW"), left("   产    地", 1440, "CD"),
             left(top ? "   品    牌   " : "   品    牌", 1440, "PP"),
             right(top ? "供应价格   " : "出厂价格   ", 1440, Show::Price, "DJ"),
             right("最少数量   ", 1440, Show::Quantity, "SL"), left("   运输方式", 1440, "YS"),
             left("   备    注", 1440, "BEI")},
            Icon::Fixed, nullptr, top ? 9 : 7, Db::AccountSet, Lookup::None,
            {"WZBM", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
}

// Lines for choosing a partner: the number is the one role they carry, so a chosen line is known
// by its stored code.
ListDef pickList() {
    return {{key("     编号", 1440, "BH"), left("     名称", 1440, "MC"), left("     简称", 1440, "JC"),
             left("     地区", 1440, "DQ"), left("    联系人", 1440, "LXR"), left("   所在地址", 1440, "DZ"),
             left("   联系电话", 1440, "DH")},
            Icon::Fixed, nullptr, 1, Db::Common, Lookup::None, {"BH"}};
}

// Builds the definition of one kind; defOf calls it once for each. A new ListKind needs a case
// here, and without a default label compilers can warn when it has none.
ListDef makeDef(ListKind kind) {
    switch (kind) {
    case ListKind::StockIn:
        return stockInOut(true);
    case ListKind::StockOut:
        return stockInOut(false);
    case ListKind::PurchaseReturn:
        return returns(true);
    case ListKind::ReturnToStock:
        return returns(false);
    case ListKind::Arrival:
        return {{key("   到货单号", 1440, "BH"), mark(1, 500, "√", "SHBIT"), mark(2, 500, "*", "ZG"),
                 left(kManual, 1440, "SBH"), date("日期", 1440), left("   供方名称", 1440, "PARTNERMC"),
                 left(kWarehouse, 1440, "WAREHOUSEMC"), left("   合同编号", 1440, "HTH"),
                 left("   发票编号", 1440, "FPH"), left(kMaker, 1440, "ZD"), left(kAuditor, 1440, "SH"),
                 left(kBill, 1440, "DJE"), hidden("ID", "ID", Show::Integer), hidden("GBH", "GBH"),
                 hidden("CBH", "CBH")},
                Icon::ByFlag, "SHBIT", 0, Db::AccountSet, Lookup::None,
                {"BH", "SHBIT", nullptr, nullptr, "GBH", "CBH", nullptr}};
    case ListKind::Transfer:
        // Both warehouse names are looked up by code in the common database. The codes themselves
        // stay in the hidden columns and in the two warehouse roles, the issuing one first.
        return {{key("   调库单号", 1440, "BH"), mark(1, 500, "√", "XZ"), mark(3, 500, "*", "CZ"),
                 left(kManual, 1440, "SBH"), date("日期", 1440),
                 {"   调出仓库", 1440, 'L', 0, Show::CommonWarehouseName, "CCBH"},
                 {"   调入仓库", 1440, 'L', 0, Show::CommonWarehouseName, "RCBH"}, left(kMaker, 1440, "ZD"),
                 left(kAuditor, 1440, "SH"), left(kBill, 1440, "DJE"), hidden("ID", "ID", Show::Integer),
                 hidden("CCBH", "CCBH"), hidden("RCBH", "RCBH"), hidden("ZN", "ZN", Show::Integer),
                 hidden("ZY", "ZY", Show::Integer)},
                Icon::ByFlag, "XZ", 0, Db::AccountSet, Lookup::CommonWarehouses,
                {"BH", "XZ", "ZN", "ZY", nullptr, "CCBH", "RCBH"}};
    case ListKind::SpecAdjust:
        return {{key("   规调单号", 1440, "BH"), mark(1, 500, "√", "XZ"), mark(3, 500, "*", "CZ"),
                 left(kManual, 1440, "SBH"), date("日期", 1440), left(kWarehouse, 1440, "WAREHOUSEMC"),
                 left(kMaker, 1440, "ZD"), left(kAuditor, 1440, "SH"), left(kBill, 1440, "DJE"),
                 hidden("ID", "ID", Show::Integer), hidden("CBH", "CBH"), hidden("ZN", "ZN", Show::Integer),
                 hidden("ZY", "ZY", Show::Integer)},
                Icon::ByFlag, "XZ", 0, Db::AccountSet, Lookup::None, voucherKeys(nullptr, "CBH")};
    case ListKind::Scrap:
        return {{key("   报废单号", 1440, "BH"), mark(1, 500, "√", "XZ"), mark(3, 500, "*", "CZ"),
                 left(kManual, 1440, "SBH"), date("日期", 1440), left(" 依据编号或名称", 1600, "WBH"),
                 left(kWarehouse, 1440, "WAREHOUSEMC"), left("   备    注", 1440, "BEI"), left(kMaker, 1440, "ZD"),
                 left(kAuditor, 1440, "SH"), left(kBill, 1440, "DJE"), hidden("ID", "ID", Show::Integer),
                 hidden("CBH", "CBH"), hidden("ZN", "ZN", Show::Integer), hidden("ZY", "ZY", Show::Integer)},
                Icon::ByFlag, "XZ", 0, Db::AccountSet, Lookup::None, voucherKeys(nullptr, "CBH")};
    case ListKind::Stocktake:
        // The two mark columns read the same ZL, so each row fills exactly one of them: the
        // literal gives Y in the first, while any other text or a null gives K in the second.
        return {{key("   物资编码", 1440, "WZBM"), left("   物资名称", 1440, "WZMC"), mark(3, 500, "√", "SHBIT"),
                 markIf(4, "Y", "ZL", "盘盈"), {"", 500, 'C', 5, Show::MarkUnlessEquals, "ZL", "K", "盘盈"},
                 date("日  期", 1440), left(kWarehouse, 1440, "WAREHOUSEMC"), left("   物资规格", 1440, "WZGG"),
                 centre("常用单位", 1440, "DW"), centre("物资品牌", 1440, "PP"), centre("物资产地", 1440, "CD"),
                 right("发生数量   ", 1440, Show::Quantity, "SL"), right("发生金额   ", 1440, Show::Amount, "JE"),
                 left("    备注", 1440, "BEI"), left(kMaker, 1440, "ZD"), left(kAuditor, 1440, "SH"),
                 hidden("仓库编码", "CKBH"), integer("账套年份", 1400, 'C', "ZN"), integer("账套月份", 1400, 'C', "ZY"),
                 hidden("ID", "ID", Show::Integer)},
                Icon::ByFlag, "SHBIT", 0, Db::AccountSet, Lookup::None,
                {"WZBM", "SHBIT", "ZN", "ZY", nullptr, "CKBH", nullptr}};
    case ListKind::OpeningBalance:
        // CKBH is named as the warehouse key but is no column of the list, so a query may leave it
        // out; the lines then have no warehouse role.
        return {{key("   凭单编号", 1440, "BH"), mark(1, 400, "√", "XZ"), date("日期", 1440),
                 left(kMaker, 1440, "ZDR"), left(kAuditor, 1440, "SHR"), left(kWarehouse, 1440, "WAREHOUSEMC"),
                 left(kBill, 1440, "DJE"), hidden("ZN", "ZN", Show::Integer), hidden("ZY", "ZY", Show::Integer)},
                Icon::ByFlag, "XZ", 0, Db::AccountSet, Lookup::None, voucherKeys(nullptr, "CKBH")};
    case ListKind::MonthPlan:
        return planList(true);
    case ListKind::ProjectPlan:
        return planList(false);
    case ListKind::SupplierPayment:
        return instalments(true);
    case ListKind::UnitReceipt:
        return instalments(false);
    case ListKind::OpeningPayable:
        return openingAmounts(true);
    case ListKind::OpeningReceivable:
        return openingAmounts(false);
    case ListKind::Supplier:
        // ZD is read as a flag in this list, while in the voucher lists it is the maker's text.
        // The UIL and EMAIL columns show a sign for a filled field and not its content.
        return {{key("  供应商编号", 1500, "BH"), mark(3, 400, "√", "HG"), mark(4, 400, "*", "ZD"),
                 left("      供应商名称", 2300, "MC"), left("  简称", 1000, "JC"), left(" 所在地区", 1000, "DQ"),
                 left("    联系人", 1440, "LXR"), left("   联系电话", 1440, "DH"),
                 {"", 400, 'C', 5, Show::MarkIfNotBlank, "UIL", "I"}, {"", 400, 'C', 6, Show::MarkIfNotBlank, "EMAIL", "E"},
                 hidden("ID", "ID", Show::Integer)},
                Icon::ByDisabled, "SF", 0, Db::Common, Lookup::None, {"BH"}};
    case ListKind::SupplierOffersTop:
        return offers(true);
    case ListKind::SupplierOffersBottom:
        return offers(false);
    case ListKind::SupplierPick:
    case ListKind::UnitPick:
        // The two picks share one definition; what they list differs through the caller's query
        // alone.
        return pickList();
    case ListKind::Warehouse:
        return {{key("  仓库编号", 1200, "BH"), left("    仓库名称", 1600, "MC"), left(" 负责人员", 1000, "RY"),
                 left("   备  注", 2000, "BEI"), hidden("ID", "ID", Show::Integer)},
                Icon::ByDisabled, "SF", 0, Db::Common, Lookup::None, {"BH"}};
    case ListKind::Unit:
        // The closing true sets clearsItself, so a refill through fillList replaces the lines
        // instead of adding to them.
        return {{key("   编号", 1000, "BH"), left("  单位名称", 1440, "MC"), left(" 简称", 800, "JC"),
                 left("所在地区", 1000, "DQ"), left("   单位地址", 1440, "DZ"), left(" 联系人", 900, "LXR"),
                 left("  联系电话", 1440, "DH"), hidden("ID", "ID", Show::Integer)},
                Icon::ByDisabled, "SF", 0, Db::Common, Lookup::None, {"BH"}, true};
    case ListKind::PaymentKind:
        return {{key("  编码", 1000, "BH"), left(" 收付款形式", 1440, "MC"), left("       备    注", 2200, "BEI"),
                 hidden("ID", "ID", Show::Integer)},
                Icon::ByDisabled, "SF", 0, Db::Common, Lookup::None, {"BH"}, true};
    // Every line is disabled: the disabled picture throughout.
    case ListKind::DisabledMaterials:
        return {{key("   物资编码", 1500, "WZBM"), left("   物资名称", 1500, "WZMC"), left(" 物资规格", 1000, "WZGG"),
                 centre("常用单位", 1000, "DW"), left("   产地", 1000, "CD"), left("   品牌", 1000, "PP"),
                 hidden("ID", "ID", Show::Integer)},
                Icon::Fixed, nullptr, 2, Db::Common, Lookup::None, {"WZBM"}};
    case ListKind::DisabledPaymentKinds:
        return {{key("  编码", 1000, "BH"), left("  付款形式", 1440, "MC"), left("       备    注", 2200, "BEI"),
                 hidden("ID", "ID", Show::Integer)},
                Icon::Fixed, nullptr, 2, Db::Common, Lookup::None, {"BH"}};
    case ListKind::DisabledUnits:
        return {{key("  编号", 900, "BH"), left("  单位名称", 1440, "MC"), left(" 简称", 800, "JC"),
                 left("所在地区", 1000, "DQ"), left("   单位地址", 1440, "DZ"), left(" 联系人", 900, "LXR"),
                 left("  联系电话", 1440, "DH"), hidden("ID", "ID", Show::Integer)},
                Icon::Fixed, nullptr, 2, Db::Common, Lookup::None, {"BH"}};
    case ListKind::DisabledWarehouses:
        return {{key("  编号", 900, "BH"), left("  仓库名称", 1440, "MC"), left(" 人员", 800, "RY"),
                 left("备    注", 1000, "BEI"), hidden("ID", "ID", Show::Integer)},
                Icon::Fixed, nullptr, 2, Db::Common, Lookup::None, {"BH"}};
    case ListKind::DisabledSuppliers:
        return {{key("  编号", 900, "BH"), left("  供方名称", 1440, "MC"), left("联系人", 800, "LXR"),
                 left("   联系电话", 1400, "DH"), hidden("ID", "ID", Show::Integer)},
                Icon::Fixed, nullptr, 2, Db::Common, Lookup::None, {"BH"}};
    }
    // Reached only by a value outside the cases above; it gives a definition without columns.
    return {};
}

// The definitions are built together at the first call and live until the program ends, so callers
// may keep the reference. The kind is used as an index, so the ListKind values must run from 0 to
// kListKindCount - 1 without gaps.
const ListDef& defOf(ListKind kind) {
    static const std::array<ListDef, kListKindCount> specs = [] {
        std::array<ListDef, kListKindCount> s;
        for (int k = 0; k < kListKindCount; ++k) s[size_t(k)] = makeDef(ListKind(k));
        return s;
    }();
    return specs[size_t(kind)];
}

// Any letter other than C and R counts as left.
Qt::Alignment alignmentOf(char a) {
    return a == 'C' ? Qt::AlignHCenter : a == 'R' ? Qt::AlignRight : Qt::AlignLeft;
}

// The literals hold Chinese text and are taken as UTF-8; a null pointer gives an empty string, so
// optional fields of Col can be passed straight in.
QString u(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// Code as stored -> trimmed name; the last row read for a code wins.
QHash<QString, QString> loadNames(const db::Connection& c, const QString& table) {
    QHash<QString, QString> names;
    // The table name comes from the fixed list of callers below.
    db::Statement s(c, QStringLiteral("SELECT BH, MC FROM %1 ORDER BY BH ASC, ID ASC").arg(table));
    s.exec();
    while (s.next()) {
        // A row without a code could not be found by any cell, and its null would otherwise become
        // a key of the table.
        if (s.isNull(0)) continue;
        // Later inserts replace earlier ones, and the order ends each code with its highest ID:
        // code 01 with ID 3 named A and ID 8 named B gives B. The key stays untrimmed, so a lookup
        // must use the code exactly as stored.
        names.insert(s.text(0), trimBlanks(s.text(1)));
    }
    return names;
}

// Statement column positions of a list, resolved once per fill.
struct Columns {
    std::vector<int> shown;  // per list column; -1 when it reads none
    // -1 when the query returns no ID; the line then keeps its default id.
    int id = -1;
    // In the order number, posted, year, month, partner, warehouse, second warehouse. The entries
    // start at 0, which is a valid position, so resolve has to set all seven and puts -1 for an
    // absent one.
    std::array<int, 7> keys{};
    int icon = -1;
};

// Rows come through a Statement (a long list streamed) or a RowReader (a
// page read whole in one round trip), which read alike.
int find(const db::Statement& s, const char* name, bool required) {
    if (!name) return -1;
    if (required) return s.indexOf(QString::fromLatin1(name));  // throws when missing
    // An optional column is searched by hand, since indexOf would throw where a missing name is an
    // ordinary answer here.
    for (int i = 0; i < s.columnCount(); ++i)
        if (s.columnName(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The same answer from a RowReader: the error of indexOf stands for a missing column, passed on
// for a required one and turned into -1 for an optional one.
int find(const db::RowReader& s, const char* name, bool required) {
    if (!name) return -1;
    try {
        return s.indexOf(QString::fromLatin1(name));
    } catch (const db::DbError&) {
        if (required) throw;
        return -1;
    }
}

// Matches a definition to the columns of a query. The shown columns and the picture's column must
// be there, or the call throws; the id and the role columns may be missing.
template <class Row>
Columns resolve(const ListDef& def, const Row& s) {
    Columns c;
    for (const Col& col : def.cols) c.shown.push_back(col.show == Show::Nothing ? -1 : find(s, col.column, true));
    c.id = find(s, "ID", false);
    const Keys& k = def.keys;
    // mapRow pairs these positions with its roles by index, so both arrays must keep the same
    // order.
    const std::array<const char*, 7> names = {k.number, k.posted, k.year, k.month, k.partner, k.warehouse,
                                              k.secondWarehouse};
    for (size_t i = 0; i < names.size(); ++i) c.keys[i] = find(s, names[i], false);
    if (def.icon != Icon::Fixed) c.icon = find(s, def.iconColumn, true);
    return c;
}

// The text of a cell that depends on nothing but its own column. The position is -1 for
// Show::Nothing alone, which returns before anything is read.
template <class Row>
QString cellText(const Col& col, int i, const Row& s, const ListLookups& names) {
    // A null gives an empty cell, so a missing amount can be told from a real "0.00"; the value is
    // read only after this check.
    const auto nullOr = [&](auto f) { return s.isNull(i) ? QString() : f(); };
    switch (col.show) {
    case Show::Nothing:
        return {};
    case Show::Key:
        return s.text(i);
    case Show::Text:
        return trimBlanks(s.text(i));
    case Show::Date:
        return nullOr([&] { return s.date(i).toString(QStringLiteral("yyyy-MM-dd")); });
    case Show::Integer:
        return nullOr([&] { return QString::number(s.integer(i)); });
    case Show::Amount:
        return nullOr([&] { return formatAmount(s.money(i)); });
    case Show::Quantity:
        return nullOr([&] { return formatQuantity(s.money(i)); });
    case Show::Price:
        return nullOr([&] { return formatPrice(s.money(i)); });
    case Show::Mark:
        return s.flag(i) ? u(col.mark) : QString();
    case Show::MarkIfEquals:
        return !s.isNull(i) && s.text(i) == u(col.literal) ? u(col.mark) : QString();
    case Show::MarkUnlessEquals:
        // The null test comes first, so a null falls to the mark just as a different text does.
        return !s.isNull(i) && s.text(i) == u(col.literal) ? QString() : u(col.mark);
    case Show::MarkIfNotBlank:
        return trimBlanks(s.text(i)).isEmpty() ? QString() : u(col.mark);
    // An empty code names nothing, even where a master row has an empty code.
    case Show::PaymentKindName:
        // Only the test for blank trims. The lookup takes the text as stored because loadNames
        // keeps its keys that way, and a trimmed code with stored padding would not be found.
        return trimBlanks(s.text(i)).isEmpty() ? QString() : names.paymentKinds.value(s.text(i));
    case Show::PartnerName:
        return trimBlanks(s.text(i)).isEmpty() ? QString() : names.partners.value(s.text(i));
    case Show::CommonWarehouseName:
        return trimBlanks(s.text(i)).isEmpty() ? QString() : names.commonWarehouses.value(s.text(i));
    // mapRow catches these three before calling here; the labels keep the switch complete.
    case Show::PaymentName:
    case Show::PaymentAmount:
    case Show::PaymentCode:
        break;
    }
    return {};
}

}  // namespace

// Columns of width 0 are included, so the position of a column here is also the position of its
// text in a ListLine.
std::vector<ListColumnLayout> listColumns(ListKind kind) {
    std::vector<ListColumnLayout> out;
    for (const Col& c : defOf(kind).cols) out.push_back({u(c.heading), c.width, alignmentOf(c.align), c.picture});
    return out;
}

void layOutList(platform::ListView& list, ListKind kind) {
    for (const ListColumnLayout& c : listColumns(kind))
        list.addColumn(c.heading, c.widthTwips, c.alignment, c.headerPicture);
}

// Every read of a kind's rows goes through this choice of database; the name lookups choose their
// own.
const db::Connection& listConnection(ListKind kind, const db::Databases& dbs) {
    return defOf(kind).db == Db::Common ? dbs.CommonDatabase : dbs.AccountSetDatabase;
}

// Loads only the tables the kind's columns need and leaves the other tables empty. readListLines
// calls it on each read, so a paged fill loads the names again with every page.
ListLookups loadListLookups(ListKind kind, const db::Databases& dbs) {
    ListLookups l;
    const db::Connection& set = dbs.AccountSetDatabase;
    // Payment kinds, suppliers and units come from the account set, warehouse names from the
    // common database.
    switch (defOf(kind).lookup) {
    case Lookup::None:
        break;
    case Lookup::PaymentKinds:
        l.paymentKinds = loadNames(set, QStringLiteral("FKLB"));
        break;
    case Lookup::Suppliers:
        l.partners = loadNames(set, QStringLiteral("GYS"));
        break;
    case Lookup::Units:
        l.partners = loadNames(set, QStringLiteral("LLDW"));
        break;
    case Lookup::SuppliersAndPaymentKinds:
        l.partners = loadNames(set, QStringLiteral("GYS"));
        l.paymentKinds = loadNames(set, QStringLiteral("FKLB"));
        break;
    case Lookup::UnitsAndPaymentKinds:
        l.partners = loadNames(set, QStringLiteral("LLDW"));
        l.paymentKinds = loadNames(set, QStringLiteral("FKLB"));
        break;
    case Lookup::CommonWarehouses:
        l.commonWarehouses = loadNames(dbs.CommonDatabase, QStringLiteral("CK"));
        break;
    }
    return l;
}

namespace {

// Makes a whole line of one row: the texts in column order, the picture, the id and the data
// roles. It reads by the positions from resolve and never by name.
template <class Row>
ListLine mapRow(const ListDef& def, const Columns& cols, const Row& s, const ListLookups& names) {
    ListLine line;
    line.texts.reserve(qsizetype(def.cols.size()));
    // A stock-in or stock-out voucher without a payment kind shows none.
    bool noPayment = false;
    for (size_t c = 0; c < def.cols.size(); ++c) {
        const Col& col = def.cols[c];
        const int i = cols.shown[c];
        QString text;
        switch (col.show) {
        case Show::PaymentName:
            // Decides for the rest of the row; the amount and the code further right rely on it.
            noPayment = trimBlanks(s.text(i)).isEmpty();
            text = noPayment ? QString() : names.paymentKinds.value(s.text(i));
            break;
        case Show::PaymentAmount:
            // Without a payment kind the cell shows "0.00" whatever FK holds. With one, FK of 12.5
            // shows "12.50" and a null stays empty.
            text = noPayment ? formatAmount(Money()) : (s.isNull(i) ? QString() : formatAmount(s.money(i)));
            break;
        case Show::PaymentCode:
            text = noPayment ? QString() : trimBlanks(s.text(i));
            break;
        default:
            text = cellText(col, i, s, names);
        }
        line.texts.append(text);
    }
    switch (def.icon) {
    case Icon::ByFlag:
        line.icon = s.flag(cols.icon) ? 1 : 2;
        break;
    case Icon::ByDisabled:
        // A set flag means disabled here, so the pictures are the reverse of ByFlag: 2 when set, 1
        // when clear.
        line.icon = s.flag(cols.icon) ? 2 : 1;
        break;
    case Icon::Fixed:
        line.icon = def.fixedIcon;
        break;
    }
    // The id is what later steps use to order a page, to leave out rows already listed and to find
    // a line again.
    if (cols.id >= 0 && !s.isNull(cols.id)) line.id = s.integer(cols.id);
    // The same order as the names in resolve: entry k here takes its value from cols.keys[k].
    const std::array<int, 7> roles = {platform::NumberRole, platform::PostedRole,  platform::YearRole,
                                      platform::MonthRole,  platform::PartnerRole, platform::WarehouseRole,
                                      platform::SecondWarehouseRole};
    for (size_t k = 0; k < roles.size(); ++k) {
        const int i = cols.keys[k];
        // An absent column leaves the role unset, which differs from a role holding a null year or
        // month.
        if (i < 0) continue;
        const int role = roles[k];
        // The posted role is a bool, the year and month are ints or an invalid QVariant for null,
        // and the rest is text as stored. The codes stay untrimmed here so that they still equal
        // the stored ones.
        if (role == platform::PostedRole)
            line.data.insert(role, s.flag(i));
        else if (role == platform::YearRole || role == platform::MonthRole)
            line.data.insert(role, s.isNull(i) ? QVariant() : QVariant(int(s.integer(i))));
        else
            line.data.insert(role, s.text(i));
    }
    return line;
}

}  // namespace

// Reads all rows of a query into lines without touching any list. Both branches map rows alike and
// differ only in the reader; a database error passes to the caller.
std::vector<ListLine> readListLines(ListKind kind, const db::Databases& dbs, const BoundQuery& query,
                                    db::Statement::Mode mode) {
    const ListDef& def = defOf(kind);
    const ListLookups names = loadListLookups(kind, dbs);
    std::vector<ListLine> lines;
    if (mode == db::Statement::Mode::Whole) {
        // One round trip on a server, each value read without the driver's
        // conversion.
        db::RowReader s(listConnection(kind, dbs), query.sql);
        s.exec(query.values);
        // The whole result is already in memory, so the number of lines is known before the first
        // is mapped.
        lines.reserve(std::size_t(s.rows()));
        std::optional<Columns> cols;
        while (s.next()) {
            // Matched at the first row and reused for the rest. An empty result is therefore never
            // checked against the definition.
            if (!cols) cols = resolve(def, s);
            lines.push_back(mapRow(def, *cols, s, names));
        }
        return lines;
    }
    db::Statement s(listConnection(kind, dbs), query.sql, mode);
    s.exec(query.values);
    std::optional<Columns> cols;
    while (s.next()) {
        if (!cols) cols = resolve(def, s);
        lines.push_back(mapRow(def, *cols, s, names));
    }
    return lines;
}

// Reads first and changes the list afterwards, so on a failure the list keeps its old lines, even
// for a kind that clears itself.
FillResult fillList(platform::ListView& list, ListKind kind, const db::Databases& dbs, const BoundQuery& query) {
    FillResult r;
    std::vector<ListLine> lines;
    try {
        lines = readListLines(kind, dbs, query);
    } catch (const db::DbError& e) {
        r.ok = false;
        r.error = e.userText();
        return r;
    }
    if (defOf(kind).clearsItself) list.clearLines();
    // Counted before the lines are moved into the list.
    r.lines = int(lines.size());
    list.appendLines(std::move(lines));
    return r;
}

// The query must return the id as its first column, in the order the list is to have; that order
// decides how the pages follow one another.
std::vector<qint64> readHeadIds(ListKind kind, const db::Databases& dbs, const BoundQuery& query) {
    db::Statement s(listConnection(kind, dbs), query.sql);
    s.exec(query.values);
    std::vector<qint64> ids;
    while (s.next()) ids.push_back(s.integer(0));
    return ids;
}

// Reads the heads of one page and puts them in the order of ids, since the rows may arrive in
// another. With ids 7, 3, 9 and rows read as 3, 7, 9, the places are 1, 0, 2 and the lines come
// out 7, 3, 9. An id without a row is simply left out.
std::vector<ListLine> readHeadPage(ListKind kind, const db::Databases& dbs, const BoundQuery& query,
                                   const std::vector<qint64>& ids) {
    std::vector<ListLine> lines = readListLines(kind, dbs, query, db::Statement::Mode::Whole);
    QHash<qint64, std::size_t> place;
    place.reserve(qsizetype(ids.size()));
    for (std::size_t i = 0; i < ids.size(); ++i) place.insert(ids[i], i);
    // An id not among ids counts as place 0 and lands with the first. The stable sort keeps
    // several rows of one id in the order read.
    std::stable_sort(lines.begin(), lines.end(), [&](const ListLine& a, const ListLine& b) {
        return place.value(a.id) < place.value(b.id);
    });
    return lines;
}

namespace {
// How long a fill waits while another modal window stands.
constexpr int kBlockedWaitMs = 100;
}  // namespace

void PagedIds::takeIds(std::vector<qint64> all) {
    // The first rows are on the list already, so taking them out keeps any head from appearing
    // twice: ids 9, 8, 7, 6 with 9 and 8 listed leave 7 and 6. This must happen before listedFirst
    // is cleared below.
    std::erase_if(all, [this](qint64 id) { return listedFirst.contains(id); });
    ids = std::move(all);
    next = 0;
    idsWanted = false;
    listedFirst.clear();
}

// Chooses the lines to hold still during a refill: those given, else the selected ones, else the
// current one if it is in view, else the top line. Line numbers start at 1, hence the row plus
// one.
platform::ListView::Place readersPlace(const platform::ListView& list, const QList<int>& lines) {
    if (!lines.isEmpty()) return list.placeAround(lines);
    if (const QList<int> selected = list.selectedLines(); !selected.isEmpty()) return list.placeAround(selected);
    // The current line counts where it stands on screen; a list gives its
    // first line the current place of its own accord.
    if (const QModelIndex current = list.currentIndex();
        current.isValid() && list.viewport()->rect().intersects(list.visualRect(current)))
        return list.placeAround({current.row() + 1});
    // lineAt gives 0 when no line stands there, and the place is then empty.
    const int top = list.lineAt(QPoint(1, 1));
    return top ? list.placeAround({top}) : platform::ListView::Place{};
}

// Reads on until the remembered lines can be shown again, then restores them. rows must be the
// live state that readPage advances, not a copy, because the loops end by watching it; a callback
// returning false ends them too.
void keepListPlace(platform::ListView& list, const platform::ListView::Place& place, const PagedIds& rows,
                   const std::function<bool()>& readIds, const std::function<bool()>& readPage) {
    if (place.empty()) return;
    // In a sorted list a row still to come can land anywhere, also above the place, so everything
    // left is read first.
    if (list.isSorted()) {
        while (rows.pending() && readPage()) {
        }
    } else {
        // The rows up to the first of the place still listed come in now;
        // one among the first rows is in already.
        const QSet<qint64> listedFirst = rows.listedFirst;
        // A failed read leaves the rows listed first: the place stands among them if it can.
        if (rows.idsWanted) readIds();
        // The index in rows.ids up to which rows must be listed.
        std::size_t through = 0;
        bool found = false;
        // Looks for the first remembered id that is still in reach. One among the first rows needs
        // no reading, and one no longer in the ids gives way to the next.
        for (const auto& [id, offset] : place.lines) {
            if (listedFirst.contains(id)) break;
            const auto at = std::find(rows.ids.begin(), rows.ids.end(), id);
            if (at == rows.ids.end()) continue;
            through = std::size_t(at - rows.ids.begin());
            found = true;
            break;
        }
        // Reads whole pages until the wanted row is in. If through is 450 and a page has 200 rows,
        // next goes 200, 400, 600 and the loop stops after three pages.
        while (found && rows.pending() && rows.next <= through && readPage()) {
        }
    }
    // The current line first: making it current scrolls it into view, and
    // the place then puts it back where it stood.
    if (const int line = list.lineOfId(list.firstListed(place)))
        list.selectionModel()->setCurrentIndex(list.model()->index(line - 1, 0), QItemSelectionModel::NoUpdate);
    // Comes last, because setting the current line may have scrolled the list.
    list.restorePlace(place);
}

PagedListFill::PagedListFill(platform::ListView& list, ListKind kind, const db::Databases& dbs, Failure onLaterFailure)
    : list_(list), kind_(kind), dbs_(dbs), onLaterFailure_(std::move(onLaterFailure)), timer_(std::make_unique<QTimer>()) {
    // With an interval of 0 the timer fires once the pending events are handled, so input and
    // painting come between pages. The timer belongs to this object, which keeps the captured
    // pointer valid as long as it can fire.
    timer_->setInterval(0);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { turn(); });
}

PagedListFill::~PagedListFill() = default;

// Forgets what was still to be read and leaves the listed lines alone. The count of holds stays as
// it is, so a fill started under a hold waits for its release.
void PagedListFill::stop() {
    rows_ = {};
    timer_->stop();
}

// Appends the first rows before it returns and leaves the rest to the timer. It does not clear the
// list. The query is kept and called again for every later read: for the first rows, for the ids
// alone, or for the heads of one page.
FillResult PagedListFill::start(PageQuery query) {
    stop();
    query_ = std::move(query);
    FillResult r;
    // The first rows come by themselves, so the window shows without waiting
    // for the order of every head (a sort of the whole table on a server).
    HeadPage first;
    first.firstRows = kFirstListedRows;
    std::vector<ListLine> lines;
    try {
        lines = readListLines(kind_, dbs_, query_(first), db::Statement::Mode::Whole);
    } catch (const db::DbError& e) {
        r.ok = false;
        r.error = e.userText();
        return r;
    }
    // Fewer rows than asked for are the whole list. A full first read may have more behind it: if
    // 100 were asked for, 99 rows end the fill, while 100 make it read the ids, which may then
    // show nothing new.
    rows_.idsWanted = lines.size() >= kFirstListedRows;
    if (rows_.idsWanted)
        for (const ListLine& l : lines) rows_.listedFirst.insert(l.id);
    r.lines = int(lines.size());
    list_.appendLines(std::move(lines));
    schedule();
    return r;
}

// Lets a database error through; each caller ends the fill on it.
void PagedListFill::readIds() {
    HeadPage idsOnly;
    idsOnly.idsOnly = true;
    rows_.takeIds(readHeadIds(kind_, dbs_, query_(idsOnly)));
}

// Appends up to the given number of further heads, reading the ids first if they are still wanted.
// With nothing left it succeeds with 0 lines; on a failure it stops the fill and returns the
// error.
FillResult PagedListFill::readPage(std::size_t rows) {
    FillResult r;
    if (!pending()) return r;
    if (rows_.idsWanted) {
        try {
            readIds();
        } catch (const db::DbError& e) {
            stop();
            r.ok = false;
            r.error = e.userText();
            return r;
        }
        // The first rows may have been all there were, and taking them out of the ids then leaves
        // no page to read.
        if (!pending()) return r;
    }
    HeadPage page;
    // The last page may be shorter: with 450 ids, next at 400 and 100 rows asked for, end is 450.
    const std::size_t end = std::min(rows_.ids.size(), rows_.next + rows);
    page.ids.assign(rows_.ids.begin() + std::ptrdiff_t(rows_.next), rows_.ids.begin() + std::ptrdiff_t(end));
    std::vector<ListLine> lines;
    try {
        lines = readHeadPage(kind_, dbs_, query_(page), page.ids);
    } catch (const db::DbError& e) {
        // The list stops short: the failure says why, no later page adds to it.
        stop();
        r.ok = false;
        r.error = e.userText();
        return r;
    }
    // Moves on by the ids asked for and not by the rows received, so a head deleted since the ids
    // were read is passed over and not asked for again.
    rows_.next = end;
    r.lines = int(lines.size());
    list_.appendLines(std::move(lines));
    return r;
}

// Reads everything left before it returns, without waiting for the timer, a hold or a modal
// window. It is for callers that need the complete list.
FillResult PagedListFill::finish() {
    FillResult all;
    while (pending()) {
        const FillResult r = readPage(kListedRowsPerTurn);
        if (!r) return r;
        all.lines += r.lines;
    }
    timer_->stop();
    return all;
}

// Brings the list back to a remembered place, reading as many rows as that takes, and then lets
// the timer go on with the rest.
FillResult PagedListFill::keepPlace(const platform::ListView::Place& place) {
    FillResult failure;
    // Turns a database error into false, the sign on which keepListPlace stops reading, and keeps
    // its text for the result.
    const auto read = [&](const std::function<void()>& readSome) {
        try {
            readSome();
            return true;
        } catch (const db::DbError& e) {
            // The list stops short: the failure says why.
            stop();
            failure.ok = false;
            failure.error = e.userText();
            return false;
        }
    };
    keepListPlace(
        list_, place, rows_, [&] { return read([this] { readIds(); }); },
        [&] {
            // readPage reports a failure in its result and has already stopped the fill, so it
            // needs no wrapping in read.
            if (const FillResult r = readPage(kListedRowsPerTurn); !r) failure = r;
            return failure.ok;
        });
    // After a failure nothing is pending, so this leaves the timer stopped.
    schedule();
    return failure;
}

// The one place that starts the timer. It does so only when rows are pending and no hold stands,
// so it can be called after any change of either.
void PagedListFill::schedule() {
    if (!pending() || holds_ > 0) {
        timer_->stop();
        return;
    }
    // Starting a running timer would begin its interval anew.
    if (!timer_->isActive()) timer_->start();
}

// One page for each timeout, so the event loop runs between pages.
void PagedListFill::turn() {
    if (!pending() || holds_ > 0) {
        timer_->stop();
        return;
    }
    // A message box or an entry window over the list: its line numbers may
    // be in use, and a page waits until it closes.
    const QWidget* modal = QApplication::activeModalWidget();
    // The list's own window may itself be modal, and that must not block its fill.
    if (modal && modal != list_.window()) {
        // The timer keeps running at this slower pace and asks again until the modal window is
        // gone; the next free turn sets the interval back to 0.
        timer_->setInterval(kBlockedWaitMs);
        return;
    }
    timer_->setInterval(0);
    // No caller waits for a result here, so the error goes to the callback. readPage has stopped
    // the fill, and the return skips scheduling another turn.
    if (const FillResult r = readPage(kListedRowsPerTurn); !r) {
        if (onLaterFailure_) onLaterFailure_(r.error);
        return;
    }
    schedule();
}

// Holds are counted, so they may be nested. The fill must outlive its holds, since each keeps a
// reference to it.
PagedListFill::Hold::Hold(PagedListFill& fill) : fill_(fill) {
    ++fill_.holds_;
    fill_.timer_->stop();
}

PagedListFill::Hold::~Hold() {
    // With two nested holds the inner release takes the count from 2 to 1 and the timer stays
    // stopped; the outer one takes it to 0 and the pages go on if rows are left.
    --fill_.holds_;
    fill_.schedule();
}

}  // namespace vurn::common
