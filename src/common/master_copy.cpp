#include "common/master_copy.h"

#include "db/attached_file.h"
#include "db/bound_list.h"
#include "db/column_width.h"
#include "db/dialect.h"
#include "db/lock_order.h"
#include "db/row_inserter.h"
#include "db/schema.h"
#include "db/sqlite_fitted.h"
#include "db/streamed_read.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>
#include <variant>
#include <vector>

namespace vurn::common {

using db::Connection;

namespace {

struct CopiedTable {
    MasterTable table;
    const char* name;
    const char* codeColumn;
    const char* order;  // of the login's copy
};

// In the order the login copies them.
constexpr CopiedTable kCopiedTables[] = {
    // By material code, so the copy numbers its rows in code order.
    {MasterTable::Material, "WZLB", "WZBM", "WZBM, ID"},
    {MasterTable::PaymentKind, "FKLB", "BH", "ID"},
    {MasterTable::Unit, "LLDW", "BH", "ID"},
    {MasterTable::Warehouse, "CK", "BH", "ID"},
    {MasterTable::Supplier, "GYS", "BH", "ID"},
};

const CopiedTable& copiedTable(MasterTable table) {
    for (const CopiedTable& each : kCopiedTables)
        if (each.table == table) return each;
    throw std::logic_error("no such master table");
}

// A copy's table as the catalogue describes it: every column but ID.
struct CopyColumns {
    const db::TableDef* def = nullptr;
    QStringList names;
    std::vector<db::ColumnDef> columns;
    std::vector<db::StreamedRead::Column> read;
};

CopyColumns copyColumns(const CopiedTable& t) {
    CopyColumns c;
    c.def = db::findTable(db::DatabaseKind::AccountSet, QLatin1String(t.name));
    if (!c.def) throw std::logic_error("a copied master table is missing from the catalogue");
    for (const db::ColumnDef& col : c.def->columns) {
        if (col.type == db::ColumnType::Identity) continue;
        c.names << col.name;
        c.columns.push_back(col);
        c.read.push_back(
            {col.name, col.type == db::ColumnType::Text ? db::StreamedRead::As::Text : db::StreamedRead::As::Figure});
    }
    return c;
}

// The value of a column as the copy holds it.
db::RowValue copiedValue(const db::StreamedRead::Field& f, db::ColumnType type) {
    switch (type) {
    case db::ColumnType::Text:
        // The copy holds an empty text where the source holds none.
        if (f.null) return QString(QLatin1String(""));
        return db::Utf8Text{f.text, f.size};
    case db::ColumnType::Flag: return qint64(!f.null && f.number != 0 ? 1 : 0);
    case db::ColumnType::Money:
    case db::ColumnType::Int:
        // Money and integer columns alike hold integers: copied exactly.
        if (f.null) return std::monostate{};
        return f.number;
    default: throw std::logic_error("a copied master column of a type the copy does not know");
    }
}

// The copy's values of the source's row, whose columns are the copy's
// columns from `from` on, after the ones `row` already holds.
void addCopiedRow(std::vector<db::RowValue>& row, const db::StreamedRead& source, const CopyColumns& c, int from = 0) {
    for (size_t i = 0; i < c.columns.size(); ++i) row.push_back(copiedValue(source.field(from + int(i)), c.columns[i].type));
}

// The name the common file goes by on an SQLite set's connection: none of
// the set's own, nor SQLite's.
constexpr char kCommonFile[] = "vurn_common_file";

// One copier of a set's copies at a time. SQLite needs nothing: the set's
// write transaction already runs alone.
void lockCopies(const Connection& accountSet) { db::dialect::lockName(accountSet, QStringLiteral("master data copy")); }

// The rows go through the database layer's bulk writer, in the source's
// order: the set's own IDs are given in that order, as one INSERT a row
// would give them, without a round trip a row.
void copyTable(const CopiedTable& t, const Connection& common, const Connection& accountSet,
               const std::function<void()>& onRow) {
    const CopyColumns c = copyColumns(t);
    db::RowInserter out(accountSet, *c.def, c.names);
    out.emptyFirst();
    out.sendAsAdded();
    db::StreamedRead source(common,
                            QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                .arg(c.names.join(QStringLiteral(", ")), QLatin1String(t.name), QLatin1String(t.order)),
                            c.read);
    source.exec({});
    std::vector<db::RowValue> row;
    while (source.next()) {
        if (onRow) onRow();
        row.clear();
        addCopiedRow(row, source, c);
        out.add(row);
    }
    out.flush();
}

// The set's staging table of a table's copy: the copy's columns and N, the
// code's place in the lock order. Private to the connection, made when
// first needed; as the connection's own table the bulk writer empties it
// afresh once many rows have gone through it, so it never grows with the
// writes, and it costs the commits nothing.
db::TableDef stagingTable(const CopiedTable& t, const CopyColumns& c) {
    db::TableDef staging{QStringLiteral("COPIED_") + QLatin1String(t.name), {{QStringLiteral("N"), db::ColumnType::Int, 0}},
                         true};
    staging.columns.insert(staging.columns.end(), c.columns.begin(), c.columns.end());
    return staging;
}

// The set's own copy of the table: on SQLite a table of the common file
// attached beside the set's may have its name.
QString setsTable(const Connection& accountSet, const CopiedTable& t) {
    return db::dialect::ownTable(accountSet.engine(), QLatin1String(t.name));
}

// The copies of the codes (absent: those the common database holds no row
// of) no longer there.
void removeAbsent(const Connection& accountSet, const CopiedTable& t, const QStringList& absent) {
    if (absent.isEmpty()) return;
    const db::BoundList gone(accountSet.engine(), absent);
    accountSet.exec(QStringLiteral("DELETE FROM %1 WHERE %2 %3").arg(setsTable(accountSet, t), QLatin1String(t.codeColumn), gone.in()),
                    gone.values());
}

// The common rows read by the program and staged in a table of the set's
// connection, then applied to the copy.
QStringList copyStaged(const Connection& common, const Connection& accountSet, const CopiedTable& t,
                       const CopyColumns& c, const QStringList& sorted) {
    const QString name = QLatin1String(t.name);
    const QString code = QLatin1String(t.codeColumn);
    const db::Engine engine = accountSet.engine();
    const db::BoundList wanted(common.engine(), sorted);

    // A code's place in the lock order, by its text as a statement binds it:
    // the text its common row reads back with. Two codes bound alike are one.
    QHash<QString, qsizetype> placeOf;
    std::vector<qsizetype> placeAt(size_t(sorted.size()));
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const QString bound = db::withoutUnstoredCharacters(sorted[i]);
        auto place = placeOf.find(bound);
        if (place == placeOf.end()) place = placeOf.insert(bound, i);
        placeAt[size_t(i)] = place.value();
    }

