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
#include <numeric>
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
    int codeAt = -1;    // the code column's place
    int codeWidth = 0;  // the width the copy holds a code to
};

CopyColumns copyColumns(const CopiedTable& t) {
    CopyColumns c;
    c.def = db::findTable(db::DatabaseKind::AccountSet, QLatin1String(t.name));
    if (!c.def) throw std::logic_error("a copied master table is missing from the catalogue");
    for (const db::ColumnDef& col : c.def->columns) {
        if (col.type == db::ColumnType::Identity) continue;
        if (col.name == QLatin1String(t.codeColumn)) {
            c.codeAt = int(c.names.size());
            c.codeWidth = db::textWidth(col);
        }
        c.names << col.name;
        c.columns.push_back(col);
        c.read.push_back(
            {col.name, col.type == db::ColumnType::Text ? db::StreamedRead::As::Text : db::StreamedRead::As::Figure});
    }
    if (c.codeAt < 0) throw std::logic_error("a copied master table's code column is missing from the catalogue");
    return c;
}

// A code as the copy stores it, the login's copy and every write's alike
// (copiedValue, then the bulk writer's fitting): held to its column by the
// rule every text is, a code without text as the empty code. The set's row
// of a code is found by this form, whatever form the code came in.
QString storedCode(const QString& code, int width) {
    return code.isNull() ? QString(QLatin1String("")) : db::fitText(code, width);
}

// The same in SQL, on an SQLite connection (db/sqlite_fitted.h): a text
// column's value as the copy stores it.
QString storedTextSql(const QString& expression, int width) {
    return QStringLiteral("COALESCE(%1, '')").arg(db::sqliteFitted(expression, width));
}

// The codes a write hands, each once by the code the copy stores it as:
// codes stored alike are one, in the place of the first in lock order. A
// code without text is the empty code, as a list binds it.
struct HandedCodes {
    QStringList handed;            // in lock order, each once
    QStringList keys;              // the first handed code of each stored form
    QStringList stored;            // each key's stored form
    std::vector<qsizetype> keyOf;  // each handed code's key
    bool storedAsHanded = true;    // every key is stored as it stands

    HandedCodes(const QStringList& codes, int width) : handed(db::inLockOrder(codes)) {
        for (QString& code : handed) {
            if (code.isNull()) code = QString(QLatin1String(""));
            if (storedAsHanded && storedCode(code, width) != code) storedAsHanded = false;
        }
        // The usual codes, each its own key.
        if (storedAsHanded) {
            keys = stored = handed;
            keyOf.resize(size_t(handed.size()));
            std::iota(keyOf.begin(), keyOf.end(), qsizetype(0));
            return;
        }
        QHash<QString, qsizetype> keyOfStored;
        for (const QString& code : handed) {
            const QString as = storedCode(code, width);
            auto key = keyOfStored.find(as);
            if (key == keyOfStored.end()) {
                key = keyOfStored.insert(as, keys.size());
                keys << code;
                stored << as;
            }
            keyOf.push_back(key.value());
        }
    }
    // The handed codes of the keys no common row was found for.
    QStringList absent(const std::vector<bool>& found) const {
        QStringList out;
        for (qsizetype i = 0; i < handed.size(); ++i)
            if (!found[size_t(keyOf[size_t(i)])]) out << handed[i];
        return out;
    }
    // The stored forms of those keys.
    QStringList storedNotFound(const std::vector<bool>& found) const {
        QStringList out;
        for (qsizetype i = 0; i < keys.size(); ++i)
            if (!found[size_t(i)]) out << stored[i];
        return out;
    }
};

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

// The copies of the codes the common database holds no row of, by the codes
// as the copy stores them, no longer there.
void removeAbsent(const Connection& accountSet, const CopiedTable& t, const HandedCodes& codes,
                  const std::vector<bool>& found) {
    const QStringList absent = codes.storedNotFound(found);
    if (absent.isEmpty()) return;
    const db::BoundList gone(accountSet.engine(), absent);
    accountSet.exec(QStringLiteral("DELETE FROM %1 WHERE %2 %3").arg(setsTable(accountSet, t), QLatin1String(t.codeColumn), gone.in()),
                    gone.values());
}

