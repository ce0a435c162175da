#pragma once
// The kind catalogue: every kind of document the account set keeps (the ten
// voucher kinds, the two plan kinds, the instalments and the opening
// payables and receivables) as plain data: its tables, its number, its
// letters, its flags, its period, date, partner and warehouse columns, and
// how it moves stock. Posting, the lists, numbering, prints, the kinds'
// descriptions and every statement over a kind's tables take the names from
// here; the schema catalogue holds the tables themselves.
//
// A new kind adds its value to DocumentKind and its record in
// document_kinds.cpp; the test of this catalogue checks every table and
// column it names against the schema catalogue.

#include <QString>
#include <QStringList>

#include <vector>

namespace vurn::db {

// The voucher kinds come first, in this order (lists and arrays rely on it).
enum class DocumentKind {
    StockIn,         // 入库
    StockOut,        // 领料出库
    PurchaseReturn,  // 退货
    ReturnToStock,   // 退库
    Arrival,         // 到货
    Transfer,        // 调库
    SpecAdjust,      // 规格调整: one material turned into another
    Scrap,           // 报废
    Stocktake,       // 盘点: gain and loss rows, each its own voucher
    OpeningBalance,  // 期初余额
    MonthPlan,           // 月度计划
    ProjectPlan,         // 工程计划
    SupplierInstalment,  // 分期付款 to a supplier
    UnitInstalment,      // 分期收款 from a unit
    OpeningPayable,      // 应付款项 of a supplier
    OpeningReceivable,   // 应收款项 of a unit
};
inline constexpr int kVoucherKindCount = int(DocumentKind::OpeningBalance) + 1;
inline constexpr int kDocumentKindCount = int(DocumentKind::OpeningReceivable) + 1;

// One choice of a kind's options: the text stored in the head's kind column
// and the letter its numbers begin with.
struct SubKind {
    QString text;    // "采购入库"
    QString letter;  // "C"
};

// Whose document it is: a supplier (GYS) or a requisitioning unit (LLDW).
enum class PartnerSide { None, Supplier, Unit };
// The master table of the side's partners ("GYS", "LLDW"); empty for None.
QString partnerTable(PartnerSide side);

// Which way a movement moves stock when the document is posted.
enum class Direction { In, Out };

// One stock movement of a line: a material in a warehouse, with a quantity
// and an amount. The warehouse is a column of the head (of the row itself
// for stocktake rows); the others are columns of the line.
struct StockMovement {
    Direction direction = Direction::In;
    QString warehouseColumn;  // "CBH"
    QString materialColumn;   // "WZBM"
    QString quantityColumn;   // "SL"
    QString amountColumn;     // "JE"
    QString priceColumn;      // "DJ"; empty: the row keeps no price (stocktake rows)
};

struct DocumentKindDef {
    DocumentKind kind = DocumentKind::StockIn;

    QString headTable;     // "RKDT"; a stocktake row is its own head ("PYK")
    QString lineTable;     // "RKDM"; empty: the head row is the only line
    // The number column, joining head and lines; empty: no number.
    QString numberColumn;  // "BH"; "RBH" for instalments
    QString manualNumberColumn;  // "SBH"; empty: none

    // The head's kind text column and its choices, the first the default;
    // a kind without choices has one letter for all its numbers.
    QString kindColumn;             // "ZL"; empty: no kind choice
    std::vector<SubKind> subKinds;  // empty: the one letter below
    QString letter;                 // "K"
    // Stocktake rows: a row whose kind column holds gainText is a gain (its
    // movement moves In). Posting takes any other row as a loss (the movement
    // turned round); the reports count a row as a loss only when it holds
    // lossText, so a row of another text is in no report's losses.
    QString gainText;
    QString lossText;

    QString postedColumn;    // "XZ" ("SHBIT" for stocktake rows); empty: never posted
    QString reversedColumn;  // "CZ"; empty: no reversal mark
    QString auditedColumn;   // "SHBIT" (arrivals), "SH"; empty: no audit mark

    QString yearColumn;    // "ZN"; empty: no account period
    QString monthColumn;   // "ZY"
    // Documents are stamped with the account period this many months before
    // the current one (opening balances: the month before).
    int periodMonthsBack = 0;
    QString dateColumn;    // "RQ"

    PartnerSide partner = PartnerSide::None;
    QString partnerColumn;  // "GBH"; empty: none
    QString paymentKindColumn;  // "FKBH"; empty: none
    // The amount paid or received on the voucher itself; empty: none.
    QString paidColumn;  // "FK"
    // What the head names of its purchase (supplier kinds) or of the
    // building site it supplies (unit kinds); empty: none.
    QString contractColumn;  // "HTH"
    QString invoiceColumn;   // "FPH"
    QString buildingColumn;  // "LH"
    QString blockColumn;     // "DH"
    // The head's warehouse columns: one, or from- and to-warehouse.
    QStringList warehouseColumns;

    // The line column that names a line's material, and a second one a line
    // needs as well (the incoming side of a two-sided line).
    QString lineCodeColumn;        // "WZBM"
    QString pairedLineCodeColumn;  // "RWZBM"; empty: none

    // The remark of the head (scrap vouchers, stocktake rows) and of each
    // line; empty: none.
    QString remarkColumn;      // "BEI"
    QString lineRemarkColumn;  // "BEI"

    // How posting moves stock; two-sided kinds list the outgoing movement
    // first. Empty: the kind never touches stock.
    std::vector<StockMovement> movements;

    bool hasLines() const { return !lineTable.isEmpty(); }
    bool isNumbered() const { return !numberColumn.isEmpty(); }
    bool hasPeriod() const { return !yearColumn.isEmpty(); }
    bool movesStock() const { return !movements.empty(); }
    // The head table's column, qualified: "RKDT.BH".
    QString head(const QString& column) const { return headTable + u'.' + column; }
};

// Every kind, in the order of DocumentKind.
const std::vector<DocumentKindDef>& documentKinds();
const DocumentKindDef& documentKind(DocumentKind kind);

// Shorthands for statements: the head and line table of a kind.
inline const QString& headTableOf(DocumentKind kind) { return documentKind(kind).headTable; }
inline const QString& lineTableOf(DocumentKind kind) { return documentKind(kind).lineTable; }

}  // namespace vurn::db
