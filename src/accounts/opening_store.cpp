/*
 * Adds, replaces, deletes and audits the opening amounts of partners, in the table that the side
 * selects. Each writing function opens a transaction, changes the rows, asks the partners module
 * whether the resulting figures still fit, and commits last. A return or throw before the commit
 * leaves the table as it was. Only an unaudited row can be replaced or deleted.
 */
#include "accounts/opening_store.h"

#include "db/column_width.h"
#include "db/dialect.h"
#include "db/lock_order.h"
#include "partners/partner_accounts.h"

namespace vurn::accounts {

namespace {

// The table and column names come from the side's fixed description.
QString table(PartnerSide side) { return accountSide(side).openingTable(); }

// SH is written as 0, so a row is unaudited when it is new and also when it replaces another one.
qint64 insertRow(const db::Connection& c, PartnerSide side, const OpeningEntry& e) {
    const QString t = table(side);
    const QString maker = db::fitTextColumn(db::DatabaseKind::AccountSet, t, QStringLiteral("ZD"), e.maker);
    const QString code =
        db::fitTextColumn(db::DatabaseKind::AccountSet, t, accountSide(side).partnerColumn(), e.partnerCode);
    return c.insertReturningId(QStringLiteral("INSERT INTO %1(%2, RQ, JE, ZD, SH) VALUES(?, ?, ?, ?, 0)")
                                   .arg(t, accountSide(side).partnerColumn()),
                               {code, e.date, e.amount, maker});
}

// The row's audit mark and partner, held for the rest of the transaction.
struct StoredRow {
    bool audited = false;
    QString partner;
};
// Call this inside an open transaction: the lock that the forUpdate suffix asks for lasts no
// longer than that.
std::optional<StoredRow> storedRow(const db::Connection& c, PartnerSide side, qint64 id) {
    db::Statement s(c, QStringLiteral("SELECT SH, %1 FROM %2 WHERE ID = ?").arg(accountSide(side).partnerColumn(), table(side)) +
                           db::dialect::forUpdate(c.engine()));
    s.exec({id});
    if (!s.next()) return std::nullopt;
    return StoredRow{s.flag(0), s.text(1)};
}

// Gives the code in the form insertRow stores it, so that the range check looks up the partner the
// new row names.
QString fitCode(PartnerSide side, const QString& code) {
    return db::fitTextColumn(db::DatabaseKind::AccountSet, table(side), accountSide(side).partnerColumn(), code);
}

}  // namespace

qint64 openingCount(const db::Connection& c, PartnerSide side, const QString& partnerCode) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table(side), accountSide(side).partnerColumn()),
                    {partnerCode})
        .toLongLong();
}

// Takes no lock, so the answer can be outdated by the time of a write; changeOpening and
// deleteOpening read the mark again themselves.
std::optional<bool> openingAudited(const db::Connection& c, PartnerSide side, qint64 id) {
    db::Statement s(c, QStringLiteral("SELECT SH FROM %1 WHERE ID = ?").arg(table(side)));
    s.exec({id});
    if (!s.next()) return std::nullopt;
    return s.flag(0);
}

OpeningWrite addOpening(db::Connection& c, PartnerSide side, const OpeningEntry& e) {
    // A zero amount gives the default result, Done with ID 0, before a transaction is opened.
    if (e.amount.isZero()) return {};
    db::Transaction tx(c);
    const qint64 id = insertRow(c, side, e);
    // The check is given partner codes but no amount, so the row has to be in the table before the
    // call.
    if (!partners::partnerAmountsInReach(c, side, {fitCode(side, e.partnerCode)})) return {OpeningOutcome::OutOfRange, 0};
    tx.commit();
    return {OpeningOutcome::Done, id};
}

OpeningWrite changeOpening(db::Connection& c, PartnerSide side, qint64 id, const OpeningEntry& e) {
    db::Transaction tx(c);
    // The former partner is read before the delete, because the range check further down still
    // needs the code.
    const std::optional<StoredRow> stored = storedRow(c, side, id);
    if (!stored) return {OpeningOutcome::Gone, 0};
    if (stored->audited) return {OpeningOutcome::Audited, id};
    if (c.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ? AND SH = 0").arg(table(side)), {id}) != 1)
        return {OpeningOutcome::Gone, 0};
    // With an amount of 0 the delete stands alone and the result is Done with ID 0; otherwise the
    // caller gets the new row's ID and must drop the old one.
    const qint64 newId = e.amount.isZero() ? 0 : insertRow(c, side, e);
    // The former partner loses the amount, the new one gains it.
    if (!partners::partnerAmountsInReach(c, side, {stored->partner, fitCode(side, e.partnerCode)}))
        return {OpeningOutcome::OutOfRange, id};
    tx.commit();
    return {OpeningOutcome::Done, newId};
}

OpeningOutcome deleteOpening(db::Connection& c, PartnerSide side, qint64 id) {
    db::Transaction tx(c);
    const std::optional<StoredRow> stored = storedRow(c, side, id);
    if (!stored) return OpeningOutcome::Gone;
    if (stored->audited) return OpeningOutcome::Audited;
    if (c.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ? AND SH = 0").arg(table(side)), {id}) != 1)
        return OpeningOutcome::Gone;
    if (!partners::partnerFiguresInRange(c, side, {stored->partner})) return OpeningOutcome::OutOfRange;
    tx.commit();
    return OpeningOutcome::Done;
}

int setOpeningAudit(db::Connection& c, PartnerSide side, const std::vector<qint64>& ids, bool audited) {
    if (ids.empty()) return 0;
    db::Transaction tx(c);
    db::Statement s(c, QStringLiteral("UPDATE %1 SET SH = ? WHERE ID = ? AND SH = ?").arg(table(side)));
    db::Statement partnerOf(c, QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(accountSide(side).partnerColumn(), table(side)));
    int changed = 0;
    std::vector<QString> partners;
    for (qint64 id : db::inLockOrder(ids)) {
        // The WHERE clause asks for the opposite mark. Auditing a row whose SH is already 1
        // matches nothing, so it adds neither to the count nor to the partners to check, and an ID
        // given twice counts once.
        s.exec({db::Flag{audited}, id, db::Flag{!audited}});
        if (s.rowsAffected() == 0) continue;
        changed += s.rowsAffected();
        partnerOf.exec({id});
        if (partnerOf.next()) partners.push_back(partnerOf.text(0));
    }
    // An audited amount counts in the balance from now on.
    if (!partners::partnerFiguresInRange(c, side, partners)) throw MoneyOverflow();
    tx.commit();
    return changed;
}

}  // namespace vurn::accounts
