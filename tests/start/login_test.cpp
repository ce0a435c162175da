#include "start/login.h"
#include "start/index_builds.h"
#include "start/menu_rights.h"

#include "accountsets/account_sets.h"
#include "common/password.h"
#include "platform/status_bar.h"
#include "support/installation.h"
#include "support/server_sessions.h"

#include <QDate>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

using namespace vurn;
using namespace vurn::db;
using namespace vurn::start;
using vurn::test::eventually;
using vurn::test::Installation;
using vurn::test::ScopedEnv;
using vurn::test::SessionWatch;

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
    // The system file as the first run leaves it: the settings (skin
    // Paper.vzk) and the database mode of the installation.
    void writeSystemSettings() {
        Connection sys = Connection::openSqlite(SystemFilePath());
        sys.exec(QStringLiteral("INSERT INTO SYSINI(MR, SPATH, BB, C1, C2, C3, KJ, FB, CBIT, FG) "
                                "VALUES(0, '/b/', 0, 'a', 'b', 'c', 0, 1, 0, 'Paper.vzk')"));
        sys.exec(QStringLiteral("INSERT INTO DBSQL(ASQL) VALUES(?)"), {Flag{inst_->server()}});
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

// The common connection drops while the login runs (the server ends the
// session; on a file, the connection is gone): the login says the connection
// is lost, never an empty message, and the session stays as it was.
TEST_P(LoginTest, AConnectionDroppedDuringTheLoginSaysSo) {
    addOperator("1", "张三", QStringLiteral("pw"), Rights::all());
    addSet(1, QStringLiteral("一号"));
    startSet("1", "2005", "11");
    Session s = inst_->session;
    Databases d;
    ASSERT_EQ(inst_->server() ? OpenCommonSql(s, d) : OpenCommonJet(s, d), QString());
    inst_->dropConnection(d.CommonDatabase);
    const Session before = s;

    const LoginResult r = CompleteLogin(s, d, "张三", "1 一号");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, connectionLostText());
    EXPECT_EQ(s.CurSetCode, before.CurSetCode);
    EXPECT_EQ(s.OperatorName, before.OperatorName);
}

// The common connection drops while the login window loads: the window is
// told the connection is lost, never an empty failure that shows nothing.
// The server ends the session while the filling waits for the operators'
// table, which another workstation holds. Server only: an embedded file has
// no connection to drop.
TEST_P(LoginTest, AConnectionDroppedWhileTheLoginWindowLoadsSaysSo) {
    if (!inst_->server()) GTEST_SKIP() << "an embedded file has no connection to drop";
    writeSystemSettings();
    addSet(1, QStringLiteral("一号"));
    Session other = inst_->session;
    Databases holder;
    ASSERT_EQ(OpenCommonSql(other, holder), QString());
    Transaction hold(holder.CommonDatabase);
    holder.CommonDatabase.exec(QStringLiteral("LOCK TABLE XTUSER IN ACCESS EXCLUSIVE MODE"));
    // The server ends the first session that waits for the table.
    std::atomic<bool> ended = false;
    std::thread server([&] {
        Session s = inst_->session;
        Databases watch;
        if (!OpenCommonSql(s, watch).isEmpty()) return;
        qint64 pid = 0;
        if (!eventually([&] {
                pid = watch.CommonDatabase
                          .scalar(QStringLiteral("SELECT COALESCE(MAX(pid), 0) FROM pg_stat_activity "
                                                 "WHERE datname = current_database() AND wait_event_type = 'Lock'"))
                          .toLongLong();
                return pid != 0;
            }))
            return;
        ended = watch.CommonDatabase.scalar(QStringLiteral("SELECT pg_terminate_backend(?, ?)"), {pid, vurn::test::kServerWaitMs})
                    .toBool();
    });

    Session s = inst_->session;
    Databases d;
    const LoginWindowData data = PrepareLoginWindow(s, d);
    server.join();
    EXPECT_TRUE(ended);
    EXPECT_EQ(data.failure, connectionLostText());
    EXPECT_TRUE(data.operators.isEmpty());
    EXPECT_TRUE(data.accountSets.isEmpty());
}

