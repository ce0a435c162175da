#pragma once
// Typing the paired lines of an adjustment voucher into its grid by keyboard
// alone, as the entry and list tests do.

#include "common/entry_grid.h"

#include <QLineEdit>
#include <QTest>

namespace vurn::vouchers::adjustment_typing {

// The cell editor's text replaced by the typed one.
inline void type(common::EntryGrid& g, const char* text) {
    g.editor()->selectAll();
    QTest::keyClick(g.editor(), Qt::Key_Backspace);
    QTest::keyClicks(g.editor(), QString::fromUtf8(text));
}

inline void right(common::EntryGrid& g, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(g.editor(), Qt::Key_Right);
}

// One line from its outgoing code cell to its incoming amount: code, Right
// (look-up), Right, quantity, Right, price, Right (the amount as computed),
// Right, incoming code, Right (look-up), Right, quantity, Right, Right,
// amount (the price follows). Without an incoming code the line ends at the
// outgoing price.
inline void typeLine(common::EntryGrid& g, int row, const char* out, const char* outQty, const char* outPrice,
                     const char* in, const char* inQty, const char* inAmount) {
    g.setCurrent(row, 2);
    type(g, out);
    right(g, 2);
    type(g, outQty);
    right(g);
    type(g, outPrice);
    if (!*in) return;
    right(g, 2);
    type(g, in);
    right(g, 2);
    type(g, inQty);
    right(g, 2);
    type(g, inAmount);
}

}  // namespace vurn::vouchers::adjustment_typing
