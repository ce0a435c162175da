#include "start/login.h"
#include "start/menu_rights.h"

#include "accountsets/account_sets.h"
#include "common/password.h"
#include "platform/status_bar.h"
#include "support/installation.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::db;
using namespace vurn::start;
using vurn::test::Installation;
using vurn::test::ScopedEnv;

namespace {

const QString kThisYear = QString::number(QDate::currentDate().year());

class LoginTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override { inst_ = std::make_unique<Installation>(GetParam(), QStringLiteral("1")); }
    Connection& common() { return inst_->dbs.CommonDatabase; }

    void addOperator(const QString& number, const QString& name, const std::optional<QString>& password,
                     const Rights& r) {
        common().exec(QStringLiteral("INSERT INTO XTUSER(BH, MC, PASS, JBXX, FGFGL, JHGL, WZRK, WOUT, XXCX, TJBB, XTGL) "
                                     "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {number, name, password ? Value(HashPassword(*password)) : Value(Null{}), Flag{r.JBXX},
                       Flag{r.FGFGL}, Flag{r.JHGL}, Flag{r.WZRK}, Flag{r.WOUT}, Flag{r.XXCX}, Flag{r.TJBB}, Flag{r.XTGL}});
    }
    void addSet(int code, const QString& name, const QString& currency = QStringLiteral("人民币"),
                Money factor = Money::fromInt(1)) {
        common().exec(QStringLiteral("INSERT INTO ZT(BH, MC, MON, XS) VALUES(?, ?, ?, ?)"), {code, name, currency, factor});
    }
    void startSet(const QString& code, const QString& year, const QString& month) {
        Connection c = inst_->openSet(code);
        c.exec(QStringLiteral("INSERT INTO ZN(N) VALUES(?)"), {u' ' + year + u' '});
        c.exec(QStringLiteral("INSERT INTO ZY(Y) VALUES(?)"), {month + u' '});
        c.exec(QStringLiteral("INSERT INTO KZTZY(KZN, KZY) VALUES(?, ?)"), {QStringLiteral("2003"), QStringLiteral("1")});
    }

    std::unique_ptr<Installation> inst_;
};

TEST_P(LoginTest, SystemOperatorIsMadeOnceWithAHashedPassword) {
    EXPECT_TRUE(EnsureSystemOperator(common()));
    EXPECT_FALSE(EnsureSystemOperator(common()));
    Statement st(common(), QStringLiteral("SELECT * FROM XTUSER"));
    st.exec();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.text("BH"), "999");
    EXPECT_EQ(st.text("MC"), "SYSTEM");
    EXPECT_TRUE(IsPasswordHash(st.text("PASS")));
    EXPECT_TRUE(VerifyPassword(st.text("PASS"), "QORVAL"));
    for (const QString& right : rightColumns()) EXPECT_TRUE(st.flag(right)) << right.toStdString();
    EXPECT_FALSE(st.next());

    // Renamed, it is made afresh beside the old row, with the password of the setting.
    common().exec(QStringLiteral("UPDATE XTUSER SET MC = ?"), {"管理员"});
    ScopedEnv password(kSystemPasswordVariable, QByteArray("Другой-пароль"));
    EXPECT_TRUE(EnsureSystemOperator(common()));
    EXPECT_EQ(ListOperators(common()), (QStringList{"管理员", "SYSTEM"}));
    Session s;
    EXPECT_EQ(CheckOperatorPassword(s, common(), "SYSTEM", "QORVAL"), PasswordCheck::Wrong);
    EXPECT_EQ(CheckOperatorPassword(s, common(), "SYSTEM", QStringLiteral("Другой-пароль")), PasswordCheck::Correct);
}

TEST_P(LoginTest, ThirdWrongPasswordInARowEndsACorrectOneStartsAgain) {
    addOperator("1", "张三", QStringLiteral("Abc123"), Rights::all());
    Session s;
    EXPECT_EQ(CheckOperatorPassword(s, common(), "张三", "abc123"), PasswordCheck::Wrong);  // letter case counts
    EXPECT_EQ(CheckOperatorPassword(s, common(), "张三", ""), PasswordCheck::Wrong);
    EXPECT_EQ(s.PasswordFailures, 2);
    EXPECT_EQ(CheckOperatorPassword(s, common(), "张三", "Abc123"), PasswordCheck::Correct);
    EXPECT_EQ(s.PasswordFailures, 0);
    EXPECT_EQ(CheckOperatorPassword(s, common(), "张三", "x"), PasswordCheck::Wrong);
    EXPECT_EQ(CheckOperatorPassword(s, common(), "张三", "y"), PasswordCheck::Wrong);
    EXPECT_EQ(CheckOperatorPassword(s, common(), "张三", "z"), PasswordCheck::TooManyWrong);
    EXPECT_EQ(messageOf(PasswordCheck::Wrong), "对不起，您输入的口令错误！请重新输入！");
    EXPECT_EQ(messageOf(PasswordCheck::TooManyWrong), "对不起，您连续输入口令错误，系统认为您是非法用户！");
}