// A set made before one of its indexes: the login leaves it to the builds
// the main window starts after it, on a connection of their own, and they
// make it (on a file as on the server).
TEST_P(LoginTest, TheLoginLeavesAMissingIndexToTheBuildsAfterIt) {
    addOperator("1", "张三", QStringLiteral("pw"), Rights::all());
    addSet(1, QStringLiteral("一号"));
    startSet("1", "2005", "11");
    const QString index = QStringLiteral("IX_LLDT_LBH_RQ");
    inst_->openSet().exec(QStringLiteral("DROP INDEX IF EXISTS IX_LLDT_LBH_RQ"));
    ASSERT_FALSE(inst_->openSet().indexNames(QStringLiteral("LLDT")).contains(index));

    Session& s = inst_->session;
    const LoginResult r = CompleteLogin(s, inst_->dbs, "张三", "1 一号");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_FALSE(inst_->openSet().indexNames(QStringLiteral("LLDT")).contains(index));

    AccountSetIndexBuilds builds;
    builds.start(s, inst_->dbs.AccountSetDatabase);
    builds.wait();
    EXPECT_FALSE(builds.running());
    EXPECT_TRUE(inst_->openSet().indexNames(QStringLiteral("LLDT")).contains(index));
}

TEST_P(LoginTest, TheLoginWindowReadsTheSettingsAndMakesSystem) {
    writeSystemSettings();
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

// --- A set made before some of its indexes, on the server: the index step
// never refuses, fails or holds up a login, and a later login completes it.

class OldSetLoginTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        if (!inst_->server()) GTEST_SKIP() << "the server's locks and owners";
        addOperator("1", "张三", QStringLiteral("pw"), Rights::all());
        addSet(1, QStringLiteral("一号"));
        startSet("1", "2026", "3");
        for (int i = 0; i < 30; ++i)
            common().exec(QStringLiteral("INSERT INTO WZLB(WZBM, WZMC) VALUES(?, ?)"),
                          {QStringLiteral("M%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("物资%1").arg(i)});
        dropIndexes();
    }
    // The indexes a set made before them lacks, in name order.
    static QStringList newIndexes() {
        return {"IX_GYSFK_GYSBH_RQ", "IX_LLDT_LBH_RQ", "IX_LLDWFK_LBH_RQ", "IX_RKDT_GBH_RQ", "IX_WZLB_WZBM"};
    }
    void dropIndexes() {
        Connection c = inst_->openSet();
        for (const QString& name : newIndexes()) c.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(name));
        ASSERT_EQ(missing(), newIndexes());
    }
    // The catalogue's non-unique indexes the set lacks or holds unusable, in name order.
    QStringList missing() const {
        Connection c = inst_->openSet();
        Statement st(c, QStringLiteral("SELECT UPPER(i.relname) FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                                       "WHERE x.indisvalid AND i.relnamespace = to_regnamespace(current_schema())"));
        st.exec();
        QStringList valid;
        while (st.next()) valid << st.text(0);
        QStringList out;
        for (const IndexDef& i : accountSetIndexes())
            if (!i.unique && !valid.contains(i.name.toUpper())) out << i.name.toUpper();
        std::sort(out.begin(), out.end());
        return out;
    }
    qint64 rows(const Connection& c, const char* table) const {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toLongLong();
    }
    // A login as a workstation of its own would make it, on this thread,
    // with the index builds its main window then starts: left running on
    // `builds` when given, otherwise waited for.
    LoginResult loginElsewhere(const QString& user = QString(), AccountSetIndexBuilds* builds = nullptr) {
        Session s = inst_->session;
        if (!user.isEmpty()) s.ServerUser = user;
        Databases d;
        LoginResult r;
        r.message = db::OpenCommonSql(s, d);
        if (!r.message.isEmpty()) return r;
        r = CompleteLogin(s, d, "张三", "1 一号");
        if (!r.ok) return r;
        if (builds) {
            builds->start(s, d.AccountSetDatabase);
            return r;
        }
        AccountSetIndexBuilds own;
        own.start(s, d.AccountSetDatabase);
        own.wait();
        return r;
    }
    // `count` workstations, each a thread, log in at the same moment; `then`
    // runs on each after its login has succeeded, with its session and databases.
    std::vector<LoginResult> loginTogether(size_t count,
                                           const std::function<void(const Session&, Databases&)>& then = {}) {
        std::vector<LoginResult> results(count);
        std::barrier together{std::ptrdiff_t(count)};
        auto login = [&](size_t k) {
            Session s = inst_->session;
            Databases d;
            const QString failure = db::OpenCommonSql(s, d);
            together.arrive_and_wait();
            if (!failure.isEmpty()) {
                results[k].message = failure;
                return;
            }
            results[k] = CompleteLogin(s, d, "张三", "1 一号");
            if (results[k].ok && then) then(s, d);
        };
        std::vector<std::thread> workstations;
        for (size_t k = 0; k < count; ++k) workstations.emplace_back(login, k);
        for (std::thread& t : workstations) t.join();
        return results;
    }
    // Another workstation holds the stock-out heads (LLDT) in a lock under which
    // no index of them can be built, until release().
    struct TableHold {
        explicit TableHold(Connection c) : other(std::move(c)) {
            tx.emplace(other);
            other.exec(QStringLiteral("LOCK TABLE LLDT IN SHARE MODE"));
        }
        void release() {
            tx->commit();
            tx.reset();
        }
        Connection other;
        std::optional<Transaction> tx;
    };
    std::unique_ptr<TableHold> holdStockOutHeads() const { return std::make_unique<TableHold>(inst_->openSet()); }
    // Watches the sessions the test starts on the set's database from now
    // on: those of connections closed before (the set-up's) may still be
    // listed while their server processes end, and are none of its business.
    SessionWatch watchSet() const { return SessionWatch(inst_->openSet()); }
    // No deadlock in the set's database since the watch read `before`. A
    // session reports its deadlocks as it ends: read once every session the
    // test started has gone.
    static void expectNoDeadlockSince(const SessionWatch& watch, qint64 before) {
        ASSERT_TRUE(watch.untilStartedHaveEnded()) << "a session of the test did not end";
        EXPECT_EQ(watch.deadlocks(), before);
    }
    // True while a session other than `except` waits for a lock in an index
    // build or drop.
    bool indexStatementWaits(qint64 except = 0) const {
        return inst_->openSet()
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                          "AND wait_event_type = 'Lock' AND pid <> ? "
                                          "AND (query ILIKE 'CREATE INDEX%' OR query ILIKE 'DROP INDEX%')"),
                           {except})
                   .toLongLong() > 0;
    }
    // Sessions on the set's database queued for an advisory lock.
    qint64 advisoryLockWaits() const {
        return inst_->openSet()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                   "AND wait_event_type = 'Lock' AND wait_event = 'advisory'"))
            .toLongLong();
    }
    // The server's number for an index of the set (0: none).
    qint64 indexOid(const QString& name) const {
        return inst_->openSet()
            .scalar(QStringLiteral("SELECT COALESCE(MAX(oid::bigint), 0) FROM pg_class WHERE relkind = 'i' "
                                   "AND relname = LOWER(?) AND relnamespace = to_regnamespace(current_schema())"),
                    {name})
            .toLongLong();
    }
};

