// The grid, list and tree wrappers and control arrays, as the windows use
// them: positions by index (zero-width columns included), record IDs, rows
// appended from tab-separated text.
#include "platform/control_array.h"
#include "platform/flex_grid.h"
#include "platform/geometry.h"
#include "platform/list_view.h"
#include "platform/tree_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vurn::platform;

namespace {

// A voucher grid as the layout procedures set it up: 12 columns, the first two
// of width 0, headings in row 0.
void layOutVoucherGrid(FlexGrid& g, int rows) {
    // The shape comes before the texts and widths because a write outside the grid is dropped.
    // Callers pass at least 1 for rows, or there is no row 0 to take the headings.
    g.setRows(rows);
    g.setCols(12);
    const QStringList headings = {"", "", "  物资编码", "  物资名称", "  物资规格", "单位", " 品牌", " 产地",
                                  "数量  ", "单价  ", "金额  ", "  备注"};
    // Widths are in twips, fifteen to a pixel, so 1500 is 100 pixels. A width of 0 hides the
    // column but keeps its index, which is why the code stays in column 2.
    const int widths[] = {0, 0, 1150, 1500, 1200, 600, 800, 800, 1000, 1000, 1100, 1500};
    for (int c = 0; c < 12; ++c) {
        g.setText(0, c, headings[c]);
        g.setColWidthTwips(c, widths[c]);
        // Columns 8 to 10 hold quantity, price and amount, so they align right. The alignment is
        // set per column, and cells written later take it over.
        g.setColAlignment(c, c >= 8 && c <= 10 ? Qt::AlignRight : Qt::AlignLeft);
    }
}

// A new grid has the shape the windows' layouts start from: two rows and two
// columns, the first of each fixed.
TEST(FlexGrid, StartsWithOneFixedRowAndColumn) {
    FlexGrid g;
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.cols(), 2);
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_EQ(g.fixedCols(), 1);
}

// Starting from the heading row alone, each added line is split at its tabs, one text per column
// from column 0, and goes to the end unless a row number is given.
TEST(FlexGrid, AppendsRowsFromTabSeparatedText) {
    FlexGrid g;
    layOutVoucherGrid(g, 1);
    // The two leading tabs leave columns 0 and 1 empty, so C001 lands in column 2, 10.0000 in
    // column 8 and 3200.00 in column 10. The tab at the end leaves the remarks in column 11 empty.
    g.addRow(QStringLiteral("\t\tC001\t水泥\tP.O42.5\t吨\t\t\t10.0000\t320.000\t3200.00\t"));
    g.addRow(QStringLiteral("\t\tC002\t钢筋"));  // fewer texts: the rest stay empty
    // Fourteen texts meet twelve columns. Each text is its own column number, so a shift would
    // show at once: column 11 must read 11, and 12 and 13 have no place.
    g.addRow(QStringLiteral("0\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13"));  // extra texts are dropped
    ASSERT_EQ(g.rows(), 4);
    EXPECT_EQ(g.text(1, 2), QStringLiteral("C001"));
    EXPECT_EQ(g.text(1, 3), QStringLiteral("水泥"));
    EXPECT_EQ(g.text(1, 10), QStringLiteral("3200.00"));
    EXPECT_EQ(g.text(1, 0), QString());
    EXPECT_EQ(g.text(2, 3), QStringLiteral("钢筋"));
    EXPECT_EQ(g.text(2, 8), QString());
    EXPECT_EQ(g.text(3, 11), QStringLiteral("11"));
    EXPECT_EQ(g.text(0, 3), QStringLiteral("  物资名称"));  // the heading row is row 0
    // Insert before a row.
    g.addRow(QStringLiteral("\t\tC000"), 1);
    // The new row took index 1 and pushed C001 down to 2. Row numbers kept from before an insert
    // are therefore off by one from that point on.
    EXPECT_EQ(g.text(1, 2), QStringLiteral("C000"));
    EXPECT_EQ(g.text(2, 2), QStringLiteral("C001"));
}

