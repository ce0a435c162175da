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
#include "prints/report_period.h"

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

namespace vurn::prints {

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
    // Rows go to the table as they are added, for a computation that reads
    // nothing more on the common connection (it may read on the account
    // set's): until flush() that connection takes no other statement
    // (RowInserter::sendAsAdded).
    void sendAsAdded();
    // Empties the table before the first row, with no round trip of its own
    // (RowInserter::emptyFirst): called before the computation runs.
    void emptyFirst();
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

}  // namespace vurn::prints
