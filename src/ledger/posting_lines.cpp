/*
 * Turns a voucher kind into a table of columns plus one query, then uses that table both to set up
 * a list view and to fill it. The tables are built once and shared by layOutPostingLines and
 * readPostingLines, so the texts of a row come out in the same order as the columns laid out. Nine
 * kinds have a table: seven share one builder, while opening balances and adjustments have their
 * own. A kind without a table gets no columns and no rows. Each query takes one voucher number and
 * is run again for every number asked for.
 */
#include "ledger/posting_lines.h"

#include "common/text.h"
#include "platform/list_view.h"

namespace vurn::ledger {

namespace {

QString utf8(const char* s) { return QString::fromUtf8(s); }

// The catalogue as one row per code, so a code that two rows share never
// shows a line twice.
const char* const kMaterials =
    "(SELECT WZBM, MAX(WZMC) AS WZMC, MAX(WZGG) AS WZGG, MAX(DW) AS DW, MAX(PP) AS PP, MAX(CD) AS CD "
    "FROM WZLB GROUP BY WZBM)";

// Text: as stored; Trimmed: ordinary blanks removed at both ends.
enum class Cell { Text, Trimmed, Quantity, Price, Amount, Nothing };

// One column of a line list, used for both its heading and its cells. A width of 0 hides the
// column.
struct LineCol {
    QString heading;
    int width;
    // 'C' centres and 'R' aligns right; any other letter aligns left.
    char align;
    Cell cell;
    // The result column the cell is read from, by the name the query gives it; empty for a Nothing
    // cell, which reads none.
    QString column;
};

// Everything a kind's list needs. Each column name in cols must appear in the select list of sql,
// because cells are looked up by name.
struct LineDef {
    std::vector<LineCol> cols;
    QString sql;  // one ? for the number
    int icon;
};

// Width of the code, name, size, figure and remark columns in the posting layout; the reversal
// layout replaces it with 1440.
const int kWide = 2540;

// Name, size and model, unit, brand and origin of a material alias.
std::vector<LineCol> catalogue(const char* alias, const char* const headings[5], int brandWidth) {
    // The alias is put before each field to form the result name, so alias "M" gives MWZMC and
    // alias "C" gives CWZMC. The queries must name their catalogue columns the same way. The order
    // matches the headings passed in.
    static const char* const fields[5] = {"WZMC", "WZGG", "DW", "PP", "CD"};
    std::vector<LineCol> out;
    for (int i = 0; i < 5; ++i)
        out.push_back({utf8(headings[i]), i == 2 ? 1764 : i > 2 ? brandWidth : kWide, i < 2 ? 'L' : 'C', Cell::Trimmed,
                       QLatin1String(alias) + QLatin1String(fields[i])});
    return out;
}

// Builds the table for kinds whose line holds one material with one quantity, price and amount.
// The word goes before the three figure headings, so "入库" gives "入库数量".
LineDef oneSided(VoucherKind kind, const char* word) {
    static const char* const headings[5] = {"   物资名称", "   物资规格", "常用单位", "物资品牌", "物资产地"};
    const auto heading = [&](const char* what) { return utf8(word) + utf8(what); };
    LineDef d;
    d.cols.push_back({utf8("   物资编码"), kWide, 'L', Cell::Text, utf8("WZBM")});
    for (const LineCol& c : catalogue("M", headings, 1587)) d.cols.push_back(c);
    d.cols.push_back({heading("数量   "), kWide, 'R', Cell::Quantity, utf8("SL")});
    d.cols.push_back({heading("单价   "), kWide, 'R', Cell::Price, utf8("DJ")});
    d.cols.push_back({heading("金额   "), kWide, 'R', Cell::Amount, utf8("JE")});
    d.cols.push_back({utf8("   备    注"), kWide, 'L', Cell::Trimmed, utf8("BEI")});
    // The hidden column has no source name and its cells stay empty, but it still takes a place in
    // each row, so the texts and columns keep matching.
    d.cols.push_back({utf8("ID"), 0, 'L', Cell::Nothing, {}});
    // The left join keeps a line whose material is not in the catalogue. L.ID settles the order of
    // lines with the same material, so they come out alike on each read.
    d.sql = QStringLiteral("SELECT L.WZBM, L.SL, L.DJ, L.JE, L.BEI, M.WZMC AS MWZMC, M.WZGG AS MWZGG, M.DW AS MDW, "
                           "M.PP AS MPP, M.CD AS MCD FROM %1 L LEFT JOIN %2 M ON M.WZBM = L.WZBM "
                           "WHERE L.BH = ? ORDER BY L.WZBM ASC, L.ID ASC")
                .arg(db::lineTableOf(kind), QLatin1String(kMaterials));
    d.icon = 4;
    return d;
}

// Unlike the other layouts this one has cumulative receipt and issue figures after the balance,
// and neither a remark nor a hidden column.
LineDef opening() {
    static const char* const headings[5] = {"   物资名称", "   物资规格", "常用单位", "物资品牌", "物资产地"};
    LineDef d;
    d.cols.push_back({utf8("   物资编码"), kWide, 'L', Cell::Text, utf8("WZBM")});
    for (const LineCol& c : catalogue("M", headings, 1587)) d.cols.push_back(c);
    d.cols.push_back({utf8("结存数量   "), kWide, 'R', Cell::Quantity, utf8("SL")});
    d.cols.push_back({utf8("结存单价   "), kWide, 'R', Cell::Price, utf8("DJ")});
    d.cols.push_back({utf8("结存金额   "), kWide, 'R', Cell::Amount, utf8("JE")});
    d.cols.push_back({utf8("累计入库数量 "), kWide, 'R', Cell::Quantity, utf8("RSL")});
    d.cols.push_back({utf8("累计入库金额 "), kWide, 'R', Cell::Amount, utf8("RJE")});
    d.cols.push_back({utf8("累计出库数量 "), kWide, 'R', Cell::Quantity, utf8("CSL")});
    d.cols.push_back({utf8("累计出库金额 "), kWide, 'R', Cell::Amount, utf8("CJE")});
    // Here %1 is the catalogue and %2 the line table, the reverse of the one-sided query; the
    // arguments below follow that order.
    d.sql = QStringLiteral("SELECT L.WZBM, L.SL, L.DJ, L.JE, L.RSL, L.RJE, L.CSL, L.CJE, M.WZMC AS MWZMC, "
                           "M.WZGG AS MWZGG, M.DW AS MDW, M.PP AS MPP, M.CD AS MCD FROM %2 L LEFT JOIN %1 M "
                           "ON M.WZBM = L.WZBM WHERE L.BH = ? ORDER BY L.WZBM ASC, L.ID ASC")
                .arg(QLatin1String(kMaterials), db::lineTableOf(VoucherKind::OpeningBalance));
    d.icon = 3;
    return d;
}

// A line carries two materials, so the catalogue is joined twice: as C for the outgoing side and
// as R for the incoming one. The aliases match the prefixes of the line's own columns, such as CSL
// and RSL, without any name occurring twice.
LineDef adjustment() {
    static const char* const out[5] = {"  物资名称-", "  物资规格-", "常用单位", "物资品牌-", "物资产地-"};
    static const char* const in[5] = {"  物资名称+", "  物资规格+", "常用单位", "物资品牌+", "物资产地+"};
    LineDef d;
    d.cols.push_back({utf8("  物资编码-"), kWide, 'L', Cell::Trimmed, utf8("CWZBM")});
    for (const LineCol& c : catalogue("C", out, 1764)) d.cols.push_back(c);
    d.cols.push_back({utf8("减少数量   "), kWide, 'R', Cell::Quantity, utf8("CSL")});
    d.cols.push_back({utf8("物资单价   "), kWide, 'R', Cell::Price, utf8("CDJ")});
    d.cols.push_back({utf8("减少金额   "), kWide, 'R', Cell::Amount, utf8("CJE")});
    d.cols.push_back({utf8("  物资编码+"), kWide, 'L', Cell::Trimmed, utf8("RWZBM")});
    for (const LineCol& c : catalogue("R", in, 1764)) d.cols.push_back(c);
    d.cols.push_back({utf8("增加数量   "), kWide, 'R', Cell::Quantity, utf8("RSL")});
    d.cols.push_back({utf8("物资单价   "), kWide, 'R', Cell::Price, utf8("RDJ")});
    d.cols.push_back({utf8("增加金额   "), kWide, 'R', Cell::Amount, utf8("RJE")});
    d.cols.push_back({utf8("   备    注"), kWide, 'L', Cell::Text, utf8("BEI")});
    d.sql = QStringLiteral("SELECT L.CWZBM, L.CSL, L.CDJ, L.CJE, L.RWZBM, L.RSL, L.RDJ, L.RJE, L.BEI, "
                           "C.WZMC AS CWZMC, C.WZGG AS CWZGG, C.DW AS CDW, C.PP AS CPP, C.CD AS CCD, "
                           "R.WZMC AS RWZMC, R.WZGG AS RWZGG, R.DW AS RDW, R.PP AS RPP, R.CD AS RCD "
                           "FROM %2 L LEFT JOIN %1 C ON C.WZBM = L.CWZBM LEFT JOIN %1 R ON R.WZBM = L.RWZBM "
                           "WHERE L.BH = ? ORDER BY L.CWZBM ASC, L.ID ASC")
                .arg(QLatin1String(kMaterials), db::lineTableOf(VoucherKind::SpecAdjust));
    d.icon = 4;
    return d;
}

// Returns the shared table of a kind, or nullptr for one that has no line list, such as a
// stocktake. The tables are static, so the pointer stays valid after the call.
const LineDef* defOf(VoucherKind kind) {
    static const LineDef opening_ = opening(), adjustment_ = adjustment(), in = oneSided(VoucherKind::StockIn, "入库"),
                         ret = oneSided(VoucherKind::PurchaseReturn, "退货"),
                         transfer = oneSided(VoucherKind::Transfer, "调整"),
                         outgoing = oneSided(VoucherKind::StockOut, "出库"),
                         back = oneSided(VoucherKind::ReturnToStock, "退库"), scrap = oneSided(VoucherKind::Scrap, "报废"),
                         arrival = oneSided(VoucherKind::Arrival, "到货");
    switch (kind) {
    case VoucherKind::OpeningBalance: return &opening_;
    case VoucherKind::StockIn: return &in;
    case VoucherKind::PurchaseReturn: return &ret;
    case VoucherKind::Transfer: return &transfer;
    case VoucherKind::SpecAdjust: return &adjustment_;
    case VoucherKind::StockOut: return &outgoing;
    case VoucherKind::ReturnToStock: return &back;
    case VoucherKind::Scrap: return &scrap;
    case VoucherKind::Arrival: return &arrival;
    default: return nullptr;
    }
}

// Gives the text of one cell from the statement's current row. NULL becomes an empty text, which
// covers the catalogue fields of a material the left join did not find.
QString cellText(const LineCol& c, const db::Statement& s) {
    // Must come before the lookup, since such a column has no name to look up.
    if (c.cell == Cell::Nothing) return {};
    const int i = s.indexOf(c.column);
    if (s.isNull(i)) return {};
    switch (c.cell) {
    case Cell::Text: return s.text(i);
    case Cell::Trimmed: return common::trimBlanks(s.text(i));
    case Cell::Quantity: return formatQuantity(s.money(i));
    case Cell::Price: return formatPrice(s.money(i));
    case Cell::Amount: return formatAmount(s.money(i));
    case Cell::Nothing: break;
    }
    return {};
}

Qt::Alignment alignmentOf(char a) {
    return a == 'C' ? Qt::AlignHCenter : a == 'R' ? Qt::AlignRight : Qt::AlignLeft;
}

}  // namespace

// The reversal window's width of a column: 1440 but the catalogue's unit
// (1000), brand and origin (900; the adjustment's 1000); hidden stays hidden.
int reversalWidth(const LineCol& c, VoucherKind kind) {
    // Tested first, or the hidden column would fall through to 1440 and appear.
    if (c.width == 0) return 0;
    static const QStringList unit = {QStringLiteral("MDW"), QStringLiteral("CDW"), QStringLiteral("RDW")};
    static const QStringList brandOrigin = {QStringLiteral("MPP"), QStringLiteral("MCD"), QStringLiteral("CPP"),
                                            QStringLiteral("CCD"), QStringLiteral("RPP"), QStringLiteral("RCD")};
    // Columns are recognised by result name, so a new catalogue alias has to be added to these
    // lists too. For example MDW goes from 1764 to 1000, while MPP goes from 1587 to 900.
    if (unit.contains(c.column)) return 1000;
    if (brandOrigin.contains(c.column)) return kind == VoucherKind::SpecAdjust ? 1000 : 900;
    return 1440;
}

void layOutPostingLines(platform::ListView& list, VoucherKind kind, LineListWidths widths) {
    const LineDef* d = defOf(kind);
    if (!d) return;
    for (const LineCol& c : d->cols)
        list.addColumn(c.heading, widths == LineListWidths::Reversal ? reversalWidth(c, kind) : c.width,
                       alignmentOf(c.align));
}

std::vector<platform::ListLine> readPostingLines(const db::Connection& accountSet, VoucherKind kind,
                                                 const QStringList& numbers) {
    std::vector<platform::ListLine> lines;
    const LineDef* d = defOf(kind);
    // Returns before a statement is made when there is nothing to read.
    if (!d || numbers.isEmpty()) return lines;
    db::Statement s(accountSet, d->sql);
    for (const QString& number : numbers) {
        // The same statement is run again for each number, which keeps the lines grouped by
        // voucher in the caller's order. A number given twice yields its lines twice.
        s.exec({number});
        while (s.next()) {
            platform::ListLine line;
            // One text is added for every column, empty ones included, so that later texts do not
            // shift to the left.
            for (const LineCol& c : d->cols) line.texts.append(cellText(c, s));
            line.icon = d->icon;
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

}  // namespace vurn::ledger
