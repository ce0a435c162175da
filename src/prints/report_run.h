#pragma once
// One run of a report dialog, without widgets: the period the dialog's boxes
// held when the preview started, its check and its caption, and the fill of
// the report's private BB_ table. The fill runs in one transaction on the
// common connection: the table is emptied, the computation's rows go in
// through the table's row inserter, the all-zero rows go when the settings hide
// them, and the rows are read back and laid out before the commit. A failure
// anywhere rolls the table back and throws; nothing is printed.
//
//     ReportRun run;
//     run.table = {QStringLiteral("BB_RKGYS"), {"GYSBH", "MC", "SL", "DJ", "JE"}, {"SL", "DJ", "JE"}};
//     run.templateName = QStringLiteral("rkgys.rpt");
//     run.formulas = {{"MC", title}, {"SJD", ReadReportPeriod(c.period, PeriodWording::styleA())}};
//     run.compute = [&](ReportRows& rows) {
//         for (...) rows.add({code, name, quantity, price, amount});
//     };
//     PreparedReport p = FillReport(session, databases, run);

#include "base/money.h"
#include "base/session.h"
#include "db/databases.h"
#include "db/row_inserter.h"
#include "platform/report/report_output.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace vurn::reports {

// The period of a report: the index of the period option chosen.
enum class DateMode {
    All = 0,            // "全部凭单": no period condition
    AccountPeriod = 1,  // "按账套年月": the year and month boxes
    BusinessDates = 2,  // "按业务日期": the two dates, both included
};

// The period boxes as they stood when the preview started.
struct ReportPeriod {
    DateMode mode = DateMode::All;
    QString yearText;   // as typed
    QString monthText;
    QDate from;
    QDate to;

    // The year and month as numbers, once the period has passed its check.
    int year() const;
    int month() const;

    // By business dates, the last day that what came before the first date
    // and the dates themselves reach together: the last date, or the day
    // before the first when the first lies after the last (the dates then
    // hold nothing, and a stock figure is the stock before the first date).
    QDate throughDate() const;
};

// "对不起，账套年月必须是数字，请重新输入！"
QString periodNotNumberText();
// "对不起，开始日期不能晚于结束日期，请重新选择！"
QString firstDateAfterLastText();

// The refusal of a period, or nothing when it may run: by account period the
// year must be digits (1 to 9999) and the month digits from 1 to 12, blanks
// around them allowed. Any two business dates run: a first date after the
// last gives an empty period. The other mode's boxes are not looked at.
std::optional<QString> refusePeriod(const ReportPeriod& period);

// The refusal of a first business date after the last, or nothing: for the
// payment and receipt ledgers, whose range is walked day by day.
std::optional<QString> refuseReversedDates(const ReportPeriod& period);

// How a dialog words its period caption (the formula SJD).
struct PeriodWording {
    QString allVouchers;    // mode 0
    QString prefix;         // before the year or the first date
    QString monthEnd;       // after the month
    QString dateSeparator;  // between the two dates

    // "全部凭单"; "时间段 2003 年 6 月 " (a blank after 月); "时间段 2003-06-01 - 2003-06-30".
    static PeriodWording styleA();
    // "时间段为 2003 年 6 月"; "时间段为 2003-06-01 至 2003-06-30".
    static PeriodWording styleB();
};

// The period step of a preview: the caption of the period (the formula SJD),
// the year and month texts as typed, the dates as YYYY-MM-DD. The mode comes
// with the snapshot.
QString ReadReportPeriod(const ReportPeriod& period, const PeriodWording& wording);

// The dialog's boxes when the preview started: what the computation reads,
// never the live controls.
struct ReportConditions {
    ReportPeriod period;
    std::map<int, QString> texts;   // TB1(i), untrimmed
    std::map<int, QString> combos;  // CB1(i) other than the year and month
    QString caption;                // the window's caption

    // The text of TB1(i) or CB1(i); empty text when the dialog has none.
    QString text(int i) const;
    QString combo(int i) const;
};

// One value of a report row, of the column's type.
using ReportValue = db::RowValue;

// Where a computation writes its rows: the report table's inserter, each text
// held to its column's width. It also moves the dialog's progress bar.
class ReportRows {
public:
    // The bar's maximum and value; the dialog shows them.
    using Progress = std::function<void(int value, int maximum)>;

    ReportRows(const db::Connection& common, const QString& table, const QStringList& columns, Progress progress);
    ~ReportRows();
    ReportRows(const ReportRows&) = delete;
    ReportRows& operator=(const ReportRows&) = delete;

    // One row, its values in the order of the table's columns; a row with
    // another number of values is refused (std::invalid_argument). Rows may
    // be held and written many at once (a server round trip per row would
    // cost more than the report's sums); flush() writes what is held.
    void add(const std::vector<ReportValue>& values);
    void flush();
    // Rows go to the table as they are added, for a computation that has
    // done its reads before its first row: until flush() the connection
    // takes no other statement (RowInserter::sendAsAdded).
    void sendAsAdded();
    int count() const;

    void setProgressMaximum(int maximum);
    void advance(int by = 1);

private:
    std::unique_ptr<db::RowInserter> insert_;
    Progress progress_;
    int value_ = 0;
    int maximum_ = 0;
};

// The report's private table, the columns its computation gives, in order,
// and the columns whose all-zero rows the settings may hide (empty: the
// computation leaves such rows out itself).
struct ReportTable {
    QString name;  // "BB_RKGYS": one of the program's report tables
    QStringList columns;
    QStringList zeroColumns;
};

using ReportComputation = std::function<void(ReportRows& rows)>;

struct ReportRun {
    ReportTable table;
    // The report's other private tables, emptied with its own table (a
    // report whose computation writes several tables).
    QStringList alsoEmptied;
    QString templateName;             // "rkgys.rpt"
    QMap<QString, QString> formulas;  // the dialog's own, after DWMC and ZTMC
    ReportComputation compute;
};

// Checks the table and its columns against the schema catalogue: a report
// writes only the program's private report and print tables, by their own
// names. Throws std::invalid_argument.
void checkReportTable(const ReportTable& table);

// The request of the run: its template and formulas with DWMC (the company
// of the account set) and ZTMC (the account set's name) first.
platform::report::ReportRequest ReportRequestOf(const Session& session, const db::Connection& accountSet,
                                                const ReportRun& run);

// Fills the table and lays the report out, in one transaction on the common
// connection (see the top of this file); progress moves the dialog's bar.
// Throws db::DbError or the computation's own exception; the table then
// holds what it held before.
platform::report::PreparedReport FillReport(const Session& session, db::Databases& databases,
                                            const ReportRun& run, const ReportRows::Progress& progress = {});

}  // namespace vurn::reports
