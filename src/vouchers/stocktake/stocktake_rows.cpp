/*
 * Turns counted figures into stored difference rows, and reads, changes, deletes and prints such
 * rows. saveCount passes each line through decide and inserts those that differ, while updateRow
 * and deleteRow hand their statement to changeRow, which supplies the transaction, the period
 * check and the row lock. The guards on the posted state are part of the SQL itself, so the
 * database decides when it writes. An early return before commit leaves the stored rows as they
 * were.
 */
#include "vouchers/stocktake/stocktake_rows.h"

#include "db/document_kinds.h"
#include "common/posted_flag.h"
#include "db/dialect.h"
#include "platform/report/print_tables.h"

namespace vurn::vouchers::stocktake {

namespace stocktake_rows_detail {

// A piece of SQL spliced into the count, the UPDATE and both DELETEs, so they agree on what
// unposted means. Where it goes in with the table name, one two-argument arg() call fills %1 and
// %2 together.
const QString kUnposted = common::unpostedCondition(QStringLiteral("SHBIT"));
// The rows' table, from the kind catalogue.
const QString& rowsTable() { return db::headTableOf(db::DocumentKind::Stocktake); }

// After a conditional change found no unposted row: gone, or posted.
RowChangeResult whyUnchanged(const db::Connection& c, qint64 id) {
    // Counts by ID without the unposted condition: 0 rows means the row is gone, and 1 means it
    // exists but the condition held the change back.
    const QVariant rows = c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = ?").arg(rowsTable()), {id});
    return {rows.toLongLong() == 0 ? RowChange::Gone : RowChange::Posted, std::nullopt};
}

// A row's change, in its own transaction: the period under a shared lock
// first, then the row itself for update, as every voucher transaction does.
template <class Change>
RowChangeResult changeRow(db::Connection& c, const Session& s, qint64 id, const Change& change) {
    db::Transaction tx(c);
    if (const auto moved = common::movedPeriod(c, s)) return {RowChange::PeriodMoved, moved};
    // Locking the row before the change keeps another transaction from posting or deleting it
    // between this read and the commit.
    const QVariant locked = c.scalar(
        QStringLiteral("SELECT ID FROM %1 WHERE ID = ?").arg(rowsTable()) + db::dialect::forUpdate(c.engine()), {id});
    if (!locked.isValid() || locked.isNull()) return {RowChange::Gone, std::nullopt};
    // The callback returns the number of rows it touched. An unposted row gives 1; a posted one
    // fails the condition, gives 0 and is explained without a commit.
    if (change() != 1) return whyUnchanged(c, id);
    tx.commit();
    return {RowChange::Done, std::nullopt};
}

}  // namespace stocktake_rows_detail

QString gainText() { return QStringLiteral("盘盈"); }
QString lossText() { return QStringLiteral("盘亏"); }
QString noneText() { return QStringLiteral("无"); }

// Subtracts book from count, takes the kind from the first nonzero difference and returns both
// figures without sign. Book 10 for 100 against a count of 8 for 120 gives -2 and +20: the kind is
// loss, with quantity 2 and amount 20. The amount's opposite direction is not kept.
Difference decide(Money bookQuantity, Money bookAmount, Money countedQuantity, Money countedAmount) {
    const Money dq = countedQuantity - bookQuantity;
    const Money da = countedAmount - bookAmount;
    QString kind;
    if (!dq.isZero())
        kind = dq.isNegative() ? lossText() : gainText();
    else if (!da.isZero())
        kind = da.isNegative() ? lossText() : gainText();
    else
        kind = noneText();
    return {kind, dq.abs(), da.abs()};
}

EarlierCount earlierCount(const db::Connection& accountSet, const QString& warehouseCode, qint64 year, qint64 month) {
    // The CASE gives 0 for an unposted row and 1 otherwise, so three rows with one posted yield a
    // count of 3 and a sum of 1.
    db::Statement s(accountSet, QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN %1 THEN 0 ELSE 1 END) FROM %2 "
                                               "WHERE CKBH = ? AND ZN = ? AND ZY = ?")
                                    .arg(stocktake_rows_detail::kUnposted, stocktake_rows_detail::rowsTable()));
    s.exec({warehouseCode, year, month});
    EarlierCount e;
    if (s.next()) {
        e.rows = s.integer(0);
        // SUM over no rows is NULL while COUNT is 0, hence the null test before the value is read.
        e.posted = !s.isNull(1) && s.integer(1) > 0;
    }
    return e;
}

