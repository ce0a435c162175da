#pragma once
// The common database is open to other programs (an ODBC data source): one
// may write a code holding U+FFFF, which this program drops from every text
// it binds and which Qt's SQLite driver reads back as U+FFFD. And the set's
// copy of a master table beside the copy a fresh login would make of the
// common rows, which a write must leave the copy equal to.

#include "common/master_copy.h"
#include "db/databases.h"
#include "db/schema.h"

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <string>

namespace vurn::test {

// A text expression of the engine: the first bound text, U+FFFF, the second.
inline QString noncharacterBetween(const db::Connection& c) {
    return c.isPostgres() ? QStringLiteral("? || chr(65535) || ?") : QStringLiteral("? || char(65535) || ?");
}

// The set's copies made afresh from the common database, as a login makes them.
inline void copyAsTheLoginDoes(db::Databases& dbs) {
    db::Transaction tx(dbs.AccountSetDatabase);
    common::copyMasterTables(dbs.CommonDatabase, dbs.AccountSetDatabase);
    tx.commit();
}

// Every row of a table in a database, each column but its ID, which is
// each database's own; one line a row, in the order of their texts.
inline QStringList rowsWithoutIds(const db::Connection& c, const QString& table) {
    const db::TableDef* t = db::findTable(db::DatabaseKind::AccountSet, table);
    if (!t) throw std::logic_error("no such table in the account set");
    QStringList columns;
    for (const db::ColumnDef& col : t->columns)
        if (col.type != db::ColumnType::Identity) columns << col.name;
    db::Statement s(c, QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u','), table));
    s.exec();
    QStringList rows;
    while (s.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i) values << (s.isNull(i) ? QStringLiteral("<NULL>") : s.text(i));
        rows << values.join(u'|');
    }
    rows.sort();
    return rows;
}

// Every row of the set's copy of a master table (rowsWithoutIds): as the
// copy holds them now, and as a fresh login would copy them (copied, read
// and rolled back).
struct CopyBesideTheLogins {
    std::string copy, login;
};
inline CopyBesideTheLogins copyBesideTheLogins(db::Databases& dbs, const QString& table) {
    const auto read = [&] { return rowsWithoutIds(dbs.AccountSetDatabase, table).join(u'\n').toStdString(); };
    CopyBesideTheLogins out;
    out.copy = read();
    db::Transaction tx(dbs.AccountSetDatabase);
    common::copyMasterTables(dbs.CommonDatabase, dbs.AccountSetDatabase);
    out.login = read();
    return out;
}

}  // namespace vurn::test
