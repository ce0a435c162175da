// The line grid of every entry window driven as a user drives it: each key
// goes to the widget that has the focus in an active window, so a move that
// scrolls the grid, hides the editor or hands the focus on is seen as the
// user sees it. One table holds every grid's arrow keys, typable columns and
// character filters; the other tests type after a click beside the cells,
// start a new voucher, and read the maker and the total box.

#include "vouchers/adjustment/FrmGTD.h"
#include "vouchers/adjustment/FrmGTGL.h"
#include "vouchers/arrival/FrmDHD.h"
#include "vouchers/opening/FrmBEIF.h"
#include "vouchers/purchasereturn/FrmTHD.h"
#include "vouchers/returntostock/FrmTKD.h"
#include "vouchers/scrap/FrmPFD.h"
#include "vouchers/scrap/FrmPFGL.h"
#include "vouchers/stockin/FrmRKD.h"
#include "vouchers/stockout/FrmLLD.h"
#include "vouchers/stocktake/FrmPYK.h"
#include "vouchers/transfer/FrmCKD.h"
#include "vouchers/transfer/FrmCKDGL.h"
#include "platform/skins.h"

#include "master_rows.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace vurn;
using namespace vurn::vouchers;

namespace entry_grid_keys_test {

using test::click;
using test::u8;

// One window with a line grid, shown and active.
struct Opened {
    std::unique_ptr<QWidget> window;
    common::EntryGrid* grid = nullptr;
    VoucherEntryWindow* entry = nullptr;  // none for the count sheet
};

template <class W>
Opened openEntry(test::Installation& inst) {
    auto w = std::make_unique<W>(inst.session, inst.dbs);
    Opened o;
    o.grid = w->MFG1;
    o.entry = w.get();
    o.window = std::move(w);
    return o;
}

Opened openCountSheet(test::Installation& inst) {
    auto owned = std::make_unique<FrmPYK>(inst.session, inst.dbs);
    FrmPYK* w = owned.get();
    Opened o;
    o.grid = w->MFG1;
    o.window = std::move(owned);
    // One stock row of a chosen warehouse, counted.
    o.grid->layOut(1);
    o.grid->appendLines({{QString(), QString(), QStringLiteral("01004")}});
    w->TB1(1)->setText(QStringLiteral("01"));
    w->command(FrmPYK::Count);
    return o;
}

// The keys a user presses, each sent to the widget that has the focus when
// it goes down and to the one that has it when it comes up.
void press(Qt::Key key, char ch = 0) {
    QWidget* down = QApplication::focusWidget();
    ASSERT_NE(down, nullptr);
    if (ch) QTest::keyPress(down, ch);
    else QTest::keyPress(down, key);
    QWidget* up = QApplication::focusWidget();
    ASSERT_NE(up, nullptr);
    if (ch) QTest::keyRelease(up, ch);
    else QTest::keyRelease(up, key);
}

void typeText(const char* text) {
    for (const char* c = text; *c; ++c) press(Qt::Key_unknown, *c);
}

void activate(QWidget* w) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// What one grid's own part of the system says of its keys: the columns that
// open the editor, those that take every character (the others digits, "-"
// and "." only), where Right and Left go from each, and the code columns
// whose Right looks the code up and lands in the name column.
struct GridCase {
    const char* name;
    std::function<Opened(test::Installation&)> open;
    std::vector<int> typable;
    std::vector<int> anyText;
    std::map<int, int> right;
    std::map<int, int> left;
    std::map<int, int> lookUp;
};

// The seven one-material vouchers share one table.
GridCase oneMaterial(const char* name, std::function<Opened(test::Installation&)> open) {
    return {name,
            std::move(open),
            {2, 3, 8, 9, 10, 11},
            {2, 11},
            {{3, 8}, {8, 9}, {9, 10}, {10, 11}, {11, 11}},
            {{11, 10}, {10, 9}, {9, 8}, {8, 3}, {3, 2}, {2, 2}},
            {{2, 3}}};
}

std::vector<GridCase> gridCases() {
    return {
        oneMaterial("stock-in", openEntry<FrmRKD>),
        oneMaterial("arrival", openEntry<FrmDHD>),
        oneMaterial("purchase return", openEntry<FrmTHD>),
        oneMaterial("stock-out", openEntry<FrmLLD>),
        oneMaterial("return to stock", openEntry<FrmTKD>),
        oneMaterial("transfer", openEntry<FrmCKD>),
        oneMaterial("scrap", openEntry<FrmPFD>),
        {"adjustment",
         openEntry<FrmGTD>,
         {2, 3, 8, 9, 10, 11, 12, 17, 18, 19, 20},
         {2, 11, 20},
         {{3, 8}, {8, 9}, {9, 10}, {10, 11}, {12, 17}, {17, 18}, {18, 19}, {19, 20}, {20, 20}},
         {{20, 19}, {19, 18}, {18, 17}, {17, 12}, {12, 11}, {11, 10}, {10, 9}, {9, 8}, {8, 3}, {3, 2}, {2, 2}},
         {{2, 3}, {11, 12}}},
        {"opening balance",
         openEntry<FrmBEIF>,
         {2, 3, 8, 9, 10, 11, 12, 13, 14},
         {2},
         {{3, 8}, {8, 9}, {9, 10}, {10, 11}, {11, 12}, {12, 13}, {13, 14}, {14, 14}},
         {{14, 13}, {13, 12}, {12, 11}, {11, 10}, {10, 9}, {9, 8}, {8, 3}, {3, 2}, {2, 2}},
         {{2, 3}}},
        {"count sheet",
         openCountSheet,
         {10, 11, 12},
         {10, 11, 12},
         {{10, 11}, {11, 12}, {12, 12}},
         {{12, 11}, {11, 10}, {10, 10}},
         {}},
    };
}

bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

class GridKeysTest : public test_rows::VoucherWindowTest {
protected:
    void SetUp() override {
        VoucherWindowTest::SetUp();
        if (HasFatalFailure()) return;
        material("01002", "圆钢", "Φ20", "根");
        material("01004", "方钢", "20×20", "根");
        inst->session.StartYear = inst->session.CurYear;
        inst->session.StartMonth = inst->session.CurMonth;
    }

