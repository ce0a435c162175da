// The plan windows of both kinds through their menu items, as a user goes
// through them: a plan of five lines (one typed code and Right, four from the
// material picker) added and saved, browsed, modified (one line removed, one
// added) and saved by Ctrl+S, audited (modify and delete refused), its audit
// cancelled, and deleted from the list; then the refusals the forms and lists
// owe to plans they did not open or that changed elsewhere, the splitter and
// the pop-up menu.

#include "plan_fixture.h"

#include "common/capitals.h"
#include "masterdata/pickers/FrmCLXZ.h"
#include "plans/FrmGCJHALL.h"
#include "plans/FrmGCJHALLGL.h"
#include "plans/FrmGCJHCX.h"
#include "plans/FrmGCJHM.h"
#include "plans/FrmGCJHMGL.h"
#include "plans/commands.h"
#include "platform/commands.h"
#include "platform/report/report_output.h"
#include "platform/report/report_template.h"
#include "reports/preview_capture.h"
#include "start/MDIFrmMAIN.h"
#include "start/menu_rights.h"
#include "support/editor_keys.h"

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

namespace vurn::plans::test_plans {
namespace {

using platform::Answer;
using test::click;

// One kind of plan as its menu item reaches it.
struct KindCase {
    PlanKind kind;
    const char* item;
    const char* log;
    const char* pickerQuestion;
};
const KindCase kKindCases[] = {
    {PlanKind::Project, "GCJH", "操作整个工程计划", "您确认要将选择的物资信息增加到[全部工程计划]中吗？"},
    {PlanKind::Month, "MONJH", "操作各月工程计划", "您确认要将选择的物资信息增加到[月份工程计划]中吗？"},
};

class PlanWindowTest : public PlanTest {
protected:
    void SetUp() override {
        PlanTest::SetUp();
        if (HasFatalFailure()) return;
        material("0101006", "钢筋", "Φ8", "吨");
        RegisterPlanCommands(Commands());
        // The installation's session and databases become the running program's.
        p.session = inst->session;
        p.session.OperatorRights = Rights::all();
        p.dbs.CommonDatabase = std::move(inst->dbs.CommonDatabase);
        p.dbs.AccountSetDatabase = std::move(inst->dbs.AccountSetDatabase);
        p.endProgram = [](int) {};
        handedOver = true;
        main = std::make_unique<start::MDIFrmMAIN>(p);
        main->applyMenuStates(start::MenuStatesAfterLogin(Rights::all(), true));
        main->refreshStatusBar();
    }
    void TearDown() override {
        main.reset();
        Commands().clear();
        handedOver = false;
        inst->dbs.CommonDatabase = std::move(p.dbs.CommonDatabase);
        inst->dbs.AccountSetDatabase = std::move(p.dbs.AccountSetDatabase);
        PlanTest::TearDown();
    }
    db::Databases& dbs() override { return handedOver ? p.dbs : inst->dbs; }
    Session& session() override { return handedOver ? p.session : inst->session; }

    // Types into the grid's floating editor, key by key, over what it holds.
    static void typeCell(common::EntryGrid& g, int row, int col, const char* text) {
        g.setCurrent(row, col);
        g.editor()->selectAll();
        QTest::keyClick(g.editor(), Qt::Key_Backspace);
        for (const char* c = text; *c; ++c) QTest::keyClick(g.editor(), *c);
    }

    // The next modal window is the material picker: marks the codes and chooses.
    void pickNext(const QStringList& codes) {
        dialogs.onModal([codes](QDialog* d) {
            auto* picker = qobject_cast<masterdata::FrmCLXZ*>(d);
            EXPECT_NE(picker, nullptr);
            if (!picker) return int(QDialog::Rejected);
            picker->show();
            QTreeWidgetItem* root = picker->TV1->node(QStringLiteral("root"));
            EXPECT_NE(root, nullptr);
            if (!root) return int(QDialog::Rejected);
            QTest::mouseClick(picker->TV1->viewport(), Qt::LeftButton, {}, picker->TV1->visualItemRect(root).center());
            for (int line = 1; line <= picker->LV1->lineCount(); ++line)
                picker->LV1->setLineChecked(line, codes.contains(picker->LV1->text(line, 0)));
            QTest::keyClick(picker->TB1, Qt::Key_Y, Qt::ControlModifier);
            return picker->result();
        });
    }

    // Opens the kind's list through its menu item and drives it.
    void runList(const KindCase& c, std::function<void(PlanList&)> drive) {
        dialogs.onModal([drive](QDialog* d) {
            auto* list = qobject_cast<PlanList*>(d);
            EXPECT_NE(list, nullptr) << d->metaObject()->className();
            if (!list) return int(QDialog::Rejected);
            list->show();
            drive(*list);
            if (list->isVisible()) list->reject();
            return list->result();
        });
        EXPECT_EQ(main->runCommand(QString::fromLatin1(c.item), start::CommandSource::Menu), start::CommandOutcome::Done);
    }
    // The next modal window is the kind's entry form.
    void nextForm(std::function<void(PlanEntryWindow&)> drive) {
        dialogs.onModalWindow<PlanEntryWindow>(std::move(drive));
    }

