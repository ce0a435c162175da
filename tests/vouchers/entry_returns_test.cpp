// The two return entry windows (purchase return, return to stock) driven
// through their controls on both engines, each case run for both kinds: a new
// voucher, the save's refusals in their order, the stored number and period,
// a typed number that belongs to another voucher, a failing edit-save, the
// opening of stored vouchers and the Ctrl keys.

#include "vouchers/purchasereturn/FrmTHD.h"
#include "vouchers/returntostock/FrmTKD.h"

#include "db/document_kinds.h"
#include "master_rows.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QKeySequence>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace entry_returns_test {

using test::click;
using test::u8;

// What differs between the two kinds, as the tests see it.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<ReturnEntryWindow>(Session&, db::Databases&)> make;
    db::DocumentKind kind;
    const char* partnerColumn;
    const char* partnerName;
    const char* letter;
    const char* extraColumns[2];
    const char* kinds[4];
    const char* partnerEmpty;
    const char* quantityHeading;
    masterdata::MaterialRequest request;  // the picker's mode
};

// The kind's head and line tables, which the tests read back.
QString headTable(const Kind& k) { return db::documentKind(k.kind).headTable; }
QString lineTable(const Kind& k) { return db::documentKind(k.kind).lineTable; }

const Kind kKinds[] = {
    {"purchase return",
     [](Session& s, db::Databases& d) -> std::unique_ptr<ReturnEntryWindow> { return std::make_unique<FrmTHD>(s, d); },
     db::DocumentKind::PurchaseReturn, "GBH", "华北物资", "T", {"HTH", "FPH"}, {"采购退货", "调拨退货", "甲方供货退货", "暂估退货"},
     "对不起，供货单位不得为空，请选择供货单位！", "退货数量 ", masterdata::MaterialRequest::PurchaseReturn},
    {"return to stock",
     [](Session& s, db::Databases& d) -> std::unique_ptr<ReturnEntryWindow> { return std::make_unique<FrmTKD>(s, d); },
     db::DocumentKind::ReturnToStock, "LBH", "一号工地", "F", {"LH", "DH"}, {"领料退库", "调拨退库", "销售退库", "其它退库"},
     "对不起，领料单位不得为空，请选择领料单位！", "退库数量 ", masterdata::MaterialRequest::ReturnToStock},
};

class ReturnEntryTest : public test_rows::VoucherWindowTest {
protected:
    void SetUp() override {
        VoucherWindowTest::SetUp();
        if (HasFatalFailure()) return;
        stockInMasters();
        partner(Master::Unit, "01", "一号工地");
    }

    db::Connection& set() { return inst->dbs.AccountSetDatabase; }

    std::unique_ptr<ReturnEntryWindow> open(const Kind& k) {
        auto w = k.make(inst->session, inst->dbs);
        w->show();
        return w;
    }

    // What the partner and warehouse pickers write.
    static void pickHead(ReturnEntryWindow& w, const Kind& k) {
        w.TB1(2)->setText(QStringLiteral("01"));
        w.TB1(6)->setText(u8(k.partnerName));
        w.TB1(7)->setText(QStringLiteral("01"));
        w.TB1(8)->setText(u8("一号库"));
    }
    // The two further numbers: text boxes, or the return to stock's combo boxes.
    static QWidget* extra(ReturnEntryWindow& w, int i) {
        return w.CB1.contains(i) ? static_cast<QWidget*>(w.CB1(i)) : static_cast<QWidget*>(w.TB1(9 + i));
    }
    static void setExtra(ReturnEntryWindow& w, int i, const QString& text) {
        if (w.CB1.contains(i))
            w.CB1(i)->setEditText(text);
        else
            w.TB1(9 + i)->setText(text);
    }
    static QString extraText(ReturnEntryWindow& w, int i) {
        return w.CB1.contains(i) ? w.CB1(i)->currentText() : w.TB1(9 + i)->text();
    }

    static void typeCell(common::EntryGrid& g, int row, int col, const char* text) {
        g.setCurrent(row, col);
        g.editor()->selectAll();
        QTest::keyClick(g.editor(), Qt::Key_Backspace);
        QTest::keyClicks(g.editor(), QString::fromLatin1(text));
    }
    // A material as the picker places it, at the grid's last row.
    void place(const Kind& k, common::EntryGrid& g, const char* code, const char* name) {
        placePicked(g, k.request, code, name);
    }
    static void typeNumber(ReturnEntryWindow& w, const QString& n) {
        w.TB1(0)->selectAll();
        QTest::keyClick(w.TB1(0), Qt::Key_Delete);
        QTest::keyClicks(w.TB1(0), n);
    }

