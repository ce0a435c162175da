// The opening payables and receivables on both engines, each side's list
// opened through its menu item and driven through its controls: amounts
// added (a second one after the second-entry question), audited, refused on
// delete and change while audited, changed and deleted; the query by code,
// name, audit mark and dates; the zero amount and the failing change-save.

#include "accounts/FrmGYSYF.h"
#include "accounts/FrmLLDWYF.h"
#include "accounts/opening_entry.h"
#include "accounts/opening_list.h"
#include "accounts/opening_query.h"
#include "accounts_fixture.h"
#include "common/line_arithmetic.h"
#include "platform/list_view.h"
#include "reports/dialogs/FrmBBGYSFK.h"
#include "reports/dialogs/FrmBBLLDWFK.h"
#include "accounts/commands.h"
#include "platform/commands.h"
#include "start/FrmAADH.h"
#include "start/MDIFrmMAIN.h"
#include "start/menu_commands.h"

#include <QTest>

using namespace vurn;
using namespace vurn::accounts;

namespace opening_window_test {

using vurn::test::u;
using platform::Answer;

class OpeningWindowTest : public test::AccountsTest {
protected:
    using List = OpeningList;
    using Form = OpeningEntryWindow;

    QString formClass() const {
        return supplier() ? QStringLiteral("vurn::accounts::FrmGYSYF") : QStringLiteral("vurn::accounts::FrmLLDWYF");
    }
    // The next modal window is the side's entry form, handed to `drive`.
    void onForm(const std::function<void(Form&)>& drive) {
        onWindow<Form>(formClass(), drive);
    }
    static void selectOnly(List& l, int line) {
        l.LV1->clearSelection();
        l.LV1->selectLine(line);
    }
    static int lineOfAmount(List& l, const QString& amount) {
        for (int i = 1; i <= l.LV1->lineCount(); ++i)
            if (l.LV1->text(i, 4) == amount) return i;
        return 0;
    }
    static void typeInto(QLineEdit* box, const QString& text) {
        box->clear();
        test::typeText(box, text);
    }
    qint64 storedRows(const QString& code) {
        return set().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + side().openingTable() + QStringLiteral(" WHERE ") +
                                side().partnerColumn() + QStringLiteral(" = ?"),
                            {code})
            .toLongLong();
    }
    QString today() const { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
};

TEST_P(OpeningWindowTest, AmountsAreAddedAuditedRefusedChangedAndDeleted) {
    const QString saveQuestion = side().saveQuestionStart + u("甲公司") + side().saveQuestionEnd;
    const QString second = u("对不起，名称为 [甲公司") + side().secondEntryEnd;
    throughMenu<List>(openingItem(), [&](List& list) {
        EXPECT_EQ(list.windowTitle(), side().openingListCaption);
        EXPECT_EQ(list.LV1->lineCount(), 0);
        // The print button opens the side's payment or receipt report with its own defaults.
        bool reportShown = false;
        dialogs.onModal([&](QDialog* d) {
            reportShown = true;
            EXPECT_TRUE(supplier() ? dynamic_cast<reports::FrmBBGYSFK*>(d) != nullptr
                                   : dynamic_cast<reports::FrmBBLLDWFK*>(d) != nullptr);
            EXPECT_EQ(d->windowTitle(), side().reportName);
            return int(QDialog::Rejected);
        });
        test::click(list.ImageButton1(List::Print));
        EXPECT_TRUE(reportShown);
        EXPECT_TRUE(dialogs.texts().isEmpty());

        // Three saves of one form: the first stores, the second only after
        // the second-entry question, the third is declined there.
        onForm([&](Form& f) {
            EXPECT_EQ(f.state(), kAddState);
            EXPECT_EQ(f.TB1(2)->text(), u("张三"));
            typeInto(f.TB1(2), u("ab张1.2"));  // only digits and the point are taken
            EXPECT_EQ(f.TB1(2)->text(), u("1.2"));
            for (const auto& [amount, answers, stored] :
                 {std::tuple{"1000", std::vector<Answer>{Answer::Yes}, 1}, std::tuple{"500", std::vector{Answer::Yes, Answer::Yes}, 2},
                  std::tuple{"70", std::vector{Answer::Yes, Answer::No}, 2}}) {
                pickPartner(QStringLiteral("P01"));
                test::click(f.IB2);
                EXPECT_EQ(f.TB1(0)->text(), u("甲公司"));
                typeInto(f.TB1(1), u(amount));
                for (Answer a : answers) dialogs.answer(a);
                dialogs.clear();
                test::click(f.ImageButton1(Form::Save));
                EXPECT_EQ(storedRows(QStringLiteral("P01")), stored) << amount;
                const QStringList expected = answers.size() == 1 ? QStringList{saveQuestion} : QStringList{saveQuestion, second};
                EXPECT_EQ(dialogs.texts(), expected) << amount;
            }
            EXPECT_EQ(dialogs.messages().back().icon, platform::Icon::Information);
            // Declined: the form keeps what it shows.
            EXPECT_EQ(f.TB1(1)->text(), u("70.00"));
        });
        test::click(list.ImageButton1(List::Add));
        ASSERT_EQ(list.LV1->lineCount(), 2);
        EXPECT_EQ(column(*list.LV1, 0), QStringList({"P01", "P01"}));

        // Audit the 1000.00 row.
        const int big = lineOfAmount(list, u("1000.00"));
        ASSERT_GT(big, 0);
        selectOnly(list, big);
        dialogs.clear();
        dialogs.answer(Answer::Yes);
        test::click(list.ImageButton1(List::Audit));
        EXPECT_EQ(dialogs.texts(), QStringList{side().openingAuditQuestion});
        const int audited = lineOfAmount(list, u("1000.00"));
        EXPECT_EQ(list.LV1->text(audited, 2), u("√"));

        // Deleting it is refused in the list and in the form; the form refuses a change too.
        selectOnly(list, audited);
        dialogs.clear();
        dialogs.answer(Answer::Yes);
        test::click(list.ImageButton1(List::Delete));
        EXPECT_EQ(dialogs.texts(), QStringList({side().openingDeleteQuestion,
                                                u("对不起，名称为 [甲公司]，日期为 [") + today() +
                                                    u("]，金额为 [1000.00] 的初始化已经经过审核，不得删除！")}));
        onForm([&](Form& f) {
            EXPECT_EQ(f.state(), kBrowseState);
            EXPECT_TRUE(f.Check1->isChecked());
            dialogs.clear();
            test::click(f.ImageButton1(Form::Change));
            test::click(f.ImageButton1(Form::Delete));
            test::click(f.ImageButton1(Form::Save));
            EXPECT_EQ(dialogs.texts(), QStringList({side().changeAudited, side().deleteAudited}));
        });
        test::click(list.ImageButton1(List::Browse));
        EXPECT_EQ(rows(side().openingTable()), 2);

        // Cancel the audit, then change the amount; a second save stores it once.
        selectOnly(list, lineOfAmount(list, u("1000.00")));
        dialogs.answer(Answer::Yes);
        test::click(list.ImageButton1(List::CancelAudit));
        EXPECT_EQ(list.LV1->text(lineOfAmount(list, u("1000.00")), 2), QString());
        const qint64 oldId = list.LV1->recordId(lineOfAmount(list, u("1000.00")));
        onForm([&](Form& f) {
            test::click(f.ImageButton1(Form::Change));
            EXPECT_EQ(f.state(), kChangeState);
            typeInto(f.TB1(1), u("800"));
            dialogs.clear();
            dialogs.answer(Answer::Yes);
            test::click(f.ImageButton1(Form::Save));
            EXPECT_EQ(dialogs.texts(), QStringList{side().saveQuestionStart + u("甲公司") + side().changeQuestionEnd});
            EXPECT_FALSE(f.TB1(1)->isEnabled());
            EXPECT_NE(f.Text1->text().toLongLong(), oldId);
            dialogs.answer(Answer::Yes);
            test::click(f.ImageButton1(Form::Save));
        });
        list.LV1->clearSelection();
        list.LV1->selectLine(lineOfAmount(list, u("1000.00")));
        test::click(list.ImageButton1(List::Browse));
        EXPECT_EQ(rows(side().openingTable()), 2);
        EXPECT_FALSE(openingAmountOf(oldId));
        EXPECT_EQ(column(*list.LV1, 4), QStringList({"500.00", "800.00"}));

        // Delete the 500.00 row from its form: only in the browse state.
        selectOnly(list, lineOfAmount(list, u("500.00")));
        onForm([&](Form& f) {
            dialogs.clear();
            dialogs.answer(Answer::Yes);
            test::click(f.ImageButton1(Form::Delete));
            EXPECT_FALSE(f.isVisible());
        });
        test::click(list.ImageButton1(List::Browse));
        EXPECT_EQ(column(*list.LV1, 4), QStringList({"800.00"}));
        onForm([&](Form& f) {
            dialogs.clear();
            test::click(f.ImageButton1(Form::Delete));
            EXPECT_EQ(dialogs.texts(), QStringList{side().deleteOnlyBrowsing});
        });
        test::click(list.ImageButton1(List::Add));
    });
}

// A zero amount is never stored and no other row is touched; a mouse Save
// reads a blank amount as 0.00 while Ctrl+S refuses it.
TEST_P(OpeningWindowTest, ZeroAmountsStoreNothingAndTouchNoOtherRow) {
    const qint64 otherZero = addOpening(QStringLiteral("P02"), "0", false);
    throughMenu<List>(openingItem(), [&](List& list) {
        onForm([&](Form& f) {
            pickPartner(QStringLiteral("P01"));
            test::click(f.IB2);
            f.TB1(1)->clear();
            dialogs.answer(Answer::Yes);
            QTest::keyClick(f.TB1(1), Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(dialogs.lastText(), side().noAmount);
            for (const char* amount : {"", "0"}) {
                pickPartner(QStringLiteral("P01"));
                test::click(f.IB2);
                typeInto(f.TB1(1), u(amount));
                dialogs.answer(Answer::Yes);
                test::click(f.ImageButton1(Form::Save));
                EXPECT_EQ(f.state(), kAddState);
                EXPECT_EQ(f.TB1(0)->text(), QString()) << "a new entry starts";
            }
        });
        test::click(list.ImageButton1(List::Add));
    });
    EXPECT_EQ(storedRows(QStringLiteral("P01")), 0);
    EXPECT_TRUE(openingAmountOf(otherZero));
}

// A number beyond the money range is refused with the range text, by the
// button and by Ctrl+S alike: nothing is stored, the form keeps the entry.
// Text that is no number keeps the blank-amount refusal.
TEST_P(OpeningWindowTest, AnAmountBeyondTheRangeIsRefusedNotSavedAsNothing) {
    throughMenu<List>(openingItem(), [&](List& list) {
        onForm([&](Form& f) {
            const QString beyond = u("99999999999999999999");
            for (const bool byKey : {false, true}) {
                SCOPED_TRACE(byKey ? "Ctrl+S" : "button");
                pickPartner(QStringLiteral("P01"));
                test::click(f.IB2);
                typeInto(f.TB1(1), beyond);
                dialogs.clear();
                dialogs.answer(Answer::Yes);
                if (byKey) QTest::keyClick(f.TB1(1), Qt::Key_S, Qt::ControlModifier);
                else test::click(f.ImageButton1(Form::Save));
                EXPECT_EQ(dialogs.lastText(), common::outOfRangeText());
                EXPECT_EQ(f.state(), kAddState);
                EXPECT_EQ(f.TB1(0)->text(), nameOf(QStringLiteral("P01"))) << "the entry stays on screen";
                EXPECT_EQ(f.TB1(1)->text(), beyond);
            }
            // The largest amount the range holds is a number like any other.
            typeInto(f.TB1(1), u("922337203685477"));
            dialogs.clear();
            dialogs.answer(Answer::Yes);
            test::click(f.ImageButton1(Form::Save));
            EXPECT_EQ(f.TB1(0)->text(), QString()) << "saved: a new entry starts";
            // Points alone are no number: the blank-amount refusal.
            pickPartner(QStringLiteral("P02"));
            test::click(f.IB2);
            typeInto(f.TB1(1), u(".."));
            dialogs.clear();
            dialogs.answer(Answer::Yes);
            QTest::keyClick(f.TB1(1), Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(dialogs.lastText(), side().noAmount);
        });
        test::click(list.ImageButton1(List::Add));
    });
    EXPECT_EQ(storedRows(QStringLiteral("P01")), 1);
    EXPECT_EQ(storedRows(QStringLiteral("P02")), 0);
}

// A change-save whose insert fails leaves the row as it was.
TEST_P(OpeningWindowTest, AFailedChangeSaveLeavesTheRowAsBefore) {
    const qint64 id = addOpening(QStringLiteral("P01"), "100", false);
    test::refuse(set(), side().openingTable(), QStringLiteral("INSERT"));
    throughMenu<List>(openingItem(), [&](List& list) {
        selectOnly(list, 1);
        onForm([&](Form& f) {
            test::click(f.ImageButton1(Form::Change));
            typeInto(f.TB1(1), u("700"));
            dialogs.clear();
            dialogs.answer(Answer::Yes);
            test::click(f.ImageButton1(Form::Save));
            ASSERT_EQ(dialogs.texts().size(), 2);
            EXPECT_EQ(dialogs.texts().back(), db::unforeseenFailureText());
        });
        test::click(list.ImageButton1(List::Browse));
    });
    test::allow(set(), side().openingTable());
    EXPECT_EQ(openingAmountOf(id), Money::of("100"));
    EXPECT_EQ(rows(side().openingTable()), 1);
}

// The query dialog, one condition at a time, over three rows.
TEST_P(OpeningWindowTest, TheQueryFindsByCodeNameAuditMarkAndDates) {
    addOpening(QStringLiteral("P01"), "100", true, QDate::currentDate().addDays(-2));
    addOpening(QStringLiteral("P02"), "200", false, QDate::currentDate().addDays(-40));
    addOpening(QStringLiteral("P03"), "300", true, QDate::currentDate());
    struct Case {
        const char* code;
        const char* name;
        int option;  // 0 audited, 1 not audited, 2 all
        int fromDaysBack;
        QStringList found;
    };
    const Case cases[] = {
        {"", "", 2, 30, {"P01", "P03"}},         // the defaults: the last 30 days
        {"", "", 2, 60, {"P02", "P01", "P03"}},  // by date, oldest first
        {"  ", "  ", 2, 60, {"P02", "P01", "P03"}},
        {"02", "", 2, 60, {"P02"}},
        {"p0", "", 2, 60, {"P02", "P01", "P03"}},
        {"", "乙", 2, 60, {"P02"}},
        {"", "%", 2, 60, {"P03"}},
        {"", "'%_", 2, 60, {"P03"}},
        {"", "_", 2, 60, {"P03"}},
        {"", "", 0, 60, {"P01", "P03"}},
        {"", "", 1, 60, {"P02"}},
        {"P01", "乙", 2, 60, {}},
    };
    throughMenu<List>(openingItem(), [&](List& list) {
        dialogs.onModal([&](QDialog* d) {
            auto* q = qobject_cast<OpeningQueryDialog*>(d);
            EXPECT_NE(q, nullptr);
            if (!q) return int(QDialog::Rejected);
            q->show();
            for (const Case& c : cases) {
                test::click(q->ImageButton1(OpeningQueryDialog::Reset));
                q->TB1(0)->setText(u(c.code));
                q->TB1(1)->setText(u(c.name));
                q->Ot1(c.option)->setChecked(true);
                q->DTP1(0)->setDate(QDate::currentDate().addDays(-c.fromDaysBack));
                test::click(q->ImageButton1(OpeningQueryDialog::Search));
                EXPECT_EQ(column(*list.LV1, 0), c.found) << c.code << "/" << c.name << "/" << c.option;
            }
            // Reset leaves the rows found.
            test::click(q->ImageButton1(OpeningQueryDialog::Reset));
            EXPECT_EQ(q->TB1(0)->text(), QString());
            EXPECT_TRUE(q->Ot1(2)->isChecked());
            EXPECT_EQ(list.LV1->lineCount(), 0);
            q->reject();
            return q->result();
        });
        test::click(list.ImageButton1(List::Query));
        // Refresh brings every row back.
        test::click(list.ImageButton1(List::Refresh));
        EXPECT_EQ(list.LV1->lineCount(), 3);
    });
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

// An amount whose partner row is gone still shows, with an empty name, in
// the full list and in a search by its code.
TEST_P(OpeningWindowTest, AnAmountWhosePartnerIsGoneStillShows) {
    addOpening(QStringLiteral("P99"), "10", false, QDate::currentDate());
    throughMenu<List>(openingItem(), [&](List& list) {
        ASSERT_EQ(column(*list.LV1, 0), QStringList{"P99"});
        EXPECT_EQ(list.LV1->text(1, 1), QString());
        EXPECT_EQ(list.LV1->text(1, 4), u("10.00"));
        dialogs.onModal([&](QDialog* d) {
            auto* q = qobject_cast<OpeningQueryDialog*>(d);
            EXPECT_NE(q, nullptr);
            if (!q) return int(QDialog::Rejected);
            q->show();
            q->TB1(0)->setText(QStringLiteral("99"));
            test::click(q->ImageButton1(OpeningQueryDialog::Search));
            q->reject();
            return q->result();
        });
        test::click(list.ImageButton1(List::Query));
        EXPECT_EQ(column(*list.LV1, 0), QStringList{"P99"});
    });
}

// The navigator's pictures stand for the stock-in menu: without its right
// they are refused and open nothing; the menu items open each list.
TEST_P(OpeningWindowTest, NavigatorPicturesNeedTheStockInRight) {
    Program program;
    program.session = inst->session;
    program.session.OperatorRights.WZRK = false;
    program.endProgram = [](int) {};
    const QString failure = inst->openDatabases(program.session, program.dbs);
    ASSERT_TRUE(failure.isEmpty());
    Commands().clear();
    RegisterAccountsCommands(Commands());
    {
        start::MDIFrmMAIN main(program);
        start::FrmAADH navigator(main, nullptr);
        const int picture = supplier() ? 9 : 10;
        ASSERT_TRUE(navigator.P3(picture)->isEnabled());
        navigator.P3(picture)->click();
    }
    Commands().clear();
    EXPECT_EQ(dialogs.texts(), QStringList{start::kNoRightText});
    EXPECT_EQ(dialogs.messages().back().icon, platform::Icon::Information);
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("DLOGO")), 0);

    // With the right the same picture opens the side's list.
    program.session.OperatorRights.WZRK = true;
    Commands().clear();
    RegisterAccountsCommands(Commands());
    {
        start::MDIFrmMAIN main(program);
        start::FrmAADH navigator(main, nullptr);
        navigator.P3(supplier() ? 9 : 10)->click();
    }
    Commands().clear();
    EXPECT_EQ(dialogs.modalShown(), QStringList{supplier() ? QStringLiteral("vurn::accounts::FrmGYSYFGL")
                                                           : QStringLiteral("vurn::accounts::FrmLLDWYFGL")});
    EXPECT_EQ(rows(QStringLiteral("DLOGO")), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, OpeningWindowTest, ::testing::ValuesIn(test::accountsCases()), test::accountsCaseName);

}  // namespace opening_window_test