    QStringList logActions() {
        QStringList out;
        db::Statement st(set(), QStringLiteral("SELECT MC FROM DLOGO"));
        st.exec();
        while (st.next()) out << st.text(0);
        return out;
    }
    QString stored(PlanKind kind, const char* column, const QString& number) {
        return set().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE BH = ?").arg(QLatin1String(column), planKind(kind).headTable),
                            {number}).toString();
    }

    Program p;
    bool handedOver = false;
    std::unique_ptr<start::MDIFrmMAIN> main;
};

TEST_P(PlanWindowTest, PlanGoesFromAddToDeleteThroughTheMenuItem) {
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(c.item);
        const PlanKind kind = c.kind;
        const bool monthly = kind == PlanKind::Month;
        const QString number = planKind(kind).letter + QStringLiteral("12202601001");
        const QString lineTable = planKind(kind).lineTable;
        dialogs.clear();
        runList(c, [&](PlanList& list) {
            EXPECT_EQ(list.metaObject()->className(),
                      QByteArray(monthly ? "vurn::plans::FrmGCJHMGL" : "vurn::plans::FrmGCJHALLGL"));
            EXPECT_EQ(list.LVL->lineCount(), 0);

            // Added: one line by its typed code and Right, four from the picker.
            nextForm([&](PlanEntryWindow& w) {
                EXPECT_EQ(w.metaObject()->className(),
                          QByteArray(monthly ? "vurn::plans::FrmGCJHM" : "vurn::plans::FrmGCJHALL"));
                EXPECT_EQ(w.Label2(5)->text(), u8("[增加状态]"));
                EXPECT_EQ(w.TB1(0)->text(), number);
                EXPECT_EQ(w.TB1(1)->text(), u8("张三"));
                EXPECT_EQ(w.TB1(4)->text(), u8("十二号账套"));
                EXPECT_EQ(w.Label4->text(), u8("[人民币]"));
                if (monthly) {
                    EXPECT_EQ(w.CB1->count(), 2);
                    EXPECT_EQ(w.CB1->itemText(0), QStringLiteral("2025"));
                    EXPECT_EQ(w.CB1->currentText(), QStringLiteral("2026"));
                    EXPECT_EQ(w.CY1->currentText(), QStringLiteral("1"));
                    w.CY1->setCurrentIndex(2);  // March
                }
                w.DTP1->setDate(QDate(2026, 1, 10));
                common::EntryGrid& g = *w.MFG1;
                typeCell(g, 1, 2, "0101001");
                QTest::keyClick(g.editor(), Qt::Key_Right);
                EXPECT_EQ(g.text(1, 3), u8("螺纹钢"));
                EXPECT_EQ(g.rows(), 3);
                typeCell(g, 1, 8, "2");
                typeCell(g, 1, 9, "100");
                g.setCurrent(2, 3);
                ASSERT_TRUE(g.pickerButton()->isVisible());
                pickNext({"0101002", "0101003", "0101004", "0101005"});
                dialogs.answer(Answer::Yes);
                click(g.pickerButton());
                EXPECT_EQ(dialogs.texts(), QStringList{u8(c.pickerQuestion)});
                for (int r = 2; r <= 5; ++r) typeCell(g, r, 9, "10");
                EXPECT_EQ(w.TB1(3)->text(), u8("壹佰肆拾元整      140.00"));

                dialogs.clear();
                dialogs.answer(Answer::Yes);
                click(w.ImageButton1(PlanEntryWindow::Save));
                EXPECT_EQ(dialogs.texts(), (QStringList{u8("您确认要对编号为 [%1] 的工程计划进行保存吗？").arg(number),
                                                        u8("编号为 [%1] 的工程计划已经保存成功！").arg(number)}));
                EXPECT_EQ(w.Label2(5)->text(), u8("[浏览状态]"));
                EXPECT_FALSE(w.TB1(0)->isEnabled());
                EXPECT_EQ(g.rows(), 6);  // the five lines, no empty one
            });
            click(list.ImageButton1(PlanList::Add));
            EXPECT_EQ(storedLines(kind, number), (QStringList{"0101001|2.0000|100.00", "0101002|0.0000|10.00",
                                                              "0101003|0.0000|10.00", "0101004|0.0000|10.00",
                                                              "0101005|0.0000|10.00"}));
            if (monthly) {
                EXPECT_EQ(stored(kind, "ZN", number), QStringLiteral("2026"));
                EXPECT_EQ(stored(kind, "ZY", number), QStringLiteral("3"));
            }
            ASSERT_EQ(list.LVL->lineCount(), 1);  // refilled behind the form
            EXPECT_EQ(list.LVL->text(1, 0), number);

            // Browsed and modified: 水泥 removed, 钢筋 added, saved by Ctrl+S.
            list.LVL->selectLine(1);
            nextForm([&](PlanEntryWindow& w) {
                EXPECT_EQ(w.Label2(5)->text(), u8("[浏览状态]"));
                EXPECT_EQ(w.DTP1->date(), QDate(2026, 1, 10));  // the stored date
                if (monthly) {
                    EXPECT_EQ(w.CY1->currentText(), QStringLiteral("3"));
                }
                common::EntryGrid& g = *w.MFG1;
                dialogs.clear();
                dialogs.answer(Answer::Yes);
                click(w.ImageButton1(PlanEntryWindow::Modify));
                EXPECT_EQ(w.Label2(5)->text(), u8("[修改状态]"));
                g.setCurrent(2, 3);
                dialogs.answer(Answer::Yes);
                click(w.ImageButton1(PlanEntryWindow::DeleteLine));
                const int last = g.rows() - 1;
                typeCell(g, last, 2, "0101006");
                QTest::keyClick(g.editor(), Qt::Key_Right);
                typeCell(g, last, 8, "1.5");
                typeCell(g, last, 9, "7.5");
                dialogs.answer(Answer::Yes);
                QTest::keyClick(w.TB1(1), Qt::Key_S, Qt::ControlModifier);
                EXPECT_EQ(dialogs.texts(), (QStringList{u8("您确认要对编号为 [%1] 的工程计划进行修改吗？").arg(number),
                                                        u8("您确认要将编号为 [水泥] 的明细物资删除吗？"),
                                                        u8("您确认要对编号为 [%1] 的工程计划进行修改保存吗？").arg(number),
                                                        u8("编号为 [%1] 的工程计划已经保存成功！").arg(number)}));
            });
            click(list.ImageButton1(PlanList::Browse));
            EXPECT_EQ(storedLines(kind, number), (QStringList{"0101001|2.0000|100.00", "0101003|0.0000|10.00",
                                                              "0101004|0.0000|10.00", "0101005|0.0000|10.00",
                                                              "0101006|1.5000|7.50"}));
            EXPECT_EQ(stored(kind, "DJE", number), MoneyToChineseCapitals(Money::of("137.5")) + QStringLiteral("      137.50"));
            EXPECT_EQ(set().scalar(QStringLiteral("SELECT RQ FROM %1").arg(planKind(kind).headTable)).toDate(),
                      QDate(2026, 1, 10));

            // Audited: the form refuses modify, delete and delete line.
            dialogs.clear();
            list.LVL->selectLine(1);
            dialogs.answer(Answer::Yes);
            click(list.ImageButton1(PlanList::Audit));
            EXPECT_EQ(dialogs.texts(), QStringList{u8("您确认要审核编号为 [%1] 的工程计划吗？").arg(number)});
            EXPECT_EQ(list.LVL->text(1, 1), u8("√"));
            list.LVL->selectLine(1);
            nextForm([&](PlanEntryWindow& w) {
                EXPECT_TRUE(w.Check1->isChecked());
                dialogs.clear();
                for (int b : {PlanEntryWindow::Modify, PlanEntryWindow::Delete, PlanEntryWindow::DeleteLine})
                    click(w.ImageButton1(b));
                EXPECT_EQ(dialogs.texts(), (QStringList{u8("对不起，编号为 [%1] 的工程计划已经经过审核，不得进行修改！").arg(number),
                                                        u8("对不起，编号为 [%1] 的工程计划已经经过审核，不得删除！").arg(number),
                                                        u8("对不起，编号为 [%1] 的工程计划已经经过审核，不得删除！").arg(number)}));
            });
            click(list.ImageButton1(PlanList::Browse));
            list.LVL->selectLine(1);
            dialogs.clear();
            click(list.ImageButton1(PlanList::Delete));
            EXPECT_EQ(dialogs.texts(), QStringList{u8("对不起，编号为 [%1] 的工程计划已经经过审核。不得删除！").arg(number)});

            // Its audit cancelled, it is deleted.
            dialogs.clear();
            list.LVL->selectLine(1);
            dialogs.answer(Answer::Yes);
            click(list.ImageButton1(PlanList::CancelAudit));
            EXPECT_EQ(list.LVL->text(1, 1), QString());
            EXPECT_EQ(stored(kind, "SH", number), QStringLiteral("0"));
            list.LVL->selectLine(1);
            dialogs.answer(Answer::Yes);
            click(list.ImageButton1(PlanList::Delete));
            EXPECT_EQ(dialogs.texts(), (QStringList{u8("您确认要将编号为 [%1] 的工程计划取消审核吗？").arg(number),
                                                    u8("您确认要将编号为 [%1] 的工程计划删除吗？").arg(number)}));
            EXPECT_EQ(list.LVL->lineCount(), 0);
        });
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + planKind(kind).headTable), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + lineTable), 0);
        EXPECT_TRUE(logActions().contains(u8(c.log)));
    }
}