// The common rows read by the program and staged in a table of the set's
// connection, then applied to the copy. Gives whether each key's common row
// was found.
std::vector<bool> copyStaged(const Connection& common, const Connection& accountSet, const CopiedTable& t,
                             const CopyColumns& c, const HandedCodes& codes) {
    const QString name = QLatin1String(t.name);
    const QString code = QLatin1String(t.codeColumn);
    const db::Engine engine = accountSet.engine();

    // A key by the code as the copy stores it.
    QHash<QString, qsizetype> keyOf;
    for (qsizetype i = 0; i < codes.stored.size(); ++i) keyOf.insert(codes.stored[i], i);
    const auto keyOfRow = [&](const db::StreamedRead& source) {
        const db::StreamedRead::Field& f = source.field(c.codeAt);
        return keyOf.value(storedCode(f.null ? QString() : QString::fromUtf8(f.text, f.size), c.codeWidth), -1);
    };

    // Each key's first common row, staged in the set as it is read, with
    // its place among the rows to add.
    const db::TableDef staging = stagingTable(t, c);
    accountSet.exec(db::createTableSql(engine, staging, true, true));
    db::RowInserter out(accountSet, staging, QStringList{QStringLiteral("N")} + c.names);
    out.emptyFirst();
    out.sendAsAdded();
    std::vector<bool> found(size_t(codes.keys.size()), false);
    std::vector<db::RowValue> row;
    const auto stage = [&](const db::StreamedRead& source, qsizetype key, qsizetype place) {
        if (key < 0 || found[size_t(key)]) return;
        found[size_t(key)] = true;
        row.clear();
        row.emplace_back(std::in_place_type<qint64>, place);
        addCopiedRow(row, source, c);
        out.add(row);
    };
    {
        // By the codes as handed, each code's rows by ID (a common database
        // made before its codes were unique may hold one twice): the order
        // an index on the code keeps them in.
        const db::BoundList wanted(common.engine(), codes.keys);
        db::StreamedRead source(common,
                                QStringLiteral("SELECT %1 FROM %2 WHERE %3 %4 ORDER BY %3, ID")
                                    .arg(c.names.join(QStringLiteral(", ")), name, code, wanted.in()),
                                c.read);
        source.exec(wanted.values());
        while (source.next()) {
            const qsizetype key = keyOfRow(source);
            stage(source, key, key);
        }
    }
    if (const QStringList missing = codes.storedNotFound(found); !missing.isEmpty()) {
        // The rows the copy stores as the rest, by ID, added after the
        // others: codes another program wrote wider than their column or
        // with a character no engine stores. SQLite fits the codes in the
        // statement as the copy fits them. PostgreSQL's tables hold no NUL,
        // lone surrogate or text longer than its column: only a code holding
        // a noncharacter or a character above U+FFFF (two units of the
        // width) may be stored otherwise than it stands, and those are read
        // with the rest's own codes and fitted here.
        const db::BoundList rest(common.engine(), missing);
        std::vector<db::Value> values = rest.values();
        QString where;
        if (common.isPostgres()) {
            where = QStringLiteral("%1 IS NULL OR %1 %2 OR %1 ~ ?").arg(code, rest.in());
            values.push_back(QStringLiteral("[\\uFFFE\\uFFFF\\U00010000-\\U0010FFFF]"));
        } else {
            where = storedTextSql(code, c.codeWidth) + u' ' + rest.in();
        }
        db::StreamedRead source(common,
                                QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY ID")
                                    .arg(c.names.join(QStringLiteral(", ")), name, where),
                                c.read);
        source.exec(values);
        while (source.next()) {
            const qsizetype key = keyOfRow(source);
            stage(source, key, codes.keys.size() + key);
        }
    }
    out.flush();
    if (out.count() == 0) return found;

    // Changed in place where the copy holds the code, so its rows keep
    // their IDs; added in the codes' order where it does not.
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
    return found;
}

// The statements of a copy from the common file attached to the set's
// connection (SQLite): each value as the copy holds it, read from the
// common row C.
struct AttachedCopy {
    QString copy;          // the set's table
    QString code;          // its code column
    QString source;        // the common file's table
    QString codeAsStored;  // C's code as the copy stores it
    QStringList values, named, assignments, changed, changedValues;

