/*
 * Turns the head and line queries of a parsed template into SELECT statements and returns the
 * fetched rows as records. Names from the template are resolved against the schema catalogue
 * first, and the catalogue's spelling goes into the SQL, while parameter values are bound. Lookup
 * tables are read whole into hash indexes before the main statement runs, and each fetched row is
 * then completed from them in memory. A name that does not resolve ends the read with a
 * TemplateError.
 */
#include "platform/report/report_query.h"

#include "db/schema.h"

#include <QHash>
#include <QStringList>

namespace vurn::platform::report {
namespace {

using db::ColumnDef;
using db::ColumnType;
using db::TableDef;

// The common tables a template may look names up in.
bool isLookupTable(const QString& name) {
    static const QStringList tables = {QStringLiteral("WZLB"), QStringLiteral("GYS"), QStringLiteral("LLDW"),
                                       QStringLiteral("CK"), QStringLiteral("FKLB")};
    return tables.contains(name, Qt::CaseInsensitive);
}

const TableDef& sourceTable(const ReportTemplate& t, const QString& name) {
    const TableDef* def = db::findTable(db::DatabaseKind::Common, name);
    // A common table that is not marked perConnection is refused with the same error as an unknown
    // name.
    if (!def || !def->perConnection)
        throw TemplateError(QStringLiteral("%1: \"%2\" 不是打印表或报表").arg(t.name, name));
    return *def;
}

const TableDef& lookupTable(const ReportTemplate& t, const QString& name) {
    const TableDef* def = db::findTable(db::DatabaseKind::Common, name);
    // Being in the catalogue is not enough here: the name must also be on the fixed list above.
    if (!def || !isLookupTable(name)) throw TemplateError(QStringLiteral("%1: 不能从 \"%2\" 取名称").arg(t.name, name));
    return *def;
}

const ColumnDef& column(const ReportTemplate& t, const TableDef& table, const QString& name) {
    // Ignores case but hands back the catalogue's entry, so callers build SQL from its name and
    // not from the template's text.
    for (const ColumnDef& c : table.columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return c;
    throw TemplateError(QStringLiteral("%1: 表 %2 没有列 \"%3\"").arg(t.name, table.name, name));
}

FieldValue readField(const db::Statement& s, int i, ColumnType type) {
    // Null is tested before the type, so an empty number column does not turn into 0.
    if (s.isNull(i)) return FieldValue::null();
    switch (type) {
    case ColumnType::Text: return FieldValue::ofText(s.text(i));
    case ColumnType::Money: return FieldValue::ofNumber(s.money(i));
    case ColumnType::Identity:
    case ColumnType::Int: return FieldValue::ofNumber(Money::fromInt(s.integer(i)));
    case ColumnType::Flag: return FieldValue::ofNumber(Money::fromInt(s.flag(i) ? 1 : 0));
    case ColumnType::Date: return FieldValue::ofDate(s.date(i));
    // The time of an action prints with its time of day.
    case ColumnType::Timestamp: return FieldValue::ofText(s.timestamp(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    return FieldValue::null();
}

const db::Value& parameter(const ReportTemplate& t, const Parameters& p, const QString& name) {
    // Scans the map because its own find would respect case. Parameters that no condition names
    // are simply ignored.
    for (const auto& [k, v] : p)
        if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
    throw TemplateError(QStringLiteral("%1: 没有给出参数 \"%2\"").arg(t.name, name));
}

// One lookup: the first row by ID for every key, read once.
class LookupIndex {
public:
    LookupIndex(const db::Connection& c, const ReportTemplate& t, const Lookup& l) : l_(l) {
        const TableDef& table = lookupTable(t, l.table);
        QStringList select;
        // Match columns go first in the select list and the fetched columns after them; the
        // reading loop below relies on that order.
        for (const auto& m : l.match) select << column(t, table, m.first).name;
        for (const QString& col : l.columns) {
            const ColumnDef& def = column(t, table, col);
            select << def.name;
            types_.push_back(def.type);
        }
        // Without an identity column there is no ORDER BY, and which of several rows with one key
        // comes first is up to the database.
        bool hasId = false;
        for (const ColumnDef& d : table.columns) hasId = hasId || d.type == ColumnType::Identity;
        const QString sql = QStringLiteral("SELECT %1 FROM %2%3")
                                .arg(select.join(QStringLiteral(", ")), table.name,
                                     hasId ? QStringLiteral(" ORDER BY ID") : QString());
        db::Statement s(c, sql);
        s.exec();
        const int keys = int(l.match.size());
        while (s.next()) {
            QStringList key;
            for (int k = 0; k < keys; ++k) key << s.text(k);
            // The separator keeps composite keys apart: "A","BC" and "AB","C" would otherwise both
            // join to "ABC".
            const QString joined = key.join(QChar(0x1f));
            // A key already present keeps its first row, which is the one with the lowest ID when
            // the table has one.
            if (rows_.contains(joined)) continue;
            Record r;
            // Fetched columns start after the keys: with one match pair and two columns, the key
            // is field 0 and the values are fields 1 and 2.
            for (int i = 0; i < l.columns.size(); ++i) r.set(l.columns[i], readField(s, keys + i, types_[size_t(i)]));
            rows_.insert(joined, r);
        }
    }

    // Builds the key from the row's own columns in the same pair order as the constructor. When no
    // row matches, the columns are still set, as null, so each record has the same fields.
    void attach(Record& row) const {
        QStringList key;
        for (const auto& m : l_.match) key << row.value(m.second).format(Format::Text);
        const auto it = rows_.constFind(key.join(QChar(0x1f)));
        for (const QString& col : l_.columns)
            row.set(col, it == rows_.constEnd() ? FieldValue::null() : it->value(col));
    }

private:
    // Only a reference is held, so the template's Lookup must outlive the index.
    const Lookup& l_;
    std::vector<ColumnType> types_;
    QHash<QString, Record> rows_;
};

std::vector<Record> readRows(const db::Connection& c, const ReportTemplate& t, const QuerySpec& q,
                             const Parameters& p) {
    const TableDef& table = sourceTable(t, q.from);
    QStringList select;
    // Selecting in catalogue order lets one index address both the result field and its column
    // definition below.
    for (const ColumnDef& d : table.columns) select << d.name;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), table.name);
    std::vector<db::Value> values;
    QStringList where;
    for (const auto& [col, param] : q.where) {
        where << column(t, table, col).name + QStringLiteral(" = ?");
        // Pushed in step with the condition above, so the n-th placeholder gets the n-th value.
        values.push_back(parameter(t, p, param));
    }
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    QStringList order;
    for (const QString& col : q.orderBy)
        order << (col.startsWith(u'-') ? column(t, table, col.mid(1)).name + QStringLiteral(" DESC") : column(t, table, col).name);
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));

    // Lookups are checked before the rows are read, so a bad template fails alike with and without rows.
    std::vector<LookupIndex> lookups;
    lookups.reserve(q.lookups.size());
    for (const Lookup& l : q.lookups) {
        // Called only for its exception: the row's side of a match must be a column of the main
        // table.
        for (const auto& m : l.match) column(t, table, m.second);
        for (const QString& col : l.columns)
            for (const ColumnDef& d : table.columns)
                if (d.name.compare(col, Qt::CaseInsensitive) == 0)
                    throw TemplateError(QStringLiteral("%1: 取来的列 \"%2\" 与表 %3 的列同名").arg(t.name, col, table.name));
        lookups.emplace_back(c, t, l);
    }

    // The indexes have read their own statements to the end by now, so only this one is open while
    // rows stream.
    db::Statement s(c, sql, db::Statement::Mode::Streaming);
    s.exec(values);
    std::vector<Record> rows;
    while (s.next()) {
        Record r;
        for (int i = 0; i < int(table.columns.size()); ++i)
            r.set(table.columns[size_t(i)].name, readField(s, i, table.columns[size_t(i)].type));
        for (const LookupIndex& l : lookups) l.attach(r);
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace

ReportData readReportData(const db::Connection& c, const ReportTemplate& t, const Parameters& parameters) {
    ReportData d;
    if (t.headQuery.isSet()) {
        std::vector<Record> head = readRows(c, t, t.headQuery, parameters);
        // Rows after the first are dropped; with no row at all the head stays default-constructed.
        if (!head.empty()) d.head = std::move(head.front());
    }
    if (t.lineQuery.isSet()) d.rows = readRows(c, t, t.lineQuery, parameters);
    return d;
}

}  // namespace vurn::platform::report
