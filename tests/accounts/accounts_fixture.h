#pragma once
// Account set 1 in 2026-12 on either engine, for either side of payables and
// receivables: three partners in the common database and its copy, two
// payment kinds, and helpers that write opening amounts, instalments and
// vouchers straight into the tables, open the side's windows through their
// menu items and answer the pickers.

#include "accounts/account_side.h"
#include "platform/list_view.h"
#include "platform/program.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"

#include <QDate>

#include <functional>
#include <memory>
#include <tuple>

namespace vurn::test {

using AccountsParam = std::tuple<db::Engine, db::PartnerSide>;

class AccountsTest : public ::testing::TestWithParam<AccountsParam> {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Engine engine() const { return std::get<0>(GetParam()); }
    db::PartnerSide sideKind() const { return std::get<1>(GetParam()); }
    const accounts::AccountSide& side() const { return accounts::accountSide(sideKind()); }
    bool supplier() const { return side().supplier(); }
    db::Connection& set() { return inst->dbs.AccountSetDatabase; }

    // P01 "甲公司", P02 "乙公司", P03 "丙公司'%_" (a quote and wildcards in its name).
    static QString nameOf(const QString& code);

    qint64 addOpening(const QString& code, const char* amount, bool audited, const QDate& date = QDate(2026, 12, 1));
    qint64 addInstalment(const QString& number, const QString& code, const char* amount, int year = 2026,
                         int month = 12, const QDate& date = QDate(2026, 12, 5), const QString& kind = QStringLiteral("01"));
    // A voucher of the side's balance (stock-in / stock-out) with one line.
    qint64 addVoucher(const QString& number, const QString& code, const char* lineAmount, const char* paid, bool posted,
                      int month = 12);

    QStringList column(const platform::ListView& list, int column) const;
    qint64 rows(const QString& table);
    std::optional<Money> openingAmountOf(qint64 id);

    // Opens the window of the menu item (the side's opening list or
    // instalment list) on a program of its own, as the menu does, and hands
    // it to `drive`.
    template <class W>
    void throughMenu(const QString& item, const std::function<void(W&)>& drive);
    QString openingItem() const { return supplier() ? QStringLiteral("YFKX") : QStringLiteral("YSKX"); }
    QString instalmentItem() const { return supplier() ? QStringLiteral("FKCL") : QStringLiteral("SKCL"); }

    // The next modal window must be of that class: shown, handed to `drive`
    // and closed unless `drive` closed it.
    template <class W>
    void onWindow(const QString& className, const std::function<void(W&)>& drive);

    // The next partner picker takes the partner of that code; the next
    // payment-kind list takes the kind.
    void pickPartner(const QString& code);
    void pickKind(const QString& code);

    std::unique_ptr<Installation> inst;
    ScriptedDialogs dialogs;

private:
    void openMenuWindow(const QString& item, const std::function<void(QDialog*)>& drive);
};

template <class W>
void AccountsTest::throughMenu(const QString& item, const std::function<void(W&)>& drive) {
    openMenuWindow(item, [&](QDialog* d) {
        auto* w = qobject_cast<W*>(d);
        ASSERT_NE(w, nullptr) << d->metaObject()->className();
        drive(*w);
    });
}

template <class W>
void AccountsTest::onWindow(const QString& className, const std::function<void(W&)>& drive) {
    dialogs.onModal([className, drive](QDialog* d) {
        EXPECT_EQ(QString::fromLatin1(d->metaObject()->className()), className);
        auto* w = qobject_cast<W*>(d);
        if (!w) return int(QDialog::Rejected);
        w->show();
        drive(*w);
        if (w->isVisible()) w->reject();
        return w->result();
    });
}

// Types the text into the box key by key, as the keyboard would (any
// character, Chinese ones included).
void typeText(QWidget* box, const QString& text);

std::string accountsCaseName(const ::testing::TestParamInfo<AccountsParam>& info);
std::vector<AccountsParam> accountsCases();

}  // namespace vurn::test