// Two workstations logging in at the same moment, round after round: both
// get in, the copy of the master tables stands once, and a login after them
// makes whatever index the two left.
TEST_P(OldSetLoginTest, TwoLoginsAtTheSameMomentBothGetIn) {
    for (int round = 0; round < 4; ++round) {
        if (round > 0) dropIndexes();
        for (const LoginResult& r : loginTogether(2))
            EXPECT_TRUE(r.ok) << "round " << round << ": " << r.message.toStdString();
        EXPECT_EQ(rows(inst_->openSet(), "WZLB"), rows(common(), "WZLB")) << "round " << round;
    }
    ASSERT_TRUE(loginElsewhere().ok);
    EXPECT_EQ(missing(), QStringList{});
}

// Four workstations log in at the same moment, round after round, and each
// starts the index builds of its main window: none deadlocks with another,
// and once their builds have ended every index stands, valid.
TEST_P(OldSetLoginTest, FourLoginsAtTheSameMomentBuildEveryIndexWithoutADeadlock) {
    const SessionWatch watch = watchSet();
    const qint64 deadlocksBefore = watch.deadlocks();
    for (int round = 0; round < 10; ++round) {
        if (round > 0) dropIndexes();
        const auto buildAndWait = [](const Session& s, Databases& d) {
            AccountSetIndexBuilds builds;
            builds.start(s, d.AccountSetDatabase);
            builds.wait();
        };
        for (const LoginResult& r : loginTogether(4, buildAndWait))
            EXPECT_TRUE(r.ok) << "round " << round << ": " << r.message.toStdString();
        EXPECT_EQ(missing(), QStringList{}) << "round " << round;
    }
    expectNoDeadlockSince(watch, deadlocksBefore);
}

