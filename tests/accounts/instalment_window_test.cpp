// Instalment payments and receipts on both engines, each side's list opened
// through its menu item: the outstanding balance as the list and the picker
// show it, the bound in the form and again in the saving transaction, the
// "H" numbers, the edit that replaces the instalment opened, and the query
// with its three period rules.

#include "accounts/instalment_entry.h"
#include "accounts/instalment_list.h"
#include "accounts/instalment_query.h"
#include "accounts/instalment_store.h"
#include "accounts_fixture.h"
#include "ledger/reversal.h"
#include "masterdata/pickers/partner_balances.h"

using namespace vurn;
using namespace vurn::accounts;

namespace instalment_window_test {

using vurn::test::u;
using platform::Answer;

// Each test runs once per case from accountsCases(), so nothing here names a table or a side's
// message outright: side() supplies the table, captions and texts, and supplier() picks where the
// two sides differ. The aliases keep the tests to one wording for both sides.
class InstalmentWindowTest : public test::AccountsTest {
protected:
    using List = InstalmentList;
    using Form = InstalmentEntryWindow;

    QString formClass() const {
        return supplier() ? QStringLiteral("vurn::accounts::FrmGYSFKGLA") : QStringLiteral("vurn::accounts::FrmLLDWFKGLA");
    }
    // Called before the click that opens the form. The click drives the form through to its end,
    // so the lines after it can already check what the form saved.
    void onForm(const std::function<void(Form&)>& drive) {
        onWindow<Form>(formClass(), drive);
    }
    // The expectation is not fatal because a gtest ASSERT cannot be used in a function that
    // returns a value. A missing balance is therefore reported here and an empty one returned, so
    // the caller goes on to fail on its figures without reading an empty optional.
    masterdata::PartnerBalance balance(const QString& code) {
        const std::optional<masterdata::PartnerBalance> b = masterdata::outstandingBalance(set(), side().side, code);
        EXPECT_TRUE(b);
        return b.value_or(masterdata::PartnerBalance{});
    }
    // Owed, paid, outstanding, in the same order as shown() reads them from the form. Comparing
    // formatted text also checks the two decimals and the minus sign.
    static QStringList figures(const masterdata::PartnerBalance& b) {
        return {formatAmount(b.owed), formatAmount(b.paid), formatAmount(b.outstanding)};
    }
    // For a stored instalment the form leaves that instalment out of the paid box, so these
    // figures can differ from figures(balance(...)) for the same partner.
    static QStringList shown(Form& f) { return {f.TB1(3)->text(), f.TB1(4)->text(), f.TB1(8)->text()}; }
    // An empty result means that no row has this number, which is not the same as a stored amount
    // of zero. The tests use it to prove a deletion or a save that wrote nothing.
    std::optional<Money> amountOf(const QString& number) {
        db::Statement s(set(), QStringLiteral("SELECT JE FROM ") + side().instalmentTable() + QStringLiteral(" WHERE RBH = ?"));
        s.exec({number});
        if (!s.next()) return std::nullopt;
        return s.money(0);
    }
    // A new instalment of P01 paid with kind 01: picked, typed, saved with Yes.
    void fillNew(Form& f, const QString& partner, const char* amount) {
        // The choice is prepared first and the click on the picker button then uses it. The kind
        // below follows the same order.
        pickPartner(partner);
        test::click(f.IB2);
        pickKind(QStringLiteral("01"));
        test::click(f.IB1);
        f.TB1(7)->setText(u(amount));
    }
    // The serial is padded to three digits behind the period 202612: number(2) is H1202612002. The
    // form proposes numbers of this shape, so the tests can predict the next one.
    QString number(int serial) const { return QStringLiteral("H1202612%1").arg(serial, 3, 10, QLatin1Char('0')); }
};

TEST_P(InstalmentWindowTest, TheBalanceCountsAuditedOpeningsPostedVouchersAndEveryInstalment) {
    addOpening(QStringLiteral("P01"), "1000", true);
    addOpening(QStringLiteral("P01"), "50", false);                    // not audited: nothing
    addVoucher(QStringLiteral("X1"), QStringLiteral("P01"), "999", "11", false);  // not posted: nothing
    addInstalment(number(1), QStringLiteral("P01"), "300");
    addInstalment(QStringLiteral("H1202611001"), QStringLiteral("P01"), "200", 2026, 11, QDate(2026, 11, 3));
    addOpening(QStringLiteral("P02"), "999", true);  // another partner's
    // Owed is the audited 1000 alone. Paid is 300 + 200, the November instalment included, because
    // the balance is not limited to a period as the list is.
    EXPECT_EQ(figures(balance(QStringLiteral("P01"))), QStringList({"1000.00", "500.00", "500.00"}));

    throughMenu<List>(instalmentItem(), [&](List& list) {
        EXPECT_EQ(list.windowTitle(), side().instalmentListCaption);
        // The current month only.
        EXPECT_EQ(column(*list.LV1, 0), QStringList{number(1)});
        EXPECT_EQ(list.LV1->text(1, 2), u("甲公司"));
        EXPECT_EQ(list.LV1->text(1, 4), u("现金"));
        // Lines count from 1 and columns from 0.
        list.LV1->selectLine(1);
        onForm([&](Form& f) {
            EXPECT_EQ(f.state(), kBrowseState);
            // The paid total is 500.00, but the open instalment's own 300 is left out: 1000 - 200
            // = 800. That is the most this instalment could be changed to.
            EXPECT_EQ(shown(f), QStringList({"1000.00", "200.00", "800.00"}));
            EXPECT_FALSE(f.TB1(7)->isEnabled());
            EXPECT_FALSE(f.IB2->isEnabled());
        });
        test::click(list.ImageButton1(List::Open));
        onForm([&](Form& f) {
            EXPECT_EQ(f.state(), kAddState);
            // The proposal follows the stored December number 001. The November instalment does
            // not push it further.
            EXPECT_EQ(f.TB1(0)->text(), number(2));
            pickPartner(QStringLiteral("P01"));
            test::click(f.IB2);
            // A new instalment has nothing of its own to leave out, so the form shows the same
            // figures as the balance itself.
            EXPECT_EQ(shown(f), QStringList({"1000.00", "500.00", "500.00"}));
        });
        test::click(list.ImageButton1(List::Add));
    });

    // A posted voucher of 500.00 with 100.00 paid on it counts; reversed in
    // the current month, the pair counts nothing.
    const QString letter = supplier() ? QStringLiteral("C") : QStringLiteral("L");
    // Posted in November, so that the reversal below falls in a later month than the voucher. Owed
    // becomes 1000 + 500 and paid 500 + 100, which leaves 900.
    const qint64 voucher = addVoucher(letter + QStringLiteral("1202611001"), QStringLiteral("P01"), "500", "100", true, 11);
    EXPECT_EQ(figures(balance(QStringLiteral("P01"))), QStringList({"1500.00", "600.00", "900.00"}));
    const ledger::ReversalRun run =
        ledger::ReverseVouchersOfKind(inst->session, inst->dbs,
                                      supplier() ? ledger::VoucherKind::StockIn : ledger::VoucherKind::StockOut, {voucher});
    // Fatal, because front() on an empty vector is undefined behaviour.
    ASSERT_EQ(run.results.size(), 1u);
    ASSERT_TRUE(run.results.front().done()) << ledger::messageOf(run.results.front()).toStdString()
                                            << run.results.front().error.toStdString();
    EXPECT_EQ(figures(balance(QStringLiteral("P01"))), QStringList({"1000.00", "500.00", "500.00"}));

    // Paid more than owed: the outstanding figure keeps its minus sign.
    addInstalment(number(9), QStringLiteral("P01"), "520");
    // 520 is stored although only 500 was outstanding, since the fixture's row does not pass the
    // bound that a save checks. Paid is 500 + 520 = 1020, and 1000 - 1020 = -20.
    EXPECT_EQ(figures(balance(QStringLiteral("P01"))), QStringList({"1000.00", "1020.00", "-20.00"}));
}

// The form refuses an amount above the outstanding one, in cents; the save
// checks again against the balance it reads, so two workstations paying
// 60.00 each against 100.00 cannot both pass.
TEST_P(InstalmentWindowTest, TheBoundHoldsInTheFormAndInTheSavingTransaction) {
    addOpening(QStringLiteral("P01"), "100", true);
    throughMenu<List>(instalmentItem(), [&](List& list) {
        onForm([&](Form& f) {
            // The checks come before the question, each with its own text.
            dialogs.clear();
            // From here each save stops at the first thing lacking: number, partner, kind, then
            // bound. The log is cleared once before the four saves, so their texts add up in that
            // order. No answer is prepared, as none of them reaches the question.
            f.TB1(0)->clear();
            test::click(f.ImageButton1(Form::Save));
            f.TB1(0)->setText(number(1));
            test::click(f.ImageButton1(Form::Save));
            pickPartner(QStringLiteral("P01"));
            test::click(f.IB2);
            test::click(f.ImageButton1(Form::Save));
            pickKind(QStringLiteral("01"));
            test::click(f.IB1);
            // One cent above the outstanding 100.00, the smallest excess the bound has to catch.
            f.TB1(7)->setText(QStringLiteral("100.01"));
            test::click(f.ImageButton1(Form::Save));
            EXPECT_EQ(dialogs.texts(), QStringList({u("对不起，凭单编号不得为空，请输入凭单编号！"), side().choosePartner,
                                                    side().chooseKind, side().overBound}));
            // Letters are not taken in the amount box; the minus sign is.
            f.TB1(7)->clear();
            // Typed key by key, because the box filters input as it is typed. The filter looks at
            // single characters and not at the whole, so a minus sign in the middle stays; the
            // next line replaces the text with a proper amount.
            test::typeText(f.TB1(7), u("1x0-0.00"));
            EXPECT_EQ(f.TB1(7)->text(), u("10-0.00"));
            f.TB1(7)->setText(QStringLiteral("100.00"));
            dialogs.clear();
            // Answers are prepared before the click that raises the question.
            dialogs.answer(Answer::Yes);
            test::click(f.ImageButton1(Form::Save));
            EXPECT_EQ(dialogs.texts(), QStringList{u("您确认要将编号为 [") + number(1) + u("] 的凭单进行保存吗？")});
            EXPECT_EQ(f.state(), kBrowseState);
            EXPECT_FALSE(f.TB1(7)->isEnabled());
            // Cancel does nothing while browsing; after New it empties the
            // partner, the kind and the amount and keeps the number and the balances.
            test::click(f.ImageButton1(Form::Cancel));
            // The partner is still there, so Cancel did not empty a form that was only browsing.
            EXPECT_EQ(f.TB1(2)->text(), u("甲公司"));
            test::click(f.ImageButton1(Form::New));
            EXPECT_EQ(f.state(), kAddState);
            EXPECT_EQ(f.TB1(0)->text(), number(2));
            fillNew(f, QStringLiteral("P01"), "0");
            test::click(f.ImageButton1(Form::Cancel));
            // The inner parentheses are needed: the preprocessor does not treat braces as
            // grouping, and the commas would otherwise split the macro's arguments.
            EXPECT_EQ((QStringList{f.TB1(1)->text(), f.TB1(2)->text(), f.TB1(5)->text(), f.TB1(6)->text(), f.TB1(7)->text()}),
                      QStringList({"", "", "", "", ""}));
            EXPECT_EQ(f.TB1(0)->text(), number(2));
            EXPECT_EQ(shown(f), QStringList({"100.00", "100.00", "0.00"}));
            dialogs.clear();
            test::click(f.ImageButton1(Form::Save));
            // Cancel kept the number but emptied the partner, so the save passes the first check
            // and stops at the second.
            EXPECT_EQ(dialogs.texts(), QStringList{side().choosePartner});
        });
        test::click(list.ImageButton1(List::Add));
        EXPECT_EQ(column(*list.LV1, 0), QStringList{number(1)});
    });
    EXPECT_EQ(amountOf(number(1)), Money::of("100"));
    // Year and month in one figure: 2026 * 100 + 12. The query has no condition because this table
    // holds one row at this point.
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT ZN * 100 + ZY FROM ") + side().instalmentTable()).toLongLong(), 202612);

    // Two workstations, each shown 100.00 outstanding for P02.
    addOpening(QStringLiteral("P02"), "100", true);
    // A second connection to the same account set plays the other workstation.
    db::Connection second = inst->openSet();
    const InstalmentEntry sixty{number(2), QStringLiteral("P02"), QDate(2026, 12, 14), QStringLiteral("01"), Money::of("60")};
    // The empty argument after the entry is the number of the instalment being replaced, so here
    // nothing is replaced. Both saves offer number 2, and both were prepared when 100.00 was
    // outstanding.
    const InstalmentResult first = saveInstalment(set(), inst->session, sideKind(), sixty, QString(), number(2));
    const InstalmentResult other = saveInstalment(second, inst->session, sideKind(), sixty, QString(), number(2));
    EXPECT_EQ(first.outcome, InstalmentOutcome::Saved);
    EXPECT_EQ(first.number, number(2));
    // The second save reads the balance after the first is stored: 100 - 60 = 40, less than the 60
    // asked. It reports the bound and not the number already in use, and hands back the 40.00 it
    // found.
    EXPECT_EQ(other.outcome, InstalmentOutcome::OverBound);
    EXPECT_EQ(formatAmount(other.outstanding), "40.00");
    EXPECT_EQ(figures(balance(QStringLiteral("P02"))), QStringList({"100.00", "60.00", "40.00"}));
    // The rest passes to the cent; a negative amount passes too.
    const InstalmentEntry forty{number(3), QStringLiteral("P02"), QDate(2026, 12, 14), QStringLiteral("01"), Money::of("40.001")};
    // 40.001 against 40.00 is equal once both are taken in cents, so the fraction below a cent
    // does not make it too much.
    EXPECT_EQ(saveInstalment(second, inst->session, sideKind(), forty, QString(), QString()).outcome, InstalmentOutcome::Saved);
    const InstalmentEntry back{number(4), QStringLiteral("P02"), QDate(2026, 12, 14), QStringLiteral("01"), Money::of("-5")};
    // Nothing is outstanding by now, yet -5 passes, because the bound limits only how high an
    // amount may go.
    EXPECT_EQ(saveInstalment(second, inst->session, sideKind(), back, QString(), QString()).outcome, InstalmentOutcome::Saved);
    // A zero amount stores nothing.
    const InstalmentEntry zero{number(5), QStringLiteral("P02"), QDate(2026, 12, 14), QStringLiteral("01"), Money()};
    EXPECT_EQ(saveInstalment(second, inst->session, sideKind(), zero, QString(), QString()).outcome, InstalmentOutcome::Saved);
    // The outcome above is Saved although no row exists, so a caller cannot take Saved as proof of
    // a stored instalment.
    EXPECT_FALSE(amountOf(number(5)));
}

// Edit replaces the instalment opened, moved to today and the current
// period; a number changed to another stored instalment's is refused and
// both stay.
TEST_P(InstalmentWindowTest, EditReplacesTheInstalmentOpenedAndRefusesAnotherOnesNumber) {
    addOpening(QStringLiteral("P01"), "1000", true);
    addInstalment(QStringLiteral("H1202611001"), QStringLiteral("P01"), "100", 2026, 11, QDate(2026, 11, 3));
    addInstalment(number(2), QStringLiteral("P01"), "200");
    // Compared again after the edit, to show that the instalment was replaced and not added beside
    // the old one.
    const qint64 before = rows(side().instalmentTable());
    throughMenu<List>(instalmentItem(), [&](List& list) {
        dialogs.onModal([&](QDialog* d) {
            auto* q = qobject_cast<InstalmentQueryDialog*>(d);
            // Not fatal, since this lambda returns a value; the check below it leaves early on the
            // wrong dialog. Both returns must be int, or the return type could not be deduced.
            EXPECT_NE(q, nullptr);
            if (!q) return int(QDialog::Rejected);
            q->show();
            // A search with no condition finds instalments of all periods. Without it the November
            // one could not be opened, as the list starts with the current month.
            test::click(q->ImageButton1(InstalmentQueryDialog::Search));
            q->reject();
            return q->result();
        });
        test::click(list.ImageButton1(List::Query));
        ASSERT_EQ(column(*list.LV1, 0), QStringList({"H1202611001", number(2)}));
        list.LV1->selectLine(1);
        onForm([&](Form& f) {
            EXPECT_EQ(shown(f), QStringList({"1000.00", "200.00", "800.00"}));
            test::click(f.ImageButton1(Form::Edit));
            EXPECT_EQ(f.state(), kChangeState);
            EXPECT_EQ(f.DTP1->date(), QDate::currentDate());
            // The partner, kind and amount are left as they were, so the number is the only reason
            // for a refusal. It is found after the question, which is why a Yes is prepared.
            f.TB1(0)->setText(number(2));
            dialogs.clear();
            dialogs.answer(Answer::Yes);
            test::click(f.ImageButton1(Form::Save));
            EXPECT_EQ(dialogs.lastText(), u("对不起，凭单编号已经存在，请重新输入！"));
            f.TB1(0)->setText(QStringLiteral("H1202611001"));
            f.TB1(7)->setText(QStringLiteral("800.01"));  // above what was owed before this instalment
            dialogs.clear();
            // No answer is prepared: the bound is checked before the question, and the single text
            // logged proves it.
            test::click(f.ImageButton1(Form::Save));
            EXPECT_EQ(dialogs.texts(), QStringList{side().overBound});
            // Exactly what the other instalment leaves, 1000 - 200, and so the highest amount that
            // passes.
            f.TB1(7)->setText(QStringLiteral("800"));
            dialogs.answer(Answer::Yes);
            test::click(f.ImageButton1(Form::Save));
            EXPECT_EQ(f.state(), kBrowseState);
        });
        test::click(list.ImageButton1(List::Open));
        // The list shows the current period after the save.
        EXPECT_EQ(column(*list.LV1, 0), QStringList({"H1202611001", number(2)}));
    });
    EXPECT_EQ(rows(side().instalmentTable()), before);
    EXPECT_EQ(amountOf(QStringLiteral("H1202611001")), Money::of("800"));
    EXPECT_EQ(amountOf(number(2)), Money::of("200"));
    // The month was 11 when the row was stored. The edit moved it to 12, which is why the list of
    // the current period shows it too.
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT ZY FROM ") + side().instalmentTable() + QStringLiteral(" WHERE RBH = ?"),
                           {QStringLiteral("H1202611001")})
                  .toLongLong(),
              12);

    // A typed number that is stored is refused after the question; the list's delete asks per row.
    throughMenu<List>(instalmentItem(), [&](List& list) {
        onForm([&](Form& f) {
            // With 800 + 200 paid against 1000 nothing is outstanding, so a positive amount would
            // stop at the bound. A negative one gets past it and lets the save reach the check of
            // the number.
            fillNew(f, QStringLiteral("P01"), "-1");
            // Set after the rest is filled in, in place of the number the form proposed.
            f.TB1(0)->setText(number(2));
            dialogs.clear();
            dialogs.answer(Answer::Yes);
            test::click(f.ImageButton1(Form::Save));
            EXPECT_EQ(dialogs.texts(), QStringList({u("您确认要将编号为 [") + number(2) + u("] 的凭单进行保存吗？"),
                                                    u("对不起，凭单编号已经存在，请重新输入！")}));
        });
        test::click(list.ImageButton1(List::Add));
        list.LV1->selectLine(1);
        // The second selection adds to the first, so the delete has two rows to go through.
        list.LV1->selectLine(2);
        dialogs.clear();
        // The answers are used in order: No keeps the first row, and the deletion still goes on to
        // ask about the second.
        dialogs.answer(Answer::No);
        dialogs.answer(Answer::Yes);
        test::click(list.ImageButton1(List::Delete));
        EXPECT_EQ(dialogs.texts(), QStringList({u("您确认要删除编号为 [H1202611001] 的凭单吗？"),
                                                u("您确认要删除编号为 [") + number(2) + u("] 的凭单吗？")}));
        EXPECT_EQ(column(*list.LV1, 0), QStringList{QStringLiteral("H1202611001")});
    });
    EXPECT_FALSE(amountOf(number(2)));
}

