/*
 * Holds what each supplier or unit request takes of a chosen row, and builds the SQL behind the
 * picker's list. partnerMode indexes the tables by enum value, so row order and enum order must
 * agree. The load and search queries share selectFrom and the order by code, and pickedPartner
 * filters the chosen row by the mode's flags.
 */
#include "masterdata/pickers/partner_modes.h"

namespace vurn::masterdata {

namespace {

// In the order of the request enums.
const PartnerMode kSupplierModes[] = {
    {"应付款项", true, false, false, false},
    {"物资到货", true, false, false, false},
    {"物资入库", true, false, false, false},
    {"物资退货", true, false, false, false},
    {"条件查询", false, false, false, false},
    {"付款汇总查询", true, true, false, false},
    {"付款饼图", true, false, false, false},
    {"出入库饼图", false, false, false, false},
    {"入库供应商", false, false, false, false},
    {"入库物资", false, false, false, false},
    {"分期付款查询", true, false, false, false},
    {"付款报表", true, false, false, false},
    {"供应商打印", true, false, false, false},
    {"分期付款", true, false, true, false},
};
// Instalment has the value 13, so the table must have 14 rows. This catches a missing row but not
// two swapped ones, and it relies on Instalment staying the last enum value.
static_assert(std::size(kSupplierModes) == size_t(SupplierRequest::Instalment) + 1);

const PartnerMode kUnitModes[] = {
    {"物资出库", true, false, false, false},
    {"物资退库", true, false, false, false},
    {"条件查询", false, false, false, false},
    {"出入库饼图", false, false, false, false},
    {"出库领料单位", true, false, false, true},
    {"出库领料单位物资", true, false, false, true},
    {"应收款项", true, false, false, false},
    {"分期收款查询", true, false, false, false},
    {"收款报表", true, false, false, false},
    {"领料单位打印", true, false, false, false},
    {"材料耗用", true, false, false, true},
    {"收款汇总查询", true, true, false, false},
    {"分期收款", true, false, true, false},
};
static_assert(std::size(kUnitModes) == size_t(UnitRequest::Instalment) + 1);

struct PartnerTable {
    const char* table;
    SearchColumns columns;
};
const PartnerTable kSuppliers{"GYS", {"BH", {"MC", "JC", "DQ", "LXR"}}};
const PartnerTable kUnits{"LLDW", {"BH", {"MC", "JC", "DQ", "LXR"}}};

const PartnerTable& sideTable(PartnerSide side) { return side == PartnerSide::Supplier ? kSuppliers : kUnits; }

// The text ends in WHERE, so a caller must append a condition before the ORDER BY.
QString selectFrom(PartnerSide side) {
    return QStringLiteral("SELECT * FROM ") + QString::fromLatin1(sideTable(side).table) + QStringLiteral(" WHERE ");
}

const QString kPartnerByCode = QStringLiteral(" ORDER BY BH ASC");

}  // namespace

// The reference points into a static table, which is why PartnerPicker can keep it as a member.
const PartnerMode& partnerMode(SupplierRequest request) { return kSupplierModes[size_t(request)]; }
const PartnerMode& partnerMode(UnitRequest request) { return kUnitModes[size_t(request)]; }

common::BoundQuery partnerLoadQuery(PartnerSide side, bool topLevelToo) {
    // The flag matters for units only; suppliers get the same list either way.
    const bool belowTopOnly = side == PartnerSide::Unit && !topLevelToo;
    return {selectFrom(side) + (belowTopOnly ? QStringLiteral("SF = 0 AND MJ <> 0") : QStringLiteral("SF = 0")) +
                kPartnerByCode,
            {}};
}

common::BoundQuery partnerSearchQuery(PartnerSide side, db::Engine e, const std::optional<SearchKeys>& keys) {
    // Passing true drops the MJ condition, so a blank search on units may list more rows than the
    // window opened with.
    if (!keys) return partnerLoadQuery(side, true);
    common::BoundQuery q;
    q.sql = selectFrom(side) + keywordCondition(e, sideTable(side).columns, *keys, q.values) +
            QStringLiteral(" AND SF = 0") + kPartnerByCode;
    return q;
}

// The balance stays unset here; PartnerPicker::choose adds it. For 条件查询 both the code and
// shortName flags are false, so only the name is filled in.
PickedPartner pickedPartner(const PartnerMode& mode, const QString& code, const QString& name,
                            const QString& shortName) {
    PickedPartner p;
    if (mode.code) p.code = code;
    p.name = name;
    if (mode.shortName) p.shortName = shortName;
    return p;
}

}  // namespace vurn::masterdata
