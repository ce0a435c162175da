#pragma once
// The flexible grid of the entry and result windows, over QTableWidget,
// addressed as the windows address it: rows and columns from 0, the fixed
// heading row 0 included in the row count, column widths in twips. Row 0's
// texts show as the column headings and stay in view while the lines scroll;
// fixed columns keep their place (the windows' column 0 has width 0).
// Columns of width 0 are hidden but keep their positions.

#include <QColor>
#include <QTableWidget>

#include <vector>

namespace vurn::platform {

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Row and column counts (fixed ones included).
    void setRows(int rows);
    int rows() const { return rowCount(); }
    void setCols(int cols);
    int cols() const { return columnCount(); }
    void setFixedRows(int rows);
    int fixedRows() const { return fixedRows_; }
    void setFixedCols(int cols);
    int fixedCols() const { return fixedCols_; }

    // Cell text; reading outside the grid gives "", writing there is ignored.
    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);

    // Column width in twips (0 hides the column, which keeps its position).
    void setColWidthTwips(int col, int twips);
    int colWidthTwips(int col) const;
    // Alignment of a column's line cells (row 0 follows it too); always
    // vertically centred.
    void setColAlignment(int col, Qt::Alignment horizontal);
    Qt::Alignment colAlignment(int col) const;

    // Appends a row (or inserts it before `beforeRow`) from tab-separated
    // cell texts, starting at column 0; extra texts are dropped.
    void addRow(const QString& tabSeparated, int beforeRow = -1);
    // The same from the cells one by one: a text may hold a tab or a line
    // break of its own and still stays in its cell.
    void addRow(const QStringList& cells, int beforeRow = -1);
    void removeRowAt(int row) { removeRow(row); }
    // Appends rows of cell texts at once (a voucher's tens of thousands of
    // lines): each column is measured once for all of them, not per cell.
    // Returns the first new row. The cells of the rows past the first
    // screenfuls are made as they come into view, as they are written to or
    // styled, or before the grid's rows or columns change; their texts read
    // back at once all the same.
    int appendRows(const std::vector<QStringList>& rows);
    // Makes the cells of every appended row through `row` that has none yet
    // (item() then finds them).
    void makeCellsThrough(int row);

    // Empties every cell's text and colour; rows and columns stay.
    void clearCells();

    // The current cell; setting it raises enterCell.
    using QTableWidget::row;
    int row() const { return currentRow(); }
    int col() const { return currentColumn(); }
    void setCurrent(int row, int col) { setCurrentCell(row, col); }

    void setCellBackground(int row, int col, const QColor& color);
    QColor cellBackground(int row, int col) const;
    void setRowBackground(int row, const QColor& color);

    // In-cell editing of the line cells (fixed rows and columns never edit).
    void setEditable(bool on);
    bool isEditable() const { return editable_; }

    // The current cell's rectangle in the grid's coordinates (for a floating
    // editor placed over it).
    QRect cellRect(int row, int col) const;

signals:
    void enterCell(int row, int col);

protected:
    bool viewportEvent(QEvent* event) override;

private:
    // Rows appended at once whose cells are not made yet: their texts, the
    // first at grid row lazyFirst_; those before lazyNext_ are made.
    std::vector<QStringList> lazy_;
    std::size_t lazyNext_ = 0;
    int lazyFirst_ = 0;
    bool lazyRow(int row) const {
        return row >= lazyFirst_ + int(lazyNext_) && row < lazyFirst_ + int(lazy_.size());
    }
    void makeAllCells();
    void dropLazyRows();

    QTableWidgetItem* cell(int row, int col);
    void styleCell(QTableWidgetItem* item, int row, int col) const;
    void restyleAll();
    void syncHeadings();
    void headingRowChanged();

    int fixedRows_ = 1;
    int fixedCols_ = 1;
    bool editable_ = false;
    QList<int> widths_;                 // twips, -1 = not set
    // Each column's widest text below the fixed rows, in pixels: a shown
    // column is never narrower than what it holds.
    QList<int> textWidths_;
    void widenToTexts(int firstRow, int lastRow, int firstCol, int lastCol);
    int textMargin() const;
    // Widens column c to a text of the given width (negative: no text).
    void widenTo(int c, qreal widestText, int margin);
    void applyWidth(int col);
    QList<Qt::Alignment> alignments_;
    bool syncing_ = false;
    bool filling_ = false;  // appendRows measures the columns itself
};

}  // namespace vurn::platform
