// The entry grid driven through its floating editor, as a user types into an
// entry window: codes looked up with Right from the catalogue, figures
// derived on key release, characters filtered, arrows kept within the lines,
// and the material picker's writes at MX/MY up to the row limit.
#include "common/entry_grid.h"
#include "db/schema.h"
#include "support/scripted_dialogs.h"
#include "support/editor_keys.h"
#include "support/installation.h"
#include "support/set_builder.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

using namespace vurn;
using namespace vurn::common;
using namespace vurn::db;

namespace {

const QString kUnknown = QStringLiteral("对不起，物资编码为 [%1] 的物资不存在，请重新输入！");

class EntryGridTest : public test::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        // Blanks at both ends of the names are ordinary ones or, in the
        // size and model (GG), a full-width one that is part of the text.
        addMaterial("0101", "水泥  ", "\u3000P.O42.5", "吨", " 海螺", "安徽 ");
        addMaterial("0102", "钢筋", "Φ12", "吨", "首钢", "北京");
        addMaterial("01", "建材类", "", "", "", "");  // a category counts as well
    }
    void addMaterial(const char* code, const char* name, const char* spec, const char* unit, const char* brand,
                     const char* origin) {
        test::SetBuilder::commonOnly(common()).material({.code = test::u(code), .name = test::u(name),
                                                         .spec = test::u(spec), .unit = test::u(unit),
                                                         .brand = test::u(brand), .origin = test::u(origin),
                                                         .disabled = false});
    }
    std::unique_ptr<EntryGrid> grid(GridKind kind) {
        auto g = std::make_unique<EntryGrid>(kind);
        g->resize(1200, 400);
        g->setCodeLookup([this](const QString& code) { return lookUpMaterial(common(), code); });
        g->show();
        return g;
    }
    static void type(EntryGrid& g, const QString& text) {
        g.editor()->selectAll();
        // Each character as the key events a keyboard or an input method gives.
        for (const QChar ch : text) {
            if (ch.unicode() < 128)
                QTest::keyClick(g.editor(), char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, g.editor(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    static void key(EntryGrid& g, Qt::Key k) { QTest::keyClick(g.editor(), k); }
    static void emptyCell(EntryGrid& g, int col) {
        g.editor()->clear();
        g.setText(1, col, QString());
    }
    // Pastes into line 1's cell in col, emptied first, then after a typed
    // "7" with the caret at the end: the cell holds `taken`, then
    // `takenAfter7` (what it held where the paste is refused).
    static void expectPasteTakes(EntryGrid& g, int col, const std::function<void(QLineEdit*)>& paste,
                                 const QString& taken, const QString& takenAfter7) {
        emptyCell(g, col);
        paste(g.editor());
        EXPECT_EQ(g.editor()->text(), taken);
        EXPECT_EQ(g.text(1, col), taken);
        emptyCell(g, col);
        type(g, "7");
        g.editor()->end(false);
        paste(g.editor());
        EXPECT_EQ(g.text(1, col), takenAfter7);
    }
    static void expectPasteTakes(EntryGrid& g, int col, const std::function<void(QLineEdit*)>& paste,
                                 const QString& taken) {
        expectPasteTakes(g, col, paste, taken, QStringLiteral("7") + taken);
    }
    // Line 1's cell in col holding held, entered as a user enters it: the
    // editor shows the cell's text, all of it selected.
    static void enterHolding(EntryGrid& g, int col, const QString& held) {
        g.setText(1, col, held);
        g.setCurrentCell(-1, -1);
        g.setCurrent(1, col);
        ASSERT_EQ(g.editor()->selectedText(), held);
    }
    // The two ways a user pastes: the key, sent with the control character a
    // keyboard gives it, and the paste of the editor's own context menu.
    static void pasteByKey(QLineEdit* e) { test::standardKey(e, QKeySequence::Paste); }
    static void pasteByMenu(QLineEdit* e) { test::byMenu(e, QKeySequence::Paste, true); }
    static std::vector<GridKind> everyGrid() {
        std::vector<GridKind> kinds(std::begin(kAllGridKinds), std::end(kAllGridKinds));
        kinds.push_back(GridKind::SupplierSupplied);
        kinds.push_back(GridKind::SupplierProduced);
        return kinds;
    }
    // A text as a trace shows it, tabs and line breaks visible.
    static std::string shown(QString text) {
        return text.replace(u'\r', QStringLiteral("\\r"))
            .replace(u'\n', QStringLiteral("\\n"))
            .replace(u'\t', QStringLiteral("\\t"))
            .toStdString();
    }

    const Connection& common() const { return inst->dbs.CommonDatabase; }

    test::ScriptedDialogs dialogs_;
};

TEST_P(EntryGridTest, CodeWithRightFillsTheMaterialAndFiguresFollow) {
    auto g = grid(GridKind::StockIn);
    g->setCurrent(1, 2);
    ASSERT_TRUE(g->editor()->isVisible());
    EXPECT_FALSE(g->pickerButton()->isVisible());
    EXPECT_EQ(g->mx(), 1);
    EXPECT_EQ(g->my(), 2);

    type(*g, "0101");
    EXPECT_EQ(g->text(1, 2), "0101");  // the cell takes the editor's text on key release
    key(*g, Qt::Key_Right);
    EXPECT_EQ(g->text(1, 3), "水泥");
    EXPECT_EQ(g->text(1, 4), QStringLiteral("\u3000P.O42.5"));  // only ordinary blanks are trimmed
    EXPECT_EQ(g->text(1, 5), "吨");
    EXPECT_EQ(g->text(1, 6), "海螺");
    EXPECT_EQ(g->text(1, 7), "安徽");
    EXPECT_EQ(g->col(), 3);
    EXPECT_TRUE(g->pickerButton()->isVisible());
    EXPECT_EQ(g->rows(), 3);  // one empty line added
    EXPECT_TRUE(dialogs_.messages().empty());

    // Name column: digits only; Right walks 3 -> 8 -> 9 -> 10 -> 11.
    type(*g, "ab");
    EXPECT_EQ(g->editor()->text(), "水泥");
    key(*g, Qt::Key_Right);
    EXPECT_EQ(g->col(), 8);
    type(*g, "3吨x");
    EXPECT_EQ(g->text(1, 8), "3");
    key(*g, Qt::Key_Right);
    type(*g, "2.5");
    EXPECT_EQ(g->text(1, 10), "7.50");
    key(*g, Qt::Key_Right);
    EXPECT_EQ(g->col(), 10);
    type(*g, "10");
    EXPECT_EQ(g->text(1, 9), "3.333");
    EXPECT_EQ(g->text(1, 10), "10");  // the typed amount keeps its form
    key(*g, Qt::Key_Right);
    type(*g, "备注 abc");
    EXPECT_EQ(g->text(1, 11), "备注 abc");  // the remark takes every character
    key(*g, Qt::Key_Right);
    EXPECT_EQ(g->col(), 11);  // nothing beyond the remark
    key(*g, Qt::Key_Left);
    key(*g, Qt::Key_Left);
    key(*g, Qt::Key_Left);
    key(*g, Qt::Key_Left);
    EXPECT_EQ(g->col(), 3);  // 11 -> 10 -> 9 -> 8 -> 3, skipping 4 to 7
    key(*g, Qt::Key_Left);
    key(*g, Qt::Key_Left);
    EXPECT_EQ(g->col(), 2);

    // An unknown code: the message, an emptied editor, nothing else.
    g->setCurrent(2, 2);
    type(*g, "9999 ");
    key(*g, Qt::Key_Right);
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.lastText(), kUnknown.arg("9999 "));
    EXPECT_EQ(g->editor()->text(), "");
    EXPECT_EQ(g->col(), 2);
    EXPECT_EQ(g->rows(), 3);

    // The total of the amount column, times the exchange factor, rounded once.
    const auto t = g->total(Money::fromInt(2));
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->amount, Money::fromInt(20));
    EXPECT_EQ(t->text, QStringLiteral("贰拾元整      20.00"));
}

TEST_P(EntryGridTest, ComposedTextIsFilteredLikeTypedKeys) {
    auto g = grid(GridKind::StockIn);
    auto compose = [&](const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QCoreApplication::sendEvent(g->editor(), &e);
    };
    g->setCurrent(1, 11);
    compose(QStringLiteral("急用"));
    EXPECT_EQ(g->text(1, 11), "急用");  // no key release follows, the cell still takes it
    g->setCurrent(1, 8);
    compose(QStringLiteral("五"));
    EXPECT_EQ(g->editor()->text(), "");
    compose(QStringLiteral("12"));
    EXPECT_EQ(g->text(1, 8), "12");
}

// Typing, pasting and any other edit obey one rule per column: a paste is
// taken whole where each of its characters could be typed there, and not at
// all otherwise, so a pasted "-5" is never a negative where "-" cannot be
// typed. The columns refusing a typed minus are named here.
TEST_P(EntryGridTest, APasteObeysTheColumnsRuleForTypedCharacters) {
    std::map<GridKind, std::vector<int>> refusingMinus = {
        {GridKind::Arrival, {3, 8, 9, 10}},
        {GridKind::MonthPlan, {3, 8, 9}},
        {GridKind::ProjectPlan, {3, 8, 9}},
    };
    const QString texts[] = {"-5", "5", "1.5", "a5", "5吨", "-", "+1e3"};
    const std::function<void(QLineEdit*)> pastes[] = {pasteByKey, pasteByMenu};
    for (const GridKind kind : everyGrid()) {
        auto g = grid(kind);
        for (const int col : g->layout().editorColumns) {
            for (const QString& t : texts) {
                SCOPED_TRACE(QStringLiteral("%1 column %2: %3").arg(g->layout().procedure).arg(col).arg(t).toStdString());
                g->setCurrent(1, col);
                emptyCell(*g, col);
                type(*g, t);
                const QString typed = g->text(1, col);
                if (t == "-5") {
                    const auto& refusing = refusingMinus[kind];
                    const bool refuses = std::find(refusing.begin(), refusing.end(), col) != refusing.end();
                    EXPECT_EQ(typed, refuses ? "5" : "-5");
                }
                const QString taken = typed == t ? t : QString();
                for (const auto& paste : pastes) {
                    QGuiApplication::clipboard()->setText(t);
                    // A refused paste leaves what the cell held; a typed
                    // character still goes in after it.
                    expectPasteTakes(*g, col, paste, taken);
                }
            }
        }
    }
    EXPECT_TRUE(dialogs_.messages().empty());
}

// A spreadsheet copies a cell as its text and a line break ("12\r\n"), a
// cell of a row with a tab after it. Pasted or dropped into any cell, the
// cell's whole text as the paste leaves it is taken without the tabs and line
// breaks around it (and the blanks, in a figure column), and what is left
// obeys the column's rule for typed characters as any paste does; a tab or a
// line break inside, which no key puts into a cell, refuses the paste whole.
// A text cell keeps its blanks.
TEST_P(EntryGridTest, APasteIsTakenWithoutTheBlanksTabsAndLineBreaksAroundIt) {
    // What is pasted, and what is judged as if typed: in an emptied cell and
    // after a typed "7", in a figure column and in a cell that takes any text.
    const struct {
        QString pasted;
        QString figure, figureAfter7;
        QString text, textAfter7;
    } texts[] = {
        {"12\n", "12", "712", "12", "712"},
        {"12\r\n", "12", "712", "12", "712"},
        {"12\t", "12", "712", "12", "712"},
        {" 12 ", "12", "7 12", " 12 ", "7 12 "},
        {"\t12\r\n", "12", "7\t12", "12", "7\t12"},
        {"-12\n", "-12", "7-12", "-12", "7-12"},
        {"12a\n", "12a", "712a", "12a", "712a"},
        {"1.5\r\n", "1.5", "71.5", "1.5", "71.5"},
        {" 1 2\n", "1 2", "7 1 2", " 1 2", "7 1 2"},
        {"1\n2", "1\n2", "71\n2", "1\n2", "71\n2"},
        {"12\t13", "12\t13", "712\t13", "12\t13", "712\t13"},
        {"12\r\n13\r\n", "12\r\n13", "712\r\n13", "12\r\n13", "712\r\n13"},
        {"\r\n", "", "7", "", "7"},
        {" ", "", "7", " ", "7 "},
    };
    // Dragged in and dropped at the editor's right end, after what it holds.
    const auto byDrop = [](QLineEdit* e) {
        QMimeData data;
        data.setText(QGuiApplication::clipboard()->text());
        const QPoint at(e->width() - 1, e->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e, &drop);
    };
    const std::pair<const char*, std::function<void(QLineEdit*)>> ways[] = {
        {"key", pasteByKey}, {"menu", pasteByMenu}, {"drop", byDrop}};
    for (const GridKind kind : everyGrid()) {
        auto g = grid(kind);
        for (const int col : g->layout().editorColumns) {
            g->setCurrent(1, col);
            const bool anyText = g->layout().takesAnyText(col);
            for (const auto& t : texts) {
                // Taken where each character could be typed, and no key
                // types a tab or a line break; refused, the cell keeps what
                // it held.
                const auto judged = [&](const QString& text, const QString& held) {
                    if (text.contains(u'\t') || text.contains(u'\r') || text.contains(u'\n')) return held;
                    emptyCell(*g, col);
                    type(*g, text);
                    return g->text(1, col) == text ? text : held;
                };
                const QString taken = judged(anyText ? t.text : t.figure, QString());
                const QString takenAfter7 = judged(anyText ? t.textAfter7 : t.figureAfter7, QStringLiteral("7"));
                for (const auto& [way, paste] : ways) {
                    SCOPED_TRACE(QStringLiteral("%1 column %2 by %3: ")
                                     .arg(g->layout().procedure)
                                     .arg(col)
                                     .arg(QString::fromLatin1(way))
                                     .toStdString() +
                                 shown(t.pasted));
                    QGuiApplication::clipboard()->setText(t.pasted);
                    expectPasteTakes(*g, col, paste, taken, takenAfter7);
                    // The caret stays after what was taken.
                    QTest::keyClick(g->editor(), '8');
                    EXPECT_EQ(g->text(1, col), takenAfter7 + QStringLiteral("8"));
                }
            }
        }
    }
    EXPECT_TRUE(dialogs_.messages().empty());
}

// A cell's text is selected when the cell is entered, and a paste over it
// often starts or ends with the text it replaces; pasted after the caret, it
// starts with what the cell holds. Either way the cell's whole text as the
// paste leaves it is judged, so a paste is never merged into another figure
// by dropping the blank, tab or line break inside it, and a text cell keeps
// the blanks pasted or committed by an input method with its text.
TEST_P(EntryGridTest, APasteOverOrAfterACellsTextIsJudgedWithThatText) {
    const std::optional<QString> refused;
    const struct {
        QString held;
        QString pasted;
        bool inFigures;  // false: a text no figure cell holds
        // What the cell holds after the paste over its selected text and
        // after the caret at its end, in a figure and in a text cell.
        std::optional<QString> figureOver, figureAfter, textOver, textAfter;
    } cases[] = {
        {"12", "12\t13", true, refused, refused, refused, refused},
        {"1", "1\n2", true, refused, refused, refused, refused},
        {"5", "5 000", true, refused, refused, "5 000", "55 000"},
        {"5", "12\n", true, "12", "512", "12", "512"},
        {"5", "\t12\r\n", true, "12", refused, "12", refused},
        {"5", "中文 ", true, refused, refused, "中文 ", "5中文 "},
        {"ab", "ab cd", false, {}, {}, "ab cd", "abab cd"},
        {"ab", "ab\tcd", false, {}, {}, refused, refused},
        {"hello", " world", false, {}, {}, " world", "hello world"},
        // A looked-up name stands in a column typed with figures: what the
        // program put in may stay, but a paste adds nothing refused.
        {"水泥", "12\n", true, "12", "水泥12", "12", "水泥12"},
        {"水泥", "水泥 5", true, refused, refused, "水泥 5", "水泥水泥 5"},
    };
    const auto byInputMethod = [](QLineEdit* e) {
        QInputMethodEvent commit;
        commit.setCommitString(QGuiApplication::clipboard()->text());
        QCoreApplication::sendEvent(e, &commit);
    };
    const std::pair<const char*, std::function<void(QLineEdit*)>> ways[] = {
        {"key", pasteByKey}, {"menu", pasteByMenu}, {"input method", byInputMethod}};
    for (const GridKind kind : everyGrid()) {
        auto g = grid(kind);
        for (const int col : g->layout().editorColumns) {
            const bool anyText = g->layout().takesAnyText(col);
            for (const auto& c : cases) {
                if (!anyText && !c.inFigures) continue;
                for (const bool after : {false, true}) {
                    const std::optional<QString>& expected =
                        anyText ? (after ? c.textAfter : c.textOver) : (after ? c.figureAfter : c.figureOver);
                    for (const auto& [way, paste] : ways) {
                        SCOPED_TRACE(QStringLiteral("%1 column %2 by %3 %4 ")
                                         .arg(g->layout().procedure)
                                         .arg(col)
                                         .arg(QString::fromLatin1(way), after ? QStringLiteral("after") : QStringLiteral("over"))
                                         .toStdString() +
                                     shown(c.held) + ": " + shown(c.pasted));
                        enterHolding(*g, col, c.held);
                        if (after) g->editor()->end(false);
                        QGuiApplication::clipboard()->setText(c.pasted);
                        paste(g->editor());
                        const QString holds = expected.value_or(c.held);
                        EXPECT_EQ(g->editor()->text(), holds);
                        EXPECT_EQ(g->text(1, col), holds);
                        if (expected) {
                            EXPECT_EQ(g->editor()->cursorPosition(), expected->size());
                        }
                    }
                }
            }
        }
    }
    // Backspace shortens a looked-up name as it always has.
    auto g = grid(GridKind::StockIn);
    enterHolding(*g, 3, QStringLiteral("水泥"));
    g->editor()->end(false);
    key(*g, Qt::Key_Backspace);
    EXPECT_EQ(g->text(1, 3), QStringLiteral("水"));
    EXPECT_TRUE(dialogs_.messages().empty());
}

// Qt's undo and redo return to texts no key made: its redo may leave the
// caret beyond the end, where the next character goes in after padding
// blanks, and it keeps an undone text the cell refuses, after which it
// refuses nothing. Whatever order of typing, pasting, undo, redo, selection
// and caret moves, a figure cell holds only what its keys type, a text cell
// no tab or line break, and a looked-up name no more of its own characters
// than it came with; after each order the editor still refuses.
TEST_P(EntryGridTest, UndoAndRedoNeverBringInWhatTheKeysRefuse) {
    struct Step {
        std::string name;
        std::function<void(QLineEdit*)> act;
    };
    const auto typed = [](const char* text) {
        return Step{std::string("type ") + text, [text](QLineEdit* e) {
                        for (const char* c = text; *c; ++c) QTest::keyClick(e, *c);
                    }};
    };
    const auto pasted = [](const char* text) {
        return Step{std::string("paste ") + text, [text](QLineEdit* e) {
                        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
                        pasteByKey(e);
                    }};
    };
    const auto standard = [](const char* name, QKeySequence::StandardKey k) {
        return Step{name, [k](QLineEdit* e) { test::standardKey(e, k); }};
    };
    const auto fromMenu = [](const char* name, QKeySequence::StandardKey k) {
        return Step{name, [k](QLineEdit* e) { test::byMenu(e, k); }};
    };
    const auto pressed = [](const char* name, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return Step{name, [k, m](QLineEdit* e) { QTest::keyClick(e, k, m); }};
    };
    const Step undo = standard("undo key", QKeySequence::Undo), redo = standard("redo key", QKeySequence::Redo),
               menuUndo = fromMenu("menu undo", QKeySequence::Undo), menuRedo = fromMenu("menu redo", QKeySequence::Redo),
               selectAll = standard("select-all key", QKeySequence::SelectAll), home = pressed("Home", Qt::Key_Home),
               end = pressed("End", Qt::Key_End), backspace = pressed("Backspace", Qt::Key_Backspace),
               shiftHome = pressed("Shift+Home", Qt::Key_Home, Qt::ShiftModifier);
    // Each order of steps, and what the price, the remark and a looked-up
    // name 水泥 hold after it, each entered as a user enters it.
    const struct {
        std::vector<Step> steps;
        QString price, remark, name;
    } cases[] = {
        {{typed("1"), pasted("2"), undo, undo, redo, typed("5"), typed("5")}, "155", "155", "155"},
        {{typed("1"), pasted("2"), menuUndo, menuUndo, menuRedo, typed("5"), typed("5")}, "155", "155", "155"},
        {{typed("12"), pasted("3"), undo, undo, redo, pasted("4")}, "124", "124", "124"},
        {{typed("1"), pasted("2"), undo, undo, redo, home, typed("5")}, "51", "51", "51"},
        {{typed("1"), pasted("2"), undo, undo, redo, pasted("\t3")}, "1", "1", "1"},
        {{pasted("12"), home, pasted("3"), undo, end, redo, typed("4")}, "3412", "3412", "3412"},
        {{end, backspace, menuUndo, pasted("备注\t二\n三"), typed("7")}, "7", "7", "水泥7"},
        {{end, backspace, undo, redo, undo, typed("8")}, "8", "8", "水泥8"},
        {{backspace, typed("1"), undo, undo, redo, redo, typed("2")}, "12", "12", "12"},
        {{pasted("12"), selectAll, pasted("34"), undo, redo, undo, typed("5")}, "5", "5", "5"},
        {{typed("9"), shiftHome, pasted("12"), undo, redo, typed("3")}, "123", "123", "123"},
        {{typed("9"), shiftHome, pasted("1 2"), undo, redo, typed("3")}, "93", "1 23", "93"},
    };
    auto g = grid(GridKind::StockIn);
    const int price = 9, remark = 11, name = 3;
    for (const auto& c : cases) {
        for (const auto& [col, opened, expected] :
             {std::tuple{price, QString(), c.price}, {remark, QString(), c.remark}, {name, QStringLiteral("水泥"), c.name}}) {
            std::string order;
            for (const Step& s : c.steps) order += s.name + ", ";
            SCOPED_TRACE("column " + std::to_string(col) + ": " + shown(QString::fromStdString(order)));
            enterHolding(*g, col, opened);
            QLineEdit* e = g->editor();
            // What the column's keys refuse: in a figure every character but
            // digits, "." and "-"; in a text a tab or a line break.
            const auto refusedIn = [&](const QString& t) {
                QString r;
                for (const QChar ch : t)
                    if (col == remark ? (ch == u'\t' || ch == u'\r' || ch == u'\n')
                                      : !((ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u'-'))
                        r.append(ch);
                std::sort(r.begin(), r.end());
                return r;
            };
            const QString mayHold = refusedIn(opened);
            for (const Step& s : c.steps) {
                s.act(e);
                const QString held = refusedIn(g->text(1, col));
                EXPECT_TRUE(std::includes(mayHold.begin(), mayHold.end(), held.begin(), held.end()))
                    << "after " << s.name << ": " << shown(g->text(1, col));
                EXPECT_EQ(e->text(), g->text(1, col)) << "after " << s.name;
            }
            EXPECT_EQ(g->text(1, col), expected);
            // The editor still refuses, and takes what its keys allow.
            const QString before = g->text(1, col);
            e->end(false);
            QGuiApplication::clipboard()->setText(QStringLiteral("6\t6"));
            pasteByKey(e);
            QGuiApplication::clipboard()->setText(QStringLiteral("6\n"));
            pasteByKey(e);
            EXPECT_EQ(g->text(1, col), before + QStringLiteral("6"));
        }
    }
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_P(EntryGridTest, LookUpsAndArrowsStopAtSevenRows) {
    auto g = grid(GridKind::StockIn);
    for (int r = 1; r <= 6; ++r) {
        g->setCurrent(r, 2);
        type(*g, "0102");
        key(*g, Qt::Key_Right);
        EXPECT_EQ(g->rows(), qMin(r + 2, 7)) << r;
    }
    EXPECT_EQ(g->rows(), 7);  // heading and six lines
    EXPECT_EQ(g->text(6, 3), "钢筋");

    // Down from row 5 reaches row 6, never further; Up never reaches row 0.
    g->setCurrent(5, 8);
    key(*g, Qt::Key_Down);
    EXPECT_EQ(g->row(), 6);
    key(*g, Qt::Key_Down);
    EXPECT_EQ(g->row(), 6);
    g->setCurrent(1, 8);
    key(*g, Qt::Key_Up);
    EXPECT_EQ(g->row(), 1);
    key(*g, Qt::Key_Down);
    EXPECT_EQ(g->row(), 2);
    key(*g, Qt::Key_Up);
    EXPECT_EQ(g->row(), 1);

    // Down in the last row of a shorter grid adds nothing.
    g->layOut(2);
    g->setCurrent(1, 9);
    key(*g, Qt::Key_Down);
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->rows(), 2);
}

TEST_P(EntryGridTest, TheIncomingSideOfAnAdjustmentFillsItsOwnLine) {
    auto g = grid(GridKind::SpecAdjust);
    g->setCurrent(1, 2);
    type(*g, "0101");
    key(*g, Qt::Key_Right);
    EXPECT_EQ(g->rows(), 3);
    EXPECT_EQ(g->text(1, 3), "水泥");
    // Right from 3 to 8, 9, 10, then the incoming code column 11.
    for (int i = 0; i < 4; ++i) key(*g, Qt::Key_Right);
    EXPECT_EQ(g->col(), 11);
    type(*g, "0102");
    key(*g, Qt::Key_Right);
    EXPECT_EQ(g->text(1, 12), "钢筋");
    EXPECT_EQ(g->text(1, 16), "北京");
    EXPECT_EQ(g->col(), 12);
    EXPECT_TRUE(g->pickerButton()->isVisible());
    EXPECT_EQ(g->rows(), 3);  // the incoming side adds no line

    // Each side derives its own figures.
    g->setCurrent(1, 17);
    type(*g, "4");
    key(*g, Qt::Key_Right);
    type(*g, "0.125");
    EXPECT_EQ(g->text(1, 19), "0.50");
    EXPECT_EQ(g->text(1, 10), "0.00");  // the outgoing side's own figures
    key(*g, Qt::Key_Left);
    key(*g, Qt::Key_Left);
    EXPECT_EQ(g->col(), 12);
    key(*g, Qt::Key_Left);
    EXPECT_EQ(g->col(), 11);
    g->setCurrent(1, 20);
    type(*g, "改规格");
    EXPECT_EQ(g->text(1, 20), "改规格");
    ASSERT_TRUE(g->lineSum().has_value());
    EXPECT_EQ(*g->lineSum(), Money::of("0.5"));  // column 19 alone
}

TEST_P(EntryGridTest, TheCountSheetEditsItsCountsOnly) {
    auto g = grid(GridKind::Stocktake);
    g->layOut(1);
    std::vector<QStringList> lines;
    for (int i = 0; i < 8; ++i) lines.push_back({"", "", QStringLiteral("01%1").arg(i)});
    g->appendLines(lines);
    g->setCurrent(1, 2);
    EXPECT_FALSE(g->editor()->isVisible());
    g->setCurrent(7, 10);
    ASSERT_TRUE(g->editor()->isVisible());
    type(*g, "约5");  // no filter on the count sheet
    EXPECT_EQ(g->text(7, 10), "约5");
    key(*g, Qt::Key_Down);
    EXPECT_EQ(g->row(), 8);  // no six-line limit here
    key(*g, Qt::Key_Down);
    EXPECT_EQ(g->row(), 8);
    key(*g, Qt::Key_Right);
    key(*g, Qt::Key_Right);
    key(*g, Qt::Key_Right);
    EXPECT_EQ(g->col(), 12);
    key(*g, Qt::Key_Left);
    key(*g, Qt::Key_Left);
    key(*g, Qt::Key_Left);
    EXPECT_EQ(g->col(), 10);
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_P(EntryGridTest, ThePickerWritesAtMxMyUntilTheRowLimit) {
    const CatalogueMaterial m{"0102", "钢筋", "Φ12", "吨", "首钢", "北京"};
    // The picker's rules: a voucher of six lines (the heading and six rows),
    // a side that rewrites its one line, a plan of any length.
    const PlacementRule sixLines{7, true}, oneLine{0, false}, anyLength{0, true};
    {
        auto g = grid(GridKind::StockOut);
        g->setCurrent(1, 3);
        ASSERT_TRUE(g->pickerButton()->isVisible());
        int requested = -1;
        QObject::connect(g.get(), &EntryGrid::pickerRequested, [&](int col) { requested = col; });
        QTest::mouseClick(g->pickerButton(), Qt::LeftButton);
        EXPECT_EQ(requested, 3);

        int written = 0;
        while (placeMaterialAt(*g, m, QStringLiteral("12.500"), sixLines) == Placed::More) ++written;
        EXPECT_EQ(written, 5);  // rows 1 to 5 move on; row 6 is the last line
        EXPECT_EQ(g->rows(), 7);
        for (int r = 1; r <= 6; ++r) {
            EXPECT_EQ(g->text(r, 2), "0102") << r;
            EXPECT_EQ(g->text(r, 7), "北京") << r;
            EXPECT_EQ(g->text(r, 9), "12.500") << r;  // the stock-out's average price
        }
        EXPECT_EQ(g->editor()->text(), "钢筋");  // the current cell's text
    }
    {
        // The incoming side of an adjustment rewrites its one line.
        auto g = grid(GridKind::SpecAdjust);
        g->setCurrent(1, 12);
        EXPECT_EQ(placeMaterialAt(*g, m, std::nullopt, oneLine), Placed::More);
        EXPECT_EQ(placeMaterialAt(*g, CatalogueMaterial{"0101", "水泥", "", "", "", ""}, std::nullopt, oneLine),
                  Placed::More);
        EXPECT_EQ(g->rows(), 2);
        EXPECT_EQ(g->mx(), 1);
        EXPECT_EQ(g->text(1, 11), "0101");
        EXPECT_EQ(g->text(1, 12), "水泥");
    }
    {
        auto g = grid(GridKind::ProjectPlan);
        g->setCurrent(1, 3);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(placeMaterialAt(*g, m, std::nullopt, anyLength), Placed::More);
        EXPECT_EQ(g->rows(), 11);  // plans have no line limit
        EXPECT_EQ(g->mx(), 10);
    }
    {
        auto g = grid(GridKind::StockIn);
        g->setCurrent(1, 8);  // not a name column: no picker opens to write anything
        EXPECT_FALSE(g->pickerButton()->isVisible());
        EXPECT_EQ(g->text(1, 2), "");
    }
}

// A sheet of a thousand lines, more than the grid makes cells for at once:
// every line reads back, takes writes and the out-of-range mark, counts in
// the total and paints its texts when scrolled into view, as a short one does.
TEST_P(EntryGridTest, ALongSheetKeepsEveryLineWhateverItsPlace) {
    auto g = grid(GridKind::Stocktake);
    g->layOut(1);
    const auto code = [](int i) { return QStringLiteral("M%1").arg(i, 4, 10, QChar(u'0')); };
    std::vector<QStringList> lines;
    for (int i = 0; i < 1000; ++i)
        lines.push_back({"", "", code(i), QStringLiteral("名称%1").arg(i), "", "吨", "", "", "1.0000",
                         QStringLiteral("%1.00").arg(i), "1.0000", QStringLiteral("%1.00").arg(i), ""});
    EXPECT_EQ(g->appendLines(lines), 1);
    ASSERT_EQ(g->rows(), 1001);
    for (int r : {1, 100, 101, 500, 1000}) {
        EXPECT_EQ(g->text(r, 2), code(r - 1)) << r;
        EXPECT_EQ(g->text(r, 3), QStringLiteral("名称%1").arg(r - 1)) << r;
        EXPECT_EQ(g->text(r, 12), "") << r;
        EXPECT_EQ(g->text(r, 13), "") << r;  // beyond the columns
    }
    ASSERT_TRUE(g->lineSum());
    EXPECT_EQ(*g->lineSum(), Money::fromInt(499500));

    // A write far down lands on its line alone.
    g->setText(900, 12, QStringLiteral("盘点备注"));
    EXPECT_EQ(g->text(900, 12), "盘点备注");
    EXPECT_EQ(g->text(899, 12), "");
    EXPECT_EQ(g->text(901, 2), code(900));
    // A figure beyond the money range marks its line red, wherever it stands.
    g->setText(950, 11, QStringLiteral("99999999999999999999"));
    const std::vector<int> beyond = g->markLinesOutOfRange();
    EXPECT_EQ(beyond, std::vector<int>{950});
    ASSERT_TRUE(g->isMarked(950));
    ASSERT_NE(g->item(950, 3), nullptr);
    EXPECT_EQ(g->item(950, 3)->foreground().color(), QColor(Qt::red));

    // Scrolled to the end, the last lines paint with their texts.
    g->scrollToBottom();
    const QImage shot = g->grab().toImage();
    ASSERT_NE(g->item(1000, 2), nullptr);
    EXPECT_EQ(g->item(1000, 2)->text(), code(999));
    const QRect last = g->cellRect(1000, 3);
    ASSERT_TRUE(g->rect().contains(last.center()));
    // The cell holds more than its background: its text is painted.
    const QColor background = shot.pixelColor(last.right() - 1, last.center().y());
    bool inked = false;
    for (int x = last.left() + 2; x < last.right() - 1 && !inked; ++x)
        for (int y = last.top() + 2; y < last.bottom() - 1 && !inked; ++y) inked = shot.pixelColor(x, y) != background;
    EXPECT_TRUE(inked);

    // More rows keep every line's texts; a new layout empties them all.
    g->setRows(g->rows() + 1);
    EXPECT_EQ(g->text(1000, 2), code(999));
    EXPECT_EQ(g->text(1001, 2), "");
    g->layOut(2);
    EXPECT_EQ(g->rows(), 2);
    EXPECT_EQ(g->text(1, 2), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, EntryGridTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
