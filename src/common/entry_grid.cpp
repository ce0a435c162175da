#include "common/entry_grid.h"

#include "common/text.h"
#include "common/line_arithmetic.h"
#include "db/connection.h"
#include "db/row_reader.h"
#include "platform/dialogs.h"
#include "platform/text_boxes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QValidator>

#include <algorithm>

namespace vurn::common {

std::optional<CatalogueMaterial> lookUpMaterial(const db::Connection& common, const QString& code) {
    db::Statement s(common, QStringLiteral("SELECT WZMC, WZGG, DW, PP, CD FROM WZLB WHERE WZBM = ? ORDER BY ID"));
    s.exec({code});
    if (!s.next()) return std::nullopt;
    return CatalogueMaterial{code,
                             trimBlanks(s.text(0)),
                             trimBlanks(s.text(1)),
                             trimBlanks(s.text(2)),
                             trimBlanks(s.text(3)),
                             trimBlanks(s.text(4))};
}

namespace {

// The catalogue rows of a statement selecting ID, WZBM, WZMC, WZGG, DW, PP,
// CD, the first row (lowest ID) of a doubled code counting. Picking it here
// rather than by ORDER BY ID leaves the engine free to seek each code in the
// code index instead of walking the whole catalogue in ID order. The rows,
// one a material of a voucher, are read whole through the engine's own
// interface: for a long voucher the driver's reading costs more than the
// statement.
void readMaterials(db::RowReader& s, QHash<QString, CatalogueMaterial>& found, QHash<QString, qint64>& foundId) {
    while (s.next()) {
        const qint64 id = s.integer(0);
        const QString code = s.text(1);
        if (const auto was = foundId.constFind(code); was != foundId.cend() && *was < id) continue;
        foundId.insert(code, id);
        found.insert(code, CatalogueMaterial{code, trimBlanks(s.text(2)), trimBlanks(s.text(3)), trimBlanks(s.text(4)),
                                             trimBlanks(s.text(5)), trimBlanks(s.text(6))});
    }
}

const QString kMaterialFields = QStringLiteral("SELECT ID, WZBM, WZMC, WZGG, DW, PP, CD FROM WZLB ");

}  // namespace

QHash<QString, CatalogueMaterial> lookUpMaterials(const db::Connection& common, const QStringList& codes) {
    QHash<QString, CatalogueMaterial> found;
    QHash<QString, qint64> foundId;
    // A round trip per code is what makes a long voucher slow on a server.
    constexpr qsizetype kPerStatement = 500;
    for (qsizetype from = 0; from < codes.size(); from += kPerStatement) {
        const QStringList part = codes.mid(from, kPerStatement);
        QStringList marks;
        std::vector<db::Value> values;
        for (const QString& code : part) {
            marks << QStringLiteral("?");
            values.emplace_back(code);
        }
        db::RowReader s(common, kMaterialFields + QStringLiteral("WHERE WZBM IN (%1)").arg(marks.join(u',')));
        s.exec(values);
        readMaterials(s, found, foundId);
    }
    return found;
}

QHash<QString, CatalogueMaterial> lookUpVoucherMaterials(const db::Connection& accountSet, const QString& lineTable,
                                                         const QString& numberColumn, const QStringList& codeColumns,
                                                         const QString& number) {
    QHash<QString, CatalogueMaterial> found;
    QHash<QString, qint64> foundId;
    if (codeColumns.isEmpty()) return found;
    QStringList sides;
    std::vector<db::Value> values;
    for (const QString& column : codeColumns) {
        sides << QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, lineTable, numberColumn);
        values.emplace_back(number);
    }
    db::RowReader s(accountSet, kMaterialFields + QStringLiteral("WHERE WZBM IN (%1)").arg(sides.join(QStringLiteral(" UNION "))));
    s.exec(values);
    readMaterials(s, found, foundId);
    return found;
}

namespace {

// The editor's text may change only as its grid allows, which may also
// drop what a spreadsheet put around it; a change it refuses is undone by
// the editor itself, the caret and the undo history with it.
class CellRule : public QValidator {
public:
    CellRule(std::function<bool(QString&, int&)> takes, QObject* parent)
        : QValidator(parent), takes_(std::move(takes)) {}
    State validate(QString& input, int& caret) const override { return takes_(input, caret) ? Acceptable : Invalid; }

private:
    std::function<bool(QString&, int&)> takes_;
};

bool isTabOrLineBreak(QChar c) { return c == u'\t' || c == u'\r' || c == u'\n'; }

}  // namespace

