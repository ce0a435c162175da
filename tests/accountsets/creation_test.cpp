// The account-set wizard's data and checks, and creating a set with its
// database and registration, on both engines.

#include "accountsets/account_sets.h"
#include "accountsets/creation.h"
#include "accountsets/wizard.h"
#include "common/password.h"
#include "db/schema.h"
#include "sets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace vurn;
using namespace vurn::accountsets;
using vurn::test::InstallationTest;

namespace {

// The table name is joined into the statement because an identifier cannot be bound as a
// parameter, so callers pass fixed names only.
qint64 count(const db::Connection& c, const QString& table) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
}

// Both calls pass the same date, so every difference between the two proposals comes from the two
// sets created in between. For 2026-03-05 the date ends the proposed name and its year is the
// proposed password.
TEST_P(InstallationTest, WizardProposesFromWhatExists) {
    auto w = LoadWizardDefaults(inst->dbs.CommonDatabase, QDate(2026, 3, 5));
    EXPECT_EQ(w.code, "1");
    EXPECT_EQ(w.name, "新建账套2026-03-05");
    EXPECT_EQ(w.password, "2026");
    EXPECT_EQ(w.currencies, QStringList{"人民币"});
    EXPECT_EQ(w.exchangeFactor, "1.000");
    EXPECT_FALSE(w.levelsFixed);
    EXPECT_EQ(w.levels, kDefaultLevelLengths);

    auto p = setParams(*inst, "美元账");
    p.currency = "美元";
    p.exchangeFactor = "7.1";
    // The lengths add up to 6 × 4 + 2 × 3 = 30, the largest total that is still accepted, and
    // differ from the defaults so the second proposal shows where it took them from.
    p.levels = {4, 4, 4, 4, 4, 4, 3, 3};
    ASSERT_EQ(CreateAccountSet(inst->session, inst->dbs, p).outcome, CreationOutcome::Created);
    createSet(*inst, "人民币账");

    w = LoadWizardDefaults(inst->dbs.CommonDatabase, QDate(2026, 3, 5));
    EXPECT_EQ(w.code, "3");
    // The dollar set was created first, yet 人民币 is expected at the head of the list.
    EXPECT_EQ(w.currencies, (QStringList{"人民币", "美元"}));
    EXPECT_TRUE(w.levelsFixed);
    EXPECT_EQ(w.levels, (LevelLengths{4, 4, 4, 4, 4, 4, 3, 3}));
}

// Each case starts from a form that passes and changes it, so the expected message belongs to that
// change alone. The first case breaks the name, the currency and the factor together and expects
// the name's message, which pins the order of the checks. It needs the set created here for its
// name to be a duplicate.
TEST_P(InstallationTest, WizardChecksInTheirOrder) {
    createSet(*inst, "已有账套");
    struct Case {
        const char* what;
        std::function<void(AccountSetParams&)> change;
        const char* message;  // nullptr: passes
        // The page and field the wizard should return to. Passing cases leave both empty, as the
        // loop goes on before it compares them.
        WizardPage page;
        WizardField focus;
    };
    const Case cases[] = {
        {"duplicate name wins over every other fault",
         [](auto& p) {
             p.name = "已有账套";
             p.currency = "";
             p.exchangeFactor = "x";
         },
         kDuplicateNameText, WizardPage::NameAndPassword, WizardField::Name},
        {"empty name", [](auto& p) { p.name = ""; }, kEmptyNameText, WizardPage::NameAndPassword, WizardField::Name},
        {"name of blanks", [](auto& p) { p.name = "   "; }, kEmptyNameText, WizardPage::NameAndPassword,
         WizardField::Name},
        {"empty currency", [](auto& p) { p.currency = "  "; }, kEmptyCurrencyText, WizardPage::Currency,
         WizardField::Currency},
        {"empty factor", [](auto& p) { p.exchangeFactor = " "; }, kEmptyFactorText, WizardPage::Currency,
         WizardField::ExchangeFactor},
        {"letters as factor", [](auto& p) { p.exchangeFactor = "abc"; }, kFactorNotNumberText, WizardPage::Currency,
         WizardField::ExchangeFactor},
        {"two points in factor", [](auto& p) { p.exchangeFactor = "1.2.3"; }, kFactorNotNumberText,
         WizardPage::Currency, WizardField::ExchangeFactor},
        {"a quote in the name is only text", [](auto& p) { p.name = "O'Brien'账套"; }, nullptr, {}, {}},
        {"foreign currency with factor", [](auto& p) {
             p.currency = "美元";
             p.exchangeFactor = "7.1234";
         }, nullptr, {}, {}},
    };
    // The parameters are built anew for each case, so a fault set by one never carries over into
    // the next.
    for (const auto& c : cases) {
        auto p = setParams(*inst, "新账套");
        c.change(p);
        const WizardCheck r = ValidateWizard(inst->dbs.CommonDatabase, p);
        if (!c.message) {
            EXPECT_TRUE(r.ok) << c.what << ": " << r.message.toStdString();
            continue;
        }
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(r.page, c.page) << c.what;
        EXPECT_EQ(r.focus, c.focus) << c.what;
    }
}

