#pragma once
// A report-style list (the windows' list views) over QTreeWidget. Lines are
// numbered from 1 as the windows number them; column 0 holds the line's
// text and columns 1.. its sub-items, read and written by position. Columns
// of width 0 are hidden but keep their positions. Each line may carry the
// ID of its record, so no handler has to parse display text to find it.

#include "platform/image_list.h"

#include <QTreeWidget>

namespace vurn::platform {

class ListView : public QTreeWidget {
    Q_OBJECT
public:
    // The item data role that holds a line's record ID (column 0).
    static constexpr int IdRole = Qt::UserRole + 1;

    explicit ListView(QWidget* parent = nullptr);

    // Appends a column; returns its position. `headerPicture` numbers a
    // picture of the header image list (0: none).
    int addColumn(const QString& heading, int widthTwips, Qt::Alignment alignment = Qt::AlignLeft,
                  int headerPicture = 0);
    void setColumnWidthTwips(int column, int twips);
    int columnWidthTwips(int column) const;
    Qt::Alignment columnAlignment(int column) const;

    void setSmallIcons(const ImageList& icons) { smallIcons_ = icons; }
    void setHeaderIcons(const ImageList& icons);

    // Removes every line.
    void clearLines() { clear(); }
    // Appends a line with its text and small picture (from 1; 0 none);
    // returns its number.
    int addLine(const QString& text, int smallIcon = 0);
    int lineCount() const { return topLevelItemCount(); }
    QTreeWidgetItem* line(int number) const { return topLevelItem(number - 1); }

    // Text by line number and column (0 is the line's text); outside the list
    // reads "", writes nothing.
    QString text(int line, int column) const;
    void setText(int line, int column, const QString& text);
    void setSmallIcon(int line, int smallIcon);

    void setRecordId(int line, qint64 id);
    // 0 when the line carries none.
    qint64 recordId(int line) const;

    // The first selected line's number, 0 when none.
    int selectedLine() const;
    QList<int> selectedLines() const;
    bool isLineSelected(int line) const;
    void selectLine(int line, bool selected = true);

    // The line under a point of the viewport, 0 when none.
    int lineAt(const QPoint& viewportPoint) const;

    // Sorts by a column's shown text (0 is the line's text).
    void sortByText(int column, Qt::SortOrder order);

signals:
    void lineClicked(int line);
    void lineDoubleClicked(int line);
    void columnClicked(int column);

private:
    int numberOf(const QTreeWidgetItem* item) const { return item ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) + 1 : 0; }

    QList<int> widths_;
    QList<Qt::Alignment> alignments_;
    ImageList smallIcons_;
    ImageList headerIcons_;
    QList<int> headerPictures_;
};

}  // namespace vurn::platform
