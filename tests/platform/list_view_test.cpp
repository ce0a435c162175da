// The list wrapper's sort toggle, hit test and bulk lines.

#include "platform/list_view.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn::platform;

namespace list_view_test {

std::vector<ListLine> linesOf(std::initializer_list<std::pair<const char*, qint64>> keys) {
    std::vector<ListLine> out;
    for (const auto& [text, id] : keys) {
        ListLine l;
        l.texts = {QString::fromUtf8(text), QString::number(id)};
        l.id = id;
        l.icon = 1;
        out.push_back(l);
    }
    return out;
}

QStringList column0(const ListView& lv) {
    QStringList out;
    for (int i = 1; i <= lv.lineCount(); ++i) out << lv.text(i, 0);
    return out;
}

void layOut(ListView& lv) {
    lv.addColumn("   编号", 1440);
    lv.addColumn("ID", 0);
}

TEST(ListSort, OneToggleForAllListsFirstClickDescendingAsText) {
    SortToggle::reset();
    ListView a, b;
    layOut(a);
    layOut(b);
    a.appendLines(linesOf({{"9", 1}, {"10", 2}, {"b", 3}, {"A", 4}}));
    b.appendLines(linesOf({{"x", 1}, {"y", 2}}));

    a.sortByColumnClick(0);  // the first click after start: descending, by text
    EXPECT_EQ(column0(a), (QStringList{"b", "A", "9", "10"}));
    EXPECT_EQ(a.recordId(4), 2);  // IDs follow their lines
    a.sortByColumnClick(0);
    EXPECT_EQ(column0(a), (QStringList{"10", "9", "A", "b"}));
    // The toggle is shared: a click on the other list flips it for both.
    b.sortByColumnClick(0);
    EXPECT_EQ(column0(b), (QStringList{"y", "x"}));
    a.sortByColumnClick(0);
    EXPECT_EQ(column0(a), (QStringList{"10", "9", "A", "b"}));  // repeats its last direction
    SortToggle::reset();
}

TEST(ListSort, RefillsStaySortedAndEqualTextsKeepTheirOrder) {
    SortToggle::reset();
    ListView lv;
    layOut(lv);
    lv.setSortOnColumnClick(true);
    lv.appendLines(linesOf({{"B", 1}, {"A", 2}}));
    lv.show();
    const QHeaderView* h = lv.header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, h->height() / 2));
    ASSERT_TRUE(lv.isSorted());
    EXPECT_EQ(lv.sortColumn(), 0);
    EXPECT_EQ(lv.sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(column0(lv), (QStringList{"B", "A"}));

    lv.clearLines();
    lv.appendLines(linesOf({{"A", 1}, {"C", 2}, {"A", 3}, {"B", 4}}));
    EXPECT_EQ(column0(lv), (QStringList{"C", "B", "A", "A"}));
    EXPECT_EQ(lv.recordId(3), 1);
    EXPECT_EQ(lv.recordId(4), 3);
    SortToggle::reset();
}

TEST(ListSort, SelectionFollowsItsLine) {
    ListView lv;
    layOut(lv);
    lv.appendLines(linesOf({{"A", 1}, {"B", 2}, {"C", 3}}));
    lv.selectLine(1);
    lv.sortByText(0, Qt::DescendingOrder);
    EXPECT_EQ(lv.selectedLine(), 3);
    EXPECT_EQ(lv.recordId(lv.selectedLine()), 1);
}

TEST(ListHitTest, LineAndColumnUnderAPoint) {
    ListView lv;
    lv.addColumn("   编号", 1440);
    lv.addColumn("ID", 0);
    lv.addColumn("   名称", 1440);
    lv.resize(400, 300);
    lv.appendLines(linesOf({{"A", 1}, {"B", 2}}));
    lv.show();
    const QRect second = lv.visualRect(lv.model()->index(1, 2));
    const ListView::Hit hit = lv.hitTest(second.center());
    EXPECT_EQ(hit.line, 2);
    EXPECT_EQ(hit.column, 2);
    EXPECT_EQ(lv.lineAt(second.center()), 2);
    const ListView::Hit none = lv.hitTest(QPoint(10, lv.viewport()->height() - 2));
    EXPECT_EQ(none.line, 0);
    EXPECT_EQ(none.column, -1);
}

TEST(ListLines, ThousandsOfLinesInOneStepReadByPosition) {
    ListView lv;
    layOut(lv);
    std::vector<ListLine> many;
    for (int i = 1; i <= 20000; ++i) {
        ListLine l;
        l.texts = {QStringLiteral("R%1").arg(i, 5, 10, QLatin1Char('0')), QString::number(i)};
        l.id = i;
        l.data.insert(NumberRole, l.texts[0]);
        many.push_back(std::move(l));
    }
    lv.appendLines(std::move(many));
    ASSERT_EQ(lv.lineCount(), 20000);
    EXPECT_EQ(lv.text(12345, 0), "R12345");
    EXPECT_EQ(lv.text(12345, 1), "12345");
    EXPECT_EQ(lv.recordId(20000), 20000);
    EXPECT_EQ(lv.lineData(7, NumberRole).toString(), "R00007");
    EXPECT_EQ(lv.model()->index(6, 0).data(NumberRole).toString(), "R00007");
    lv.setText(7, 1, "x");
    EXPECT_EQ(lv.text(7, 1), "x");
    EXPECT_EQ(lv.text(20001, 0), QString());
}