CountSaveResult saveCount(db::Connection& accountSet, const Count& count, bool overwrite) {
    db::Transaction tx(accountSet);
    const common::AccountPeriod working{int(count.year), int(count.month)};
    // The period is checked before the named lock is taken, so a count for a month that is no
    // longer the stored one ends here.
    if (const auto moved = common::PeriodGuard(accountSet).moved(working))
        return {CountSaveOutcome::PeriodMoved, 0, moved};
    // One count of a warehouse and period at a time: the check of earlier
    // rows and the insert run under one lock, so a second workstation saving
    // the same count sees the first one's rows and is asked to overwrite them.
    db::dialect::lockName(accountSet, QStringLiteral("stocktake count %1 %2 %3")
                                          .arg(QString::number(count.year), QString::number(count.month),
                                               count.warehouseCode));
    const EarlierCount earlier = earlierCount(accountSet, count.warehouseCode, count.year, count.month);
    if (earlier.posted) return {CountSaveOutcome::Posted, 0, std::nullopt};
    if (earlier.rows > 0) {
        // Nothing has been written yet, so the caller can ask the user and call again with
        // overwrite set; that call repeats all the checks.
        if (!overwrite) return {CountSaveOutcome::Unconfirmed, 0, std::nullopt};
        // Only this warehouse's rows of the period, and only while unposted.
        const int removed =
            accountSet.exec(QStringLiteral("DELETE FROM %2 WHERE CKBH = ? AND ZN = ? AND ZY = ? AND %1")
                                .arg(stocktake_rows_detail::kUnposted, stocktake_rows_detail::rowsTable()),
                            {count.warehouseCode, count.year, count.month});
        // A row posted after it was counted is skipped by the DELETE. With 5 counted and 4
        // removed, the save stops uncommitted and the 4 rows stay.
        if (removed != earlier.rows) return {CountSaveOutcome::Posted, 0, std::nullopt};
    }
    db::Statement insert(accountSet, QStringLiteral("INSERT INTO %1(WZBM,CKBH,SL,JE,ZN,ZY,BEI,ZL,RQ,ZD,SH,SHBIT) "
                                                    "VALUES(?,?,?,?,?,?,?,?,?,?,?,?)")
                                         .arg(stocktake_rows_detail::rowsTable()));
    CountSaveResult r;
    for (const CountLine& line : count.lines) {
        const Difference d = decide(line.bookQuantity, line.bookAmount, line.countedQuantity, line.countedAmount);
        // A line that matches the book leaves no row. A count without differences therefore still
        // commits, with written at 0 and any confirmed earlier rows removed.
        if (!d.any()) continue;
        insert.exec({line.code, count.warehouseCode, d.quantity, d.amount, count.year, count.month, line.remark, d.kind,
                     count.date, count.maker, count.auditor, db::Flag{false}});
        ++r.written;
    }
    tx.commit();
    return r;
}

// Reads one row with its names through subselects. MAX yields a single value even if a code occurs
// twice in a master table, and NULL if it is missing, so the stocktake row is returned exactly
// once either way.
std::optional<StoredRow> loadRow(const db::Connection& accountSet, qint64 id) {
    db::Statement s(
        accountSet,
        QStringLiteral("SELECT R.ID, R.WZBM, R.CKBH, R.SL, R.JE, R.ZN, R.ZY, R.BEI, R.ZL, "
                       "R.RQ, R.SHBIT, "
                       "(SELECT MAX(WZLB.WZMC) FROM WZLB WHERE WZLB.WZBM = R.WZBM), "
                       "(SELECT MAX(CK.MC) FROM CK WHERE CK.BH = R.CKBH) "
                       "FROM %1 R WHERE R.ID = ?")
            .arg(stocktake_rows_detail::rowsTable()));
    s.exec({id});
    if (!s.next()) return std::nullopt;
    StoredRow r;
    r.id = s.integer(0);
    r.code = s.text(1);
    r.warehouseCode = s.text(2);
    r.quantity = s.money(3);
    r.amount = s.money(4);
    r.year = s.integer(5);
    r.month = s.integer(6);
    r.remark = s.text(7);
    r.kind = s.text(8);
    r.date = s.date(9);
    r.posted = s.flag(10);
    r.materialName = s.text(11).trimmed();
    r.warehouseName = s.text(12).trimmed();
    return r;
}

