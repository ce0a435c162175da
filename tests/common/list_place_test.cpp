// Keeping the reader's place in a list read anew in pages: where the reader
// stands, and which rows come in before the place is put back.

#include "common/list_fill.h"

#include "platform/list_view.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace vurn;
using platform::ListView;

namespace list_place_test {

constexpr int kRows = 300;
constexpr std::size_t kFirst = 100;  // listed at once, as a paged fill lists them
constexpr std::size_t kPage = 40;

// A list of 300 lines (IDs 1001..1300, texts R001..R300) standing on screen,
// and a paged read of the same rows: the first 100 at once, then their IDs,
// then pages of 40.
class ListPlaceTest : public ::testing::Test {
protected:
    void SetUp() override { makeList(); }

    // A list of its own: a sort stays with its list.
    void makeList() {
        list = std::make_unique<ListView>();
        list->addColumn(QStringLiteral("编号"), 1440);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->resize(300, 400);
        list->show();
        fillAll();
    }

    static qint64 idOf(int line) { return 1000 + line; }
    static platform::ListLine lineOf(int line) {
        platform::ListLine l;
        l.texts = {QStringLiteral("R%1").arg(line, 3, 10, QLatin1Char('0'))};
        l.id = idOf(line);
        return l;
    }
    void fillAll() {
        std::vector<platform::ListLine> lines;
        for (int i = 1; i <= kRows; ++i)
            if (!gone.count(i)) lines.push_back(lineOf(i));
        list->clearLines();
        list->appendLines(std::move(lines));
    }
    void standAt(int line) {
        list->scrollTo(list->model()->index(line - 1, 0), QAbstractItemView::PositionAtCenter);
        QCoreApplication::processEvents();
    }
    QRect rectOf(qint64 id) const {
        const int line = list->lineOfId(id);
        return line ? list->visualRect(list->model()->index(line - 1, 0)) : QRect();
    }
    qint64 topId() const { return list->recordId(list->lineAt(QPoint(1, 1))); }

    // The list read anew as a paged fill starts it, then the place kept.
    void readAnew(const ListView::Place& place) {
        rows = {};
        list->clearLines();
        std::vector<platform::ListLine> first;
        std::vector<qint64> all;
        for (int i = 1; i <= kRows; ++i) {
            if (gone.count(i)) continue;
            all.push_back(idOf(i));
            if (first.size() < kFirst) first.push_back(lineOf(i));
        }
        rows.idsWanted = true;
        for (const platform::ListLine& l : first) rows.listedFirst.insert(l.id);
        list->appendLines(std::move(first));
        idReads = 0;
        const auto readIds = [&] {
            ++idReads;
            if (failIds) {
                rows = {};
                return false;
            }
            rows.takeIds(all);
            return true;
        };
        common::keepListPlace(
            *list, place, rows, readIds,
            [&] {
                if (rows.idsWanted && !readIds()) return false;
                std::vector<platform::ListLine> page;
                for (; rows.next < rows.ids.size() && page.size() < kPage; ++rows.next)
                    page.push_back(lineOf(int(rows.ids[rows.next] - 1000)));
                list->appendLines(std::move(page));
                return true;
            });
    }

