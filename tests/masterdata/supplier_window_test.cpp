// The supplier windows driven through their controls on both engines: the
// management list, the entry window with its grids, the search dialog, the
// row pop-up menu, the links, the splitter and the keys.

#include "common/master_copy.h"
#include "masterdata/commands.h"
#include "masterdata/suppliers/FrmGYS.h"
#include "masterdata/suppliers/FrmGYSA.h"
#include "masterdata/suppliers/FrmGYSCX.h"
#include "platform/links.h"
#include "other_program.h"
#include "supplier_fixture.h"
#include "support/rounds_at_once.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace vurn;
using namespace vurn::masterdata;
using platform::Answer;

namespace supplier_window_test {

using test::u8;

using test::click;

class SupplierWindowTest : public test::SupplierTest {
protected:
    void TearDown() override {
        platform::setLinkOpener(nullptr);
        test::SupplierTest::TearDown();
    }

    std::unique_ptr<FrmGYS> openList() {
        auto w = std::make_unique<FrmGYS>(inst->session, inst->dbs);
        w->show();
        return w;
    }

    static void type(common::EntryGrid& g, const QString& text) {
        g.editor()->selectAll();
        for (const QChar ch : text) {
            if (ch.unicode() < 128) QTest::keyClick(g.editor(), char(ch.unicode()));
            else QTest::sendKeyEvent(QTest::Click, g.editor(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

    // Types a code into the grid's last row, looks it up with Right and
    // types the price.
    static void addLine(common::EntryGrid& g, const char* code, const char* price) {
        const int r = g.rows() - 1;
        g.setCurrent(r, 2);
        type(g, u8(code));
        QTest::keyClick(g.editor(), Qt::Key_Right);
        g.setCurrent(r, 8);
        type(g, u8(price));
    }

    static void showPage(FrmGYSA& w, const char* caption) {
        QToolButton* tool = w.ActiveBar->toolButton(u8(caption));
        ASSERT_NE(tool, nullptr) << caption;
        click(tool);
    }

    // The entry window shown, with a stored supplier loaded to edit, or a
    // new code typed to add.
    std::unique_ptr<FrmGYSA> openEntry(const QString& code, bool editing) {
        auto e = std::make_unique<FrmGYSA>(inst->session, inst->dbs);
        e->show();
        if (editing) e->loadForEditing(*loadSupplier(inst->dbs, supplierId(code)));
        else e->TB1(0)->setText(code);
        return e;
    }

    // The next modal window is the entry window: shown, driven, and closed
    // when the drive leaves it open.
    void onEntry(std::function<void(FrmGYSA&)> drive) { dialogs.onModalWindow<FrmGYSA>(std::move(drive)); }

    static int lineOf(const FrmGYS& w, const char* code) {
        for (int i = 1; i <= w.LVL->lineCount(); ++i)
            if (w.LVL->text(i, 0) == u8(code)) return i;
        return 0;
    }
    static void select(FrmGYS& w, const char* code) {
        const int line = lineOf(w, code);
        ASSERT_GT(line, 0) << code;
        w.LVL->clearSelection();
        w.LVL->selectLine(line);
    }
    // A real click on a row of the supplier list.
    static void clickRow(FrmGYS& w, const char* code, Qt::MouseButton button = Qt::LeftButton) {
        const int line = lineOf(w, code);
        ASSERT_GT(line, 0) << code;
        const QRect r = w.LVL->visualRect(w.LVL->model()->index(line - 1, 0));
        QTest::mouseClick(w.LVL->viewport(), button, Qt::NoModifier, r.center());
    }

    // A supplier in both databases, as the fixtures of the list commands need.
    void storedSupplier(const char* code, int qualified, int important, const std::optional<QString>& web = {},
                        const std::optional<QString>& mail = {}) {
        const test::Row row = {{"BH", code}, {"MC", u8(code) + u8("公司")}, {"HG", qualified}, {"ZD", important},
                               {"UIL", web}, {"EMAIL", mail},               {"SF", 0}};
        test::insertRow(inst->dbs.CommonDatabase, db::DatabaseKind::Common, QStringLiteral("GYS"), row);
        test::insertRow(inst->dbs.AccountSetDatabase, db::DatabaseKind::AccountSet, QStringLiteral("GYS"), row);
    }

    test::ScriptedDialogs dialogs;
};

TEST_P(SupplierWindowTest, AddFindAndEditASupplierBothDatabasesAgree) {
    storedSupplier("G200", 0, 0);
    auto w = openList();

    onEntry([](FrmGYSA& e) {
        EXPECT_EQ(e.CB1->currentText(), regionPrompt());
        EXPECT_EQ(e.MFGGY->rows(), 2);
        e.TB1(0)->setText(QStringLiteral("G100"));
        e.TB1(1)->setText(u8("华北物资"));
        e.CB1->setEditText(u8("北京"));
        e.Combo1->setCurrentIndex(2);
        e.Check1(0)->setChecked(true);
        showPage(e, "物资供应");
        addLine(*e.MFGGY, "0101", "320");
        addLine(*e.MFGGY, "0102", "80");
        addLine(*e.MFGGY, "0103", "60");
        addLine(*e.MFGGY, "0104", "0.5");
        EXPECT_EQ(e.MFGGY->text(4, 3), u8("砖"));
        EXPECT_EQ(e.MFGGY->rows(), 6);  // four lines and the empty one
        showPage(e, "物资生产");
        addLine(*e.MFGSC, "0201", "4100");
        addLine(*e.MFGSC, "0202", "3900");
        click(e.ImageButton1(2));
    });
    dialogs.answer(Answer::Yes);  // save?
    dialogs.answer(Answer::No);   // go on adding?
    click(w->ImageButton1(7));
    ASSERT_EQ(dialogs.texts(), (QStringList{u8("您确认要将编号为 [G100]，名称为 [华北物资] 的供应商信息进行保存吗？"),
                                            u8("供应商资料保存成功！您是否要继续新增供应商的信息？")}));
    EXPECT_GT(lineOf(*w, "G100"), 0);
    EXPECT_EQ(suppliers(inst->dbs.CommonDatabase), suppliers(inst->dbs.AccountSetDatabase));
    EXPECT_EQ(materials(QStringLiteral("G100")),
              (QStringList{u8("0|0101|320.000|0.0000||"), u8("0|0102|80.000|0.0000||"), u8("0|0103|60.000|0.0000||"),
                           u8("0|0104|0.500|0.0000||"), u8("1|0201|4100.000|0.0000||"), u8("1|0202|3900.000|0.0000||")}));

    // Found with the search dialog: the list holds it alone, the material lists are empty.
    clickRow(*w, "G100");
    EXPECT_EQ(w->LVTOP->lineCount(), 4);
    dialogs.onModal([](QDialog* d) {
        auto* s = qobject_cast<FrmGYSCX*>(d);
        EXPECT_NE(s, nullptr);
        if (!s) return int(QDialog::Rejected);
        s->show();
        s->TB1(1)->setText(u8("华北"));
        s->TB1(6)->setText(u8("北京"));
        click(s->ImageButton1(2));
        for (int i = 0; i < 7; ++i) EXPECT_EQ(s->TB1(i)->text(), QString()) << i;
        s->reject();
        return s->result();
    });
    click(w->ImageButton1(2));
    ASSERT_EQ(w->LVL->lineCount(), 1);
    EXPECT_EQ(w->LVL->text(1, 0), QStringLiteral("G100"));
    EXPECT_EQ(w->LVL->text(1, 1), u8("√"));
    EXPECT_EQ(w->LVTOP->lineCount(), 0);

    // Edited: a field changed, a supplied row removed, a produced one added.
    dialogs.clear();
    select(*w, "G100");
    onEntry([this](FrmGYSA& e) {
        EXPECT_FALSE(e.TB1(0)->isEnabled());
        EXPECT_EQ(e.TB1(1)->text(), u8("华北物资"));
        EXPECT_EQ(e.CB1->currentText(), u8("北京"));
        EXPECT_EQ(e.Combo1->currentText(), QStringLiteral("3"));
        EXPECT_TRUE(e.Check1(0)->isChecked());
        EXPECT_EQ(e.MFGGY->rows(), 6);
        EXPECT_EQ(e.MFGGY->text(1, 8), QStringLiteral("320.000"));
        e.TB1(1)->setText(u8("华北物资集团"));
        showPage(e, "物资供应");
        e.MFGGY->setCurrent(2, 9);
        dialogs.answer(Answer::Yes);
        click(e.ImageButton1(4));
        EXPECT_EQ(e.MFGGY->text(2, 2), QString());
        showPage(e, "物资生产");
        addLine(*e.MFGSC, "0101", "300");
        dialogs.answer(Answer::Yes);
        click(e.ImageButton1(2));
        EXPECT_FALSE(e.isVisible());  // an edit closes the window without a question
    });
    click(w->ImageButton1(4));
    EXPECT_EQ(dialogs.texts(), (QStringList{u8("您确认要将编码为 [0102] 的供应物资删除吗？"),
                                            u8("您确认要将编号为 [G100]，名称为 [华北物资集团] 的供应商信息进行保存吗？")}));
    const QStringList common = suppliers(inst->dbs.CommonDatabase);
    EXPECT_EQ(common, suppliers(inst->dbs.AccountSetDatabase));
    ASSERT_EQ(common.size(), 2);
    EXPECT_TRUE(common[0].startsWith(u8("G100|华北物资集团||北京|")));
    EXPECT_EQ(materials(QStringLiteral("G100")),
              (QStringList{u8("0|0101|320.000|0.0000||"), u8("0|0103|60.000|0.0000||"), u8("0|0104|0.500|0.0000||"),
                           u8("1|0101|300.000|0.0000||"), u8("1|0201|4100.000|0.0000||"),
                           u8("1|0202|3900.000|0.0000||")}));
    EXPECT_EQ(w->LVL->lineCount(), 2);  // every supplier again
    clickRow(*w, "G100");
    EXPECT_EQ(w->LVTOP->lineCount(), 3);
    EXPECT_EQ(w->LVBOT->lineCount(), 3);
}

TEST_P(SupplierWindowTest, AFailedEditLeavesTheSupplierAndShowsAMessage) {
    saveSupplier(inst->dbs, sampleEntry(), false);
    const QStringList common = suppliers(inst->dbs.CommonDatabase);
    const QStringList rows = materials(QStringLiteral("G001"));
    auto w = openList();
    select(*w, "G001");

    // The database refuses the new row.
    test::refuse(inst->dbs.CommonDatabase, QStringLiteral("GYS"), QStringLiteral("INSERT"));
    onEntry([this](FrmGYSA& e) {
        e.TB1(1)->setText(u8("新名称"));
        showPage(e, "物资供应");
        e.MFGGY->setCurrent(1, 2);
        dialogs.answer(Answer::Yes);
        click(e.ImageButton1(4));
        dialogs.answer(Answer::Yes);
        click(e.ImageButton1(2));
        EXPECT_TRUE(e.isVisible());  // the user can correct and save again
    });
    click(w->ImageButton1(4));
    EXPECT_EQ(dialogs.lastText(), db::unforeseenFailureText());
    test::allow(inst->dbs.CommonDatabase, QStringLiteral("GYS"));
    EXPECT_EQ(suppliers(inst->dbs.CommonDatabase), common);
    EXPECT_EQ(suppliers(inst->dbs.AccountSetDatabase), common);
    EXPECT_EQ(materials(QStringLiteral("G001")), rows);

    // An over-long remark cannot be entered: the box keeps the 200 characters
    // its column holds, so the save goes on to its question (the store's own
    // refusal of a longer remark is in the store's tests).
    dialogs.clear();
    select(*w, "G001");
    onEntry([this](FrmGYSA& e) {
        e.TB2->setPlainText(QString(201, u'注'));
        EXPECT_EQ(e.TB2->toPlainText(), QString(200, u'注'));
        dialogs.answer(Answer::No);
        click(e.ImageButton1(2));
    });
    click(w->ImageButton1(4));
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_FALSE(dialogs.texts().front().contains(u8("超过了")));
    EXPECT_EQ(suppliers(inst->dbs.CommonDatabase), common);
    EXPECT_EQ(materials(QStringLiteral("G001")), rows);
}

// Another workstation logging in to the set: on a thread of its own it
// copies the master tables, and holds the set's copies from its first row
// until the holder is gone.
class CopiesHeldElsewhere {
public:
    explicit CopiesHeldElsewhere(const test::Installation& inst) {
        thread_ = std::thread([this, &inst, release = released_.get_future()] {
            try {
                const auto other = test::openWorkstation(inst);
                db::Transaction tx(other->dbs.AccountSetDatabase);
                bool first = true;
                common::copyMasterTables(other->dbs.CommonDatabase, other->dbs.AccountSetDatabase, [&] {
                    if (!std::exchange(first, false)) return;
                    held_.set_value();
                    release.wait();
                });
                if (first) throw std::runtime_error("the common database holds no master row to copy");
            } catch (...) {
                held_.set_exception(std::current_exception());
            }
        });
        try {
            held_.get_future().get();
        } catch (...) {
            released_.set_value();
            thread_.join();
            throw;
        }
    }
    ~CopiesHeldElsewhere() {
        released_.set_value();
        thread_.join();
    }

private:
    std::promise<void> held_, released_;
    std::thread thread_;
};

// The copy of a supplier waits past the lock wait for another workstation's
// copy: the common database holds the supplier, the login brings its row
// into the set but not its material lines. The message says so and why;
// the window keeps the lines, and saving again, once the set is free, is an
// edit of the saved supplier that writes them.
TEST_P(SupplierWindowTest, ACopyHeldPastTheLockWaitKeepsTheLinesForTheNextSave) {
    saveSupplier(inst->dbs, sampleEntry(), false);
    inst->dbs.AccountSetDatabase.setLockWait(300);
    const QString failure =
        u8("公共资料已保存，但账套中的副本未能同步，重新登录账套后将自动同步。"
           "该供应商的物资供应和物资生产只保存在账套中，本次没有保存，请再次保存！\r原因：数据正被其他工作站使用");
    struct Case {
        const char* what;
        const char* code;
        bool editing;
        QStringList stored;  // the supplier's material rows at the end
    } cases[] = {
        {"adding", "G100", false, {u8("0|0101|320.000|0.0000||"), u8("0|0102|80.000|0.0000||"), u8("1|0201|4100.000|0.0000||")}},
        {"editing", "G001", true,
         {u8("0|0101|320.500|10.0000|汽运|含税"), u8("0|0102|0.000|0.0000||"), u8("0|0103|60.000|0.0000||"),
          u8("1|0201|4100.000|2.0000||"), u8("1|0202|3900.000|0.0000||")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = QString::fromLatin1(c.code);
        const QStringList before = materials(code);
        const std::unique_ptr<FrmGYSA> window = openEntry(code, c.editing);
        FrmGYSA& e = *window;
        if (c.editing) {
            e.TB1(1)->setText(u8("华东建材集团"));
            showPage(e, "物资供应");
            addLine(*e.MFGGY, "0103", "60");
            showPage(e, "物资生产");
            addLine(*e.MFGSC, "0202", "3900");
        } else {
            e.TB1(1)->setText(u8("华北物资"));
            showPage(e, "物资供应");
            addLine(*e.MFGGY, "0101", "320");
            addLine(*e.MFGGY, "0102", "80");
            showPage(e, "物资生产");
            addLine(*e.MFGSC, "0201", "4100");
        }
        const int supplied = e.MFGGY->rows(), produced = e.MFGSC->rows();
        {
            CopiesHeldElsewhere held(*inst);
            dialogs.clear();
            dialogs.answer(Answer::Yes);
            click(e.ImageButton1(2));
            ASSERT_EQ(dialogs.texts().size(), 2);
            EXPECT_EQ(dialogs.lastText(), failure);
        }
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(inst->dbs.CommonDatabase.scalar(QStringLiteral("SELECT MC FROM GYS WHERE BH = ?"), {code}).toString(),
                  e.TB1(1)->text());
        EXPECT_EQ(materials(code), before) << "the set is as it was";
        EXPECT_EQ(e.MFGGY->rows(), supplied);
        EXPECT_EQ(e.MFGSC->rows(), produced);
        EXPECT_FALSE(e.TB1(0)->isEnabled());

        // Saved again: the supplier as it stands, with its lines, in both databases.
        dialogs.clear();
        dialogs.answer(Answer::Yes);
        click(e.ImageButton1(2));
        EXPECT_EQ(dialogs.texts(), QStringList{supplierSaveQuestion(e.entry())});
        EXPECT_FALSE(e.isVisible());
        EXPECT_EQ(suppliers(inst->dbs.AccountSetDatabase), suppliers(inst->dbs.CommonDatabase));
        EXPECT_EQ(materials(code), c.stored);
    }
}

// A failed copy names the material lines as not saved only where there are
// some: in the grids, or in the set for a save that would have replaced them
// (an edited supplier whose grids were emptied). A supplier without any
// reads what the next login brings back, and why.
TEST_P(SupplierWindowTest, AFailedCopyNamesMaterialLinesOnlyWhereThereAreSome) {
    SupplierEntry bare = sampleEntry(QStringLiteral("G002"));
    bare.supplied.clear();
    bare.produced.clear();
    saveSupplier(inst->dbs, bare, false);
    saveSupplier(inst->dbs, sampleEntry(), false);
    inst->dbs.AccountSetDatabase.setLockWait(300);
    const QString saved = u8("公共资料已保存，但账套中的副本未能同步，重新登录账套后将自动同步。");
    const QString why = u8("\r原因：数据正被其他工作站使用");
    struct Case {
        const char* what;
        const char* code;
        bool editing;
        bool emptied;  // the grids reset by cancel before the save
        QString shown;
    } cases[] = {
        {"adding a supplier without lines", "G100", false, false, saved + why},
        {"editing a supplier without lines", "G002", true, false, saved + why},
        {"editing a supplier whose stored lines the save removes", "G001", true, true,
         saved + supplierMaterialsNotSavedText() + why},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = QString::fromLatin1(c.code);
        const QStringList before = materials(code);
        const std::unique_ptr<FrmGYSA> window = openEntry(code, c.editing);
        FrmGYSA& e = *window;
        if (c.emptied) click(e.ImageButton1(1));
        e.TB1(1)->setText(u8("华北物资"));
        {
            CopiesHeldElsewhere held(*inst);
            dialogs.clear();
            dialogs.answer(Answer::Yes);
            click(e.ImageButton1(2));
            ASSERT_EQ(dialogs.texts().size(), 2);
            EXPECT_EQ(dialogs.lastText(), c.shown);
        }
        EXPECT_EQ(materials(code), before) << "the set is as it was";
    }
}

// A copy the engine refuses, the set lacking the supplier's material table:
// after "原因：" the engine's message, on a server speaking Chinese, without
// the statement it echoes, the driver's name for it or its placeholders.
TEST_P(SupplierWindowTest, AFailedCopyGivesTheEnginesMessageWithoutTheStatement) {
    const bool chinese = test::speakChinese(inst->dbs.AccountSetDatabase);
    inst->dbs.AccountSetDatabase.exec(QStringLiteral("DROP TABLE GYS_WZ"));
    FrmGYSA e(inst->session, inst->dbs);
    e.show();
    e.TB1(0)->setText(QStringLiteral("G100"));
    e.TB1(1)->setText(u8("华北物资"));
    showPage(e, "物资供应");
    addLine(*e.MFGGY, "0101", "320");
    dialogs.answer(Answer::Yes);
    click(e.ImageButton1(2));
    ASSERT_EQ(dialogs.texts().size(), 2);
    const QString head = u8("公共资料已保存，但账套中的副本未能同步，重新登录账套后将自动同步。") +
                         supplierMaterialsNotSavedText() + u8("\r原因：");
    const QString shown = dialogs.lastText();
    ASSERT_TRUE(shown.startsWith(head)) << shown.toStdString();
    const QString reason = shown.mid(head.size());
    if (GetParam() == db::Engine::Sqlite) {
        EXPECT_EQ(reason, QStringLiteral("no such table: GYS_WZ"));
    } else if (chinese) {
        EXPECT_EQ(reason, u8("关系 \"gys_wz\" 不存在 (42P01)"));
    }
    for (const char* echoed : {"PREPARE", "qpsqlpstmt", "LINE", "第1行", "$1", "DELETE", "G100", "^", "\r"})
        EXPECT_FALSE(reason.contains(u8(echoed))) << echoed << ": " << reason.toStdString();
}

// A code cell holding only characters no engine stores (pasted, say) is a
// line without a code in either grid: it is not stored, neither from the
// window nor when the store is handed such a line.
TEST_P(SupplierWindowTest, ACodeCellOfUnstoredCharactersIsNoLine) {
    const QStringList unstored = {QString(QChar(u'\0')), QString(QChar(0xFFFF)), QString(QChar(0xDC00))};
    int n = 0;
    for (const bool produced : {false, true}) {
        for (const QString& t : unstored) {
            SCOPED_TRACE(std::string(produced ? "produced" : "supplied") + " U+" +
                         QString::number(t.at(0).unicode(), 16).toStdString());
            const QString code = QStringLiteral("G%1").arg(++n);
            const QString kept = QStringLiteral("%1|0101|320.000|0.0000||").arg(produced ? 1 : 0);
            FrmGYSA e(inst->session, inst->dbs);
            e.show();
            e.TB1(0)->setText(code);
            e.TB1(1)->setText(u8("华北物资"));
            showPage(e, produced ? "物资生产" : "物资供应");
            common::EntryGrid& g = produced ? *e.MFGSC : *e.MFGGY;
            addLine(g, "0101", "320");
            const int last = g.rows() - 1;
            g.setText(last, 2, t);
            g.setText(last, 8, QStringLiteral("80"));
            dialogs.clear();
            dialogs.answer(Answer::Yes);  // save?
            dialogs.answer(Answer::No);   // go on adding?
            click(e.ImageButton1(2));
            EXPECT_EQ(dialogs.texts().size(), 2) << dialogs.lastText().toStdString();
            EXPECT_EQ(materials(code), QStringList{kept});

            SupplierEntry entry = sampleEntry(code);
            const std::vector<SupplierMaterialLine> lines = {{QStringLiteral("0101"), QStringLiteral("320"), {}, {}, {}},
                                                             {t, QStringLiteral("80"), {}, {}, {}}};
            entry.supplied = produced ? std::vector<SupplierMaterialLine>() : lines;
            entry.produced = produced ? lines : std::vector<SupplierMaterialLine>();
            ASSERT_EQ(checkSupplier(inst->dbs.CommonDatabase, entry, true), QString());
            saveSupplier(inst->dbs, toEdit(entry), true);
            EXPECT_EQ(materials(code), QStringList{kept});
        }
    }
    EXPECT_EQ(count(inst->dbs.AccountSetDatabase, "SELECT COUNT(*) FROM GYS_WZ WHERE WZBM = '' OR WZBM IS NULL"), 0);
}

// A server set up on a Chinese system answers in Chinese, with the statement
// it ran: the user still reads the program's own sentence, never the
// engine's words.
TEST_P(SupplierWindowTest, AnEngineFailureInChineseShowsTheProgramsSentence) {
    saveSupplier(inst->dbs, sampleEntry(), false);
    const QStringList common = suppliers(inst->dbs.CommonDatabase);
    auto w = openList();
    select(*w, "G001");

    test::speakChinese(inst->dbs.CommonDatabase);
    test::refuse(inst->dbs.CommonDatabase, QStringLiteral("GYS"), QStringLiteral("INSERT"),
                 u8("关系 \"gys_gone\" 不存在"));
    onEntry([this](FrmGYSA& e) {
        e.TB1(1)->setText(u8("新名称"));
        dialogs.answer(Answer::Yes);
        click(e.ImageButton1(2));
    });
    click(w->ImageButton1(4));
    EXPECT_EQ(dialogs.lastText(), db::unforeseenFailureText());
    EXPECT_FALSE(dialogs.lastText().contains(u8("gys_gone")));
    test::allow(inst->dbs.CommonDatabase, QStringLiteral("GYS"));
    EXPECT_EQ(suppliers(inst->dbs.CommonDatabase), common);
    EXPECT_EQ(suppliers(inst->dbs.AccountSetDatabase), common);
}

// With several rows selected the entry window opens for each in list order,
// also when a save has refilled the list in between.
TEST_P(SupplierWindowTest, EditingSeveralSelectedSuppliersOneAfterTheOther) {
    saveSupplier(inst->dbs, sampleEntry(QStringLiteral("G1")), false);
    saveSupplier(inst->dbs, sampleEntry(QStringLiteral("G3")), false);
    storedSupplier("G2", 0, 0);
    auto w = openList();
    w->LVL->clearSelection();
    w->LVL->selectLine(lineOf(*w, "G1"));
    w->LVL->selectLine(lineOf(*w, "G3"));
    QStringList edited;
    onEntry([this, &edited](FrmGYSA& e) {
        edited << e.TB1(0)->text();
        e.TB1(1)->setText(u8("第一家"));
        dialogs.answer(Answer::Yes);
        click(e.ImageButton1(2));
    });
    onEntry([&edited](FrmGYSA& e) {
        edited << e.TB1(0)->text();
        click(e.ImageButton1(0));  // quit: nothing written
    });
    QTest::keyClick(w->LVL, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(edited, (QStringList{QStringLiteral("G1"), QStringLiteral("G3")}));
    EXPECT_EQ(count(inst->dbs.AccountSetDatabase, "SELECT COUNT(*) FROM GYS WHERE MC = '第一家' AND BH = 'G1'"), 1);
    EXPECT_EQ(count(inst->dbs.CommonDatabase, "SELECT COUNT(*) FROM GYS WHERE MC = '第一家'"), 1);
}

TEST_P(SupplierWindowTest, ASupplierWhoseMaterialLeftTheCatalogueLoadsWithAllItsRows) {
    saveSupplier(inst->dbs, sampleEntry(), false);
    inst->dbs.AccountSetDatabase.exec(QStringLiteral("DELETE FROM WZLB WHERE WZBM = ?"), {QStringLiteral("0101")});
    auto w = openList();
    clickRow(*w, "G001");
    ASSERT_EQ(w->LVTOP->lineCount(), 2);
    EXPECT_EQ(w->LVTOP->text(1, 0), QStringLiteral("0101"));
    EXPECT_EQ(w->LVTOP->text(1, 1), QString());
    bool shown = false;
    onEntry([&shown](FrmGYSA& e) {
        shown = true;
        EXPECT_EQ(e.MFGGY->rows(), 4);
        EXPECT_EQ(e.MFGGY->text(1, 2), QStringLiteral("0101"));
        EXPECT_EQ(e.MFGGY->text(1, 3), QString());
        EXPECT_EQ(e.MFGGY->text(2, 3), u8("黄沙"));
        EXPECT_EQ(e.MFGGY->text(3, 2), QString());
        EXPECT_EQ(e.MFGSC->rows(), 3);
    });
    QTest::mouseDClick(w->LVL->viewport(), Qt::LeftButton, Qt::NoModifier,
                       w->LVL->visualRect(w->LVL->model()->index(0, 0)).center());
    EXPECT_TRUE(shown);
}

TEST_P(SupplierWindowTest, OnlyWebAndMailAddressesOpen) {
    QStringList opened;
    platform::setLinkOpener([&opened](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    struct Case {
        const char* web;
        const char* mail;
        int button;  // 6 web page, 5 mail
        const char* opened;
        const char* message;
    } cases[] = {
        {"https://example.com/gys", nullptr, 6, "https://example.com/gys", nullptr},
        {"www.example.com", nullptr, 6, "http://www.example.com", nullptr},
        {"javascript:alert(1)", nullptr, 6, nullptr, nullptr},
        {"JavaScript://%0Aalert(1)", nullptr, 6, nullptr, nullptr},
        {"file:///etc/passwd", nullptr, 6, nullptr, nullptr},
        {"  ", nullptr, 6, nullptr, "对不起，您没有对该供应商登记网址！"},
        {nullptr, "sales@example.com", 5, "mailto:sales@example.com?subject=邮件主题", nullptr},
        {nullptr, nullptr, 5, nullptr, "对不起，您没有对该供应商登记邮件地址！"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QByteArray code = "L" + QByteArray::number(++n);
        storedSupplier(code.constData(), 0, 0, c.web ? std::optional<QString>(u8(c.web)) : std::nullopt,
                       c.mail ? std::optional<QString>(u8(c.mail)) : std::nullopt);
    }
    auto w = openList();
    n = 0;
    for (const Case& c : cases) {
        const QByteArray code = "L" + QByteArray::number(++n);
        SCOPED_TRACE(code.constData());
        opened.clear();
        dialogs.clear();
        select(*w, code.constData());
        click(w->ImageButton1(c.button));
        EXPECT_EQ(opened, c.opened ? QStringList{u8(c.opened)} : QStringList());
        EXPECT_EQ(dialogs.texts(), c.message ? QStringList{u8(c.message)} : QStringList());
    }
    // The pop-up tools do the same; without a selected row there is nothing to open.
    dialogs.clear();
    opened.clear();
    w->LVL->clearSelection();
    w->runTool(QStringLiteral("UILGYS"));
    w->runTool(QStringLiteral("EMAILGYS"));
    EXPECT_EQ(dialogs.texts(), (QStringList{u8("对不起，您没有对该供应商登记网址！"), u8("对不起，您没有对该供应商登记邮件地址！")}));
    select(*w, "L1");
    w->runTool(QStringLiteral("UILGYS"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.com/gys")});
}

TEST_P(SupplierWindowTest, ThePopUpFollowsTheRowsMarksAndItsCommandsWriteBothDatabases) {
    storedSupplier("G1", 1, 0);
    storedSupplier("G2", 0, 1);
    auto w = openList();
    auto tools = [&w] {
        QStringList out;
        for (QAction* a : w->ABLV->actions()) out << a->objectName() + u':' + a->text();
        return out;
    };
    clickRow(*w, "G1");
    EXPECT_EQ(tools(), (QStringList{u8("WMX:查看供应商详细资料"), u8("BAR:"), u8("EMX:修改供应商资料"), u8("BAR:"),
                                    u8("SFHG:取消供应商合格标志"), u8("SFZD:设置供应商重要标志"),
                                    u8("SFTY:设置供应商停用标志"), u8("BAR:"), u8("UILGYS:浏览供应商网址"),
                                    u8("EMAILGYS:发送电子邮件"), u8("BAR:"), u8("FMX:查找供应商信息")}));
    const struct {
        void (FrmGYS::*builder)();
        const char* qualified;
        const char* important;
    } builders[] = {{&FrmGYS::ABNHNZ, "设置供应商合格标志", "设置供应商重要标志"},
                    {&FrmGYS::ABHGNZ, "取消供应商合格标志", "设置供应商重要标志"},
                    {&FrmGYS::ABNHZD, "设置供应商合格标志", "取消供应商重要标志"},
                    {&FrmGYS::ABHGZD, "取消供应商合格标志", "取消供应商重要标志"}};
    for (const auto& b : builders) {
        (w.get()->*b.builder)();
        EXPECT_EQ(tools().at(4), u8("SFHG:") + u8(b.qualified));
        EXPECT_EQ(tools().at(5), u8("SFZD:") + u8(b.important));
    }

    // The marks are read from the row, not from the captions.
    clickRow(*w, "G2");
    dialogs.answer(Answer::Yes);
    w->runTool(QStringLiteral("SFHG"));
    dialogs.answer(Answer::No);
    select(*w, "G2");
    w->runTool(QStringLiteral("SFZD"));
    select(*w, "G2");
    dialogs.answer(Answer::Yes);
    w->runTool(QStringLiteral("SFZD"));
    EXPECT_EQ(dialogs.texts(), (QStringList{u8("您确认将编号为 [G2] 的供应商 [设置合格标志] 吗？"),
                                            u8("您确认将编号为 [G2] 的供应商 [取消重要标志] 吗？"),
                                            u8("您确认将编号为 [G2] 的供应商 [取消重要标志] 吗？")}));
    for (const db::Connection* c : {&inst->dbs.CommonDatabase, &inst->dbs.AccountSetDatabase})
        EXPECT_EQ(count(*c, "SELECT HG * 10 + ZD FROM GYS WHERE BH = 'G2'"), 10);
    EXPECT_EQ(w->LVL->text(lineOf(*w, "G2"), 1), u8("√"));

    // Disabling keeps the supplier in the list with the second picture.
    dialogs.clear();
    select(*w, "G1");
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(3));
    EXPECT_EQ(dialogs.texts(), QStringList{u8("您确认将编号为 [G1] 的供应商 [设置停用标志] 吗？")});
    for (const db::Connection* c : {&inst->dbs.CommonDatabase, &inst->dbs.AccountSetDatabase})
        EXPECT_EQ(count(*c, "SELECT SF FROM GYS WHERE BH = 'G1'"), 1);
    EXPECT_EQ(w->LVL->smallIcon(lineOf(*w, "G1")), 2);
    EXPECT_EQ(w->LVL->smallIcon(lineOf(*w, "G2")), 1);
}

TEST_P(SupplierWindowTest, HeadingClicksSortEveryListByOneSharedToggle) {
    storedSupplier("G1", 0, 0);
    storedSupplier("G2", 0, 0);
    auto w = openList();
    platform::SortToggle::reset();
    auto clickHeading = [](platform::ListView* l, int column) {
        QHeaderView* h = l->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(h->sectionViewportPosition(column) + 3, h->height() / 2));
    };
    clickHeading(w->LVL, 0);  // the first click sorts descending
    EXPECT_EQ(w->LVL->text(1, 0), QStringLiteral("G2"));
    clickHeading(w->LVTOP, 0);  // another list flips the shared toggle
    clickHeading(w->LVL, 0);
    EXPECT_EQ(w->LVL->text(1, 0), QStringLiteral("G2"));
    clickHeading(w->LVL, 0);
    EXPECT_EQ(w->LVL->text(1, 0), QStringLiteral("G1"));
}

TEST_P(SupplierWindowTest, TheSplitterLaysTheListsOut) {
    auto w = openList();
    const struct {
        int left;  // where the bar is released
        int bar, supplierWidth, materialsLeft, materialsWidth;
    } cases[] = {{4000, 4000, 3975, 4105, 4795}, {200, 2520, 2495, 2625, 6275}, {8600, 8310, 8295, 8400, 495}};
    for (const auto& c : cases) {
        w->splitterPressed(Qt::LeftButton, 50);
        w->splitterMoved(50);  // the same x: nothing moves
        w->splitterReleased(c.left - w->splitterLeft());
        EXPECT_EQ(w->splitterLeft(), c.bar) << c.left;
        EXPECT_EQ(w->supplierListWidth(), c.supplierWidth) << c.left;
        EXPECT_EQ(w->materialListsLeft(), c.materialsLeft) << c.left;
        EXPECT_EQ(w->materialListsWidth(), c.materialsWidth) << c.left;
        EXPECT_EQ(w->LVBOT->geometry().left(), w->LVTOP->geometry().left());
    }
    // Releasing without a press, or a move while idle, does nothing.
    w->splitterMoved(-3000);
    w->splitterReleased(-3000);
    EXPECT_EQ(w->splitterLeft(), 8310);
    w->splitterPressed(Qt::LeftButton, 10);
    w->splitterReleased(4000 - 8310);
    w->splitterDoubleClicked();
    EXPECT_EQ(w->splitterLeft(), 8310);
    EXPECT_EQ(w->supplierListWidth(), 8295);
}

TEST_P(SupplierWindowTest, CtrlKeysPressTheButtonsOnlyWithCtrlAlone) {
    storedSupplier("G1", 0, 0);
    auto w = openList();
    QTest::keyClick(w->LVL, Qt::Key_D, Qt::ControlModifier);  // no selected row: nothing
    select(*w, "G1");
    QTest::keyClick(w->LVL, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(w->LVL, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    dialogs.answer(Answer::No);
    QTest::keyClick(w->LVL, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts(), QStringList{u8("您确认将编号为 [G1] 的供应商 [设置停用标志] 吗？")});
    EXPECT_EQ(count(inst->dbs.CommonDatabase, "SELECT SF FROM GYS WHERE BH = 'G1'"), 0);
    dialogs.onModal([](QDialog* d) {
        EXPECT_NE(qobject_cast<FrmGYSCX*>(d), nullptr);
        return int(QDialog::Rejected);
    });
    QTest::keyClick(w->LVL, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(dialogs.modalShown().size(), 1);
}

TEST_P(SupplierWindowTest, TheEntryWindowsPagesGridsAndContinuedAdding) {
    FrmGYSA e(inst->session, inst->dbs);
    e.show();
    // Page keys act only while their page shows.
    QTest::keyClick(e.TB1(1), Qt::Key_K, Qt::ControlModifier);
    EXPECT_NE(e.focusWidget(), e.TB2);
    QTest::keyClick(e.TB1(1), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(e.focusWidget(), e.TB1(0));
    showPage(e, "辅助信息");
    EXPECT_TRUE(e.FZ->isVisible());
    EXPECT_FALSE(e.JB->isVisible());
    QTest::keyClick(e.TB1(9), Qt::Key_N, Qt::ControlModifier);
    EXPECT_NE(e.focusWidget(), e.TB1(0));
    QTest::keyClick(e.TB1(9), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(e.focusWidget(), e.TB2);

    // A category or a disabled material is not found; the editor empties.
    showPage(e, "物资供应");
    EXPECT_FALSE(e.MFGGY->editor()->isVisible());
    for (const char* code : {"01", "0301"}) {
        dialogs.clear();
        e.MFGGY->setCurrent(1, 2);
        type(*e.MFGGY, u8(code));
        QTest::keyClick(e.MFGGY->editor(), Qt::Key_Right);
        EXPECT_EQ(dialogs.texts(), QStringList{u8("对不起，您输入的物资编码不存在或它已经被停用！")}) << code;
        EXPECT_EQ(e.MFGGY->editor()->text(), QString());
        EXPECT_EQ(e.MFGGY->rows(), 2);
    }
    // Right in the price column stays with the caret; the picker button shows in the name column.
    dialogs.clear();
    addLine(*e.MFGGY, "0101", "12");
    QTest::keyClick(e.MFGGY->editor(), Qt::Key_Left);
    QTest::keyClick(e.MFGGY->editor(), Qt::Key_Right);
    EXPECT_EQ(e.MFGGY->col(), 8);
    EXPECT_EQ(e.MFGGY->text(1, 8), QStringLiteral("12"));
    e.MFGGY->setCurrent(1, 3);
    EXPECT_TRUE(e.MFGGY->pickerButton()->isVisible());
    EXPECT_EQ(e.MX(), 1);
    EXPECT_EQ(e.MY(), 3);
    e.MFGGY->setCurrent(1, 5);
    EXPECT_FALSE(e.MFGGY->editor()->isVisible());

    // Saved with Yes to going on: the boxes empty, the region offered, the
    // flags and grids kept for the next supplier.
    e.TB1(0)->setText(QStringLiteral("G1"));
    e.TB1(1)->setText(u8("甲"));
    e.CB1->setEditText(u8("华东"));
    e.Combo1->setCurrentIndex(4);
    e.Check1(1)->setChecked(true);
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    QTest::keyClick(e.TB1(1), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(e.isVisible());
    EXPECT_TRUE(e.JB->isVisible());
    EXPECT_EQ(e.TB1(0)->text(), QString());
    EXPECT_EQ(e.CB1->currentText(), regionPrompt());
    EXPECT_GE(e.CB1->findText(u8("华东")), 1);
    EXPECT_EQ(e.Combo1->currentText(), QStringLiteral("1"));
    EXPECT_TRUE(e.Check1(1)->isChecked());
    EXPECT_EQ(e.MFGGY->text(1, 2), QStringLiteral("0101"));
    e.TB1(0)->setText(QStringLiteral("G2"));
    e.TB1(1)->setText(u8("乙"));
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::No);
    click(e.ImageButton1(2));
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(materials(QStringLiteral("G2")), materials(QStringLiteral("G1")));
    EXPECT_EQ(count(inst->dbs.AccountSetDatabase, "SELECT ZD FROM GYS WHERE BH = 'G2'"), 1);

    // Clearing all deletes the stored rows at once, whether or not a save follows.
    FrmGYSA again(inst->session, inst->dbs);
    again.TB1(0)->setText(QStringLiteral("G2"));
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(again.ImageButton1(3));
    EXPECT_EQ(dialogs.texts(), QStringList{u8("全部清除是将该供应商的供应物资删除，数据一旦删除将不复存在，您确认要这样做吗？")});
    EXPECT_TRUE(materials(QStringLiteral("G2")).isEmpty());
    EXPECT_EQ(materials(QStringLiteral("G1")).size(), 1);

    // Cancel empties all but the code and resets both grids.
    again.TB1(1)->setText(u8("丙"));
    again.MFGSC->setText(1, 2, QStringLiteral("0201"));
    click(again.ImageButton1(1));
    EXPECT_EQ(again.TB1(0)->text(), QStringLiteral("G2"));
    EXPECT_EQ(again.TB1(1)->text(), QString());
    EXPECT_EQ(again.MFGSC->text(1, 2), QString());
}

TEST_P(SupplierWindowTest, TheMenuCommandOpensTheManagementWindow) {
    CommandRegistry registry;
    RegisterSupplierCommands(registry);
    ASSERT_TRUE(registry.has(QStringLiteral("FrmGYS")));
    Program program;
    program.session = inst->session;
    std::swap(program.dbs, inst->dbs);
    dialogs.onModal([](QDialog* d) {
        auto* w = qobject_cast<FrmGYS*>(d);
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_EQ(w->windowTitle(), u8("供应商信息管理"));
        }
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(registry.open(QStringLiteral("FrmGYS"), program, nullptr));
    std::swap(program.dbs, inst->dbs);
    EXPECT_EQ(dialogs.modalShown(), QStringList{QStringLiteral("vurn::masterdata::FrmGYS")});
}

// Another workstation deletes the supplier while its entry window is open:
// saved, the edit says the supplier is not there, brings nothing back into
// the common database, writes nothing into the set (neither the supplier's
// copy nor its material rows) and keeps what was typed, the window open. A
// supplier the list still shows but the common database no longer holds
// opens no entry window, and the list says why.
TEST_P(SupplierWindowTest, AnEditOfASupplierAnotherWorkstationDeletedIsRefusedAndKeepsWhatWasTyped) {
    saveSupplier(inst->dbs, sampleEntry(), false);
    const QStringList copied = suppliers(inst->dbs.AccountSetDatabase);
    const QStringList rows = materials(QStringLiteral("G001"));
    const auto other = test::openWorkstation(*inst);
    auto w = openList();
    select(*w, "G001");
    onEntry([&](FrmGYSA& e) {
        e.TB1(1)->setText(u8("华东建材集团"));
        showPage(e, "物资供应");
        addLine(*e.MFGGY, "0103", "60");
        other->dbs.CommonDatabase.exec(QStringLiteral("DELETE FROM GYS WHERE BH = ?"), {"G001"});
        dialogs.answer(Answer::Yes);
        click(e.ImageButton1(2));
        EXPECT_EQ(dialogs.texts(), (QStringList{supplierSaveQuestion(e.entry()),
                                                u8("对不起，编号为 [G001] 的供应商资料不存在，没有修改！")}));
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(e.TB1(1)->text(), u8("华东建材集团"));
        QStringList codes;
        for (int r = 1; r < e.MFGGY->rows(); ++r) codes << e.MFGGY->text(r, 2);
        EXPECT_TRUE(codes.contains(QStringLiteral("0103"))) << codes.join(u',').toStdString();
    });
    click(w->ImageButton1(4));
    EXPECT_EQ(count(inst->dbs.CommonDatabase, "SELECT COUNT(*) FROM GYS"), 0);
    EXPECT_EQ(suppliers(inst->dbs.AccountSetDatabase), copied);
    EXPECT_EQ(materials(QStringLiteral("G001")), rows);

    dialogs.clear();
    select(*w, "G001");
    click(w->ImageButton1(4));
    EXPECT_EQ(dialogs.texts(), QStringList{u8("对不起，编号为 [G001] 的供应商资料已经不存在！")});
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
}

// Another program wrote a supplier whose code holds U+FFFF: a bound text
// drops that character, and on SQLite Qt's driver reads it as U+FFFD, so the
// code the list shows finds no row on either engine. The list's commands act
// on the row their line names: its marks set and cleared, and an edit opened
// and saved with the material rows the set holds for it, leave the set's
// copies as a fresh login makes them, with no message but the questions.
TEST_P(SupplierWindowTest, ASupplierWhoseCodeHoldsANoncharacterIsMarkedAndEditedByItsRow) {
    db::Connection& common = inst->dbs.CommonDatabase;
    test::insertRow(common, db::DatabaseKind::Common, QStringLiteral("GYS"),
                    {{"BH", "tmp"}, {"MC", u8("华东公司")}, {"HG", 0}, {"ZD", 0}, {"XYDJ", 1}, {"SF", 0}});
    common.exec(QStringLiteral("UPDATE GYS SET BH = ") + test::noncharacterBetween(common) +
                    QStringLiteral(" WHERE BH = 'tmp'"),
                {"G", "01"});
    test::copyAsTheLoginDoes(inst->dbs);
    // The set holds the supplier's material rows under the code as it stores it.
    test::insertRow(inst->dbs.AccountSetDatabase, db::DatabaseKind::AccountSet, QStringLiteral("GYS_WZ"),
                    {{"BH", "G01"}, {"WZBM", "0101"}, {"DJ", Money::of("3.5")}, {"SL", Money::of("1")}, {"GS", 0}});
    const QStringList rows = materials(QStringLiteral("G01"));
    ASSERT_EQ(rows.size(), 1);
    const auto expectTheLoginsCopy = [&] {
        const test::CopyBesideTheLogins c = test::copyBesideTheLogins(inst->dbs, QStringLiteral("GYS"));
        EXPECT_EQ(c.copy, c.login);
    };
    auto w = openList();
    ASSERT_EQ(w->LVL->lineCount(), 1);
    const QString listed = w->LVL->text(1, 0);

    const struct {
        const char* tool;
        const char* column;
        const char* action;
        int value;
    } steps[] = {{"SFHG", "HG", "设置合格标志", 1}, {"SFHG", "HG", "取消合格标志", 0}, {"SFZD", "ZD", "设置重要标志", 1},
                 {"SFZD", "ZD", "取消重要标志", 0}, {"SFTY", "SF", "设置停用标志", 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        dialogs.clear();
        w->LVL->clearSelection();
        w->LVL->selectLine(1);
        dialogs.answer(Answer::Yes);
        w->runTool(QLatin1String(step.tool));
        EXPECT_EQ(dialogs.texts(), QStringList{u8("您确认将编号为 [") + listed + u8("] 的供应商 [") + u8(step.action) +
                                               u8("] 吗？")});
        EXPECT_EQ(inst->dbs.AccountSetDatabase
                      .scalar(QStringLiteral("SELECT %1 FROM GYS WHERE BH = 'G01'").arg(QLatin1String(step.column)))
                      .toInt(),
                  step.value);
        expectTheLoginsCopy();
    }

    dialogs.clear();
    w->LVL->clearSelection();
    w->LVL->selectLine(1);
    bool shown = false;
    onEntry([&](FrmGYSA& e) {
        shown = true;
        EXPECT_EQ(e.TB1(1)->text(), u8("华东公司"));
        EXPECT_EQ(e.MFGGY->text(1, 2), QStringLiteral("0101"));
        e.TB1(1)->setText(u8("华东集团"));
        dialogs.answer(Answer::Yes);
        click(e.ImageButton1(2));
        EXPECT_FALSE(e.isVisible());
    });
    click(w->ImageButton1(4));
    ASSERT_TRUE(shown);
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(count(common, "SELECT COUNT(*) FROM GYS"), 1);
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT MC FROM GYS")).toString(), u8("华东集团"));
    expectTheLoginsCopy();
    EXPECT_EQ(materials(QStringLiteral("G01")), rows);
}

// The two material grids against their table: headings verbatim, widths,
// alignments, the columns the save reads, and no row limit.
TEST(SupplierGrids, LayoutsMatchTheirTable) {
    const char* const headings[] = {"", "ID", " 物资编码", " 物资名称", " 物资规格", "常用单位",
                                    "   品牌", "   产地", nullptr, "最少数量 ", " 运输方式", "   备注"};
    const char* const align = "LLLLLCLLRRLL";  // columns 0 and 1 are left unset
    const char* const saved[] = {"", "", "WZBM", "", "", "", "", "", "DJ", "SL", "YS", "BEI"};
    for (const auto kind : {common::GridKind::SupplierSupplied, common::GridKind::SupplierProduced}) {
        common::EntryGrid g(kind);
        const common::GridLayout& l = g.layout();
        ASSERT_EQ(l.cols(), 12);
        for (int c = 0; c < 12; ++c) {
            SCOPED_TRACE(c);
            const QString heading = headings[c] ? u8(headings[c])
                                    : kind == common::GridKind::SupplierSupplied ? u8("供应价格 ")
                                                                                 : u8("出厂价格 ");
            EXPECT_EQ(g.text(0, c), heading);
            EXPECT_EQ(g.colWidthTwips(c), c < 2 ? 0 : 1000);
            const Qt::Alignment a = align[c] == 'C' ? Qt::AlignHCenter : align[c] == 'R' ? Qt::AlignRight : Qt::AlignLeft;
            EXPECT_EQ(g.colAlignment(c) & Qt::AlignHorizontal_Mask, a);
            EXPECT_EQ(l.columns[size_t(c)].lineColumn, u8(saved[c]));
        }
        EXPECT_EQ(l.editorColumns, (std::vector<int>{2, 3, 8, 9, 10, 11}));
        EXPECT_EQ(l.pickerColumns, std::vector<int>{3});
        EXPECT_EQ(l.rowLimit, 0);
        EXPECT_EQ(g.rows(), 2);
        g.layOut(1);
        EXPECT_EQ(g.rows(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SupplierWindowTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace supplier_window_test
