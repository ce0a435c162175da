// The result grid over its rows: designed widths in twips, hidden columns,
// and columns that widen to the texts in sight, also deep in a long result.
#include "platform/geometry.h"
#include "platform/result_grid.h"
#include "support/test_support.h"

#include <QApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>

using namespace vurn;
using platform::CellFormat;
using platform::ResultCell;

namespace {

TEST(ResultGrid, ColumnsWidenToTheTextsInSightAndNeverShrink) {
    test::ScratchDatabase scratch(db::Engine::Sqlite);
    db::Connection c = scratch.connect();
    c.exec(QStringLiteral("CREATE TABLE T(N INTEGER, A TEXT, B TEXT)"));
    const QString longName = QStringLiteral("唐山钢铁集团建材销售有限公司第一分公司第二仓库");
    {
        db::Transaction tx(c);
        db::Statement add(c, QStringLiteral("INSERT INTO T(N, A, B) VALUES(?, ?, ?)"));
        for (int n = 1; n <= 3000; ++n)
            add.exec({n, QStringLiteral("x"), n == 3000 ? longName : QStringLiteral("y")});
        tx.commit();
    }

    platform::ResultGrid grid;
    grid.resize(600, 300);
    grid.rows().setColumns({{QString(), 0}, {QStringLiteral("A"), 1300}, {QStringLiteral("B"), 1300}});
    EXPECT_TRUE(grid.isColumnHidden(0));
    grid.rows().appendSource(c, {QStringLiteral("SELECT A, B FROM T ORDER BY N"), {},
                                 {ResultCell::empty(), ResultCell::field(QStringLiteral("A")),
                                  ResultCell::field(QStringLiteral("B"))}});
    ASSERT_EQ(grid.rows().rowCount(), 3000);
    grid.show();
    QCoreApplication::processEvents();
    // Short texts keep the designed width; the long one is far below.
    EXPECT_EQ(grid.columnWidth(1), platform::twips(1300));
    EXPECT_EQ(grid.columnWidth(2), platform::twips(1300));
    const int needed = int(std::ceil(QFontMetricsF(grid.font()).horizontalAdvance(longName)));
    ASSERT_GT(needed, platform::twips(1300));

    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_GE(grid.columnWidth(2), needed);
    // Back at the top the column stays as wide.
    grid.verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    EXPECT_GE(grid.columnWidth(2), needed);
    EXPECT_EQ(grid.columnWidth(1), platform::twips(1300));
}

}  // namespace
