#include "db/document_kinds.h"

#include <initializer_list>
#include <utility>

namespace vurn::db {

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

StockMovement movement(Direction d, const char* warehouse, const char* material, const char* quantity, const char* amount,
                       const char* price) {
    return {d, s(warehouse), s(material), s(quantity), s(amount), s(price)};
}

// A voucher with heads and lines joined on BH, stamped with its period and
// date, posted (XZ) and reversed (CZ).
DocumentKindDef voucher(DocumentKind kind, const char* head, const char* lines) {
    DocumentKindDef d;
    d.kind = kind;
    d.headTable = s(head);
    d.lineTable = s(lines);
    d.numberColumn = s("BH");
    d.manualNumberColumn = s("SBH");
    d.postedColumn = s("XZ");
    d.reversedColumn = s("CZ");
    d.yearColumn = s("ZN");
    d.monthColumn = s("ZY");
    d.dateColumn = s("RQ");
    d.lineCodeColumn = s("WZBM");
    d.lineRemarkColumn = s("BEI");
    return d;
}

// A voucher whose lines move stock one way in the head's one warehouse.
DocumentKindDef oneSided(DocumentKind kind, const char* head, const char* lines, const char* warehouse, Direction d) {
    DocumentKindDef k = voucher(kind, head, lines);
    k.warehouseColumns = QStringList{s(warehouse)};
    k.movements = {movement(d, warehouse, "WZBM", "SL", "JE", "DJ")};
    return k;
}

// The kinds with kind options, stored in ZL; the first is the default.
void choices(DocumentKindDef& d, std::initializer_list<std::pair<const char*, const char*>> list) {
    d.kindColumn = s("ZL");
    for (const auto& [text, letter] : list) d.subKinds.push_back({s(text), s(letter)});
}

void partner(DocumentKindDef& d, PartnerSide side, const char* column) {
    d.partner = side;
    d.partnerColumn = s(column);
}

// The purchase papers of a supplier's voucher, the site of a unit's.
void supplierPapers(DocumentKindDef& d) {
    d.contractColumn = s("HTH");
    d.invoiceColumn = s("FPH");
}
void unitSite(DocumentKindDef& d) {
    d.buildingColumn = s("LH");
    d.blockColumn = s("DH");
}

// A plan: head and lines on BH, audited (SH), no stock.
DocumentKindDef plan(DocumentKind kind, const char* head, const char* lines, const char* letter, bool monthly) {
    DocumentKindDef d;
    d.kind = kind;
    d.headTable = s(head);
    d.lineTable = s(lines);
    d.numberColumn = s("BH");
    d.letter = s(letter);
    d.auditedColumn = s("SH");
    if (monthly) {
        d.yearColumn = s("ZN");
        d.monthColumn = s("ZY");
    }
    d.dateColumn = s("RQ");
    d.lineCodeColumn = s("WZBM");
    return d;
}

// An instalment paid to a supplier or received from a unit: one row, numbered
// in RBH, with its payment kind.
DocumentKindDef instalment(DocumentKind kind, const char* table, PartnerSide side, const char* partnerColumn) {
    DocumentKindDef d;
    d.kind = kind;
    d.headTable = s(table);
    d.numberColumn = s("RBH");
    d.letter = s("H");
    d.yearColumn = s("ZN");
    d.monthColumn = s("ZY");
    d.dateColumn = s("RQ");
    partner(d, side, partnerColumn);
    d.paymentKindColumn = s("FKBH");
    return d;
}

// An opening payable or receivable: one audited row (SH) per amount.
DocumentKindDef openingAmount(DocumentKind kind, const char* table, PartnerSide side, const char* partnerColumn) {
    DocumentKindDef d;
    d.kind = kind;
    d.headTable = s(table);
    d.auditedColumn = s("SH");
    d.dateColumn = s("RQ");
    partner(d, side, partnerColumn);
    return d;
}

std::vector<DocumentKindDef> build() {
    using K = DocumentKind;
    std::vector<DocumentKindDef> list;

    DocumentKindDef stockIn = oneSided(K::StockIn, "RKDT", "RKDM", "CBH", Direction::In);
    choices(stockIn, {{"采购入库", "C"}, {"调拨入库", "D"}, {"甲方供货", "J"}, {"暂估入库", "Z"}});
    partner(stockIn, PartnerSide::Supplier, "GBH");
    stockIn.paymentKindColumn = s("FKBH");
    stockIn.paidColumn = s("FK");
    supplierPapers(stockIn);
    list.push_back(stockIn);

    DocumentKindDef stockOut = oneSided(K::StockOut, "LLDT", "LLDM", "CBH", Direction::Out);
    choices(stockOut, {{"领料出库", "L"}, {"调拨出库", "D"}, {"销售出库", "X"}, {"其它出库", "T"}});
    partner(stockOut, PartnerSide::Unit, "LBH");
    stockOut.paymentKindColumn = s("FKBH");
    stockOut.paidColumn = s("FK");
    unitSite(stockOut);
    list.push_back(stockOut);

    DocumentKindDef purchaseReturn = oneSided(K::PurchaseReturn, "THDT", "THDM", "CBH", Direction::Out);
    choices(purchaseReturn, {{"采购退货", "T"}, {"调拨退货", "T"}, {"甲方供货退货", "T"}, {"暂估退货", "T"}});
    partner(purchaseReturn, PartnerSide::Supplier, "GBH");
    supplierPapers(purchaseReturn);
    list.push_back(purchaseReturn);

    DocumentKindDef returnToStock = oneSided(K::ReturnToStock, "TKDT", "TKDM", "CBH", Direction::In);
    choices(returnToStock, {{"领料退库", "F"}, {"调拨退库", "F"}, {"销售退库", "F"}, {"其它退库", "F"}});
    partner(returnToStock, PartnerSide::Unit, "LBH");
    unitSite(returnToStock);
    list.push_back(returnToStock);

    // Arrivals are audited, not posted, and never touch stock; the head has
    // no period and no reversal mark.
    DocumentKindDef arrival = voucher(K::Arrival, "DHDT", "DHDM");
    arrival.letter = s("D");
    arrival.postedColumn.clear();
    arrival.reversedColumn.clear();
    arrival.auditedColumn = s("SHBIT");
    arrival.yearColumn.clear();
    arrival.monthColumn.clear();
    partner(arrival, PartnerSide::Supplier, "GBH");
    arrival.warehouseColumns = QStringList{s("CBH")};
    supplierPapers(arrival);
    list.push_back(arrival);

    // Transfers take a line out of one warehouse and put it into the other.
    DocumentKindDef transfer = voucher(K::Transfer, "CKDT", "CKDM");
    transfer.letter = s("K");
    transfer.warehouseColumns = QStringList{s("CCBH"), s("RCBH")};
    transfer.movements = {movement(Direction::Out, "CCBH", "WZBM", "SL", "JE", "DJ"),
                          movement(Direction::In, "RCBH", "WZBM", "SL", "JE", "DJ")};
    list.push_back(transfer);

    // Adjustments turn the material CWZBM into RWZBM in the head's warehouse.
    DocumentKindDef adjust = voucher(K::SpecAdjust, "GTDT", "GTDM");
    adjust.letter = s("G");
    adjust.warehouseColumns = QStringList{s("CBH")};
    adjust.lineCodeColumn = s("CWZBM");
    adjust.pairedLineCodeColumn = s("RWZBM");
    adjust.movements = {movement(Direction::Out, "CBH", "CWZBM", "CSL", "CJE", "CDJ"),
                        movement(Direction::In, "CBH", "RWZBM", "RSL", "RJE", "RDJ")};
    list.push_back(adjust);

    DocumentKindDef scrap = oneSided(K::Scrap, "PFDT", "PFDM", "CBH", Direction::Out);
    scrap.letter = s("P");
    scrap.remarkColumn = s("BEI");
    list.push_back(scrap);

    // Each stocktake row is a voucher of its own, without a number and lines;
    // its audit mark SHBIT is its posted flag.
    DocumentKindDef take;
    take.kind = K::Stocktake;
    take.headTable = s("PYK");
    take.kindColumn = s("ZL");
    take.subKinds = {{s("盘盈"), {}}, {s("盘亏"), {}}};
    take.gainText = s("盘盈");
    take.lossText = s("盘亏");
    take.postedColumn = s("SHBIT");
    take.yearColumn = s("ZN");
    take.monthColumn = s("ZY");
    take.dateColumn = s("RQ");
    take.warehouseColumns = QStringList{s("CKBH")};
    take.lineCodeColumn = s("WZBM");
    take.remarkColumn = s("BEI");
    take.movements = {movement(Direction::In, "CKBH", "WZBM", "SL", "JE", "")};
    list.push_back(take);

    DocumentKindDef opening = oneSided(K::OpeningBalance, "QCYET", "QCYEM", "CKBH", Direction::In);
    opening.letter = s("F");
    opening.reversedColumn.clear();
    opening.manualNumberColumn.clear();
    opening.lineRemarkColumn.clear();
    opening.periodMonthsBack = 1;
    list.push_back(opening);

    list.push_back(plan(K::MonthPlan, "GCJHT_M", "GCJHM_M", "M", true));
    list.push_back(plan(K::ProjectPlan, "GCJHT_ALL", "GCJHM_ALL", "J", false));
    list.push_back(instalment(K::SupplierInstalment, "GYSFK", PartnerSide::Supplier, "GYSBH"));
    list.push_back(instalment(K::UnitInstalment, "LLDWFK", PartnerSide::Unit, "LBH"));
    list.push_back(openingAmount(K::OpeningPayable, "GYSYF", PartnerSide::Supplier, "GYSBH"));
    list.push_back(openingAmount(K::OpeningReceivable, "LLDWYF", PartnerSide::Unit, "LBH"));
    return list;
}

}  // namespace

QString partnerTable(PartnerSide side) {
    switch (side) {
    case PartnerSide::Supplier: return QStringLiteral("GYS");
    case PartnerSide::Unit: return QStringLiteral("LLDW");
    case PartnerSide::None: break;
    }
    return QString();
}

const std::vector<DocumentKindDef>& documentKinds() {
    static const std::vector<DocumentKindDef> kinds = build();
    return kinds;
}

const DocumentKindDef& documentKind(DocumentKind kind) { return documentKinds()[size_t(kind)]; }

}  // namespace vurn::db