// The lengths are checked only while the first set has not fixed them.
TEST_P(InstallationTest, CodeLevelsAddUpToThirtyAtMost) {
    // A row is refused either for its total or for a single length. The last one adds up to only
    // 18 but fails because 11 exceeds the limit of one level, while the second row shows that 10
    // is still allowed.
    struct Case {
        LevelLengths levels;
        bool ok;
    };
    const Case cases[] = {
        {{2, 3, 3, 3, 3, 3, 3, 3}, true},    // 23
        {{10, 10, 10, 0, 0, 0, 0, 0}, true},  // 30
        {{10, 10, 10, 1, 0, 0, 0, 0}, false},  // 31
        {{3, 4, 4, 4, 4, 4, 4, 4}, false},     // 31
        {{11, 1, 1, 1, 1, 1, 1, 1}, false},    // beyond the up-down control's limit
    };
    // The loop only validates and creates nothing, so the installation stays without a first set
    // and the lengths stay open to checking for every row.
    for (const auto& c : cases) {
        auto p = setParams(*inst, "级别");
        p.levels = c.levels;
        const WizardCheck r = ValidateWizard(inst->dbs.CommonDatabase, p);
        // The first and fourth lengths are enough to tell the rows apart in a failure message.
        EXPECT_EQ(r.ok, c.ok) << c.levels[0] << "," << c.levels[3];
        if (!c.ok) {
            EXPECT_EQ(r.message, QString::fromUtf8(kCodeTooLongText));
            EXPECT_EQ(r.page, WizardPage::CodeLevels);
        }
    }
    // An invalid form never reaches the database.
    auto p = setParams(*inst, "太长");
    p.levels = {10, 10, 10, 1, 0, 0, 0, 0};
    // The creation is called without validating first, to show that it makes the same check itself
    // and reports the same text. Neither a database nor a registration may remain.
    const auto r = CreateAccountSet(inst->session, inst->dbs, p);
    EXPECT_EQ(r.outcome, CreationOutcome::Invalid);
    EXPECT_EQ(r.message, QString::fromUtf8(kCodeTooLongText));
    EXPECT_FALSE(inst->setDatabaseExists("1"));
    EXPECT_EQ(count(inst->dbs.CommonDatabase, "ZT"), 0);
}

