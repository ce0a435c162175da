/*
 * Posts and un-posts stock vouchers by running each one through a shared stock transaction, and
 * words the outcome for the user. A run reads the account set's negative-stock rule, builds one
 * engine from it and hands that engine the voucher IDs in turn. For each voucher the engine looks
 * up the kind's posting rule and passes an action object to the transaction, which asks it whether
 * the locked head may proceed and which flag update to write. How the transaction ended, together
 * with the refusal the action remembered, becomes the result's outcome, and the message text is
 * chosen from that.
 */
#include "ledger/posting.h"

#include "common/posted_flag.h"

#include <QStringList>

#include <memory>

namespace vurn::ledger {

namespace {

QString t(const char* text) { return QString::fromUtf8(text); }

// Posting or un-posting as the stock transaction's action.
class PostingAction : public VoucherAction {
public:
    // Holds the rule by reference, so the rule must outlive the action. An empty `current`
    // switches off the period check of un-posting.
    PostingAction(const PostingRule& rule, Operation op, std::optional<Period> current)
        : rule_(rule), op_(op), current_(current) {}

    Operation movements() const override { return op_; }

    bool admit(const LockedHead& h) override {
        // Kept before any check can refuse, because run() needs it afterwards to name the
        // warehouse of a refused stocktake row. The head must carry at least one warehouse, since
        // front() on an empty list is undefined.
        warehouse_ = h.warehouses.front();
        if (op_ == Operation::Post) return refuseIf(h.posted, PostingOutcome::AlreadyPosted);
        // Tested before the posted flag, so an unposted voucher of another month is reported as
        // OtherPeriod and not as NotPosted. Without a current period, or for a kind whose rule
        // lacks the restriction, any month passes here.
        if (current_ && rule_.unpostInCurrentPeriodOnly && h.period != *current_)
            return refuseIf(true, PostingOutcome::OtherPeriod);
        if (!h.posted) return refuseIf(true, PostingOutcome::NotPosted);
        // A reversed voucher's effect was taken out by its reversal, which
        // wrote the counter-voucher: un-posting it too would take it out
        // twice. The counter-voucher carries the reversed mark as well; it
        // lies in the period its reversal was made in (its source always in
        // an earlier one) and is un-posted there like any other voucher.
        return refuseIf(h.reversed && h.period != h.setPeriod, PostingOutcome::Reversed);
    }

    // admit() in SQL; the flag update's own condition refuses a posted
    // voucher's posting and an unposted one's un-posting.
    std::optional<HeadCondition> admitsWhere(const HeadTerms& t) const override {
        // The parameter `t` hides the text helper of the same name in this function. An empty
        // condition means posting adds no restriction of its own.
        HeadCondition c;
        if (op_ == Operation::Post) return c;
        QStringList all;
        if (current_ && rule_.unpostInCurrentPeriodOnly) {
            // The two placeholders take their values in this order, year then month: for March
            // 2024 the values are 2024 and 3.
            all << t.year + QStringLiteral(" = ? AND ") + t.month + QStringLiteral(" = ?");
            c.values = {current_->year, current_->month};
        }
        // IS DISTINCT FROM gives true or false even where a year or month is NULL, while a plain
        // <> would give NULL and drop the row. A reversed head of 2024/3 with a set period of
        // 2024/5 is left out; one of 2024/5 stays in.
        all << QStringLiteral("NOT (%1 AND (%2, %3) IS DISTINCT FROM (%4, %5))")
                   .arg(t.reversed, t.year, t.month, t.setYear, t.setMonth);
        c.sql = all.join(QStringLiteral(" AND "));
        return c;
    }

    db::CompanionUpdate flagUpdate(qint64 id) const override {
        // Expects the old value: set only an unposted flag, clear only a posted one.
        const bool post = op_ == Operation::Post;
        // Table and column names come from the rule and are put into the text; the voucher ID is
        // bound. Posting writes 1 where the flag still counts as unposted, un-posting writes 0
        // where it counts as posted.
        return {QStringLiteral("UPDATE %1 SET %2 = %3 WHERE ID = ? AND %4")
                    .arg(rule_.headTable, rule_.flagColumn, post ? QStringLiteral("1") : QStringLiteral("0"),
                         post ? common::unpostedCondition(rule_.flagColumn) : common::postedCondition(rule_.flagColumn)),
                {id}};
    }

