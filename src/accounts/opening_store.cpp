#include "accounts/opening_store.h"

#include "db/column_width.h"
#include "db/dialect.h"

namespace vurn::accounts {

namespace {

// The table and column names come from the side's fixed description.
QString table(Side side) { return accountSide(side).openingTable(); }

qint64 insertRow(const db::Connection& c, Side side, const OpeningEntry& e) {
    const QString t = table(side);
    const QString maker = db::fitTextColumn(db::DatabaseKind::AccountSet, t, QStringLiteral("ZD"), e.maker);
    const QString code =
        db::fitTextColumn(db::DatabaseKind::AccountSet, t, accountSide(side).partnerColumn(), e.partnerCode);
    return c.insertReturningId(QStringLiteral("INSERT INTO %1(%2, RQ, JE, ZD, SH) VALUES(?, ?, ?, ?, 0)")
                                   .arg(t, accountSide(side).partnerColumn()),
                               {code, e.date, e.amount, maker});
}

// The row's audit mark, held for the rest of the transaction.
std::optional<bool> storedMark(const db::Connection& c, Side side, qint64 id) {
    db::Statement s(c, QStringLiteral("SELECT SH FROM %1 WHERE ID = ?").arg(table(side)) +
                           db::dialect::forUpdate(c.engine()));
    s.exec({id});
    if (!s.next()) return std::nullopt;
    return s.flag(0);
}

}  // namespace

qint64 openingCount(const db::Connection& c, Side side, const QString& partnerCode) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table(side), accountSide(side).partnerColumn()),
                    {partnerCode})
        .toLongLong();
}

std::optional<bool> openingAudited(const db::Connection& c, Side side, qint64 id) {
    db::Statement s(c, QStringLiteral("SELECT SH FROM %1 WHERE ID = ?").arg(table(side)));
    s.exec({id});
    if (!s.next()) return std::nullopt;
    return s.flag(0);
}

OpeningWrite addOpening(db::Connection& c, Side side, const OpeningEntry& e) {
    if (e.amount.isZero()) return {};
    db::Transaction tx(c);
    const qint64 id = insertRow(c, side, e);
    tx.commit();
    return {OpeningOutcome::Done, id};
}

OpeningWrite changeOpening(db::Connection& c, Side side, qint64 id, const OpeningEntry& e) {
    db::Transaction tx(c);
    const std::optional<bool> audited = storedMark(c, side, id);
    if (!audited) return {OpeningOutcome::Gone, 0};
    if (*audited) return {OpeningOutcome::Audited, id};
    if (c.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ? AND SH = 0").arg(table(side)), {id}) != 1)
        return {OpeningOutcome::Gone, 0};
    const qint64 newId = e.amount.isZero() ? 0 : insertRow(c, side, e);
    tx.commit();
    return {OpeningOutcome::Done, newId};
}

OpeningOutcome deleteOpening(db::Connection& c, Side side, qint64 id) {
    db::Transaction tx(c);
    const std::optional<bool> audited = storedMark(c, side, id);
    if (!audited) return OpeningOutcome::Gone;
    if (*audited) return OpeningOutcome::Audited;
    if (c.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ? AND SH = 0").arg(table(side)), {id}) != 1)
        return OpeningOutcome::Gone;
    tx.commit();
    return OpeningOutcome::Done;
}

int setOpeningAudit(db::Connection& c, Side side, const std::vector<qint64>& ids, bool audited) {
    if (ids.empty()) return 0;
    db::Transaction tx(c);
    db::Statement s(c, QStringLiteral("UPDATE %1 SET SH = ? WHERE ID = ? AND SH = ?").arg(table(side)));
    int changed = 0;
    for (qint64 id : ids) {
        s.exec({db::Flag{audited}, id, db::Flag{!audited}});
        changed += s.rowsAffected();
    }
    tx.commit();
    return changed;
}

}  // namespace vurn::accounts
