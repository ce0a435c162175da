#pragma once
// The two material queries (by material name, and by any combination of
// conditions) as one builder over the eleven row sources: the opening
// balances, the lines of the five voucher kinds with a head of their own,
// the stocktake rows, and both sides of transfers and of size
// adjustments, each taken from the kind catalogue's movements. A run is a
// list of sources the chosen kind text calls for; each source is one bound
// statement whose rows its filler's column mapping puts into the result.
//
// The windows differ only in the conditions they hand over: the query by
// name fills the five material boxes, the combined query all fifteen.
//
//     QueryConditions c;  c.boxes[MaterialNameBox] = "钢";
//     const ResultFill f = RunQueryByName(dbs.AccountSetDatabase, rows, "全部账类", c);

#include "db/connection.h"
#include "platform/result_rows.h"
#include "prints/report_run.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace vurn::queries {

// The row sources, in the order of a full run.
enum class RowSource {
    Opening,
    StockIn,
    PurchaseReturn,
    StockOut,
    ReturnToStock,
    Scrap,
    Stocktake,
    TransferOut,
    TransferIn,
    SpecAdjustOut,
    SpecAdjustIn,
};
inline constexpr int kRowSourceCount = int(RowSource::SpecAdjustIn) + 1;

// The boxes of the query windows, by the index of their box TB1(i).
enum QueryBox : int {
    MaterialCodeBox,
    MaterialNameBox,
    SpecBox,
    BrandBox,
    OriginBox,
    VoucherNumberBox,
    ManualNumberBox,
    WarehouseCodeBox,
    WarehouseNameBox,
    SupplierBox,
    ContractBox,
    InvoiceBox,
    UnitBox,
    BuildingBox,
    BlockBox,
    QueryBoxCount
};

// The query windows' date modes are the report dialogs' own.
using prints::DateMode;

// A snapshot of a query window's conditions when its query button is pressed.
struct QueryConditions {
    // As typed: a box of blanks adds no condition; any other text is found
    // anywhere in its column, literally ("%", "_" and quotes included) and
    // whatever the case of its letters.
    std::array<QString, QueryBoxCount> boxes;
    // The warehouse code box holds a warehouse chosen from its picker (and
    // not typed over since): its code matches exactly, not as contained text.
    bool warehousePicked = false;
    DateMode dateMode = DateMode::All;
    int year = 0;  // DateMode::AccountPeriod
    int month = 0;
    QDate from;  // DateMode::BusinessDates
    QDate to;
};

// One source of a run, with the sub-kind text its heads must hold (empty:
// every sub-kind; only the four kinds with sub-kinds take one).
struct SourceRun {
    RowSource source = RowSource::Opening;
    QString kind;
    bool operator==(const SourceRun&) const = default;
};

// The 26 texts of both windows' kind box, in their order.
const QStringList& queryKindTexts();

// The sources a kind text runs, in order: "全部账类" and the empty text the
// full run; a text outside the table (one with a blank more, say) nothing.
// The query by name runs stock-in alone for "**全部入库**"; the combined
// query adds the receiving side of transfers and the gains of adjustments
// (and the sending side and the losses for "**全部出库**").
std::vector<SourceRun> nameQueryRun(const QString& kindText);
std::vector<SourceRun> conditionQueryRun(const QString& kindText);

// One statement with its bound values.
struct QueryStatement {
    QString sql;
    std::vector<db::Value> values;
};

// The statement of one source under the conditions. Master rows are joined
// with LEFT JOIN, so a line whose material, warehouse or partner is gone
// still shows; rows come by business date, then voucher number and line.
QueryStatement sourceStatement(db::Engine e, const SourceRun& run, const QueryConditions& c);

// The fillers: a source's statement with the column mapping of its rows in
// the result's 25 columns. Each reads its fields by name; a NULL shows empty.
platform::ResultSource FillOpeningRows(QueryStatement s);
platform::ResultSource FillStockInRows(QueryStatement s);
platform::ResultSource FillPurchaseReturnRows(QueryStatement s);
platform::ResultSource FillStockOutRows(QueryStatement s);
platform::ResultSource FillReturnToStockRows(QueryStatement s);
platform::ResultSource FillScrapRows(QueryStatement s);
platform::ResultSource FillStocktakeRows(QueryStatement s);
// The label goes into the kind column ("调库出", "调库入").
platform::ResultSource FillTransferRows(QueryStatement s, const QString& label);
// The statement of an adjustment's side reads that side's material and figures.
platform::ResultSource FillSpecAdjustRows(QueryStatement s, const QString& label);

// The kind text the rows of a transfer or adjustment side carry.
QString sideLabel(RowSource source);

// A source's statement handed to its filler.
platform::ResultSource querySource(db::Engine e, const SourceRun& run, const QueryConditions& c);

// Appends the rows of the sources the kind text calls for, in order. A
// failure ends the run there and keeps the rows read (ResultRows::append).
platform::ResultFill RunQueryByName(const db::Connection& c, platform::ResultRows& rows, const QString& kindText,
                                    const QueryConditions& conditions);
platform::ResultFill RunConditionQuery(const db::Connection& c, platform::ResultRows& rows, const QString& kindText,
                                       const QueryConditions& conditions);

// The account year and month of date mode 1 as typed: whole numbers, blanks
// around them allowed; nothing when either is not.
struct AccountPeriod {
    int year = 0;
    int month = 0;
};
std::optional<AccountPeriod> accountPeriod(const QString& yearText, const QString& monthText);
// "对不起，账套年月必须是数字，请重新输入！"
QString periodNotANumberText();

// What the user is told when a run stopped on a database failure.
QString incompleteRunText(int rowsShown, const QString& reason);

}  // namespace vurn::queries