TEST_P(LoginTest, ANullPasswordOrAMissingOperatorMatchesNothing) {
    addOperator("2", "李四", std::nullopt, Rights::all());
    // Operator names are unique: a second 王五 is refused by the table.
    addOperator("3", "王五", QStringLiteral("first"), Rights{});
    EXPECT_THROW(addOperator("4", "王五", QStringLiteral("second"), Rights::all()), DbError);
    Session s;
    EXPECT_EQ(CheckOperatorPassword(s, common(), "李四", ""), PasswordCheck::Wrong);
    EXPECT_EQ(CheckOperatorPassword(s, common(), "nobody", ""), PasswordCheck::Wrong);
    s.PasswordFailures = 0;
    EXPECT_EQ(CheckOperatorPassword(s, common(), "王五", "second"), PasswordCheck::Wrong);
    EXPECT_EQ(CheckOperatorPassword(s, common(), "王五", "first"), PasswordCheck::Correct);
    EXPECT_EQ(ReadOperator(common(), "王五").number, "3");
}

TEST_P(LoginTest, ListsAndEntries) {
    addSet(12, QStringLiteral("华东 分公司 三期"));
    addSet(3, QStringLiteral("总部"));
    EXPECT_EQ(ListAccountSets(common()), (QStringList{"12 华东 分公司 三期", "3 总部"}));
    const auto e = accountsets::AccountSetEntry::fromText("12 华东 分公司 三期");
    EXPECT_EQ(e.code, "12");
    EXPECT_EQ(e.name, "华东 分公司 三期");
}

TEST_P(LoginTest, ANeverStartedSetKeepsThePeriodAndOpensOnlyItsStart) {
    addOperator("1", "张三", QStringLiteral("pw"), Rights::all());
    addSet(1, QStringLiteral("一号 账套"), QStringLiteral("美元"), Money::of("6.5"));
    Session& s = inst_->session;
    s.CurYear = QStringLiteral("2002");  // from the login before
    s.CurMonth = QStringLiteral("7");

    LoginResult r = CompleteLogin(s, inst_->dbs, "张三", "1 一号 账套");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_FALSE(r.started);
    EXPECT_EQ(s.CurSetCode, "1");
    EXPECT_EQ(s.CurSetName, "一号 账套");
    EXPECT_EQ(s.OperatorName, "张三");
    EXPECT_EQ(platform::StatusBar::textFor(s, SetCodePanel), "1");
    EXPECT_EQ(s.BaseCurrency, "美元");
    EXPECT_EQ(s.ExchangeFactor, Money::of("6.5"));
    EXPECT_EQ(s.periodText(), "2002-7");
    ASSERT_TRUE(inst_->dbs.AccountSetDatabase.isOpen());
    EXPECT_TRUE(inst_->dbs.AccountSetDatabase.tableExists("DLOGO"));

    const MenuStates m = MenuStatesAfterLogin(r.rights, r.started);
    for (const QString& name : MenuStates::names())
        EXPECT_EQ(m.enabled(name), name == "BZT" || name == "XTGL") << name.toStdString();

    // A second login in the same calendar year adds no year.
    r = CompleteLogin(s, inst_->dbs, "张三", "1 一号 账套");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(inst_->openSet().scalar(QStringLiteral("SELECT COUNT(*) FROM YY WHERE YY = ?"), {kThisYear}).toInt(), 1);
}

TEST_P(LoginTest, AStartedSetReadsItsPeriodAndTheRights) {
    Rights limited;
    limited.JBXX = limited.WZRK = limited.TJBB = true;
    addOperator("7", "赵六", QStringLiteral("pw"), limited);
    addOperator("999", "管理员", QStringLiteral("pw"), Rights::all());
    addSet(1, QStringLiteral("一号"));
    startSet("1", "2004", "3");

    Session& s = inst_->session;
    LoginResult r = CompleteLogin(s, inst_->dbs, "赵六", "1 一号");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.rights, limited);
    EXPECT_EQ(s.CurYear, "2004");
    EXPECT_EQ(s.CurMonth, "3");
    EXPECT_EQ(s.StartYear, "2003");
    EXPECT_EQ(s.StartMonth, "1");
    EXPECT_EQ(platform::StatusBar::textFor(s, PeriodPanel), "2004-3");
    EXPECT_EQ(s.OperatorCode, "7");
    EXPECT_FALSE(s.OperatorIsAdministrator);

    // The administrator is known by the record's number, not by a name.
    r = CompleteLogin(s, inst_->dbs, "管理员", "1 一号");
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(s.OperatorIsAdministrator);
}