// One workstation's builds are held back by a lock on a table: another
// workstation logging in meanwhile waits in the background for its turn,
// never queued for the lock (a queued statement keeps a snapshot the first's
// builds would wait for), and a third whose program ends while it waits ends
// at once; once the table is free every index stands, without a deadlock.
TEST_P(OldSetLoginTest, AWorkstationFindingAnothersBuildsRunningWaitsItsTurnHoldingNothing) {
    const SessionWatch watch = watchSet();
    const qint64 deadlocksBefore = watch.deadlocks();
    auto hold = holdStockOutHeads();

    AccountSetIndexBuilds first;
    ASSERT_TRUE(loginElsewhere(QString(), &first).ok);
    ASSERT_TRUE(eventually([&] { return indexStatementWaits(); }));
    AccountSetIndexBuilds second;
    ASSERT_TRUE(loginElsewhere(QString(), &second).ok);
    {
        AccountSetIndexBuilds ended;
        ASSERT_TRUE(loginElsewhere(QString(), &ended).ok);
    }
    EXPECT_TRUE(first.running()) << "ending the program waited for the first's builds";
    for (int look = 0; look < 10; ++look, QThread::msleep(50))
        EXPECT_EQ(advisoryLockWaits(), 0) << "look " << look;
    EXPECT_TRUE(second.running()) << "the second left the work to the first";

    hold->release();
    hold.reset();
    first.wait();
    second.wait();
    EXPECT_EQ(missing(), QStringList{});
    expectNoDeadlockSince(watch, deadlocksBefore);
}

// A workstation's program is killed while its builds wait for a table: its
// server session keeps their turn until the server ends it, which it does
// only once the build in progress has ended. A login at that moment builds
// what is still missing in the background once the turn is free, and every
// index stands valid when its builds end, without a deadlock.
TEST_P(OldSetLoginTest, ALoginRightAfterABuilderWasKilledBuildsWhatItLeft) {
    const SessionWatch watch = watchSet();
    const qint64 deadlocksBefore = watch.deadlocks();
    auto hold = holdStockOutHeads();

    QProcess builder;
    builder.setProgram(QStringLiteral(VURN_INDEX_BUILD_HELPER));
    builder.setArguments({inst_->openSet().scalar(QStringLiteral("SELECT current_database()")).toString()});
    builder.start();
    ASSERT_TRUE(builder.waitForReadyRead(30000)) << builder.readAllStandardError().toStdString();
    EXPECT_EQ(builder.readLine().trimmed(), QByteArray("building"));
    ASSERT_TRUE(eventually([&] { return indexStatementWaits(); }));
    builder.kill();
    ASSERT_TRUE(builder.waitForFinished(10000));

    AccountSetIndexBuilds builds;
    ASSERT_TRUE(loginElsewhere(QString(), &builds).ok);
    hold->release();
    hold.reset();
    builds.wait();
    EXPECT_EQ(missing(), QStringList{});
    expectNoDeadlockSince(watch, deadlocksBefore);
}

// Another session is building one of the indexes, waiting for an open write
// on its table: a login's builds leave that index to it, never take it for
// one an interrupted build left and drop it, and make the rest.
TEST_P(OldSetLoginTest, AnIndexAnotherSessionIsBuildingIsLeftToIt) {
    const QString index = QStringLiteral("IX_LLDT_LBH_RQ");
    Connection writer = inst_->openSet();
    std::optional<Transaction> write;
    write.emplace(writer);
    writer.exec(QStringLiteral("INSERT INTO LLDT(BH, LBH, ZN, ZY) VALUES('L9', '01', 2026, 3)"));

    std::atomic<qint64> buildingSession{0};
    QString buildFailure;
    std::thread building([&] {
        try {
            Connection c = inst_->openSet();
            buildingSession = c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            c.exec(QStringLiteral("CREATE INDEX CONCURRENTLY IX_LLDT_LBH_RQ ON LLDT (LBH, RQ)"));
        } catch (const DbError& e) {
            buildFailure = e.message() + u' ' + QString::number(int(e.kind()));
        }
    });
    // The build has made its index, unusable until the write ends.
    ASSERT_TRUE(eventually([&] { return indexOid(index) != 0; }));
    const qint64 oid = indexOid(index);
    EXPECT_TRUE(missing().contains(index));

    AccountSetIndexBuilds builds;
    const LoginResult r = loginElsewhere(QString(), &builds);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    // The builds have looked at the set: they have ended or wait themselves.
    EXPECT_TRUE(eventually([&] { return !builds.running() || indexStatementWaits(buildingSession); }));
    write->commit();
    write.reset();
    builds.wait();
    building.join();
    EXPECT_EQ(buildFailure, QString());
    EXPECT_EQ(indexOid(index), oid) << "the build in progress was dropped and made again";
    EXPECT_EQ(missing(), QStringList{});
}