// Many rows at once give the grid that writing the cells one by one gives:
// texts, the fixed column's cells, flags, and columns widened to the widest
// text (also one in a row not the last), cells already there overwritten.
TEST(FlexGrid, AppendingRowsAtOnceMatchesWritingCellByCell) {
    // The lines differ in length on purpose: nine, five, three and fourteen texts for twelve
    // columns. The long name sits in the second line, so a width taken from the first or last line
    // alone would be too small.
    const std::vector<QStringList> lines = {
        {"", "", "C001", QString::fromUtf8("水泥"), "", "t", "", "", "10.0000"},
        {"", "", "C002", QString::fromUtf8("很长很长的物资名称一二三四五六七八九十"), "P.O42.5"},
        {"", "", "C003"},
        {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"},
    };
    // This grid is the reference. Its rows are made first, since writing to a row that does not
    // exist yet would be dropped.
    FlexGrid byCell;
    layOutVoucherGrid(byCell, 1);
    byCell.setRows(1 + int(lines.size()));
    // Line i goes to row i + 1, below the headings. The column bound drops texts 12 and 13 of the
    // last line, and empty texts are skipped, so the check of which cells exist compares against
    // cells that were really written.
    for (size_t i = 0; i < lines.size(); ++i)
        for (int c = 0; c < lines[i].size() && c < byCell.cols(); ++c)
            if (!lines[i][c].isEmpty()) byCell.setText(1 + int(i), c, lines[i][c]);
    FlexGrid atOnce;
    layOutVoucherGrid(atOnce, 1);
    // The result is the index of the first row appended: 1, just below the headings. The empty
    // call that follows adds nothing and gives 5, the row count after 1 + 4 rows.
    EXPECT_EQ(atOnce.appendRows(lines), 1);
    EXPECT_EQ(atOnce.appendRows({}), 5);
    ASSERT_EQ(atOnce.rows(), byCell.rows());
    for (int r = 0; r < atOnce.rows(); ++r) {
        for (int c = 0; c < atOnce.cols(); ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " col " << c);
            EXPECT_EQ(atOnce.text(r, c), byCell.text(r, c));
            // A cell without an item and one with an empty item read the same through text(), so
            // their presence is compared separately. The next check then reads the items where
            // both grids have one.
            EXPECT_EQ(atOnce.item(r, c) != nullptr, byCell.item(r, c) != nullptr);
            if (atOnce.item(r, c) && byCell.item(r, c)) {
                EXPECT_EQ(atOnce.item(r, c)->flags(), byCell.item(r, c)->flags());
                EXPECT_EQ(atOnce.item(r, c)->textAlignment(), byCell.item(r, c)->textAlignment());
                EXPECT_EQ(atOnce.cellBackground(r, c), byCell.cellBackground(r, c));
            }
        }
    }
    for (int c = 0; c < atOnce.cols(); ++c) {
        EXPECT_EQ(atOnce.columnWidth(c), byCell.columnWidth(c)) << "col " << c;
        EXPECT_EQ(atOnce.isColumnHidden(c), byCell.isColumnHidden(c)) << "col " << c;
    }
    // Equal widths in both grids would also hold if neither had widened, so the long name must
    // take column 3 past its designed 100 pixels.
    EXPECT_GT(atOnce.columnWidth(3), vurn::platform::twips(1500));  // the long name widened its column
    EXPECT_EQ(atOnce.horizontalHeaderItem(3)->text(), QStringLiteral("  物资名称"));
}

// Codes, figures and dates widen their column to exactly their shaped width,
// however the grid measures them, written one by one or appended at once.
TEST(FlexGrid, FiguresWidenTheirColumnToTheirShapedWidth) {
    // Each measurement needs a fresh grid, because a column already widened by one text would hide
    // the width of a shorter one. The grid is handed back by pointer since a widget cannot be
    // copied.
    auto narrowGrid = [] {
        auto g = std::make_unique<FlexGrid>();
        g->setRows(1);
        g->setCols(2);
        g->setColWidthTwips(1, 15);  // one pixel: the text decides
        return g;
    };
    const QFontMetricsF fm(narrowGrid()->font());
    // A column is a whole number of pixels, so the fractional advance is rounded up: a text of
    // 40.2 pixels needs 41.
    auto shaped = [&](const QString& t) { return int(std::ceil(fm.horizontalAdvance(t))); };
    // The grid's margin beside a text, learnt from one it shapes.
    const QString han = QString::fromUtf8("物资");
    auto learn = narrowGrid();
    learn->appendRows({{QString(), han}});
    // The margin is what remains of the column once the text is taken off. It is measured rather
    // than written as a number, so the expectations follow the style and font in use.
    const int margin = learn->columnWidth(1) - shaped(han);
    ASSERT_GT(margin, 0);
    // The samples mix signs, separators, spaces at both ends, repeated digits and letters. In some
    // fonts neighbouring characters are kerned, so adding up single widths can miss the shaped
    // width.
    for (const char* text : {"0.0000", "-1234567.8900", "111111", "1,234/5:6 +7", " 12.50 ", "88888888", "2026-12-01",
                             "WWW", "1.1.1.1"}) {
        const QString t = QString::fromLatin1(text);
        SCOPED_TRACE(text);
        auto byCell = narrowGrid();
        byCell->setRows(2);
        byCell->setText(1, 1, t);
        EXPECT_EQ(byCell->columnWidth(1), shaped(t) + margin);
        auto atOnce = narrowGrid();
        atOnce->appendRows({{QString(), QStringLiteral("1")}, {QString(), t}});
        // The column must fit the widest of the rows appended together, so the expected width
        // takes the larger of the text and the "1" in the row before it.
        EXPECT_EQ(atOnce->columnWidth(1), std::max(shaped(t), shaped(QStringLiteral("1"))) + margin);
    }
}