    AttachedCopy(const Connection& accountSet, const CopiedTable& t, const CopyColumns& c)
        : copy(setsTable(accountSet, t)),
          code(QLatin1String(t.codeColumn)),
          source(QLatin1String(kCommonFile) + u'.' + QLatin1String(t.name)),
          codeAsStored(storedTextSql(QStringLiteral("C.") + code, c.codeWidth)) {
        for (const db::ColumnDef& col : c.columns) {
            const QString column = QStringLiteral("C.") + col.name;
            switch (col.type) {
            case db::ColumnType::Text: values << storedTextSql(column, db::textWidth(col)); break;
            case db::ColumnType::Flag:
                values << QStringLiteral("CASE WHEN %1 <> 0 THEN 1 ELSE 0 END").arg(column);
                break;
            default: values << column; break;
            }
        }
        for (qsizetype i = 0; i < c.names.size(); ++i) {
            named << values[i] + QStringLiteral(" AS ") + c.names[i];
            if (i == c.codeAt) continue;
            assignments << QStringLiteral("%1 = S.%1").arg(c.names[i]);
            changed << c.names[i];
            changedValues << values[i];
        }
    }
    QString columns() const { return values.join(QStringLiteral(", ")); }
    // The copy's rows changed in place to the common rows `rows` (a
    // condition on C) as the copy stores them, each found by its code as
    // stored.
    QString changedTo(const QString& rows) const {
        return QStringLiteral("UPDATE %1 AS T SET %2 FROM (SELECT %3 FROM %4 AS C WHERE %5) AS S WHERE T.%6 = S.%6")
            .arg(copy, assignments.join(QStringLiteral(", ")), named.join(QStringLiteral(", ")), source, rows, code);
    }
};

// The keys no common row holds as handed: each key's first common row by ID
// among those the copy stores as it (a code another program wrote wider
// than its column or with a character no engine stores), found by fitting
// every code of the common table, a pass over it that only a code not found
// otherwise costs. Changed in place where the copy holds the code, added
// where it does not, after the codes found as handed, in the keys' order.
void copyByStoredCode(const Connection& accountSet, const CopyColumns& c, const AttachedCopy& a,
                      const HandedCodes& codes, std::vector<bool>& found) {
    const QStringList missing = codes.storedNotFound(found);
    if (missing.isEmpty()) return;
    const db::BoundList rest(accountSet.engine(), missing);
    db::Statement s(accountSet, QStringLiteral("SELECT K, MIN(ID) FROM (SELECT %1 AS K, C.ID AS ID FROM %2 AS C) "
                                               "WHERE K %3 GROUP BY K")
                                    .arg(a.codeAsStored, a.source, rest.in()));
    s.exec(rest.values());
    QHash<QString, qint64> firstRow;
    while (s.next()) firstRow.insert(s.text(0), s.integer(1));
    std::vector<qint64> ids;
    for (qsizetype i = 0; i < codes.keys.size(); ++i) {
        const auto first = firstRow.constFind(codes.stored[i]);
        if (found[size_t(i)] || first == firstRow.cend()) continue;
        found[size_t(i)] = true;
        ids.push_back(*first);
    }
    if (ids.empty()) return;
    const db::BoundList rows(accountSet.engine(), ids);
    accountSet.exec(a.changedTo(QStringLiteral("C.ID ") + rows.in()), rows.values());
    accountSet.exec(QStringLiteral("INSERT INTO %1(%2) SELECT %3 FROM %4 AS L JOIN %5 AS C ON C.ID = L.K "
                                   "WHERE NOT EXISTS (SELECT 1 FROM %1 AS M WHERE M.%6 = %7) ORDER BY L.N")
                        .arg(a.copy, c.names.join(QStringLiteral(", ")), a.columns(), rows.placedRows(), a.source,
                             a.code, a.codeAsStored),
                    rows.values());
}

