// The operators window and the own-password dialog on both engines.
#include "admin/FrmCZYMM.h"
#include "admin/FrmQX.h"
#include "admin/operators.h"
#include "common/password.h"
#include "start/login.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace vurn;
using admin::FrmCZYMM;
using admin::FrmQX;
using platform::Answer;

namespace {

// Plays button sequences in the operators window and password changes in the own-password dialog,
// then checks the messages, the XTUSER rows and who can log in. A button test fills the session
// with an operator, builds the window from it, runs a list of steps and compares the recorded
// messages in order. The steps depend on state the window keeps: a click on a line loads an
// operator, change or add begins an edit, and save ends it. Each test begins with three operators:
// the built-in 999, 002 without rights and 003 with all of them.
const QString kBuiltInChange = QStringLiteral("对不起，系统操作员的权限不得进行任意更改！");
const QString kBuiltInDelete = QStringLiteral("对不起，系统操作员不得删除！");
const QString kOnlyAdministrator = QStringLiteral("只有系统操作员才可以进行修改或删除工作！");
const QString kChooseChange = QStringLiteral("对不起，请选中要进行修改的操作员！");
const QString kChooseDelete = QStringLiteral("对不起，请选中要进行删除的操作员！");
const QString kIncomplete = QStringLiteral("对不起，请将操作员编码和操作员名称输入完整！");

class OperatorsTest : public test::InstallationTest {
protected:
    void SetUp() override {
        test::InstallationTest::SetUp();
        start::EnsureSystemOperator(common());
        add("002", "张三", "zs-1", Rights{});
        // 李四 holds every right and is still no administrator, so the tests use him to show that
        // rights alone do not allow changes or deletes.
        add("003", "李四", "ls-1", Rights::all());
    }
    db::Connection& common() { return inst->dbs.CommonDatabase; }
    void add(const QString& number, const QString& name, const QString& password, const Rights& rights) {
        // An ASSERT leaves only the helper it stands in. The calling test runs on, already marked
        // as failed.
        ASSERT_EQ(admin::AddOperator(common(), {number, name, rights}, password), admin::OperatorWrite::Done);
    }
    // The session of an operator logged in (its record read as the login reads it).
    void logInAs(const QString& name) {
        const start::OperatorRecord r = start::ReadOperator(common(), name);
        ASSERT_TRUE(r.found);
        inst->session.OperatorName = name;
        // Id, number and the administrator flag all come from the record read, so the session
        // agrees with the row as it stands at this moment.
        inst->session.OperatorId = r.id;
        inst->session.OperatorCode = r.number;
        inst->session.OperatorIsAdministrator = r.isAdministrator();
    }
    bool logsIn(const QString& name, const QString& password) {
        // A session of its own takes whatever the check writes, so asking about one operator does
        // not disturb the one logged in through inst->session.
        Session s;
        return start::CheckOperatorPassword(s, common(), name, password) == start::PasswordCheck::Correct;
    }
    QString stored(const QString& name, const char* column) {
        // A placeholder can bind a value but not a column name, so the column goes into the SQL
        // text. Callers pass fixed literals such as PASS or BH.
        return common()
            .scalar(QStringLiteral("SELECT %1 FROM XTUSER WHERE MC = ?").arg(QLatin1String(column)), {name})
            .toString();
    }
    int operators() { return common().scalar(QStringLiteral("SELECT COUNT(*) FROM XTUSER")).toInt(); }
    // A snapshot of the built-in row.
    QStringList builtInRow() {
        db::Statement st(common(), QStringLiteral("SELECT ID, BH, MC, PASS, JBXX, XTGL FROM XTUSER WHERE BH = '999'"));
        st.exec();
        QStringList out;
        // Without a row of number 999 the list stays empty, so a deleted built-in operator also
        // shows as a difference in the comparison.
        if (st.next())
            for (int i = 0; i < 6; ++i) out << st.text(i);
        return out;
    }