    // The editor stands on the current cell and has the focus.
    static void expectEditorOn(const common::EntryGrid& g, int col) {
        EXPECT_EQ(g.col(), col);
        EXPECT_TRUE(g.editor()->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), g.editor());
    }

    test::ScriptedDialogs dialogs;
};

TEST_P(GridKeysTest, EveryGridMovesAndFiltersAsItsTableSays) {
    for (const GridCase& c : gridCases()) {
        SCOPED_TRACE(c.name);
        Opened o = c.open(*inst);
        dialogs.clear();  // the count sheet says that counting begins
        activate(o.window.get());
        common::EntryGrid& g = *o.grid;
        if (o.entry) {
            EXPECT_TRUE(o.entry->TB1(5)->text().isEmpty());  // a new voucher has no total yet
        }

        // A digit reaches every typable cell and no other; a letter only the
        // cells that take every character.
        for (int col = 2; col < g.cols(); ++col) {
            SCOPED_TRACE(col);
            g.setCurrent(1, col);
            const QString before = g.text(1, col);
            typeText("7");
            typeText("a");
            if (contains(c.typable, col)) {
                expectEditorOn(g, col);
                EXPECT_EQ(g.text(1, col), contains(c.anyText, col) ? QStringLiteral("7a") : QStringLiteral("7"));
            } else {
                EXPECT_FALSE(g.editor()->isVisible());
                EXPECT_EQ(g.text(1, col), before);
            }
            if (contains(c.typable, col)) {
                // Enter moves nowhere and changes nothing.
                const QString typed = g.text(1, col);
                press(Qt::Key_Return);
                expectEditorOn(g, col);
                EXPECT_EQ(g.text(1, col), typed);
                g.editor()->clear();
                g.setText(1, col, QString());
            }
        }
        EXPECT_TRUE(dialogs.texts().isEmpty());

        for (const auto& [from, to] : c.right) {
            SCOPED_TRACE(QStringLiteral("Right from %1").arg(from).toStdString());
            g.setCurrent(1, from);
            press(Qt::Key_Right);
            expectEditorOn(g, to);
        }
        for (const auto& [from, to] : c.left) {
            SCOPED_TRACE(QStringLiteral("Left from %1").arg(from).toStdString());
            g.setCurrent(1, from);
            press(Qt::Key_Left);
            expectEditorOn(g, to);
        }
        for (const auto& [code, name] : c.lookUp) {
            SCOPED_TRACE(QStringLiteral("Right in the code column %1").arg(code).toStdString());
            g.setCurrent(1, code);
            typeText("01004");
            press(Qt::Key_Right);
            expectEditorOn(g, name);
            EXPECT_EQ(g.text(1, name), u8("方钢"));
            EXPECT_EQ(g.text(1, name + 1), u8("20×20"));
        }
        EXPECT_TRUE(dialogs.texts().isEmpty());
    }
}

