/*
 * Runs the warehouse list, whose choose action depends on mode_: management edits the selected
 * rows, a stocktake loads one warehouse's count sheet, and other modes take the choice and close.
 * Adding, editing and disabling refill the list through refresh. The result is left in chosen_,
 * and for a stocktake also in sheetTotal_ and sheetRows_, before accept closes the window.
 */
#include "masterdata/places/FrmCKGL.h"

#include "common/entry_grid.h"
#include "common/grid_loaders.h"
#include "common/list_fill.h"
#include "masterdata/master_list.h"
#include "masterdata/master_write.h"
#include "masterdata/places/FrmCKADD.h"
#include "masterdata/places/place_window_parts.h"
#include "platform/dialogs.h"

#include <QApplication>

namespace vurn::masterdata {

FrmCKGL::FrmCKGL(Session& session, db::Databases& databases, WarehouseRequest mode, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases), mode_(mode) {
    buildPlaceListWindow(this, PlaceList::Warehouse, session_.SkinFile, LV1, Label1, ImageButton1,
                         {[this] { add(); }, [this] { choose(); }, [this] { disable(); }, [this] { refresh(); }});
}

bool FrmCKGL::refresh() {
    return showMasterList(this, *LV1, common::ListKind::Warehouse, dbs_,
                          {QStringLiteral("SELECT * FROM CK ORDER BY ID ASC"), {}});
}

void FrmCKGL::choose() {
    const QList<int> selected = LV1->selectedLines();
    if (mode_ == WarehouseRequest::Management) {
        // The rows as they were: each save refills the list.
        QList<QStringList> rows;
        for (int line : selected) rows << LV1->line(line).texts;
        // The editors open one after another, each once the previous one has closed; quitting one
        // does not skip the rest.
        for (const QStringList& row : rows) edit(row);
        return;
    }
    if (mode_ == WarehouseRequest::Stocktake) {
        // Without a chosen warehouse there is nothing to count: the list stays.
        if (!selected.isEmpty()) loadStocktake(selected.last());
        // loadStocktake closes the window itself when it succeeds, so accept is not called here.
        return;
    }
    // The last selected row in list order is the choice.
    if (!selected.isEmpty()) chosen_ = PickedPlace{LV1->text(selected.last(), 0), LV1->text(selected.last(), 1)};
    // Closes even when no row is selected; chosen_ is then left as it was.
    accept();
}

// The sheet is read completely before anything else changes, so a database error leaves the grid,
// chosen_ and the open window as they were.
void FrmCKGL::loadStocktake(int line) {
    const PickedPlace place{LV1->text(line, 0), LV1->text(line, 1)};
    common::StocktakeSheet sheet;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        sheet = common::loadStocktakeSheet(dbs_.AccountSetDatabase, place.code, session_.ExchangeFactor);
    } catch (const db::DbError& e) {
        QApplication::restoreOverrideCursor();
        platform::warning(this, e.userText());
        return;
    }
    // The grid is optional; without one the rows and the total are still kept in the members
    // below.
    if (countSheet_) {
        countSheet_->layOut(1);
        common::fillStocktakeGrid(*countSheet_, sheet, common::gridColours(session_));
    }
    QApplication::restoreOverrideCursor();
    chosen_ = place;
    sheetTotal_ = sheet.total;
    // Moved only now, because filling the grid above still needs the rows.
    sheetRows_ = std::move(sheet.rows);
    accept();
}

void FrmCKGL::edit(const QStringList& row) {
    FrmCKADD editor(session_, dbs_, this);
    // Columns 0 to 3 must be code, name, person and remark in that order. value() gives an empty
    // string for a column the row lacks, so a short row does no harm.
    editor.showWarehouse(row.value(0), row.value(1), row.value(2), row.value(3));
    // Called during the save, before the editor shows its closing message, so the list behind it
    // is refilled by then.
    editor.saved = [this] { refresh(); };
    platform::showModal(&editor);
}

void FrmCKGL::add() {
    FrmCKADD editor(session_, dbs_, this);
    editor.WarehouseEditMode = 0;
    editor.saved = [this] { refresh(); };
    platform::showModal(&editor);
}

void FrmCKGL::disable() {
    // The rows as they were: each disabling refills the list.
    QList<QStringList> rows;
    for (int line : LV1->selectedLines()) rows << LV1->line(line).texts;
    for (const QStringList& row : rows) {
        const QString code = row.value(0);
        const QString name = row.value(1);
        // A no skips this warehouse only, and the question goes on to the next row.
        if (!platform::askYesNo(this, QStringLiteral("您确认要将名称为 [") + name + QStringLiteral("] 的仓库停用吗？")))
            continue;
        const PlaceWrite w = writePlace(this, [&] { disableWarehouse(dbs_, code); });
        // A failed write ends the whole run: warehouses disabled before it stay disabled and later
        // rows are not asked about. The list is refilled if something was written all the same.
        if (w != PlaceWrite::Done) {
            if (written(w)) refresh();
            return;
        }
        platform::information(this, QStringLiteral("名称为 [") + name + QStringLiteral("] 的仓库停用成功！\r") +
                                        placeRestoreHint());
        refresh();
    }
}

}  // namespace vurn::masterdata