    test::ScriptedDialogs dialogs;
};

// A step of a button sequence in the operators window.
using Step = std::function<void(FrmQX&)>;
Step clickOn(const char* number) {
    // Only the pointer is captured, so the text must outlive the step; the callers pass string
    // literals. The line is looked up when the step runs, because lines can move after a save or
    // delete.
    return [number](FrmQX& w) {
        const int line = w.lineOfNumber(QString::fromUtf8(number));
        // Lines count from 1, so 0 or less is no line to click. The ASSERT leaves this step, and
        // the steps after it still run.
        ASSERT_GT(line, 0) << number;
        w.clickLine(line);
    };
}
Step button(int index) { return [index](FrmQX& w) { test::click(w.ImageButton1(index)); }; }
// These indices hold for FrmQX only. In the own-password dialog and the company window button 1
// saves, while here it deletes.
const Step kAdd = button(4), kSave = button(3), kChange = button(2), kDelete = button(1);
// Typed into a box as the user types (the password box notices the edit);
// what the keyboard cannot type arrives as an input method gives it.
Step type(int box, const char* text) {
    return [box, text](FrmQX& w) {
        QLineEdit* e = w.TB1(box);
        e->selectAll();
        // The old text is removed by a key, as a user would do it, so the box sees an edit rather
        // than a program's setText.
        QTest::keyClick(e, Qt::Key_Backspace);
        const QString t = QString::fromUtf8(text);
        bool ascii = true;
        for (QChar c : t) ascii = ascii && c.unicode() < 128;
        // One character outside ASCII sends the whole text down the other path; key clicks are
        // used only for text that is ASCII throughout.
        if (ascii) {
            QTest::keyClicks(e, t);
        } else {
            e->insert(t);
            // Whoever listens to textEdited must hear of this text as of typed keys. setText,
            // which put uses, does not send that signal.
            emit e->textEdited(e->text());
        }
    };
}
// Set by the program, whatever the box's state (what a box may hold).
Step put(int box, const char* text) { return [box, text](FrmQX& w) { w.TB1(box)->setText(QString::fromUtf8(text)); }; }
// The index is the position of the right in Rights: tick(0) and tick(7) set the first and the
// last, tick(3) sets WZRK and tick(5) sets XXCX.
Step tick(int right) { return [right](FrmQX& w) { w.Check1(right)->setChecked(true); }; }

TEST_P(OperatorsTest, ButtonSequences) {
    // The answers are used up in order by the questions the steps raise, and messages lists every
    // text shown, questions included. A case whose messages say enough leaves check empty.
    struct Case {
        const char* name;
        const char* operatorLoggedIn;
        std::vector<Step> steps;
        std::vector<Answer> answers;
        QStringList messages;
        std::function<void()> check;
    };
    // Saving means a change only after kChange on a loaded operator; otherwise it means an add. So
    // clicking 002 and saving at once tries to add a second 002 and is refused. Starting an add
    // drops the loaded operator: after clicking 002 and then kAdd, change and delete ask for a
    // choice, whatever number is typed into the boxes. A finished change drops it too, and the
    // boxes are empty then, so a further save reports incomplete input.
    const Case cases[] = {
        {"an add stores a hash and the operator logs in",
         "李四",
         {kAdd, type(0, "004"), type(1, "保管员"), type(2, "pw-4"), tick(0), tick(7), kSave},
         {},
         {},
         [&] {
             // The prefix names the hash method, Argon2id, and shows that the column does not hold
             // the typed password.
             EXPECT_TRUE(stored("保管员", "PASS").startsWith("$argon2id$"));
             EXPECT_TRUE(logsIn("保管员", "pw-4"));
             const start::OperatorRecord r = start::ReadOperator(common(), "保管员");
             // Only the two ticked boxes may arrive as rights: the first and the eighth are true,
             // the six between them stay false.
             EXPECT_EQ(r.rights, (Rights{true, false, false, false, false, false, false, true}));
         }},
        {"an empty password is hashed too",
         "李四",
         {kAdd, type(0, "005"), type(1, "库管"), kSave},
         {},
         {},
         [&] {
             // An operator without a password still gets a full hash, so an empty PASS column is
             // not how the window stores an empty password.
             EXPECT_TRUE(stored("库管", "PASS").startsWith("$argon2id$"));
             EXPECT_TRUE(logsIn("库管", ""));
         }},
        {"a change with a new password: the operator logs in with it",
         "SYSTEM",
         {clickOn("002"), kChange, type(2, "new-pw"), tick(3), kSave},
         {},
         {"操作员权限修改完毕！"},
         [&] {
             EXPECT_TRUE(logsIn("张三", "new-pw"));
             EXPECT_FALSE(logsIn("张三", "zs-1"));
             // Operator 002 started without rights, so this one can only come from tick(3) and
             // shows that password and rights were saved together.
             EXPECT_TRUE(start::ReadOperator(common(), "张三").rights.WZRK);
         }},
        {"a change that leaves the password box keeps the password",
         "SYSTEM",
         {clickOn("002"), kChange, type(1, "张三丰"), kSave},
         {},
         {"操作员权限修改完毕！"},
         [&] { EXPECT_TRUE(logsIn("张三丰", "zs-1")); }},
        {"the password box is never filled from a row",
         "SYSTEM",
         {clickOn("002"), [](FrmQX& w) { EXPECT_EQ(w.TB1(2)->text(), ""); }, kChange,
          [](FrmQX& w) { EXPECT_EQ(w.TB1(2)->text(), ""); }},
         {},
         {},
         {}},
        {"a non-administrator adds but neither changes nor deletes",
         "李四",
         {clickOn("002"), kChange, kDelete, kAdd, type(0, "006"), type(1, "王五"), kSave},
         {},
         {kOnlyAdministrator, kOnlyAdministrator},
         [&] {
             // Both refusals left 002 in place, and the add that followed in the same window still
             // went through.
             EXPECT_EQ(stored("张三", "BH"), "002");
             EXPECT_EQ(stored("王五", "BH"), "006");
         }},
        {"the built-in row whatever the boxes hold",
         "SYSTEM",
         {clickOn("999"), put(0, "123"), put(1, "别人"), kChange, kDelete, clickOn("999"), kChange, kDelete},
         {},
         {kBuiltInChange, kBuiltInDelete, kBuiltInChange, kBuiltInDelete},
         {}},
        {"a duplicate name on a change",
         "SYSTEM",
         {clickOn("002"), kChange, type(1, "李四"), kSave},
         {},
         {"对不起，操作员名称 [李四] 已经存在，请重新输入！"},
         [&] { EXPECT_EQ(stored("张三", "BH"), "002"); }},
        {"a duplicate number on a change, the number first",
         "SYSTEM",
         {clickOn("002"), kChange, type(0, "003"), type(1, "李四"), kSave},
         {},
         {"对不起，操作员编号 [003] 已经存在，请重新输入！"},
         {}},
        {"an empty name on a change",
         "SYSTEM",
         {clickOn("002"), kChange, type(1, "   "), kSave},
         {},
         {kIncomplete},
         [&] { EXPECT_EQ(stored("张三", "BH"), "002"); }},
        {"nothing loaded after the window opens",
         "SYSTEM",
         {kSave, kChange, kDelete},
         {},
         {kIncomplete, kChooseChange, kChooseDelete},
         {}},
        {"during an add, the built-in operator typed into the boxes",
         "SYSTEM",
         {clickOn("002"), kAdd, type(0, "999"), type(1, "SYSTEM"), kChange, kDelete, kSave},
         {},
         {kChooseChange, kChooseDelete, "对不起，操作员编号 [999] 已经存在，请重新输入！"},
         {}},
        {"after a save nothing is loaded",
         "SYSTEM",
         {clickOn("002"), kChange, type(1, "张老三"), kSave, kChange, kDelete, kSave},
         {},
         {"操作员权限修改完毕！", kChooseChange, kChooseDelete, kIncomplete},
         {}},
        {"a save right after a click is an add the number refuses",
         "SYSTEM",
         {clickOn("002"), tick(5), kSave},
         {},
         {"对不起，操作员编号 [002] 已经存在，请重新输入！"},
         [&] { EXPECT_FALSE(start::ReadOperator(common(), "张三").rights.XXCX); }},
        {"a row deleted elsewhere after the click",
         "SYSTEM",
         {clickOn("002"), [&](FrmQX&) { common().exec(QStringLiteral("DELETE FROM XTUSER WHERE BH = '002'")); }, kChange,
          kDelete},
         {},
         {kChooseChange, kChooseDelete},
         {}},
        {"a delete answered No, then Yes",
         "SYSTEM",
         {clickOn("002"), kDelete, kDelete},
         {Answer::No, Answer::Yes},
         {"操作员一旦删除，资料将不复存在，您确认要将 [张三] 删除吗？", "操作员一旦删除，资料将不复存在，您确认要将 [张三] 删除吗？",
          "操作员 [张三] 删除成功！"},
         [&] { EXPECT_FALSE(start::ReadOperator(common(), "张三").found); }},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh installation for each sequence.
        if (!first) {
            // Calling these by hand renews the installation but keeps the fixture object, so
            // members such as dialogs carry over from case to case.
            TearDown();
            SetUp();
        }
        first = false;
        // The snapshot is taken after the installation is renewed and before the first step, so a
        // difference at the end comes from this sequence alone.
        const QStringList builtIn = builtInRow();
        logInAs(QString::fromUtf8(c.operatorLoggedIn));
        {
            // The inner block destroys the window before the checks, so they see what is stored
            // and not what the window still shows.
            FrmQX w(inst->session, inst->dbs);
            w.show();
            // Answers are queued before the steps because a question is raised, and must be
            // answered, in the middle of a click.
            for (Answer a : c.answers) dialogs.answer(a);
            for (const Step& s : c.steps) s(w);
        }
        EXPECT_EQ(dialogs.texts(), c.messages);
        // Calling an empty std::function throws, so cases without a check are skipped here.
        if (c.check) c.check();
        // This holds for every sequence, also for those that select 999 and try to change or
        // delete it.
        EXPECT_EQ(builtInRow(), builtIn);
        dialogs.clear();
    }
}

// A number or name that differs from a taken one only by blanks around it is
// taken: nobody adds a second " 999" beside the built-in operator.
TEST_P(OperatorsTest, ANumberOrNameTakenAfterTrimmingIsRefused) {
    struct Case {
        const char* operatorLoggedIn;
        std::vector<Step> steps;
        QString message;
    };
    // The message quotes the text as typed, blanks included: [ 999] and not [999]. Comparison
    // ignores the outer blanks, but the text itself is not rewritten. The last two cases show the
    // same rule on a change.
    const Case cases[] = {
        {"李四", {kAdd, type(0, " 999"), type(1, "EVE"), kSave}, "对不起，操作员编号 [ 999] 已经存在，请重新输入！"},
        {"李四", {kAdd, type(0, "999 "), type(1, "EVE"), kSave}, "对不起，操作员编号 [999 ] 已经存在，请重新输入！"},
        {"李四", {kAdd, type(0, "004"), type(1, " SYSTEM"), kSave}, "对不起，操作员名称 [ SYSTEM] 已经存在，请重新输入！"},
        {"李四", {kAdd, type(0, "004"), type(1, "SYSTEM  "), kSave}, "对不起，操作员名称 [SYSTEM  ] 已经存在，请重新输入！"},
        {"李四", {kAdd, type(0, " 002 "), type(1, "王五"), kSave}, "对不起，操作员编号 [ 002 ] 已经存在，请重新输入！"},
        {"SYSTEM", {clickOn("002"), kChange, type(0, " 999"), kSave}, "对不起，操作员编号 [ 999] 已经存在，请重新输入！"},
        {"SYSTEM", {clickOn("002"), kChange, type(1, " 李四"), kSave}, "对不起，操作员名称 [ 李四] 已经存在，请重新输入！"},
    };
    // Every case must be refused, so nothing is written and one installation serves them all.
    const int before = operators();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        logInAs(QString::fromUtf8(c.operatorLoggedIn));
        {
            FrmQX w(inst->session, inst->dbs);
            w.show();
            for (const Step& s : c.steps) s(w);
        }
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        dialogs.clear();
        EXPECT_EQ(operators(), before);
        EXPECT_EQ(stored("张三", "BH"), "002");
    }
    // Other blanks than ordinary ones make another number, as they always did.
    add(QStringLiteral("\u3000999"), "全角", "", Rights{});
}