GridColours gridColours(const QString& c1, const QString& c2, const QString& c3) {
    return GridColours{{colorFromSettingText(c1), colorFromSettingText(c2), colorFromSettingText(c3)}};
}

GridColours gridColours(const Session& s) { return gridColours(s.GridColor1, s.GridColor2, s.GridColor3); }

EntryGrid::EntryGrid(GridKind kind, QWidget* parent)
    : FlexGrid(parent), layout_(&gridLayout(kind)), editor_(new QLineEdit(this)), picker_(new QToolButton(this)) {
    editor_->setObjectName(QStringLiteral("TB2"));
    editor_->setFrame(false);
    editor_->hide();
    editor_->installEventFilter(this);
    picker_->setObjectName(QStringLiteral("IB1"));
    picker_->setText(QStringLiteral("…"));
    picker_->setFocusPolicy(Qt::NoFocus);
    picker_->hide();
    connect(picker_, &QToolButton::clicked, this, [this] { emit pickerRequested(my_); });
    connect(this, &FlexGrid::enterCell, this, &EntryGrid::enterEditableCell);
    // Tab leaves the grid. A view that walks its cells with Tab would also be
    // sent one when the focused editor is hidden, and move on a cell.
    setTabKeyNavigation(false);
    // Whatever way text reaches the editor (a key, a paste, a drop, an input
    // method), the column's character rule decides, so a paste cannot put
    // in what the keys may not.
    editor_->setValidator(new CellRule([this](QString& t, int& caret) { return takeEditorText(t, caret); }, editor_));
    // Text that arrives without key events (an input method, a paste from
    // the editor's menu, a drop) reaches the cell and its line's figures too.
    connect(editor_, &QLineEdit::textEdited, this, [this] {
        keepCaretInText();
        takeEditedCell(currentRow(), currentColumn());
    });
    // A scroll would leave the editor over another cell.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &EntryGrid::hideEditor);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &EntryGrid::hideEditor);
    layOut(2);
}

void EntryGrid::layOut(int rows) {
    hideEditor();
    marked_.clear();
    layOutGrid(*this, *layout_, rows);
    // A new layout starts at the first line's code, scrolled home, with no
    // cell entered yet.
    setCurrentCell(-1, -1);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    emit linesChanged();
}

int EntryGrid::appendLines(const std::vector<QStringList>& lines) {
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    const int first = appendRows(lines);
    setUpdatesEnabled(updates);
    emit linesChanged();
    return first;
}

void EntryGrid::colourRows(const GridColours& colours) {
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    for (int r = 1; r < rows(); ++r) {
        const auto& colour = colours.colour[gridColorIndex(r) - 1];
        if (!colour) continue;
        for (int c = 2; c < cols(); ++c) setCellBackground(r, c, *colour);
    }
    setUpdatesEnabled(updates);
}

void EntryGrid::hideEditor() {
    // The grid keeps the focus, so what is typed next still reaches a cell.
    if (editor_->hasFocus()) setFocus(Qt::OtherFocusReason);
    editor_->hide();
    picker_->hide();
}

bool EntryGrid::hasAmount() const {
    for (int r = 1; r < rows(); ++r)
        if (!trimBlanks(text(r, layout_->totalColumn)).isEmpty()) return true;
    return false;
}

