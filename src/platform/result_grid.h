#pragma once
// The grid of a result window over its ResultRows: the headings, widths in
// twips (0 hides a column, which keeps its position) and alignments of the
// model's columns, no row headings, whole-row selection. A shown column is
// never narrower than the texts of the rows in sight, so a long name is not
// cut; it widens as the user scrolls to longer texts.

#include "platform/result_rows.h"

#include <QTableView>

namespace vurn::platform {

class ResultGrid : public QTableView {
    Q_OBJECT
public:
    explicit ResultGrid(QWidget* parent = nullptr);

    ResultRows& rows() { return *rows_; }
    const ResultRows& rows() const { return *rows_; }

    // The column width in twips as laid out (0: hidden).
    int colWidthTwips(int col) const;

private:
    void applyColumns();
    void scheduleWidening();
    void widenToRowsInSight();

    ResultRows* rows_;
    bool wideningDue_ = false;
};

}  // namespace vurn::platform
