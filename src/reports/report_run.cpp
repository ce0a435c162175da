/*
 * Turns the conditions of a report into a filled private table and a prepared report. FillReport
 * drives it: it checks the run's table and columns, gathers the formulas, and then in one
 * transaction empties the tables, lets the run's compute add its rows through ReportRows, drops
 * the zero rows where they are not wanted, prepares the report and commits. ReportRows collects
 * the rows into multi-row inserts, so flush must follow the last add before the table is read. The
 * period helpers stand apart from this: refusePeriod checks what was typed, and ReadReportPeriod
 * words it for the printed heading.
 */
#include "reports/report_run.h"

#include "common/text.h"
#include "db/column_width.h"
#include "db/schema.h"
#include "platform/report/print_tables.h"
#include "reports/voucher_print.h"

#include <algorithm>
#include <stdexcept>

namespace vurn::reports {

namespace pr = platform::report;

namespace {

// A text of digits only, after the blanks around it.
std::optional<int> digitsValue(const QString& text, int maxDigits) {
    // The length limit also keeps toInt from overflowing, as the callers allow four digits at
    // most. " 2024 " gives 2024; "20x3", "-5" and full-width digits give nothing.
    const QString t = common::trimBlanks(text);
    if (t.isEmpty() || t.size() > maxDigits) return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    return t.toInt();
}

std::optional<int> yearOf(const QString& text) {
    // Leaves the years 1 to 9999; "0000" is all digits but is refused here.
    const auto y = digitsValue(text, 4);
    return y && *y >= 1 ? y : std::nullopt;
}

std::optional<int> monthOf(const QString& text) {
    // "3" and "03" both give 3; "0" and "13" give nothing.
    const auto m = digitsValue(text, 2);
    return m && *m >= 1 && *m <= 12 ? m : std::nullopt;
}

QString date(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

const db::TableDef& reportTableDef(const QString& name) {
    // FillReport deletes all rows of the tables it is given, so a table that is not perConnection
    // must not get past this check.
    const db::TableDef* def = db::findTable(db::DatabaseKind::Common, name);
    if (!def || !def->perConnection)
        throw std::invalid_argument("a report writes only the program's private report tables");
    return *def;
}

const db::ColumnDef& columnDef(const db::TableDef& table, const QString& name) {
    // The match ignores case, and callers put the catalogue's own spelling into their SQL rather
    // than the text passed in.
    for (const db::ColumnDef& c : table.columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return c;
    throw std::invalid_argument("a report names a column its table does not have");
}

}  // namespace

// 0 stands for a text that is no year; yearOf never yields 0 itself, so the two cannot be
// confused. The month works the same way.
int ReportPeriod::year() const { return yearOf(yearText).value_or(0); }
int ReportPeriod::month() const { return monthOf(monthText).value_or(0); }

QString periodNotNumberText() { return QStringLiteral("对不起，账套年月必须是数字，请重新输入！"); }

QString firstDateAfterLastText() { return QStringLiteral("对不起，开始日期不能晚于结束日期，请重新选择！"); }

std::optional<QString> refusePeriod(const ReportPeriod& period) {
    switch (period.mode) {
    case DateMode::All: return std::nullopt;
    case DateMode::AccountPeriod:
        if (!yearOf(period.yearText) || !monthOf(period.monthText)) return periodNotNumberText();
        return std::nullopt;
    case DateMode::BusinessDates:
        // A range of one day, with both dates equal, passes.
        if (period.from.isValid() && period.to.isValid() && period.from > period.to) return firstDateAfterLastText();
        return std::nullopt;
    }
    return std::nullopt;
}

PeriodWording PeriodWording::styleA() {
    return {QStringLiteral("全部凭单"), QStringLiteral("时间段 "), QStringLiteral(" 月 "), QStringLiteral(" - ")};
}

PeriodWording PeriodWording::styleB() {
    return {QStringLiteral("全部凭单"), QStringLiteral("时间段为 "), QStringLiteral(" 月"), QStringLiteral(" 至 ")};
}

QString ReadReportPeriod(const ReportPeriod& period, const PeriodWording& wording) {
    switch (period.mode) {
    case DateMode::All: return wording.allVouchers;
    case DateMode::AccountPeriod:
        // The texts go in as typed, not as the parsed numbers: "2024" and "03" in style A give
        // "时间段 2024 年 03 月 ".
        return wording.prefix + period.yearText + QStringLiteral(" 年 ") + period.monthText + wording.monthEnd;
    case DateMode::BusinessDates: return wording.prefix + date(period.from) + wording.dateSeparator + date(period.to);
    }
    return QString();
}

// An index the snapshot does not hold reads as an empty text, so a caller cannot tell it from a
// box left empty.
QString ReportConditions::text(int i) const {
    const auto it = texts.find(i);
    return it == texts.end() ? QString() : it->second;
}

QString ReportConditions::combo(int i) const {
    const auto it = combos.find(i);
    return it == combos.end() ? QString() : it->second;
}

struct ReportRows::Column {
    QString name;
    db::ColumnType type;
    int width;  // of a text column, looked up once
};

ReportRows::ReportRows(const db::Connection& common, const QString& table, const QStringList& columns,
                       Progress progress)
    : common_(common), progress_(std::move(progress)) {
    const db::TableDef& def = reportTableDef(table);
    table_ = def.name;
    QStringList names, marks;
    for (const QString& c : columns) {
        const db::ColumnDef& col = columnDef(def, c);
        columns_.push_back({col.name, col.type, db::textColumnWidth(db::DatabaseKind::Common, def.name, col.name)});
        names << col.name;
        marks << QStringLiteral("?");
    }
    // Names from the catalogue only; every value is bound.
    columnList_ = QStringLiteral("INSERT INTO %1(%2) VALUES").arg(def.name, names.join(QLatin1Char(',')));
    // The marks of one row, such as "(?,?,?)" for three columns; the batch statement repeats it
    // once for each of its rows.
    const QString one = u'(' + marks.join(QLatin1Char(',')) + u')';
    insert_ = std::make_unique<db::Statement>(common, columnList_ + one);
    // A few thousand values per statement on the server, well inside its
    // limits; a few hundred on SQLite, whose driver looks each bound value
    // up among all of the statement's parameters (a cost that grows with
    // the square of their number).
    const int values = common.engine() == db::Engine::Sqlite ? 500 : 4000;
    // With 20 columns this gives 25 rows a batch on SQLite and 200 on the server. The inner max
    // avoids a division by zero for an empty column list, the outer one keeps a very wide table at
    // one row.
    batchRows_ = std::max(1, values / int(std::max<qsizetype>(1, columns.size())));
    // For a batch of one row batch_ stays null, and add sends each row through insert_.
    if (batchRows_ > 1) {
        QStringList rows;
        for (int i = 0; i < batchRows_; ++i) rows << one;
        batch_ = std::make_unique<db::Statement>(common, columnList_ + rows.join(QLatin1Char(',')));
    }
}

ReportRows::~ReportRows() = default;

// Values are matched to columns by position alone, so a row must follow the order of the column
// list given to the constructor. Only the number of values is checked.
void ReportRows::add(const std::vector<ReportValue>& values) {
    if (values.size() != columns_.size()) throw std::invalid_argument("a report row has the wrong number of values");
    std::vector<db::Value> bound;
    bound.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const ReportValue& v = values[i];
        if (const auto* s = std::get_if<QString>(&v)) {
            // A text is fitted to the column's width only where the column is a text column; a
            // text meant for a column of another type is bound unchanged.
            bound.emplace_back(columns_[i].type == db::ColumnType::Text ? db::fitTextWidth(*s, columns_[i].width) : *s);
        } else if (const auto* m = std::get_if<Money>(&v)) {
            bound.emplace_back(*m);
        } else if (const auto* n = std::get_if<qint64>(&v)) {
            bound.emplace_back(*n);
        } else if (const auto* d = std::get_if<QDate>(&v)) {
            bound.emplace_back(*d);
        } else {
            bound.emplace_back(db::Null{});
        }
    }
    // pending_ is one flat list, row after row, which is the order of the marks in the batch
    // statement.
    pending_.insert(pending_.end(), std::make_move_iterator(bound.begin()), std::make_move_iterator(bound.end()));
    ++pendingRows_;
    ++count_;
    if (pendingRows_ == batchRows_) {
        (batch_ ? *batch_ : *insert_).exec(pending_);
        pending_.clear();
        pendingRows_ = 0;
    }
}

// Up to one row less than a batch waits here after the last add: with batches of 25, 60 rows go
// out as two batches and 10 rows from this call. The destructor does not send them.
void ReportRows::flush() {
    // What is left of the last batch, in one statement of its own size.
    if (pendingRows_ == 1) {
        insert_->exec(pending_);
    } else if (pendingRows_ > 1) {
        QStringList marks, rows;
        for (std::size_t i = 0; i < columns_.size(); ++i) marks << QStringLiteral("?");
        for (int i = 0; i < pendingRows_; ++i) rows << u'(' + marks.join(QLatin1Char(',')) + u')';
        db::Statement(common_, columnList_ + rows.join(QLatin1Char(','))).exec(pending_);
    }
    pending_.clear();
    pendingRows_ = 0;
}

void ReportRows::setProgressMaximum(int maximum) {
    maximum_ = maximum;
    if (progress_) progress_(value_, maximum_);
}

void ReportRows::advance(int by) {
    value_ += by;
    // The maximum grows with the value, so the bar never passes its end when a run advances
    // further than it announced: value 5 against maximum 4 reports 5 of 5.
    if (value_ > maximum_) maximum_ = value_;
    if (progress_) progress_(value_, maximum_);
}

void checkReportTable(const ReportTable& table) {
    const db::TableDef& def = reportTableDef(table.name);
    for (const QString& c : table.columns) columnDef(def, c);
    // The zero columns need only exist in the table; they need not be among the columns the run
    // writes.
    for (const QString& c : table.zeroColumns) columnDef(def, c);
    if (table.columns.isEmpty()) throw std::invalid_argument("a report writes at least one column");
}

pr::ReportRequest ReportRequestOf(const Session& session, const db::Connection& accountSet, const ReportRun& run) {
    pr::ReportRequest r;
    r.templateName = run.templateName;
    r.formulas.insert(QStringLiteral("DWMC"), CompanyName(accountSet));
    r.formulas.insert(QStringLiteral("ZTMC"), session.CurSetName);
    for (auto it = run.formulas.begin(); it != run.formulas.end(); ++it) r.formulas.insert(it.key(), it.value());
    return r;
}

pr::PreparedReport FillReport(const Session& session, db::Databases& databases, const ReportConditions& conditions,
                              const ReportRun& run, const ReportRows::Progress& progress) {
    // All names are checked before the transaction opens, so a misspelt table or column throws
    // before any row is deleted.
    checkReportTable(run.table);
    for (const QString& other : run.alsoEmptied) reportTableDef(other);
    const db::TableDef& def = reportTableDef(run.table.name);
    const pr::ReportRequest request = ReportRequestOf(session, databases.AccountSetDatabase, run);

    db::Connection& common = databases.CommonDatabase;
    db::Transaction tx(common);
    // Empties what an earlier report left in the table; the new rows would otherwise be printed
    // together with the old ones.
    common.exec(QStringLiteral("DELETE FROM ") + def.name);
    for (const QString& other : run.alsoEmptied) common.exec(QStringLiteral("DELETE FROM ") + reportTableDef(other).name);
    {
        ReportRows rows(common, def.name, run.table.columns, progress);
        if (run.compute) run.compute(conditions, rows);
        // The rows still waiting must be in the table before the zero rows are deleted and the
        // report is prepared below.
        rows.flush();
    }
    if (!session.ShowZeroRows && !run.table.zeroColumns.isEmpty()) {
        QStringList zero;
        // The tests are joined by AND, so a row goes only when all its zero columns are 0:
        // quantity 0 with amount 5 stays. A NULL does not equal 0 in SQL, so a row with a NULL in
        // one of them stays too.
        for (const QString& c : run.table.zeroColumns) zero << columnDef(def, c).name + QStringLiteral("=0");
        common.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(def.name, zero.join(QStringLiteral(" AND "))));
    }
    // Prepared before the commit, so that an exception here leaves the function with nothing
    // committed.
    pr::PreparedReport prepared = pr::prepareReport(common, request);
    tx.commit();
    return prepared;
}

}  // namespace vurn::reports