void EntryGrid::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    if (typed.isEmpty() || !typed.at(0).isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        FlexGrid::keyPressEvent(event);
        return;
    }
    // A character typed while the grid itself has the focus (after a click
    // beside the cells or a scroll) starts the editor on the current cell
    // with that character; with no cell entered, on the first line's code.
    event->accept();
    int row = currentRow();
    int col = currentColumn();
    if (row < 1 || col < 0) {
        if (layout_->editorColumns.empty()) return;
        row = 1;
        col = layout_->sides.empty() ? layout_->editorColumns.front() : layout_->sides.front().code;
    }
    if (row >= rows() || !layout_->isEditorColumn(col)) return;  // a cell nobody types in
    scrollTo(model()->index(row, col));
    // Entering the cell as a move would, so the window's own rules for
    // entering it apply too.
    if (row != currentRow() || col != currentColumn()) setCurrent(row, col);
    else emit enterCell(row, col);
    if (!editor_->isVisible()) return;
    editor_->selectAll();
    QKeyEvent press(QEvent::KeyPress, event->key(), event->modifiers(), typed, event->isAutoRepeat(), ushort(event->count()));
    QCoreApplication::sendEvent(editor_, &press);
    setText(row, col, editor_->text());
    deriveFigures();
    emit linesChanged();
}

void EntryGrid::enterEditableCell(int row, int col) {
    if (row < 1 || !layout_->isEditorColumn(col)) {
        hideEditor();  // MX and MY keep their values
        return;
    }
    mx_ = row;
    my_ = col;
    const int limit = cellLimit(col);
    editor_->setMaxLength(limit > 0 ? limit : 32767);
    opened_ = text(row, col);
    editor_->setText(opened_);
    placeEditor(row, col);
    picker_->setVisible(layout_->isPickerColumn(col));
    editor_->show();
    editor_->raise();
    picker_->raise();
    editor_->setFocus();
    editor_->selectAll();
}

void EntryGrid::placeEditor(int row, int col) {
    // Exactly over the cell, one pixel wider; the button inside its right end.
    QRect r = cellRect(row, col);
    r.setWidth(r.width() + 1);
    editor_->setGeometry(r);
    const int w = qMin(r.height(), r.width());
    picker_->setGeometry(r.right() - w + 1, r.top(), w, r.height());
}

bool EntryGrid::typable(int col, QChar ch) const {
    // A text cell takes any character but a tab or a line break: those keys
    // leave the cell or the line, so they never put one in.
    if (layout_->takesAnyText(col)) return !isTabOrLineBreak(ch);
    return (ch >= u'0' && ch <= u'9') || (ch == u'-' && layout_->figuresTakeMinus) || ch == u'.';
}

bool EntryGrid::acceptsCharacter(int col, QStringView typed) const {
    return std::all_of(typed.begin(), typed.end(), [&](QChar ch) { return ch == u'\b' || typable(col, ch); });
}

bool EntryGrid::takeEditorText(QString& next, int& caret) const {
    const int row = currentRow();
    const int col = currentColumn();
    if (row < 1 || !layout_->isEditorColumn(col)) return true;
    // The editor set to show its cell's text takes it as it is.
    if (next == opened_) return true;
    // A spreadsheet copies a cell with a line break after it, a row's cells
    // with tabs between them; a figure may come with blanks. Around the whole
    // text they are dropped. A text cell keeps its blanks wherever they are.
    const bool figure = !layout_->takesAnyText(col);
    const auto around = [figure](QChar c) { return isTabOrLineBreak(c) || (figure && c == u' '); };
    qsizetype from = 0;
    qsizetype to = next.size();
    while (from < to && around(next[from])) ++from;
    while (to > from && around(next[to - 1])) --to;
    // What is left is judged whole, so a paste that starts or ends with the
    // text it replaces cannot merge into another figure. It may hold a
    // character the column's keys refuse only as often as the text the cell
    // held when the editor opened on it (a looked-up name stands in a column
    // typed with figures, and may still be shortened). Judged against that
    // text, not the one before the change, every text the editor's undo and
    // redo return to is part of a text taken here, so none of them is
    // refused: Qt keeps an undone or redone text the rule refuses, and then
    // undoes no refused change until a taken one follows.
    const auto refused = [&](QStringView t) {
        QString r;
        for (const QChar ch : t)
            if (!typable(col, ch)) r.append(ch);
        std::sort(r.begin(), r.end());
        return r;
    };
    const QString refusedNow = refused(QStringView(next).sliced(from, to - from));
    const QString held = refused(opened_);
    if (!std::includes(held.begin(), held.end(), refusedNow.begin(), refusedNow.end())) return false;
    if (from != 0 || to != next.size()) {
        next = next.sliced(from, to - from);
        caret = int(std::clamp<qsizetype>(caret - from, 0, next.size()));
    }
    return true;
}

