#pragma once
// The line grid of every entry window (MFG1): a FlexGrid laid out from one of
// the grid layouts, with the floating cell editor (TB2) and its "…" picker
// button over the editable columns, the character filters and arrow keys of
// the entry windows, the Right-arrow code look-up, the line arithmetic, and
// the place (MX, MY) where the material picker writes the next material.

#include "base/session.h"
#include "common/capitals.h"
#include "common/grid_layouts.h"
#include "common/material_target.h"
#include "platform/flex_grid.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>
#include <set>
#include <vector>

class QLineEdit;
class QToolButton;

namespace vurn::db {
class Connection;
}

namespace vurn::common {

// The catalogue row of a code typed as is (untrimmed, no wildcard), any row
// with exactly that code counting; fields trimmed of blanks. Nothing when the
// catalogue holds no such code. Throws db::DbError.
std::optional<CatalogueMaterial> lookUpMaterial(const db::Connection& common, const QString& code);
// The same for many codes at once (a long voucher's lines), read in a few
// statements; codes the catalogue lacks are missing from the result.
QHash<QString, CatalogueMaterial> lookUpMaterials(const db::Connection& common, const QStringList& codes);
// The same for the codes a stored voucher's lines hold in the given columns
// of its line table (table and column names from the kind catalogue), read
// in one statement however long the voucher is.
QHash<QString, CatalogueMaterial> lookUpVoucherMaterials(const db::Connection& accountSet, const QString& lineTable,
                                                         const QString& numberColumn, const QStringList& codeColumns,
                                                         const QString& number);

// The three grid colours of the settings, in their order; an unreadable
// setting gives no colour.
struct GridColours {
    std::optional<QColor> colour[3];
};
GridColours gridColours(const QString& c1, const QString& c2, const QString& c3);
// The session's GridColor1 to GridColor3.
GridColours gridColours(const Session& s);

class EntryGrid : public platform::FlexGrid, public MaterialGridTarget {
    Q_OBJECT
public:
    explicit EntryGrid(GridKind kind, QWidget* parent = nullptr);

    const GridLayout& layout() const { return *layout_; }
    // The layout procedure: empties every cell and sets rows (heading row
    // included: 2 on opening and on add, 1 before lines are appended).
    void layOut(int rows);

    // Appends lines in one go, each from column 0, without letting the event
    // loop run; returns the grid row of the first.
    int appendLines(const std::vector<QStringList>& lines);
    // Colours columns 2 and on of the data rows in the cycle of the three
    // colours; the hidden columns 0 and 1 keep the grid's background.
    void colourRows(const GridColours& colours);

    // The floating editor and its "…" button.
    QLineEdit* editor() const { return editor_; }
    QToolButton* pickerButton() const { return picker_; }
    void hideEditor();

    // The row and column of the editable cell last entered: the material
    // picker writes at row MX, the code into column MY − 1 and the name and
    // the next four fields from column MY on.
    int mx() const { return mx_; }
    int my() const { return my_; }

    // Called with the editor's text when Right is pressed in a code column.
    // Returns the material, nothing when the catalogue has no such code;
    // a db::DbError it throws is shown and changes nothing.
    using CodeLookup = std::function<std::optional<CatalogueMaterial>(const QString& code)>;
    void setCodeLookup(CodeLookup lookup) { lookup_ = std::move(lookup); }

    // The grid as the material picker's target.
    int placeRow() const override { return mx_; }
    int placeColumn() const override { return my_; }
    void setPlaceRow(int row) override { mx_ = row; }
    int gridRows() const override { return rows(); }
    void setGridRows(int n) override { setRows(n); }
    int gridColumns() const override { return cols(); }
    void setCellText(int row, int col, const QString& text) override { setText(row, col, text); }
    void echoCurrentCell() override;
    void placementDone() override { emit linesChanged(); }

    // The most characters the cells of a column take (the width of the line
    // column they are stored in); 0 leaves the column unlimited.
    void setCellLimit(int col, int chars);
    int cellLimit(int col) const;

    // Whether a line's figures are beyond the money range: a figure cell
    // that begins with a number too large, or quantity × price or amount ÷
    // quantity too large. A cell without a number counts 0.
    bool lineOutOfRange(int row) const;
    // The grid rows of such lines, in order.
    std::vector<int> linesOutOfRange() const;
    // Marks every line beyond the range and unmarks the others; returns the
    // rows marked.
    std::vector<int> markLinesOutOfRange();
    // Whether the line is marked as beyond the range (its figures in red).
    bool isMarked(int row) const { return marked_.count(row) != 0; }

    // The sum of the total column over the data rows (an empty cell counts 0),
    // and the total box's text from it; nothing on overflow.
    std::optional<Money> lineSum() const;
    // Whether any line holds an amount in the total column.
    bool hasAmount() const;
    std::optional<VoucherTotal> total(Money exchangeFactor) const;

signals:
    // The "…" button was clicked in the given column (3, or 12 for the
    // incoming side of a 规格调整 voucher).
    void pickerRequested(int col);
    // A figure of a line or the lines themselves changed; windows recompute
    // their total box.
    void linesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void enterEditableCell(int row, int col);
    void placeEditor(int row, int col);
    bool handleArrow(int key);
    void lookUpCode(const LineSide& side);
    void deriveFigures();
    // The editor's text into its cell, the line's derived figures and its
    // range mark after it.
    void takeEditedCell(int row, int col);
    // The editor's caret and selection back within its text after a change.
    void keepCaretInText();
    void checkLine(int row);
    void markLine(int row, bool on);
    // The column's character rule: whether ch may be typed there (a text
    // cell takes any but a tab or a line break, a figure digits, "." and
    // perhaps "-").
    bool typable(int col, QChar ch) const;
    // Whether every character of a key's text passes it (Backspace too).
    bool acceptsCharacter(int col, QStringView typed) const;
    // Whether the editor may change to next: its whole text, without the
    // tabs and line breaks around it (and the blanks, in a figure), which
    // are dropped from next, the caret kept on what is left, holds no
    // character the column refuses more often than the text the cell held
    // when the editor opened on it.
    bool takeEditorText(QString& next, int& caret) const;

    const GridLayout* layout_;
    QLineEdit* editor_;
    QToolButton* picker_;
    CodeLookup lookup_;
    std::vector<int> cellLimits_;
    std::set<int> marked_;
    // The text the cell held when the editor opened on it.
    QString opened_;
    int mx_ = 1;
    int my_ = 2;
};

}  // namespace vurn::common