// Follows one creation through everything it leaves: the progress reports, the message, the
// registration in the common database and the tables of the set's own database. The quote in the
// password shows that it is stored as a value and not as part of a statement.
TEST_P(InstallationTest, FirstSetGetsItsDatabaseAndBothRows) {
    auto p = setParams(*inst, "总账", "秘密'口令");
    p.exchangeFactor = "1.000";
    p.allowNegativeStock = false;
    p.levels = {2, 2, 3, 3, 3, 3, 3, 3};
    std::vector<int> positions;
    const auto r = CreateAccountSet(inst->session, inst->dbs, p, [&](int pos, int total) {
        EXPECT_EQ(total, kCreationSteps);
        positions.push_back(pos);
    });
    ASSERT_EQ(r.outcome, CreationOutcome::Created) << r.message.toStdString();
    // One step for the database, then one for each table, in order, ending at 41.
    ASSERT_EQ(positions.size(), 41u);
    // Position i must hold i + 1, so the reports run from 1 to 41 with no gap, repeat or step
    // back.
    for (size_t i = 0; i < positions.size(); ++i) EXPECT_EQ(positions[i], int(i) + 1);
    if (inst->server()) {
        EXPECT_TRUE(r.message.isEmpty());
    } else {
        EXPECT_EQ(r.message, "建库成功！文件保存在 " + QDir::toNativeSeparators(QDir(inst->home()).filePath("DATA/1")) +
                                 " 里面。");
        // The set's books are its owner's alone.
        EXPECT_TRUE(test::privateToOwner(db::AccountSetFilePath("1")));
    }

    db::Statement zt(inst->dbs.CommonDatabase, "SELECT BH, MC, PASS, MON, XS, BM1, BM2, BM8, KC FROM ZT");
    zt.exec();
    // Asserted rather than expected, because the column reads below need a current row. The second
    // next() further down then shows that it is the only one.
    ASSERT_TRUE(zt.next());
    EXPECT_EQ(zt.integer("BH"), 1);
    EXPECT_EQ(zt.text("MC"), "总账");
    // The row holds a hash and not the password itself, so the text can only be checked through
    // VerifyPassword.
    EXPECT_TRUE(IsPasswordHash(zt.text("PASS")));
    EXPECT_TRUE(VerifyPassword(zt.text("PASS"), "秘密'口令"));
    EXPECT_EQ(zt.text("MON"), "人民币");
    // The factor was entered as 1.000 and is compared as an amount, so its trailing zeros do not
    // matter.
    EXPECT_EQ(zt.money("XS"), Money::fromInt(1));
    EXPECT_EQ(zt.integer("BM1"), 2);
    EXPECT_EQ(zt.integer("BM2"), 2);
    EXPECT_EQ(zt.integer("BM8"), 3);
    EXPECT_FALSE(zt.flag("KC"));
    EXPECT_FALSE(zt.next());
    EXPECT_EQ(count(inst->dbs.CommonDatabase, "ZTWZ"), 1);

    db::Connection set = inst->openSet("1");
    for (const auto& t : db::accountSetTables()) EXPECT_TRUE(set.tableExists(t.name)) << t.name.toStdString();
    EXPECT_EQ(count(set, "ZN"), 0);  // not started
    EXPECT_EQ(ListAccountSets(inst->dbs.CommonDatabase).front().entryText(), "1 总账");
}

// The second set asks for 6 × 5 = 30, a valid total, so nothing refuses it. It is created all the
// same, but its row carries the first set's lengths of 2, while its own factor is kept.
TEST_P(InstallationTest, LaterSetsTakeTheFirstSetsCodeLevels) {
    auto first = setParams(*inst, "一");
    first.levels = {2, 2, 2, 2, 2, 2, 2, 2};
    ASSERT_EQ(CreateAccountSet(inst->session, inst->dbs, first).outcome, CreationOutcome::Created);
    auto second = setParams(*inst, "二");
    second.levels = {5, 5, 5, 5, 5, 5, 0, 0};
    second.currency = "港币";
    second.exchangeFactor = "0.9";
    ASSERT_EQ(CreateAccountSet(inst->session, inst->dbs, second).outcome, CreationOutcome::Created);

    EXPECT_EQ(count(inst->dbs.CommonDatabase, "ZTWZ"), 1);
    db::Statement zt(inst->dbs.CommonDatabase, "SELECT BM1, BM5, BM8, XS, KC FROM ZT WHERE BH=?");
    zt.exec({2});
    ASSERT_TRUE(zt.next());
    EXPECT_EQ(zt.integer(0), 2);
    EXPECT_EQ(zt.integer(1), 2);
    EXPECT_EQ(zt.integer(2), 2);
    EXPECT_EQ(zt.money(3), Money::of("0.9"));
    // These parameters leave the stock setting as setParams made it, which is stored as true; the
    // test above stores false after changing it.
    EXPECT_TRUE(zt.flag(4));
    const auto sets = ListAccountSets(inst->dbs.CommonDatabase);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[1].entryText(), "2 二");
}