void EntryGrid::keepCaretInText() {
    // Qt's redo may leave the caret one beyond the text's end, where the
    // next character goes in after a blank padding the text up to it, and a
    // selection starting before the text, for which the next character
    // replaces the text's end. Neither is a place a user put them.
    if (editor_->hasSelectedText() && editor_->selectionStart() < 0) editor_->deselect();
    if (editor_->cursorPosition() > editor_->text().size()) editor_->end(false);
}

bool EntryGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_) return FlexGrid::eventFilter(watched, event);
    const int row = currentRow();
    const int col = currentColumn();
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: return handleArrow(k->key());
        case Qt::Key_Return:
        case Qt::Key_Enter: return !layout_->takesAnyText(col);  // Enter means nothing in a figure column
        default: break;
        }
        if (!k->text().isEmpty() && (k->text().at(0).isPrint() || k->text().at(0) == u'\b')) {
            if (!acceptsCharacter(col, k->text())) return true;
            setText(row, col, editor_->text());
        }
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        editor_->selectAll();
        return false;
    }
    if (event->type() == QEvent::KeyRelease) {
        takeEditedCell(row, col);
        return false;
    }
    return FlexGrid::eventFilter(watched, event);
}

bool EntryGrid::handleArrow(int key) {
    const int row = currentRow();
    const int col = currentColumn();
    const auto& order = layout_->editorColumns;
    const auto at = std::find(order.begin(), order.end(), col);
    const int limit = layout_->rowLimit;
    if (!layout_->arrowsWalkCells) {
        const LineSide* side = key == Qt::Key_Right ? layout_->sideWithCode(col) : nullptr;
        if (side) lookUpCode(*side);
        return side != nullptr;
    }
    switch (key) {
    case Qt::Key_Left:
        if (at != order.end() && at != order.begin()) setCurrent(row, *(at - 1));
        return true;
    case Qt::Key_Right:
        if (const LineSide* side = layout_->sideWithCode(col)) {
            lookUpCode(*side);
        } else if (at != order.end() && at + 1 != order.end()) {
            setCurrent(row, *(at + 1));
        }
        return true;
    case Qt::Key_Up:
        if (row >= 2 && (limit == 0 || row <= limit - 1)) setCurrent(row - 1, col);
        return true;
    case Qt::Key_Down:
        if (row != rows() - 1 && row >= 1 && (limit == 0 || row <= limit - 2)) setCurrent(row + 1, col);
        return true;
    default: return false;
    }
}

void EntryGrid::lookUpCode(const LineSide& side) {
    if (!lookup_) return;
    // The code as the line will store it: a cell holding only characters
    // no engine stores holds no code, and there is nothing to look up.
    const QString code = platform::boxText(editor_);
    if (code.isEmpty() && !editor_->text().isEmpty()) return;
    std::optional<CatalogueMaterial> m;
    try {
        m = lookup_(code);
    } catch (const db::DbError& e) {
        platform::information(this, e.userText());
        return;
    }
    if (!m) {
        platform::information(this, !layout_->unknownCodeText.isEmpty()
                                        ? layout_->unknownCodeText
                                        : QStringLiteral("对不起，物资编码为 [") + code +
                                              QStringLiteral("] 的物资不存在，请重新输入！"));
        editor_->clear();
        return;
    }
    const int row = currentRow();
    const QString fields[] = {m->name, m->spec, m->unit, m->brand, m->origin};
    for (int i = 0; i < 5; ++i) setText(row, side.name + i, fields[i]);
    setCurrent(row, side.name);
    if (side.lookupAddsRow && (layout_->rowLimit == 0 || rows() < layout_->rowLimit)) setRows(rows() + 1);
    emit linesChanged();
}

void EntryGrid::deriveFigures() {
    const int row = currentRow();
    const int col = currentColumn();
    const LineSide* side = layout_->sideWithFigure(col);
    if (!side || side->price < 0 || side->quantity < 0 || side->amount < 0) return;
    // A result beyond the money range empties the cell it would go into, so
    // no earlier figure stays beside the new ones.
    if (col == side->price || (col == side->quantity && layout_->quantityDerivesAmount)) {
        const auto a = lineAmountText(text(row, side->quantity), text(row, side->price));
        setText(row, side->amount, a.value_or(QString()));
    } else if (col == side->amount) {
        const auto p = linePriceText(text(row, side->amount), text(row, side->quantity));
        setText(row, side->price, p.value_or(QString()));
    }
}