// The query dialog: each condition alone, the account period 2003 / 5, a
// quote and "%" matched literally, and a year that is no whole number
// refused before the list changes.
TEST_P(InstalmentWindowTest, TheQueryFindsByEachConditionAndRefusesABadYear) {
    // The three rows differ in partner, period and date, and the kind splits them two to one, so a
    // condition that was ignored would show up as extra rows.
    addInstalment(number(1), QStringLiteral("P01"), "10", 2026, 12, QDate(2026, 12, 5), QStringLiteral("01"));
    addInstalment(QStringLiteral("H1200305001"), QStringLiteral("P02"), "20", 2003, 5, QDate(2003, 5, 10),
                  QStringLiteral("02"));
    // The number holds a quote, a percent sign and an underscore, the characters that SQL text or
    // a LIKE pattern would read as its own.
    addInstalment(u("H1'%_7"), QStringLiteral("P03"), "30", 2026, 11, QDate(2026, 11, 20), QStringLiteral("01"));
    struct Case {
        const char* what;
        std::function<void(InstalmentQueryDialog&)> set;
        QStringList found;
    };
    // Expected rows are in order of number, and the quote sorts before the digits. The number is
    // matched anywhere inside: "0305" finds H1200305001. "1_" finds nothing, since no number holds
    // those two characters side by side; read as a pattern, it would match all three.
    const std::vector<Case> cases = {
        {"nothing", [](InstalmentQueryDialog&) {}, {"H1'%_7", "H1200305001", number(1)}},
        {"number", [](InstalmentQueryDialog& q) { q.TB1(0)->setText(QStringLiteral("0305")); }, {"H1200305001"}},
        {"blanks", [](InstalmentQueryDialog& q) { q.TB1(0)->setText(QStringLiteral("  ")); }, {"H1'%_7", "H1200305001", number(1)}},
        {"quote", [](InstalmentQueryDialog& q) { q.TB1(0)->setText(QStringLiteral("'")); }, {"H1'%_7"}},
        {"percent", [](InstalmentQueryDialog& q) { q.TB1(0)->setText(QStringLiteral("%")); }, {"H1'%_7"}},
        {"underscore", [](InstalmentQueryDialog& q) { q.TB1(0)->setText(QStringLiteral("1_")); }, {}},
        {"partner",
         [this](InstalmentQueryDialog& q) {
             pickPartner(QStringLiteral("P02"));
             test::click(q.IB2);
         },
         {"H1200305001"}},
        {"kind",
         [this](InstalmentQueryDialog& q) {
             pickKind(QStringLiteral("01"));
             test::click(q.IB1);
         },
         {"H1'%_7", number(1)}},
        {"period",
         [](InstalmentQueryDialog& q) {
             // The period rule has to be chosen for the year and month to count. The month is
             // typed as 5, without a leading zero.
             test::click(q.Option1(1));
             q.CB1(1)->setEditText(QStringLiteral("2003"));
             q.CB1(2)->setEditText(QStringLiteral("5"));
         },
         {"H1200305001"}},
        {"dates",
         [](InstalmentQueryDialog& q) {
             test::click(q.Option1(2));
             q.DTP1(0)->setDate(QDate(2026, 11, 1));
             q.DTP1(1)->setDate(QDate(2026, 11, 30));
         },
         {"H1'%_7"}},
        {"dates reversed",
         [](InstalmentQueryDialog& q) {
             // The two dates are not swapped when the first is the later one. The range is then
             // empty and the search finds nothing, with no message.
             test::click(q.Option1(2));
             q.DTP1(0)->setDate(QDate(2026, 12, 30));
             q.DTP1(1)->setDate(QDate(2026, 11, 1));
         },
         {}},
    };
    throughMenu<List>(instalmentItem(), [&](List& list) {
        dialogs.onModal([&](QDialog* d) {
            auto* q = qobject_cast<InstalmentQueryDialog*>(d);
            EXPECT_NE(q, nullptr);
            if (!q) return int(QDialog::Rejected);
            q->show();
            EXPECT_EQ(q->windowTitle(), side().instalmentQueryCaption);
            EXPECT_TRUE(q->Option1(0)->isChecked());
            EXPECT_FALSE(q->CB1(1)->isEnabled());
            EXPECT_EQ(q->CB1(1)->currentText(), QString::number(QDate::currentDate().year()));
            EXPECT_EQ(q->CB1(2)->currentText(), QStringLiteral("12"));
            for (const Case& c : cases) {
                // Without the reset a condition would carry over into the next case, such as
                // "0305" staying in the number box.
                test::click(q->ImageButton1(InstalmentQueryDialog::Reset));
                c.set(*q);
                // The dialog stays open after a search and the list behind it is filled at once,
                // so one dialog serves all the cases.
                test::click(q->ImageButton1(InstalmentQueryDialog::Search));
                EXPECT_EQ(column(*list.LV1, 0), c.found) << c.what;
            }
            // A year or month that is no whole number: refused, the list kept.
            test::click(q->ImageButton1(InstalmentQueryDialog::Reset));
            // Narrows the list to a single row first. A refused search that emptied or refilled
            // the list would then be noticed.
            q->TB1(0)->setText(QStringLiteral("%"));
            test::click(q->ImageButton1(InstalmentQueryDialog::Search));
            // The bad year comes with a good month and the bad month with a good year, so each
            // text has one cause. An empty year is refused as well and does not mean any year.
            for (const auto& [year, month, text] :
                 {std::tuple{"20x3", "5", u("对不起，账套年份必须是整数，请重新输入！")},
                  std::tuple{"2003", "13", u("对不起，账套月份必须是1至12的整数，请重新输入！")},
                  std::tuple{"", "5", u("对不起，账套年份必须是整数，请重新输入！")}}) {
                test::click(q->Option1(1));
                q->CB1(1)->setEditText(u(year));
                q->CB1(2)->setEditText(u(month));
                dialogs.clear();
                test::click(q->ImageButton1(InstalmentQueryDialog::Search));
                EXPECT_EQ(dialogs.texts(), QStringList{text}) << year << "/" << month;
                // Checked after each refusal, so the message must come before the list is touched.
                EXPECT_EQ(column(*list.LV1, 0), QStringList{"H1'%_7"}) << year << "/" << month;
            }
            q->reject();
            return q->result();
        });
        test::click(list.ImageButton1(List::Query));
    });
}

// Runs each test above for each case of the fixture, with the case's name in the test's name, so a
// failure tells which case it belongs to.
INSTANTIATE_TEST_SUITE_P(Engines, InstalmentWindowTest, ::testing::ValuesIn(test::accountsCases()), test::accountsCaseName);

}  // namespace instalment_window_test
