// Renaming an account set, changing its password, and deleting it, with the
// refusals that guard each, on both engines.

#include "accountsets/account_sets.h"
#include "accountsets/creation.h"
#include "accountsets/deletion.h"
#include "accountsets/set_password.h"
#include "common/password.h"
#include "platform/status_bar.h"
#include "sets.h"

#include <QDir>
#include <QFileInfo>

using namespace vurn;
using namespace vurn::accountsets;

namespace {

// The helpers read the common database directly, so the tests compare the functions' own reports
// with the rows that are really stored.
class SetPasswordTest : public test::InstallationTest {
protected:
    db::Connection& common() { return inst->dbs.CommonDatabase; }
    // The column name is joined into the SQL because a placeholder can stand only for a value;
    // pass nothing but literals for it. The code is bound as a number, so "1" looks for BH=1.
    QString stored(const char* column, const QString& code) {
        return common()
            .scalar(QStringLiteral("SELECT %1 FROM ZT WHERE BH=?").arg(QLatin1String(column)), {code.toInt()})
            .toString();
    }
    // The codes keep the order in which ListAccountSets gives them, and the comparisons below
    // depend on that order too.
    QStringList codes() {
        QStringList out;
        for (const auto& e : ListAccountSets(common())) out << e.code;
        return out;
    }
};

TEST_P(SetPasswordTest, RenameNeedsTheSetsPasswordAndAName) {
    inst->enter(createSet(*inst, "旧名", "Pw"));
    struct Case {
        const char* name;
        const char* password;
        RenameOutcome outcome;
        const char* message;
    };
    // A password of blanks alone counts as missing, but blanks around a real one are not cut off:
    // "Pw " is compared as typed and is wrong. The same goes for case, so "pw" does not open a set
    // made with "Pw".
    const Case refusals[] = {
        {"新名", "", RenameOutcome::PasswordMissing, kRenameNeedsPasswordText},
        {"新名", "   ", RenameOutcome::PasswordMissing, kRenameNeedsPasswordText},
        {"", "Pw", RenameOutcome::EmptyName, kRenameEmptyNameText},
        {"  ", "Pw", RenameOutcome::EmptyName, kRenameEmptyNameText},
        {"新名", "pw", RenameOutcome::WrongPassword, kRenameWrongPasswordText},
        {"新名", "Pw ", RenameOutcome::WrongPassword, kRenameWrongPasswordText},
        {"新名", "\t", RenameOutcome::WrongPassword, kRenameWrongPasswordText},  // only blanks are none
    };
    for (const auto& c : refusals) {
        const auto r = RenameAccountSet(inst->session, inst->dbs, QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_EQ(r.outcome, c.outcome) << c.name << "/" << c.password;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.name << "/" << c.password;
    }
    EXPECT_EQ(stored("MC", "1"), "旧名");
    // The session calls the set 账套1 while its row says 旧名, so the two checks look at different
    // places and a refusal must leave both alone.
    EXPECT_EQ(inst->session.CurSetName, "账套1");

    // The apostrophe would end a text literal if the name were joined into the SQL, and the outer
    // blanks show that a name is tested for being blank but stored untrimmed.
    const auto r = RenameAccountSet(inst->session, inst->dbs, " O'Neil 的账 ", "Pw");
    ASSERT_EQ(r.outcome, RenameOutcome::Renamed) << r.message.toStdString();
    EXPECT_EQ(r.message, "账套名称修改完毕！");
    EXPECT_EQ(stored("MC", "1"), " O'Neil 的账 ");  // as typed
    EXPECT_EQ(platform::StatusBar::textFor(inst->session, SetNamePanel), " O'Neil 的账 ");
}

TEST_P(SetPasswordTest, PasswordChangeChecksOldThenConfirmation) {
    inst->enter(createSet(*inst, "总账", "old"));
    // The question takes the name from the session, hence 账套1 and not the stored 总账.
    EXPECT_EQ(PasswordChangeQuestion(inst->session), "您确认要修改账套编号为 [1] 名称为 [账套1] 的账套口令吗？");
    // Kept to show that neither of the two refusals below replaces the stored password.
    const QString before = stored("PASS", "1");

    // New password and confirmation agree here, so only the check of the old password, which minds
    // case, can refuse.
    auto r = ChangeAccountSetPassword(inst->session, inst->dbs, "OLD", "new", "new");
    EXPECT_EQ(r.outcome, PasswordChangeOutcome::WrongOldPassword);
    EXPECT_EQ(r.message, "对不起，账套旧口令不正确，不得修改账套口令！");
    r = ChangeAccountSetPassword(inst->session, inst->dbs, "old", "new", "New");  // differs only in case
    EXPECT_EQ(r.outcome, PasswordChangeOutcome::ConfirmationDiffers);
    EXPECT_EQ(r.message, "对不起，请将确认口令和新口令保持一致！");
    EXPECT_EQ(stored("PASS", "1"), before);

    r = ChangeAccountSetPassword(inst->session, inst->dbs, "old", "n'ew", "n'ew");
    ASSERT_EQ(r.outcome, PasswordChangeOutcome::Changed) << r.message.toStdString();
    EXPECT_EQ(r.message, "编号为 [1] 名称为 [账套1] 的账套口令已经修改完毕！");
    const QString after = stored("PASS", "1");
    // The stored text cannot be compared with the password itself, so its form is checked first
    // and then what it accepts and rejects.
    EXPECT_TRUE(IsPasswordHash(after));
    EXPECT_TRUE(VerifyPassword(after, "n'ew"));
    EXPECT_FALSE(VerifyPassword(after, "old"));
    // The set is not entered again in between: the rename checks against the password just stored.
    EXPECT_EQ(RenameAccountSet(inst->session, inst->dbs, "改名", "n'ew").outcome, RenameOutcome::Renamed);
}

// A set with an empty password can get one, but not a new name without it;
// a password stored before hashing still opens the set once.
TEST_P(SetPasswordTest, EmptyAndOldStylePasswords) {
    inst->enter(createSet(*inst, "空口令", ""));
    // The empty entry would match this set's password, yet the rename reports it as missing, while
    // the change on the next line accepts the same empty text as the right old password.
    EXPECT_EQ(RenameAccountSet(inst->session, inst->dbs, "新名", "").outcome, RenameOutcome::PasswordMissing);
    EXPECT_EQ(ChangeAccountSetPassword(inst->session, inst->dbs, "", "abc", "abc").outcome, PasswordChangeOutcome::Changed);

    // Writes plain text straight into PASS to get a row without a hash. The change accepts 2003 as
    // the old password and leaves a hash in its place.
    common().exec("UPDATE ZT SET PASS=? WHERE BH=?", {"2003", 1});
    EXPECT_EQ(ChangeAccountSetPassword(inst->session, inst->dbs, "2003", "x", "x").outcome, PasswordChangeOutcome::Changed);
    EXPECT_TRUE(IsPasswordHash(stored("PASS", "1")));
}

TEST_P(SetPasswordTest, DeletionRefusals) {
    createSet(*inst, "一", "Secret");
    createSet(*inst, "二", "Secret");
    // Setting the code alone is enough to make set 1 count as in use: its row below is refused
    // although both passwords are right.
    inst->session.CurSetCode = "1";  // logged in to set 1 (before a logout, say)
    struct Case {
        const char* code;
        const char* password;
        const char* confirmation;
        DeletionOutcome outcome;
        const char* message;
    };
    // Each row but the last breaks a single rule, so its outcome names the check that refused.
    // Repeating the wrong "secret" passes the confirmation and fails on the password; code 9
    // belongs to no set.
    const Case cases[] = {
        {"1", "Secret", "Secret", DeletionOutcome::SetInUse, kDeleteSetInUseText},
        {"2", "Secret", "secret", DeletionOutcome::ConfirmationDiffers, "确认口令要同账套口令一致！"},
        {"2", "secret", "secret", DeletionOutcome::WrongPassword, "对不起，账套口令不正确，不得删除！"},
        {"9", "Secret", "Secret", DeletionOutcome::NotFound, kDeleteSetMissingText},
        {"2", "Secret", "Secret", DeletionOutcome::Ready, ""},
    };
    // Only the Ready row depends on this wait, since a session left from creating set 2 would
    // count as somebody else's.
    ASSERT_TRUE(test::untilSetIsLeft(*inst, "2"));
    for (const auto& c : cases) {
        const auto r = CheckAccountSetDeletion(inst->session, inst->dbs, c.code, c.password, c.confirmation);
        EXPECT_EQ(r.outcome, c.outcome) << c.code << "/" << c.password << "/" << c.confirmation;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.code;
        // Going on here would really delete set 2, and the checks after the loop need both sets.
        if (c.outcome == DeletionOutcome::Ready) continue;
        // The deletion itself refuses the same way and removes nothing.
        EXPECT_EQ(DeleteAccountSet(inst->session, inst->dbs, c.code, c.password, c.confirmation).outcome, c.outcome);
    }
    EXPECT_EQ(codes(), (QStringList{"1", "2"}));
    EXPECT_TRUE(inst->setDatabaseExists("1"));
    EXPECT_TRUE(inst->setDatabaseExists("2"));
}

TEST_P(SetPasswordTest, DeletionRemovesDatabaseAndRowAndTheCodeComesBackEmpty) {
    createSet(*inst, "一");
    createSet(*inst, "二");
    {
        // The row marks this database: the copy kept aside must hold it and the next set 2 must
        // not. The block ends the connection before the wait for remaining sessions.
        db::Connection c = inst->openSet("2");
        c.exec("INSERT INTO RKDT(BH, XZ) VALUES(?, 1)", {"C2202601001"});
    }
    // A file moves away under a connection still open on it (on the server
    // another workstation's connection refuses the deletion instead).
    db::Connection other;
    if (!inst->server()) other = inst->openSet("2");
    ASSERT_TRUE(test::untilSetIsLeft(*inst, "2"));

    // "pw" is the password createSet uses when none is given.
    const auto r = DeleteAccountSet(inst->session, inst->dbs, "2", "pw", "pw");
    ASSERT_EQ(r.outcome, DeletionOutcome::Deleted) << r.message.toStdString();
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(codes(), QStringList{"1"});
    EXPECT_FALSE(inst->setDatabaseExists("2"));
    if (!inst->server()) {
        // The file is kept aside, not destroyed, and its folder is gone.
        EXPECT_FALSE(QFileInfo::exists(QDir(inst->home()).filePath("DATA/2")));
        // The part of the file name after the set's code varies, so it is matched by a wildcard
        // and the count must be exactly one.
        const QStringList kept = QDir(DeletedSetsFolder()).entryList({"VurnCL2003-2-*.vzd"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        db::Connection aside = db::Connection::openSqlite(QDir(DeletedSetsFolder()).filePath(kept.front()));
        EXPECT_EQ(aside.scalar("SELECT COUNT(*) FROM RKDT").toLongLong(), 1);
    }
    other.close();

    // The next set takes the free code with a fresh, empty database.
    EXPECT_EQ(NextAccountSetCode(common()), "2");
    ASSERT_EQ(createSet(*inst, "三"), "2");
    EXPECT_EQ(inst->openSet("2").scalar("SELECT COUNT(*) FROM RKDT").toLongLong(), 0);

    // A code below the highest is never handed out again while the highest lives.
    ASSERT_TRUE(test::untilSetIsLeft(*inst, "1"));
    ASSERT_EQ(DeleteAccountSet(inst->session, inst->dbs, "1", "pw", "pw").outcome, DeletionOutcome::Deleted);
    // Only set 2 is left, so the next code is 2 + 1 = 3 and the free 1 stays unused.
    EXPECT_EQ(NextAccountSetCode(common()), "3");
    EXPECT_EQ(createSet(*inst, "四"), "3");
    EXPECT_EQ(codes(), (QStringList{"2", "3"}));
}

// The file goes back when the row cannot be removed, so the set stays whole.
TEST_P(SetPasswordTest, FailedRowDeletionIsReported) {
    createSet(*inst, "一");
    // Makes the DELETE on ZT fail, which the deletion reaches only after it has moved the file
    // away.
    test::refuse(common(), "ZT", "DELETE");
    ASSERT_TRUE(test::untilSetIsLeft(*inst, "1"));
    const auto r = DeleteAccountSet(inst->session, inst->dbs, "1", "pw", "pw");
    EXPECT_EQ(r.outcome, DeletionOutcome::Failed);
    // The fixed text, a carriage return and the reason's heading are matched exactly; of the
    // reason itself only "ZT refused" is required.
    EXPECT_TRUE(r.message.startsWith(QString::fromUtf8(kDeleteFailedText) + "\r原因：")) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains("ZT refused"));
    EXPECT_EQ(codes(), QStringList{"1"});
    if (!inst->server()) {
        EXPECT_TRUE(inst->setDatabaseExists("1"));
        // Finding a table shows that the file back in place is the set's database and not just a
        // file of that name.
        EXPECT_TRUE(inst->openSet("1").tableExists("ZN"));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SetPasswordTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