    qint64 count(const QString& sql, std::initializer_list<db::Value> v = {}) { return set().scalar(sql, v).toLongLong(); }
    qint64 count(const char* pattern, const Kind& k, std::initializer_list<db::Value> v = {}) {
        // %1 names the head table, %2 the line table.
        QString sql = QString::fromUtf8(pattern);
        sql.replace(QStringLiteral("%1"), headTable(k)).replace(QStringLiteral("%2"), lineTable(k));
        return count(sql, v);
    }
    QString headText(const Kind& k, const char* column, const QString& number) {
        return set().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE BH=?").arg(QLatin1String(column), headTable(k)),
                            {number})
            .toString();
    }

    // A stored voucher written as another workstation would: head and lines.
    void store(const Kind& k, const QString& number, test::Row head, std::vector<const char*> codes = {"0101001"}) {
        head.insert_or_assign(QStringLiteral("BH"), number);
        if (!head.count(QStringLiteral("XZ"))) head.insert_or_assign(QStringLiteral("XZ"), 0);
        for (const char* c : {"ZN", "ZY"})
            if (!head.count(QLatin1String(c))) head.insert_or_assign(QLatin1String(c), QLatin1String(c) == QLatin1String("ZN") ? 2026 : 1);
        std::vector<test::Row> lines;
        for (const char* code : codes)
            lines.push_back(test::materialLine(u8(code), Money::of("2"), Money::of("10"),
                                               {{"DJ", Money::of("5")}, {"BEI", QString()}}));
        test::SetBuilder(set()).voucher(k.kind, head, lines);
    }

    test::ScriptedDialogs dialogs;
};