// A box holding only what the store never keeps (a pasted NUL, half of a
// surrogate pair, a noncharacter) is an empty box: no operator is stored with
// an empty number or name, so no login answers to an empty name.
TEST_P(OperatorsTest, ABoxOfUnstoredCharactersIsEmpty) {
    // Starting from a QChar gives a string of length one; a plain C string would end at the NUL
    // and be empty from the start.
    const QChar nul(u'\0');
    // The second text has the NUL between blanks, so trimming alone does not empty it. U+DBFF is a
    // high surrogate without its partner, and U+FFFE is a noncharacter.
    const QString unstored[] = {QString(nul), QStringLiteral(" ") + nul + QStringLiteral(" "), QString(QChar(0xDBFF)),
                                QString(QChar(0xFFFE))};
    // Pasted: arrives as an input method gives it.
    const auto paste = [](int box, const QString& t) {
        // The text is copied into the step, because the step runs after this call has returned.
        return [box, t](FrmQX& w) {
            QLineEdit* e = w.TB1(box);
            e->selectAll();
            e->insert(t);
            emit e->textEdited(e->text());
        };
    };
    const int before = operators();
    for (int box : {0, 1}) {
        for (const QString& t : unstored) {
            // Trimming removes the blanks but not the NUL, so a first character is left to name in
            // the trace.
            SCOPED_TRACE(std::to_string(box) + " U+" + QString::number(t.trimmed().at(0).unicode(), 16).toStdString());
            for (const char* loggedIn : {"李四", "SYSTEM"}) {
                logInAs(QString::fromUtf8(loggedIn));
                FrmQX w(inst->session, inst->dbs);
                w.show();
                // Only the administrator may change a row, so 李四 takes the path of an add and
                // SYSTEM that of a change. Comparing through QByteArray compares the characters,
                // not the pointers.
                const bool adding = QByteArray(loggedIn) == "李四";
                // Everything else is valid before the paste, so the pasted box is the only cause
                // the message can have.
                const std::vector<Step> steps =
                    adding ? std::vector<Step>{kAdd, type(0, "004"), type(1, "王五"), paste(box, t), kSave}
                           : std::vector<Step>{clickOn("002"), kChange, paste(box, t), kSave};
                for (const Step& s : steps) s(w);
                EXPECT_EQ(dialogs.texts(), QStringList{kIncomplete}) << loggedIn;
                dialogs.clear();
            }
            EXPECT_EQ(operators(), before);
            EXPECT_EQ(stored("张三", "BH"), "002");
            // Had one of the saves stored an operator with an empty name and password, this login
            // would succeed.
            EXPECT_FALSE(logsIn(QString(), QString()));
        }
    }
}