TEST_P(LoginTest, AFailedOpeningLeavesTheRunningSessionAsItWas) {
    addOperator("1", "张三", QStringLiteral("pw"), Rights::all());
    addSet(1, QStringLiteral("一号"));
    addSet(8, QStringLiteral("没有数据库"));
    startSet("1", "2005", "11");
    Session& s = inst_->session;
    ASSERT_TRUE(CompleteLogin(s, inst_->dbs, "张三", "1 一号").ok);
    const Session before = s;

    const LoginResult r = CompleteLogin(s, inst_->dbs, "张三", "8 没有数据库");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("无法连接数据库！\r原因："))) << r.message.toStdString();
    EXPECT_EQ(s.CurSetCode, before.CurSetCode);
    EXPECT_EQ(s.CurSetName, before.CurSetName);
    EXPECT_EQ(s.periodText(), "2005-11");
    ASSERT_TRUE(inst_->dbs.AccountSetDatabase.isOpen());
    EXPECT_EQ(inst_->dbs.AccountSetDatabase.scalar(QStringLiteral("SELECT N FROM ZN")).toString().trimmed(), "2005");
}

TEST_P(LoginTest, TheLoginWindowReadsTheSettingsAndMakesSystem) {
    Connection sys = Connection::openSqlite(SystemFilePath());
    sys.exec(QStringLiteral("INSERT INTO SYSINI(MR, SPATH, BB, C1, C2, C3, KJ, FB, CBIT, FG) "
                            "VALUES(0, '/b/', 0, 'a', 'b', 'c', 0, 1, 0, 'Paper.vzk')"));
    sys.exec(QStringLiteral("INSERT INTO DBSQL(ASQL) VALUES(?)"), {Flag{inst_->server()}});
    addSet(5, QStringLiteral("五号"));
    Session s = inst_->session;
    Databases d;
    const LoginWindowData data = PrepareLoginWindow(s, d);
    EXPECT_TRUE(data.failure.isEmpty()) << data.failure.toStdString();
    EXPECT_EQ(data.operators, QStringList{"SYSTEM"});
    EXPECT_EQ(data.accountSets, QStringList{"5 五号"});
    EXPECT_EQ(s.SkinFile, "Paper.vzk");
    EXPECT_EQ(s.DbKind, inst_->server() ? "1" : "0");
}

INSTANTIATE_TEST_SUITE_P(Engines, LoginTest, ::testing::ValuesIn(vurn::test::engines()),
                         [](const auto& info) { return vurn::test::engineName(info.param); });

// --- Menu states: pure.

TEST(MenuStatesTest, ANeverStartedSetOpensOnlyItsStartWhateverTheRights) {
    MenuStates before = MenuStates::allEnabled();
    before.set("XTGL", false);  // the state the login before left
    for (const Rights& r : {Rights::all(), Rights{}}) {
        const MenuStates m = MenuStatesAfterLogin(r, false, before);
        // XTGL keeps its earlier state: closed.
        for (const QString& name : MenuStates::names()) EXPECT_EQ(m.enabled(name), name == "BZT") << name.toStdString();
    }
    EXPECT_TRUE(MenuStatesAfterLogin(Rights{}, false).enabled("XTGL"));
    EXPECT_TRUE(MenuStatesAfterLogin(Rights{}, false).enabled("HLPXT"));  // not governed
}

TEST(MenuStatesTest, AStartedSetFollowsTheRights) {
    const MenuStates full = MenuStatesAfterLogin(Rights::all(), true);
    for (const QString& name : MenuStates::names()) EXPECT_EQ(full.enabled(name), name != "BZT") << name.toStdString();

    Rights r;
    r.FGFGL = r.XXCX = true;
    MenuStates before = MenuStatesAfterLogin(Rights{}, false);  // a set never started before this one
    const MenuStates m = MenuStatesAfterLogin(r, true, before);
    EXPECT_TRUE(m.enabled("ZWCL"));
    EXPECT_TRUE(m.enabled("XXCX"));
    for (const char* closed : {"JBXX", "JHGL", "WZRK", "WOUT", "TJBB", "XTGL", "BZT"}) EXPECT_FALSE(m.enabled(closed)) << closed;
    // Without the system right the items keep their earlier state, out of reach under the closed menu.
    for (const char* item : {"MONJ", "GHZT", "GGZTMM", "SJDY", "CZLOGO", "CZYSZ"}) EXPECT_FALSE(m.enabled(item)) << item;
    EXPECT_TRUE(MenuStatesAfterLogin(r, true).enabled("CZLOGO"));
}

TEST(MenuStatesTest, EachRightGovernsItsMenu) {
    for (qsizetype i = 0; i < rightColumns().size(); ++i) {
        Rights r;
        bool* flags[] = {&r.JBXX, &r.FGFGL, &r.JHGL, &r.WZRK, &r.WOUT, &r.XXCX, &r.TJBB, &r.XTGL};
        *flags[i] = true;
        const MenuStates m = MenuStatesAfterLogin(r, true, MenuStates::allEnabled());
        for (const QString& menu : rightMenus())
            EXPECT_EQ(m.enabled(menu), menu == rightMenus()[i]) << rightColumns()[i].toStdString() << " " << menu.toStdString();
    }
}

}  // namespace