    PostingOutcome refusal() const { return refusal_; }
    const QString& warehouse() const { return warehouse_; }

private:
    // Returns admit()'s answer, true to go on, and records the reason only when refusing.
    bool refuseIf(bool refused, PostingOutcome why) {
        if (refused) refusal_ = why;
        return !refused;
    }

    const PostingRule& rule_;
    Operation op_;
    std::optional<Period> current_;
    // Means something only after admit() has refused; until then it reads Failed.
    PostingOutcome refusal_ = PostingOutcome::Failed;
    QString warehouse_;
};

}  // namespace

// The warehouse query is built once with the engine and executed again for each refusal that needs
// a name.
StockEngine::StockEngine(db::Connection& accountSet, NegativeStock rule, std::optional<Period> working)
    : tx_(accountSet, rule, working), warehouseName_(accountSet, QStringLiteral("SELECT MC FROM CK WHERE BH = ?")) {}

StockEngine::~StockEngine() = default;

PostingResult StockEngine::post(VoucherKind kind, qint64 id) { return run(kind, id, Operation::Post, std::nullopt); }

PostingResult StockEngine::unpost(VoucherKind kind, qint64 id, std::optional<Period> current) {
    return run(kind, id, Operation::Unpost, current);
}

PostingResult StockEngine::run(VoucherKind kind, qint64 id, Operation op, std::optional<Period> current) {
    PostingResult r;
    r.kind = kind;
    r.id = id;
    const PostingRule* rule = postingRule(kind);
    // A kind without a posting rule ends as Missing before the transaction is touched.
    if (!rule) {
        r.outcome = PostingOutcome::Missing;
        return r;
    }
    PostingAction action(*rule, op, current);
    const TransactionResult t = tx_.run(kind, id, action);
    takeFindings(r, t);
    switch (t.end) {
    case TransactionEnd::Done: r.outcome = op == Operation::Post ? PostingOutcome::Posted : PostingOutcome::Unposted; break;
    case TransactionEnd::Refused: r.outcome = action.refusal(); break;
    case TransactionEnd::FlagChanged:
        // Here admit() had let the voucher through, so refusal() holds no reason; the outcome
        // follows from the direction alone.
        r.outcome = op == Operation::Post ? PostingOutcome::AlreadyPosted : PostingOutcome::NotPosted;
        break;
    case TransactionEnd::NegativeStock: r.outcome = PostingOutcome::NegativeStock; break;
    case TransactionEnd::Missing: r.outcome = PostingOutcome::Missing; break;
    case TransactionEnd::PeriodMoved: r.outcome = PostingOutcome::PeriodMoved; break;
    case TransactionEnd::Failed: r.outcome = PostingOutcome::Failed; break;
    }
    // A stocktake row's refusals name its warehouse.
    if (rule->isStocktake() && (t.end == TransactionEnd::Refused || t.end == TransactionEnd::FlagChanged)) {
        try {
            // Reads the warehouse admit() stored. If the lookup finds no row or throws, the name
            // stays as it was and the refusal is still returned.
            warehouseName_.exec({action.warehouse()});
            if (warehouseName_.next()) r.warehouseName = warehouseName_.text(0).trimmed();
        } catch (const db::DbError&) {
            // The refusal stands; it names no warehouse.
        }
    }
    return r;
}

QString negativeStockText() {
    return t("对不起，您设置的当前账套的库存不允许出现负数，当前库存存在负数，请重新输入！");
}

QString messageOf(const PostingResult& r) {
    // Null for a kind without a rule. run() gives such a kind the outcome Missing, whose text does
    // not touch the rule; the refusal branches below do dereference it.
    const PostingRule* rule = postingRule(r.kind);
    auto stocktake = [&](const char* tail) {
        return t("对不起，仓库名称为 [") + r.warehouseName + t("] 物资编码为 [") + r.number + t("] 的") + t(tail);
    };
    auto numbered = [&](const char* tail) {
        return t("对不起，编号为 [") + r.number + t("] 的") + rule->voucherWord + t(tail);
    };
    switch (r.outcome) {
    case PostingOutcome::Posted:
    case PostingOutcome::Unposted: return QString();
    case PostingOutcome::AlreadyPosted:
        if (rule->isStocktake()) return stocktake("盘点信息已经经过下账，不得再次下账！");
        // A rule with an empty voucher word gets a sentence without number or word, as numbered()
        // would have nothing to call the voucher.
        if (rule->voucherWord.isEmpty()) return t("对不起，凭单已经下账，不得重复下账！");
        return numbered("已经下账，不得再次下账！");
    case PostingOutcome::NotPosted:
    case PostingOutcome::Reversed:
        if (rule->isStocktake()) return stocktake("盘点信息没有下账，不得取消下账！");
        if (rule->voucherWord.isEmpty()) return t("对不起，凭单没有下账，不得取消下账！");
        return numbered("没有下账，不得取消下账！");
    case PostingOutcome::OtherPeriod:
        return t("对不起，取消下账只可能对当前账套年月的凭单进行，其它账套年月的凭单请进行冲账处理！");
    case PostingOutcome::NegativeStock: return negativeStockText();
    case PostingOutcome::Missing: return t("对不起，凭单不存在，可能已被其他用户删除！");
    case PostingOutcome::PeriodMoved: return r.storedPeriod ? common::periodMovedText(*r.storedPeriod) : QString();
    case PostingOutcome::Failed: return r.error;
    }
    return QString();
}

NegativeStock readNegativeStockRule(const db::Connection& common, const QString& setCode) {
    db::Statement st(common, QStringLiteral("SELECT KC FROM ZT WHERE BH = ?"));
    // A code that is not a number converts to 0 and is looked up as such. A set that is not found
    // throws, so no rule is assumed for it.
    st.exec({setCode.toLongLong()});
    if (!st.next()) throw db::DbError::sentence(t("账套 [") + setCode + t("] 不存在！"));
    // Only a stored 0 forbids negative stock; a NULL flag allows it.
    return !st.isNull(0) && !st.flag(0) ? NegativeStock::Forbidden : NegativeStock::Allowed;
}

namespace {

RunResult runPosting(const Session& s, db::Databases& d, VoucherKind kind, const std::vector<qint64>& ids,
                     RunPolicy policy, const ResultHandler& onResult, Operation op) {
    PostingResult blank;
    blank.kind = kind;
    // Taken once, so the engine's working period and the period un-posting is checked against are
    // the same for the whole run.
    const Period current = common::sessionPeriod(s);
    return runVouchers(
        ids, blank,
        [&] {
            // The negative-stock rule is read from the common database when the engine is made,
            // not for each voucher, and applies to everything that engine handles.
            return std::make_unique<StockEngine>(d.AccountSetDatabase,
                                                 readNegativeStockRule(d.CommonDatabase, s.CurSetCode), current);
        },
        [&](StockEngine& engine, qint64 id) {
            return op == Operation::Post ? engine.post(kind, id) : engine.unpost(kind, id, current);
        },
        // A moved period refuses every voucher after this one as well.
        [&](const PostingResult& r) {
            // Negative stock ends the run only under StopAtRefusal: with IDs 11, 12, 13 and a
            // shortage at 12, voucher 13 is then not tried, while under another policy it is.
            return r.failed() || r.periodMoved() ||
                   (r.outcome == PostingOutcome::NegativeStock && policy == RunPolicy::StopAtRefusal);
        },
        onResult);
}

}  // namespace

RunResult postVouchers(const Session& s, db::Databases& d, VoucherKind kind, const std::vector<qint64>& ids,
                       RunPolicy policy, const ResultHandler& onResult) {
    return runPosting(s, d, kind, ids, policy, onResult, Operation::Post);
}

RunResult unpostVouchers(const Session& s, db::Databases& d, VoucherKind kind, const std::vector<qint64>& ids,
                         RunPolicy policy, const ResultHandler& onResult) {
    return runPosting(s, d, kind, ids, policy, onResult, Operation::Unpost);
}

}  // namespace vurn::ledger
