#include "plans/plan_store.h"

#include "common/line_arithmetic.h"
#include "common/posted_flag.h"
#include "common/text.h"
#include "common/voucher_number.h"
#include "db/column_width.h"
#include "db/dialect.h"

namespace vurn::plans {

namespace {

const QString kAuditColumn = QStringLiteral("SH");

QString fit(const QString& table, const QString& column, const QString& text) {
    return db::fitTextColumn(db::DatabaseKind::AccountSet, table, column, text);
}

db::Value dateValue(const QDate& d) { return d.isValid() ? db::Value(d) : db::Value(db::Null{}); }

// The stored head under the number, locked for update: the first row every
// transaction that changes the plan locks (after the period), so a modify, a
// delete and an audit of one plan wait for each other.
struct LockedHead {
    qint64 id = 0;
    bool audited = false;
};
std::optional<LockedHead> lockHead(const db::Connection& c, const PlanKindDescription& k, const QString& number) {
    db::Statement q(c, QStringLiteral("SELECT ID, SH FROM %1 WHERE BH = ? ORDER BY ID").arg(k.headTable) +
                           db::dialect::forUpdate(c.engine()));
    q.exec({number});
    if (!q.next()) return std::nullopt;
    return LockedHead{q.integer(0), q.flag(1)};
}

PlanResult refused(PlanOutcome outcome, const QString& text, const QString& number) {
    PlanResult r;
    r.outcome = outcome;
    r.number = number;
    r.message = withNumber(text, number);
    return r;
}

PlanResult periodMoved(const common::AccountPeriod& stored, const QString& number) {
    PlanResult r = refused(PlanOutcome::PeriodMoved, common::periodMovedText(stored), number);
    r.storedPeriod = stored;
    return r;
}

}  // namespace

std::vector<PlanLine> LoadPlanLines(const db::Connection& c, PlanKind kind, const QStringList& numbers) {
    const PlanKindDescription& k = planKind(kind);
    // A line keeps its place when its material is gone from the account
    // set's catalogue; of several catalogue rows of one code the first counts.
    db::Statement s(c, QStringLiteral("SELECT L.ID, L.WZBM, L.SL, L.JE, W.WZMC, W.WZGG, W.DW, W.PP, W.CD "
                                      "FROM %1 L LEFT JOIN WZLB W ON W.ID = "
                                      "(SELECT MIN(X.ID) FROM WZLB X WHERE X.WZBM = L.WZBM) "
                                      "WHERE L.BH = ? ORDER BY L.WZBM, L.ID")
                           .arg(k.lineTable));
    std::vector<PlanLine> lines;
    for (const QString& number : numbers) {
        s.exec({number});
        while (s.next()) {
            PlanLine l;
            l.id = s.integer(0);
            l.code = s.text(1);
            l.quantity = s.isNull(2) ? Money() : s.money(2);
            l.amount = s.isNull(3) ? Money() : s.money(3);
            l.name = common::trimBlanks(s.text(4));
            l.spec = common::trimBlanks(s.text(5));
            l.unit = common::trimBlanks(s.text(6));
            l.brand = common::trimBlanks(s.text(7));
            l.origin = common::trimBlanks(s.text(8));
            lines.push_back(l);
        }
    }
    return lines;
}

std::optional<StoredPlan> LoadPlan(const db::Connection& c, PlanKind kind, const QString& number) {
    const PlanKindDescription& k = planKind(kind);
    StoredPlan p;
    {
        db::Statement h(c, QStringLiteral("SELECT * FROM %1 WHERE BH = ? ORDER BY ID").arg(k.headTable));
        h.exec({number});
        if (!h.next()) return std::nullopt;
        p.head.number = h.text(QStringLiteral("BH"));
        p.head.projectName = common::trimBlanks(h.text(QStringLiteral("MC")));
        p.head.date = h.isNull(QStringLiteral("RQ")) ? QDate() : h.date(QStringLiteral("RQ"));
        p.head.maker = common::trimBlanks(h.text(QStringLiteral("ZDR")));
        p.head.auditor = common::trimBlanks(h.text(QStringLiteral("SHR")));
        p.head.audited = h.flag(kAuditColumn);
        p.head.totalText = common::trimBlanks(h.text(QStringLiteral("DJE")));
        if (k.monthly) {
            p.head.year = h.isNull(QStringLiteral("ZN")) ? 0 : int(h.integer(QStringLiteral("ZN")));
            p.head.month = h.isNull(QStringLiteral("ZY")) ? 0 : int(h.integer(QStringLiteral("ZY")));
        }
    }
    p.lines = LoadPlanLines(c, kind, {number});
    return p;
}

platform::ListLine planLineListLine(const PlanLine& l) {
    platform::ListLine line;
    line.texts = {l.code, l.name, l.spec, l.unit, l.brand, l.origin, formatQuantity(l.quantity), formatAmount(l.amount)};
    line.icon = 3;
    line.id = l.id;
    line.data.insert(platform::NumberRole, l.code);
    return line;
}

VoucherTotal PlanTotal(const std::vector<PlanLine>& lines, Money exchangeFactor) {
    Money sum;
    for (const PlanLine& l : lines) sum += l.amount;
    return VoucherTotalText(sum, exchangeFactor);
}

PlanResult SavePlan(db::Connection& c, const Session& s, PlanKind kind, const PlanData& given,
                    const QString& storedNumber) {
    const PlanKindDescription& k = planKind(kind);
    PlanResult r;
    r.number = fit(k.headTable, QStringLiteral("BH"), given.number);

    std::vector<PlanLine> kept;
    for (const PlanLine& l : given.lines) {
        // The code as it will be stored decides whether the line is one.
        PlanLine f = l;
        f.code = fit(k.lineTable, QStringLiteral("WZBM"), l.code);
        if (common::trimBlanks(f.code).isEmpty()) continue;
        kept.push_back(f);
    }

    const bool modify = !storedNumber.isEmpty();
    try {
        // The total stored is the lines' own; a sum beyond the money range
        // throws before anything is written.
        r.total = PlanTotal(kept, s.ExchangeFactor);
        db::Transaction tx(c);
        if (const auto moved = common::movedPeriod(c, s)) return periodMoved(*moved, r.number);
        std::optional<LockedHead> stored;
        QString number = r.number;
        if (modify) {
            stored = lockHead(c, k, storedNumber);
            if (!stored) return refused(PlanOutcome::Gone, texts::kModifyNotSaved, storedNumber);
            if (stored->audited) return refused(PlanOutcome::Audited, texts::kModifyAudited, storedNumber);
            // A modified plan keeps its number, whatever the box shows.
            number = storedNumber;
        } else if (!given.numberTyped) {
            number = TakeVoucherNumber(c, s, k.letter, k.document);
        } else if (common::trimBlanks(number).isEmpty()) {
            return refused(PlanOutcome::NumberEmpty, texts::kNumberEmpty, number);
        } else {
            LockVoucherNumbers(c, k.document);
            if (VoucherNumberExists(c, k.document, number))
                return refused(PlanOutcome::DuplicateNumber, texts::kDuplicateNumber, number);
        }
        r.number = number;

        std::vector<db::Value> values = {fit(k.headTable, QStringLiteral("MC"), given.projectName),
                                         dateValue(given.date),
                                         fit(k.headTable, QStringLiteral("ZDR"), given.maker),
                                         fit(k.headTable, QStringLiteral("SHR"), given.auditor),
                                         fit(k.headTable, QStringLiteral("DJE"), r.total.text)};
        if (k.monthly) {
            values.emplace_back(qint64(given.year));
            values.emplace_back(qint64(given.month));
        }
        const QString period = k.monthly ? QStringLiteral(",ZN = ?,ZY = ?") : QString();
        if (modify) {
            values.emplace_back(stored->id);
            const int changed = c.exec(QStringLiteral("UPDATE %1 SET MC = ?,RQ = ?,ZDR = ?,SHR = ?,SH = 0,DJE = ?%2 "
                                                      "WHERE ID = ? AND %3")
                                           .arg(k.headTable, period, common::unpostedCondition(kAuditColumn)),
                                       values);
            if (changed != 1) return refused(PlanOutcome::Failed, texts::kModifyNotSaved, storedNumber);
            c.exec(QStringLiteral("DELETE FROM %1 WHERE BH = ?").arg(k.lineTable), {storedNumber});
        } else {
            values.insert(values.begin(), number);
            c.exec(QStringLiteral("INSERT INTO %1(BH,MC,RQ,ZDR,SHR,DJE,SH%2) VALUES(?,?,?,?,?,?,0%3)")
                       .arg(k.headTable, k.monthly ? QStringLiteral(",ZN,ZY") : QString(),
                            k.monthly ? QStringLiteral(",?,?") : QString()),
                   values);
        }
        db::Statement insertLine(c, QStringLiteral("INSERT INTO %1(BH,WZBM,SL,JE) VALUES(?,?,?,?)").arg(k.lineTable));
        for (const PlanLine& l : kept) insertLine.exec({number, l.code, l.quantity, l.amount});
        tx.commit();
        r.lines = int(kept.size());
        r.outcome = PlanOutcome::Done;
        r.message = withNumber(texts::kSaved, number);
    } catch (const db::DbError& e) {
        const bool duplicate = e.kind() == db::DbError::Kind::DuplicateKey;
        r.outcome = duplicate ? PlanOutcome::DuplicateNumber : PlanOutcome::Failed;
        r.message = e.userText(texts::kDuplicateNumber);
        r.lines = 0;
    } catch (const MoneyOverflow&) {
        r.outcome = PlanOutcome::Failed;
        r.message = common::outOfRangeText();
        r.lines = 0;
    }
    return r;
}

PlanResult DeletePlan(db::Connection& c, const Session& s, PlanKind kind, const QString& number) {
    const PlanKindDescription& k = planKind(kind);
    if (number.isEmpty()) return refused(PlanOutcome::Gone, texts::kDeleteNotSaved, number);
    PlanResult r;
    r.number = number;
    try {
        db::Transaction tx(c);
        if (const auto moved = common::movedPeriod(c, s)) return periodMoved(*moved, number);
        const std::optional<LockedHead> stored = lockHead(c, k, number);
        if (!stored) return refused(PlanOutcome::Gone, texts::kDeleteNotSaved, number);
        if (stored->audited) return refused(PlanOutcome::Audited, texts::kDeleteAudited, number);
        const int heads = c.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ? AND %2")
                                     .arg(k.headTable, common::unpostedCondition(kAuditColumn)),
                                 {stored->id});
        if (heads != 1) return refused(PlanOutcome::Failed, texts::kDeleteNotSaved, number);
        r.lines = c.exec(QStringLiteral("DELETE FROM %1 WHERE BH = ?").arg(k.lineTable), {number});
        tx.commit();
        r.outcome = PlanOutcome::Done;
        r.message = withNumber(texts::kDeleted, number);
    } catch (const db::DbError& e) {
        r.outcome = PlanOutcome::Failed;
        r.message = e.userText();
        r.lines = 0;
    }
    return r;
}

