/*
 * Reads stock-book rows or arrival lines from the account set and turns them into grid cells. Each
 * load function runs one query and passes it to readRows(), which collects the rows and their
 * total. The fill functions later turn those rows into string lists whose order must match the
 * column numbers in the grid layouts. Nothing is written to a grid until all rows have been read.
 */
#include "common/grid_loaders.h"

#include "db/connection.h"
#include "db/document_kinds.h"

namespace vurn::common {

namespace {

// Keeps NULL apart from zero: a NULL figure ends up as an empty cell through shown(), while a
// stored 0 goes through the formatter.
std::optional<Money> figure(const db::Statement& s, int col) {
    if (s.isNull(col)) return std::nullopt;
    return s.money(col);
}

QString shown(const std::optional<Money>& m, QString (*format)(Money)) { return m ? format(*m) : QString(); }

// Catalogue fields from columns first .. first + 4: name, spec, unit, brand, origin.
CatalogueMaterial material(const db::Statement& s, const QString& code, int first) {
    // The code comes from the stock or arrival row, not from the catalogue, so it is still there
    // when the LEFT JOIN finds no material.
    return CatalogueMaterial{code, s.text(first), s.text(first + 1), s.text(first + 2), s.text(first + 3),
                             s.text(first + 4)};
}

QStringList materialCells(const QString& code, const CatalogueMaterial& m) {
    // The two empty strings stand for the hidden columns 0 and 1 and put the code in column 2;
    // callers append their figures from column 8 on.
    return {QString(), QString(), code, m.name, m.spec, m.unit, m.brand, m.origin};
}

// Reads every row through make(statement) and sums the rows' stored amounts
// exactly; the total is rounded to cents once.
template <class Row, class Make>
VoucherTotal readRows(db::Statement& s, Money exchangeFactor, std::vector<Row>& rows, Make make) {
    Money sum;
    while (s.next()) {
        Row row = make(s);
        // A row without an amount adds nothing to the sum but is still kept in the list.
        if (row.amount) sum += *row.amount;
        rows.push_back(std::move(row));
    }
    // Rounding line by line could lose cents: three amounts of 0.01 at a factor of 0.4 are 0.004
    // each and would round to 0.00, while their sum gives 0.012 and rounds to 0.01.
    return VoucherTotalText(sum, exchangeFactor);
}

}  // namespace

StocktakeSheet loadStocktakeSheet(const db::Connection& accountSet, const QString& warehouseCode, Money exchangeFactor) {
    // LEFT JOIN: a stock row whose material left the catalogue still counts.
    db::Statement s(accountSet,
                    QStringLiteral("SELECT KC.WZBM, KC.KSL, KC.KJE, WZLB.WZMC, WZLB.WZGG, WZLB.DW, WZLB.PP, WZLB.CD "
                                   "FROM KC LEFT JOIN WZLB ON WZLB.WZBM = KC.WZBM "
                                   "WHERE KC.CKBH = ? ORDER BY KC.WZBM, KC.ID"),
                    db::Statement::Mode::Streaming);
    s.exec({warehouseCode});
    StocktakeSheet sheet;
    sheet.total = readRows(s, exchangeFactor, sheet.rows, [](const db::Statement& r) {
        const QString code = r.text(0);
        // The numbers follow the SELECT list: 0 code, 1 quantity, 2 amount, 3 to 7 the catalogue
        // fields. Changing the query means changing them too.
        return StocktakeRow{code, material(r, code, 3), figure(r, 1), figure(r, 2)};
    });
    return sheet;
}

QStringList stocktakeCells(const StocktakeRow& row) {
    QStringList cells = materialCells(row.code, row.material);
    const QString quantity = shown(row.quantity, formatQuantity);
    const QString amount = shown(row.amount, formatAmount);
    // Book figures go to columns 8 and 9, the same texts to the counted columns 10 and 11, and an
    // empty remark to 12.
    cells << quantity << amount << quantity << amount << QString();
    return cells;
}

void fillStocktakeGrid(EntryGrid& grid, const StocktakeSheet& sheet, const GridColours& colours) {
    std::vector<QStringList> lines;
    lines.reserve(sheet.rows.size());
    for (const StocktakeRow& r : sheet.rows) lines.push_back(stocktakeCells(r));
    grid.appendLines(lines);
    // Colouring follows the append so that the new rows exist when the colours are given out.
    grid.colourRows(colours);
    grid.hideEditor();
}

ArrivalTakeOver loadArrivalLines(const db::Connection& accountSet, const QString& arrivalNumber, Money exchangeFactor) {
    // The table name is put into the text because SQL parameters can't stand for a table; the
    // arrival number is bound as a value. Ordering by ID after the code keeps lines with the same
    // material in a fixed order.
    db::Statement s(accountSet,
                    QStringLiteral("SELECT L.WZBM, L.SL, L.DJ, L.JE, L.BEI, "
                                   "WZLB.WZMC, WZLB.WZGG, WZLB.DW, WZLB.PP, WZLB.CD "
                                   "FROM %1 L LEFT JOIN WZLB ON WZLB.WZBM = L.WZBM "
                                   "WHERE L.BH = ? ORDER BY L.WZBM, L.ID")
                        .arg(db::lineTableOf(db::DocumentKind::Arrival)));
    s.exec({arrivalNumber});
    ArrivalTakeOver t;
    t.total = readRows(s, exchangeFactor, t.lines, [](const db::Statement& r) {
        const QString code = r.text(0);
        return ArrivalLine{code, material(r, code, 5), figure(r, 1), figure(r, 2), figure(r, 3), r.text(4)};
    });
    return t;
}

QStringList arrivalCells(const ArrivalLine& line) {
    QStringList cells = materialCells(line.code, line.material);
    // Fills columns 8 to 11 in the voucher order of quantity, price, amount and remark.
    cells << shown(line.quantity, formatQuantity) << shown(line.price, formatPrice) << shown(line.amount, formatAmount)
          << line.remark;
    return cells;
}

// Only the lines are written. The total in the take-over is left to the caller, and neither
// colouring nor hiding the editor happens here.
void fillStockInGrid(EntryGrid& grid, const ArrivalTakeOver& takeOver) {
    std::vector<QStringList> lines;
    lines.reserve(takeOver.lines.size());
    for (const ArrivalLine& l : takeOver.lines) lines.push_back(arrivalCells(l));
    grid.appendLines(lines);
}

}  // namespace vurn::common