// A server login with every right on the tables but no ownership of them
// gets in; the indexes wait for a login that may make them.
TEST_P(OldSetLoginTest, ANonOwnerWithTableRightsLogsIn) {
    const QString role = vurn::test::uniqueName(QStringLiteral("clerk"));
    // The role's name is the test's own; a role name cannot be bound.
    const QStringList grants = {QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO %1").arg(role),
                                QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %1").arg(role)};
    common().exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
    struct Cleanup {
        std::function<void()> run;
        ~Cleanup() { run(); }
    } cleanup{[&] {
        try {
            common().exec(QStringLiteral("DROP OWNED BY %1").arg(role));
            inst_->openSet().exec(QStringLiteral("DROP OWNED BY %1").arg(role));
            common().exec(QStringLiteral("DROP ROLE %1").arg(role));
        } catch (const DbError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }};
    for (const QString& g : grants) {
        common().exec(g);
        inst_->openSet().exec(g);
    }

    const LoginResult r = loginElsewhere(role);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.started);
    EXPECT_EQ(rows(inst_->openSet(), "WZLB"), rows(common(), "WZLB"));
    EXPECT_EQ(missing(), newIndexes());

    // The owner's login makes them.
    ASSERT_TRUE(loginElsewhere().ok);
    EXPECT_EQ(missing(), QStringList{});
}

// Another workstation holds an open write on each table that lacks an index:
// the login completes at once beside it, and the next login after the write
// makes the indexes, an unfinished build's leftover included.
TEST_P(OldSetLoginTest, ALoginBesideAnotherWorkstationsOpenWriteGetsIn) {
    Connection other = inst_->openSet();
    std::optional<Transaction> write;
    write.emplace(other);
    other.exec(QStringLiteral("INSERT INTO RKDT(BH, GBH, ZN, ZY) VALUES('C9', '01', 2026, 3)"));
    other.exec(QStringLiteral("INSERT INTO LLDT(BH, LBH, ZN, ZY) VALUES('L9', '01', 2026, 3)"));
    other.exec(QStringLiteral("INSERT INTO WZLB(WZBM, WZMC) VALUES('X9', 'x')"));
    other.exec(QStringLiteral("INSERT INTO GYSFK(RBH, GYSBH) VALUES('F9', '01')"));
    other.exec(QStringLiteral("INSERT INTO LLDWFK(RBH, LBH) VALUES('F9', '01')"));

    AccountSetIndexBuilds builds;
    const LoginResult r = loginElsewhere(QString(), &builds);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.started);
    // Nothing was made while the write stood open: the builds wait beside it.
    EXPECT_TRUE(builds.running());
    EXPECT_EQ(missing(), newIndexes());

    write->commit();
    write.reset();
    // Once it ends they go on, one after the other.
    builds.wait();
    EXPECT_FALSE(builds.running());
    EXPECT_EQ(missing(), QStringList{});
    ASSERT_TRUE(loginElsewhere().ok);
    EXPECT_EQ(missing(), QStringList{});
}

// The login returns while a build is held back (another workstation holds a
// table it indexes), and the builds complete once the table is free, an
// unfinished build's leftover included.
TEST_P(OldSetLoginTest, TheLoginReturnsBeforeItsIndexBuildsEndAndTheyComplete) {
    const auto hold = holdStockOutHeads();

    AccountSetIndexBuilds builds;
    const LoginResult r = loginElsewhere(QString(), &builds);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(builds.running());
    EXPECT_TRUE(missing().contains(QStringLiteral("IX_LLDT_LBH_RQ")));

    hold->release();
    builds.wait();
    EXPECT_FALSE(builds.running());
    EXPECT_EQ(missing(), QStringList{});
}

// The program ends while a build is held back: the build is called off, the
// table keeps no unusable index, and a later login makes them all.
TEST_P(OldSetLoginTest, EndingTheProgramCallsOffAHeldBuildALaterLoginMakesThem) {
    const auto hold = holdStockOutHeads();
    {
        AccountSetIndexBuilds builds;
        ASSERT_TRUE(loginElsewhere(QString(), &builds).ok);
        EXPECT_TRUE(builds.running());
    }
    EXPECT_TRUE(missing().contains(QStringLiteral("IX_LLDT_LBH_RQ")));
    hold->release();

    ASSERT_TRUE(loginElsewhere().ok);
    EXPECT_EQ(missing(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Engines, OldSetLoginTest, ::testing::ValuesIn(vurn::test::engines()),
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
