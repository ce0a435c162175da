#pragma once
// The stocktake gain and loss rows without widgets: the decision that
// turns a counted figure into a row, the save of a count sheet, the reading,
// change and removal of one row by its ID, and the copy of rows into the
// print table. Each change runs in one transaction and re-reads the posted
// flag from the database; no value is ever taken from a list's text.

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "base/money.h"
#include "base/session.h"
#include "common/account_period.h"
#include "common/list_kind.h"
#include "db/connection.h"

namespace vurn::vouchers::stocktake {

// The kind texts of a row: gain, loss, and the no-difference kind that is
// never stored.
QString gainText();  // "盘盈"
QString lossText();  // "盘亏"
QString noneText();  // "无"

// One counted material's row: its kind and the absolute differences. The
// quantity decides whenever it differs; the amount only when it does not.
struct Difference {
    QString kind;
    Money quantity;  // |counted - book|
    Money amount;    // |counted - book|
    bool any() const { return kind != noneText(); }
};
Difference decide(Money bookQuantity, Money bookAmount, Money countedQuantity, Money countedAmount);

// One data row of the count sheet.
struct CountLine {
    QString code;
    Money bookQuantity;
    Money bookAmount;
    Money countedQuantity;
    Money countedAmount;
    QString remark;
};

// A count of one warehouse in one account period.
struct Count {
    QString warehouseCode;
    qint64 year = 0;
    qint64 month = 0;
    QDate date;
    QString maker;
    QString auditor;
    std::vector<CountLine> lines;
};

// The rows a warehouse already holds in the period, and whether any is posted.
struct EarlierCount {
    qint64 rows = 0;
    bool posted = false;
};
EarlierCount earlierCount(const db::Connection& accountSet, const QString& warehouseCode, qint64 year, qint64 month);

enum class CountSaveOutcome {
    Saved,
    Posted,       // a row of the warehouse and period is posted: nothing written
    Unconfirmed,  // an earlier count exists and no overwrite was confirmed: nothing written
    PeriodMoved,  // another workstation closed the count's month: nothing written
};
struct CountSaveResult {
    CountSaveOutcome outcome = CountSaveOutcome::Saved;
    int written = 0;  // rows inserted
    std::optional<common::AccountPeriod> storedPeriod;  // PeriodMoved: the set's period now
};

// Saves the count in one transaction: the count's period (the session's)
// must be the stored one; the check for an earlier count of the warehouse and
// period and the writing run under one lock of that warehouse and period;
// with `overwrite` the unposted earlier count (only that warehouse's rows) is
// removed first; one unposted row is written per line with a difference.
// Throws db::DbError (nothing is then changed).
CountSaveResult saveCount(db::Connection& accountSet, const Count& count, bool overwrite);

// A stored row with its material and warehouse names (empty when their
// master rows are gone).
struct StoredRow {
    qint64 id = 0;
    QString code;
    QString materialName;
    QString warehouseCode;
    QString warehouseName;
    QString kind;
    Money quantity;
    Money amount;
    QString remark;
    QDate date;
    qint64 year = 0;
    qint64 month = 0;
    bool posted = false;
};
std::optional<StoredRow> loadRow(const db::Connection& accountSet, qint64 id);

// What a row's editor changes.
struct RowEdit {
    QString kind;
    Money quantity;
    Money amount;
    QString remark;
    QDate date;
};

enum class RowChange { Done, Posted, Gone, PeriodMoved };
struct RowChangeResult {
    RowChange outcome = RowChange::Done;
    std::optional<common::AccountPeriod> storedPeriod;  // PeriodMoved: the set's period now
};
// Changes the row while it is unposted and the session's period is the
// stored one. Throws db::DbError.
RowChangeResult updateRow(db::Connection& accountSet, const Session& session, qint64 id, const RowEdit& edit);
// Deletes the row likewise. Throws db::DbError.
RowChangeResult deleteRow(db::Connection& accountSet, const Session& session, qint64 id);

// Appends the rows the query selects to the print table DY_PD of the common
// connection: the quantity times the material's factor (1 when the material
// or its factor is missing) with its accounting unit, the amount times the
// exchange factor, texts cut to the print columns. Returns the rows written.
// Runs inside the caller's transaction on the common connection.
int fillStocktakePrint(const db::Connection& common, const db::Connection& accountSet, Money exchangeFactor,
                       const common::BoundQuery& query);

}  // namespace vurn::vouchers::stocktake
