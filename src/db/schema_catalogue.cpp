// The tables, views and indexes of the three kinds of database. Column order
// is part of the format (rows are read by position in places), so every list
// below keeps its order, widths and irregularities as they are.

#include "db/schema.h"

#include <initializer_list>
#include <utility>

namespace vurn::db {
namespace {

using Cols = std::vector<ColumnDef>;

QString name(const char* n) { return QString::fromLatin1(n); }

// Each helper yields a list, so a table is written as one list of pieces.
Cols id() { return {{name("ID"), ColumnType::Identity}}; }
Cols text(const char* n, int width) { return {{name(n), ColumnType::Text, width}}; }
Cols money(const char* n) { return {{name(n), ColumnType::Money}}; }
Cols flag(const char* n) { return {{name(n), ColumnType::Flag}}; }
Cols integer(const char* n) { return {{name(n), ColumnType::Int}}; }
Cols date(const char* n) { return {{name(n), ColumnType::Date}}; }
Cols timestamp(const char* n) { return {{name(n), ColumnType::Timestamp}}; }

Cols of(ColumnType type, std::initializer_list<const char*> names, int width = 0) {
    Cols cols;
    for (const char* n : names) cols.push_back({name(n), type, type == ColumnType::Text ? width : 0});
    return cols;
}
Cols texts(std::initializer_list<const char*> names, int width = 50) { return of(ColumnType::Text, names, width); }
Cols moneys(std::initializer_list<const char*> names) { return of(ColumnType::Money, names); }
Cols flags(std::initializer_list<const char*> names) { return of(ColumnType::Flag, names); }
Cols integers(std::initializer_list<const char*> names) { return of(ColumnType::Int, names); }

// Widths of the texts that the print and report tables receive: names of
// suppliers, units, warehouses and payment kinds; a material's name,
// size and model (GG), units, brand and origin; a voucher's total in words and
// figures; a remark.
constexpr int kNameWidth = 100;
constexpr int kMaterialTextWidth = 200;
constexpr int kTotalWidth = 100;
constexpr int kRemarkWidth = 200;
Cols materialTexts(std::initializer_list<const char*> names) { return texts(names, kMaterialTextWidth); }

// Report figures come in groups: a prefix P gives PSL, PDJ, PJE.
Cols figureGroups(std::initializer_list<const char*> prefixes) {
    Cols cols;
    for (const char* p : prefixes)
        for (const char* f : {"SL", "DJ", "JE"}) cols.push_back({name(p) + name(f), ColumnType::Money});
    return cols;
}

// Numbered money columns: prefix + from..to, e.g. SL1..SL12.
Cols numberedMoneys(const char* prefix, int from, int to) {
    Cols cols;
    for (int i = from; i <= to; ++i) cols.push_back({name(prefix) + QString::number(i), ColumnType::Money});
    return cols;
}

TableDef table(const char* tableName, std::initializer_list<Cols> parts) {
    TableDef t{name(tableName), {}, false};
    for (const auto& part : parts) t.columns.insert(t.columns.end(), part.begin(), part.end());
    return t;
}

// Print and report tables: each connection gets its own.
TableDef privateTable(const char* tableName, std::initializer_list<Cols> parts) {
    TableDef t = table(tableName, parts);
    t.perConnection = true;
    return t;
}

// --- Master tables, shared by the common database and the account-set copies.

// The account-set copy takes codes up to 50 wide, the common catalogue 30.
TableDef wzlb(int wzbmWidth) {
    return table("WZLB", {id(), text("WZBM", wzbmWidth), texts({"WZMC", "WZGG", "JZDW", "CD", "PP"}, 200),
                          texts({"SJL", "FLM"}), flags({"MJ", "SF", "HG", "ZD"}), money("DJ"), text("DW", 200),
                          money("XS"), integer("JB"), text("BH", 50), moneys({"MAXSL", "MINSL"})});
}

TableDef fklb() { return table("FKLB", {id(), text("BH", 50), text("MC", 100), text("BEI", 200), flag("SF")}); }

TableDef lldw() {
    return table("LLDW", {id(), text("BH", 50), text("MC", 100), text("DZ", 200), text("DH", 100),
                          texts({"LXR", "JC", "DQ"}), flag("SF"), texts({"SJL", "FLM"}), flag("MJ"), integer("JB"),
                          text("TBH", 50)});
}

TableDef ck() {
    return table("CK", {id(), text("BH", 50), text("MC", 100), text("BEI", 200), text("RY", 50), flag("SF")});
}

TableDef gys() {
    return table("GYS", {id(), text("BH", 50), text("MC", 100), texts({"JC", "DQ"}), money("ZJ"), text("DZ", 100),
                         texts({"YB", "DH", "MO", "LXR"}), integer("XYDJ"), texts({"UIL", "EMAIL"}),
                         text("BEI", 200), flags({"SF", "HG", "ZD"})});
}

// The operation log (account set) and its print copy (common database); RQ
// holds the date and the time of day of the action.
TableDef dlogo() { return table("DLOGO", {timestamp("RQ"), texts({"CZY", "MC"})}); }

// --- Account-set tables that come in pairs of the same layout.

TableDef planHead(const char* tableName, bool monthly) {
    TableDef t = table(tableName, {id(), text("BH", 50), text("MC", 100), date("RQ"), texts({"ZDR", "SHR"}),
                                   flag("SH"), text("DJE", 100)});
    if (monthly) {
        const Cols period = integers({"ZN", "ZY"});
        t.columns.insert(t.columns.end(), period.begin(), period.end());
    }
    return t;
}

TableDef planLines(const char* tableName) {
    return table(tableName, {id(), texts({"BH", "WZBM"}), moneys({"SL", "JE"})});
}

// Opening payables (supplier) and receivables (requisitioning unit).
TableDef openingBalances(const char* tableName, const char* partyColumn) {
    return table(tableName, {id(), text(partyColumn, 50), date("RQ"), money("JE"), text("ZD", 50), flag("SH")});
}

// Instalments paid to suppliers or received from units.
TableDef instalments(const char* tableName, const char* partyColumn) {
    return table(tableName, {id(), text(partyColumn, 50), date("RQ"), text("FKBH", 50), money("JE"),
                             text("RBH", 50), integers({"ZN", "ZY"})});
}

// The seven columns of most voucher line tables.
TableDef voucherLines(const char* tableName) {
    return table(tableName, {id(), texts({"BH", "WZBM"}), moneys({"SL", "DJ", "JE"}), text("BEI", 200)});
}

}  // namespace

const std::vector<TableDef>& systemTables() {
    static const std::vector<TableDef> tables = {
        table("DBSQL", {flag("ASQL")}),

        table("DBINI", {id(), texts({"SERVER", "UID"}, 100), text("PASS", 200)}),

        table("SYSINI", {id(), flag("MR"), text("SPATH", 255), flag("BB"), texts({"C1", "C2", "C3"}),
                         flags({"KJ", "FB", "CBIT"}), text("FG", 100)}),
    };
    return tables;
}

const std::vector<TableDef>& commonTables() {
    static const std::vector<TableDef> tables = {
        wzlb(30),

        // PASS holds an Argon2id hash, hence wider than a typed password needs.
        table("XTUSER", {id(), texts({"BH", "MC"}), text("PASS", 255),
                         flags({"JBXX", "FGFGL", "JHGL", "WZRK", "WOUT", "XXCX", "TJBB", "XTGL"})}),

        table("ZT", {id(), integer("BH"), texts({"MC", "PASS", "MON"}, 200), money("XS"),
                     integers({"BM1", "BM2", "BM3", "BM4", "BM5", "BM6", "BM7", "BM8"}), flag("KC")}),

        table("ZTWZ", {integers({"BM1", "BM2", "BM3", "BM4", "BM5", "BM6", "BM7", "BM8"})}),

        fklb(),

        lldw(),

        ck(),

        gys(),

        // Report tables: dates, years and months are kept as text here. A name,
        // size and model or unit is as wide as the master column it comes from
        // (kNameWidth, kMaterialTextWidth), so nothing prints cut off.
        // MC, like every report name below, holds the name behind its level's blanks.
        privateTable("BB_JXC", {text("BM", 50), text("MC", kMaterialTextWidth + 5), materialTexts({"GG", "JZDW"}),
                                figureGroups({"S", "R", "O", "J", "LR", "LO", "RC", "RD", "RJ", "RZ", "LC", "LD",
                                              "LX", "LQ"}),
                                moneys({"PYSL", "PYJE", "PKSL", "PKJE"}), figureGroups({""})}),

        privateTable("BB_LS", {id(), texts({"RQ", "BH", "ZL"}), figureGroups({"R", "L", "J"}), text("LB", 50)}),

        privateTable("BB_RKGYS", {text("GYSBH", 50), text("MC", kNameWidth), texts({"JC", "RQ", "WZBM"}),
                                  text("WZMC", kMaterialTextWidth + 3), materialTexts({"GG", "JZDW", "PP", "CD"}),
                                  moneys({"SL", "DJ", "JE"}),
                                  texts({"ZN", "ZY", "ZL", "HTH", "FPH", "BH"}), text("CK", kNameWidth)}),

        privateTable("BB_FKHZ", {texts({"LB", "BH"}), text("MC", kNameWidth), text("JC", 50),
                                 moneys({"CJE", "RJE", "LJE", "JJE"})}),

        privateTable("BB_FKMX", {texts({"LB", "BH"}), text("MC", kNameWidth), texts({"JC", "DJH", "RQ"}),
                                 text("FK", kNameWidth), money("JE"), texts({"ZN", "ZY", "ZL"})}),

        privateTable("BB_FKLS", {id(), texts({"RQ", "BH", "ZL"}), moneys({"RJE", "LJE", "JJE"}), text("FK", kNameWidth),
                                 text("LB", 50)}),

        // MC: the name behind its level's blanks.
        privateTable("BB_DHRK", {texts({"LB", "BH"}), text("MC", kMaterialTextWidth + 3), materialTexts({"GG", "JZDW"}),
                                 moneys({"DSL", "DDJ", "DJE", "RSL", "RDJ", "RJE", "JSL", "JJE"})}),

        privateTable("BB_JHHZ", {text("BH", 50), text("MC", kMaterialTextWidth + 3), materialTexts({"GG", "DW"}),
                                 numberedMoneys("SL", 0, 12)}),

        privateTable("BB_CRKLJ", {text("BH", 50), text("MC", kMaterialTextWidth + 3), materialTexts({"GG", "DW"}),
                                   moneys({"SL", "DJ", "JE"})}),

        privateTable("BB_JHSJ", {text("BH", 50), text("MC", kMaterialTextWidth + 3), materialTexts({"GG", "DW"}),
                                 moneys({"JSL", "JDJ", "JJE", "SSL", "SDJ", "SJE", "CSL", "CJE"})}),

        privateTable("BB_JXCLLDW", {text("BH", 50), text("MC", kMaterialTextWidth + 3), materialTexts({"GG", "DW"}),
                                    moneys({"CSL", "CJE", "RSL", "RJE", "JSL", "JJE"}),
                                    moneys({"LSL1", "LJE1", "LSL2", "LJE2", "LSL3", "LJE3", "LSL4", "LJE4", "LSL5",
                                            "LJE5"})}),

        // J0 really is the last column.
        privateTable("BB_CLHY", {text("BH", 50), text("MC", kMaterialTextWidth), numberedMoneys("J", 1, 14),
                                 money("J0")}),

        // MC, LMC, RMC: the name behind its level's blanks.
        privateTable("BB_KCBBL", {id(), text("BH", 50), text("MC", kMaterialTextWidth + 3), materialTexts({"GG", "DW"}),
                                  moneys({"SL", "DJ", "JE"}), integer("LN"), text("LB", 50)}),

        privateTable("BB_KCBBR", {id(), text("BH", 50), text("MC", kMaterialTextWidth + 3), materialTexts({"GG", "DW"}),
                                  moneys({"SL", "DJ", "JE"}), integer("RN"), text("LB", 50)}),

        // RN is text here although LN and BB_KCBBR.RN are numbers.
        privateTable("BB_KCBB", {id(), integer("LN"), text("LBH", 50), text("LMC", kMaterialTextWidth + 3),
                                 materialTexts({"LGG", "LDW"}), moneys({"LSL", "LDJ", "LJE"}), text("RN", 50),
                                 text("RBH", 50), text("RMC", kMaterialTextWidth + 3), materialTexts({"RGG", "RDW"}),
                                 moneys({"RSL", "RDJ", "RJE"})}),

        // Print tables, their texts as wide as the report tables' above; a
        // voucher total takes kTotalWidth, a remark kRemarkWidth.
        // WZMC: the name indented by up to three blanks for its level.
        privateTable("DY_WZLB", {text("WZBM", 50), text("WZMC", kMaterialTextWidth + 3),
                                 materialTexts({"WZGG", "DW", "JZDW", "PP", "CD"}), moneys({"DJ", "XS"})}),

        // An address or telephone of a unit is wider than a supplier's.
        privateTable("DY_GYS", {text("BH", 50), text("MC", kNameWidth), text("JC", 50), text("DZ", 200),
                                text("DH", 100), texts({"LXR", "MO", "EMAIL", "UIL"}), text("GWZBM", 50),
                                materialTexts({"GMC", "GGG", "GDW"}), moneys({"GDJ", "GSL"}), text("SWZBM", 50),
                                materialTexts({"SMC", "SGG", "SDW"}), moneys({"SDJ", "SSL"})}),

        privateTable("DY_JHT", {text("BH", 50), date("RQ"), texts({"ZD", "SH"}), text("DJE", kTotalWidth),
                                texts({"ZN", "ZY"})}),

        privateTable("DY_JHM", {texts({"BH", "WBH"}), moneys({"SL", "JE"})}),

        privateTable("DY_BEIM", {texts({"BH", "WZBM"}), moneys({"SL", "DJ", "JE", "RSL", "RJE", "LSL", "LJE"})}),

        // MC: the warehouse's name.
        privateTable("DY_BEIT", {text("BH", 50), date("RQ"), texts({"ZD", "SH"}), text("DJE", kTotalWidth),
                                 texts({"ZN", "ZY"}), text("MC", kNameWidth)}),

        privateTable("DY_DJM", {texts({"BH", "WZBM"}), moneys({"SL", "DJ", "JE"}), text("BEI", kRemarkWidth)}),

        // GLMC holds a supplier's, unit's or warehouse's name, or a scrap
        // voucher's remark.
        privateTable("DY_DJT", {texts({"BH", "SBH"}), date("RQ"), texts({"ZD", "SH"}), text("DJE", kTotalWidth),
                                text("ZL", 50), text("GLMC", kRemarkWidth), text("CMC", kNameWidth),
                                texts({"HTH", "FPH"})}),

        privateTable("DY_PD", {text("WZBM", 50), materialTexts({"MC", "GG", "DW"}), text("CMC", kNameWidth),
                               moneys({"SL", "JE"}), text("BEI", kRemarkWidth), texts({"ZD", "SH", "ZN", "ZY", "ZL"}),
                               date("RQ")}),

        // ID keeps the rows in the order the result window shows them.
        privateTable("DY_TJCX", {id(), texts({"BH", "SBH"}), date("RQ"), text("WZBM", 50),
                                 materialTexts({"WZMC", "GG", "DW", "PP", "CD"}), moneys({"SL", "DJ", "JE"}),
                                 text("BEI", kRemarkWidth), texts({"CMC", "GYS", "LLDW"}, kNameWidth),
                                 texts({"HTH", "FPH", "LH", "DH", "ZN", "ZY", "ZL"})}),

        // Filled only to print the log: private like the print tables above, so
        // two workstations printing the log never mix their rows.
        [] {
            TableDef t = dlogo();
            t.perConnection = true;
            return t;
        }(),
    };
    return tables;
}

const std::vector<ViewDef>& commonViews() {
    static const std::vector<ViewDef> views = {
        {QStringLiteral("DY_JH"),
         QStringLiteral("SELECT DY_JHM.BH, DY_JHM.WBH, WZLB.WZMC, WZLB.WZGG, WZLB.JZDW, WZLB.PP, WZLB.CD, WZLB.XS, "
                        "DY_JHM.SL, DY_JHM.JE "
                        "FROM DY_JHT INNER JOIN DY_JHM ON DY_JHT.BH = DY_JHM.BH "
                        "INNER JOIN WZLB ON DY_JHM.WBH = WZLB.WZBM")},
        {QStringLiteral("DY_BEI"),
         QStringLiteral("SELECT DY_BEIM.BH, DY_BEIM.WZBM, WZLB.WZMC, WZLB.WZGG, WZLB.JZDW, DY_BEIM.SL, DY_BEIM.DJ, "
                        "DY_BEIM.JE, DY_BEIM.RSL, DY_BEIM.RJE, DY_BEIM.LSL, DY_BEIM.LJE "
                        "FROM DY_BEIM INNER JOIN DY_BEIT ON DY_BEIM.BH = DY_BEIT.BH "
                        "INNER JOIN WZLB ON DY_BEIM.WZBM = WZLB.WZBM")},
        {QStringLiteral("DY_DJ"),
         QStringLiteral("SELECT DY_DJM.BH, DY_DJM.WZBM, WZLB.WZMC, WZLB.WZGG, WZLB.JZDW, DY_DJM.SL, DY_DJM.DJ, "
                        "DY_DJM.JE, DY_DJM.BEI "
                        "FROM DY_DJT INNER JOIN DY_DJM ON DY_DJT.BH = DY_DJM.BH "
                        "INNER JOIN WZLB ON DY_DJM.WZBM = WZLB.WZBM")},
    };
    return views;
}

// Account-set tables in the order the creation run builds them.
const std::vector<TableDef>& accountSetTables() {
    static const std::vector<TableDef> tables = {
        table("ZN", {text("N", 50)}),

        table("ZY", {text("Y", 50)}),

        table("GSZL", {id(), text("MC", 200), texts({"FR", "JC"}, 100), text("DZ", 200), texts({"DH", "ZH", "SH"}, 100),
                       texts({"EMAIL", "UIL"})}),

        fklb(),

        lldw(),

        wzlb(50),

        gys(),

        table("GYS_WZ", {id(), texts({"BH", "WZBM"}), moneys({"DJ", "SL"}), text("FK", 100), text("YS", 50),
                         text("BEI", 200), flag("GS")}),

        planHead("GCJHT_ALL", false),

        planLines("GCJHM_ALL"),

        ck(),

        planLines("GCJHM_M"),

        planHead("GCJHT_M", true),

        table("YY", {text("YY", 50)}),

        table("QCYEM", {id(), texts({"BH", "WZBM"}), moneys({"SL", "DJ", "JE", "RSL", "RJE", "CSL", "CJE"})}),

        table("QCYET", {id(), text("BH", 50), date("RQ"), texts({"ZDR", "SHR"}), flag("XZ"), text("DJE", 100),
                        text("CKBH", 50), integers({"ZN", "ZY"})}),

        table("KC", {id(), texts({"WZBM", "CKBH"}), moneys({"KSL", "KJE"})}),

        openingBalances("GYSYF", "GYSBH"),

        voucherLines("DHDM"),

        table("DHDT", {id(), texts({"BH", "SBH"}), date("RQ"), texts({"GBH", "CBH"}), flag("ZG"), texts({"ZD", "SH"}),
                       flag("SHBIT"), texts({"HTH", "FPH"}), text("DJE", 100)}),

        instalments("GYSFK", "GYSBH"),

        voucherLines("RKDM"),

        // DJE is 100 wide, as in every other head: the longest total text the
        // money range makes (a negative total under 10^12 in capitals and
        // figures) is over 50 characters.
        table("RKDT", {id(), texts({"BH", "SBH", "DBH"}), date("RQ"),
                       texts({"GBH", "CBH", "ZD", "SH", "ZL", "HTH", "FPH"}), text("DJE", 100), flags({"XZ", "CZ"}),
                       integers({"ZN", "ZY"}), text("FKBH", 50), money("FK")}),

        voucherLines("THDM"),

        table("THDT", {id(), texts({"BH", "SBH"}), date("RQ"), texts({"GBH", "CBH", "ZD", "SH", "ZL", "HTH", "FPH"}),
                       text("DJE", 100), flags({"XZ", "CZ"}), integers({"ZN", "ZY"})}),

        table("PYK", {id(), texts({"WZBM", "CKBH"}), moneys({"SL", "JE"}), integers({"ZN", "ZY"}), text("BEI", 100),
                      text("ZL", 50), date("RQ"), texts({"ZD", "SH"}), flag("SHBIT")}),

        voucherLines("CKDM"),

        table("CKDT", {id(), texts({"BH", "SBH"}), date("RQ"), texts({"ZD", "SH"}), flags({"XZ", "CZ"}),
                       text("DJE", 100), integers({"ZN", "ZY"}), texts({"CCBH", "RCBH"})}),

        table("GTDM", {id(), texts({"BH", "CWZBM"}), moneys({"CSL", "CDJ", "CJE"}), text("RWZBM", 50),
                       moneys({"RSL", "RDJ", "RJE"}), text("BEI", 200)}),

        table("GTDT", {id(), texts({"BH", "SBH"}), date("RQ"), texts({"ZD", "SH"}), flags({"XZ", "CZ"}),
                       text("DJE", 100), integers({"ZN", "ZY"}), text("CBH", 50)}),

        voucherLines("LLDM"),

        table("LLDT", {id(), texts({"BH", "SBH", "YBH"}), date("RQ"),
                       texts({"LBH", "CBH", "ZD", "SH", "ZL", "LH", "DH"}), text("DJE", 100), flags({"XZ", "CZ"}),
                       integers({"ZN", "ZY"}), text("FKBH", 50), money("FK")}),

        voucherLines("TKDM"),

        table("TKDT", {id(), texts({"BH", "SBH"}), date("RQ"), texts({"LBH", "CBH", "ZD", "SH", "ZL", "LH", "DH"}),
                       text("DJE", 100), flags({"XZ", "CZ"}), integers({"ZN", "ZY"})}),

        voucherLines("PFDM"),

        table("PFDT", {id(), texts({"BH", "SBH", "WBH"}), date("RQ"), texts({"CBH", "ZD", "SH"}), text("DJE", 100),
                       integers({"ZN", "ZY"}), flags({"XZ", "CZ"}), text("BEI", 200)}),

        table("KZTZY", {texts({"KZN", "KZY"})}),

        instalments("LLDWFK", "LBH"),

        openingBalances("LLDWYF", "LBH"),

        dlogo(),
    };
    return tables;
}

const std::vector<IndexDef>& commonIndexes() {
    static const std::vector<IndexDef> indexes = {
        // Operators are found by name: two workstations never make one name
        // twice. Numbers are kept unique by the operators' store under a lock
        // of the table: the login makes the built-in 999 afresh beside a row
        // that was renamed by hand.
        {QStringLiteral("UX_XTUSER_MC"), QStringLiteral("XTUSER"), {QStringLiteral("MC")}, true},
        // Master codes: two workstations never add one code twice.
        {QStringLiteral("UX_WZLB_WZBM"), QStringLiteral("WZLB"), {QStringLiteral("WZBM")}, true},
        {QStringLiteral("UX_GYS_BH"), QStringLiteral("GYS"), {QStringLiteral("BH")}, true},
        {QStringLiteral("UX_LLDW_BH"), QStringLiteral("LLDW"), {QStringLiteral("BH")}, true},
        {QStringLiteral("UX_CK_BH"), QStringLiteral("CK"), {QStringLiteral("BH")}, true},
        {QStringLiteral("UX_FKLB_BH"), QStringLiteral("FKLB"), {QStringLiteral("BH")}, true},
    };
    return indexes;
}

const std::vector<IndexDef>& accountSetIndexes() {
    static const std::vector<IndexDef> indexes = [] {
        std::vector<IndexDef> list;
        auto add = [&list](const char* t, std::initializer_list<const char*> cols, bool unique) {
            QStringList columns;
            for (const char* c : cols) columns << name(c);
            list.push_back({QStringLiteral("%1_%2_%3").arg(unique ? QStringLiteral("UX") : QStringLiteral("IX"), name(t),
                                                         columns.join(u'_')),
                            name(t), columns, unique});
        };
        // One stock row per material and warehouse.
        add("KC", {"WZBM", "CKBH"}, true);
        // Voucher, plan and instalment numbers: two workstations never keep the same one.
        const std::pair<const char*, const char*> numbered[] = {
            {"RKDT", "BH"},  {"DHDT", "BH"},      {"THDT", "BH"},    {"LLDT", "BH"},  {"TKDT", "BH"},
            {"CKDT", "BH"},  {"GTDT", "BH"},      {"PFDT", "BH"},    {"QCYET", "BH"}, {"GCJHT_ALL", "BH"},
            {"GCJHT_M", "BH"}, {"GYSFK", "RBH"}, {"LLDWFK", "RBH"},
        };
        for (const auto& [t, c] : numbered) add(t, {c}, true);
        // Lines are read by their voucher and by material; heads by period and by date.
        for (const char* t : {"DHDM", "RKDM", "THDM", "CKDM", "LLDM", "TKDM", "PFDM", "QCYEM", "GCJHM_ALL", "GCJHM_M"}) {
            add(t, {"BH"}, false);
            add(t, {"WZBM"}, false);
        }
        add("GTDM", {"BH"}, false);
        add("GTDM", {"CWZBM"}, false);
        add("GTDM", {"RWZBM"}, false);
        for (const char* t : {"RKDT", "THDT", "CKDT", "GTDT", "LLDT", "TKDT", "PFDT", "QCYET", "PYK", "GCJHT_M"}) {
            add(t, {"ZN", "ZY"}, false);
            add(t, {"RQ"}, false);
        }
        add("DHDT", {"RQ"}, false);
        add("GCJHT_ALL", {"RQ"}, false);
        add("PYK", {"WZBM"}, false);
        // Lines show their material's catalogue fields, looked up by code.
        add("WZLB", {"WZBM"}, false);
        // The stock-out window lists the building and block numbers already used.
        add("LLDT", {"LH"}, false);
        add("LLDT", {"DH"}, false);
        // What a partner owes is read by partner over a span of dates: without
        // these a report for a few partners walks every head of the span.
        add("RKDT", {"GBH", "RQ"}, false);
        add("LLDT", {"LBH", "RQ"}, false);
        add("GYSFK", {"GYSBH", "RQ"}, false);
        add("LLDWFK", {"LBH", "RQ"}, false);
        return list;
    }();
    return indexes;
}

}  // namespace vurn::db