    // The common rows of the codes as they stand, each code's first row by
    // ID (a common database made before its codes were unique may hold one
    // twice), staged in the set as they are read.
    const db::TableDef staging = stagingTable(t, c);
    accountSet.exec(db::createTableSql(engine, staging, true, true));
    db::RowInserter out(accountSet, staging, QStringList{QStringLiteral("N")} + c.names);
    out.emptyFirst();
    out.sendAsAdded();
    const int codeAt = int(c.names.indexOf(code));
    std::vector<bool> found(size_t(sorted.size()), false);
    {
        // By code, each code's rows by ID: the order an index on the code
        // keeps them in.
        db::StreamedRead source(common,
                                QStringLiteral("SELECT %1 FROM %2 WHERE %3 %4 ORDER BY %3, ID")
                                    .arg(c.names.join(QStringLiteral(", ")), name, code, wanted.in()),
                                c.read);
        source.exec(wanted.values());
        std::vector<db::RowValue> row;
        while (source.next()) {
            const db::StreamedRead::Field& f = source.field(codeAt);
            if (f.null) continue;
            const auto place = placeOf.constFind(QString::fromUtf8(f.text, f.size));
            if (place == placeOf.cend() || found[size_t(*place)]) continue;
            found[size_t(*place)] = true;
            row.clear();
            row.emplace_back(std::in_place_type<qint64>, *place);
            addCopiedRow(row, source, c);
            out.add(row);
        }
    }
    out.flush();

