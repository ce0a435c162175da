// The plan store of both kinds: numbers, the total, modify and delete in one
// transaction touching only that plan's rows, the audit mark re-read from the
// database, lines whose material left the catalogue copy, and the account
// period moved by another workstation.

#include "plan_fixture.h"

#include "common/capitals.h"
#include "common/period_notice.h"

namespace vurn::plans::test_plans {
namespace {

// Drives the plan store for both kinds against a real database: save, load, audit and delete, each
// judged by the returned outcome and message and then by the rows left in the tables. SavePlan
// adds a plan when no stored number is passed and modifies the plan of that number when one is.
// Most tests loop over the kinds, since the same rules must hold for both pairs of head and line
// tables. The refusals matter as much as the successes: after each failed call the stored rows are
// compared or counted to show that nothing was written.
const PlanKind kKinds[] = {PlanKind::Project, PlanKind::Month};

// Puts the kind's letter before the fixed digits and the serial, so a monthly plan with serial 001
// is M12202601001. The digits 202601 follow the account period and stay the same for a plan made
// for March.
QString numberOf(PlanKind kind, const char* serial) {
    return planKind(kind).letter + QStringLiteral("12202601") + QString::fromLatin1(serial);
}

// The total as the total box and the head show it.
TEST(PlanTotal, CapitalsBlanksFiguresAndColour) {
    // The amounts go in unconverted and the factor is applied by the total: 10.01 at 8.27 is
    // 82.7827, shown as 82.78. The text is compared whole, so the blanks between capitals and
    // figures and those after 负 are part of the format.
    struct Case {
        std::vector<const char*> amounts;
        const char* factor;
        const char* text;
        bool negative;
    } cases[] = {
        {{"100", "23.5"}, "1", "壹佰贰拾叁元伍角整      123.50", false},
        {{"-50"}, "1", "负   伍拾元整      -50.00", true},
        {{"10.01"}, "8.27", "捌拾贰元柒角捌分      82.78", false},
        {{"10"}, "2", "贰拾元整      20.00", false},
        {{}, "1", "零      0.00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<PlanLine> lines;
        // Only the amount is set, and it is counted all the same. Leaving out lines without a code
        // is therefore up to the save, not to this total.
        for (const char* a : c.amounts) {
            PlanLine l;
            l.amount = Money::of(a);
            lines.push_back(l);
        }
        const VoucherTotal t = PlanTotal(lines, Money::of(c.factor));
        EXPECT_EQ(t.text, QString::fromUtf8(c.text));
        EXPECT_EQ(t.negative, c.negative);
    }
}

using PlanStoreTest = PlanTest;

// One PlanData is saved again and again. While numberTyped is false its number is only a proposal
// that may be replaced; once it is true the number is taken as given or refused, never moved on to
// the next free one.
TEST_P(PlanStoreTest, NumbersCarryTheAccountPeriodAndAreTakenUnderTheLock) {
    for (PlanKind kind : kKinds) {
        SCOPED_TRACE(planKind(kind).headTable.toStdString());
        PlanData p;
        p.number = numberOf(kind, "001");  // the proposal
        p.projectName = u8("一号楼");
        p.year = 2026;
        p.month = 3;
        p.lines = {line("0101001", "2", "100")};
        PlanResult r = SavePlan(set(), session(), kind, p);
        ASSERT_TRUE(r) << r.message.toStdString();
        EXPECT_EQ(r.number, numberOf(kind, "001"));
        EXPECT_EQ(r.message, u8("编号为 [%1] 的工程计划已经保存成功！").arg(r.number));
        // The same proposal saved again (another workstation was quicker) takes the next number.
        r = SavePlan(set(), session(), kind, p);
        ASSERT_TRUE(r);
        EXPECT_EQ(r.number, numberOf(kind, "002"));

        // A typed number another plan holds is refused, a blank one too.
        p.numberTyped = true;
        r = SavePlan(set(), session(), kind, p);
        EXPECT_EQ(r.outcome, PlanOutcome::DuplicateNumber);
        EXPECT_EQ(r.message, u8("对不起，该计划编号已经存在，请重新输入！"));
        p.number = QStringLiteral("  ");
        EXPECT_EQ(SavePlan(set(), session(), kind, p).outcome, PlanOutcome::NumberEmpty);
        // Only the two successful saves left a head; the duplicate and the blank number added
        // none.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + planKind(kind).headTable), 2);
    }
    // The monthly plan's own period is stored, not put into its number.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GCJHT_M WHERE ZN = 2026 AND ZY = 3")), 2);
}

// A line is one by its code as the store holds it: a code of characters no
// engine stores is no code, and the line is neither stored nor counted.
TEST_P(PlanStoreTest, ALineWhoseCodeHoldsOnlyUnstoredCharactersIsNotStored) {
    // A NUL, a noncharacter and a lone low surrogate: none is an empty QString, so a plain
    // isEmpty() test on the code would let them through.
    const QStringList unstored = {QString(QChar(u'\0')), QString(QChar(0xFFFF)), QString(QChar(0xDC00))};
    for (PlanKind kind : kKinds) {
        for (const QString& t : unstored) {
            SCOPED_TRACE(planKind(kind).headTable.toStdString() + " U+" +
                         QString::number(t.at(0).unicode(), 16).toStdString());
            // The code is assigned afterwards because line() is given narrow text, which cannot
            // carry these characters.
            PlanLine blank = line("", "1", "50");
            blank.code = t;
            PlanData p;
            p.number = numberOf(kind, "001");
            p.year = 2026;
            p.month = 3;
            p.lines = {line("0101001", "2", "100"), blank};
            // Each pass proposes serial 001 again while earlier plans remain, so later passes get
            // a higher number. The lines must be read back by r.number, not p.number.
            const PlanResult r = SavePlan(set(), session(), kind, p);
            ASSERT_TRUE(r) << r.message.toStdString();
            EXPECT_EQ(r.lines, 1);
            // The blank line's 50 is missing from the total too; 150.00 here would mean that the
            // head and its stored lines disagree.
            EXPECT_EQ(r.total.text, MoneyToChineseCapitals(Money::of("100")) + QStringLiteral("      100.00"));
            EXPECT_EQ(storedLines(kind, r.number), QStringList{QStringLiteral("0101001|2.0000|100.00")});
        }
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WZBM = '' OR WZBM IS NULL").arg(planKind(kind).lineTable)),
                  0);
    }
}

TEST_P(PlanStoreTest, ModifyReplacesOnlyThatPlanAndKeepsItsRow) {
    for (PlanKind kind : kKinds) {
        SCOPED_TRACE(planKind(kind).headTable.toStdString());
        const PlanKindDescription& k = planKind(kind);
        const QString mine = numberOf(kind, "001"), other = numberOf(kind, "002");
        savePlan(kind, mine, {line("0101001", "2", "100"), line("0101002", "1", "23.5")});
        // A second plan in the same tables shows whether the modify's delete is limited to its own
        // number.
        savePlan(kind, other, {line("0101003", "5", "50")});
        // A line without a code another program left under the other plan.
        set().exec(QStringLiteral("INSERT INTO %1(BH, WZBM, SL, JE) VALUES(?, '', 0, 0)").arg(k.lineTable), {other});
        // The row's ID is kept to prove that a modify updates the head in place; deleting and
        // inserting it again would give another ID.
        const qint64 id = count(QStringLiteral("SELECT ID FROM %1 WHERE BH = ?").arg(k.headTable), {mine});

        PlanData p;
        p.number = QStringLiteral("typed over");  // a modify keeps the stored number
        p.projectName = u8("二号楼");
        p.date = QDate(2026, 1, 20);
        p.year = 2026;
        p.month = 4;
        // The line without a code is dropped with its 9, while the code given twice stays as two
        // lines in the order passed. That leaves three lines and a total of 23.5 - 10 + 1 = 14.50.
        p.lines = {line("0101002", "1", "23.5"), line("", "9", "9"), line("0101004", "3", "-10"),
                   line("0101004", "1", "1")};
        const PlanResult r = SavePlan(set(), session(), kind, p, mine);
        ASSERT_TRUE(r) << r.message.toStdString();
        EXPECT_EQ(r.number, mine);
        EXPECT_EQ(r.lines, 3);
        EXPECT_EQ(storedLines(kind, mine),
                  (QStringList{"0101002|1.0000|23.50", "0101004|3.0000|-10.00", "0101004|1.0000|1.00"}));
        EXPECT_EQ(count(QStringLiteral("SELECT ID FROM %1 WHERE BH = ?").arg(k.headTable), {mine}), id);
        const std::optional<StoredPlan> stored = LoadPlan(set(), kind, mine);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->head.projectName, u8("二号楼"));
        EXPECT_EQ(stored->head.date, QDate(2026, 1, 20));
        EXPECT_EQ(stored->head.totalText, MoneyToChineseCapitals(Money::of("14.5")) + QStringLiteral("      14.50"));
        EXPECT_FALSE(stored->head.audited);
        if (k.monthly) {
            EXPECT_EQ(stored->head.month, 4);
        }
        // The other plan and its line without a code are untouched.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BH = ?").arg(k.lineTable), {other}), 2);
    }
}

// A modify deletes the old lines before it inserts the new ones, so a failure in between would
// lose them unless both steps and the head share one transaction.
TEST_P(PlanStoreTest, FailureAfterTheDeleteLeavesThePlanWhole) {
    for (PlanKind kind : kKinds) {
        SCOPED_TRACE(planKind(kind).headTable.toStdString());
        const PlanKindDescription& k = planKind(kind);
        const QString number = numberOf(kind, "001");
        savePlan(kind, number, {line("0101001", "2", "100"), line("0101002", "1", "23.5")});
        const QStringList before = storedLines(kind, number);
        const QString total = LoadPlan(set(), kind, number)->head.totalText;

        // The lines are deleted, then the first insert fails.
        test::refuse(set(), k.lineTable, QStringLiteral("INSERT"));
        PlanData p;
        p.projectName = u8("二号楼");
        p.lines = {line("0101003", "7", "70")};
        const PlanResult r = SavePlan(set(), session(), kind, p, number);
        // The refusal is lifted before the checks, so it covers the save under test and nothing
        // later.
        test::allow(set(), k.lineTable);
        EXPECT_EQ(r.outcome, PlanOutcome::Failed);
        // The user gets the general failure text, not the engine's own error.
        EXPECT_EQ(r.message, db::unforeseenFailureText());
        EXPECT_EQ(storedLines(kind, number), before);
        const std::optional<StoredPlan> stored = LoadPlan(set(), kind, number);
        // The head is checked as well as the lines: the new project name must not survive when the
        // lines are rolled back.
        EXPECT_EQ(stored->head.projectName, u8("一号楼"));
        EXPECT_EQ(stored->head.totalText, total);
    }
}

// The steps form one sequence, each relying on the mark or row the previous one left, so they
// cannot be reordered or run alone. The plan goes from unaudited to audited, back again, and is
// then deleted.
TEST_P(PlanStoreTest, AuditMarkIsReadFromTheDatabase) {
    for (PlanKind kind : kKinds) {
        SCOPED_TRACE(planKind(kind).headTable.toStdString());
        const QString number = numberOf(kind, "001");
        savePlan(kind, number, {line("0101001", "2", "100")});
        struct Step {
            const char* what;
            std::function<PlanResult()> run;
            PlanOutcome outcome;
            // %1 stands for the plan number. An empty or null text means that only the outcome is
            // checked.
            const char* message;
        } steps[] = {
            {"cancel an unaudited plan", [&] { return SetPlanAudit(set(), kind, number, false); },
             PlanOutcome::NotAudited, "对不起，编号为 [%1] 的工程计划没有经过审核，不得取消审核！"},
            {"audit", [&] { return SetPlanAudit(set(), kind, number, true); }, PlanOutcome::Done, ""},
            {"audit again", [&] { return SetPlanAudit(set(), kind, number, true); }, PlanOutcome::Audited,
             "对不起，编号为 [%1] 的工程计划已经审核，不得再次审核！"},
            {"modify", [&] { return SavePlan(set(), session(), kind, PlanData{}, number); }, PlanOutcome::Audited,
             "对不起，编号为 [%1] 的工程计划已经经过审核，不得进行修改！"},
            {"delete", [&] { return DeletePlan(set(), session(), kind, number); }, PlanOutcome::Audited,
             "对不起，编号为 [%1] 的工程计划已经经过审核，不得删除！"},
            {"cancel", [&] { return SetPlanAudit(set(), kind, number, false); }, PlanOutcome::Done, ""},
            {"delete", [&] { return DeletePlan(set(), session(), kind, number); }, PlanOutcome::Done,
             "编号为 [%1] 的工程计划删除成功！"},
            {"delete again", [&] { return DeletePlan(set(), session(), kind, number); }, PlanOutcome::Gone,
             "对不起，当前计划没有保存，不得删除！"},
            {"modify a plan gone", [&] { return SavePlan(set(), session(), kind, PlanData{}, number); },
             PlanOutcome::Gone, "对不起，当前计划没有保存，不得进行修改！"},
            {"audit a plan gone", [&] { return SetPlanAudit(set(), kind, number, true); }, PlanOutcome::Gone, nullptr},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            const PlanResult r = s.run();
            EXPECT_EQ(r.outcome, s.outcome);
            if (s.message && *s.message) {
                EXPECT_EQ(r.message, withNumber(u8(s.message), number));
            }
        }
        // The successful delete must take the lines along with the head, or they would stay behind
        // under a number that no plan holds.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + planKind(kind).lineTable), 0);
    }
}

// The auditor's name stays what the form saved, through audit and cancel.
TEST_P(PlanStoreTest, AuditWritesNoAuditor) {
    // The number is marked as typed so that the plan is stored as J1. It is the only plan in the
    // table, which is why the selects below need no WHERE.
    PlanData p;
    p.number = QStringLiteral("J1");
    p.numberTyped = true;
    p.auditor = u8("李四");
    ASSERT_TRUE(SavePlan(set(), session(), PlanKind::Project, p));
    ASSERT_TRUE(SetPlanAudit(set(), PlanKind::Project, QStringLiteral("J1"), true));
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT SHR FROM GCJHT_ALL")).toString(), u8("李四"));
    ASSERT_TRUE(SetPlanAudit(set(), PlanKind::Project, QStringLiteral("J1"), false));
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT SHR FROM GCJHT_ALL")).toString(), u8("李四"));
}

// The lines are read back and saved as read, the way the form does it. Since a modify replaces all
// stored lines with those passed, any line missing from the load would be deleted by the next
// save.
TEST_P(PlanStoreTest, LineWhoseMaterialLeftTheCatalogueCopySurvivesAModify) {
    savePlan(PlanKind::Project, QStringLiteral("J1"), {line("0101001", "2", "100"), line("0101002", "1", "5")});
    set().exec(QStringLiteral("DELETE FROM WZLB WHERE WZBM = ?"), {QStringLiteral("0101001")});
    std::optional<StoredPlan> p = LoadPlan(set(), PlanKind::Project, QStringLiteral("J1"));
    ASSERT_TRUE(p);
    ASSERT_EQ(p->lines.size(), 2u);
    EXPECT_EQ(p->lines[0].code, QStringLiteral("0101001"));
    // The names come from the catalogue copy, so they are empty here, while code, quantity and
    // amount come from the plan's own line. An inner join would drop the line altogether.
    EXPECT_EQ(p->lines[0].name, QString());
    EXPECT_EQ(p->lines[1].name, u8("水泥"));

    PlanData d;
    d.lines = p->lines;  // the lines as the form shows them
    ASSERT_TRUE(SavePlan(set(), session(), PlanKind::Project, d, QStringLiteral("J1")));
    EXPECT_EQ(storedLines(PlanKind::Project, QStringLiteral("J1")),
              (QStringList{"0101001|2.0000|100.00", "0101002|1.0000|5.00"}));
}

// Another workstation closed the month: nothing is written and the stored
// period comes back for the session.
TEST_P(PlanStoreTest, PeriodMovedElsewhereWritesNothing) {
    // This plan is saved while session and database still agree on the period; only then is the
    // stored month changed, leaving the session behind.
    savePlan(PlanKind::Month, QStringLiteral("M1"), {line("0101001", "2", "100")});
    set().exec(QStringLiteral("UPDATE ZY SET Y = ?"), {QStringLiteral("2")});
    PlanData p;
    p.number = QStringLiteral("M2");
    p.numberTyped = true;
    p.year = 2026;
    p.month = 1;
    // A new save, a modify and a delete each have to compare the session's period with the stored
    // one before writing.
    const PlanResult results[] = {SavePlan(set(), session(), PlanKind::Month, p),
                                  SavePlan(set(), session(), PlanKind::Month, p, QStringLiteral("M1")),
                                  DeletePlan(set(), session(), PlanKind::Month, QStringLiteral("M1"))};
    for (const PlanResult& r : results) {
        EXPECT_EQ(r.outcome, PlanOutcome::PeriodMoved);
        // An assertion rather than an expectation, because the next line dereferences the
        // optional.
        ASSERT_TRUE(r.storedPeriod);
        EXPECT_EQ(r.storedPeriod->month, 2);
        EXPECT_EQ(r.message, common::periodMovedText({2026, 2}));
    }
    // One head means that M2 was not added and M1 was not deleted; the line check below shows that
    // M1 was not modified either.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GCJHT_M")), 1);
    EXPECT_EQ(storedLines(PlanKind::Month, QStringLiteral("M1")), QStringList{"0101001|2.0000|100.00"});
}

// Runs every TEST_P above once per engine. PlanTotal is a plain TEST without a database and runs
// once.
INSTANTIATE_TEST_SUITE_P(Engines, PlanStoreTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
}  // namespace vurn::plans::test_plans