// The incoming side of an adjustment by keyboard alone: Right in its code
// column looks the code up and lands on its name, Right there goes on to its
// quantity, and the columns between are never typed.
TEST_P(GridKeysTest, TheIncomingSideOfAnAdjustmentIsTypedByKeyboardAlone) {
    FrmGTD w(inst->session, inst->dbs);
    activate(&w);
    common::EntryGrid& g = *w.MFG1;
    g.setCurrent(1, 11);
    typeText("01004");
    press(Qt::Key_Right);
    expectEditorOn(g, 12);
    press(Qt::Key_Right);
    expectEditorOn(g, 17);
    typeText("5");
    press(Qt::Key_Right);
    typeText("12.5");
    press(Qt::Key_Right);
    expectEditorOn(g, 19);
    EXPECT_EQ(g.text(1, 17), QStringLiteral("5"));
    EXPECT_EQ(g.text(1, 18), QStringLiteral("12.500"));
    EXPECT_EQ(g.text(1, 19), QStringLiteral("62.50"));
    const QString material[] = {u8("方钢"), u8("20×20"), u8("根"), QString(), QString()};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.text(1, 12 + i), material[i]) << 12 + i;
    EXPECT_EQ(w.TB1(5)->text(), VoucherTotalText(Money::of("62.5")).text);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// A code typed or pasted into a code cell is looked up as its line would
