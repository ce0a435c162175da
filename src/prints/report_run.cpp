/*
 * Turns a ReportRun into a laid-out report by way of one private table of the common connection.
 * FillReport checks every table and column name against the schema catalogue, builds the request,
 * then lets the run's computation write through ReportRows, which wraps the row inserter and
 * tracks the progress figures. Only catalogue spellings reach the SQL text, and the checks come
 * before the transaction, so a wrong name throws while the table still has its rows.
 */
#include "prints/report_run.h"

#include "db/schema.h"
#include "prints/voucher_print.h"

#include <algorithm>
#include <stdexcept>

namespace vurn::prints {

namespace pr = platform::report;

namespace {

// The perConnection test keeps FillReport's unconditional deletes to tables private to the
// connection; an unknown name and a shared table are refused alike.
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
    // Called only for its throw: a name the table lacks stops here, before an inserter exists.
    for (const QString& c : columns) columnDef(def, c);
    insert_ = std::make_unique<db::RowInserter>(common, def, columns);
}

ReportRows::~ReportRows() = default;

void ReportRows::add(const std::vector<ReportValue>& values) { insert_->add(values); }

void ReportRows::flush() { insert_->flush(); }

void ReportRows::sendAsAdded() { insert_->sendAsAdded(); }

void ReportRows::emptyFirst() { insert_->emptyFirst(); }

int ReportRows::count() const { return insert_->count(); }

void ReportRows::setProgressMaximum(int maximum) {
    maximum_ = maximum;
    if (progress_) progress_(value_, maximum_);
}

void ReportRows::advance(int by) {
    value_ += by;
    // The maximum follows a value that overtakes it: at 9 of 10, advance(3) reports 12 of 12.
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
    // Inserted last, so a run that names DWMC or ZTMC itself replaces the value set above.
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
    // The fill writes only this connection's private tables: it holds no
    // lock that another workstation's start or write would wait for.
    db::Transaction tx(common, db::Transaction::PrivateTablesOnly{});
    for (const QString& other : run.alsoEmptied) common.exec(QStringLiteral("DELETE FROM ") + reportTableDef(other).name);
    {
        // The block ends the inserter's life before the delete and the read-back use the same
        // connection.
        ReportRows rows(common, def.name, run.table.columns, progress);
        rows.emptyFirst();
        if (run.compute) run.compute(rows);
        // Rows still held must be in the table before the zero rows are deleted and the rest read.
        rows.flush();
    }
    if (!session.ShowZeroRows && !run.table.zeroColumns.isEmpty()) {
        QStringList zero;
        // With SL, DJ and JE this gives SL=0 AND DJ=0 AND JE=0: a row of quantity 0 and amount 5
        // stays, and so does one with a NULL among them.
        for (const QString& c : run.table.zeroColumns) zero << columnDef(def, c).name + QStringLiteral("=0");
        common.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(def.name, zero.join(QStringLiteral(" AND "))));
    }
    pr::PreparedReport prepared = pr::prepareReport(common, request);
    tx.commit();
    return prepared;
}

}  // namespace vurn::prints
