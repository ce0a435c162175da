/*
 * Stores arrivals and reads them back for window tests built on VoucherWindowTest. saveArrival
 * turns an ArrivalHead and its lines into a numbered voucher, saves it on the installation's own
 * connection and, if asked, has audit flag it over a second one. audited and count then look at
 * the stored state, while expectArrivalForm checks what a print sends to the preview. The helpers
 * work through inst, so the base SetUp must have succeeded before they are used.
 */
#pragma once
// Arrivals for the arrival window tests: account set 1 with two materials, a
// supplier and a warehouse, and arrivals saved through the store, audited or
// not.

#include "vouchers/voucher_store.h"

#include "common/voucher_number.h"
#include "master_rows.h"
#include "platform/report/report_template.h"
#include "reports/preview_capture.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"

#include <QTest>

namespace vurn::vouchers::arrival_rows {

inline Fields line(const char* code, const char* quantity, const char* price, const char* amount,
                   const char* remark = "") {
    return test::voucherLine(code, quantity, price, amount, remark);
}

// A test changes just the fields it is about. The texts are borrowed pointers read as UTF-8 when
// the voucher is built, so they must live until saveArrival has run; literals do.
struct ArrivalHead {
    const char* supplier = "01";
    const char* warehouse = "01";
    bool provisional = false;
    bool audited = false;
    QDate date = QDate(2026, 1, 15);
    const char* contract = "HT-1";
    const char* invoice = "FP-1";
};

class ArrivalTest : public test_rows::VoucherWindowTest {
protected:
    void SetUp() override {
        VoucherWindowTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the masters would be written to an installation that may be incomplete.
        if (HasFatalFailure()) return;
        stockInMasters();
    }

    db::Connection& set() { return inst->dbs.AccountSetDatabase; }
    db::Connection& common() { return inst->dbs.CommonDatabase; }
    const VoucherKindDescription& arrivalKind() { return voucherKind(VoucherKind::Arrival); }

    // A saved arrival, by default 10 t of 0101001 for 50 and 4 bags of 0101002 for 10.
    QString saveArrival(const ArrivalHead& h = {}, std::vector<Fields> lines = {line("0101001", "10", "5", "50"),
                                                                                line("0101002", "4", "2.5", "10")}) {
        // Passing the account set and session makes makeVoucher propose a number for a numbered
        // kind. Amounts are taken as given, so a caller keeps them in step with quantity and
        // price: 10 × 5 = 50 and 4 × 2.5 = 10. SH is saved empty because the audit is a separate
        // step after the save.
        const QString number = test::saveVoucher(
            set(), inst->session, arrivalKind(),
            test::makeVoucher(arrivalKind(),
                              {{"SBH", QStringLiteral("SG-1")},        {"RQ", h.date},
                               {"GBH", QString::fromUtf8(h.supplier)}, {"CBH", QString::fromUtf8(h.warehouse)},
                               {"ZG", qint64(h.provisional ? 1 : 0)},  {"ZD", QString::fromUtf8("张三")},
                               {"SH", QString()},                      {"HTH", QString::fromUtf8(h.contract)},
                               {"FPH", QString::fromUtf8(h.invoice)}},
                              std::move(lines), &set(), &inst->session));
        if (h.audited) audit(number, true);
        return number;
    }

    // Audits (or cancels the audit) as another workstation does.
    void audit(const QString& number, bool on) {
        // Opened for this call and closed on return. The connection under test gets no notice of
        // the change and sees it when it next reads the voucher.
        db::Connection other = inst->openSet();
        const FlagResult r = SetVoucherFlag(other, inst->session, arrivalKind(), number, on);
        EXPECT_TRUE(r) << number.toStdString() << ": " << r.message.toStdString();
    }

    // Empty when no voucher has the number, so a test can tell a deleted arrival from one that is
    // not audited.
    std::optional<bool> audited(const QString& number) {
        const auto v = LoadVoucher(set(), arrivalKind(), number);
        if (!v) return std::nullopt;
        return v->posted;
    }

    qint64 count(const char* sql, std::initializer_list<db::Value> v = {}) {
        return set().scalar(QString::fromUtf8(sql), v).toLongLong();
    }

    // Runs a print with the shipped templates and checks the one-page arrival
    // form it previews: its title, the head texts given and its line count.
    void expectArrivalForm(const std::function<void()>& print, const QStringList& headTexts, size_t lines) {
        platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
        platform::report::Document shown;
        test::capturePreview(dialogs, shown);
        // Drops messages of earlier steps, so that the check after the print sees those of the
        // print alone.
        dialogs.clear();
        print();
        // The template folder is shared by the whole process. It is reset before the ASSERT below,
        // which could leave the function early.
        platform::report::setTemplateFolder(QString());
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
        ASSERT_EQ(shown.pageCount(), 1);
        const auto& p = shown.pages[0];
        using platform::report::Role;
        EXPECT_EQ(p.texts(Role::Title), QStringList{QString::fromUtf8("物 资 到 货 凭 单")});
        const QStringList head = p.texts(Role::Head);
        // The texts given need not be the whole head: others may stand beside them. The line count
        // below must match exactly.
        for (const QString& expected : headTexts)
            EXPECT_TRUE(head.contains(expected)) << expected.toStdString() << " in " << head.join(u'|').toStdString();
        EXPECT_EQ(p.dataRows().size(), lines);
    }

    test::ScriptedDialogs dialogs;
};

}  // namespace vurn::vouchers::arrival_rows
