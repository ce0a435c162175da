// The instalment form and its store under faults: a number that holds
// nothing the store keeps (NUL characters, blanks) is an empty number, which
// the form refuses before the question and the store refuses as well; a
// connection lost while the save works out the balance is
// said as a lost connection, not as a balance that cannot be worked out.

#include "accounts/instalment_entry.h"
#include "accounts/instalment_list.h"
#include "accounts/instalment_store.h"
#include "accounts_fixture.h"
#include "masterdata/pickers/partner_balances.h"

using namespace vurn;
using namespace vurn::accounts;

namespace instalment_faults_test {

using vurn::test::u;
using platform::Answer;

class InstalmentFaultsTest : public test::AccountsTest {
protected:
    using Form = InstalmentEntryWindow;

    // The new-instalment form of the side's list, P01 picked with kind 01
    // and an amount of 10.
    void onFilledForm(const std::function<void(Form&)>& drive) {
        throughMenu<InstalmentList>(instalmentItem(), [&](InstalmentList& list) {
            onWindow<Form>(supplier() ? QStringLiteral("vurn::accounts::FrmGYSFKGLA")
                                      : QStringLiteral("vurn::accounts::FrmLLDWFKGLA"),
                           [&](Form& f) {
                               pickPartner(QStringLiteral("P01"));
                               test::click(f.IB2);
                               pickKind(QStringLiteral("01"));
                               test::click(f.IB1);
                               f.TB1(7)->setText(QStringLiteral("10"));
                               dialogs.clear();
                               drive(f);
                           });
            test::click(list.ImageButton1(InstalmentList::Add));
        });
    }
};

TEST_P(InstalmentFaultsTest, ANumberOfNulCharactersIsAnEmptyNumber) {
    addOpening(QStringLiteral("P01"), "100", true);
    const QChar nul(0);
    for (const QString& typed : {QString(nul), QString(3, nul), QStringLiteral(" ") + nul + QStringLiteral(" ")}) {
        SCOPED_TRACE(typed.size());
        onFilledForm([&](Form& f) {
            f.TB1(0)->setText(typed);
            test::click(f.ImageButton1(Form::Save));
            EXPECT_EQ(dialogs.texts(), QStringList{u("对不起，凭单编号不得为空，请输入凭单编号！")});
            EXPECT_EQ(f.state(), kAddState);
        });
        EXPECT_EQ(rows(side().instalmentTable()), 0);
    }
    // A NUL beside a number is dropped, as the store drops it.
    onFilledForm([&](Form& f) {
        f.TB1(0)->setText(QStringLiteral("H9") + nul);
        dialogs.answer(Answer::Yes);
        test::click(f.ImageButton1(Form::Save));
        EXPECT_EQ(f.state(), kBrowseState);
    });
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT RBH FROM ") + side().instalmentTable()).toString(), QStringLiteral("H9"));
}

// The store refuses such a number itself, called without the form, for a
// new instalment and for a change of a stored one, again and again: nothing
// is stored and the stored instalment stays.
TEST_P(InstalmentFaultsTest, TheStoreRefusesANumberOfNulCharactersAsEmpty) {
    addOpening(QStringLiteral("P01"), "100", true);
    addInstalment(QStringLiteral("H1"), QStringLiteral("P01"), "10");
    const QChar nul(0);
    const struct {
        QString number;
        QString stored;
    } cases[] = {
        {QString(nul), QString()},
        {QString(3, nul), QString()},
        {QStringLiteral(" ") + nul + QStringLiteral(" "), QString()},
        {QStringLiteral("   "), QString()},
        {QString(nul), QStringLiteral("H1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number.size());
        SCOPED_TRACE(c.stored.toStdString());
        for (const char* attempt : {"first", "second"}) {
            SCOPED_TRACE(attempt);
            const InstalmentResult r = saveInstalment(set(), inst->session, sideKind(),
                                                      {c.number, QStringLiteral("P01"), QDate(2026, 12, 6),
                                                       QStringLiteral("01"), Money::of("5")},
                                                      c.stored, QString());
            EXPECT_EQ(r.outcome, InstalmentOutcome::NumberEmpty);
        }
    }
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT RBH FROM ") + side().instalmentTable()).toString(), QStringLiteral("H1"));
    EXPECT_EQ(rows(side().instalmentTable()), 1);
}

// The opening amounts are read first when the save works out the balance:
// reading them ends the server's session.
TEST_P(InstalmentFaultsTest, AConnectionLostDuringTheSaveIsSaidAsSuch) {
    if (engine() != db::Engine::Postgres) GTEST_SKIP() << "an embedded file has no connection to lose";
    addOpening(QStringLiteral("P01"), "100", true);
    const QString table = side().openingTable();
    const std::unique_ptr<Form> f = side().instalmentEntry(inst->session, inst->dbs, nullptr);
    f->startAdd();
    f->show();
    pickPartner(QStringLiteral("P01"));
    test::click(f->IB2);
    pickKind(QStringLiteral("01"));
    test::click(f->IB1);
    f->TB1(7)->setText(QStringLiteral("10"));
    {
        db::Connection other = inst->openSet();
        other.exec(QStringLiteral("ALTER TABLE %1 RENAME TO KEPT").arg(table));
        other.exec(QStringLiteral("CREATE VIEW %1 AS SELECT * FROM KEPT WHERE pg_terminate_backend(pg_backend_pid())").arg(table));
    }
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    test::click(f->ImageButton1(Form::Save));
    ASSERT_FALSE(dialogs.texts().isEmpty());
    EXPECT_EQ(dialogs.texts().back(), db::connectionLostText());
    EXPECT_NE(dialogs.texts().back(), masterdata::noBalanceText(nameOf(QStringLiteral("P01"))));
    EXPECT_EQ(f->state(), kAddState);

    // The workstation connects again, the opening amounts as they were.
    inst->dbs.AccountSetDatabase = inst->openSet();
    set().exec(QStringLiteral("DROP VIEW %1").arg(table));
    set().exec(QStringLiteral("ALTER TABLE KEPT RENAME TO %1").arg(table));
    EXPECT_EQ(rows(side().instalmentTable()), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, InstalmentFaultsTest, ::testing::ValuesIn(test::accountsCases()),
                         test::accountsCaseName);

}  // namespace instalment_faults_test