// A new voucher of each kind: its defaults, then saved with two lines and an
// empty one. The head keeps the current period whatever the date, the total
// is the lines' at the exchange factor even when the box was not brought up
// to date, and a line of another voucher without a code stays.
TEST_P(ReturnEntryTest, NewVoucherIsSavedWithItsLinesPeriodAndTotal) {
    inst->session.ExchangeFactor = Money::fromInt(2);
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        const QString number = QStringLiteral("%1%2").arg(QLatin1String(k.letter), QStringLiteral("1202601001"));
        // A stray line of another number without a code, with no head of its own.
        test::insertRow(set(), db::DatabaseKind::AccountSet, lineTable(k),
                        {{"BH", QStringLiteral("OTHER")}, {"WZBM", QString()}});
        dialogs.clear();
        auto w = open(k);
        EXPECT_EQ(w->TB1(0)->text(), number);
        EXPECT_EQ(w->TB1(3)->text(), u8("张三"));
        EXPECT_EQ(w->Label2(5)->text(), u8("[增加状态]"));
        EXPECT_TRUE(w->Option1(0)->isChecked());
        EXPECT_EQ(w->currentKind(), u8(k.kinds[0]));
        EXPECT_FALSE(w->Check1(0)->isChecked());
        EXPECT_FALSE(w->Check1(0)->isEnabled());
        EXPECT_EQ(w->MFG1->rows(), 2);
        EXPECT_EQ(w->MFG1->text(0, 8), u8(k.quantityHeading));
        EXPECT_TRUE(w->TB1(6)->isReadOnly());

        pickHead(*w, k);
        w->TB1(1)->setText(QStringLiteral(" SG-1 "));
        setExtra(*w, 0, u8("3号楼"));
        setExtra(*w, 1, u8("2栋"));
        w->DTP1->setDate(QDate(2025, 6, 30));
        // The kind key picks the kind and leaves the number alone.
        QTest::keyClick(w->TB1(1), Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(w->currentKind(), u8(k.kinds[3]));
        EXPECT_EQ(w->TB1(0)->text(), number);

        common::EntryGrid& g = *w->MFG1;
        place(k, g, "0101002", "水泥");
        typeCell(g, 1, 8, "4");
        typeCell(g, 1, 9, "2.5");
        EXPECT_EQ(g.text(1, 10), QStringLiteral("10.00"));
        place(k, g, "0101001", "螺纹钢");
        typeCell(g, 2, 8, "1");
        typeCell(g, 2, 10, "5");
        // Changed behind the total box's back.
        g.setText(2, 10, QStringLiteral("7.00"));

        dialogs.answer(Answer::Yes);
        click(w->ImageButton1(VoucherEntryWindow::Save));
        EXPECT_EQ(dialogs.texts(), QStringList({u8("您确认要保存编号为 [%1] 的凭单吗？").arg(number),
                                                u8("编号为 [%1] 的凭单保存成功！").arg(number)}));
        EXPECT_EQ(w->Label2(5)->text(), u8("[浏览状态]"));
        EXPECT_FALSE(w->TB1(0)->isEnabled());
        EXPECT_FALSE(extra(*w, 0)->isEnabled());
        EXPECT_FALSE(w->Option1(0)->isEnabled());
        const QString total = VoucherTotalText(Money::of("17"), Money::fromInt(2)).text;
        EXPECT_EQ(headText(k, "DJE", number), total);
        EXPECT_EQ(w->TB1(5)->text(), total);
        EXPECT_EQ(headText(k, "ZL", number), u8(k.kinds[3]));
        EXPECT_EQ(headText(k, "SBH", number), QStringLiteral(" SG-1 "));
        EXPECT_EQ(headText(k, k.partnerColumn, number), QStringLiteral("01"));
        EXPECT_EQ(headText(k, k.extraColumns[0], number), u8("3号楼"));
        EXPECT_EQ(headText(k, k.extraColumns[1], number), u8("2栋"));
        EXPECT_EQ(headText(k, "ZN", number).toInt(), 2026);
        EXPECT_EQ(headText(k, "ZY", number).toInt(), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM %2 WHERE BH=?", k, {number}), 2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM %2 WHERE BH='OTHER'", k), 1);
        // The grid shows the stored lines by material code.
        ASSERT_EQ(g.rows(), 3);
        EXPECT_EQ(g.text(1, 2), QStringLiteral("0101001"));
        EXPECT_EQ(g.text(1, 10), QStringLiteral("7.00"));
        EXPECT_EQ(g.text(2, 8), QStringLiteral("4.0000"));

        // An edit saved in the next period takes that period.
        inst->session.CurMonth = QStringLiteral("2");
        click(w->ImageButton1(VoucherEntryWindow::Edit));
        EXPECT_EQ(g.rows(), 4);
        EXPECT_TRUE(extra(*w, 0)->isEnabled());
        EXPECT_FALSE(w->TB1(0)->isEnabled());
        dialogs.answer(Answer::Yes);
        click(w->ImageButton1(VoucherEntryWindow::Save));
        EXPECT_EQ(headText(k, "ZY", number).toInt(), 2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM %1", k), 1);
        inst->session.CurMonth = QStringLiteral("1");
    }
    // The stored building and block numbers are offered to the next return to stock.
    auto next = open(kKinds[1]);
    EXPECT_GE(next->CB1(0)->findText(u8("3号楼")), 0);
    EXPECT_GE(next->CB1(1)->findText(u8("2栋")), 0);
    EXPECT_TRUE(next->CB1(0)->currentText().isEmpty());
}

// One case of the save's checks: how the window is set, the answers, the
// messages in order, whether the save ended like a save (kind options locked,
// list reloaded) and whether a voucher was stored.
struct SaveCase {
    const char* name;
    std::function<void(ReturnEntryWindow&, const Kind&)> setUp;
    std::vector<Answer> answers;
    std::vector<QString> texts;  // "%P": the kind's partner refusal
    bool closed;
    bool stored;
};