// A name typed with a line break shows on one line: every row of a list has
// one height, whichever row comes first, and the stored text is kept.
TEST(ListLines, EveryRowOneLineHighWhicheverComesFirst) {
    const QString broken = QString::fromUtf8("中建材华北区域\n建筑材料供应链");
    const QString plain = QString::fromUtf8("水泥");
    ListView lv;
    lv.addColumn("   编号", 1440);
    lv.addColumn("   名称", 2540);
    lv.resize(400, 300);
    lv.show();
    auto fill = [&](const QStringList& names) {
        lv.clearLines();
        std::vector<ListLine> lines;
        for (int i = 0; i < names.size(); ++i) {
            ListLine l;
            l.texts = {QStringLiteral("R%1").arg(i + 1), names[i]};
            l.id = i + 1;
            l.icon = i % 2;
            lines.push_back(l);
        }
        lv.appendLines(std::move(lines));
        QCoreApplication::processEvents();
        QSet<int> heights;
        for (int i = 0; i < lv.lineCount(); ++i) heights << lv.visualRect(lv.model()->index(i, 0)).height();
        return heights;
    };
    const QSet<int> breakFirst = fill({broken, plain, plain, QString::fromUtf8("甲\r\n乙\r丙"), plain});
    EXPECT_EQ(lv.text(1, 1), broken);  // read back as stored
    EXPECT_EQ(lv.model()->index(0, 1).data().toString(), QString::fromUtf8("中建材华北区域 建筑材料供应链"));
    EXPECT_EQ(lv.model()->index(3, 1).data().toString(), QString::fromUtf8("甲 乙 丙"));
    const QSet<int> plainFirst = fill({plain, broken, plain});
    const QSet<int> plainOnly = fill({plain, plain});
    ASSERT_EQ(plainOnly.size(), 1);
    EXPECT_EQ(breakFirst, plainOnly);
    EXPECT_EQ(plainFirst, plainOnly);
    // The column is as wide as the name on its one line.
    fill({broken});
    EXPECT_GE(lv.columnWidth(1), lv.fontMetrics().horizontalAdvance(oneLineText(broken)));
}

// After a run acted on some lines and the list was read anew, the lines
// around them stand where they stood, the acted one too while it is listed.
TEST(ListPlace, TheLinesAroundTheActedOneStandWhereTheyStood) {
    ListView lv;
    layOut(lv);
    lv.resize(300, 200);
    lv.show();
    auto fill = [&](int count, std::initializer_list<qint64> without) {
        lv.clearLines();
        std::vector<ListLine> lines;
        for (int id = 1; id <= count; ++id) {
            if (std::find(without.begin(), without.end(), id) != without.end()) continue;
            ListLine l;
            l.texts = {QStringLiteral("R%1").arg(id), QString::number(id)};
            l.id = id;
            lines.push_back(l);
        }
        lv.appendLines(std::move(lines));
        QCoreApplication::processEvents();
    };
    auto topOf = [&](qint64 id) { return lv.visualRect(lv.model()->index(lv.lineOfId(id) - 1, 0)).top(); };
    auto shown = [&](qint64 id) {
        return lv.lineOfId(id) && lv.viewport()->rect().contains(lv.visualRect(lv.model()->index(lv.lineOfId(id) - 1, 0)));
    };

    fill(300, {});
    lv.scrollTo(lv.model()->index(149, 0), QAbstractItemView::PositionAtCenter);
    lv.selectLine(150);
    QCoreApplication::processEvents();
    const int above = topOf(149), acted = topOf(150), below = topOf(151);
    const ListView::Place place = lv.placeAround();
    ASSERT_FALSE(place.empty());
    EXPECT_EQ(place.lines.front().first, 150);

    // The acted line is gone: the lines above stand where they stood, the
    // one after it on its line.
    fill(300, {150});
    ASSERT_TRUE(lv.restorePlace(place));
    EXPECT_EQ(topOf(149), above);
    EXPECT_EQ(topOf(151), acted);
    EXPECT_TRUE(shown(149));
    EXPECT_TRUE(shown(151));

    // Still listed (a refused one): it stands where it stood.
    fill(300, {});
    ASSERT_TRUE(lv.restorePlace(place));
    EXPECT_EQ(topOf(150), acted);
    EXPECT_EQ(topOf(149), above);
    EXPECT_EQ(topOf(151), below);

    // The last lines acted on: the one before them stays in view.
    lv.scrollToBottom();
    lv.selectLine(300);
    QCoreApplication::processEvents();
    const ListView::Place atEnd = lv.placeAround();
    fill(299, {});
    ASSERT_TRUE(lv.restorePlace(atEnd));
    EXPECT_TRUE(shown(299));

    // None of them listed any more: nothing moves.
    fill(10, {});
    EXPECT_FALSE(lv.restorePlace(place));
    EXPECT_EQ(lv.firstListed(place), 0);
}

}  // namespace list_view_test