    QStringList absent;
    for (qsizetype i = 0; i < sorted.size(); ++i)
        if (!found[size_t(placeAt[size_t(i)])]) absent << sorted[i];
    removeAbsent(accountSet, t, absent);
    if (out.count() == 0) return absent;

    // Changed in place where the copy holds the code, so its rows keep
    // their IDs (and the code, equal as the statements compare it); added
    // in the codes' order where it does not.
    const QString copy = setsTable(accountSet, t);
    QStringList assignments;
    for (const QString& column : c.names)
        if (column != code) assignments << QStringLiteral("%1 = S.%1").arg(column);
    accountSet.exec(QStringLiteral("UPDATE %1 AS T SET %2 FROM %3 AS S WHERE T.%4 = S.%4")
                        .arg(copy, assignments.join(QStringLiteral(", ")), staging.name, code));
    QStringList fromStaging;
    for (const QString& column : c.names) fromStaging << QStringLiteral("S.") + column;
    accountSet.exec(QStringLiteral("INSERT INTO %1(%2) SELECT %3 FROM %4 AS S LEFT JOIN %1 AS T ON T.%5 = S.%5 "
                                   "WHERE T.ID IS NULL ORDER BY S.N")
                        .arg(copy, c.names.join(QStringLiteral(", ")), fromStaging.join(QStringLiteral(", ")),
                             staging.name, code));
    return absent;
}

// The common file attached to the set's connection (SQLite): the copy is
// changed, added to and removed from by statements that read the common
// rows themselves, in the set's write transaction, with the values the
// program would copy, a text fitted to its column by the program's own rule
// (db/sqlite_fitted.h); no row passes through the program.
QStringList copyFromAttached(const Connection& accountSet, const CopiedTable& t, const CopyColumns& c,
                             const QStringList& sorted) {
    const QString name = setsTable(accountSet, t);
    const QString code = QLatin1String(t.codeColumn);
    const QString source = QLatin1String(kCommonFile) + u'.' + QLatin1String(t.name);

    // Each code's first common row by ID, as the copy holds its values.
    QStringList values;
    for (const db::ColumnDef& col : c.columns) {
        const QString column = QStringLiteral("C.") + col.name;
        switch (col.type) {
        case db::ColumnType::Text:
            values << QStringLiteral("COALESCE(%1, '')").arg(db::sqliteFitted(column, db::textWidth(col)));
            break;
        case db::ColumnType::Flag: values << QStringLiteral("CASE WHEN %1 <> 0 THEN 1 ELSE 0 END").arg(column); break;
        default: values << column; break;
        }
    }
    QStringList assignments, named, changed, changedValues;
    for (qsizetype i = 0; i < c.names.size(); ++i) {
        named << values[i] + QStringLiteral(" AS ") + c.names[i];
        if (c.names[i] == code) continue;
        assignments << QStringLiteral("%1 = S.%1").arg(c.names[i]);
        changed << c.names[i];
        changedValues << values[i];
    }

    if (sorted.size() == 1) {
        // One code, the usual save: statements of one row each, which
        // SQLite runs without a table of their own (a list, a sort, the
        // rows an UPDATE ... FROM gathers), each of which would cost more
        // than the copy itself. Changed in place, else added, else gone. A
        // code without text is the empty code, as a list binds it.
        const QString one = sorted.front().isNull() ? QStringLiteral("") : sorted.front();
        const QString firstRow = QStringLiteral("FROM %1 AS C WHERE C.%2 = ? ORDER BY C.ID LIMIT 1").arg(source, code);
        if (accountSet.exec(QStringLiteral("UPDATE %1 SET (%2) = (SELECT %3 %4) WHERE %5 = ? AND EXISTS "
                                           "(SELECT 1 FROM %6 AS C WHERE C.%5 = ?)")
                                .arg(name, changed.join(QStringLiteral(", ")), changedValues.join(QStringLiteral(", ")),
                                     firstRow, code, source),
                            {one, one, one}) > 0)
            return {};
        if (accountSet.exec(QStringLiteral("INSERT INTO %1(%2) SELECT %3 %4")
                                .arg(name, c.names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), firstRow),
                            {one}) > 0)
            return {};
        removeAbsent(accountSet, t, sorted);
        return sorted;
    }