// Changes only the five edited columns. Material, warehouse, year and month stay, so a new date
// does not move the row to another period. The values are bound by position, with the kind after
// the date as in the SET list.
RowChangeResult updateRow(db::Connection& accountSet, const Session& s, qint64 id, const RowEdit& edit) {
    return stocktake_rows_detail::changeRow(accountSet, s, id, [&] {
        return accountSet.exec(
            QStringLiteral("UPDATE %2 SET SL = ?, JE = ?, BEI = ?, RQ = ?, ZL = ? WHERE ID = ? AND %1")
                .arg(stocktake_rows_detail::kUnposted, stocktake_rows_detail::rowsTable()),
            {edit.quantity, edit.amount, edit.remark, edit.date, edit.kind, id});
    });
}

// Deletes under the same guards as updateRow. A second call for the same ID finds nothing to lock
// and reports Gone.
RowChangeResult deleteRow(db::Connection& accountSet, const Session& s, qint64 id) {
    return stocktake_rows_detail::changeRow(accountSet, s, id, [&] {
        return accountSet.exec(
            QStringLiteral("DELETE FROM %2 WHERE ID = ? AND %1")
                .arg(stocktake_rows_detail::kUnposted, stocktake_rows_detail::rowsTable()), {id});
    });
}

int fillStocktakePrint(const db::Connection& common, const db::Connection& accountSet, Money exchangeFactor,
                       const common::BoundQuery& query) {
    struct Printed {
        QString code, name, spec, warehouse, remark, maker, auditor, year, month, kind;
        QDate date;
        Money quantity, amount;
    };
    // The rows first, then the catalogue look-ups: one open statement at a time.
    std::vector<Printed> rows;
    {
        db::Statement s(accountSet, query.sql);
        s.exec(query.values);
        // The braces fill Printed by position, so this list must keep the order of the struct's
        // fields, while the query must supply columns with these names.
        while (s.next())
            rows.push_back(
                {s.text(QStringLiteral("WZBM")), s.text(QStringLiteral("WZMC")), s.text(QStringLiteral("WZGG")),
                 s.text(QStringLiteral("WAREHOUSEMC")), s.text(QStringLiteral("BEI")), s.text(QStringLiteral("ZD")),
                 s.text(QStringLiteral("SH")), QString::number(s.integer(QStringLiteral("ZN"))),
                 QString::number(s.integer(QStringLiteral("ZY"))), s.text(QStringLiteral("ZL")),
                 s.date(QStringLiteral("RQ")), s.money(QStringLiteral("SL")), s.money(QStringLiteral("JE"))});
    }
    // Sorting by ID makes the last row read the one with the highest ID, which the loop below
    // relies on.
    db::Statement unit(accountSet, QStringLiteral("SELECT JZDW, XS FROM WZLB WHERE WZBM = ? ORDER BY ID"));
    db::Statement insert(common, QStringLiteral("INSERT INTO DY_PD(WZBM,MC,GG,DW,RQ,CMC,SL,JE,BEI,ZD,SH,ZN,ZY,ZL) "
                                                "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    // The column name passed here must be the one the value is inserted into, as the text is cut
    // for that column.
    const auto fit = [](const char* column, const QString& text) {
        return db::Value(platform::report::fitPrintColumn(QStringLiteral("DY_PD"), QLatin1String(column), text));
    };
    for (const Printed& r : rows) {
        // The last catalogue row of the code wins; none, or no factor, keeps the quantity.
        QString accountingUnit;
        // Reset for each printed row, so the factor of one material cannot carry over to the next.
        Money factor = Money::fromInt(1);
        unit.exec({r.code});
        while (unit.next()) {
            accountingUnit = unit.text(0);
            // A later row without a factor sets it back to 1: factors 12 and then NULL print the
            // quantity unchanged.
            factor = unit.isNull(1) ? Money::fromInt(1) : unit.money(1);
        }
        // Quantity 3 with factor 12 prints as 36, and amount 50 with an exchange factor of 2
        // prints as 100. The stored row is not touched.
        insert.exec({fit("WZBM", r.code), fit("MC", r.name), fit("GG", r.spec), fit("DW", accountingUnit), r.date,
                     fit("CMC", r.warehouse), r.quantity.times(factor), r.amount.times(exchangeFactor),
                     fit("BEI", r.remark), fit("ZD", r.maker), fit("SH", r.auditor), fit("ZN", r.year),
                     fit("ZY", r.month), fit("ZL", r.kind)});
    }
    return int(rows.size());
}

}  // namespace vurn::vouchers::stocktake