// store it: the characters no engine stores are dropped first, so a cell
// holding only such characters holds no code (Right looks nothing up and
// names nothing missing), and around a code they are neither looked up nor
// named.
TEST_P(GridKeysTest, RightLooksACodeUpAsItsLineStoresIt) {
    const QString unstored[] = {QString(QChar(u'\0')), QString(QChar(0xFFFF)), QString(QChar(0xDC00))};
    const auto paste = [](common::EntryGrid& g, const QString& text) {
        QApplication::clipboard()->setText(text);
        g.editor()->selectAll();
        QTest::keyClick(g.editor(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(g.editor()->text(), text);
    };
    for (const GridCase& c : gridCases()) {
        if (c.lookUp.empty()) continue;
        Opened o = c.open(*inst);
        activate(o.window.get());
        common::EntryGrid& g = *o.grid;
        for (const auto& [code, name] : c.lookUp) {
            for (const QString& t : unstored) {
                SCOPED_TRACE(QStringLiteral("%1, code column %2, U+%3")
                                 .arg(QString::fromUtf8(c.name))
                                 .arg(code)
                                 .arg(t.at(0).unicode(), 4, 16, QChar(u'0'))
                                 .toStdString());
                g.setCurrent(1, code);
                const int rows = g.rows();
                paste(g, t + t);
                press(Qt::Key_Right);
                EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
                expectEditorOn(g, code);
                EXPECT_EQ(g.rows(), rows);
                EXPECT_EQ(g.text(1, name), QString());

                paste(g, t + QStringLiteral("99") + t);
                press(Qt::Key_Right);
                EXPECT_EQ(dialogs.texts().join(u'|'), u8("对不起，物资编码为 [99] 的物资不存在，请重新输入！"));
                dialogs.clear();
                expectEditorOn(g, code);

                paste(g, t + QStringLiteral("01004") + t);
                press(Qt::Key_Right);
                expectEditorOn(g, name);
                EXPECT_EQ(g.text(1, name), u8("方钢"));
                EXPECT_TRUE(dialogs.texts().isEmpty());
                g.setText(1, name, QString());
            }
        }
    }
}

// Typing after a click beside the cells types into the current line's cell,
// starting with the first character: on a new voucher, into the first line's
// code; after a look-up, into the cell the editor stood on.
TEST_P(GridKeysTest, TypingAfterAClickBesideTheCellsStartsTheEditorWithTheFirstCharacter) {
    for (const GridCase& c : gridCases()) {
        if (c.lookUp.empty()) continue;
        SCOPED_TRACE(c.name);
        Opened o = c.open(*inst);
        activate(o.window.get());
        common::EntryGrid& g = *o.grid;
        const QPoint beside(5, g.viewport()->height() - 5);  // below the lines
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, beside);
        typeText("01002");
        EXPECT_EQ(g.text(1, 2), QStringLiteral("01002"));
        expectEditorOn(g, 2);
        press(Qt::Key_Right);
        expectEditorOn(g, 3);
        EXPECT_EQ(g.text(1, 3), u8("圆钢"));

        // The second line's code, a click beside the cells, then its code.
        g.setCurrent(2, 2);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, beside);
        EXPECT_NE(QApplication::focusWidget(), g.editor());
        typeText("01004");
        EXPECT_EQ(g.text(2, 2), QStringLiteral("01004"));
        EXPECT_EQ(g.text(1, 2), QStringLiteral("01002"));
        expectEditorOn(g, 2);

        // A column nobody types in takes no keys, whoever has the focus.
        g.setCurrent(1, 5);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, beside);
        typeText("9");
        EXPECT_EQ(g.text(1, 5), u8("根"));
        EXPECT_FALSE(g.editor()->isVisible());
        EXPECT_TRUE(dialogs.texts().isEmpty());
    }
}

// Add starts the grid at its first column, whatever was scrolled into view,
// so a click where the code column stands lands in the code column.
TEST_P(GridKeysTest, AddScrollsTheGridHome) {
    for (const GridCase& c : gridCases()) {
        if (c.lookUp.empty()) continue;
        SCOPED_TRACE(c.name);
        Opened o = c.open(*inst);
        activate(o.window.get());
        common::EntryGrid& g = *o.grid;
        g.setCurrent(1, c.typable.back());
        click(o.entry->ImageButton1(VoucherEntryWindow::Add));
        EXPECT_EQ(g.horizontalScrollBar()->value(), 0);
        EXPECT_FALSE(g.editor()->isVisible());
        const QRect code = g.visualRect(g.model()->index(1, 2));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, code.center());
        expectEditorOn(g, 2);
        EXPECT_TRUE(dialogs.texts().isEmpty());
    }
}

