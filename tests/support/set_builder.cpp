/*
 * Turns short descriptions of materials, partners and voucher heads into rows of column and value,
 * and inserts them into the databases the builder points to. Unset fields are dropped on the way,
 * and the test's extra columns are merged in last. Master rows go to each database present, stock
 * and vouchers to the account set alone. Voucher lines are tied to their head by the number
 * column, not by the ID. The builder holds only pointers, so the connections must outlive it.
 */
#include "support/set_builder.h"

namespace vurn::test {

namespace {

template <class T>
void put(Row& row, const char* column, const std::optional<T>& v) {
    // An unset optional adds no column at all, which keeps "not given" apart from an empty text or
    // a zero, both of which are written.
    if (v) row.insert_or_assign(QString::fromLatin1(column), db::Value(*v));
}

void putFlag(Row& row, const char* column, const std::optional<bool>& v) {
    if (v) row.insert_or_assign(QString::fromLatin1(column), db::Value(db::Flag{*v}));
}

// The test's own columns win over those the builder fills in.
Row merged(Row row, const Row& more) {
    // A column present in both rows takes the value from more: {JB: 1, MJ: false} merged with {JB:
    // 3} gives {JB: 3, MJ: false}.
    for (const auto& [column, value] : more) row.insert_or_assign(column, value);
    return row;
}

// The head's fields under the kind's column names.
Row headRow(const db::DocumentKindDef& d, const Head& h) {
    Row row;
    const auto at = [&row](const QString& column, const auto& v) {
        // A field is skipped for two separate reasons: the test left it unset, or the kind's
        // definition has an empty column name for it. Without the second check a row would get a
        // column with no name.
        if (v && !column.isEmpty()) row.insert_or_assign(column, db::Value(*v));
    };
    const auto flag = [&row](const QString& column, const std::optional<bool>& v) {
        if (v && !column.isEmpty()) row.insert_or_assign(column, db::Value(db::Flag{*v}));
    };
    at(d.numberColumn, h.number);
    at(d.manualNumberColumn, h.manualNumber);
    at(d.dateColumn, h.date);
    at(d.yearColumn, h.year);
    at(d.monthColumn, h.month);
    at(d.partnerColumn, h.partner);
    // value() yields an empty name when the list is too short, where indexing would run past its
    // end. A kind with a single warehouse column thus drops toWarehouse.
    at(d.warehouseColumns.value(0), h.warehouse);
    at(d.warehouseColumns.value(1), h.toWarehouse);
    at(d.kindColumn, h.subKind);
    flag(d.postedColumn, h.posted);
    flag(d.reversedColumn, h.reversed);
    flag(d.auditedColumn, h.audited);
    at(d.paymentKindColumn, h.paymentKind);
    at(d.paidColumn, h.paid);
    return merged(row, h.more);
}

// The lines with the head's number, which joins them to it.
void joinLines(const db::DocumentKindDef& d, const Row& head, const std::vector<Row>& lines, std::vector<Row>& out) {
    // The end iterator stands for "no number to hand down". It covers both a kind without
    // numbering and a head that leaves the number out; the lines are then copied unchanged.
    const auto number = d.isNumbered() ? head.find(d.numberColumn) : head.end();
    for (const Row& line : lines) {
        out.push_back(line);
        // try_emplace leaves an existing entry alone, so a line that names its own number keeps
        // it, and a test can write a line that belongs to another head or to none.
        if (number != head.end()) out.back().try_emplace(d.numberColumn, number->second);
    }
}

}  // namespace

void SetBuilder::master(const QString& table, const Row& row) const {
    if (common_) insertRow(*common_, db::DatabaseKind::Common, table, row);
    if (set_) insertRow(*set_, db::DatabaseKind::AccountSet, table, row);
}

void SetBuilder::material(const Material& m) const {
    Row row{{QStringLiteral("WZBM"), m.code}};
    put(row, "WZMC", m.name);
    putFlag(row, "MJ", m.leaf);
    put(row, "WZGG", m.spec);
    put(row, "DW", m.unit);
    put(row, "JZDW", m.measureUnit);
    put(row, "PP", m.brand);
    put(row, "CD", m.origin);
    put(row, "XS", m.factor);
    put(row, "JB", m.level);
    putFlag(row, "SF", m.disabled);
    master(QStringLiteral("WZLB"), merged(row, m.more));
}

void SetBuilder::category(const QString& code, const QString& name, int level, const Row& more) const {
    // A deeper node hangs under its code less the last two digits, with a J in front: code 0102 at
    // level 2 gets the parent J01 and the own number 02. At level 1 the parent is the text root,
    // whatever the code.
    const QString parent = level <= 1 ? QStringLiteral("root") : QStringLiteral("J") + code.left(code.size() - 2);
    master(QStringLiteral("WZLB"), merged({{QStringLiteral("WZBM"), code},
                                           {QStringLiteral("WZMC"), name},
                                           {QStringLiteral("MJ"), db::Flag{false}},
                                           {QStringLiteral("JB"), level},
                                           {QStringLiteral("FLM"), code},
                                           {QStringLiteral("BH"), code.right(2)},
                                           {QStringLiteral("SJL"), parent}},
                                          more));
}

void SetBuilder::partner(const QString& table, const Partner& p) const {
    Row row{{QStringLiteral("BH"), p.code}, {QStringLiteral("MC"), p.name}};
    put(row, "JC", p.shortName);
    putFlag(row, "SF", p.disabled);
    master(table, merged(row, p.more));
}

void SetBuilder::stock(const QString& material, const QString& warehouse, const Money& quantity,
                       const Money& amount) const {
    EXPECT_NE(set_, nullptr) << "the stock book is the account set's";
    // EXPECT_NE records the failure but lets the function run on, so this return is what keeps the
    // null pointer from being dereferenced below.
    if (!set_) return;
    insertRow(*set_, db::DatabaseKind::AccountSet, QStringLiteral("KC"),
              {{QStringLiteral("WZBM"), material}, {QStringLiteral("CKBH"), warehouse},
               {QStringLiteral("KSL"), quantity}, {QStringLiteral("KJE"), amount}});
}

Row materialLine(const QString& material, const Money& quantity, const Money& amount, const Row& more) {
    return merged({{QStringLiteral("WZBM"), material}, {QStringLiteral("SL"), quantity}, {QStringLiteral("JE"), amount}},
                  more);
}

qint64 SetBuilder::voucher(db::DocumentKind kind, const Head& h, const std::vector<Row>& lines) const {
    // The head is translated to column names first; the overload taking a Row then does all the
    // writing, so both forms follow the same rules for lines.
    return voucher(kind, headRow(db::documentKind(kind), h), lines);
}

void SetBuilder::vouchers(db::DocumentKind kind, const std::vector<HeadAndLines>& list) const {
    const db::DocumentKindDef& d = db::documentKind(kind);
    EXPECT_NE(set_, nullptr) << "a voucher needs the account set";
    EXPECT_TRUE(d.hasLines()) << d.headTable.toStdString();
    if (!set_ || !d.hasLines()) return;
    // The lines of all the vouchers are gathered into one list. That works because each line
    // carries its head's number, so no ID has to be read back between the two inserts.
    std::vector<Row> heads, lines;
    heads.reserve(list.size());
    for (const auto& [head, headLines] : list) {
        // The number is taken from the finished row, not from the Head, so a number given through
        // the extra columns reaches the lines too.
        heads.push_back(headRow(d, head));
        joinLines(d, heads.back(), headLines, lines);
    }
    insertRows(*set_, db::DatabaseKind::AccountSet, d.headTable, heads);
    insertRows(*set_, db::DatabaseKind::AccountSet, d.lineTable, lines);
}

qint64 SetBuilder::voucher(db::DocumentKind kind, const Row& head, const std::vector<Row>& lines) const {
    const db::DocumentKindDef& d = db::documentKind(kind);
    EXPECT_NE(set_, nullptr) << "a voucher needs the account set";
    if (!set_) return 0;
    if (!d.hasLines()) {
        // Only the first line can be merged into the row. A second one fails the test here and is
        // not written.
        EXPECT_LE(lines.size(), 1u) << "a row of " << d.headTable.toStdString() << " is its one line";
        // The line is merged over the head, so where both name a column the line's value is
        // stored.
        return insertRow(*set_, db::DatabaseKind::AccountSet, d.headTable,
                         lines.empty() ? head : merged(head, lines.front()));
    }
    const qint64 id = insertRow(*set_, db::DatabaseKind::AccountSet, d.headTable, head);
    std::vector<Row> rows;
    rows.reserve(lines.size());
    // With no lines given, rows stays empty and the head stands alone. The ID returned is the
    // head's in either case.
    joinLines(d, head, lines, rows);
    insertRows(*set_, db::DatabaseKind::AccountSet, d.lineTable, rows);
    return id;
}

}  // namespace vurn::test
