/*
 * Defines the grid of the material query result and prints it. Printing works from the rows
 * already shown, not from a new query: their texts are written to the table DY_TJCX through the
 * common connection, and the report dy_tjcx.rpt is requested with two heading formulas. The grid
 * columns, the print column names and the column constants describe one layout and have to stay in
 * step.
 */
#include "queries/query_result.h"

#include "platform/dialogs.h"
#include "platform/report/print_tables.h"
#include "prints/list_print.h"
#include "prints/voucher_print.h"

#include <QDate>

#include <iterator>

namespace vurn::queries {

namespace pr = platform::report;
using platform::CellFormat;
using platform::ResultColumn;

// The list is built on the first call and kept for the life of the program, so callers may hold
// the reference.
const std::vector<ResultColumn>& queryResultColumns() {
    static const std::vector<ResultColumn> columns = [] {
        const Qt::Alignment left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
        std::vector<ResultColumn> c = {
            {QString(), 0, left, CellFormat::Text},
            {QString(), 0, left, CellFormat::Text},
            {QStringLiteral("   凭单编号"), 1300, left, CellFormat::Text},
            {QStringLiteral("   手工编号"), 1300, left, CellFormat::Text},
            {QStringLiteral("业务日期"), 1300, centre, CellFormat::Date},
            {QStringLiteral("   物资编码"), 1300, left, CellFormat::Text},
            {QStringLiteral("   物资名称"), 1300, left, CellFormat::Text},
            {QStringLiteral("   物资规格"), 1300, left, CellFormat::Text},
            {QStringLiteral("单位"), 800, centre, CellFormat::Text},
            {QStringLiteral("    物资品牌"), 1300, left, CellFormat::Text},
            {QStringLiteral("   物资产地"), 1300, left, CellFormat::Text},
            {QStringLiteral("数量     "), 1300, right, CellFormat::Quantity},
            {QStringLiteral("单价     "), 1300, right, CellFormat::Price},
            {QStringLiteral("金额     "), 1300, right, CellFormat::Amount},
            {QStringLiteral("   备    注"), 1300, left, CellFormat::Text},
            {QStringLiteral("   仓库名称"), 1300, left, CellFormat::Text},
            {QStringLiteral("   供方名称"), 1300, left, CellFormat::Text},
            {QStringLiteral("   领料单位"), 1300, left, CellFormat::Text},
            {QStringLiteral("   合同编号"), 1300, left, CellFormat::Text},
            {QStringLiteral("   发票编号"), 1300, left, CellFormat::Text},
            {QStringLiteral("     楼号"), 1300, left, CellFormat::Text},
            {QStringLiteral("     栋号"), 1300, left, CellFormat::Text},
            {QStringLiteral("    账套年"), 1300, left, CellFormat::Text},
            {QStringLiteral("    账套月"), 1300, left, CellFormat::Text},
            {QStringLiteral("   所属账类"), 1300, left, CellFormat::Text},
        };
        return c;
    }();
    return columns;
}

namespace {

// The print table's columns for grid columns 2 to 24, in order.
const char* const kPrintColumns[] = {"BH",  "SBH", "RQ",  "WZBM", "WZMC", "GG",  "DW",   "PP",
                                     "CD",  "SL",  "DJ",  "JE",   "BEI",  "CMC", "GYS",  "LLDW",
                                     "HTH", "FPH", "LH",  "DH",   "ZN",   "ZY",  "ZL"};
// Catches a missing or extra name at compile time, but not two names swapped; the order must still
// be checked by hand against the grid.
static_assert(std::size(kPrintColumns) == QueryResultColumnCount - VoucherNumberColumn);

// A figure as its text shows it; an empty text, or one that is no figure, is 0.
Money shownFigure(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return Money();
    return Money::parse(t).value_or(Money());
}

}  // namespace

// Replaces the table's content with the given rows and returns their number. Values are taken from
// the displayed texts, so the print carries the same rounding as the grid.
int FillQueryResultPrint(const db::Connection& common, const platform::ResultRows& rows) {
    const QString table = QStringLiteral("DY_TJCX");
    // Runs even when there are no rows, so an earlier listing cannot appear in this print.
    common.exec(QStringLiteral("DELETE FROM DY_TJCX"));
    QStringList names, marks;
    for (const char* n : kPrintColumns) {
        names << QLatin1String(n);
        marks << QStringLiteral("?");
    }
    db::Statement insert(common, QStringLiteral("INSERT INTO DY_TJCX(%1) VALUES(%2)")
                                     .arg(names.join(u','), marks.join(u',')));
    std::vector<db::Value> values;
    values.reserve(names.size());
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Without this the second row would bind 46 values to 23 placeholders.
        values.clear();
        for (int c = VoucherNumberColumn; c < QueryResultColumnCount; ++c) {
            const QString shown = rows.text(r, c);
            // The names start at the voucher number, hence the offset: the date in grid column 4
            // takes names[2], "RQ".
            const QString& column = names[c - VoucherNumberColumn];
            switch (c) {
            // An empty or differently written date text gives an invalid QDate, not an error.
            case DateColumn: values.emplace_back(QDate::fromString(shown, QStringLiteral("yyyy-MM-dd"))); break;
            case QuantityColumn:
            case PriceColumn:
            case AmountColumn: values.emplace_back(shownFigure(shown)); break;
            // The fitting depends on the target column, so table and column name go along with the
            // text.
            default: values.emplace_back(pr::fitPrintColumn(table, column, shown)); break;
            }
        }
        insert.exec(values);
    }
    return rows.rowCount();
}

// The company name is read through the account set's connection, while the set's name comes from
// the session.
pr::ReportRequest QueryResultReportRequest(const Session& session, const db::Connection& accountSet) {
    pr::ReportRequest r;
    r.templateName = QStringLiteral("dy_tjcx.rpt");
    r.formulas.insert(QStringLiteral("DWMC"), prints::CompanyName(accountSet));
    r.formulas.insert(QStringLiteral("ZTMC"), session.CurSetName);
    return r;
}

bool PrintQueryResult(QWidget* parent, const Session& session, db::Databases& databases,
                      const platform::ResultRows& rows, pr::Destination destination, const QString& pdfPath) {
    // The fill reads cells by fixed position, so rows of another layout are turned away before the
    // print table is touched.
    if (rows.columnCount() != QueryResultColumnCount) return false;
    // The two callbacks use different databases: the request reads the account set, the fill
    // writes to the common one. Both capture by reference, so session and rows must outlive their
    // use.
    return prints::deliverListPrint(
        parent, databases,
        [&session](const db::Connection& accountSet) { return QueryResultReportRequest(session, accountSet); },
        QStringLiteral("DY_TJCX"), destination, pdfPath,
        [&rows](const db::Connection& common) { FillQueryResultPrint(common, rows); });
}

}  // namespace vurn::queries
