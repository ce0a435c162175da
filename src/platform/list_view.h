#pragma once
// A report-style list (the windows' list views). Lines are numbered from 1 as
// the windows number them; column 0 holds the line's text and columns 1.. its
// sub-items, read and written by position. Columns of width 0 are hidden but
// keep their positions. Each line carries the ID of its record and its keys in
// item data roles, so no handler has to parse display text to find them.
//
// The lines live in a model of plain values (no widget item per cell), so a
// list of thousands of lines fills in one step.

#include "platform/image_list.h"
#include "platform/list_line.h"

#include <QTreeView>

#include <utility>
#include <vector>

namespace vurn::platform {

class ListModel;

// The sort toggle shared by every list of the program: each column click
// flips it, so the first click after start sorts descending and the
// direction alternates across all lists together.
class SortToggle {
public:
    // Flips the toggle and gives the order the click sorts in.
    static Qt::SortOrder next();
    static bool descending();
    static void reset(bool descending = false);
};

// A list shows each text on one line: line breaks in a stored text (a name
// typed with one) read as a blank, so every line of a list has one height.
QString oneLineText(const QString& text);

class ListView : public QTreeView {
    Q_OBJECT
public:
    // The item data role that holds a line's record ID (column 0).
    static constexpr int IdRole = platform::IdRole;

    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    // Appends a column; returns its position. `headerPicture` numbers a
    // picture of the header image list (0: none).
    int addColumn(const QString& heading, int widthTwips, Qt::Alignment alignment = Qt::AlignLeft,
                  int headerPicture = 0);
    int columnCount() const;
    QString heading(int column) const;
    int headerPicture(int column) const;
    void setColumnWidthTwips(int column, int twips);
    int columnWidthTwips(int column) const;
    Qt::Alignment columnAlignment(int column) const;

    void setSmallIcons(const ImageList& icons);
    void setHeaderIcons(const ImageList& icons);

    // A check box on every line; lines added later start unmarked.
    void setCheckBoxes(bool on);
    bool checkBoxes() const;
    bool isLineChecked(int line) const;
    void setLineChecked(int line, bool checked);

    // Removes every line (columns, sort state and pictures stay).
    void clearLines();
    // Appends a line with its text and small picture (from 1; 0 none);
    // returns its number.
    int addLine(const QString& text, int smallIcon = 0);
    // Appends many lines at once; a list that is sorted sorts them in.
    void appendLines(std::vector<ListLine> lines);
    int lineCount() const;
    // The line's values; an empty line outside the list.
    ListLine line(int number) const;

    // Text by line number and column (0 is the line's text); outside the list
    // reads "", writes nothing.
    QString text(int line, int column) const;
    void setText(int line, int column, const QString& text);
    int smallIcon(int line) const;
    void setSmallIcon(int line, int smallIcon);

    void setRecordId(int line, qint64 id);
    // 0 when the line carries none.
    qint64 recordId(int line) const;
    // A key of the line by its role (ListRole); invalid when it carries none.
    QVariant lineData(int line, int role) const;
    void setLineData(int line, int role, const QVariant& value);

    // The first selected line's number, 0 when none.
    int selectedLine() const;
    QList<int> selectedLines() const;
    bool isLineSelected(int line) const;
    void selectLine(int line, bool selected = true);

    // Where the reader stands around some lines (a run acts on them, then
    // the list is read anew): the IDs of those lines, then of their
    // neighbours nearest first, each with the height it stood at in the
    // viewport (in pixels from its top).
    struct Place {
        std::vector<std::pair<qint64, int>> lines;
        bool empty() const { return lines.empty(); }
    };
    // The place around the given lines (the selected ones when none are
    // given); empty when the list has none of them.
    Place placeAround(QList<int> lines = {}) const;
    // The first ID of the place the list holds, nearest first; 0 when none.
    qint64 firstListed(const Place& place) const;
    // Scrolls so that the first line of the place still listed stands where
    // it stood, within the viewport, less a line for each line of the place
    // gone from above it: the lines above stay where they stood, and the
    // line after a deleted one takes its place. True when one was found.
    bool restorePlace(const Place& place);
    // The line carrying a record ID; 0 when none.
    int lineOfId(qint64 id) const;

    // Hit test: the line and column under a point of the viewport (line 0
    // when none, column -1 when none).
    int lineAt(const QPoint& viewportPoint) const;
    struct Hit {
        int line = 0;
        int column = -1;
    };
    Hit hitTest(const QPoint& viewportPoint) const;

    // Sorts by a column's shown text (0 is the line's text), keeping lines of
    // equal text in their order; the list stays sorted by it (refills too)
    // until the window closes.
    void sortByText(int column, Qt::SortOrder order);
    bool isSorted() const { return sorted_; }
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    // A column click as the lists answer it: sorts by the column in the
    // direction the shared toggle gives.
    void sortByColumnClick(int column);
    // When on, a click on a heading sorts by it (sortByColumnClick).
    void setSortOnColumnClick(bool on) { sortOnClick_ = on; }

signals:
    void lineClicked(int line);
    void lineDoubleClicked(int line);

private:
    QModelIndex indexOf(int line, int column = 0) const;
    void applyWidth(int column);
    // Widens the columns to the texts of lines first..last (from 0; the
    // first few hundred lines of a list count).
    void measureLines(int first, int last);

    // Each column's widest text in pixels: a column is never narrower than
    // its text, however narrow its designed width.
    std::vector<int> textWidths_;

    ListModel* model_;
    bool sorted_ = false;
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool sortOnClick_ = false;
};

}  // namespace vurn::platform