// Every kind's add, in the window and from its list, puts the operator back
// into the emptied maker box.
TEST_P(GridKeysTest, AddShowsTheOperatorAsMaker) {
    for (const GridCase& c : gridCases()) {
        if (c.lookUp.empty()) continue;
        SCOPED_TRACE(c.name);
        Opened o = c.open(*inst);
        EXPECT_EQ(o.entry->TB1(3)->text(), u8("张三"));
        o.entry->TB1(3)->setText(u8("李四"));
        click(o.entry->ImageButton1(VoucherEntryWindow::Add));
        EXPECT_EQ(o.entry->TB1(3)->text(), u8("张三"));
    }
    const std::function<std::unique_ptr<VoucherManagementList>()> lists[] = {
        [this] { return std::make_unique<FrmCKDGL>(inst->session, inst->dbs); },
        [this] { return std::make_unique<FrmPFGL>(inst->session, inst->dbs); },
        [this] { return std::make_unique<FrmGTGL>(inst->session, inst->dbs); },
    };
    for (const auto& open : lists) {
        auto list = open();
        SCOPED_TRACE(list->metaObject()->className());
        QString maker = QStringLiteral("(not shown)");
        dialogs.onModalWindow<VoucherEntryWindow>([&](VoucherEntryWindow& w) {
            maker = w.TB1(3)->text();
            EXPECT_EQ(w.state(), EntryState::Add);
        });
        list->command(VoucherManagementList::Add);
        EXPECT_EQ(maker, u8("张三"));
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// The total box is blue for a total of zero or more and red below zero, in
// every skin shipped: no skin's colour for text boxes overrides the window's.
// Where the pure colour does not read on the skin's box (a dark skin), the
// box shows the nearest shade of it that does.
TEST_P(GridKeysTest, TotalsAreBlueOrRedInEverySkin) {
    const QDir shipped(QStringLiteral(VURN_SOURCE_DIR "/skins"));
    const QStringList skins = shipped.entryList({QStringLiteral("*.vzk")}, QDir::Files);
    ASSERT_EQ(skins.size(), 11);
    QDir(inst->home()).mkpath(QStringLiteral("skins"));
    for (const QString& skin : skins)
        ASSERT_TRUE(QFile::copy(shipped.filePath(skin), QDir(inst->home()).filePath(QStringLiteral("skins/") + skin)));

    // Whether the box's text is painted in the colour: a pixel close to it.
    const auto painted = [](QLineEdit* box, const QColor& colour) {
        const QImage image = box->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                if (std::abs(p.red() - colour.red()) < 40 && std::abs(p.green() - colour.green()) < 40 &&
                    std::abs(p.blue() - colour.blue()) < 40)
                    return true;
            }
        return false;
    };
    // The colour the total is shown in: the pure one where it reads, else a
    // shade of it that does; and drawn so.
    const auto shownIn = [&](QLineEdit* box, const QColor& pure, const QColor& other) {
        const QColor ink = box->palette().color(QPalette::Text);
        const QColor paper = box->palette().color(QPalette::Base);
        if (platform::contrastRatio(pure, paper) >= platform::kReadableContrast) {
            EXPECT_EQ(ink, pure);
        }
        EXPECT_EQ(ink.hslHue(), pure.hslHue()) << ink.name().toStdString();
        EXPECT_GE(platform::contrastRatio(ink, paper), platform::kReadableContrast) << ink.name().toStdString();
        EXPECT_TRUE(painted(box, ink));
        EXPECT_FALSE(painted(box, other));
    };
    // The dark skins, on whose boxes the pure blue does not read.
    const QStringList dark{QStringLiteral("galaxy.vzk"), QStringLiteral("TopSecret.vzk")};
    for (const QString& skin : skins) {
        SCOPED_TRACE(skin.toStdString());
        inst->session.SkinFile = skin;
        FrmLLD w(inst->session, inst->dbs);
        w.show();
        QLineEdit* box = w.TB1(5);
        ASSERT_TRUE(box->isReadOnly());
        typeCell(*w.MFG1, 1, 8, "-2");
        typeCell(*w.MFG1, 1, 9, "5");
        EXPECT_TRUE(box->text().startsWith(u8("负   ")));
        shownIn(box, Qt::red, Qt::blue);
        typeCell(*w.MFG1, 1, 8, "2");
        EXPECT_EQ(box->text(), VoucherTotalText(Money::fromInt(10)).text);
        shownIn(box, Qt::blue, Qt::red);
        EXPECT_EQ(box->palette().color(QPalette::Text) == QColor(Qt::blue), !dark.contains(skin));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, GridKeysTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace entry_grid_keys_test