// Numbers that only look like the administrator's (written before the check
// above, or by hand) give no administrator: such an operator neither changes
// nor deletes another one.
TEST_P(OperatorsTest, OnlyTheNumberAsStoredMakesTheAdministrator) {
    const Rights all = Rights::all();
    // Each number would pass for 999 under some looser comparison: after trimming, with the
    // full-width blank or digits folded to ordinary ones, or read as a number, as 0999 would be.
    const std::pair<const char*, const char*> lookalikes[] = {
        {" 999", "EVE"}, {"999 ", "EVA"}, {"\u3000999", "EVI"}, {"９９９", "EVO"}, {"0999", "EVU"}};
    // The rows are inserted directly because AddOperator would refuse some of them, such as the
    // number with a leading blank, as already taken.
    for (const auto& [number, name] : lookalikes)
        common().exec(QStringLiteral("INSERT INTO XTUSER(BH, MC, PASS, JBXX, FGFGL, JHGL, WZRK, WOUT, XXCX, TJBB, XTGL) "
                                     "VALUES(?, ?, '', 1, 1, 1, 1, 1, 1, 1, 1)"),
                      {QString::fromUtf8(number), QString::fromUtf8(name)});
    for (const auto& [number, name] : lookalikes) {
        SCOPED_TRACE(name);
        const start::OperatorRecord r = start::ReadOperator(common(), QString::fromUtf8(name));
        ASSERT_TRUE(r.found);
        EXPECT_EQ(r.rights, all);
        // The record has all eight rights and is still no administrator: the stored number
        // decides, not the rights.
        EXPECT_FALSE(r.isAdministrator());
        logInAs(QString::fromUtf8(name));
        {
            FrmQX w(inst->session, inst->dbs);
            w.show();
            // With 002 selected, the window cannot answer that nothing is chosen, so the refusals
            // below are about who is logged in.
            clickOn("002")(w);
            test::click(w.ImageButton1(1));
            test::click(w.ImageButton1(2));
        }
        EXPECT_EQ(dialogs.texts(), (QStringList{kOnlyAdministrator, kOnlyAdministrator}));
        dialogs.clear();
        EXPECT_TRUE(start::ReadOperator(common(), "张三").found);
    }
    // The counterpart: the strict comparison must still recognise the real administrator.
    EXPECT_TRUE(start::ReadOperator(common(), "SYSTEM").isAdministrator());
}