    std::unique_ptr<ListView> list;
    common::PagedIds rows;
    std::set<int> gone;  // lines deleted before the list is read anew
    bool failIds = false;
    int idReads = 0;
};

// Where the reader stands: the lines acted on, else the selected ones, else
// the current line where it is shown, else the top line shown.
TEST_F(ListPlaceTest, TheReadersPlaceFollowsSelectionThenCurrentThenTop) {
    standAt(185);
    const int top = list->lineAt(QPoint(1, 1));
    ASSERT_GT(top, 150);
    EXPECT_EQ(common::readersPlace(*list).lines.front().first, idOf(top));
    // A current line scrolled out of sight is no longer where the reader stands.
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    standAt(185);
    EXPECT_EQ(common::readersPlace(*list).lines.front().first, idOf(top));
    list->selectionModel()->setCurrentIndex(list->model()->index(189, 0), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(common::readersPlace(*list).lines.front().first, idOf(190));
    list->selectLine(186);
    list->selectLine(188);
    const ListView::Place selected = common::readersPlace(*list);
    ASSERT_GE(selected.lines.size(), 2u);
    EXPECT_EQ(selected.lines[0].first, idOf(186));
    EXPECT_EQ(selected.lines[1].first, idOf(188));
    EXPECT_EQ(common::readersPlace(*list, {187}).lines.front().first, idOf(187));
    list->clearLines();
    EXPECT_TRUE(common::readersPlace(*list).empty());
}

// The rows come in down to the place and no further (a page at a time), the
// place's first row still listed is current, unselected, and the rows above
// stay where they stood: the acted row itself, or once it is gone the row
// after it on the line it stood on; a sorted list comes in whole.
TEST_F(ListPlaceTest, RowsComeInDownToThePlaceWhichStandsWhereItStood) {
    struct Case {
        const char* name;
        int acted;
        bool atTop;             // the acted row is the top line shown, else in the middle
        std::set<int> deleted;  // rows gone when the list is read anew
        bool sorted;
        int current;            // the row made current
        int row, onLineOf;      // a row that stands on the line another stood on
        int linesAfter;         // lines listed once the place is kept
    };
    const Case cases[] = {
        {"among the first rows", 50, false, {}, false, 50, 50, 50, 100},
        {"far down", 185, false, {}, false, 185, 185, 185, 220},
        {"far down, deleted", 185, false, {185}, false, 186, 186, 185, 220},
        {"far down, deleted with the row after it", 185, false, {185, 186}, false, 184, 187, 185, 220},
        {"far down, deleted with the row before it", 185, false, {184, 185}, false, 186, 186, 184, 220},
        {"the top line shown, deleted", 185, true, {185}, false, 186, 186, 185, 220},
        {"among the first rows, deleted", 50, false, {50}, false, 51, 51, 50, 100},
        {"sorted", 185, false, {}, true, 185, 185, 185, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeList();
        gone.clear();
        fillAll();
        if (c.sorted) list->sortByText(0, Qt::AscendingOrder);
        if (c.atTop) {
            list->scrollTo(list->model()->index(c.acted - 1, 0), QAbstractItemView::PositionAtTop);
            QCoreApplication::processEvents();
            ASSERT_EQ(topId(), idOf(c.acted));
        } else {
            standAt(c.acted);
        }
        list->clearSelection();
        list->selectLine(c.acted);
        const ListView::Place place = common::readersPlace(*list);
        const QRect lineAt = rectOf(idOf(c.onLineOf));
        ASSERT_TRUE(list->viewport()->rect().contains(lineAt));
        // The rows above every one acted on or gone stay where they stood.
        const int above = std::min(c.acted, c.deleted.empty() ? c.acted : *c.deleted.begin()) - 1;
        const QRect aboveAt = rectOf(idOf(above));
        gone = c.deleted;
        readAnew(place);
        EXPECT_EQ(list->lineCount(), c.linesAfter);
        EXPECT_EQ(idReads, 1);
        EXPECT_EQ(rectOf(idOf(c.row)), lineAt);
        EXPECT_EQ(rectOf(idOf(above)), aboveAt);
        EXPECT_EQ(list->currentIndex().row() + 1, list->lineOfId(idOf(c.current)));
        EXPECT_TRUE(list->selectedLines().isEmpty());
    }
}

// The IDs after the first rows fail to come: the list keeps its first rows,
// reads no page and leaves the place it cannot show alone.
TEST_F(ListPlaceTest, AFailedReadOfTheIdsLeavesTheFirstRows) {
    standAt(185);
    list->selectLine(185);
    const ListView::Place place = common::readersPlace(*list);
    failIds = true;
    readAnew(place);
    EXPECT_EQ(idReads, 1);
    EXPECT_EQ(list->lineCount(), int(kFirst));
    EXPECT_FALSE(rows.pending());
    EXPECT_FALSE(list->currentIndex().isValid());
}

}  // namespace list_place_test
