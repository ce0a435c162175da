#include "masterdata/pickers/partner_balances.h"

#include "db/document_kinds.h"

namespace vurn::masterdata {

namespace {

// The four statements of a side, built from the kind catalogue's names.
struct BalanceStatements {
    QString opening;
    QString vouchers;
    QString instalments;
    QString paidOnVouchers;
};

BalanceStatements statementsOf(db::DocumentKind openingKind, db::DocumentKind voucherKind,
                               db::DocumentKind instalmentKind) {
    const db::DocumentKindDef& o = db::documentKind(openingKind);
    const db::DocumentKindDef& v = db::documentKind(voucherKind);
    const db::DocumentKindDef& i = db::documentKind(instalmentKind);
    return {QStringLiteral("SELECT JE FROM %1 WHERE %2 = ? AND %3 <> 0 ORDER BY ID")
                .arg(o.headTable, o.partnerColumn, o.auditedColumn),
            QStringLiteral("SELECT L.JE FROM %1 H INNER JOIN %2 L ON H.%3 = L.%3 WHERE H.%4 = ? AND H.%5 <> 0 "
                           "ORDER BY L.ID")
                .arg(v.headTable, v.lineTable, v.numberColumn, v.partnerColumn, v.postedColumn),
            QStringLiteral("SELECT JE FROM %1 WHERE %2 = ? ORDER BY ID").arg(i.headTable, i.partnerColumn),
            QStringLiteral("SELECT FK FROM %1 WHERE %2 = ? AND %3 <> 0 ORDER BY ID")
                .arg(v.headTable, v.partnerColumn, v.postedColumn)};
}

const BalanceStatements& balanceStatements(PartnerSide side) {
    using K = db::DocumentKind;
    static const BalanceStatements supplier = statementsOf(K::OpeningPayable, K::StockIn, K::SupplierInstalment);
    static const BalanceStatements unit = statementsOf(K::OpeningReceivable, K::StockOut, K::UnitInstalment);
    return side == PartnerSide::Supplier ? supplier : unit;
}

struct EmptyAmount {};

// The sum of the statement's one column, row by row and exact.
Money sumOf(const db::Connection& c, const QString& sql, const QString& code) {
    db::Statement s(c, sql);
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