// Chinese texts, with codes and full-width signs among them, widen their
// column to exactly the widest one's shaped width, also when it comes after
// thousands of others, as a long voucher's material names do.
TEST(FlexGrid, ChineseTextsWidenTheirColumnToTheirShapedWidth) {
    const QStringList widest = {QString::fromUtf8("物资01010001（特）"), QString::fromUtf8("钢筋：Ｑ２３５，Φ12"),
                                QString::fromUtf8("热轧带肋钢筋二级")};
    for (const QString& last : widest) {
        SCOPED_TRACE(last.toStdString());
        FlexGrid g;
        g.setRows(1);
        g.setCols(2);
        g.setColWidthTwips(1, 15);
        const QFontMetricsF fm(g.font());
        std::vector<QStringList> rows;
        qreal shaped = 0;
        for (int i = 0; i < 3000; ++i) {
            // The number is padded to four digits, so the texts run from 物资0000 to 物资2999 and have
            // the same number of characters.
            rows.push_back({QString(), QString::fromUtf8("物资%1").arg(i, 4, 10, QLatin1Char('0'))});
            // The largest advance is tracked over every row, so the expected width does not depend
            // on the last text really being the widest.
            shaped = std::max(shaped, fm.horizontalAdvance(rows.back()[1]));
        }
        rows.push_back({QString(), last});
        shaped = std::max(shaped, fm.horizontalAdvance(last));
        // A second grid with the same set-up supplies the margin. The grid under test cannot,
        // since its column is to be measured after the whole append.
        FlexGrid learn;
        learn.setRows(1);
        learn.setCols(2);
        learn.setColWidthTwips(1, 15);
        const QString han = QString::fromUtf8("物资");
        learn.appendRows({{QString(), han}});
        const int margin = learn.columnWidth(1) - int(std::ceil(fm.horizontalAdvance(han)));
        g.appendRows(rows);
        EXPECT_EQ(g.columnWidth(1), int(std::ceil(shaped)) + margin);
    }
}

// Hiding a column must not renumber the others or lose its text, because the windows keep record
// IDs in hidden columns and read them back by index.
TEST(FlexGrid, ZeroWidthColumnsKeepTheirPositions) {
    FlexGrid g;
    layOutVoucherGrid(g, 2);
    g.setText(1, 1, QStringLiteral("42"));  // a stored line's ID in a hidden column
    EXPECT_TRUE(g.isColumnHidden(0));
    EXPECT_TRUE(g.isColumnHidden(1));
    EXPECT_EQ(g.colWidthTwips(1), 0);
    EXPECT_EQ(g.text(1, 1), QStringLiteral("42"));
    EXPECT_FALSE(g.isColumnHidden(2));
    EXPECT_EQ(g.colWidthTwips(2), 1150);
    // 1150 twips are 76.67 pixels, rounded to 77. The grid still reports 1150 twips, not 77 × 15 =
    // 1155, so the designed width is kept apart from the pixel width.
    EXPECT_EQ(g.columnWidth(2), 77);
    g.setColWidthTwips(1, 600);  // widening shows it again
    EXPECT_FALSE(g.isColumnHidden(1));
}

