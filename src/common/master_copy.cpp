#include "common/master_copy.h"

#include "db/dialect.h"
#include "db/lock_order.h"
#include "db/row_inserter.h"
#include "db/schema.h"
#include "db/streamed_read.h"

#include <QHash>

#include <optional>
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
    std::vector<db::ColumnType> types;
    std::vector<db::StreamedRead::Column> read;
};

CopyColumns copyColumns(const CopiedTable& t) {
    CopyColumns c;
    c.def = db::findTable(db::DatabaseKind::AccountSet, QLatin1String(t.name));
    if (!c.def) throw std::logic_error("a copied master table is missing from the catalogue");
    for (const db::ColumnDef& col : c.def->columns) {
        if (col.type == db::ColumnType::Identity) continue;
        c.names << col.name;
        c.types.push_back(col.type);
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

std::vector<db::RowValue> copiedRow(const db::StreamedRead& source, const CopyColumns& c) {
    std::vector<db::RowValue> values(c.types.size());
    for (size_t i = 0; i < c.types.size(); ++i) values[i] = copiedValue(source.field(int(i)), c.types[i]);
    return values;
}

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
    while (source.next()) {
        if (onRow) onRow();
        out.add(copiedRow(source, c));
    }
    out.flush();
}

db::Value boundValue(const db::RowValue& v) {
    if (const auto* text = std::get_if<db::Utf8Text>(&v)) return QString::fromUtf8(text->data, text->size);
    if (const auto* text = std::get_if<QString>(&v)) return *text;
    if (const auto* number = std::get_if<qint64>(&v)) return *number;
    return db::Null{};
}

// The common rows of the codes, each as its copy's values, by the code as
// read: a code's first row by ID (a common database made before its codes
// were unique may hold one twice).
using CommonRows = QHash<QString, std::vector<db::Value>>;
CommonRows commonRows(const Connection& common, const CopiedTable& t, const CopyColumns& c, const QStringList& codes) {
    const QString code = QLatin1String(t.codeColumn);
    const int codeAt = int(c.names.indexOf(code));
    // Table and column names come from the catalogue and the list above.
    db::StreamedRead source(common,
                            QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4) ORDER BY ID")
                                .arg(c.names.join(QStringLiteral(", ")), QLatin1String(t.name), code,
                                     QStringList(codes.size(), QStringLiteral("?")).join(u',')),
                            c.read);
    source.exec(std::vector<db::Value>(codes.begin(), codes.end()));
    CommonRows rows;
    while (source.next()) {
        const db::StreamedRead::Field& f = source.field(codeAt);
        const QString key = f.null ? QString() : QString::fromUtf8(f.text, f.size);
        if (rows.contains(key)) continue;
        std::vector<db::Value>& row = rows[key];
        for (const db::RowValue& v : copiedRow(source, c)) row.push_back(boundValue(v));
    }
    return rows;
}

// Codes read at once: a bound value each.
constexpr qsizetype kCodesPerRead = 200;

}  // namespace

QString masterTableName(MasterTable table) { return QLatin1String(copiedTable(table).name); }

void copyMasterTables(const Connection& common, const Connection& accountSet, const std::function<void()>& onRow) {
    // Two logins copying at once would each delete only the rows they see and
    // both insert: every master row twice.
    lockCopies(accountSet);
    for (const CopiedTable& t : kCopiedTables) copyTable(t, common, accountSet, onRow);
}

QStringList copyMasterRows(const Connection& common, const Connection& accountSet, MasterTable table,
                           const QStringList& codes) {
    // Taken before the common rows are read.
    lockCopies(accountSet);
    const CopiedTable* t = &copiedTable(table);
    const CopyColumns c = copyColumns(*t);
    const QString name = QLatin1String(t->name);
    const QString code = QLatin1String(t->codeColumn);

    // Table and column names come from the catalogue and the list above.
    db::Statement update(accountSet, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                         .arg(name, c.names.join(QStringLiteral(" = ?, ")), code));
    db::Statement insert(accountSet, QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                                         .arg(name, c.names.join(u','),
                                              QStringList(c.names.size(), QStringLiteral("?")).join(u',')));
    db::Statement remove(accountSet, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(name, code));

    const QStringList sorted = db::inLockOrder(codes);
    QStringList absent;
    for (qsizetype from = 0; from < sorted.size(); from += kCodesPerRead) {
        const QStringList some = sorted.mid(from, kCodesPerRead);
        const CommonRows rows = commonRows(common, *t, c, some);
        for (const QString& wanted : some) {
            std::optional<std::vector<db::Value>> row;
            if (const auto found = rows.constFind(wanted); found != rows.cend()) {
                row = *found;
            } else {
                // A code whose text reads back otherwise than it is bound
                // is looked for alone before its copy goes.
                const CommonRows alone = commonRows(common, *t, c, {wanted});
                if (!alone.isEmpty()) row = *alone.cbegin();
            }
            if (!row) {
                remove.exec({wanted});
                absent << wanted;
                continue;
            }
            row->push_back(wanted);
            if (update.exec(*row).rowsAffected() == 0) {
                row->pop_back();
                insert.exec(*row);
            }
        }
    }
    return absent;
}

}  // namespace vurn::common
