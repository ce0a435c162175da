// What another workstation changes between a list's fill and a command on
// it: an amount audited meanwhile is neither deleted nor changed, an
// instalment number taken meanwhile gives way to the next free one, and a
// month closed meanwhile stops the save. Failing statements are shown and
// change nothing.

#include "accounts/instalment_store.h"
#include "accounts/opening_entry.h"
#include "accounts/opening_list.h"
#include "accounts/opening_store.h"
#include "accounts_fixture.h"
#include "common/account_period.h"

#include <algorithm>
#include <array>
#include <latch>
#include <thread>

using namespace vurn;
using namespace vurn::accounts;

namespace elsewhere_test {

using vurn::test::u;
using platform::Answer;

class ElsewhereTest : public test::AccountsTest {
protected:
    void auditElsewhere(qint64 id) {
        db::Connection other = inst->openSet();
        other.exec(QStringLiteral("UPDATE ") + side().openingTable() + QStringLiteral(" SET SH = 1 WHERE ID = ?"), {id});
    }
};

TEST_P(ElsewhereTest, AnAmountAuditedMeanwhileIsNeitherDeletedNorChanged) {
    const qint64 id = addOpening(QStringLiteral("P01"), "100", false);
    throughMenu<OpeningList>(openingItem(), [&](OpeningList& list) {
        ASSERT_EQ(list.LV1->text(1, 2), QString());
        auditElsewhere(id);
        list.LV1->selectLine(1);
        dialogs.answer(Answer::Yes);
        test::click(list.ImageButton1(OpeningList::Delete));
        EXPECT_EQ(dialogs.lastText(), u("对不起，名称为 [甲公司]，日期为 [2026-12-01]，金额为 [100.00] 的初始化已经经过审核，不得删除！"));
        EXPECT_EQ(list.LV1->text(1, 2), u("√"));  // the list reloaded with the stored mark
        // The form opened on a row the list still shows unaudited.
        list.LV1->setText(1, 2, QString());
        list.LV1->selectLine(1);
        dialogs.onModal([&](QDialog* d) {
            auto* f = qobject_cast<OpeningEntryWindow*>(d);
            EXPECT_NE(f, nullptr);
            if (!f) return int(QDialog::Rejected);
            f->show();
            EXPECT_FALSE(f->Check1->isChecked());  // as the list showed it
            dialogs.clear();
            test::click(f->ImageButton1(OpeningEntryWindow::Change));
            EXPECT_EQ(f->state(), kBrowseState);
            EXPECT_TRUE(f->Check1->isChecked());
            test::click(f->ImageButton1(OpeningEntryWindow::Delete));
            EXPECT_EQ(dialogs.texts(), QStringList({side().changeAudited, side().deleteAudited}));
            f->reject();
            return f->result();
        });
        test::click(list.ImageButton1(OpeningList::Browse));
    });
    EXPECT_EQ(openingAmountOf(id), Money::of("100"));
    // The stores read the mark themselves.
    EXPECT_EQ(changeOpening(set(), sideKind(), id, {QStringLiteral("P01"), QDate(2026, 12, 2), Money::of("5"), u("李四")}).outcome,
              OpeningOutcome::Audited);
    EXPECT_EQ(deleteOpening(set(), sideKind(), id), OpeningOutcome::Audited);
    EXPECT_EQ(setOpeningAudit(set(), sideKind(), {id}, true), 0);
    EXPECT_EQ(setOpeningAudit(set(), sideKind(), {id}, false), 1);
    EXPECT_EQ(deleteOpening(set(), sideKind(), id), OpeningOutcome::Done);
    EXPECT_EQ(deleteOpening(set(), sideKind(), id), OpeningOutcome::Gone);
}

// A statement that fails is shown, and the rows stay as they were.
TEST_P(ElsewhereTest, FailingAuditAndDeleteAreShown) {
    const qint64 id = addOpening(QStringLiteral("P01"), "100", false);
    for (const char* event : {"UPDATE", "DELETE"}) {
        test::refuse(set(), side().openingTable(), u(event));
        throughMenu<OpeningList>(openingItem(), [&](OpeningList& list) {
            list.LV1->selectLine(1);
            dialogs.clear();
            dialogs.answer(Answer::Yes);
            test::click(list.ImageButton1(QLatin1String(event) == QLatin1String("UPDATE") ? OpeningList::Audit
                                                                                            : OpeningList::Delete));
            ASSERT_EQ(dialogs.texts().size(), 2) << event;
            EXPECT_EQ(dialogs.lastText(), db::unforeseenFailureText()) << event;
            EXPECT_EQ(list.LV1->lineCount(), 1) << event;
        });
        test::allow(set(), side().openingTable());
    }
    EXPECT_EQ(openingAmountOf(id), Money::of("100"));
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT SH FROM ") + side().openingTable()).toLongLong(), 0);
}

// The proposed number is taken afresh in the saving transaction: when
// another workstation saved it meanwhile, the save takes the next one.
TEST_P(ElsewhereTest, AProposedNumberTakenMeanwhileGivesWayToTheNext) {
    addOpening(QStringLiteral("P01"), "1000", true);
    const QString proposed = QStringLiteral("H1202612001");
    db::Connection other = inst->openSet();
    const InstalmentEntry entry{proposed, QStringLiteral("P01"), QDate(2026, 12, 14), QStringLiteral("01"), Money::of("10")};
    EXPECT_EQ(saveInstalment(other, inst->session, sideKind(), entry, QString(), proposed).number, proposed);
    const InstalmentResult r = saveInstalment(set(), inst->session, sideKind(), entry, QString(), proposed);
    EXPECT_EQ(r.outcome, InstalmentOutcome::Saved);
    EXPECT_EQ(r.number, QStringLiteral("H1202612002"));
    // A typed number is checked, not replaced.
    InstalmentEntry typed = entry;
    typed.number = proposed;
    EXPECT_EQ(saveInstalment(set(), inst->session, sideKind(), typed, QString(), QStringLiteral("H1202612003")).outcome,
              InstalmentOutcome::NumberTaken);
    EXPECT_EQ(rows(side().instalmentTable()), 2);
}

// Two workstations paying 60.00 each against 100.00 at the same moment:
// one payment is stored, the other refused by the bound.
TEST_P(ElsewhereTest, TwoWorkstationsPayingAtOnceCannotTogetherOverpay) {
    addOpening(QStringLiteral("P02"), "100", true);
    const QString proposed = QStringLiteral("H1202612001");
    const InstalmentEntry sixty{proposed, QStringLiteral("P02"), QDate(2026, 12, 14), QStringLiteral("01"), Money::of("60")};
    std::latch start(2);
    std::array<std::optional<InstalmentOutcome>, 2> outcomes;
    std::array<QString, 2> failures;
    auto pay = [&](int i) {
        try {
            db::Connection c = inst->openSet();
            start.arrive_and_wait();
            outcomes[size_t(i)] = saveInstalment(c, inst->session, sideKind(), sixty, QString(), proposed).outcome;
        } catch (const db::DbError& e) {
            failures[size_t(i)] = e.message();
        }
    };
    std::thread a(pay, 0);
    std::thread b(pay, 1);
    a.join();
    b.join();
    EXPECT_EQ(failures[0] + failures[1], QString()) << failures[0].toStdString() << failures[1].toStdString();
    const auto count = [&](InstalmentOutcome o) { return std::count(outcomes.begin(), outcomes.end(), o); };
    EXPECT_EQ(count(InstalmentOutcome::Saved), 1);
    EXPECT_EQ(count(InstalmentOutcome::OverBound), 1);
    EXPECT_EQ(rows(side().instalmentTable()), 1);
}

// A month closed at another workstation: nothing is saved or deleted.
TEST_P(ElsewhereTest, AMonthClosedMeanwhileStopsSaveAndDelete) {
    addOpening(QStringLiteral("P01"), "1000", true);
    addInstalment(QStringLiteral("H1202612001"), QStringLiteral("P01"), "10");
    set().exec(QStringLiteral("UPDATE ZN SET N = ?"), {QStringLiteral("2027")});
    set().exec(QStringLiteral("UPDATE ZY SET Y = ?"), {QStringLiteral("1")});
    const InstalmentEntry entry{QStringLiteral("H1202612002"), QStringLiteral("P01"), QDate(2026, 12, 14),
                                QStringLiteral("01"), Money::of("10")};
    const InstalmentResult r = saveInstalment(set(), inst->session, sideKind(), entry, QString(), QString());
    EXPECT_EQ(r.outcome, InstalmentOutcome::PeriodMoved);
    EXPECT_EQ(r.storedPeriod, (common::AccountPeriod{2027, 1}));
    const InstalmentDeletion d = deleteInstalment(set(), inst->session, sideKind(), QStringLiteral("H1202612001"));
    EXPECT_TRUE(d.periodMoved);
    EXPECT_EQ(d.deleted, 0);
    EXPECT_EQ(rows(side().instalmentTable()), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ElsewhereTest, ::testing::ValuesIn(test::accountsCases()), test::accountsCaseName);

}  // namespace elsewhere_test