PlanResult SetPlanAudit(db::Connection& c, PlanKind kind, const QString& number, bool audit) {
    const PlanKindDescription& k = planKind(kind);
    PlanResult r;
    r.number = number;
    try {
        db::Transaction tx(c);
        const std::optional<LockedHead> stored = lockHead(c, k, number);
        // A plan gone meanwhile: the list's refill drops it, nothing to say.
        if (!stored) return refused(PlanOutcome::Gone, QString(), number);
        const auto changedElsewhere = [&] {
            return audit ? refused(PlanOutcome::Audited, texts::kAlreadyAudited, number)
                         : refused(PlanOutcome::NotAudited, texts::kNotAudited, number);
        };
        if (stored->audited == audit) return changedElsewhere();
        // The old value is part of the condition as well.
        const int changed =
            c.exec(QStringLiteral("UPDATE %1 SET SH = %2 WHERE ID = ? AND %3")
                       .arg(k.headTable, audit ? QStringLiteral("1") : QStringLiteral("0"),
                            audit ? common::unpostedCondition(kAuditColumn) : common::postedCondition(kAuditColumn)),
                   {stored->id});
        if (changed != 1) return changedElsewhere();
        tx.commit();
        r.outcome = PlanOutcome::Done;
    } catch (const db::DbError& e) {
        r.outcome = PlanOutcome::Failed;
        r.message = e.userText();
    }
    return r;
}

}  // namespace vurn::plans