TEST_P(OperatorsTest, TheListShowsNumbersNamesTrimmedAndIds) {
    add("010", "  王五  ", "", Rights{});
    logInAs("SYSTEM");
    FrmQX w(inst->session, inst->dbs);
    // The three operators of the fixture and the one just added.
    ASSERT_EQ(w.LV1->lineCount(), 4);
    EXPECT_EQ(w.LV1->text(1, 0), "999");
    EXPECT_EQ(w.LV1->text(4, 1), "王五");
    // The third column carries the row's id and has no width, so the user does not see it.
    EXPECT_EQ(w.LV1->text(4, 2), QString::number(w.LV1->recordId(4)));
    EXPECT_EQ(w.LV1->columnWidthTwips(2), 0);
    // The name is stored as typed.
    EXPECT_EQ(stored("  王五  ", "BH"), "010");
    // Until an add or a change begins, the boxes and the frame take no input.
    EXPECT_FALSE(w.TB1(0)->isEnabled());
    EXPECT_FALSE(w.Frame1->isEnabled());
}

// Two workstations adding one name at once leave one row.
TEST_P(OperatorsTest, TwoConnectionsAddingOneNameLeaveOneRow) {
    const db::Engine engine = GetParam();
    // The threads read this copy rather than the fixture's session. Each opens its own connection,
    // as two workstations would.
    const Session session = inst->session;
    auto open = [&]() {
        return engine == db::Engine::Postgres
                   ? db::Connection::openPostgres(db::serverParams(session, db::CommonDatabaseName()))
                   : db::Connection::openSqlite(db::SystemFilePath());
    };
    admin::OperatorWrite results[2];
    auto worker = [&](int n) {
        db::Connection c = open();
        // The numbers become 100 and 101, so only the shared name can collide. Each thread writes
        // its own element, and both are read after the joins, so no lock is needed.
        results[n] = admin::AddOperator(c, {QStringLiteral("10%1").arg(n), QStringLiteral("同名"), Rights{}}, "x");
        c.close();
    };
    std::thread a(worker, 0), b(worker, 1);
    a.join();
    b.join();
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT COUNT(*) FROM XTUSER WHERE MC = ?"), {"同名"}).toInt(), 1);
    // Exactly one add may succeed, and the loser must get NameTaken, the ordinary refusal, rather
    // than some other failure.
    const int done = (results[0] == admin::OperatorWrite::Done) + (results[1] == admin::OperatorWrite::Done);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(results[0] == admin::OperatorWrite::NameTaken || results[1] == admin::OperatorWrite::NameTaken);
}

