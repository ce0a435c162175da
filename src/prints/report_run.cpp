#include "prints/report_run.h"

#include "common/text.h"
#include "db/schema.h"
#include "prints/voucher_print.h"

#include <algorithm>
#include <stdexcept>

namespace vurn::reports {

namespace pr = platform::report;

namespace {

// A text of digits only, after the blanks around it.
std::optional<int> digitsValue(const QString& text, int maxDigits) {
    const QString t = common::trimBlanks(text);
    if (t.isEmpty() || t.size() > maxDigits) return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    return t.toInt();
}

std::optional<int> yearOf(const QString& text) {
    const auto y = digitsValue(text, 4);
    return y && *y >= 1 ? y : std::nullopt;
}

std::optional<int> monthOf(const QString& text) {
    const auto m = digitsValue(text, 2);
    return m && *m >= 1 && *m <= 12 ? m : std::nullopt;
}

QString date(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

const db::TableDef& reportTableDef(const QString& name) {
    const db::TableDef* def = db::findTable(db::DatabaseKind::Common, name);
    if (!def || !def->perConnection)
        throw std::invalid_argument("a report writes only the program's private report tables");
    return *def;
}

const db::ColumnDef& columnDef(const db::TableDef& table, const QString& name) {
    for (const db::ColumnDef& c : table.columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return c;
    throw std::invalid_argument("a report names a column its table does not have");
}

}  // namespace

int ReportPeriod::year() const { return yearOf(yearText).value_or(0); }
int ReportPeriod::month() const { return monthOf(monthText).value_or(0); }

QDate ReportPeriod::throughDate() const {
    if (from.isValid() && to.isValid() && from > to) return from.addDays(-1);
    return to;
}

QString periodNotNumberText() { return QStringLiteral("对不起，账套年月必须是数字，请重新输入！"); }

QString firstDateAfterLastText() { return QStringLiteral("对不起，开始日期不能晚于结束日期，请重新选择！"); }

std::optional<QString> refusePeriod(const ReportPeriod& period) {
    switch (period.mode) {
    case DateMode::All: return std::nullopt;
    case DateMode::AccountPeriod:
        if (!yearOf(period.yearText) || !monthOf(period.monthText)) return periodNotNumberText();
        return std::nullopt;
    case DateMode::BusinessDates: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> refuseReversedDates(const ReportPeriod& period) {
    if (period.mode == DateMode::BusinessDates && period.from.isValid() && period.to.isValid() &&
        period.from > period.to)
        return firstDateAfterLastText();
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
        return wording.prefix + period.yearText + QStringLiteral(" 年 ") + period.monthText + wording.monthEnd;
    case DateMode::BusinessDates: return wording.prefix + date(period.from) + wording.dateSeparator + date(period.to);
    }
    return QString();
}

QString ReportConditions::text(int i) const {
    const auto it = texts.find(i);
    return it == texts.end() ? QString() : it->second;
}

QString ReportConditions::combo(int i) const {
    const auto it = combos.find(i);
    return it == combos.end() ? QString() : it->second;
}

ReportRows::ReportRows(const db::Connection& common, const QString& table, const QStringList& columns,
                       Progress progress)
    : progress_(std::move(progress)) {
    const db::TableDef& def = reportTableDef(table);
    for (const QString& c : columns) columnDef(def, c);
    insert_ = std::make_unique<db::RowInserter>(common, def, columns);
}

ReportRows::~ReportRows() = default;

void ReportRows::add(const std::vector<ReportValue>& values) { insert_->add(values); }

void ReportRows::flush() { insert_->flush(); }

void ReportRows::sendAsAdded() { insert_->sendAsAdded(); }

int ReportRows::count() const { return insert_->count(); }

void ReportRows::setProgressMaximum(int maximum) {
    maximum_ = maximum;
    if (progress_) progress_(value_, maximum_);
}

void ReportRows::advance(int by) {
    value_ += by;
    if (value_ > maximum_) maximum_ = value_;
    if (progress_) progress_(value_, maximum_);
}

void checkReportTable(const ReportTable& table) {
    const db::TableDef& def = reportTableDef(table.name);
    for (const QString& c : table.columns) columnDef(def, c);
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

pr::PreparedReport FillReport(const Session& session, db::Databases& databases, const ReportRun& run,
                              const ReportRows::Progress& progress) {
    checkReportTable(run.table);
    for (const QString& other : run.alsoEmptied) reportTableDef(other);
    const db::TableDef& def = reportTableDef(run.table.name);
    const pr::ReportRequest request = ReportRequestOf(session, databases.AccountSetDatabase, run);

    db::Connection& common = databases.CommonDatabase;
    db::Transaction tx(common);
    common.exec(QStringLiteral("DELETE FROM ") + def.name);
    for (const QString& other : run.alsoEmptied) common.exec(QStringLiteral("DELETE FROM ") + reportTableDef(other).name);
    {
        ReportRows rows(common, def.name, run.table.columns, progress);
        if (run.compute) run.compute(rows);
        rows.flush();
    }
    if (!session.ShowZeroRows && !run.table.zeroColumns.isEmpty()) {
        QStringList zero;
        for (const QString& c : run.table.zeroColumns) zero << columnDef(def, c).name + QStringLiteral("=0");
        common.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(def.name, zero.join(QStringLiteral(" AND "))));
    }
    pr::PreparedReport prepared = pr::prepareReport(common, request);
    tx.commit();
    return prepared;
}

}  // namespace vurn::reports