    const db::BoundList wanted(accountSet.engine(), sorted);
    QStringList absent;
    {
        // Put in order here: a sort in the statement would cost a table of
        // its own.
        db::Statement s(accountSet, QStringLiteral("SELECT L.N FROM %1 AS L WHERE NOT EXISTS "
                                                   "(SELECT 1 FROM %2 AS C WHERE C.%3 = L.K)")
                                        .arg(wanted.placedRows(), source, code));
        s.exec(wanted.values());
        std::vector<qint64> places;
        while (s.next()) places.push_back(s.integer(0));
        std::sort(places.begin(), places.end());
        for (const qint64 place : places) absent << sorted[place];
    }
    removeAbsent(accountSet, t, absent);
    if (absent.size() == sorted.size()) return absent;

    const QString first = QStringLiteral("C.ID = (SELECT MIN(D.ID) FROM %1 AS D WHERE D.%2 = C.%2)").arg(source, code);
    accountSet.exec(QStringLiteral("UPDATE %1 AS T SET %2 FROM (SELECT %3 FROM %4 AS C WHERE C.%5 %6 AND %7) AS S "
                                   "WHERE T.%5 = S.%5")
                        .arg(name, assignments.join(QStringLiteral(", ")), named.join(QStringLiteral(", ")), source,
                             code, wanted.in(), first),
                    wanted.values());
    // Only the codes the copy lacks are gathered, codes bound alike as one,
    // in the place of the first.
    accountSet.exec(QStringLiteral("INSERT INTO %1(%2) SELECT %3 FROM (SELECT K, MIN(N) AS N FROM %4 AS L WHERE NOT EXISTS "
                                   "(SELECT 1 FROM %1 AS M WHERE M.%6 = L.K) GROUP BY K) AS L "
                                   "JOIN %5 AS C ON C.%6 = L.K WHERE %7 ORDER BY L.N")
                        .arg(name, c.names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), wanted.placedRows(),
                             source, code, first),
                    wanted.values());
    return absent;
}

}  // namespace

QString masterTableName(MasterTable table) { return QLatin1String(copiedTable(table).name); }

void copyMasterTables(const Connection& common, const Connection& accountSet, const std::function<void()>& onRow) {
    // Two logins copying at once would each delete only the rows they see and
    // both insert: every master row twice.
    lockCopies(accountSet);
    for (const CopiedTable& t : kCopiedTables) copyTable(t, common, accountSet, onRow);
}

void readyMasterCopy(const Connection& common, const Connection& accountSet) {
    if (!common.isPostgres() && !accountSet.isPostgres()) db::attachForReading(accountSet, QLatin1String(kCommonFile), common);
}

QStringList copyMasterRows(const Connection& common, const Connection& accountSet, MasterTable table,
                           const QStringList& codes) {
    // Taken before the common rows are read.
    lockCopies(accountSet);
    const QStringList sorted = db::inLockOrder(codes);
    if (sorted.isEmpty()) return {};
    const CopiedTable& t = copiedTable(table);
    const CopyColumns c = copyColumns(t);
    if (db::attachedForReading(accountSet, QLatin1String(kCommonFile), common)) return copyFromAttached(accountSet, t, c, sorted);
    return copyStaged(common, accountSet, t, c, sorted);
}

}  // namespace vurn::common