TEST_P(ReturnEntryTest, SaveRefusalsComeInTheirOrder) {
    const QString numberEmpty = u8("对不起，请输入凭单编号");
    const QString warehouse = u8("对不起，仓库名称不得为空，请选择仓库名称！");
    const QString duplicate = u8("对不起，该凭单编码已经存在，请重新输入！");
    const QString confirm = u8("您确认要保存编号为 [%N] 的凭单吗？");
    const QString saved = u8("编号为 [%N] 的凭单保存成功！");
    const SaveCase cases[] = {
        // A blank number is named before anything else, and the save still closes.
        {"blank number", [](ReturnEntryWindow& w, const Kind&) { typeNumber(w, QStringLiteral("  ")); }, {},
         {numberEmpty}, true, false},
        {"no partner",
         [](ReturnEntryWindow& w, const Kind&) { w.TB1(7)->setText(QStringLiteral("01")); }, {}, {u8("%P")}, false,
         false},
        {"no warehouse",
         [](ReturnEntryWindow& w, const Kind& k) {
             pickHead(w, k);
             w.TB1(7)->setText(QStringLiteral(" "));
         },
         {}, {warehouse}, false, false},
        {"a number stored in another period",
         [](ReturnEntryWindow& w, const Kind& k) {
             pickHead(w, k);
             typeNumber(w, QStringLiteral("X-OLD"));
         },
         {}, {duplicate}, true, false},
        {"No to the question", [](ReturnEntryWindow& w, const Kind& k) { pickHead(w, k); }, {Answer::No}, {confirm},
         true, false},
        {"saved", [](ReturnEntryWindow& w, const Kind& k) { pickHead(w, k); }, {Answer::Yes}, {confirm, saved}, true,
         true},
    };
    for (const Kind& k : kKinds) {
        store(k, QStringLiteral("X-OLD"), {{"ZN", 2025}, {"ZY", 11}});
        const QString number = QStringLiteral("%1%2").arg(QLatin1String(k.letter), QStringLiteral("1202601001"));
        for (const SaveCase& c : cases) {
            SCOPED_TRACE(std::string(k.name) + ": " + c.name);
            dialogs.clear();
            auto w = open(k);
            int reloads = 0;
            QObject::connect(w.get(), &VoucherEntryWindow::listReloadRequested, [&reloads] { ++reloads; });
            c.setUp(*w, k);
            for (Answer a : c.answers) dialogs.answer(a);
            QTest::keyClick(w->TB1(1), Qt::Key_S, Qt::ControlModifier);
            QStringList texts;
            for (QString t : c.texts) texts << t.replace(QStringLiteral("%P"), u8(k.partnerEmpty)).replace(QStringLiteral("%N"), number);
            EXPECT_EQ(dialogs.texts(), texts);
            EXPECT_EQ(reloads, c.closed ? 1 : 0);
            EXPECT_EQ(w->Option1(0)->isEnabled(), !c.closed);
            EXPECT_EQ(count("SELECT COUNT(*) FROM %1 WHERE BH=?", k, {number}), c.stored ? 1 : 0);
            EXPECT_EQ(w->state(), c.stored ? EntryState::Browse : EntryState::Add);
        }
        // The voucher whose number was typed is never touched.
        EXPECT_EQ(count("SELECT COUNT(*) FROM %1 WHERE BH='X-OLD' AND ZY=11", k), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM %2 WHERE BH='X-OLD'", k), 1);
    }
}

// A posted voucher's number typed into a new voucher: the delete refuses an
// unsaved voucher, and neither the add's save nor an edit's save replaces it.
TEST_P(ReturnEntryTest, APostedVouchersNumberTypedInTheAddStateSurvives) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        const QString posted = QStringLiteral("%1POSTED").arg(QLatin1String(k.letter));
        store(k, posted, {{"XZ", 1}, {"CBH", QStringLiteral("01")}}, {"0101001", "0101002"});
        dialogs.clear();
        auto w = open(k);
        pickHead(*w, k);
        place(k, *w->MFG1, "0101001", "螺纹钢");
        typeCell(*w->MFG1, 1, 10, "99");
        typeNumber(*w, posted);

        click(w->ImageButton1(VoucherEntryWindow::Delete));
        click(w->ImageButton1(VoucherEntryWindow::Save));
        click(w->ImageButton1(VoucherEntryWindow::Edit));
        dialogs.answer(Answer::Yes);
        click(w->ImageButton1(VoucherEntryWindow::Save));
        EXPECT_EQ(dialogs.texts(), QStringList({u8("对不起，当前凭单没有保存，不得删除！"),
                                                u8("对不起，该凭单编码已经存在，请重新输入！"),
                                                u8("您确认要保存编号为 [%1] 的凭单吗？").arg(posted),
                                                u8("对不起，该凭单编码已经存在，请重新输入！")}));
        EXPECT_EQ(count("SELECT COUNT(*) FROM %1 WHERE BH=? AND XZ=1", k, {posted}), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM %2 WHERE BH=? AND JE=?", k, {posted, Money::of("10")}), 2);
    }
}

