#include "accounts/opening_store.h"

#include "accounts/instalment_store.h"
#include "db/column_width.h"
#include "db/dialect.h"
#include "partners/partner_accounts.h"

namespace vurn::accounts {

namespace {

// The table and column names come from the side's fixed description.
QString table(PartnerSide side) { return accountSide(side).openingTable(); }

qint64 insertRow(const db::Connection& c, PartnerSide side, const OpeningEntry& e) {
    const QString t = table(side);
    const QString maker = db::fitTextColumn(db::DatabaseKind::AccountSet, t, QStringLiteral("ZD"), e.maker);
    const QString code =
        db::fitTextColumn(db::DatabaseKind::AccountSet, t, accountSide(side).partnerColumn(), e.partnerCode);
    return c.insertReturningId(QStringLiteral("INSERT INTO %1(%2, RQ, JE, ZD, SH) VALUES(?, ?, ?, ?, 0)")
                                   .arg(t, accountSide(side).partnerColumn()),
                               {code, e.date, e.amount, maker});
}

// The row's audit mark, held for the rest of the transaction.
std::optional<bool> storedMark(const db::Connection& c, PartnerSide side, qint64 id) {
    db::Statement s(c, QStringLiteral("SELECT SH FROM %1 WHERE ID = ?").arg(table(side)) +
                           db::dialect::forUpdate(c.engine()));
    s.exec({id});
    if (!s.next()) return std::nullopt;
    return s.flag(0);
}

// Whether the partner's balance stays in the money range with one more
// opening amount. Opening amounts are audited later, so every one counts
// here, audited or not; the partner's saves run one after the other from here.
bool inRangeWith(const db::Connection& c, PartnerSide side, const QString& code, Money amount) {
    lockBalance(c, side, code);
    reports::PartnerRules rules = reports::instalmentBalanceRules();
    rules.openings.auditedOnly = false;
    reports::PartnerRequest r;
    r.side = side;
    r.part = reports::SpanPart::Whole;
    r.partners.codes = {code};
    try {
        const auto figures = reports::partnerFigures(c, r, rules);
        const auto it = figures.find(code);
        const reports::PartnerFigures f = it == figures.end() ? reports::PartnerFigures{} : it->second;
        const Money owed = f.openings + amount + f.voucherLines;
        (void)(owed - f.instalments - f.paidOnVouchers);
        return true;
    } catch (const MoneyOverflow&) {
        return false;
    }
}

QString fitCode(PartnerSide side, const QString& code) {
    return db::fitTextColumn(db::DatabaseKind::AccountSet, table(side), accountSide(side).partnerColumn(), code);
}

}  // namespace

qint64 openingCount(const db::Connection& c, PartnerSide side, const QString& partnerCode) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table(side), accountSide(side).partnerColumn()),
                    {partnerCode})
        .toLongLong();
}

std::optional<bool> openingAudited(const db::Connection& c, PartnerSide side, qint64 id) {
    db::Statement s(c, QStringLiteral("SELECT SH FROM %1 WHERE ID = ?").arg(table(side)));
    s.exec({id});
    if (!s.next()) return std::nullopt;
    return s.flag(0);
}

OpeningWrite addOpening(db::Connection& c, PartnerSide side, const OpeningEntry& e) {
    if (e.amount.isZero()) return {};
    db::Transaction tx(c);
    if (!inRangeWith(c, side, fitCode(side, e.partnerCode), e.amount)) return {OpeningOutcome::OutOfRange, 0};
    const qint64 id = insertRow(c, side, e);
    tx.commit();
    return {OpeningOutcome::Done, id};
}

OpeningWrite changeOpening(db::Connection& c, PartnerSide side, qint64 id, const OpeningEntry& e) {
    db::Transaction tx(c);
    const std::optional<bool> audited = storedMark(c, side, id);
    if (!audited) return {OpeningOutcome::Gone, 0};
    if (*audited) return {OpeningOutcome::Audited, id};
    if (c.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ? AND SH = 0").arg(table(side)), {id}) != 1)
        return {OpeningOutcome::Gone, 0};
    if (!e.amount.isZero() && !inRangeWith(c, side, fitCode(side, e.partnerCode), e.amount))
        return {OpeningOutcome::OutOfRange, id};
    const qint64 newId = e.amount.isZero() ? 0 : insertRow(c, side, e);
    tx.commit();
    return {OpeningOutcome::Done, newId};
}

OpeningOutcome deleteOpening(db::Connection& c, PartnerSide side, qint64 id) {
    db::Transaction tx(c);
    const std::optional<bool> audited = storedMark(c, side, id);
    if (!audited) return OpeningOutcome::Gone;
    if (*audited) return OpeningOutcome::Audited;
    if (c.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ? AND SH = 0").arg(table(side)), {id}) != 1)
        return OpeningOutcome::Gone;
    tx.commit();
    return OpeningOutcome::Done;
}

int setOpeningAudit(db::Connection& c, PartnerSide side, const std::vector<qint64>& ids, bool audited) {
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
