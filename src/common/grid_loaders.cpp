#include "common/grid_loaders.h"

#include "db/connection.h"

namespace vurn::common {

namespace {

std::optional<Money> figure(const db::Statement& s, int col) {
    if (s.isNull(col)) return std::nullopt;
    return s.money(col);
}

QString shown(const std::optional<Money>& m, QString (*format)(Money)) { return m ? format(*m) : QString(); }

// Catalogue fields from columns first .. first + 4: name, spec, unit, brand, origin.
CatalogueMaterial material(const db::Statement& s, const QString& code, int first) {
    return CatalogueMaterial{code, s.text(first), s.text(first + 1), s.text(first + 2), s.text(first + 3),
                             s.text(first + 4)};
}

QStringList materialCells(const QString& code, const CatalogueMaterial& m) {
    return {QString(), QString(), code, m.name, m.spec, m.unit, m.brand, m.origin};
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
    Money sum;
    while (s.next()) {
        const QString code = s.text(0);
        StocktakeRow row{code, material(s, code, 3), figure(s, 1), figure(s, 2)};
        if (row.amount) sum += *row.amount;
        sheet.rows.push_back(std::move(row));
    }
    sheet.total = VoucherTotalText(sum, exchangeFactor);
    return sheet;
}

QStringList stocktakeCells(const StocktakeRow& row) {
    QStringList cells = materialCells(row.code, row.material);
    const QString quantity = shown(row.quantity, formatQuantity);
    const QString amount = shown(row.amount, formatAmount);
    cells << quantity << amount << quantity << amount << QString();
    return cells;
}

void fillStocktakeGrid(EntryGrid& grid, const StocktakeSheet& sheet, const GridColours& colours) {
    std::vector<QStringList> lines;
    lines.reserve(sheet.rows.size());
    for (const StocktakeRow& r : sheet.rows) lines.push_back(stocktakeCells(r));
    grid.appendLines(lines);
    grid.colourRows(colours);
    grid.hideEditor();
}

ArrivalTakeOver loadArrivalLines(const db::Connection& accountSet, const QString& arrivalNumber, Money exchangeFactor) {
    db::Statement s(accountSet,
                    QStringLiteral("SELECT DHDM.WZBM, DHDM.SL, DHDM.DJ, DHDM.JE, DHDM.BEI, "
                                   "WZLB.WZMC, WZLB.WZGG, WZLB.DW, WZLB.PP, WZLB.CD "
                                   "FROM DHDM LEFT JOIN WZLB ON WZLB.WZBM = DHDM.WZBM "
                                   "WHERE DHDM.BH = ? ORDER BY DHDM.WZBM, DHDM.ID"));
    s.exec({arrivalNumber});
    ArrivalTakeOver t;
    Money sum;
    while (s.next()) {
        const QString code = s.text(0);
        ArrivalLine line{code, material(s, code, 5), figure(s, 1), figure(s, 2), figure(s, 3), s.text(4)};
        if (line.amount) sum += *line.amount;
        t.lines.push_back(std::move(line));
    }
    t.total = VoucherTotalText(sum, exchangeFactor);
    return t;
}

QStringList arrivalCells(const ArrivalLine& line) {
    QStringList cells = materialCells(line.code, line.material);
    cells << shown(line.quantity, formatQuantity) << shown(line.price, formatPrice) << shown(line.amount, formatAmount)
          << line.remark;
    return cells;
}

void fillStockInGrid(EntryGrid& grid, const ArrivalTakeOver& takeOver) {
    std::vector<QStringList> lines;
    lines.reserve(takeOver.lines.size());
    for (const ArrivalLine& l : takeOver.lines) lines.push_back(arrivalCells(l));
    grid.appendLines(lines);
}

}  // namespace vurn::common