// An edit-save whose line insert fails after the old rows were deleted keeps
// the old voucher whole; the window stays in the edit state.
TEST_P(ReturnEntryTest, AFailingEditSaveKeepsTheOldVoucher) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        dialogs.clear();
        auto w = open(k);
        pickHead(*w, k);
        place(k, *w->MFG1, "0101001", "螺纹钢");
        typeCell(*w->MFG1, 1, 10, "100");
        dialogs.answer(Answer::Yes);
        click(w->ImageButton1(VoucherEntryWindow::Save));
        const QString number = w->storedNumber();
        ASSERT_FALSE(number.isEmpty());
        const QString total = headText(k, "DJE", number);

        click(w->ImageButton1(VoucherEntryWindow::Edit));
        typeCell(*w->MFG1, 1, 10, "300");
        test::refuse(set(), lineTable(k), QStringLiteral("INSERT"));
        dialogs.clear();
        dialogs.answer(Answer::Yes);
        click(w->ImageButton1(VoucherEntryWindow::Save));
        test::allow(set(), lineTable(k));
        ASSERT_EQ(dialogs.texts().size(), 2);
        EXPECT_EQ(dialogs.texts()[1], db::unforeseenFailureText());
        EXPECT_EQ(w->state(), EntryState::Edit);
        EXPECT_EQ(headText(k, "DJE", number), total);
        EXPECT_EQ(count("SELECT COUNT(*) FROM %2 WHERE BH=? AND JE=?", k, {number, Money::of("100")}), 1);
    }
}

// Opening stored vouchers: the kind option of the stored kind (the first for
// an unknown or empty one), texts trimmed, NULL columns as empty boxes, the
// partner's name from the account set, the boxes locked, the posted mark, and
// a line whose material left the catalogue kept through an edit-save.
TEST_P(ReturnEntryTest, OpeningShowsTheStoredVoucherLocked) {
    struct Case {
        const char* name;
        int kind;  // index into the kind's texts; -1 unknown, -2 NULL
        int option;
        bool posted;
    };
    const Case cases[] = {
        {"the fourth kind", 3, 3, false}, {"the second kind, posted", 1, 1, true},
        {"an unknown kind", -1, 0, false}, {"no kind", -2, 0, false}};
    for (const Kind& k : kKinds) {
        int n = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.name) + ": " + c.name);
            const QString number = QStringLiteral("OPEN%1").arg(++n);
            test::Row head = {{QLatin1String(k.partnerColumn), QStringLiteral("01")},
                              {"CBH", QStringLiteral("01")},
                              {"ZD", u8("  李四 ")},
                              {"RQ", QDate(2026, 1, 9)},
                              {QLatin1String(k.extraColumns[1]), u8(" 5栋  ")},
                              {"XZ", c.posted ? 1 : 0}};
            if (c.kind >= 0) head.insert_or_assign(QStringLiteral("ZL"), u8(k.kinds[c.kind]));
            if (c.kind == -1) head.insert_or_assign(QStringLiteral("ZL"), u8("别的形式"));
            store(k, number, head, {"0101002", "0101001"});
            dialogs.clear();
            auto w = open(k);
            ASSERT_TRUE(w->openStored(number));
            EXPECT_EQ(w->Label2(5)->text(), u8("[浏览状态]"));
            EXPECT_TRUE(w->Option1(c.option)->isChecked());
            EXPECT_EQ(w->currentKind(), u8(k.kinds[c.option]));
            EXPECT_EQ(w->Check1(0)->isChecked(), c.posted);
            EXPECT_EQ(w->TB1(3)->text(), u8("李四"));
            EXPECT_EQ(w->TB1(1)->text(), QString());  // SBH is NULL
            EXPECT_EQ(extraText(*w, 0), QString());   // HTH / LH is NULL
            EXPECT_EQ(extraText(*w, 1), u8("5栋"));
            EXPECT_EQ(w->TB1(6)->text(), u8(k.partnerName));
            EXPECT_EQ(w->TB1(8)->text(), u8("一号库"));
            EXPECT_EQ(w->DTP1->date(), QDate(2026, 1, 9));
            for (QWidget* box : {static_cast<QWidget*>(w->TB1(0)), static_cast<QWidget*>(w->TB1(1)), extra(*w, 0),
                                 extra(*w, 1), static_cast<QWidget*>(w->DTP1), static_cast<QWidget*>(w->ImageButton1(9)),
                                 static_cast<QWidget*>(w->Option1(0))})
                EXPECT_FALSE(box->isEnabled()) << box->metaObject()->className();
            ASSERT_EQ(w->MFG1->rows(), 3);
            EXPECT_EQ(w->MFG1->text(1, 2), QStringLiteral("0101001"));
            EXPECT_EQ(w->MFG1->text(2, 3), u8("水泥"));
            if (!c.posted) continue;
            click(w->ImageButton1(VoucherEntryWindow::Edit));
            EXPECT_EQ(dialogs.texts(), QStringList{u8("对不起，编号为 [%1] 的凭单已经下账，不得修改！").arg(number)});
            EXPECT_EQ(w->state(), EntryState::Browse);
        }
    }
}