// Whatever carries the proposed code already (made after the wizard
// proposed it) is refused and left as it is.
TEST_P(InstallationTest, ExistingDatabaseOfTheCodeIsRefusedAndUntouched) {
    // The parameters must be taken before the database is made: a code whose database exists is no
    // longer proposed, and the creation would then use the next one and succeed.
    const auto p = setParams(*inst, "新");
    if (inst->server()) {
        test::pgAdmin().exec("CREATE DATABASE " + inst->serverName("1"));
    } else {
        db::Connection::openSqlite(db::AccountSetFilePath("1"), true);
    }
    {
        // The marker tells this database from a new one. The block ends the connection before the
        // creation is tried, so the test itself does not hold the database open.
        db::Connection c = inst->openSet("1");
        c.exec("CREATE TABLE MARKER (V VARCHAR(10))");
        c.exec("INSERT INTO MARKER(V) VALUES(?)", {"keep"});
    }
    const auto r = CreateAccountSet(inst->session, inst->dbs, p);
    EXPECT_EQ(r.outcome, CreationOutcome::DatabaseExists);
    EXPECT_EQ(r.message, DatabaseExistsText("1"));
    EXPECT_EQ(count(inst->dbs.CommonDatabase, "ZT"), 0);
    EXPECT_EQ(count(inst->dbs.CommonDatabase, "ZTWZ"), 0);
    db::Connection c = inst->openSet("1");
    EXPECT_EQ(c.scalar("SELECT V FROM MARKER").toString(), "keep");
    // With the marker still there and no ZN table, the database was neither replaced nor filled
    // with a set's tables.
    EXPECT_FALSE(c.tableExists("ZN"));
}

TEST_P(InstallationTest, CodeTakenSinceTheWizardOpenedIsRefused) {
    auto stale = setParams(*inst, "甲");
    createSet(*inst, "乙");  // another workstation was quicker
    // The new name matches no registered set, so the refusal can only be due to the code.
    stale.name = "丙";
    const auto r = CreateAccountSet(inst->session, inst->dbs, stale);
    // The other set has both a registration and a database under this code. The answer is
    // CodeInUse and not DatabaseExists, so the registration decides first.
    EXPECT_EQ(r.outcome, CreationOutcome::CodeInUse);
    EXPECT_EQ(r.message, CodeInUseText("1"));
    EXPECT_EQ(count(inst->dbs.CommonDatabase, "ZT"), 1);
}

// A failure once the database exists removes it, and a retry is clean.
TEST_P(InstallationTest, FailedRegistrationRemovesTheNewDatabase) {
    db::Connection& common = inst->dbs.CommonDatabase;
    // Only inserts into ZT are refused, so the form can still be checked against the table and the
    // failure comes when the new set is registered.
    test::refuse(common, "ZT", "INSERT");
    const auto r = CreateAccountSet(inst->session, inst->dbs, setParams(*inst, "失败"));
    EXPECT_EQ(r.outcome, CreationOutcome::Failed);
    EXPECT_TRUE(r.message.startsWith(QString::fromUtf8(kCreationFailedText) + "\r原因：")) << r.message.toStdString();
    // The reason after the fixed text carries the database's own error, which names the refused
    // table.
    EXPECT_TRUE(r.message.contains("ZT refused")) << r.message.toStdString();
    EXPECT_FALSE(inst->setDatabaseExists("1"));
    EXPECT_EQ(count(common, "ZTWZ"), 0);  // the first set's levels went with it

    test::allow(common, "ZT");
    // The parameters are taken again and must lead to code 1 once more. A database left by the
    // failed attempt would have pushed the proposal on to 2.
    const auto retry = CreateAccountSet(inst->session, inst->dbs, setParams(*inst, "重试"));
    EXPECT_EQ(retry.outcome, CreationOutcome::Created) << retry.message.toStdString();
    EXPECT_TRUE(inst->setDatabaseExists("1"));
    EXPECT_EQ(count(common, "ZTWZ"), 1);
}