void EntryGrid::setCellLimit(int col, int chars) {
    if (col < 0) return;
    if (size_t(col) >= cellLimits_.size()) cellLimits_.resize(size_t(col) + 1, 0);
    cellLimits_[size_t(col)] = chars;
    if (editor_->isVisible() && currentColumn() == col) editor_->setMaxLength(chars > 0 ? chars : 32767);
}

int EntryGrid::cellLimit(int col) const {
    return col >= 0 && size_t(col) < cellLimits_.size() ? cellLimits_[size_t(col)] : 0;
}

bool EntryGrid::lineOutOfRange(int row) const {
    const auto in = [](const std::vector<int>& cols, int c) { return std::find(cols.begin(), cols.end(), c) != cols.end(); };
    for (int c = 0; c < cols(); ++c) {
        const bool figure = layout_->sideWithFigure(c) || c == layout_->totalColumn ||
                            in(layout_->freeQuantityColumns, c) || in(layout_->freeAmountColumns, c);
        if (figure && !leadingNumber(text(row, c))) return true;
    }
    for (const LineSide& s : layout_->sides) {
        if (s.quantity < 0 || s.price < 0 || s.amount < 0) continue;
        const QString q = text(row, s.quantity);
        if (!lineAmountText(q, text(row, s.price)) || !linePriceText(text(row, s.amount), q)) return true;
    }
    return false;
}

std::vector<int> EntryGrid::linesOutOfRange() const {
    std::vector<int> out;
    for (int r = 1; r < rows(); ++r)
        if (lineOutOfRange(r)) out.push_back(r);
    return out;
}

std::vector<int> EntryGrid::markLinesOutOfRange() {
    const std::vector<int> beyond = linesOutOfRange();
    for (int r = 1; r < rows(); ++r) {
        const bool on = std::find(beyond.begin(), beyond.end(), r) != beyond.end();
        if (on != isMarked(r)) markLine(r, on);
    }
    return beyond;
}

void EntryGrid::takeEditedCell(int row, int col) {
    if (row < 1 || !layout_->isEditorColumn(col)) return;
    setText(row, col, editor_->text());
    deriveFigures();
    checkLine(row);
    emit linesChanged();
}

void EntryGrid::checkLine(int row) {
    const bool beyond = lineOutOfRange(row);
    if (beyond == isMarked(row)) return;
    markLine(row, beyond);
    if (beyond) platform::information(this, outOfRangeText());
}

void EntryGrid::markLine(int row, bool on) {
    makeCellsThrough(row);
    if (on) marked_.insert(row);
    else marked_.erase(row);
    for (int c = 2; c < cols(); ++c) {
        QTableWidgetItem* it = item(row, c);
        if (!it) continue;
        if (on) it->setForeground(QColor(Qt::red));
        else if (const QColor bg = cellBackground(row, c); bg.isValid()) setCellBackground(row, c, bg);
        else it->setForeground(QBrush());
    }
}

void EntryGrid::echoCurrentCell() {
    // The editor opens anew on the text the program put in, its undo
    // history emptied with it.
    opened_ = text(currentRow(), currentColumn());
    editor_->setText(opened_);
}

std::optional<Money> EntryGrid::lineSum() const {
    Money sum;
    try {
        for (int r = 1; r < rows(); ++r) {
            const auto v = cellFigure(text(r, layout_->totalColumn));
            if (!v) return std::nullopt;
            sum += *v;
        }
    } catch (const MoneyOverflow&) {
        return std::nullopt;
    }
    return sum;
}

std::optional<VoucherTotal> EntryGrid::total(Money exchangeFactor) const {
    const auto sum = lineSum();
    if (!sum) return std::nullopt;
    try {
        return VoucherTotalText(*sum, exchangeFactor);
    } catch (const MoneyOverflow&) {
        return std::nullopt;
    }
}

}  // namespace vurn::common
