#include "masterdata/pickers/partner_balances.h"

namespace vurn::masterdata {

namespace {

// The four statements of a side; table and column names are fixed here.
struct BalanceStatements {
    const char* opening;
    const char* vouchers;
    const char* instalments;
    const char* paidOnVouchers;
};

const BalanceStatements& balanceStatements(PartnerSide side) {
    static const BalanceStatements supplier{
        "SELECT JE FROM GYSYF WHERE GYSBH = ? AND SH <> 0 ORDER BY ID",
        "SELECT RKDM.JE FROM RKDT INNER JOIN RKDM ON RKDT.BH = RKDM.BH WHERE RKDT.GBH = ? AND RKDT.XZ <> 0 "
        "ORDER BY RKDM.ID",
        "SELECT JE FROM GYSFK WHERE GYSBH = ? ORDER BY ID",
        "SELECT FK FROM RKDT WHERE GBH = ? AND XZ <> 0 ORDER BY ID",
    };
    static const BalanceStatements unit{
        "SELECT JE FROM LLDWYF WHERE LBH = ? AND SH <> 0 ORDER BY ID",
        "SELECT LLDM.JE FROM LLDT INNER JOIN LLDM ON LLDT.BH = LLDM.BH WHERE LLDT.LBH = ? AND LLDT.XZ <> 0 "
        "ORDER BY LLDM.ID",
        "SELECT JE FROM LLDWFK WHERE LBH = ? ORDER BY ID",
        "SELECT FK FROM LLDT WHERE LBH = ? AND XZ <> 0 ORDER BY ID",
    };
    return side == PartnerSide::Supplier ? supplier : unit;
}

struct EmptyAmount {};

// The sum of the statement's one column, row by row and exact.
Money sumOf(const db::Connection& c, const char* sql, const QString& code) {
    db::Statement s(c, QString::fromLatin1(sql));
    s.exec({code});
    Money sum;
    while (s.next()) {
        if (s.isNull(0)) throw EmptyAmount{};
        sum += s.money(0);
    }
    return sum;
}

}  // namespace

std::optional<PartnerBalance> outstandingBalance(const db::Connection& accountSet, PartnerSide side,
                                                 const QString& code) {
    const BalanceStatements& q = balanceStatements(side);
    try {
        PartnerBalance b;
        b.opening = sumOf(accountSet, q.opening, code);
        b.vouchers = sumOf(accountSet, q.vouchers, code);
        b.instalments = sumOf(accountSet, q.instalments, code);
        b.paidOnVouchers = sumOf(accountSet, q.paidOnVouchers, code);
        b.owed = b.opening + b.vouchers;
        b.paid = b.instalments + b.paidOnVouchers;
        b.outstanding = b.owed - b.instalments - b.paidOnVouchers;
        return b;
    } catch (const db::DbError&) {
        return std::nullopt;
    } catch (const MoneyOverflow&) {
        return std::nullopt;
    } catch (const EmptyAmount&) {
        return std::nullopt;
    }
}

}  // namespace vurn::masterdata