// The common file attached to the set's connection (SQLite): the copy is
// changed and added to by statements that read the common rows themselves,
// in the set's write transaction, with the values the program would copy, a
// text fitted to its column by the program's own rule (db/sqlite_fitted.h);
// no row passes through the program. Gives whether each key's common row
// was found.
std::vector<bool> copyFromAttached(const Connection& accountSet, const CopiedTable& t, const CopyColumns& c,
                                   const HandedCodes& codes) {
    const AttachedCopy a(accountSet, t, c);
    std::vector<bool> found(size_t(codes.keys.size()), false);

    if (codes.keys.size() == 1) {
        // One code, the usual save: statements of one row each, which
        // SQLite runs without a table of their own (a list, a sort, the
        // rows an UPDATE ... FROM gathers), each of which would cost more
        // than the copy itself. Changed in place, else added.
        const QString& key = codes.keys.front();
        const QString firstRow =
            QStringLiteral("FROM %1 AS C WHERE C.%2 = ? ORDER BY C.ID LIMIT 1").arg(a.source, a.code);
        found[0] = accountSet.exec(QStringLiteral("UPDATE %1 SET (%2) = (SELECT %3 %4) WHERE %5 = ? AND EXISTS "
                                                  "(SELECT 1 FROM %6 AS C WHERE C.%5 = ?)")
                                       .arg(a.copy, a.changed.join(QStringLiteral(", ")),
                                            a.changedValues.join(QStringLiteral(", ")), firstRow, a.code, a.source),
                                   {key, codes.stored.front(), key}) > 0 ||
                   accountSet.exec(QStringLiteral("INSERT INTO %1(%2) SELECT %3 %4")
                                       .arg(a.copy, c.names.join(QStringLiteral(", ")), a.columns(), firstRow),
                                   {key}) > 0;
        copyByStoredCode(accountSet, c, a, codes, found);
        return found;
    }

    const db::BoundList wanted(accountSet.engine(), codes.keys);
    {
        db::Statement s(accountSet, QStringLiteral("SELECT L.N FROM %1 AS L WHERE NOT EXISTS "
                                                   "(SELECT 1 FROM %2 AS C WHERE C.%3 = L.K)")
                                        .arg(wanted.placedRows(), a.source, a.code));
        s.exec(wanted.values());
        found.assign(found.size(), true);
        while (s.next()) found[size_t(s.integer(0))] = false;
    }
    if (std::find(found.begin(), found.end(), true) != found.end()) {
        const QString first =
            QStringLiteral("C.ID = (SELECT MIN(D.ID) FROM %1 AS D WHERE D.%2 = C.%2)").arg(a.source, a.code);
        accountSet.exec(a.changedTo(QStringLiteral("C.%1 %2 AND %3").arg(a.code, wanted.in(), first)), wanted.values());
        // Only the codes the copy lacks, as it stores them, are gathered.
        const QString storedKey = codes.storedAsHanded ? QStringLiteral("L.K")
                                                       : storedTextSql(QStringLiteral("L.K"), c.codeWidth);
        accountSet.exec(QStringLiteral("INSERT INTO %1(%2) SELECT %3 FROM (SELECT K, N FROM %4 AS L WHERE NOT EXISTS "
                                       "(SELECT 1 FROM %1 AS M WHERE M.%6 = %8)) AS L "
                                       "JOIN %5 AS C ON C.%6 = L.K WHERE %7 ORDER BY L.N")
                            .arg(a.copy, c.names.join(QStringLiteral(", ")), a.columns(), wanted.placedRows(),
                                 a.source, a.code, first, storedKey),
                        wanted.values());
    }
    copyByStoredCode(accountSet, c, a, codes, found);
    return found;
}

}  // namespace

QString masterTableName(MasterTable table) { return QLatin1String(copiedTable(table).name); }

QString masterCodeColumn(MasterTable table) { return QLatin1String(copiedTable(table).codeColumn); }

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
    const CopiedTable& t = copiedTable(table);
    const CopyColumns c = copyColumns(t);
    const HandedCodes handed(codes, c.codeWidth);
    if (handed.keys.isEmpty()) return {};
    const std::vector<bool> found = db::attachedForReading(accountSet, QLatin1String(kCommonFile), common)
                                        ? copyFromAttached(accountSet, t, c, handed)
                                        : copyStaged(common, accountSet, t, c, handed);
    removeAbsent(accountSet, t, handed, found);
    return handed.absent(found);
}

}  // namespace vurn::common