// The plan grid: four editable columns the arrows walk, digits and a point
// only in the name, quantity and amount cells, and a figure beyond the money
// range refused at the save, naming its line.
TEST_P(PlanWindowTest, GridTakesDigitsAndWalksItsFourColumns) {
    FrmGCJHALL w(session(), dbs());
    w.show();
    common::EntryGrid& g = *w.MFG1;
    g.setRows(4);
    struct Typed {
        int col;
        const char* keys;
        const char* cell;
    } typed[] = {{2, "A-1 x", "A-1 x"}, {3, "ab1.5", "1.5"}, {8, "-2.5", "2.5"}, {9, "1e3", "13"}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.keys);
        typeCell(g, 1, t.col, t.keys);
        EXPECT_EQ(g.text(1, t.col), QString::fromLatin1(t.cell));
    }
    struct Arrow {
        int row, col;
        Qt::Key key;
        int toRow, toCol;
    } arrows[] = {
        {1, 3, Qt::Key_Right, 1, 8}, {1, 8, Qt::Key_Right, 1, 9}, {1, 9, Qt::Key_Right, 1, 9},
        {1, 9, Qt::Key_Left, 1, 8},  {1, 8, Qt::Key_Left, 1, 3},  {1, 3, Qt::Key_Left, 1, 2},
        {1, 2, Qt::Key_Left, 1, 2},  {1, 8, Qt::Key_Up, 1, 8},    {2, 8, Qt::Key_Up, 1, 8},
        {3, 9, Qt::Key_Down, 3, 9},  {2, 9, Qt::Key_Down, 3, 9},
    };
    for (const Arrow& a : arrows) {
        SCOPED_TRACE(QTest::toString(a.key));
        g.setCurrent(a.row, a.col);
        QTest::keyClick(g.editor(), a.key);
        EXPECT_EQ(g.row(), a.toRow);
        EXPECT_EQ(g.col(), a.toCol);
        EXPECT_EQ(g.pickerButton()->isVisible(), g.col() == 3);
    }
    // An unknown code: the message names it, the editor empties, nothing moves.
    typeCell(g, 2, 2, "9999");
    QTest::keyClick(g.editor(), Qt::Key_Right);
    EXPECT_EQ(dialogs.texts(), QStringList{u8("对不起，物资编码为 [9999] 的物资不存在，请重新输入！")});
    EXPECT_EQ(g.col(), 2);
    EXPECT_EQ(g.rows(), 4);

    typeCell(g, 1, 2, "0101001");
    typeCell(g, 1, 9, "99999999999999999");
    dialogs.clear();
    click(w.ImageButton1(PlanEntryWindow::Save));
    EXPECT_EQ(dialogs.texts(), QStringList{u8("第 1 行：数量或金额超出范围")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GCJHT_ALL")), 0);
}

// A code cell holding only characters no engine stores (pasted, say) is a
// line without a code: the plan stores the other line alone, and its total
// holds that line's amount alone.
TEST_P(PlanWindowTest, ACodeCellOfUnstoredCharactersIsNoLine) {
    const QStringList unstored = {QString(QChar(u'\0')), QString(QChar(0xFFFF)), QString(QChar(0xDC00))};
    for (const KindCase& c : kKindCases) {
        for (const QString& t : unstored) {
            SCOPED_TRACE(std::string(c.item) + " U+" + QString::number(t.at(0).unicode(), 16).toStdString());
            std::unique_ptr<PlanEntryWindow> w;
            if (c.kind == PlanKind::Month) w = std::make_unique<FrmGCJHM>(session(), dbs());
            else w = std::make_unique<FrmGCJHALL>(session(), dbs());
            w->show();
            common::EntryGrid& g = *w->MFG1;
            g.setRows(3);
            g.setText(1, 2, QStringLiteral("0101001"));
            g.setText(1, 9, QStringLiteral("100"));
            g.setText(2, 2, t);
            g.setText(2, 9, QStringLiteral("50"));
            dialogs.clear();
            dialogs.answer(Answer::Yes);
            click(w->ImageButton1(PlanEntryWindow::Save));
            const QString number = w->TB1(0)->text();
            EXPECT_EQ(dialogs.lastText(), u8("编号为 [%1] 的工程计划已经保存成功！").arg(number));
            EXPECT_EQ(storedLines(c.kind, number), QStringList{QStringLiteral("0101001|0.0000|100.00")});
            EXPECT_EQ(stored(c.kind, "DJE", number), MoneyToChineseCapitals(Money::of("100")) + QStringLiteral("      100.00"));
        }
    }
}

// The form's Ctrl keys move the focus to their boxes; the number box, once
// disabled, takes none.
TEST_P(PlanWindowTest, CtrlKeysFocusTheHeadBoxes) {
    savePlan(PlanKind::Month, QStringLiteral("M1"), {});
    FrmGCJHM w(session(), dbs());
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    struct Key {
        Qt::Key key;
        QWidget* focus;
    } keys[] = {{Qt::Key_B, w.TB1(1)}, {Qt::Key_H, w.TB1(2)}, {Qt::Key_M, w.TB1(4)},
                {Qt::Key_T, w.DTP1},   {Qt::Key_N, w.TB1(0)}};
    for (const Key& k : keys) {
        SCOPED_TRACE(QTest::toString(k.key));
        QTest::keyClick(QApplication::focusWidget(), k.key, Qt::ControlModifier);
        EXPECT_TRUE(k.focus->hasFocus() || k.focus->isAncestorOf(QApplication::focusWidget()));
    }
    ASSERT_TRUE(w.openStored(QStringLiteral("M1")));
    w.TB1(1)->setFocus();
    QTest::keyClick(w.TB1(1), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(w.TB1(1)->hasFocus());
}

// A line deleted while its cell's editor is open leaves nothing to undo:
// Undo and Redo, by key and by the editor's menu, bring back no deleted
// figure, and the save keeps the other line alone.
TEST_P(PlanWindowTest, ADeletedLinesTextCannotBeUndoneBackIntoIt) {
    savePlan(PlanKind::Project, QStringLiteral("J1"), {line("0101001", "2", "100"), line("0101002", "1", "10")});
    FrmGCJHALL w(session(), dbs());
    w.show();
    ASSERT_TRUE(w.openStored(QStringLiteral("J1")));
    dialogs.answer(Answer::Yes);
    click(w.ImageButton1(PlanEntryWindow::Modify));
    common::EntryGrid& g = *w.MFG1;
    QLineEdit* e = g.editor();
    typeCell(g, 1, 9, "155");
    ASSERT_EQ(g.text(1, 9), QStringLiteral("155"));
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(w.ImageButton1(PlanEntryWindow::DeleteLine));
    ASSERT_EQ(dialogs.texts(), QStringList{u8("您确认要将编号为 [螺纹钢] 的明细物资删除吗？")});
    ASSERT_TRUE(e->isVisible());
    EXPECT_EQ(e->text(), QString());
    const std::function<void()> steps[] = {
        [&] { vurn::test::byMenu(e, QKeySequence::Undo); }, [&] { vurn::test::byMenu(e, QKeySequence::Redo); },
        [&] { vurn::test::standardKey(e, QKeySequence::Undo); }, [&] { vurn::test::standardKey(e, QKeySequence::Redo); }};
    for (const auto& step : steps) {
        step();
        EXPECT_EQ(e->text(), QString());
        EXPECT_EQ(g.text(1, 9), QString());
    }
    for (int c = 1; c < g.cols(); ++c) EXPECT_EQ(g.text(1, c), QString()) << "column " << c;

    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(w.ImageButton1(PlanEntryWindow::Save));
    ASSERT_EQ(dialogs.lastText(), u8("编号为 [J1] 的工程计划已经保存成功！"));
    EXPECT_EQ(storedLines(PlanKind::Project, QStringLiteral("J1")), QStringList{"0101002|1.0000|10.00"});
}

// A form refuses to modify or delete a plan it did not open or save, a
// monthly plan needs a whole year, and the add button clears the audit mark
// of the plan shown before.
TEST_P(PlanWindowTest, FormsRefuseWhatTheyDidNotOpen) {
    savePlan(PlanKind::Project, QStringLiteral("J1"), {line("0101001", "2", "100")});
    ASSERT_TRUE(SetPlanAudit(set(), PlanKind::Project, QStringLiteral("J1"), true));
    FrmGCJHALL w(session(), dbs());
    w.show();
    // A number typed while adding never reaches the plan stored under it.
    w.TB1(0)->setText(QStringLiteral("J1"));
    click(w.ImageButton1(PlanEntryWindow::Modify));
    click(w.ImageButton1(PlanEntryWindow::Delete));
    click(w.ImageButton1(PlanEntryWindow::DeleteLine));
    w.TB1(0)->setText(QStringLiteral("J9"));
    click(w.ImageButton1(PlanEntryWindow::Print));
    EXPECT_EQ(dialogs.texts(), (QStringList{u8("对不起，当前计划没有保存，不得进行修改！"), u8("对不起，当前计划没有保存，不得删除！"),
                                            u8("在 [浏览状态] 下不得删除明细。\r如果需要删除明细物资，请单击 [修改] 按钮！"),
                                            u8("对不起，当前计划没有保存，不得进行打印！")}));
    QTest::keyClick(w.TB1(0), Qt::Key_Z);  // typed: its holder is refused before the question
    w.TB1(0)->setText(QStringLiteral("J1"));
    dialogs.clear();
    QTest::keyClick(w.TB1(1), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts(), QStringList{u8("对不起，该计划编号已经存在，请重新输入！")});

    // The audited plan opened, then a new one added: no mark is carried over.
    ASSERT_TRUE(w.openStored(QStringLiteral("J1")));
    EXPECT_TRUE(w.Check1->isChecked());
    click(w.ImageButton1(PlanEntryWindow::Add));
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_TRUE(w.TB1(4)->text().isEmpty());  // the whole-project form empties the project name
    EXPECT_EQ(w.storedNumber(), QString());

    FrmGCJHM m(session(), dbs());
    m.show();
    m.TB1(4)->setText(u8("三号楼"));
    typeCell(*m.MFG1, 1, 2, "0101001");
    for (const char* year : {"20x6", "", "0", "-1"}) {
        SCOPED_TRACE(year);
        m.CB1->setEditText(QString::fromLatin1(year));
        dialogs.clear();
        click(m.ImageButton1(PlanEntryWindow::Save));
        EXPECT_EQ(dialogs.texts(), QStringList{u8("对不起，请输入正确的计划年份！")});
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GCJHT_M")), 0);
    m.CB1->setEditText(QStringLiteral("2027"));
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(m.ImageButton1(PlanEntryWindow::Save));
    EXPECT_EQ(stored(PlanKind::Month, "ZN", QStringLiteral("M12202601001")), QStringLiteral("2027"));
    // The monthly form's add keeps the project name, year and month.
    click(m.ImageButton1(PlanEntryWindow::Add));
    EXPECT_EQ(m.TB1(4)->text(), u8("三号楼"));
    EXPECT_EQ(m.CB1->currentText(), QStringLiteral("2027"));
    EXPECT_EQ(m.TB1(0)->text(), QStringLiteral("M12202601002"));
    // A save in the browse state does nothing.
    ASSERT_TRUE(m.openStored(QStringLiteral("M12202601001")));
    dialogs.clear();
    click(m.ImageButton1(PlanEntryWindow::Save));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// Plans changed by another workstation after the list was filled: its
// delete, audit and cancel follow the stored mark.
TEST_P(PlanWindowTest, ListFollowsTheStoredAuditMark) {
    savePlan(PlanKind::Project, QStringLiteral("J1"), {line("0101001", "2", "100")});
    savePlan(PlanKind::Project, QStringLiteral("J2"), {line("0101001", "2", "100")});
    FrmGCJHALLGL list(session(), dbs());
    list.show();
    ASSERT_EQ(list.LVL->lineCount(), 2);
    db::Connection other = inst->openSet(QStringLiteral("12"));
    const QString first = list.LVL->text(1, 0);
    struct Step {
        const char* elsewhere;  // what another workstation does first
        int command;
        QStringList texts;
        const char* markAfter;
    } steps[] = {
        {"UPDATE GCJHT_ALL SET SH = 1", PlanList::Delete,
         {u8("您确认要将编号为 [%1] 的工程计划删除吗？").arg(first),
          u8("对不起，编号为 [%1] 的工程计划已经经过审核。不得删除！").arg(first)},
         ""},  // refused, not refilled
        {nullptr, PlanList::Audit,
         {u8("您确认要审核编号为 [%1] 的工程计划吗？").arg(first),
          u8("对不起，编号为 [%1] 的工程计划已经审核，不得再次审核！").arg(first)},
         "√"},
        {"UPDATE GCJHT_ALL SET SH = 0", PlanList::CancelAudit,
         {u8("您确认要将编号为 [%1] 的工程计划取消审核吗？").arg(first),
          u8("对不起，编号为 [%1] 的工程计划没有经过审核，不得取消审核！").arg(first)},
         ""},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.command);
        if (st.elsewhere) other.exec(QString::fromLatin1(st.elsewhere));
        dialogs.clear();
        list.LVL->selectLine(1);
        dialogs.answer(Answer::Yes);
        click(list.ImageButton1(st.command));
        EXPECT_EQ(dialogs.texts(), st.texts);
        EXPECT_EQ(list.LVL->text(1, 0), first);
        EXPECT_EQ(list.LVL->text(1, 1), u8(st.markAfter));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GCJHT_ALL")), 2);
}

// The pop-up's tools follow the last selected plan; its audit tool asks each
// plan by its own mark and refills after a Yes.
TEST_P(PlanWindowTest, PopupFollowsTheLastSelectedPlan) {
    savePlan(PlanKind::Month, QStringLiteral("M1"), {}, 2026, 3);
    savePlan(PlanKind::Month, QStringLiteral("M2"), {}, 2026, 4);
    ASSERT_TRUE(SetPlanAudit(set(), PlanKind::Month, QStringLiteral("M1"), true));
    FrmGCJHMGL list(session(), dbs());
    list.show();
    const auto tools = [&] {
        QStringList out;
        for (QAction* a : list.popupMenu()->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + u':' + a->text());
        return out;
    };
    struct Case {
        QStringList selected;
        const char* auditTool;
    } cases[] = {{{"M1"}, "取消审核工程计划"}, {{"M2"}, "审核工程计划"}, {{"M1", "M2"}, "取消审核工程计划"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.auditTool);
        for (int line = 1; line <= list.LVL->lineCount(); ++line)
            list.LVL->selectLine(line, c.selected.contains(list.LVL->text(line, 0)));
        EXPECT_EQ(tools(), (QStringList{u8("WMX:浏览工程计划详细资料"), "-", u8("JHADD:新增工程计划"), u8("JHDEL:删除工程计划"),
                                        QStringLiteral("SFHG:") + u8(c.auditTool), "-", u8("FMX:工程计划信息查询")}));
    }
    // Both selected: M2 (first in the list) is asked first (No), then M1 (Yes), which alone changes.
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::Yes);
    list.toolClicked(QStringLiteral("SFHG"));
    EXPECT_EQ(dialogs.texts(), (QStringList{u8("您确认要审核编号为 [M2] 的工程计划吗？"),
                                            u8("您确认要将编号为 [M1] 的工程计划取消审核吗？")}));
    EXPECT_EQ(stored(PlanKind::Month, "SH", QStringLiteral("M1")), QStringLiteral("0"));
    EXPECT_EQ(stored(PlanKind::Month, "SH", QStringLiteral("M2")), QStringLiteral("0"));
    EXPECT_TRUE(list.LVL->selectedLines().isEmpty());  // refilled
    // The monthly list shows every period and has no Ctrl+F.
    EXPECT_EQ(list.LVL->text(1, 0), QStringLiteral("M2"));
    EXPECT_EQ(list.LVL->text(1, 7), QStringLiteral("2026"));
    EXPECT_EQ(list.LVL->text(1, 8), QStringLiteral("4"));
    EXPECT_FALSE(list.keys().press(u'F'));
}

// A line whose material left the account set's catalogue copy shows in the
// line pane and the form (with empty names) and survives a modify-save.
TEST_P(PlanWindowTest, LineWhoseMaterialIsGoneShowsAndSurvives) {
    savePlan(PlanKind::Project, QStringLiteral("J1"), {line("0101001", "2", "100"), line("0101002", "1", "5")});
    set().exec(QStringLiteral("DELETE FROM WZLB WHERE WZBM = ?"), {QStringLiteral("0101001")});
    FrmGCJHALLGL list(session(), dbs());
    list.show();
    list.LVL->selectLine(1);
    list.showLines();
    ASSERT_EQ(list.LVR->lineCount(), 2);
    EXPECT_EQ(list.LVR->text(1, 0), QStringLiteral("0101001"));
    EXPECT_EQ(list.LVR->text(1, 1), QString());
    EXPECT_EQ(list.LVR->text(1, 7), QStringLiteral("100.00"));
    EXPECT_EQ(list.LVR->text(2, 1), u8("水泥"));

    nextForm([&](PlanEntryWindow& w) {
        ASSERT_EQ(w.MFG1->rows(), 3);
        EXPECT_EQ(w.MFG1->text(1, 2), QStringLiteral("0101001"));
        dialogs.answer(Answer::Yes);
        click(w.ImageButton1(PlanEntryWindow::Modify));
        dialogs.answer(Answer::Yes);
        click(w.ImageButton1(PlanEntryWindow::Save));
        EXPECT_EQ(dialogs.lastText(), u8("编号为 [J1] 的工程计划已经保存成功！"));
        EXPECT_EQ(w.MFG1->rows(), 3);
    });
    click(list.ImageButton1(PlanList::Browse));
    EXPECT_EQ(storedLines(PlanKind::Project, QStringLiteral("J1")),
              (QStringList{"0101001|2.0000|100.00", "0101002|1.0000|5.00"}));
}

// Printing: the list prints each selected plan from its row's stored values
// and goes on after a plan deleted meanwhile; a failure ends the pass. The
// form prints its boxes as they stand.
TEST_P(PlanWindowTest, PrintsFromTheListRowsAndTheFormsBoxes) {
    using platform::report::Role;
    platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
    savePlan(PlanKind::Month, QStringLiteral("M1"), {line("0101001", "2", "100")}, 2026, 5);
    savePlan(PlanKind::Month, QStringLiteral("M2"), {line("0101001", "2", "100")}, 2025, 12);
    FrmGCJHMGL list(session(), dbs());
    list.show();
    ASSERT_EQ(list.LVL->lineCount(), 2);
    list.LVL->selectLine(1);
    list.LVL->selectLine(2);
    ASSERT_EQ(list.LVL->text(1, 0), QStringLiteral("M2"));
    inst->openSet(QStringLiteral("12")).exec(QStringLiteral("DELETE FROM GCJHT_M WHERE BH = ?"), {QStringLiteral("M2")});
    platform::report::Document shown;
    test::capturePreview(dialogs, shown);
    click(list.ImageButton1(PlanList::Print));
    EXPECT_EQ(dialogs.texts(), QStringList{u8("对不起，当前计划没有保存，不得进行打印！")});
    ASSERT_EQ(shown.pageCount(), 1);
    EXPECT_TRUE(shown.pages[0].texts(Role::Subtitle).contains(u8("2026 年 5 月")));
    EXPECT_NE(shown.pages[0].findText(Role::Footer, u8("张三")), nullptr);

    // The form prints the year as its box shows it, not as stored.
    FrmGCJHM form(session(), dbs());
    ASSERT_TRUE(form.openStored(QStringLiteral("M1")));
    form.CB1->setEditText(QStringLiteral("2030"));
    test::capturePreview(dialogs, shown);
    click(form.ImageButton1(PlanEntryWindow::Print));
    ASSERT_EQ(shown.pageCount(), 1);
    EXPECT_TRUE(shown.pages[0].texts(Role::Subtitle).contains(u8("2030 年 5 月")));

    // Without the template the first plan's message ends the pass.
    savePlan(PlanKind::Month, QStringLiteral("M3"), {}, 2026, 6);
    list.refresh();
    QTemporaryDir empty;
    platform::report::setTemplateFolder(empty.path());
    for (int line = 1; line <= list.LVL->lineCount(); ++line) list.LVL->selectLine(line);
    dialogs.clear();
    click(list.ImageButton1(PlanList::Print));
    EXPECT_EQ(dialogs.texts(), QStringList{platform::report::missingTemplateText()});
    platform::report::setTemplateFolder(QString());
}

// Commands over several selected plans go row by row in list order.
TEST_P(PlanWindowTest, SeveralSelectedPlansGoRowByRow) {
    savePlan(PlanKind::Project, QStringLiteral("J1"), {line("0101002", "1", "1"), line("0101001", "1", "1")});
    savePlan(PlanKind::Project, QStringLiteral("J2"), {line("0101003", "1", "1")});
    savePlan(PlanKind::Project, QStringLiteral("J3"), {line("0101004", "1", "1")});
    ASSERT_TRUE(SetPlanAudit(set(), PlanKind::Project, QStringLiteral("J2"), true));
    FrmGCJHALLGL list(session(), dbs());
    list.show();
    const auto selectAll = [&] {
        for (int line = 1; line <= list.LVL->lineCount(); ++line) list.LVL->selectLine(line);
    };
    selectAll();
    ASSERT_EQ(list.LVL->text(1, 0), QStringLiteral("J3"));  // same date: the newest row first
    list.showLines();
    QStringList codes;
    for (int line = 1; line <= list.LVR->lineCount(); ++line) codes << list.LVR->text(line, 0);
    EXPECT_EQ(codes, (QStringList{"0101004", "0101003", "0101001", "0101002"}));

    // Audit: J3 asked (Yes), J2 refused, J1 asked (No); one refill at the end.
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::No);
    click(list.ImageButton1(PlanList::Audit));
    EXPECT_EQ(dialogs.texts(), (QStringList{u8("您确认要审核编号为 [J3] 的工程计划吗？"),
                                            u8("对不起，编号为 [J2] 的工程计划已经审核，不得再次审核！"),
                                            u8("您确认要审核编号为 [J1] 的工程计划吗？")}));
    EXPECT_EQ(stored(PlanKind::Project, "SH", QStringLiteral("J3")), QStringLiteral("1"));
    EXPECT_EQ(stored(PlanKind::Project, "SH", QStringLiteral("J1")), QStringLiteral("0"));
    EXPECT_TRUE(list.LVL->selectedLines().isEmpty());

    // Browse: each selected plan in turn, the next once the form closes unsaved.
    selectAll();
    QStringList opened;
    for (int n = 0; n < 3; ++n) nextForm([&](PlanEntryWindow& w) { opened << w.TB1(0)->text(); });
    click(list.ImageButton1(PlanList::Browse));
    EXPECT_EQ(opened, (QStringList{"J3", "J2", "J1"}));

    // Delete: the audited plans refused, the first one confirmed deleted, the pass ends.
    savePlan(PlanKind::Project, QStringLiteral("J4"), {});
    list.refresh();
    selectAll();
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(list.ImageButton1(PlanList::Delete));
    EXPECT_EQ(dialogs.texts(), (QStringList{u8("您确认要将编号为 [J4] 的工程计划删除吗？")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GCJHT_ALL")), 3);
    EXPECT_EQ(list.LVL->lineCount(), 3);
}

// The splitter of each list: where the lists stand after a release, as one table.
TEST_P(PlanWindowTest, SplitterPlacesTheListsByTheBarsRelease) {
    FrmGCJHALLGL whole(session(), dbs());
    FrmGCJHMGL monthly(session(), dbs());
    struct Case {
        PlanList* list;
        const char* what;
        int releaseAt;  // the bar's left edge at the release; 0: a double click
        int leftWidth, barLeft, rightLeft, rightWidth;
    } cases[] = {
        {&whole, "middle", 5000, 4975, 5000, 5105, 4245},
        {&whole, "left of 300", 200, 2495, 2520, 2625, 6725},
        {&whole, "at 300", 300, 275, 300, 405, 8945},
        {&whole, "at 9000", 9000, 8975, 9000, 9105, 245},
        {&whole, "right of 9000", 9001, 7845, 7860, 7950, 1395},
        {&whole, "double click", 0, 7845, 7860, 7950, 1395},
        {&monthly, "middle", 5000, 4945, 5000, 5105, 4275},
        {&monthly, "left of 300", 200, 2465, 2520, 2625, 6755},
        {&monthly, "right of 9000", 9500, 7845, 7890, 7980, 1395},
        {&monthly, "double click", 0, 7845, 7890, 7980, 1395},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list->metaObject()->className()) + " " + c.what);
        platform::SplitterDrag& s = c.list->splitter();
        s.reset();
        if (c.releaseAt == 0) {
            s.press(Qt::LeftButton, 0);
            s.release(-3000);
            s.reset();
        } else {
            s.press(Qt::LeftButton, 0);
            s.release(c.releaseAt - s.layout().barLeft);
        }
        const platform::SplitterLayout& l = s.layout();
        EXPECT_EQ(l.leftWidth, c.leftWidth);
        EXPECT_EQ(l.barLeft, c.barLeft);
        EXPECT_EQ(l.rightLeft, c.rightLeft);
        EXPECT_EQ(l.rightWidth, c.rightWidth);
        EXPECT_EQ(s.dragX(), platform::SplitterDrag::kNoDrag);
    }
    // A right press while dragging ends the drag as a release would.
    platform::SplitterDrag& s = whole.splitter();
    s.reset();
    s.press(Qt::LeftButton, 0);
    s.press(Qt::RightButton, 5000 - 7860);
    EXPECT_EQ(s.layout().leftWidth, 4975);
    EXPECT_EQ(s.dragX(), platform::SplitterDrag::kNoDrag);
}

// The list's query button opens the dialog on the list's own frame; a query
// refills the list and the dialog stays open with its boxes.
TEST_P(PlanWindowTest, QueryDialogFiltersItsOpenersList) {
    savePlan(PlanKind::Month, QStringLiteral("M01"), {});
    savePlan(PlanKind::Month, QStringLiteral("M02"), {});
    savePlan(PlanKind::Project, QStringLiteral("J01"), {});
    FrmGCJHMGL list(session(), dbs());
    list.show();
    ASSERT_EQ(list.LVL->lineCount(), 2);
    dialogs.onModalWindow<FrmGCJHCX>([&](FrmGCJHCX& d) {
        EXPECT_FALSE(d.ALL->isVisible());
        EXPECT_TRUE(d.DG->isVisible());
        d.TB1(4)->setText(QStringLiteral("02"));
        QTest::keyClick(d.TB1(4), Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(list.LVL->lineCount(), 1);
        EXPECT_EQ(list.LVL->text(1, 0), QStringLiteral("M02"));
        QTest::keyClick(d.TB1(4), Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(d.TB1(4)->text().isEmpty());
        EXPECT_EQ(list.LVL->lineCount(), 1);  // clearing leaves the list
        click(d.ImageButton1(3));
        EXPECT_EQ(list.LVL->lineCount(), 2);
    });
    click(list.ImageButton1(PlanList::Query));
    EXPECT_EQ(dialogs.modalShown(), QStringList{QStringLiteral("vurn::plans::FrmGCJHCX")});
}

INSTANTIATE_TEST_SUITE_P(Engines, PlanWindowTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
}  // namespace vurn::plans::test_plans