// A voucher whose partner and warehouse are gone opens with empty names; a
// line whose material left the account set's catalogue shows its code and
// is kept by an edit-save.
TEST_P(ReturnEntryTest, GoneMasterRowsNeitherHideNorDropAnything) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        store(k, QStringLiteral("GONE"), {{QLatin1String(k.partnerColumn), QStringLiteral("99")}, {"CBH", QStringLiteral("98")}},
              {"0101001", "0109999"});
        dialogs.clear();
        auto w = open(k);
        ASSERT_TRUE(w->openStored(QStringLiteral("GONE")));
        EXPECT_EQ(w->TB1(6)->text(), QString());
        EXPECT_EQ(w->TB1(8)->text(), QString());
        ASSERT_EQ(w->MFG1->rows(), 3);
        EXPECT_EQ(w->MFG1->text(2, 2), QStringLiteral("0109999"));
        EXPECT_EQ(w->MFG1->text(2, 3), QString());
        click(w->ImageButton1(VoucherEntryWindow::Edit));
        dialogs.answer(Answer::Yes);
        click(w->ImageButton1(VoucherEntryWindow::Save));
        EXPECT_EQ(dialogs.lastText(), u8("编号为 [GONE] 的凭单保存成功！"));
        EXPECT_EQ(count("SELECT COUNT(*) FROM %2 WHERE BH='GONE' AND WZBM='0109999'", k), 1);
        EXPECT_EQ(headText(k, "DJE", QStringLiteral("GONE")), VoucherTotalText(Money::of("20"), Money::fromInt(1)).text);
    }
}

// Ctrl + a field label's letter moves the focus to its box; the two kinds
// differ in their manual number, warehouse and row-four letters.
TEST_P(ReturnEntryTest, CtrlLettersFocusTheirBoxes) {
    struct Case {
        Qt::Key key;
        QString purchaseReturn;  // object to be focused, by its place; empty: the focus stays
        QString returnToStock;
    };
    const Case cases[] = {
        {Qt::Key_N, "TB1(0)", "TB1(0)"}, {Qt::Key_R, "DTP1", "DTP1"},    {Qt::Key_U, "TB1(1)", ""},
        {Qt::Key_W, "TB1(8)", "TB1(1)"}, {Qt::Key_Y, "TB1(10)", "TB1(8)"}, {Qt::Key_T, "TB1(9)", "CB1(0)"},
        {Qt::Key_F, "", "CB1(1)"},       {Qt::Key_G, "TB1(6)", "TB1(6)"}, {Qt::Key_Z, "TB1(3)", "TB1(3)"},
        {Qt::Key_H, "TB1(4)", "TB1(4)"},
    };
    for (const Kind& k : kKinds) {
        auto w = open(k);
        QApplication::setActiveWindow(w.get());
        const auto place = [&w](const QString& name) -> QWidget* {
            if (name == QLatin1String("DTP1")) return w->DTP1;
            const int i = name.mid(4, name.size() - 5).toInt();
            if (name.startsWith(QLatin1String("CB1"))) return w->CB1(i);
            return w->TB1(i);
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.name) + " " + QKeySequence(c.key).toString().toStdString());
            const QString& target = &k == &kKinds[0] ? c.purchaseReturn : c.returnToStock;
            // The total box: no letter leads to it.
            w->TB1(5)->setFocus();
            QTest::keyClick(w->TB1(5), c.key, Qt::ControlModifier);
            QWidget* expected = target.isEmpty() ? w->TB1(5) : place(target);
            QWidget* now = QApplication::focusWidget();
            // A combo box's line edit holds the focus for it.
            if (now && now->parentWidget() == expected) now = expected;
            EXPECT_EQ(now, expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ReturnEntryTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace entry_returns_test