// Row 0 stays a real row that can be read and written by index, but it is hidden and its texts are
// shown in the header instead. Data rows therefore begin at 1.
TEST(FlexGrid, TheHeadingRowShowsAsTheHeaderAndStaysFixed) {
    FlexGrid g;
    layOutVoucherGrid(g, 1);
    g.addRow(QStringLiteral("\t\tC001"));
    EXPECT_TRUE(g.isRowHidden(0));
    EXPECT_FALSE(g.isRowHidden(1));
    EXPECT_EQ(g.horizontalHeaderItem(3)->text(), QStringLiteral("  物资名称"));
    g.setText(0, 3, QStringLiteral("名称"));
    EXPECT_EQ(g.horizontalHeaderItem(3)->text(), QStringLiteral("名称"));
    // Re-laying out with more rows keeps the heading row hidden.
    g.setRows(0);
    // Going through zero rows removes the heading row itself, so the new row 0 has to be hidden
    // again and the headings written afresh.
    layOutVoucherGrid(g, 3);
    EXPECT_TRUE(g.isRowHidden(0));
    EXPECT_FALSE(g.isRowHidden(1));
    EXPECT_FALSE(g.isRowHidden(2));
    // Heading cells and the fixed column never edit.
    g.setEditable(true);
    EXPECT_FALSE(g.item(0, 3)->flags() & Qt::ItemIsEditable);
    // Nothing was written to this cell, yet its item is read without a null check: the grid makes
    // the fixed column's cells itself, so that they can carry the flag that bars editing.
    EXPECT_FALSE(g.item(1, 0)->flags() & Qt::ItemIsEditable);
    g.setText(1, 3, QStringLiteral("水泥"));
    // This cell got its text while the grid was editable. Turning editing off below must also
    // reach cells that already exist.
    EXPECT_TRUE(g.item(1, 3)->flags() & Qt::ItemIsEditable);
    g.setEditable(false);
    EXPECT_FALSE(g.item(1, 3)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(g.editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(FlexGrid, AlignmentColoursAndTheCurrentCell) {
    FlexGrid g;
    layOutVoucherGrid(g, 3);
    g.setText(1, 10, QStringLiteral("3200.00"));
    // The layout gave the column AlignRight alone; the grid adds the vertical centring when it
    // makes the cell.
    EXPECT_EQ(g.item(1, 10)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    // No text was written here, so the cell may have no item. The fallback lets the check pass
    // then, and a real item must align left.
    EXPECT_EQ(g.item(1, 3) ? g.item(1, 3)->textAlignment() : int(Qt::AlignLeft | Qt::AlignVCenter),
              int(Qt::AlignLeft | Qt::AlignVCenter));

    g.setCellBackground(2, 4, QColor(0xAF, 0xD1, 0xFA));
    EXPECT_EQ(g.cellBackground(2, 4), QColor(0xAF, 0xD1, 0xFA));
    // An invalid colour means that no background was set. The neighbour is read to show that the
    // colour stayed in its own cell.
    EXPECT_FALSE(g.cellBackground(2, 5).isValid());

    // The spy is attached before the move so that it catches the signal. One move must give
    // exactly one enterCell, with the row first and the column second.
    QSignalSpy entered(&g, &FlexGrid::enterCell);
    g.setCurrent(2, 4);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 4);
    ASSERT_EQ(entered.count(), 1);
    EXPECT_EQ(entered[0][0].toInt(), 2);
    EXPECT_EQ(entered[0][1].toInt(), 4);

    // Clearing takes texts and backgrounds but keeps the row count, so the grid can be filled
    // again without a new layout.
    g.clearCells();
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.text(1, 10), QString());
    EXPECT_FALSE(g.cellBackground(2, 4).isValid());
}

// A new grid is two by two, so cell 5,5 does not exist: the write is dropped without growing the
// grid, and reads past the end or at a negative row give an empty text.
TEST(FlexGrid, ReadingOutsideTheGridGivesEmptyText) {
    FlexGrid g;
    g.setText(5, 5, QStringLiteral("x"));
    EXPECT_EQ(g.text(5, 5), QString());
    EXPECT_EQ(g.text(-1, 0), QString());
}

// A voucher list: the key, a mark column, zero-width code and period columns.
void layOutVoucherList(ListView& lv) {
    lv.addColumn(QStringLiteral("单据编号"), 1500);
    lv.addColumn(QStringLiteral("√"), 300, Qt::AlignCenter);
    lv.addColumn(QStringLiteral("供应商编码"), 0);
    lv.addColumn(QStringLiteral("供应商"), 2000);
    lv.addColumn(QStringLiteral("金额"), 1200, Qt::AlignRight);
    lv.addColumn(QStringLiteral("年"), 0);
    // The lines refer to these two icons by the numbers 1 and 2.
    lv.setSmallIcons({markIcon(Mark::Done), markIcon(Mark::Pending)});
}

TEST(ListView, SubItemsByPositionIncludingZeroWidthColumns) {
    ListView lv;
    layOutVoucherList(lv);
    ASSERT_EQ(lv.columnCount(), 6);
    EXPECT_TRUE(lv.isColumnHidden(2));
    EXPECT_TRUE(lv.isColumnHidden(5));
    EXPECT_EQ(lv.columnWidthTwips(2), 0);
    EXPECT_EQ(lv.columnWidth(3), 133);  // 2000 twips

    const int line = lv.addLine(QStringLiteral("C1200308001 "), 1);  // the key untrimmed
    EXPECT_EQ(line, 1);
    lv.setText(line, 1, QStringLiteral("√"));
    lv.setText(line, 2, QStringLiteral("G001"));
    lv.setText(line, 3, QStringLiteral("华北建材"));
    lv.setText(line, 4, QStringLiteral("3200.00"));
    lv.setText(line, 5, QStringLiteral("2003"));
    // The trailing space of the key must survive, since the list hands back the text exactly as it
    // was given.
    EXPECT_EQ(lv.text(1, 0), QStringLiteral("C1200308001 "));
    EXPECT_EQ(lv.text(1, 2), QStringLiteral("G001"));
    EXPECT_EQ(lv.text(1, 5), QStringLiteral("2003"));
    EXPECT_EQ(lv.text(1, 6), QString());
    EXPECT_EQ(lv.text(2, 0), QString());
    EXPECT_EQ(lv.smallIcon(1), 1);
    EXPECT_FALSE(lv.model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(lv.model()->index(0, 4).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
}

TEST(ListView, EachLineCarriesItsRecordId) {
    ListView lv;
    layOutVoucherList(lv);
    lv.setRecordId(lv.addLine(QStringLiteral("C1")), 42);
    lv.setRecordId(lv.addLine(QStringLiteral("C2")), 7);
    const int third = lv.addLine(QStringLiteral("C3"));
    EXPECT_EQ(lv.recordId(1), 42);
    EXPECT_EQ(lv.recordId(2), 7);
    // A line that was given no ID reads 0, so 0 cannot stand for a stored record.
    EXPECT_EQ(lv.recordId(third), 0);
    EXPECT_EQ(lv.model()->index(0, 0).data(ListView::IdRole).toLongLong(), 42);
    // The ID follows its line when the list is sorted.
    lv.sortByText(0, Qt::DescendingOrder);
    EXPECT_EQ(lv.text(1, 0), QStringLiteral("C3"));
    EXPECT_EQ(lv.recordId(3), 42);
}

TEST(ListView, SelectionAndClearing) {
    ListView lv;
    layOutVoucherList(lv);
    for (const char* key : {"A", "B", "C"}) lv.addLine(QString::fromLatin1(key), 2);
    // Lines start at 1, which leaves 0 free to mean that nothing is selected.
    EXPECT_EQ(lv.selectedLine(), 0);
    lv.selectLine(2);
    EXPECT_EQ(lv.selectedLine(), 2);
    EXPECT_TRUE(lv.isLineSelected(2));
    lv.setSelectionMode(QAbstractItemView::ExtendedSelection);
    lv.selectLine(3);
    EXPECT_EQ(lv.selectedLines(), (QList<int>{2, 3}));
    // Clearing the lines drops the selection with them but leaves the six columns standing.
    lv.clearLines();
    EXPECT_EQ(lv.lineCount(), 0);
    EXPECT_EQ(lv.columnCount(), 6);
    EXPECT_EQ(lv.selectedLine(), 0);
}

TEST(TreeView, NodesByKey) {
    TreeView tv;
    tv.setImages({markIcon(Mark::Folder), markIcon(Mark::OpenFolder)});
    // An empty parent key makes a top node. The test stops if this fails, as the other nodes hang
    // below it; a parent has to be in the tree before its children.
    ASSERT_NE(tv.addNode(QString(), QStringLiteral("root"), QStringLiteral("物资分类-第三工程处"), 1, 2), nullptr);
    ASSERT_NE(tv.addNode(QStringLiteral("root"), QStringLiteral("J01"), QStringLiteral("01 钢材"), 1, 2), nullptr);
    ASSERT_NE(tv.addNode(QStringLiteral("J01"), QStringLiteral("J0101"), QStringLiteral("01 螺纹钢"), 1, 2), nullptr);
    ASSERT_NE(tv.addNode(QStringLiteral("root"), QStringLiteral("J02"), QStringLiteral("02 水泥"), 1, 2), nullptr);

    // A key already in the tree: the add fails and the node stays as it was.
    EXPECT_EQ(tv.addNode(QStringLiteral("root"), QStringLiteral("J01"), QStringLiteral("other")), nullptr);
    EXPECT_EQ(tv.node(QStringLiteral("J01"))->text(0), QStringLiteral("01 钢材"));
    // A missing parent: nothing is added.
    EXPECT_EQ(tv.addNode(QStringLiteral("J99"), QStringLiteral("J9901"), QStringLiteral("x")), nullptr);
    EXPECT_EQ(tv.nodeCount(), 4);

    QTreeWidgetItem* root = tv.node(QStringLiteral("root"));
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(TreeView::keyOf(root->child(0)), QStringLiteral("J01"));
    EXPECT_EQ(TreeView::keyOf(root->child(1)), QStringLiteral("J02"));

    EXPECT_TRUE(tv.selectedKey().isEmpty());
    ASSERT_TRUE(tv.selectNode(QStringLiteral("J0101")));
    EXPECT_EQ(tv.selectedKey(), QStringLiteral("J0101"));
    EXPECT_EQ(tv.selectedText(), QStringLiteral("01 螺纹钢"));
    tv.expandNode(QStringLiteral("root"));
    EXPECT_TRUE(root->isExpanded());

    // Removing J01 takes its child J0101 along and frees both keys, so of the four nodes root and
    // J02 remain.
    tv.removeNode(QStringLiteral("J01"));
    EXPECT_EQ(tv.node(QStringLiteral("J0101")), nullptr);
    EXPECT_EQ(tv.nodeCount(), 2);

    tv.clearNodes();
    EXPECT_EQ(tv.node(QStringLiteral("root")), nullptr);
    // After a clear the key root can be used again; a key left behind would make this add fail as
    // a duplicate.
    EXPECT_NE(tv.addNode(QString(), QStringLiteral("root"), QStringLiteral("again")), nullptr);
}

// Controls sit at chosen indexes with gaps between them, and one handler receives the index of
// whichever was clicked.
TEST(ControlArray, SparseIndexesAndOneHandlerForAll) {
    QWidget w;
    ControlArray<QPushButton> buttons;
    buttons.add(0, new QPushButton(QStringLiteral("&Q 退 出"), &w));
    buttons.add(2, new QPushButton(QStringLiteral("&A 增 加"), &w));
    buttons.add(5, new QPushButton(QStringLiteral("&P 打 印"), &w));
    QList<int> fired;
    buttons.onClicked([&fired](int i) { fired << i; });

    buttons(5)->click();
    buttons(0)->click();
    EXPECT_EQ(fired, (QList<int>{5, 0}));
    EXPECT_EQ(buttons.indexes(), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(buttons.count(), 3);
    // An unused index can be asked for in two ways: find() gives null, while the call operator
    // throws. Code that is unsure whether an index is in use needs find().
    EXPECT_EQ(buttons.find(1), nullptr);
    EXPECT_THROW(buttons(1), std::out_of_range);
    EXPECT_EQ(buttons.indexOf(buttons(2)), 2);

    // Replacing a control: the old one no longer reports.
    QPushButton* old = buttons(2);
    // The handler was set before this button existed, yet the button reports through it. The
    // replaced button is not deleted by the array; its parent window still owns it, so it can be
    // clicked below.
    buttons.add(2, new QPushButton(QStringLiteral("&E 修 改"), &w));
    fired.clear();
    old->click();
    buttons(2)->click();
    EXPECT_EQ(fired, (QList<int>{2}));
    // A control that is not in the array has index -1, as 0 is a real index.
    EXPECT_EQ(buttons.indexOf(old), -1);
}

TEST(ControlArray, LineEditsReportChangesAndFocusByIndex) {
    QWidget w;
    ControlArray<QLineEdit> boxes;
    boxes.add(0, new QLineEdit(&w));
    boxes.add(3, new QLineEdit(&w));
    QList<int> changed, focused;
    boxes.onChanged([&changed](int i) { changed << i; });
    boxes.onGotFocus([&focused](int i) { focused << i; });
    // A text set by the program reports a change just as typing does, so a handler that writes to
    // its own box would be called again.
    boxes(3)->setText(QStringLiteral("10.5"));
    EXPECT_EQ(changed, (QList<int>{3}));
    w.show();
    // Boxes get focus events only in an active window, so it is shown and activated before the
    // focus is moved.
    QApplication::setActiveWindow(&w);
    boxes(0)->setFocus();
    boxes(3)->setFocus();
    EXPECT_EQ(focused, (QList<int>{0, 3}));
}

// The array does not own its controls. When one is deleted elsewhere, its entry must stop counting
// instead of leaving a pointer to freed memory.
TEST(ControlArray, AControlDeletedByItsWindowIsGone) {
    ControlArray<QPushButton> buttons;
    auto* b = new QPushButton;
    buttons.add(1, b);
    delete b;
    EXPECT_EQ(buttons.find(1), nullptr);
    EXPECT_EQ(buttons.count(), 0);
}

}  // namespace

// A column is never narrower than what it holds, nor than its design; a
// hidden column stays hidden whatever it holds.
TEST(TextWidths, ListsGridsAndTreesWidenToTheirTexts) {
    const QString number = QStringLiteral("L120261200001");
    ListView list;
    list.addColumn(QStringLiteral("凭单编号"), 600);
    list.addColumn(QStringLiteral("ID"), 0);
    list.addColumn(QStringLiteral("摘要"), 3000);
    list.addLine(number);
    list.setText(1, 1, number);
    list.setText(1, 2, QStringLiteral("1"));
    // The bare text width serves as a lower bound for the list and for the grid below; the columns
    // must exceed it because they add a margin.
    const int needed = list.fontMetrics().horizontalAdvance(number);
    EXPECT_GT(list.columnWidth(0), needed);
    EXPECT_EQ(list.columnWidthTwips(0), 600);  // the design stays as set
    EXPECT_TRUE(list.isColumnHidden(1));
    EXPECT_EQ(list.columnWidth(2), vurn::platform::twips(3000));
    list.clearLines();
    // With its texts gone the column falls back to its design, 600 twips or 40 pixels, so the
    // widening is not permanent.
    EXPECT_EQ(list.columnWidth(0), vurn::platform::twips(600));

    FlexGrid grid;
    grid.setCols(3);
    grid.setRows(2);
    grid.setColWidthTwips(1, 600);
    grid.setColWidthTwips(2, 0);
    grid.setText(0, 1, QString::fromUtf8("物资编码"));  // the heading row does not count
    EXPECT_EQ(grid.columnWidth(1), vurn::platform::twips(600));
    grid.setText(1, 1, number);
    grid.setText(1, 2, number);
    EXPECT_GT(grid.columnWidth(1), needed);
    EXPECT_TRUE(grid.isColumnHidden(2));
    grid.setColWidthTwips(1, 500);  // a new design width never cuts the text
    EXPECT_GT(grid.columnWidth(1), needed);
    grid.clearCells();
    // The width returns to 500 twips, 33 pixels, and not to the earlier 600: the later design was
    // stored even while the text kept the column wider.
    EXPECT_EQ(grid.columnWidth(1), vurn::platform::twips(500));

    TreeView tree;
    // The view is made narrower than the node texts, so the width checked below has to come from
    // the text and not from the view.
    tree.resize(120, 200);
    tree.addNode(QString(), QStringLiteral("root"), QString::fromUtf8("物资分类-华北第三建筑工程公司"));
    tree.addNode(QStringLiteral("root"), QStringLiteral("J01"), QString::fromUtf8("01 第一级钢材及金属制品类别"));
    // A child of a collapsed node has no rectangle on screen, so the tree is expanded, shown and
    // given its pending events before it is measured.
    tree.expandAll();
    tree.show();
    QApplication::processEvents();
    EXPECT_GE(tree.visualItemRect(tree.node(QStringLiteral("J01"))).width(),
              tree.fontMetrics().horizontalAdvance(QString::fromUtf8("01 第一级钢材及金属制品类别")));
    // Nodes may now be wider than the view, so the scroll bar has to appear when needed for their
    // ends to be reached.
    EXPECT_EQ(tree.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}