TEST_P(OperatorsTest, TheOwnPassword) {
    struct Case {
        const char* name;
        QString old, fresh, confirmation;
        QStringList messages;
        Answer answer;
        bool written;
    };
    // ZS-1 differs from the real password only in letter case and is wrong. Its new passwords
    // differ as well, yet only the first message appears, so the old password is checked before
    // the confirmation. Answer::Ok marks the cases that ask no question.
    const Case cases[] = {
        {"a wrong old password, the new ones differing too", "ZS-1", "a", "b",
         {admin::kWrongOldPasswordText}, Answer::Ok, false},
        {"new and confirmation differ", "zs-1", "a", "b", {admin::kPasswordMismatchText}, Answer::Ok, false},
        {"changed, then stay", "zs-1", "neu", "neu", {admin::kOwnPasswordChangedQuestion}, Answer::No, true},
        {"changed to empty, then leave", "zs-1", "", "", {admin::kOwnPasswordChangedQuestion}, Answer::Yes, true},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        logInAs("张三");
        const QString before = stored("张三", "PASS");
        FrmCZYMM w(inst->session, inst->dbs);
        w.show();
        // An answer is queued only where the change succeeds and the dialog asks whether to leave.
        if (c.answer != Answer::Ok) dialogs.answer(c.answer);
        w.TB1(0)->setText(c.old);
        w.TB1(1)->setText(c.fresh);
        w.TB1(2)->setText(c.confirmation);
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(dialogs.texts(), c.messages);
        if (c.written) {
            EXPECT_TRUE(logsIn("张三", c.fresh));
            EXPECT_FALSE(logsIn("张三", "zs-1"));
            EXPECT_EQ(w.TB1(0)->text(), "");
            // Yes to the question closes the dialog; No keeps it open with the old password
            // cleared.
            EXPECT_EQ(w.isVisible(), c.answer == Answer::No);
        } else {
            // The stored hash is compared, not just a login, so even rewriting the same password
            // would be noticed.
            EXPECT_EQ(stored("张三", "PASS"), before);
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.TB1(0)->text(), c.old);
        }
        // Only the session operator's row changes.
        EXPECT_TRUE(logsIn("李四", "ls-1"));
        dialogs.clear();
    }
}

TEST_P(OperatorsTest, TheOwnPasswordOfARowGoneWritesNothing) {
    logInAs("张三");
    FrmCZYMM w(inst->session, inst->dbs);
    // The session still carries the name and id read at login, but after these two statements no
    // row answers to either.
    common().exec(QStringLiteral("UPDATE XTUSER SET MC = ? WHERE MC = ?"), {"张三x", "张三"});
    common().exec(QStringLiteral("DELETE FROM XTUSER WHERE MC = ?"), {"张三x"});
    const int before = operators();
    // The old password is the one that was valid, so the message must come from the missing row
    // and not from a wrong entry.
    w.TB1(0)->setText("zs-1");
    test::click(w.ImageButton1(1));
    EXPECT_EQ(dialogs.texts(), QStringList{admin::kOperatorGoneText});
    // The count was taken after the delete, so this shows that the save did not bring the operator
    // back as a new row.
    EXPECT_EQ(operators(), before);
    EXPECT_TRUE(logsIn("李四", "ls-1"));
    // Ctrl with Shift runs nothing.
    dialogs.clear();
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, OperatorsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
