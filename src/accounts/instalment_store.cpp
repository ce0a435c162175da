#include "accounts/instalment_store.h"

#include "common/text.h"
#include "common/voucher_number.h"
#include "db/column_width.h"
#include "db/dialect.h"
#include "partners/partner_accounts.h"

namespace vurn::accounts {

namespace {

QString fit(PartnerSide side, const QString& column, const QString& text) {
    return db::fitTextColumn(db::DatabaseKind::AccountSet, accountSide(side).instalmentTable(), column, text);
}

// The partners of the stored instalments of that number; `lock` holds those
// rows for the rest of the transaction.
std::vector<QString> partnersNumbered(const db::Connection& c, PartnerSide side, const QString& number, bool lock) {
    db::Statement q(c, QStringLiteral("SELECT %1 FROM %2 WHERE RBH = ?")
                           .arg(accountSide(side).partnerColumn(), accountSide(side).instalmentTable()) +
                           (lock ? db::dialect::forUpdate(c.engine()) : QString()));
    q.exec({number});
    std::vector<QString> out;
    while (q.next()) out.push_back(q.text(0));
    return out;
}

}  // namespace

bool withinBound(Money amount, Money outstanding) {
    try {
        return amount.rounded(2, Rounding::HalfAwayFromZero) <= outstanding.rounded(2, Rounding::HalfAwayFromZero);
    } catch (const MoneyOverflow&) {
        // At the ends of the range the cents cannot be rounded; compare exactly.
        return amount <= outstanding;
    }
}

bool balanceInRange(const masterdata::PartnerBalance& b, Money amount) {
    try {
        // The figures the windows show once this instalment is stored.
        (void)(b.instalments + amount);
        (void)(b.paid + amount);
        (void)(b.owed - (b.paid + amount));
        return true;
    } catch (const MoneyOverflow&) {
        return false;
    }
}

bool blankInstalmentNumber(PartnerSide side, const QString& number) {
    return common::trimBlanks(fit(side, QStringLiteral("RBH"), number)).isEmpty();
}

InstalmentResult saveInstalment(db::Connection& c, const Session& s, PartnerSide side, const InstalmentEntry& e,
                                const QString& stored, const QString& proposed) {
    const AccountSide& as = accountSide(side);
    const QString t = as.instalmentTable();
    InstalmentResult r;
    // The proposal is taken afresh under the lock; a typed number is kept
    // as typed, so a blank one is refused.
    const bool proposal = stored.isEmpty() && e.number == proposed;
    if (!proposal && blankInstalmentNumber(side, e.number)) {
        r.outcome = InstalmentOutcome::NumberEmpty;
        return r;
    }
    db::Transaction tx(c);
    if (const std::optional<common::AccountPeriod> moved = common::movedPeriod(c, s)) {
        r.outcome = InstalmentOutcome::PeriodMoved;
        r.storedPeriod = *moved;
        return r;
    }

    // The stored instalment's own rows first, then the numbering lock: a
    // change waiting for rows another workstation holds keeps no other
    // save from its number meanwhile.
    std::vector<QString> former;
    if (!stored.isEmpty()) {
        former = partnersNumbered(c, side, stored, true);
        if (former.empty()) {
            r.outcome = InstalmentOutcome::Gone;
            return r;
        }
    }

    // The number: the proposal is taken afresh, a typed one checked.
    LockVoucherNumbers(c, as.instalmentKind);
    QString number = fit(side, QStringLiteral("RBH"), e.number);
    if (proposal) {
        number = TakeVoucherNumber(c, s, QStringLiteral("H"), as.instalmentKind);
    } else if (number != stored && VoucherNumberExists(c, as.instalmentKind, number)) {
        r.outcome = InstalmentOutcome::NumberTaken;
        return r;
    }
    // The partners whose figures the save changes, the one it pays now and
    // any the stored instalment paid, locked together before anything is
    // read: the bound is checked against the balance as it stands now, and
    // saves for one partner run one after the other from here.
    const QString partner = fit(side, as.partnerColumn(), e.partnerCode);
    std::vector<QString> touched{partner};
    touched.insert(touched.end(), former.begin(), former.end());
    const partners::LockedPartners locked = partners::lockPartnerFigures(c, side, touched);
    if (!stored.isEmpty() && c.exec(QStringLiteral("DELETE FROM %1 WHERE RBH = ?").arg(t), {stored}) == 0) {
        r.outcome = InstalmentOutcome::Gone;
        return r;
    }

    const std::optional<masterdata::PartnerBalance> b = masterdata::readOutstandingBalance(c, side, partner);
    if (!b) {
        r.outcome = InstalmentOutcome::NoBalance;
        return r;
    }
    if (!balanceInRange(*b, e.amount)) {
        r.outcome = InstalmentOutcome::OutOfRange;
        return r;
    }
    if (!withinBound(e.amount, b->outstanding)) {
        r.outcome = InstalmentOutcome::OverBound;
        r.outstanding = b->outstanding;
        return r;
    }

    if (!e.amount.isZero()) {
        c.exec(QStringLiteral("INSERT INTO %1(%2, RQ, FKBH, JE, RBH, ZN, ZY) VALUES(?, ?, ?, ?, ?, ?, ?)")
                   .arg(t, as.partnerColumn()),
               {partner, e.date, fit(side, QStringLiteral("FKBH"), e.kindCode), e.amount, number,
                qint64(s.periodYear()), qint64(s.periodMonth())});
    }
    if (!partners::amountsInReach(c, locked)) {
        r.outcome = InstalmentOutcome::OutOfRange;
        return r;
    }
    tx.commit();
    r.number = number;
    return r;
}

InstalmentDeletion deleteInstalment(db::Connection& c, const Session& s, PartnerSide side, const QString& number) {
    db::Transaction tx(c);
    InstalmentDeletion d;
    if ((d.periodMoved = common::movedPeriod(c, s))) return d;
    const std::vector<QString> partners = partnersNumbered(c, side, number, true);
    d.deleted = c.exec(QStringLiteral("DELETE FROM %1 WHERE RBH = ?").arg(accountSide(side).instalmentTable()), {number});
    // Taking an amount away may take the partner's figures out of range.
    if (d.deleted > 0 && !partners::partnerFiguresInRange(c, side, partners)) {
        d.deleted = 0;
        d.outOfRange = true;
        return d;
    }
    tx.commit();
    return d;
}

}  // namespace vurn::accounts
