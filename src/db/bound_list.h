#pragma once
// Many keys bound as one list: a statement that acts on a list of any length
// takes one or two parameters, where a parameter a key would take a
// statement for every few hundred keys.
//
//     const BoundList codes(c.engine(), QStringList{"0101", "0102"});
//     c.exec("UPDATE WZLB SET SF = 1 WHERE WZBM " + codes.in(), codes.values());
//
// Both engines answer "column IN (the keys)" with one pass over the table or
// one look-up a key through an index on the column, whichever costs less,
// never a pass a key. A text key is held as a bound text is (without the
// characters no engine stores), so it finds what the same key bound alone
// finds.

#include "db/connection.h"
#include "db/dialect.h"

#include <QStringList>

#include <vector>

namespace vurn::db {

class BoundList {
public:
    BoundList(Engine e, const QStringList& texts);
    BoundList(Engine e, const std::vector<qint64>& numbers);

    // The condition on a column (written before it) that it holds one of
    // the keys, with a ? for each of values().
    QString in() const { return in_; }
    // The keys as the rows of a table, for a FROM clause: K a key and N its
    // place in the list, from 0, with values() for its ?s. SQLite's only
    // (std::logic_error on PostgreSQL), where a statement reads the list
    // beside a file attached to the connection.
    QString placedRows() const;
    // The keys as the rows of one column of that name (for a FROM or a
    // WITH), with a ? for each of values().
    QString rows(const QString& column) const { return dialect::boundListRows(engine_, numbers_, column); }
    const std::vector<Value>& values() const { return values_; }

private:
    Engine engine_;
    bool numbers_;
    QString in_;
    std::vector<Value> values_;
};

}  // namespace vurn::db