// A server login that may create databases but is no superuser makes a set
// of its own without a word on standard error, where the client library
// writes the server's warnings (a statement the login may not run in full
// warns for each object it skips), and the new set's tables have the
// planner's statistics.
TEST_P(InstallationTest, ALoginThatIsNoSuperuserCreatesASetWithoutWarnings) {
    if (!inst->server()) GTEST_SKIP() << "a server's logins";
    db::Connection admin = test::pgAdmin();
    // The role's name is the test's own; a role name cannot be bound.
    const QString role = test::uniqueName(QStringLiteral("setmaker"));
    admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB NOSUPERUSER").arg(role));
    // A copy, so the installation's own session keeps its user and only the connections opened
    // from this one use the new role.
    Session s = inst->session;
    s.ServerUser = role;
    db::Databases dbs;
    // The work is done in a destructor so that it also runs when an ASSERT leaves the test early.
    // It uses the variables above by reference, so it must be declared after them to be destroyed
    // before them.
    struct Cleanup {
        std::function<void()> run;
        ~Cleanup() { run(); }
    } cleanup{[&] {
        dbs.CommonDatabase.close();
        dbs.AccountSetDatabase.close();
        // An exception leaving a destructor would end the whole test program, so a database error
        // is reported as a test failure instead.
        try {
            // The order matters: PostgreSQL refuses to drop a role that still owns a database or
            // holds privileges. The set's database goes first, then the grants in the common
            // database, then the role. DROP OWNED covers privileges on objects in the connected
            // database, which is why it runs on the common one.
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(inst->serverName("1")));
            inst->dbs.CommonDatabase.exec(QStringLiteral("DROP OWNED BY %1").arg(role));
            admin.exec(QStringLiteral("DROP ROLE %1").arg(role));
        } catch (const db::DbError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }};
    // The role does not own the common tables, so it needs rights to them and to their sequences
    // before it can register a set.
    for (const char* grant : {"GRANT ALL ON ALL TABLES IN SCHEMA public TO %1",
                              "GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %1"})
        inst->dbs.CommonDatabase.exec(QString::fromUtf8(grant).arg(role));
    ASSERT_EQ(db::OpenCommonSql(s, dbs), QString());

    const auto p = setParams(*inst, "总账");
    ::testing::internal::CaptureStderr();
    const auto r = CreateAccountSet(s, dbs, p);
    // The capture spans the creation alone and ends before the first assertion, which could
    // otherwise leave the test with standard error still diverted.
    const QString written = QString::fromStdString(::testing::internal::GetCapturedStderr());
    ASSERT_EQ(r.outcome, CreationOutcome::Created) << r.message.toStdString();
    EXPECT_TRUE(written.isEmpty()) << written.toStdString();

    db::Connection set = inst->openSet("1");
    // The owner shows that the new database was really created through the restricted login and
    // not through the installation's own.
    EXPECT_EQ(set.scalar("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = current_database()").toString(),
              role);
    // A table never analysed counts -1 rows; an analysed empty one 0.
    for (const auto& t : db::accountSetTables())
        EXPECT_EQ(set.scalar("SELECT reltuples FROM pg_class WHERE oid = to_regclass(LOWER(?))", {t.name}).toLongLong(), 0)
            << t.name.toStdString();
}

// Runs each test above once for every engine and puts the engine's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, InstallationTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
