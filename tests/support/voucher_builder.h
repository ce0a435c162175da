#pragma once
// Vouchers for the tests as an entry window hands them to the store: lines
// of material, quantity, price, amount and remark; a head of the columns a
// test names; the number the window proposes, or none for the store to take.

#include "vouchers/voucher_store.h"

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vurn::test {

inline vouchers::Fields voucherLine(const char* code, const char* quantity, const char* price, const char* amount,
                                    const char* remark = "") {
    return {{"WZBM", QString::fromUtf8(code)}, {"SL", Money::of(quantity)}, {"DJ", Money::of(price)},
            {"JE", Money::of(amount)},         {"BEI", QString::fromUtf8(remark)}};
}

// One adjustment line: out (code, quantity, amount), in (code, quantity, amount).
inline vouchers::Fields adjustmentLine(const char* out, const char* outQty, const char* outAmount, const char* in,
                                       const char* inQty, const char* inAmount) {
    return {{"CWZBM", QString::fromUtf8(out)},   {"CSL", Money::of(outQty)}, {"CDJ", Money()},
            {"CJE", Money::of(outAmount)},       {"RWZBM", QString::fromUtf8(in)}, {"RSL", Money::of(inQty)},
            {"RDJ", Money()},                    {"RJE", Money::of(inAmount)}, {"BEI", QString()}};
}

// A voucher of the head and lines; with a session, it carries the number an
// entry window of the kind proposes (the head's kind text picks the letter),
// without one the store numbers it.
inline vouchers::VoucherData makeVoucher(const vouchers::VoucherKindDescription& kind, vouchers::Fields head,
                                         std::vector<vouchers::Fields> lines, const db::Connection* accountSet = nullptr,
                                         const Session* proposeIn = nullptr) {
    vouchers::VoucherData v;
    if (accountSet && proposeIn && kind.isNumbered())
        v.number = NextVoucherNumber(*accountSet, *proposeIn,
                                     kind.letterOf(vouchers::textOf(head, kind.kindColumn)), kind.kind);
    v.head = std::move(head);
    v.lines = std::move(lines);
    return v;
}

// Saves the voucher as its entry window does; a refusal fails the test.
// Returns the number stored (or refused).
inline QString saveVoucher(db::Connection& accountSet, const Session& session,
                           const vouchers::VoucherKindDescription& kind, const vouchers::VoucherData& v) {
    const vouchers::SaveResult r = vouchers::SaveVoucher(accountSet, session, kind, v);
    EXPECT_TRUE(r) << r.message.toStdString();
    return r.number;
}

}  // namespace vurn::test
