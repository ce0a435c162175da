#pragma once
// The stock status query's two computations, without widgets:
//   - KCDQ, the stock book as it stands: one streamed statement over KC with
//     the material's and the warehouse's names, figures as booked;
//   - KCSJD, the stock of every stock-book pair at the end of an account
//     period or of a range of business dates, rebuilt from the vouchers: the
//     pair list plus the stock figures of the movement totals up to the
//     period's end (one grouped statement over every kind), joined here, the net quantity times the material's factor and the net
//     amount times the exchange factor, each rounded once.
// Every voucher counts, posted or not. A stock row whose material or
// warehouse row is gone is still listed (empty names, factor 0).

#include "base/money.h"
#include "db/connection.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace vurn::queries {

// The dialog's boxes, untrimmed; a box of blanks adds no condition. The
// warehouse matches exactly, the material code from its start, the name
// anywhere.
struct StockStatusFilter {
    QString warehouse;
    QString materialCode;
    QString materialName;
};

// One row of the result: a material in a warehouse.
struct StockStatusRow {
    QString material;
    QString name;
    QString spec;
    QString unit;
    QString brand;
    QString origin;
    Money quantity;
    Money price;  // amount / quantity; 0 when the quantity is 0
    Money amount;
    QString warehouse;  // code
    QString warehouseName;
};

using StockStatusSink = std::function<void(const StockStatusRow&)>;
// The progress bar: value and maximum.
using StockStatusProgress = std::function<void(int value, int maximum)>;

// The stock book, by material code and warehouse. Returns the rows given.
// Throws db::DbError.
int KCDQ(const db::Connection& accountSet, const StockStatusFilter& filter, const StockStatusSink& sink,
         const StockStatusProgress& progress = {});

// The period of KCSJD as the dialog's boxes hold it.
struct StockPeriod {
    enum class Mode { AccountPeriod = 1, BusinessDates = 2 };
    Mode mode = Mode::AccountPeriod;
    QString yearText;
    QString monthText;
    QDate from;
    QDate to;
};

// By account period the year and the month must be whole numbers (blanks
// around them allowed): "对不起，账套年月必须是数字，请重新输入！". A month
// above 12 is the year's end. Nothing when the period may run.
std::optional<QString> refuseStockPeriod(const StockPeriod& period);

// The stock at the end of the period: by account period every voucher of a
// period up to and including (year, month), whatever its date; by dates every
// voucher dated up to the last date (a first date after the last: dated
// before the first date). Returns the rows given. Throws db::DbError, or
// std::invalid_argument for a period refuseStockPeriod refuses.
int KCSJD(const db::Connection& accountSet, Money exchangeFactor, const StockPeriod& period,
          const StockStatusFilter& filter, const StockStatusSink& sink, const StockStatusProgress& progress = {});

}  // namespace vurn::queries
